#!/usr/bin/env bash
# The run command: install what is missing, build, and start the program.
# The Word stand-in host (qn-wordhost) is started once it is built; until
# then this builds everything and says what can be run.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${QN_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh"
if [ -x "$BUILD/bin/qn-wordhost" ]; then
  exec "$BUILD/bin/qn-wordhost" "$@"
fi
echo "Built the libraries and tests in $BUILD. The Word stand-in host program is not built yet;"
echo "run the tests with: bash scripts/test.sh"
