#!/usr/bin/env bash
# Installs what is missing, builds, and starts the decoder window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -DVORNAK_WINDOW=ON -DVORNAK_TESTS=OFF -DVORNAK_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: no display here, so the window cannot open." >&2
    echo "     On a machine without a screen, try: xvfb-run -a build/app/vornak-decoder" >&2
    echo "     The exporter needs no display: build/cli/vornak-export --help" >&2
    exit 1
fi
exec build/app/vornak-decoder "$@"
