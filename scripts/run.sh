#!/bin/sh
# The demo: installs what is missing, builds, starts the market simulator on loopback and runs
# Quovale against it with a data folder of its own (.demo/data), so it never touches the
# settings of a real installation. The first run shows the setup wizard; tick the feeds and
# type any user name and password. The price-file source reads sample files written into
# .demo/prices and is on from the first run. `./scripts/run.sh --fresh` starts over with the
# wizard. Closing Quovale stops the simulator.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
BUILD=build
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" -j "$(nproc)" --target quovale qvsim qvesindex qvprices

DEMO="$PWD/.demo"
DATA_HOME="$DEMO/data"
DATA_PATH="$DATA_HOME/Quovale Software/Quovale FX"
mkdir -p "$DATA_PATH"
if [ "${1:-}" = "--fresh" ]; then
    rm -f "$DATA_PATH/qvu.xml"
fi

# The simulator listens on free loopback ports; closing Quovale stops it.
. ./scripts/demo-simulator.sh
SIM_PID=
trap '[ -z "$SIM_PID" ] || kill "$SIM_PID" 2>/dev/null || true' EXIT INT TERM
start_simulator "$BUILD/bin/qvsim" "$DEMO/qvsim.out" "$DATA_PATH" || exit 1

# Sample price files of the same market, brought up to date on every run.
PRICES="$DEMO/prices"
"$BUILD/bin/qvprices" "$PRICES" >/dev/null

# Point the program at the simulator and the sample price files, and give the desktop data
# application's stand-in its symbol index.
write_demo_vendor_ini "$DATA_PATH" "$PRICES" scripts/run.sh
"$BUILD/bin/qvesindex" "$DATA_PATH" >/dev/null

export XDG_DATA_HOME="$DATA_HOME"
echo "Market simulator on 127.0.0.1 (feed $FEED_PORT, web $HTTP_PORT); data in $DATA_PATH"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: running on a virtual X display (xvfb-run)."
    xvfb-run -a "$BUILD/bin/quovale"
else
    "$BUILD/bin/quovale"
fi
