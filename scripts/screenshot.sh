#!/bin/sh
# Makes docs/window.png from the real program: builds vornak-decoder, starts it
# on a virtual X screen, opens a sample log through File / Open, picks Status 1,
# steps to record 5 with Ctrl+Page Down and captures the window.
#
#   scripts/screenshot.sh [build-folder]      (default: build-screenshot)
#
# Needs cmake, Qt 6, xvfb-run, xdotool and ImageMagick; as root it installs
# the missing tools with apt-get.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-screenshot}
out=$root/docs/window.png

if [ "${SCREENSHOT_INSIDE:-}" != 1 ]; then
    missing=""
    command -v xvfb-run >/dev/null || missing="$missing xvfb xauth"
    command -v xdotool >/dev/null || missing="$missing xdotool"
    command -v import >/dev/null || missing="$missing imagemagick"
    fc-list 2>/dev/null | grep -q "Liberation Sans" || missing="$missing fonts-liberation"
    if [ -n "$missing" ]; then
        if [ "$(id -u)" = 0 ]; then
            apt-get update && apt-get install -y --no-install-recommends $missing
        else
            echo "screenshot.sh: please install:$missing" >&2
            exit 1
        fi
    fi
    cmake -S "$root" -B "$build" -DVORNAK_TESTS=OFF -DVORNAK_BENCH=OFF >/dev/null
    cmake --build "$build" --target vornak-decoder -j"$(nproc)"
    program=$(find "$build" -type f -name vornak-decoder -perm -u+x | head -n 1)
    mkdir -p "$root/docs"
    export SCREENSHOT_INSIDE=1 PROGRAM="$program" OUT="$out"
    # The C locale keeps dates and decimals the same on every machine.
    exec env -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1024x768x24" sh "$0"
fi

# A fixed folder, so the path shown in the window is the same on every run.
work=/tmp/vornak-demo
rm -rf "$work"
mkdir -p "$work"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=""

# Twelve frames a minute apart: the bus voltage and temperatures drift and the
# status bytes change, so the view, the flags and the chart all have something
# to show. Plain hexadecimal digits; the cut letters are optional.
log=$work/pass.txt
i=1
while [ $i -le 12 ]; do
    printf 'QZ9K/B T%07X 00 00 00 %04X %02X %s F0 %s %02X %02X %02X %02X 02 1 3 1A 01 %02X 00\r\n' \
        $((0x5A3B2C1 + i * 60)) $i $((0xB0 + (i * 7) % 13)) \
        "$(echo A5 0F F0 00 | cut -d' ' -f$((i % 4 + 1)))" "$(echo 00 A5 0F | cut -d' ' -f$((i % 3 + 1)))" \
        $((0x89 - i)) $((0x88 + i % 3)) $((0x54 + i)) $((0x58 + i % 4)) $((0x90 + i * 3)) >>"$log"
    i=$((i + 1))
done

"$PROGRAM" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vornak-1 CW Telemetry Decoder \(QF2HV\)$' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 1

# File / Open: the dialog starts in its file name box.
xdotool key --clearmodifiers ctrl+o
sleep 1.5
xdotool type --delay 5 "$log"
xdotool key Return
sleep 1.5

# Places below are the window's own pixels; the menu bar above them is 19 high.
menu=19
click() { xdotool mousemove --window "$window" "$1" $(($2 + menu)) click 1; sleep 0.3; }
click 24 208          # Option1(5): Status 1, in the Telemetry frame (96 + 24 + 5 x 16 + 8)
# On to record 5 from the keyboard, as a user without a mouse would.
xdotool key --clearmodifiers ctrl+Next ctrl+Next ctrl+Next ctrl+Next
sleep 0.3
xdotool mousemove --window "$window" 660 300   # the pointer away from the chart
sleep 1

import -window "$window" "$OUT"
echo "wrote $OUT"
xdotool key --clearmodifiers ctrl+q
wait "$pid" || true
pid=""
