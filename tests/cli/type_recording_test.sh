#!/usr/bin/env bash
# Type steps recorded through play and replayed from the recording file:
# the configured fine-kerning step (its dialog answered, cancelled, or given
# values out of its range) and a tighten after it, read back from the
# written documents and from the recording itself.
# usage: type_recording_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

if [ ! -e "$modules/fontstyler.LMT" ]; then
  skip type_recording "the type module is not built"
  exit 0
fi
data=$root/modules/fontstyler/tests/data
doc=$data/kerning-doc.json # "WAVE TYPE": no kerning
text=/pages/0/layers/0/objects/0

# fresh NAME ARGS...: a run with preferences of its own (the step starts at 0.25).
fresh() {
  local name=$1
  shift
  XDG_CONFIG_HOME="$work/config-$name" run "$@"
}
kerning_of() { /usr/bin/python3 "$data/kerning_of.py" "$1" "$text" | tr '\n' ' '; }
# The recorded steps: "owner action value-of-29981" each.
steps_of() {
  /usr/bin/python3 -c '
import json, sys
for step in json.load(open(sys.argv[1])):
    items = {item["key"]: item["value"] for item in step.get("descriptor", [])}
    print(step["owner"], step["action"], "%.2f" % items[29981] if 29981 in items else "-")' "$1"
}
# configure NAME ANSWERS: records the configuration (its dialog answers)
# and one tighten after the third character.
configure() {
  cat >"$work/$1.json" <<SCRIPT
[{"record": "start"}, {"edit": "$text", "range": [3, -1]},
 {"menu": ["Type", "&Configure Fine Kerning..."]}, $2,
 {"key": "Left", "modifiers": ["alt", "shift", "control"]}, {"record": "stop"}]
SCRIPT
}

configure half '{"dialog": [855, 0.5]}, {"dialog": [1]}'
check half-play 0 '^$' -- fresh half play "$doc" "$work/half.json" "$work/half-out.json" --record "$work/half-steps.json"
check half-tightened 0 '^0.0 0.0 -0.5 0.0 0.0 0.0 0.0 0.0 0.0 $' -- kerning_of "$work/half-out.json"
check half-recorded 0 '^type 26407 0.50
type 26405 -$' -- steps_of "$work/half-steps.json"

# Replayed on a fresh copy with fresh preferences: the same document.
echo '[{"edit": "'"$text"'", "range": [3, -1]}, {"replay": "'"$work/half-steps.json"'"}]' >"$work/replay.json"
check replay-play 0 '^$' -- fresh replay play "$doc" "$work/replay.json" "$work/replay-out.json"
check replay-same 0 '' -- cmp "$work/half-out.json" "$work/replay-out.json"

# Cancel keeps the step and still records it.
configure cancel '{"dialog": [855, 2.0]}, {"dialog": [2]}'
check cancel-play 0 '^$' -- fresh cancel play "$doc" "$work/cancel.json" "$work/cancel-out.json" --record "$work/cancel-steps.json"
check cancel-kept 0 '^0.0 0.0 -0.25 0.0' -- kerning_of "$work/cancel-out.json"
check cancel-recorded 0 '^type 26407 0.25
type 26405 -$' -- steps_of "$work/cancel-steps.json"

# The field takes 0.01 to 5 points: a value beyond either end is refused
# and the step it had stays, also when a value within follows.
while read -r name answers kept; do
  configure "$name" "$answers"
  check "$name-play" 0 '^$' -- fresh "$name" play "$doc" "$work/$name.json" "$work/$name-out.json" --record "$work/$name-steps.json"
  check "$name-step" 0 "^type 26407 $kept" -- steps_of "$work/$name-steps.json"
done <<'CASES'
too-wide {"dialog":[855,5.01]},{"dialog":[1]} 0.25
too-narrow {"dialog":[855,0.009]},{"dialog":[1]} 0.25
widest {"dialog":[855,5.01]},{"dialog":[855,5]},{"dialog":[1]} 5.00
narrowest {"dialog":[855,0.01]},{"dialog":[1]} 0.01
CASES
check widest-tightened 0 '^0.0 0.0 -5.0 0.0' -- kerning_of "$work/widest-out.json"
finish
