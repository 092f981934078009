#!/bin/sh
# The real program listens to a sound device: a PulseAudio server of its own
# with a null sink whose monitor is the default input (remapped as a source of
# its own, since Qt lists no monitors), a rendered pass played
# into that sink with paplay, and vornak-decoder under Xvfb told through its
# keyboard to open File / Listen and Start. Passes when every keyed line is in
# the day log and in the input box behind a clock time, and File / Exit then
# ends the program. Bounded: about a minute of audio, two minutes in all.
set -eu

if [ "${1:-}" != "--inside" ]; then
    program=${1:?usage: $0 path/to/vornak-decoder path/to/vornak-render}
    render=${2:?usage: $0 path/to/vornak-decoder path/to/vornak-render}
    exec env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" --inside "$program" "$render"
fi
program=$2
render=$3

work=$(mktemp -d /tmp/vornak-listen-e2e.XXXXXX)
pulse_pid=''
program_pid=''
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
    [ -n "$pulse_pid" ] && wait "$pulse_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    ls -lR "$work/data" >&2 2>/dev/null || true
    [ -f "$work/pulse.log" ] && tail -n 20 "$work/pulse.log" >&2
    [ -f "$work/program.log" ] && tail -n 20 "$work/program.log" >&2
    exit 1
}

# A sound server of our own, whoever we are: CI runs as root with no session
# bus, so it gets its own runtime and home folders and is told not to look
# for a bus, a session or other clients' cookies.
mkdir -p "$work/run" "$work/home" "$work/data"
chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_DATA_HOME="$work/data"
export XDG_CONFIG_HOME="$work/home/.config"
unset PULSE_SERVER DBUS_SESSION_BUS_ADDRESS 2>/dev/null || true
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit --disallow-module-loading=no \
    -n --use-pid-file=no --system=no \
    --load="module-native-protocol-unix auth-anonymous=1" \
    --load="module-null-sink sink_name=vornak_pass rate=48000 channels=1 sink_properties=device.description=VornakPass" \
    --load="module-remap-source master=vornak_pass.monitor source_name=vornak_input source_properties=device.description=VornakInput" \
    --log-target=stderr >"$work/pulse.log" 2>&1 &
pulse_pid=$!
for _ in $(seq 1 100); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "$pulse_pid" 2>/dev/null || fail "the sound server did not start"
    sleep 0.1
done
pactl info >/dev/null 2>&1 || fail "the sound server does not answer"
pactl set-default-sink vornak_pass
# Qt lists no monitor sources, so the sink's monitor is offered as a plain input.
pactl set-default-source vornak_input
echo "sound server up: $(pactl get-default-source)"

# One T and one E frame, clean and loud, 30 WPM at 800 Hz.
t_frame='QZ9K/B T5A3B2C1 TW TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT TT'
e_frame='QZ9K/B E8CHTHA7 WETS DBUB E36W 0N0H 108A ZSA6 5T7E H'
"$render" -o "$work/pass.wav" --rate 48000 --wpm 30 --pitch 800 --snr 30 --gap 3 "$t_frame" "$e_frame" >"$work/keyed.txt" ||
    fail "could not render the pass"

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vornak-1 CW Telemetry Decoder \(QF2HV\)$' | head -n 1) || true
[ -n "$main" ] || fail "the main window did not appear"
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"

# File / Listen, then Start (Alt+S) in the Listen window.
xdotool key --clearmodifiers ctrl+l
listen=$(timeout 20 xdotool search --sync --onlyvisible --name '^Listen$' | head -n 1) || true
[ -n "$listen" ] || fail "the Listen window did not open"
xdotool windowactivate --sync "$listen" 2>/dev/null || xdotool windowfocus --sync "$listen"

# The pass opens with three seconds of band noise; listening starts inside
# them, as it would on a receiver's hiss. (Today's decoder loses a pass that
# follows digital silence: the step from silence to hiss is taken for a signal.)
echo "playing the pass ($(wc -l <"$work/keyed.txt") transmissions)"
paplay --device=vornak_pass "$work/pass.wav" &
player=$!
sleep 0.5
# Listening has started once the program records from the server (a client's
# source output; the remapped source has one of its own); a key
# press can be lost while a loaded machine is still mapping the window, so
# press Start again until it does (the opening noise leaves time for that).
started=''
for _ in 1 2 3; do
    xdotool windowactivate --sync "$listen" 2>/dev/null || xdotool windowfocus --sync "$listen" 2>/dev/null || true
    xdotool key --clearmodifiers alt+s
    for _ in $(seq 1 10); do
        pactl list short source-outputs | grep -q protocol-native && started=yes && break
        sleep 0.1
    done
    [ -n "$started" ] && break
done
[ -n "$started" ] || fail "Start in the Listen window did not start recording"
# VORNAK_E2E_SHOT=file.png keeps a picture of the screen here, to see what
# went wrong (with ImageMagick's import; the test goes on without it).
if [ -n "${VORNAK_E2E_SHOT:-}" ]; then
    import -window root "$VORNAK_E2E_SHOT" || echo "VORNAK_E2E_SHOT: no picture taken (is ImageMagick installed?)" >&2
fi
wait "$player" || fail "paplay could not play into the sink"

# Each line is in the day log the moment it is heard; allow the decoder a few
# seconds after the end. A log is named for the UTC day a line was heard on, so
# a run across midnight writes two: read whatever the folder holds.
logs="$work/data/vornak-decoder"
log="$work/day-logs.txt"
for _ in $(seq 1 100); do
    cat "$logs"/*.txt >"$log" 2>/dev/null || true
    [ "$(grep -c 'QZ9K/B' "$log")" -ge 2 ] && break
    sleep 0.1
done
[ -d "$logs" ] || fail "no day log folder at $logs"
echo "day logs:"
cat "$log"
for frame in "$t_frame" "$e_frame"; do
    grep -Eq "^[0-9]{2}:[0-9]{2}:[0-9]{2} $frame"$(printf '\r')'?$' "$log" || fail "the day logs lack: $frame"
done

# The input box: select all and copy from it, the way a user would.
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+a ctrl+c
sleep 0.5
xclip -o -selection clipboard >"$work/box.txt" 2>/dev/null || fail "could not read the input box through the clipboard"
echo "input box:"
cat "$work/box.txt"; echo
for frame in "$t_frame" "$e_frame"; do
    grep -Eq "^[0-9]{2}:[0-9]{2}:[0-9]{2} $frame\$" "$work/box.txt" || fail "the input box lacks: $frame"
done

# File / Exit stops listening and ends the program at once.
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 1 100); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
        wait "$program_pid" || fail "the program ended with a failure status"
        program_pid=''
        echo "PASS: the pass was heard from the sound device into the day log and the input box"
        exit 0
    fi
    sleep 0.1
done
fail "the program was still running 10 s after File / Exit"
