#!/usr/bin/env bash
# Configures and builds into build/ (or $QN_BUILD_DIR) with Ninja.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${QN_BUILD_DIR:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${QN_BUILD_TYPE:-RelWithDebInfo}" ${QN_CMAKE_ARGS:-}
cmake --build "$BUILD" --parallel "$(nproc)"
