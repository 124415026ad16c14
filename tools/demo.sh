#!/usr/bin/env bash
# Builds the host and every module (optimized) and runs the main job on the
# bundled sample: lists the modules, writes the sample drawing again, draws
# its first page and exports it as PDF, SVG, SWF and HTML, and the linked
# sample (a linked run of text, a link to a page) as HTML, into demo-output/.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release -DLUMARO_WERROR="${LUMARO_WERROR:-OFF}"
cmake --build --preset release
rm -rf demo-output
mkdir -p demo-output
build/bin/lumaro modules
build/bin/lumaro convert samples/sample.json demo-output/sample.json
build/bin/lumaro render samples/sample.json demo-output/page1.png --dpi 96
for type in pdf svg swf html; do
  build/bin/lumaro convert samples/sample.json "demo-output/sample.$type"
done
build/bin/lumaro convert samples/web-links.json demo-output/web-links.html
ls demo-output
