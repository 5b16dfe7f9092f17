# Sourced by scripts/run.sh (and its test): starts the market simulator on free loopback ports.
# start_simulator <qvsim> <output file> <data folder> sets SIM_PID, FEED_PORT and HTTP_PORT, or
# says why it could not and returns 1.
start_simulator() {
    # The simulator names its ports in its first line. The file is emptied here, before the
    # simulator starts: the redirection below happens in the new process, and until then the
    # wait would read the previous run's ports.
    : >"$2"
    "$1" --feed-port 0 --http-port 0 --data-folder "$3" >"$2" 2>&1 &
    SIM_PID=$!
    tries=0
    until grep -q "qvsim listening" "$2" 2>/dev/null; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$SIM_PID" 2>/dev/null; then
            echo "The market simulator did not start:" >&2
            cat "$2" >&2
            return 1
        fi
        sleep 0.1
    done
    FEED_PORT=$(sed -n 's/.*feed-port=\([0-9]*\).*/\1/p' "$2" | head -n 1)
    HTTP_PORT=$(sed -n 's/.*http-port=\([0-9]*\).*/\1/p' "$2" | head -n 1)
    if [ -z "$FEED_PORT" ] || [ -z "$HTTP_PORT" ]; then
        echo "The market simulator named no ports:" >&2
        cat "$2" >&2
        return 1
    fi
}
