#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, and only
# what is missing, so it is quick and safe to run again. Uses sudo when not root.
set -euo pipefail

# Only what the build and the tests use; scripts that need more (fuzzing,
# benchmarks) name their extra packages as arguments.
packages=(
    build-essential cmake
    # Qt's chart module pulls in Qt OpenGL and the GL headers at configure time.
    qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
    # the window's faces: its layout was drawn with their metrics
    fonts-liberation
    libcli11-dev nlohmann-json3-dev
    # GoogleTest's CMake package names the gmock library too, so both are needed
    libgtest-dev libgmock-dev
    # the audio road: recordings, resampling filters, spectra
    libsndfile1-dev libliquid-dev libfftw3-dev
    # the end-to-end test: the program under a virtual X screen
    xvfb xauth xdotool
    # CMake finds libsndfile, liquid-dsp and FFTW through it
    pkg-config
    # listening in the window: the sound device, and the end-to-end test's own
    # sound server, its player and a way to read the input box back
    qt6-multimedia-dev libpulse-dev
    pulseaudio pulseaudio-utils xclip
)

missing=()
for package in "${packages[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
