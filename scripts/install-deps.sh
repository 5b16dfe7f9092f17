#!/bin/sh
# Installs the Debian 12 packages needed to build, run and test Quovale.
# Does nothing when every package is already present.
set -eu

PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev qt6-qpa-plugins libqcustomplot-dev libgtest-dev \
libbenchmark-dev python3 xvfb xauth tzdata fonts-dejavu-core clang-format \
desktop-file-utils appstream dpkg-dev help2man lintian"

missing=""
for pkg in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $pkg"
    fi
done

if [ -n "$missing" ]; then
    echo "Installing:$missing"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi
