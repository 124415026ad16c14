#!/usr/bin/env bash
# Transparency that a module's ink or stroke carries: a macro made of an
# object whose gradient fill or pen has a clear stop, or whose neon stroke
# has a clear layer, keeps transparency (the user is told, the macro makes
# transparent objects); one of an opaque gradient or neon does not. The
# document's macro set is read with Python.
# usage: owned_transparency_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules

check fixture 0 '' -- /usr/bin/python3 "$here/owned_transparency_fixture.py" "$work" "$sample"
# Objects 0..4, the name of each one's macro, and whether it is transparent.
cases='0 opaque-fill 0
1 clear-fill 1
2 clear-pen 1
3 clear-neon 1
4 opaque-neon 0'
steps='{"menu": ["Palettes", "Macros..."]}'
while read -r object name clear; do
  steps+=", {\"select\": [\"/pages/0/layers/0/objects/$object\"]}, {\"drop\": [101, 0]}"
  [ "$clear" = 1 ] && steps+=', {"alert": 1}'
  steps+=", {\"alert\": \"$name\"}"
done <<<"$cases"
echo "[$steps, {\"close\": 300}]" >"$work/define.json"
check define 0 'To preserve transparency effects' -- run play "$work/drawing.json" "$work/define.json" "$work/out.json"
check macros-keep-transparency 0 "^$(paste -sd' ' <<<"$(cut -d' ' -f2,3 <<<"$cases" | tr ' ' '=')")\$" -- \
  /usr/bin/python3 -c '
import json, sys
print(" ".join("%s=%d" % (m["name"], m["unlinkOnCreate"]) for m in json.load(open(sys.argv[1]))["macros"]))' \
  "$work/out.json"
finish
