#!/bin/sh
# Makes docs/listen.png: the real program's Listen window during a rendered
# pass. A PulseAudio server of its own with a null sink (its monitor offered
# as an input), the pass played into it with paplay, vornak-decoder on a
# virtual X screen listening through File / Listen and Start; the window is
# captured while the second transmission comes in.
#
#   scripts/screenshot_listen.sh [build-folder]      (default: build-screenshot)
#
# Needs what scripts/setup.sh installs, and ImageMagick.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-screenshot}
out=$root/docs/listen.png

if [ "${SCREENSHOT_INSIDE:-}" != 1 ]; then
    command -v import >/dev/null || { echo "screenshot_listen.sh: please install imagemagick" >&2; exit 1; }
    # An existing build folder is used as it is configured.
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DVORNAK_TESTS=OFF -DVORNAK_BENCH=OFF >/dev/null
    cmake --build "$build" --target vornak-decoder vornak-render -j2
    export SCREENSHOT_INSIDE=1 PROGRAM="$build/app/vornak-decoder" RENDER="$build/tools/beacon_audio/vornak-render" OUT="$out"
    exec env -u QT_QPA_PLATFORM LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0"
fi

work=$(mktemp -d /tmp/vornak-listen-shot.XXXXXX)
pulse=''
pid=''
trap 'kill $pid $pulse 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/run" "$work/home" "$work/data"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/home/.config"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no \
    --load="module-native-protocol-unix auth-anonymous=1" \
    --load="module-null-sink sink_name=vornak_pass rate=48000 channels=1" \
    --load="module-remap-source master=vornak_pass.monitor source_name=vornak_input source_properties=device.description=Receiver" \
    >"$work/pulse.log" 2>&1 &
pulse=$!
for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink vornak_pass
pactl set-default-source vornak_input

# A pass with band noise and a slow Doppler-like drift.
"$RENDER" -o "$work/pass.wav" --rate 48000 --wpm 25 --pitch 900 --snr 20 --drift 30 --gap 3 \
    'QZ9K/B T5A3B2C1 TW TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT TT' \
    'QZ9K/B E8CHTHA7 WETS DBUB E36W 0N0H 108A ZSA6 5T7E H' >"$work/keyed.txt"

"$PROGRAM" &
pid=$!
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vornak-1 CW Telemetry Decoder \(QF2HV\)$' | head -n 1)
xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+l
listen=$(timeout 20 xdotool search --sync --onlyvisible --name '^Listen$' | head -n 1)
xdotool windowfocus --sync "$listen"
paplay --device=vornak_pass "$work/pass.wav" &
player=$!
sleep 0.5
xdotool key --clearmodifiers alt+s

# Capture once the first transmission is heard and the second is well under way.
second=$(sed -n 2p "$work/keyed.txt" | cut -d' ' -f1)
sleep "$(echo "$second + 14" | bc)"
import -window "$listen" "$OUT"
echo "wrote $OUT"
kill "$player" 2>/dev/null || true
