#!/usr/bin/env bash
# The text tools of the text utilities, every module loaded: the Text Object
# tool clicked on empty space makes a text there that takes what is typed
# (the Text Form Field Tool the same, marked as a form field, and the
# Vertical Text Object tool a vertical text); the Text
# Format Brush picks up the style of a big red text with one click and gives
# it to the word under the next click in a plain text, or with the control
# key to the whole text; Edit > Undo takes the restyling back. The
# documents are read with json, the pictures with Pillow and numpy.
# usage: text_tools_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

use_all_modules
python=/usr/bin/python3
checker=$here/text_tools_check.py
"$python" "$checker" fixture "$root/modules/flowwrap/tests/data/story.json" "$work/texts.json"

# The Vertical Text Object tool is there when the host takes double-byte text.
for tool in TxOb:plain TxFf:field "TxVt:plain vertical"; do
  code=${tool%%:*} mark=${tool#*:} options=()
  [ "$code" = TxVt ] && options=(--double-byte-text)
  echo "[{\"tool\": \"$code\"}, {\"press\": [400, 500]}, {\"release\": [400, 500]}, {\"type\": \"Hello\"}]" \
    >"$work/$code.json"
  check "play-$code" 0 '^$' -- run "${options[@]}" play "$work/texts.json" "$work/$code.json" "$work/$code-out.json"
  check "render-$code" 0 '^$' -- run render "$work/$code-out.json" "$work/$code-out.png"
  check "made-$code" 0 "^$mark$" -- "$python" "$checker" made "$work/$code-out.json" "$work/$code-out.png" 400 500 Hello
done
# Undoing the typing and then the click leaves the two texts the page had:
# the new text goes with the holder its flow made.
echo '[{"tool": "TxOb"}, {"press": [400, 500]}, {"release": [400, 500]}, {"type": "Hello"},
  {"menu": ["Edit", "Undo"]}, {"menu": ["Edit", "Undo"]}]' >"$work/made-undo.json"
check play-made-undo 0 '^$' -- run play "$work/texts.json" "$work/made-undo.json" "$work/made-undo-out.json"
check made-undone 0 '^2$' -- "$python" "$checker" count "$work/made-undo-out.json"

pick='{"tool": "TxFb"}, {"press": [100, 215]}, {"release": [100, 215]}'
word='{"press": [105, 80]}, {"release": [105, 80]}'
whole='{"press": [105, 80], "modifiers": ["control"]}, {"release": [105, 80]}'
echo "[$pick, $word]" >"$work/word.json"
check play-brush-word 0 '^$' -- run play "$work/texts.json" "$work/word.json" "$work/word-out.json"
check word-restyled 0 '^12:4 24:5 12:27$' -- "$python" "$checker" runs "$work/word-out.json"
echo "[$pick, $whole]" >"$work/whole.json"
check play-brush-whole 0 '^$' -- run play "$work/texts.json" "$work/whole.json" "$work/whole-out.json"
check whole-restyled 0 '^24:36$' -- "$python" "$checker" runs "$work/whole-out.json"
echo "[$pick, $word, {\"menu\": [\"Edit\", \"Undo\"]}]" >"$work/undo.json"
check play-brush-undo 0 '^$' -- run play "$work/texts.json" "$work/undo.json" "$work/undo-out.json"
check undo-restores 0 '^12:36$' -- "$python" "$checker" runs "$work/undo-out.json"

finish
