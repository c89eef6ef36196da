#!/usr/bin/env bash
# build.sh [TARGET...]: configures and builds into build/ (or $QN_BUILD_DIR)
# with Ninja; only the given targets (and what they need) when some are
# named, every target otherwise. The benchmarks and the demo programs are
# built unless QN_BUILD_BENCH / QN_BUILD_DEMOS say OFF (CI, which runs
# neither); the value is passed on every run, so one CI run in a folder
# does not leave them off for the next test command. QN_DEBUG_INFO (FULL,
# LINES or NONE) likewise.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${QN_BUILD_DIR:-$ROOT/build}"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE="${QN_BUILD_TYPE:-RelWithDebInfo}" \
  -DQN_BUILD_BENCH="${QN_BUILD_BENCH:-ON}" -DQN_BUILD_DEMOS="${QN_BUILD_DEMOS:-ON}" \
  -DQN_DEBUG_INFO="${QN_DEBUG_INFO:-FULL}" ${QN_CMAKE_ARGS:-}
targets=()
if [ $# -gt 0 ]; then targets=(--target "$@"); fi
cmake --build "$BUILD" --parallel "$(nproc)" ${targets[@]+"${targets[@]}"}
