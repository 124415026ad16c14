#!/usr/bin/env bash
# The recorded property steps on the command line, every module loaded: a
# value set while the host records is one Modify Property step whose items
# (stamp, label and value blocks, their summaries) an independent reader
# decodes from the recording file; replayed on another object it sets the
# same value there. A Define Properties step written by that reader from the
# stored list layout replays onto two objects, which then hold exactly that
# list; a step with another stamp or its items out of order is refused and
# writes nothing.
# usage: userfields_steps_test.sh LUMARO MODULE_DIR
. "$(dirname "$0")/lib.sh"
if [ ! -e "$modules/userfields.LMT" ]; then
  skip userfields_steps "the userfields module is not built"
  exit 0
fi
python=/usr/bin/python3
script() { printf '[%s]' "$1" >"$work/$2"; }
props() { "$python" "$here/userfields_read.py" "$@"; }
steps() { "$python" "$here/userfields_steps.py" "$@"; }
first='"/pages/0/layers/0/objects/0"'
second='"/pages/0/layers/0/objects/1"'

check fixture 0 '' -- "$python" "$here/userfields_fixture.py" "$work"
doc=$work/props.json

script "{\"select\": [$first]}, {\"record\": \"start\"}, {\"property\": [\"Size\", \"14\"]}, {\"record\": \"stop\"}" \
  record.json
check record 0 '^$' -- run play "$doc" "$work/record.json" "$work/recorded.json" --record "$work/steps.json"
check recorded-modify-step 0 '' -- test "$(steps show "$work/steps.json")" = 'CsPr 26425 hidden
25116 long 8000010
36005 data Size
36006 data 14
36008 TEXT Size
36009 TEXT 14'

script "{\"select\": [$second]}, {\"replay\": \"$work/steps.json\"}" replay.json
check replay-modify 0 '^$' -- run play "$doc" "$work/replay.json" "$work/replayed.json"
check replayed-values 0 '' -- test "$(props "$work/replayed.json" | sed -n '1,2p')" = 'first: Size=10; Note=left
second: Due=03/29/1999; Size=14'

# A value its format refuses is not stored: the reason is told, nothing written.
script "{\"select\": [$first]}, {\"property\": [\"Size\", \"abc\"]}" refused.json
check refused-value 1 '#ERROR: Whole number expected' -- run play "$doc" "$work/refused.json" "$work/refused-out.json"
check refused-value-nothing-written 0 '' -- test ! -e "$work/refused-out.json"

check define-step 0 '' -- steps define "$work/define.json"
script "{\"select\": [$first, $second]}, {\"replay\": \"$work/define.json\"}" define-play.json
check replay-define 0 '^$' -- run play "$doc" "$work/define-play.json" "$work/defined.json"
check defined-values 0 '' -- test "$(props "$work/defined.json" | sed -n '1,2p')" = 'first: Size=21; Colour=Green
second: Size=21; Colour=Green'

for bad in "--stamp 8000011" "--swap"; do
  name=refused${bad// /}
  check "$name-step" 0 '' -- steps define "$work/bad.json" $bad
  script "{\"select\": [$first]}, {\"replay\": \"$work/bad.json\"}" bad-play.json
  check "$name" 1 "action 26424.*refused: answered -1" -- run play "$doc" "$work/bad-play.json" "$work/bad-out.json"
  check "$name-nothing-written" 0 '' -- test ! -e "$work/bad-out.json"
done
finish
