#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints every figure the README reports.
# scripts/bench.sh --quick runs only a subset of the audio decoding sweep.
set -euo pipefail
cd "$(dirname "$0")/.."

# The audio benchmark runs multimon-ng as a peer, reading WAV through sox.
bash scripts/setup.sh python3 multimon-ng sox
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVORNAK_WINDOW=ON -DVORNAK_TESTS=OFF -DVORNAK_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target bench_export bench_keystroke bench_startup bench_open_log bench_listen bench_listen_limit bench_listen_engine bench_listen_sound_server

echo "== machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "== exporter against a memchr read of the same log, and against a Python decoder"
build-bench/bench/bench_export 1000000 bench/python_decoder.py
echo "== one keystroke's full refresh"
QT_QPA_PLATFORM=offscreen build-bench/bench/window/bench_keystroke
echo "== opening a 200 MB log: how long the window is held"
QT_QPA_PLATFORM=offscreen build-bench/bench/window/bench_open_log 200
echo "== start-up to the first painted window"
if [ -n "${DISPLAY:-}" ]; then
    build-bench/bench/window/bench_startup
else
    xvfb-run -a build-bench/bench/window/bench_startup
fi
echo "== decoding audio: our decoder against multimon-ng on the same recordings"
build-bench/bench/listen/bench_listen "$@"
echo "== the ceiling: a decoder told the carrier, the noise and the timing, on the same recordings"
build-bench/bench/listen_limit/bench_listen_limit
build-bench/bench/listen_limit/bench_listen_limit --unknown-phase
echo "== listening live: end of a transmission to its line in the input box, and CPU at 48 kHz (about 2 minutes)"
build-bench/bench/live/bench_listen_live
echo "== listening through a real sound server into the real program: end of each transmission to the day log and the input box (about 7 minutes)"
build-bench/bench/live/bench_listen_sound_server
