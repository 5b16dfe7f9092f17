# Sourced by scripts/run.sh, scripts/screenshots.sh (and a test): starts the market simulator on
# free loopback ports. start_simulator <qvsim> <output file> <data folder> [qvsim option...]
# sets SIM_PID, FEED_PORT and HTTP_PORT, or says why it could not and returns 1.
start_simulator() {
    # The simulator names its ports in its first line. The file is emptied here, before the
    # simulator starts: the redirection below happens in the new process, and until then the
    # wait would read the previous run's ports.
    sim_program=$1
    sim_output=$2
    sim_data=$3
    shift 3
    : >"$sim_output"
    "$sim_program" --feed-port 0 --http-port 0 --data-folder "$sim_data" "$@" >"$sim_output" 2>&1 &
    SIM_PID=$!
    tries=0
    until grep -q "qvsim listening" "$sim_output" 2>/dev/null; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$SIM_PID" 2>/dev/null; then
            echo "The market simulator did not start:" >&2
            cat "$sim_output" >&2
            return 1
        fi
        sleep 0.1
    done
    FEED_PORT=$(sed -n 's/.*feed-port=\([0-9]*\).*/\1/p' "$sim_output" | head -n 1)
    HTTP_PORT=$(sed -n 's/.*http-port=\([0-9]*\).*/\1/p' "$sim_output" | head -n 1)
    if [ -z "$FEED_PORT" ] || [ -z "$HTTP_PORT" ]; then
        echo "The market simulator named no ports:" >&2
        cat "$sim_output" >&2
        return 1
    fi
}

# write_demo_vendor_ini <data folder> <price folder> <writer>: the vendor facts that point the
# program at the simulator started above and at the sample price files; <writer> names the script
# in the file's first line.
write_demo_vendor_ini() {
    cat >"$1/vendor.ini" <<INI
; Written by $3: the demo's market services run on this computer.
[Sharenet]
FeedHost1=127.0.0.1
FeedHost2=127.0.0.1
FeedPort=$FEED_PORT
WebServer=127.0.0.1:$HTTP_PORT
[eSignal]
DataApplication=present
[PriceFiles]
SampleFolder="$2"
INI
}
