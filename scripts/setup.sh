#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the programs need.
# Idempotent: installs only what is missing, updating the package lists first.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config lld
  # Qt 6: core, widgets, SVG and PDF viewers
  qt6-base-dev qt6-svg-dev qt6-pdf-dev
  # storage, archives, XML of Word files, HTTP, images
  libsqlite3-dev zlib1g-dev libjpeg-dev libzip-dev libpugixml-dev libcurl4-openssl-dev
  # lenient parsing of downloaded HTML (element lookups), and the openssl
  # tool with which the HTTP tests make a throwaway certificate
  libxml2-dev openssl
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev xvfb fonts-dejavu-core
  # outside judges of the Word files we write, and the format converter
  pandoc python3-docx libreoffice-writer-nogui fonts-liberation2
  # judges of the zip backup archives in the tests, and the backup
  # benchmark's outside pair (sqlite3's .backup, then zip)
  zip unzip sqlite3
  # the shell stand-in opens files, folders, URLs and mail with xdg-open
  xdg-utils
  # compile cache (shared by every build folder) and xvfb-run's helper
  ccache xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}"
$SUDO apt-get update -q
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
