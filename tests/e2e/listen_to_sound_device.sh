#!/bin/sh
# The real program listens to a sound device: a PulseAudio server of its own
# with a null sink whose monitor is the default input (remapped as a source of
# its own, since Qt lists no monitors), rendered passes played into that sink
# with paplay, and vornak-decoder under Xvfb told through its keyboard to open
# File / Listen and Start. In turn:
# - with no sound server yet, Start says so and File / Exit ends the program;
# - a pass is heard into the day log and the input box behind clock times;
# - the server is killed mid-pass (as when it crashes) and restarted at once
#   (as a session restarts it): the program keeps running, says that
#   listening stopped, keeps every line heard, and Start listens again to a
#   second pass;
# - the input changes its sound format: listening stops with a message;
# - the server comes back without the input, which Qt still lists: Start
#   says so;
# - File / Exit ends the program with status 0.
# Bounded: about 70 s of audio, three minutes in all.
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
player=''
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$player" ] && kill "$player" 2>/dev/null || true
    [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
    [ -n "$pulse_pid" ] && wait "$pulse_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    ls -lR "$work/data" >&2 2>/dev/null || true
    [ -f "$work/pulse.log" ] && tail -n 20 "$work/pulse.log" >&2
    for log in "$work"/program*.log; do
        [ -f "$log" ] && echo "--- $log" >&2 && tail -n 20 "$log" >&2
    done
    exit 1
}

# A sound server of our own, whoever we are: CI runs as root with no session
# bus, so it gets its own runtime and home folders and is told not to look
# for a bus, a session or other clients' cookies. The program must not start
# one of its own either (a user's clients would, where we are not root).
mkdir -p "$work/run" "$work/home/.config/pulse" "$work/data"
chmod 700 "$work/run"
echo 'autospawn = no' >"$work/home/.config/pulse/client.conf"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_DATA_HOME="$work/data"
export XDG_CONFIG_HOME="$work/home/.config"
unset PULSE_SERVER DBUS_SESSION_BUS_ADDRESS 2>/dev/null || true
remap_input='module-remap-source master=vornak_pass.monitor source_name=vornak_input source_properties=device.description=VornakInput'
start_server() { # [no-input]: without the input the program listens to
    input="--load=$remap_input"
    [ "${1:-}" = no-input ] && input='--load=module-null-sink sink_name=vornak_other'
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit --disallow-module-loading=no \
        -n --use-pid-file=no --system=no \
        --load="module-native-protocol-unix auth-anonymous=1" \
        --load="module-null-sink sink_name=vornak_pass rate=48000 channels=1 sink_properties=device.description=VornakPass" \
        "$input" --log-target=stderr >>"$work/pulse.log" 2>&1 &
    pulse_pid=$!
    for _ in $(seq 1 100); do
        pactl info >/dev/null 2>&1 && break
        kill -0 "$pulse_pid" 2>/dev/null || fail "the sound server did not start"
        sleep 0.1
    done
    pactl info >/dev/null 2>&1 || fail "the sound server does not answer"
    pactl set-default-sink vornak_pass
    # Qt lists no monitor sources, so the sink's monitor is offered as a plain input.
    [ "${1:-}" = no-input ] || pactl set-default-source vornak_input
}
kill_server() {
    kill -9 "$pulse_pid"
    wait "$pulse_pid" 2>/dev/null || true
}

