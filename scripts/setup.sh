#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and running the program need:
#   scripts/setup.sh          what the build and the program need
#   scripts/setup.sh --tests  that and the test toolchain (compilers, desktops, TeX, servers,
#                             the package tools)
# As a normal user it asks sudo for the installation, and only when a package is missing.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools qt6-translations-l10n qt6-pdf-dev
  libqt6svg6 qt6-wayland libxcb1-dev
  libsndfile1-dev libasound2-dev libical-dev
  evolution-data-server libebook1.2-dev libecal2.0-dev
)
if [ "${1:-}" = --tests ]; then
  packages+=(
    git googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev lld
    faketime xvfb xauth xdotool x11-utils imagemagick sox openbox weston xwayland
    poppler-utils unrtf dbus python3 python3-pyatspi at-spi2-core
    texlive-latex-base texlive-lang-german cm-super
    khal khard python3-icalendar python3-vobject radicale vdirsyncer
    hyperfine time fonts-dejavu-core attr strace
    desktop-file-utils dex libglib2.0-bin systemd
    debhelper fakeroot lintian appstream man-db mmdebstrap
  )
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--tests]" >&2
  exit 2
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Es fehlen Pakete (${missing[*]}); bitte als root installieren:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
