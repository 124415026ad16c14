#!/usr/bin/env bash
# The spelling check of curve text typed in place, every module loaded with
# the speller's dictionary: words ended by a blank that the dictionary lacks
# are marked in the stored text, a right click on a marked word offers the
# speller's suggestions, and the one chosen replaces it; a word added to the
# user's words loses its mark. The independent reader shows the marks from
# the stored style bits.
# usage: curve_text_spelling_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$(dirname "$lumaro")/lumaro.dic" ]; then
  skip curve-text-spelling "no dictionary beside the driver (package wamerican)"
  exit 0
fi
use_all_modules
export USER=curve-spelling-cli-$$
trap 'rm -rf "$work"; rm -f "$(dirname "$lumaro")/$USER.DIC"' EXIT
python=/usr/bin/python3
checker=$here/curve_text_check.py
bound=$root/modules/pathglyph/tests/data/bound.json
# Right of the "g" that ends the text, by its trailing blank.
press='{"tool": "LmTe"}, {"press": [243.0, 201.5]}, {"release": [243.0, 201.5]}'
echo "[$press, {\"type\": \" zzqx wrold\"}, {\"type\": \" \"}, {\"key\": \"Escape\"}]" >"$work/typing.json"
check play-typing 0 '^$' -- run play "$bound" "$work/typing.json" "$work/typed.json"
check marked 0 '^Lumaro sample drawing \[zzqx\] \[wrold\]  $' -- "$python" "$checker" marked "$work/typed.json"
at=$("$python" "$checker" centre-of "$work/typed.json" 29)
# With the path hidden the click lands on the text, not on the circle under it.
echo "[{\"select\": [\"/pages/0/layers/0/objects/0\"]}, {\"menu\": [\"Object\", \"Hide Path\"]}, {\"context\": [$at, \"world\"]}]" \
  >"$work/suggest.json"
check play-suggestion 0 '^$' -- run play "$work/typed.json" "$work/suggest.json" "$work/corrected.json"
check corrected 0 '^Lumaro sample drawing \[zzqx\] world  $' -- "$python" "$checker" marked "$work/corrected.json"
# With the path shown the circle's bounds hold the point too: the click
# still reaches the text beneath it.
echo "[{\"context\": [$at, \"world\"]}]" >"$work/suggest-shown.json"
check play-suggestion-path-shown 0 '^$' -- run play "$work/typed.json" "$work/suggest-shown.json" "$work/corrected-shown.json"
check corrected-path-shown 0 '^Lumaro sample drawing \[zzqx\] world  $' -- "$python" "$checker" marked "$work/corrected-shown.json"
# "zzqx" added to the user's words changes the speller's stamp: the marks
# are checked again before the document is stored, and only "wrold" stays.
zzqx=$("$python" "$checker" centre-of "$work/typed.json" 23)
echo "[{\"context\": [$zzqx, \"&Add Word\"]}]" >"$work/add-word.json"
check play-add-word 0 '^$' -- run play "$work/typed.json" "$work/add-word.json" "$work/word-added.json"
check added-word-unmarked 0 '^Lumaro sample drawing zzqx \[wrold\]  $' -- "$python" "$checker" marked "$work/word-added.json"

finish
