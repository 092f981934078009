#!/bin/sh
# Starts vornak-decoder under Xvfb, finds its window by its exact caption and
# ends it from the keyboard through the menu: Alt+F opens File, X is Exit.
# Passes when the program leaves on its own with status 0; fails when the
# tools it needs are missing.
set -eu

for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: $tool not found; install xvfb and xdotool (scripts/setup.sh does)" >&2
        exit 1
    fi
done

caption='Vornak-1 CW Telemetry Decoder (QF2HV)'

if [ "${1:-}" != "--inside" ]; then
    program=${1:?usage: $0 path/to/vornak-decoder}
    # A platform chosen for the other tests (offscreen) must not follow us in.
    exec env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" --inside "$program"
fi
program=$2

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vornak-1 CW Telemetry Decoder \(QF2HV\)$' | head -n 1) || true
if [ -z "$window" ]; then
    echo "FAIL: no window captioned '$caption' appeared" >&2
    exit 1
fi
name=$(xdotool getwindowname "$window")
if [ "$name" != "$caption" ]; then
    echo "FAIL: window caption is '$name', expected '$caption'" >&2
    exit 1
fi
echo "found window $window: $name"

xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --clearmodifiers alt+f
sleep 0.5
xdotool key x

# File / Exit ends the program at once; allow a slow machine ten seconds.
for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
        trap - EXIT
        if wait "$pid"; then
            echo "PASS: the program ended through File / Exit"
            exit 0
        fi
        echo "FAIL: the program ended with a failure status" >&2
        exit 1
    fi
    sleep 0.1
done
echo "FAIL: the program was still running 10 s after File / Exit from the keyboard" >&2
exit 1
