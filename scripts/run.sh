#!/usr/bin/env bash
# The run command: install what is missing, build, and start the program.
# The last step (scripts/start-host.sh) registers the add-in and starts the
# Word stand-in host (qn-wordhost) once both are built; until then it starts
# the add-in manager when there is a display, and without one says how to
# see it and exits 2.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${QN_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh"
exec bash "$ROOT/scripts/start-host.sh" "$BUILD" "$@"
