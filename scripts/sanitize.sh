#!/usr/bin/env bash
# The sanitizer stage: an AddressSanitizer + UndefinedBehaviorSanitizer build
# (build-sanitize/, or $QN_SANITIZE_BUILD_DIR) of the suites that need no
# display, then those suites. Any report fails its test: undefined behaviour
# aborts (-fno-sanitize-recover=all) and a leak makes the program exit
# non-zero. ccache makes a rebuild after an unchanged run quick.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${QN_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
bash "$ROOT/scripts/setup.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQN_SANITIZE=ON \
  -DQN_TEST_UI=OFF -DQN_BUILD_DEMOS=OFF -DQN_BUILD_BENCH=OFF -DQN_DEBUG_INFO=LINES
cmake --build "$BUILD" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0}"
cd "$BUILD"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "$@"
