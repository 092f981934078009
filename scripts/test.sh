#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs
# every test: once in a normal build, then again under AddressSanitizer and
# UndefinedBehaviorSanitizer. The sanitizer pass leaves out the huge-input
# tests (label "big"): their memory bounds mean little under AddressSanitizer,
# and the normal pass has run them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build-tests -DVORNAK_WERROR=ON -DVORNAK_WINDOW=ON -DVORNAK_TESTS=ON -DVORNAK_BENCH=ON >/dev/null
cmake --build build-tests -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir build-tests --output-on-failure -j"$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVORNAK_SANITIZE=address,undefined -DVORNAK_WERROR=ON \
    -DVORNAK_WINDOW=ON -DVORNAK_BENCH=OFF -DVORNAK_TESTS=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer_suppressions.txt" QT_QPA_PLATFORM=offscreen \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs" -LE big
