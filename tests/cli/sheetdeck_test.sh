#!/usr/bin/env bash
# The Document Layout module on the command line: it loads under its code,
# and its Next and Previous commands of the Layout menu move the current page
# of a played document round its page-level items.
# usage: sheetdeck_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
use_modules sheetdeck

check lists-layd 0 'LayD' -- run modules
script() {  # script NAME COMMAND...: a play script choosing each command of the Layout menu
  local name=$1
  shift
  "$python" -c 'import json, sys; json.dump([{"menu": ["Layout", c]} for c in sys.argv[2:]], open(sys.argv[1], "w"))' \
    "$work/$name.json" "$@"
}
current() {  # current FILE: the written document's current page
  "$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["document"]["currentPage"])' "$1"
}
check sample-starts-on-1 0 '^1$' -- current "$sample"
while IFS='|' read -r name commands expected; do
  # shellcheck disable=SC2086
  script "$name" $commands
  check "play-$name" 0 '^$' -- run play "$sample" "$work/$name.json" "$work/$name-out.json"
  check "play-$name-page" 0 "^$expected\$" -- current "$work/$name-out.json"
done <<'CASES'
next|Next|2
next-twice|Next Next|3
next-round|Next Next Next|0
previous|Previous|0
previous-round|Previous Previous|3
CASES
# The rest of the document is what convert writes (password hashes are salted anew each time).
check convert-plain 0 '^$' -- run convert "$sample" "$work/plain.json"
# same_rest A B [modules]: the documents are the same but for the current
# page and layer and the password hashes (and, with "modules", the blocks
# and streams the loaded modules keep).
same_rest() {
  "$python" -c '
import json, sys
def kept(path):
    f = json.load(open(path))
    for key in ("currentPage", "currentLayer"):
        f["document"].pop(key, None)
    for page in f["pages"]:
        for layer in page["layers"]:
            layer.pop("passwordHash", None)
    if sys.argv[3:] == ["modules"]:
        f.pop("blocks", None)
        f.pop("streams", None)
    return f
assert kept(sys.argv[1]) == kept(sys.argv[2]), "the documents differ"
print("same")' "$@"
}
check play-keeps-the-rest 0 '^same$' -- same_rest "$work/next-out.json" "$work/plain.json"

# With every module loaded, as users run it.
use_all_modules
check all-modules-convert-plain 0 '^$' -- run convert "$sample" "$work/all-plain.json"
check all-modules-same-rest 0 '^same$' -- same_rest "$work/plain.json" "$work/all-plain.json" modules
finish
