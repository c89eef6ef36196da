#!/usr/bin/env bash
# The run command: install what is missing, build, and start the program.
# The Word stand-in host (qn-wordhost) is started once it is built; until
# then the add-in manager is started when there is a display, and without
# one this says how to see it and exits 2.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${QN_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh"
if [ -x "$BUILD/bin/qn-wordhost" ]; then
  exec "$BUILD/bin/qn-wordhost" "$@"
fi
# Until the host is built, the add-in manager is the program to run.
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD/bin/QuillnestAddinManager"
fi
echo "The Word stand-in host program is not built yet; the add-in manager is the program to run for now."
echo "There is no display (DISPLAY and WAYLAND_DISPLAY are unset). To see it under a virtual X server, run:"
echo "  xvfb-run -a $BUILD/bin/QuillnestAddinManager"
echo "Run the tests with: bash scripts/test.sh"
exit 2
