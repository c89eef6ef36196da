#!/usr/bin/env bash
# start-host.sh <build dir> [FILE...]: the last step of the run command.
# Once the Word stand-in host (bin/qn-wordhost) and the add-in
# (lib/Inkharbor64.so) are built, it registers the add-in for the current
# user and starts the host with the given files; the host loads the add-in
# from the registry, as Word would.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "Usage: start-host.sh <build dir> [FILE...]" >&2
  exit 1
fi
BUILD="$1"
shift
HOST="$BUILD/bin/qn-wordhost"
ADDIN="$BUILD/lib/Inkharbor64.so"

if [ ! -x "$HOST" ]; then
  # Until the host is built, the add-in manager is the program to run.
  MANAGER="$BUILD/bin/QuillnestAddinManager"
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$MANAGER"
  fi
  echo "The Word stand-in host program is not built yet; the add-in manager is the program to run for now."
  echo "There is no display (DISPLAY and WAYLAND_DISPLAY are unset). To see it under a virtual X server, run:"
  echo "  xvfb-run -a $MANAGER"
  echo "Run the tests with: bash scripts/test.sh"
  exit 2
fi

if [ -f "$ADDIN" ]; then
  # Registration for the current user only: the INI beside the library says so.
  printf '[CONFIG]\nPRIVILEGES=USER\n' > "${ADDIN%.so}.ini"
  if ! "$BUILD/bin/qn-regsvr32" /s "$ADDIN"; then
    echo "Registering $ADDIN failed; run $BUILD/bin/qn-regsvr32 $ADDIN to see why." >&2
    exit 1
  fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "qn-wordhost needs a display, and there is none (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "Give it one with: xvfb-run -a -s \"-screen 0 1280x800x24\" bash scripts/run.sh"
  exit 2
fi
exec "$HOST" "$@"
