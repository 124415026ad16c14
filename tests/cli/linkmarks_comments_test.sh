#!/usr/bin/env bash
# The Comments palette's road: each reviewer's New puts a comment under the
# registered user's name and initials into the selected object, kept in the
# document; the list shows every comment with its reviewer's tag, the chooser
# the user and the other reviewers; Remove is offered for the user's own
# comments only and takes one away; View's picture says whether the comment
# may be changed; selected text takes a comment on its runs, and loses it.
# usage: linkmarks_comments_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
use_all_modules
python=/usr/bin/python3
objects=/pages/0/layers/0/objects

# comments DOC: each object's comments as the document keeps them.
comments() { "$python" "$here/object_comments.py" "$1"; }

# new_comment OBJECT TEXT: the steps giving the object a comment.
new_comment() {
  printf '[{"select": ["%s/%s"]}, {"menu": ["Link Tools", "Comments..."]}, {"dialog": [203]}, {"dialog": [301, "%s"]}, {"dialog": [1]}]' \
    "$objects" "$1" "$2"
}

new_comment 0 "check the colour" >"$work/ann.json"
check ann-new 0 '^$' -- env LUMARO_USER_NAME="Ann Lee" LUMARO_USER_INITIALS=AL \
  "$lumaro" --quiet --modules "$modules" play "$sample" "$work/ann.json" "$work/ann-out.json"
check ann-kept 0 '^0 Ann Lee\[AL\] \| check the colour$
^end$' -- comments "$work/ann-out.json"

new_comment 2 "too dark" >"$work/bob.json"
check bob-new 0 '^$' -- env LUMARO_USER_NAME="Bob Roe" LUMARO_USER_INITIALS=BR \
  "$lumaro" --quiet --modules "$modules" --snapshot "$work/shots" play "$work/ann-out.json" "$work/bob.json" "$work/bob-out.json"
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
as_bob() { env LUMARO_USER_NAME="Bob Roe" LUMARO_USER_INITIALS=BR "$lumaro" --quiet --modules "$modules" "$@"; }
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

# A double click on Bob's row brings the view to his object: the page point
# at the view's middle is the centre of its bounds.
printf '[{"select": ["%s/0"]}, {"menu": ["Link Tools", "Comments..."]}, {"dialog": [202, {"row": 2, "open": true}]}]' "$objects" >"$work/go.json"
check go-to 0 '^$' -- as_bob --snapshot "$work/go" play "$work/bob-out.json" "$work/go.json" "$work/gone.json"
check scrolled 0 '^centred$' -- "$python" -c 'import json, sys
view = json.load(open(sys.argv[1]))
top, left, bottom, right = json.load(open(sys.argv[2]))["pages"][0]["layers"][0]["objects"][2]["bounds"]
h, v = view["centre"]
print("centred" if abs(h - (left + right) / 2) < 0.01 and abs(v - (top + bottom) / 2) < 0.01 else view)' \
  "$work/go/host-view.json" "$work/bob-out.json"

# Remove: not offered on Ann's row for Bob (the host cannot press it),
# offered on his own, where it takes only his comment away.
remove_row() {  # remove_row ROW OUT
  printf '[{"select": ["%s/0"]}, {"menu": ["Link Tools", "Comments..."]}, {"dialog": [202, {"row": %s}]}, {"dialog": [205]}]' \
    "$objects" "$1" >"$work/remove-$1.json"
  env LUMARO_USER_NAME="Bob Roe" LUMARO_USER_INITIALS=BR \
    "$lumaro" --quiet --modules "$modules" play "$work/bob-out.json" "$work/remove-$1.json" "$2"
}
check others-kept 1 'could not do item 205 of dialog 1297' -- remove_row 1 "$work/not-removed.json"
check bob-remove 0 '^$' -- remove_row 2 "$work/removed.json"
check removed 0 '^0 Ann Lee\[AL\] \| check the colour$
^end$' -- comments "$work/removed.json"

# View's picture: the pencil for Bob's own comment, crossed out in red on
# Ann's, which he may only read.
view_picture() {  # view_picture ROW NAME
  printf '[{"select": ["%s/0"]}, {"menu": ["Link Tools", "Comments..."]}, {"dialog": [202, {"row": %s}]}, {"dialog": [204]}, {"dialog": [401, {"snapshot": true}]}, {"dialog": [2]}]' \
    "$objects" "$1" >"$work/picture-$2.json"
  as_bob --snapshot "$work/picture-$2" play "$work/bob-out.json" "$work/picture-$2.json" "$work/picture-$2-out.json"
}
# red NAME: the pixels of the dialog's picture that are strongly red.
red() {
  convert "$(ls "$work/picture-$1"/*401*.png | head -1)" -fx '(r>0.7&&g<0.2&&b<0.2)?1:0' -format '%[fx:mean*w*h]' info: |
    awk '{ print ($1 > 40) ? "red" : "no red" }'
}
check own-picture 0 '^$' -- view_picture 2 own
check others-picture 0 '^$' -- view_picture 1 others
check own-pencil 0 '^no red$' -- red own
check crossed-pencil 0 '^red$' -- red others

