#!/usr/bin/env bash
# start-host.sh <build dir> [--screenshot FILE.png] [FILE...]: the last step
# of the run command. Once the Word stand-in host (bin/qn-wordhost) and the
# add-in (lib/Inkharbor64.so) are built:
#   - with a display, it registers the add-in for the current user and
#     starts the host with the given files; the host loads the add-in from
#     the registry, as Word would;
#   - without one, it says so, names the Xvfb command that shows the window,
#     and runs the demo (scripts/demo.qnscript) headless in a new temporary
#     platform root: the transcript, then a few rows of the demo's project
#     file once the demo makes one; the exit code is the demo's;
#   - with --screenshot FILE.png, it runs the demo in a real window on the
#     display (run it under xvfb-run when there is none) and saves the
#     frame's picture to FILE.png.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "Usage: start-host.sh <build dir> [--screenshot FILE.png] [FILE...]" >&2
  exit 1
fi
BUILD="$1"
shift
SCREENSHOT=""
FILES=()
while [ $# -gt 0 ]; do
  case "$1" in
    --screenshot)
      if [ $# -lt 2 ]; then echo "--screenshot needs a file name" >&2; exit 1; fi
      SCREENSHOT="$2"
      shift 2
      ;;
    *) FILES+=("$1"); shift ;;
  esac
done
HOST="$BUILD/bin/qn-wordhost"
ADDIN="$BUILD/lib/Inkharbor64.so"
DEMO="$(cd "$(dirname "$0")" && pwd)/demo.qnscript"
XVFB_COMMAND='xvfb-run -a -s "-screen 0 1280x800x24" bash scripts/run.sh --screenshot shot.png'
HAVE_DISPLAY=""
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then HAVE_DISPLAY=1; fi

if [ ! -x "$HOST" ]; then
  # Until the host is built, the add-in manager is the program to run.
  MANAGER="$BUILD/bin/QuillnestAddinManager"
  if [ -n "$HAVE_DISPLAY" ]; then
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
fi

# Prints the rows of each SQLite file the demo wrote, read-only: of a
# project file its project row and its outline (documents with their
# titles), of another file its first tables.
print_project_rows() {
  local dir="$1" f t
  [ -d "$dir" ] || return 0
  command -v sqlite3 >/dev/null || return 0
  while IFS= read -r -d '' f; do
    [ "$(head -c 15 "$f" | tr -d '\0')" = "SQLite format 3" ] || continue
    echo
    echo "Rows of $(basename "$f"), read with sqlite3 -readonly:"
    if [ "$(sqlite3 -readonly "$f" "SELECT count(*) FROM sqlite_master WHERE name IN ('Project', 'Docs', 'DocsFTS')")" = 3 ]; then
      echo "-- Project"
      sqlite3 -readonly -header "$f" "SELECT ProjectTitle, LastSelectedDoc FROM Project"
      echo "-- Docs (the outline, with the titles of DocsFTS)"
      sqlite3 -readonly -header "$f" "SELECT d.DocId, d.ParentId, d.Idx, d.DocType, f.Title FROM Docs d
        LEFT JOIN DocsFTS f ON f.rowid = d.DocId ORDER BY d.ParentId, d.Idx"
      continue
    fi
    sqlite3 -readonly "$f" "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name LIMIT 4" |
      while IFS= read -r t; do
        echo "-- $t"
        sqlite3 -readonly -header "$f" "SELECT * FROM \"${t//\"/\"\"}\" LIMIT 3"
      done
  done < <(find "$dir" -type f -print0)
}

# Runs the demo in a new temporary platform root; its exit code.
run_demo() {
  local root shots rc=0
  root="$(mktemp -d "${TMPDIR:-/tmp}/qn-demo-XXXXXX")"
  # The demo's pictures: kept with the build's artifacts, or copied to the
  # file asked for.
  shots="$BUILD/artifacts/demo"
  [ -z "$SCREENSHOT" ] || shots="$root/screenshots"
  QN_PLATFORM_ROOT="$root" "$HOST" --manual-clock --screenshot-dir "$shots" --script "$DEMO" || rc=$?
  if [ -n "$SCREENSHOT" ]; then
    if [ -f "$shots/demo.png" ]; then
      cp "$shots/demo.png" "$SCREENSHOT"
      echo "The frame's picture: $SCREENSHOT"
    else
      echo "The demo took no picture." >&2
      [ "$rc" -ne 0 ] || rc=1
    fi
  fi
  print_project_rows "$root/tmp"
  rm -rf "$root"
  return "$rc"
}

if [ -n "$SCREENSHOT" ]; then
  if [ -z "$HAVE_DISPLAY" ]; then
    echo "--screenshot needs a display; run: $XVFB_COMMAND" >&2
    exit 2
  fi
  rc=0
  run_demo || rc=$?
  exit "$rc"
fi

if [ -z "$HAVE_DISPLAY" ]; then
  echo "qn-wordhost's window needs a display, and there is none (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "To see it under a virtual X server, run:"
  echo "  $XVFB_COMMAND"
  echo "Running the demo headless instead (scripts/demo.qnscript):"
  echo
  export QT_QPA_PLATFORM=offscreen
  rc=0
  run_demo || rc=$?
  exit "$rc"
fi

if [ -f "$ADDIN" ]; then
  if ! "$BUILD/bin/qn-regsvr32" /s "$ADDIN"; then
    echo "Registering $ADDIN failed; run $BUILD/bin/qn-regsvr32 $ADDIN to see why." >&2
    exit 1
  fi
fi
exec "$HOST" ${FILES[@]+"${FILES[@]}"}
