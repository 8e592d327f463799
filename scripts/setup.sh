#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need (run as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools qt6-translations-l10n qt6-pdf-dev
  libqt6svg6 qt6-wayland libxcb1-dev
  libsndfile1-dev libasound2-dev libical-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev lld
  faketime xvfb xauth xdotool x11-utils imagemagick sox openbox weston xwayland
  poppler-utils unrtf dbus python3 python3-pyatspi at-spi2-core
  texlive-latex-base texlive-lang-german cm-super
  khal khard python3-icalendar python3-vobject radicale vdirsyncer
  hyperfine time fonts-dejavu-core attr strace
  desktop-file-utils dex libglib2.0-bin systemd
  evolution-data-server libebook1.2-dev libecal2.0-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
