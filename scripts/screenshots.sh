#!/bin/sh
# The user guide's pictures (docs/images/*.png): starts the market simulator and the program on
# a virtual display with a data home, settings and price files of their own (never the user's),
# and lets qvshots drive the program through each state docs/guide.md shows. The market stands
# still at one moment, the simulator streams no prices, and window size, style, font, locale and
# time zone are fixed, so that running it again on an unchanged program gives the same files
# byte for byte; a change that alters what users see shows up in review.
#
#   ./scripts/screenshots.sh              installs what is missing, builds, writes docs/images
#   ./scripts/screenshots.sh --no-build   uses the build as it is (the test of this script)
#
# QV_BUILD (default: build), QV_SHOTS_OUT (default: docs/images) and QV_SHOTS_WORK (default:
# /tmp/quovale-screenshots, emptied first; its path shows in the pictures) change the folders.
set -eu
cd "$(dirname "$0")/.."
BUILD="${QV_BUILD:-build}"
OUT="${QV_SHOTS_OUT:-docs/images}"
WORK="${QV_SHOTS_WORK:-/tmp/quovale-screenshots}"
# The market's clock, South African time: a Friday afternoon while the JSE trades.
MARKET_TIME=2026-03-13T16:00
SEED=1

if [ "${1:-}" != "--no-build" ]; then
    ./scripts/install-deps.sh
    if [ ! -f "$BUILD/CMakeCache.txt" ]; then
        cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$BUILD" -j "$(nproc)" --target qvshots qvsim qvesindex qvprices
fi
BIN="$(cd "$BUILD/bin" && pwd)"

rm -rf "$WORK"
DATA_HOME="$WORK/data"
DATA_PATH="$DATA_HOME/Quovale Software/Quovale FX"
mkdir -p "$DATA_PATH" "$WORK/home" "$WORK/images"
chmod 700 "$WORK/home"

# The simulator listens on free loopback ports; it stands at the market's clock and streams no
# prices.
. ./scripts/demo-simulator.sh
SIM_PID=
trap '[ -z "$SIM_PID" ] || kill "$SIM_PID" 2>/dev/null || true' EXIT INT TERM
start_simulator "$BIN/qvsim" "$WORK/qvsim.out" "$DATA_PATH" --seed "$SEED" \
    --history-end "$MARKET_TIME" --rate 0 || exit 1

PRICES="$WORK/prices"
"$BIN/qvprices" --end "$MARKET_TIME" --seed "$SEED" "$PRICES" >/dev/null
write_demo_vendor_ini "$DATA_PATH" "$PRICES" scripts/screenshots.sh
"$BIN/qvesindex" "$DATA_PATH" >/dev/null

# Nothing of the user's desktop reaches the program: its own home, settings and caches, one
# locale and time zone, no desktop theme or scaling.
env -i PATH="$PATH" HOME="$WORK/home" XDG_DATA_HOME="$DATA_HOME" \
    XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache" \
    XDG_RUNTIME_DIR="$WORK/home" LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=Africa/Johannesburg \
    QT_QPA_PLATFORM=xcb QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=96 \
    ${ASAN_OPTIONS+ASAN_OPTIONS="$ASAN_OPTIONS"} \
    xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96 -nolisten tcp" \
    "$BIN/qvshots" --market-time "$MARKET_TIME" --simulator-pid "$SIM_PID" "$WORK/images"

# The AppStream data points at these.
for name in main-window cycle-boxes back-test; do
    if [ ! -s "$WORK/images/$name.png" ]; then
        echo "No picture $name.png was made." >&2
        exit 1
    fi
done
mkdir -p "$OUT"
rm -f "$OUT"/*.png
cp "$WORK"/images/*.png "$OUT"/
echo "Pictures written to $OUT:"
ls "$OUT"
