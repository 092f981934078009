#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#
#   scripts/fuzz.sh [seconds-per-target]     (default 60)
#
# Inputs that break a promise land in build-fuzz/findings/<target>/. Once
# mended, copy each into fuzz/found/<target>/: the normal test run replays
# that folder and the hand-made seeds in fuzz/corpus/<target>/. New coverage
# found during a run is kept in build-fuzz/work/<target>/, never among the seeds.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"

# libFuzzer comes with clang's runtime libraries.
bash "$root/scripts/setup.sh" clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DVORNAK_FUZZ=ON -DVORNAK_WINDOW=OFF \
    -DVORNAK_TESTS=OFF -DVORNAK_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_pasted_text fuzz_log_file fuzz_line_splitter fuzz_export

status=0
for target in pasted_text log_file line_splitter export; do
    work="$build/work/$target"
    findings="$build/findings/$target"
    mkdir -p "$work" "$findings"
    echo "== fuzz_$target for ${seconds}s"
    found=()
    [ -d "$root/fuzz/found/$target" ] && found=("$root/fuzz/found/$target")
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "$root/fuzz/corpus/$target" "${found[@]}" \
        >"$build/findings/$target.log" 2>&1; then
        echo "   FINDING: see $findings/ and $build/findings/$target.log"
        status=1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$build/findings/$target.log" | sed 's/^/   /'
done
exit $status