# text_comments DOC: the comments on the runs of the first object's text as
# FIRST END REVIEWER | COMMENT, read from the records of the extension table
# the document keeps.
text_comments() {
  "$python" -c 'import base64, json, struct, sys
doc = json.load(open(sys.argv[1]))
content = doc["pages"][0]["layers"][0]["objects"][0]["content"]
blocks = base64.b64decode(doc["blocks"])
at = blocks.find(b"gecp\x01\x00\x00\x00")
size = struct.unpack_from("<I", blocks, at + 8)[0]
table = blocks[at + 12: at + 12 + size]
records, pos = [], 56
for _ in range(struct.unpack_from("<I", table, 0)[0]):
    records.append(table[pos: pos + 72 + sum(struct.unpack_from("<III", table, pos + 12)[::2])])
    pos += len(records[-1])
def comments(record):
    listed = struct.unpack_from("<I", record, 8)[0]
    if listed == 0: return []
    count, at, found = struct.unpack_from("<I", record, listed)[0], listed + 48, []
    for _ in range(count):
        reviewer, comment, data = struct.unpack_from("<III", record, at)
        texts = record[at + 52: at + 52 + reviewer + comment].split(b"\0")
        found.append(texts[0].decode() + " | " + texts[1].decode())
        at += 52 + reviewer + comment + data
    return found
runs = content["runs"] + [{"first": len(content["chars"])}]
ranges = []
for run, after in zip(runs, runs[1:]):
    style = content["styles"][run["style"]]
    if style.get("flags", 0) & 0x200000:
        for c in comments(records[style["extension"] - 1]):
            if ranges and ranges[-1][1] == run["first"] and ranges[-1][2] == c:
                ranges[-1][1] = after["first"]
            else:
                ranges.append([run["first"], after["first"], c])
for first, end, c in ranges: print(first, end, c)
print("end")' "$1"
}

# Comments on text: characters 6 to 10 of a text in edit take Ann's comment
# on their runs; the document keeps it in the runs' record, which Python
# reads back, and the palette lists it.
styled=$root/samples/styled-text.json
printf '[{"edit": "/pages/0/layers/0/objects/0", "range": [6, 10]}, {"menu": ["Link Tools", "Comments..."]}, {"dialog": [203]}, {"dialog": [301, "mind the kerning"]}, {"dialog": [1]}]' \
  >"$work/text.json"
check text-new 0 '^$' -- env LUMARO_USER_NAME="Ann Lee" LUMARO_USER_INITIALS=AL \
  "$lumaro" --quiet --modules "$modules" --snapshot "$work/text-shots" play "$styled" "$work/text.json" "$work/text-out.json"
check text-comment-kept 0 '^6 10 Ann Lee\[AL\] \| mind the kerning$
^end$' -- text_comments "$work/text-out.json"
check text-listed 0 '^\[AL\]$
^mind the kerning$' -- cat "$(ls "$work/text-shots"/*-1297-end.txt | tail -1)"
# Ann's View on that row changes the comment on its characters, one undo
# step: undone, the document keeps the first text.
view_text() {  # view_text OUT [UNDO]
  printf '[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Link Tools", "Comments..."]}, {"dialog": [202, {"row": 1}]}, {"dialog": [204]}, {"dialog": [400, "mind the kerning here"]}, {"dialog": [1]}%s]' \
    "${2:+, {\"undo\": $2\}}" >"$work/view-text.json"
  env LUMARO_USER_NAME="Ann Lee" LUMARO_USER_INITIALS=AL \
    "$lumaro" --quiet --modules "$modules" play "$work/text-out.json" "$work/view-text.json" "$1"
}
check text-view 0 '^$' -- view_text "$work/text-viewed.json"
check text-comment-changed 0 '^6 10 Ann Lee\[AL\] \| mind the kerning here$
^end$' -- text_comments "$work/text-viewed.json"
check text-view-undone 0 '^$' -- view_text "$work/text-view-undone.json" 1
check text-comment-back 0 '^6 10 Ann Lee\[AL\] \| mind the kerning$
^end$' -- text_comments "$work/text-view-undone.json"

# Ann's Remove on that row takes the comment off the characters again.
printf '[{"select": ["/pages/0/layers/0/objects/0"]}, {"menu": ["Link Tools", "Comments..."]}, {"dialog": [202, {"row": 1}]}, {"dialog": [205]}]' \
  >"$work/untext.json"
check text-remove 0 '^$' -- env LUMARO_USER_NAME="Ann Lee" LUMARO_USER_INITIALS=AL \
  "$lumaro" --quiet --modules "$modules" play "$work/text-out.json" "$work/untext.json" "$work/untext-out.json"
check text-comment-gone 0 '^none$' -- "$python" -c 'import json, sys
content = json.load(open(sys.argv[1]))["pages"][0]["layers"][0]["objects"][0]["content"]
used = {run["style"] for run in content["runs"]}
print("none" if not any(content["styles"][s].get("flags", 0) & 0x200000 for s in used) else "still commented")' \
  "$work/untext-out.json"
finish
