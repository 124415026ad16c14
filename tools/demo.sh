#!/usr/bin/env bash
# Builds the host and every module and runs the main job on the bundled
# sample: lists the modules, writes the sample drawing again, draws its first
# page and exports it as PDF, SVG, SWF and HTML, into demo-output/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMARO_TESTS=OFF
cmake --build build -j "$(nproc)"
mkdir -p demo-output
build/bin/lumaro modules
build/bin/lumaro convert samples/sample.json demo-output/sample.json
build/bin/lumaro render samples/sample.json demo-output/page1.png --dpi 96
for type in pdf svg swf html; do
  build/bin/lumaro convert samples/sample.json "demo-output/sample.$type"
done
ls demo-output
