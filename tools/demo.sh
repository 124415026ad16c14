#!/usr/bin/env bash
# Builds the host and every module and runs the main job on the bundled sample.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMARO_TESTS=OFF
cmake --build build -j "$(nproc)"
build/bin/lumaro modules
