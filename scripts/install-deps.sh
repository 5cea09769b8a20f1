#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests (the sanitizer runtimes included) and the
# benchmarks need, when missing.
set -euo pipefail
PKGS=(g++ cmake make pkg-config qt6-base-dev qt6-base-dev-tools libqcustomplot-dev libgif-dev
      zlib1g-dev libhwy-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth imagemagick dbus dbus-daemon
      dbus-x11 fonts-dejavu-core xdotool clang-format openbox poppler-utils
      qt6-tools-dev qt6-tools-dev-tools qt6-documentation-tools libqt6help6 libqt6sql6-sqlite
      librsvg2-bin desktop-file-utils appstream groff-base dpkg-dev libasan8 libubsan1 libtsan2)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${missing[@]}"
fi