# Whether the program still runs (a crashed one may linger as a zombie).
running() {
    [ -r "/proc/$program_pid/stat" ] && ! grep -q ') Z ' "/proc/$program_pid/stat"
}
died() { # what happened
    status=0
    wait "$program_pid" 2>/dev/null || status=$?
    program_pid=''
    fail "$1: the program died (status $status)"
}
start_program() { # log file
    "$program" >"$1" 2>&1 &
    program_pid=$!
    main=$(timeout 30 xdotool search --sync --onlyvisible --name '^Vornak-1 CW Telemetry Decoder \(QF2HV\)$' | head -n 1) || true
    [ -n "$main" ] || fail "the main window did not appear"
    focus "$main"
    # File / Listen.
    xdotool key --clearmodifiers ctrl+l
    listen=$(timeout 20 xdotool search --sync --onlyvisible --name '^Listen$' | head -n 1) || true
    [ -n "$listen" ] || fail "the Listen window did not open"
    focus "$listen"
}
focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null || true
}
# Waits up to $2 tenths of a second for the extended regular expression $3 in file $1.
wait_for() {
    for _ in $(seq 1 "$2"); do
        grep -Eq "$3" "$1" 2>/dev/null && return 0
        running || died "waiting for $3"
        sleep 0.1
    done
    return 1
}
# File / Exit ends the program at once, with status 0.
exit_program() {
    focus "$main"
    xdotool key --clearmodifiers ctrl+q
    for _ in $(seq 1 100); do
        if ! running; then
            wait "$program_pid" || fail "the program ended with status $?"
            program_pid=''
            return
        fi
        sleep 0.1
    done
    fail "the program was still running 10 s after File / Exit"
}
# Start (Alt+S) in the Listen window until the program records from the
# server (a client's source output; the remapped source has one of its own):
# a key press can be lost while a loaded machine is still mapping the window,
# and Qt connects again to a restarted server only about three seconds after
# it lost it.
start_listening() {
    for _ in $(seq 1 10); do
        focus "$listen"
        xdotool key --clearmodifiers alt+s
        for _ in $(seq 1 10); do
            pactl list short source-outputs | grep -q protocol-native && return 0
            sleep 0.1
        done
    done
    fail "Start in the Listen window did not start recording"
}
# Each line is in the day log the moment it is heard. A log is named for the
# UTC day a line was heard on, so a run across midnight writes two: read
# whatever the folder holds.
logs="$work/data/vornak-decoder"
day_logs() {
    cat "$logs"/*.txt 2>/dev/null | tr -d '\r' || true
}
# The input box: select all and copy from it, the way a user would.
input_box() {
    focus "$main"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.5
    xclip -o -selection clipboard 2>/dev/null || fail "could not read the input box through the clipboard"
}
heard() { # file frame
    grep -Eq "^[0-9]{2}:[0-9]{2}:[0-9]{2} $2\$" "$1"
}

# One T and one E frame, clean and loud, 30 WPM at 800 Hz; the second pass
# is the E frame alone. Each opens with three seconds of band noise and
# listening starts inside them, as it would on a receiver's hiss. (Today's
# decoder loses a pass that follows digital silence: the step from silence
# to hiss is taken for a signal.)
t_frame='QZ9K/B T5A3B2C1 TW TT TT TTTT AE A5 0F F0 ZN ZN 5H 5H TT W W TT TT TT TT'
e_frame='QZ9K/B E8CHTHA7 WETS DBUB E36W 0N0H 108A ZSA6 5T7E H'
"$render" -o "$work/pass.wav" --rate 48000 --wpm 30 --pitch 800 --snr 30 --gap 3 "$t_frame" "$e_frame" >"$work/keyed.txt" ||
    fail "could not render the pass"
"$render" -o "$work/second.wav" --rate 48000 --wpm 30 --pitch 800 --snr 30 --gap 3 "$e_frame" >/dev/null ||
    fail "could not render the second pass"

# No sound server yet: Start says so, and nothing else happens.
start_program "$work/program-no-server.log"
said=''
for _ in 1 2 3; do
    focus "$listen"
    xdotool key --clearmodifiers alt+s
    wait_for "$work/program-no-server.log" 20 '^Cannot listen: no input device found\. Is the sound server running\?' && said=yes && break
done
[ -n "$said" ] || fail "Start with no sound server said nothing"
exit_program
echo "with no sound server: $(tail -n 1 "$work/program-no-server.log")"

start_server
echo "sound server up: $(pactl get-default-source)"
start_program "$work/program.log"
echo "playing the pass ($(wc -l <"$work/keyed.txt") transmissions)"
paplay --device=vornak_pass "$work/pass.wav" &
player=$!
sleep 0.5
start_listening
# VORNAK_E2E_SHOT=file.png keeps a picture of the screen here, to see what
# went wrong (with ImageMagick's import; the test goes on without it).
if [ -n "${VORNAK_E2E_SHOT:-}" ]; then
    import -window root "$VORNAK_E2E_SHOT" || echo "VORNAK_E2E_SHOT: no picture taken (is ImageMagick installed?)" >&2
fi

# The T frame ends 27 s in; the E frame is keyed from 30 s to 52 s. The
# server is killed a few seconds into it.
for _ in $(seq 1 450); do
    day_logs >"$work/day-logs.txt"
    heard "$work/day-logs.txt" "$t_frame" && break
    running || died "listening to the pass"
    sleep 0.1
done
heard "$work/day-logs.txt" "$t_frame" || fail "the day logs lack: $t_frame"
sleep 4
kill_server
killed_at=$(date +%s)
wait "$player" 2>/dev/null || true
player=''
start_server
echo "sound server killed mid-pass and started again"
wait_for "$work/program.log" 300 '^Listening stopped: the sound server does not answer\.$' ||
    fail "no message that listening stopped"
while [ "$(date +%s)" -lt $((killed_at + 4)) ]; do
    sleep 0.2
done
running || died "after the sound server was killed"

# Every line heard is kept, in the day log and in the input box alike.
day_logs >"$work/day-logs.txt"
input_box >"$work/box.txt"
echo >>"$work/box.txt"
echo "day logs:"
cat "$work/day-logs.txt"
heard "$work/box.txt" "$t_frame" || fail "the input box lacks: $t_frame"
# A transmission cut short by the loss may be kept as doubtful, never as a frame.
! heard "$work/day-logs.txt" "$e_frame" || fail "the cut E frame was taken for a whole one"
grep -v '^$' "$work/box.txt" | cmp -s - "$work/day-logs.txt" || fail "the input box and the day logs differ"

# Start listens again to the server that came back.
paplay --device=vornak_pass "$work/second.wav" &
player=$!
sleep 0.5
start_listening
echo "listening again, to the second pass"
wait "$player" || fail "paplay could not play the second pass into the sink"
player=''
for _ in $(seq 1 50); do
    day_logs >"$work/day-logs.txt"
    heard "$work/day-logs.txt" "$e_frame" && break
    sleep 0.1
done
heard "$work/day-logs.txt" "$e_frame" || fail "the day logs lack the second pass: $e_frame"
input_box >"$work/box.txt"
echo >>"$work/box.txt"
echo "input box:"
cat "$work/box.txt"
for frame in "$t_frame" "$e_frame"; do
    heard "$work/box.txt" "$frame" || fail "the input box lacks: $frame"
done

# The input made anew in another sound format stops listening, with a message.
# Made anew means unloaded and loaded again: a program that looks between the
# two (under load it may) finds the input gone first, and says that instead.
logged=$(wc -l <"$work/program.log")
pactl unload-module module-remap-source
pactl load-module $remap_input rate=8000 channels=2 >/dev/null
changed=''
for _ in $(seq 1 300); do
    tail -n +"$((logged + 1))" "$work/program.log" |
        grep -Eq '^Listening stopped: the input device VornakInput (changed its sound format|is gone)\.$' && changed=1 && break
    running || died "waiting for the message that the input changed"
    sleep 0.1
done
[ -n "$changed" ] || fail "no message that the input changed its sound format or went"
echo "the input changed its sound format: $(tail -n 1 "$work/program.log")"

# A server that comes back without the input: Qt still lists it, and Start
# says the server no longer has it (Qt alone would wait for ever).
kill_server
start_server no-input
said=''
for _ in $(seq 1 10); do
    focus "$listen"
    xdotool key --clearmodifiers alt+s
    wait_for "$work/program.log" 20 '^Cannot listen to VornakInput: the sound server no longer has it\.$' && said=yes && break
done
[ -n "$said" ] || fail "Start on an input the sound server no longer has said nothing"
echo "an input the server no longer has: $(tail -n 1 "$work/program.log")"

exit_program
echo "PASS: heard from the sound device into the day log and the input box; the server's loss and a format change stopped listening with a message, Start listened again, File / Exit ended the program"
