#!/usr/bin/env bash
# build.sh [TARGET...]: configures and builds into build/ (or $QN_BUILD_DIR)
# with Ninja; only the given targets (and what they need) when some are
# named, every target otherwise.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${QN_BUILD_DIR:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${QN_BUILD_TYPE:-RelWithDebInfo}" ${QN_CMAKE_ARGS:-}
targets=()
if [ $# -gt 0 ]; then targets=(--target "$@"); fi
cmake --build "$BUILD" --parallel "$(nproc)" ${targets[@]+"${targets[@]}"}
