#!/bin/sh
# Installs what is missing, builds the program and starts it with a data folder of its own
# (.demo/data), so it never touches the settings of a real installation.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD=build
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$(nproc)" --target quovale

DEMO_HOME="$PWD/.demo/data"
mkdir -p "$DEMO_HOME"
export XDG_DATA_HOME="$DEMO_HOME"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running on a virtual X display (xvfb-run)."
    exec xvfb-run -a "$BUILD/src/quovale"
fi
exec "$BUILD/src/quovale"
