#!/usr/bin/env bash
# The run command: install what is missing, build the program, and start it.
# Only what the program needs is built: the Word stand-in host, the add-in
# library it loads, the registration tool and the add-in manager
# (scripts/start-host.sh starts one of them, and the demo registers the
# add-in). The test command builds the rest.
# The last step (scripts/start-host.sh) registers the add-in and starts the
# Word stand-in host (qn-wordhost) once both are built; until then it starts
# the add-in manager when there is a display, and without one says how to
# see it and exits 2.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${QN_BUILD_DIR:-$ROOT/build}"
bash "$ROOT/scripts/setup.sh"
bash "$ROOT/scripts/build.sh" qn_wordhost_program Inkharbor64 qn-regsvr32 QuillnestAddinManager
exec bash "$ROOT/scripts/start-host.sh" "$BUILD" "$@"
