#!/usr/bin/env bash
# The Comments palette's road: each reviewer's New puts a comment under the
# registered user's name and initials into the selected object, kept in the
# document; the list shows every comment with its reviewer's tag, the chooser
# the user and the other reviewers; Remove is offered for the user's own
# comments only and takes one away.
# usage: linkmarks_comments_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3
objects=/pages/0/layers/0/objects

# comments DOC: each object's comments as the document keeps them (a 48-byte
# list header, then per comment a 52-byte header with the two text lengths,
# the reviewer text and the comment).
comments() {
  "$python" -c 'import base64, json, struct, sys
objects = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"]
for n, o in enumerate(objects):
    for block in o.get("tagged", []):
        if block["tag"] != "TEXT" or block["kind"] != 5: continue
        data = base64.b64decode(block["data"])
        count, at = struct.unpack_from("<I", data, 0)[0], 48
        for _ in range(count):
            reviewer, comment, size = struct.unpack_from("<III", data, at)
            at += 52
            texts = data[at:at + reviewer + comment].split(b"\0")
            print(n, texts[0].decode(), "|", texts[1].decode())
            at += reviewer + comment + size
print("end")' "$1"
}

# new_comment OBJECT TEXT: the steps giving the object a comment.
new_comment() {
  printf '[{"select": ["%s/%s"]}, {"menu": ["Link Tools", "Comments..."]}, {"dialog": [203]}, {"dialog": [301, "%s"]}, {"dialog": [1]}]' \
    "$objects" "$1" "$2"
}

new_comment 0 "check the colour" >"$work/ann.json"
check ann-new 0 '^$' -- env LUMARO_USER_NAME="Ann Lee" LUMARO_USER_INITIALS=AL \
  "$lumaro" --modules "$modules" play "$sample" "$work/ann.json" "$work/ann-out.json"
check ann-kept 0 '^0 Ann Lee\[AL\] \| check the colour$
^end$' -- comments "$work/ann-out.json"

new_comment 2 "too dark" >"$work/bob.json"
check bob-new 0 '^$' -- env LUMARO_USER_NAME="Bob Roe" LUMARO_USER_INITIALS=BR \
  "$lumaro" --modules "$modules" --snapshot "$work/shots" play "$work/ann-out.json" "$work/bob.json" "$work/bob-out.json"
check both-kept 0 '^0 Ann Lee\[AL\] \| check the colour$
^2 Bob Roe\[BR\] \| too dark$
^end$' -- comments "$work/bob-out.json"
# The palette after Bob's New: both rows with their tags, the chooser with
# the user first and then the other reviewer.
last=$(ls "$work/shots"/*-1297-end.txt | tail -1)
check rows-drawn 0 '^\[AL\]$
^check the colour$
^\[BR\]$
^too dark$' -- cat "$last"
check chooser 0 '^All Reviewers,Bob Roe,Ann Lee$' -- "$python" -c 'import json, sys
items = json.load(open(sys.argv[1]))["items"]
print(",".join(next(i for i in items if i["id"] == 206)["entries"]))' "${last%.txt}.json"

# View: Ann's comment is only shown to Bob: a text scripted into its field
# and OK leave it; on his own comment a new text and OK change it.
view_steps() {  # view_steps ROW [TEXT]
  printf '[{"select": ["%s/0"]}, {"menu": ["Link Tools", "Comments..."]}, {"dialog": [202, {"row": %s}]}, {"dialog": [204]}%s, {"dialog": [1]}]' \
    "$objects" "$1" "${2:+, {\"dialog\": [400, \"$2\"]\}}" >"$work/view.json"
}
as_bob() { env LUMARO_USER_NAME="Bob Roe" LUMARO_USER_INITIALS=BR "$lumaro" --modules "$modules" "$@"; }
view_steps 1 "changed by Bob"
check others-ok 0 '^$' -- as_bob play "$work/bob-out.json" "$work/view.json" "$work/viewed.json"
check others-unchanged 0 '^0 Ann Lee\[AL\] \| check the colour$
^2 Bob Roe\[BR\] \| too dark$
^end$' -- comments "$work/viewed.json"
view_steps 2 "too dark, lighten it"
check own-changed 0 '^$' -- as_bob play "$work/bob-out.json" "$work/view.json" "$work/viewed.json"
check viewed 0 '^0 Ann Lee\[AL\] \| check the colour$
^2 Bob Roe\[BR\] \| too dark, lighten it$
^end$' -- comments "$work/viewed.json"

# Remove: not offered on Ann's row for Bob (the host cannot press it),
# offered on his own, where it takes only his comment away.
remove_row() {  # remove_row ROW OUT
  printf '[{"select": ["%s/0"]}, {"menu": ["Link Tools", "Comments..."]}, {"dialog": [202, {"row": %s}]}, {"dialog": [205]}]' \
    "$objects" "$1" >"$work/remove-$1.json"
  env LUMARO_USER_NAME="Bob Roe" LUMARO_USER_INITIALS=BR \
    "$lumaro" --modules "$modules" play "$work/bob-out.json" "$work/remove-$1.json" "$2"
}
check others-kept 1 'could not do item 205 of dialog 1297' -- remove_row 1 "$work/not-removed.json"
check bob-remove 0 '^$' -- remove_row 2 "$work/removed.json"
check removed 0 '^0 Ann Lee\[AL\] \| check the colour$
^end$' -- comments "$work/removed.json"
finish
