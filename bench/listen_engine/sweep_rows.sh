#!/usr/bin/env bash
# Every row of the decoder's measurement table, over seeds FIRST to LAST:
# one bench_listen_engine run per row, its summary lines printed under the
# row's name. docs/measurements.md records what it printed.
#   bench/listen_engine/sweep_rows.sh BUILD_DIR FIRST LAST [ROW_NAME_PART]
set -euo pipefail
build=$1 first=$2 last=$3 only=${4:-}
engine="$build/bench/listen_engine/bench_listen_engine"

# name | options
rows=(
    "clean 0 dB|--snr 0"
    "clean -6 dB|--snr -6"
    "clean -9 dB|--snr -9"
    "one word -6 dB|--snr -6 --grouping word"
    "random grouping -6 dB|--snr -6 --grouping random"
    "drift ±300 Hz -6 dB|--snr -6 --drift 300"
    "fast drift 1500 ±1000 Hz over 300 s -6 dB|--snr -6 --pitch 1500 --drift 1000 --drift-seconds 300"
    "Doppler steps of 25 Hz, drift ±300 Hz -6 dB|--snr -6 --drift 300 --doppler-steps 25"
    "slow fade 15 dB, mean 0 dB|--snr 0 --fade slow"
    "Rayleigh + drift +10 dB|--snr 10 --fade rayleigh --drift 300"
    "Rayleigh + drift 0 dB|--snr 0 --fade rayleigh --drift 300"
    "12 WPM -6 dB|--snr -6 --wpm 12"
    "22 WPM -6 dB|--snr -6 --wpm 22"
    "jitter 0.1 dot +20 dB|--snr 20 --jitter 0.1"
    "passband + AGC +20 dB|--snr 20 --passband --agc"
    "static 2/s 0 dB|--snr 0 --static 2"
    "interferer 200 Hz off, same level, 0 dB|--snr 0 --interferer 200"
    "squelch between transmissions -3 dB|--snr -3 --squelch 0.3 --lead-silence 5"
)

for row in "${rows[@]}"; do
    name=${row%%|*}
    options=${row#*|}
    [[ -n $only && $name != *"$only"* ]] && continue
    echo "== $name ($options), seeds $first to $last"
    # shellcheck disable=SC2086
    "$engine" --seeds "$first" "$last" $options | grep -v '^seed [0-9]*:'
done
