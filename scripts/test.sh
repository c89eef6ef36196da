#!/usr/bin/env bash
# The test command: install what is missing, build, and run every test.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${QN_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
export QN_REQUIRE_INTEROP="${QN_REQUIRE_INTEROP:-${CI:+1}}"
cd "$BUILD"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
