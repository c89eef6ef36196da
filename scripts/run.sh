#!/usr/bin/env bash
# The run command: install what is missing, build, and start the program.
# The last step (scripts/start-host.sh) registers the add-in and starts the
# Word stand-in host (qn-wordhost) once both are built; until then it says
# what can be run.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${QN_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh"
exec bash "$ROOT/scripts/start-host.sh" "$BUILD" "$@"
