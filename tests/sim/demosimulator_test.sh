#!/bin/sh
# The demo starts the simulator again and again over the output of the run before: each start
# must read the ports of its own simulator, never the previous run's line still in the file.
# Usage: demosimulator_test.sh <qvsim>
set -eu
QVSIM=$1
. "$(dirname "$0")/../../scripts/demo-simulator.sh"
WORK=$(mktemp -d)
SIM_PID=
trap '[ -z "$SIM_PID" ] || kill "$SIM_PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT INT TERM
mkdir "$WORK/data"
OUT="$WORK/qvsim.out"
# The starting race was lost about once in four starts; twenty make missing it unlikely.
for round in $(seq 1 20); do
    echo "qvsim listening feed-port=1 http-port=2" >"$OUT"
    start_simulator "$QVSIM" "$OUT" "$WORK/data"
    if [ "$FEED_PORT" = 1 ] || [ "$HTTP_PORT" = 2 ]; then
        echo "start $round read the previous run's ports" >&2
        exit 1
    fi
    # The file now holds the new simulator's line alone, and it names the ports read.
    if [ "$(cat "$OUT")" != "qvsim listening feed-port=$FEED_PORT http-port=$HTTP_PORT" ]; then
        echo "start $round read $FEED_PORT and $HTTP_PORT from:" >&2
        cat "$OUT" >&2
        exit 1
    fi
    kill "$SIM_PID"
    wait "$SIM_PID" 2>/dev/null || true
    SIM_PID=
done
echo "20 starts, each read its own simulator's ports"
