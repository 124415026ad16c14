#!/usr/bin/env bash
# Chat and the sharing options on the command line, every module loaded,
# against the tests' sharing server on 127.0.0.1: a peer's line opens its chat
# window (sounds 116 then 115), "Send" sends the typed line to that peer
# through the server; the pane's "Settings..." changes the limits and, from
# its Supported Files, offers every file type, and the server started again
# is handed the new values.
# usage: sharing_chat_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sharing_lib.sh"
use_all_modules
install_server_program
start_gateway
check gateway-settings 0 '' -- use_gateway "$work/settings"
store_earlier_account "$work/settings" pass

# The record's last call of a procedure, as {field: value}, texts decoded.
stub_call() {
  stub_saw "$1" | "$python" -c '
import json, sys
fields = json.load(sys.stdin)
print(json.dumps({name: bytes.fromhex(value).decode() if kind == "text" else value for name, kind, value in fields},
                 sort_keys=True))'
}
start_stub() {
  rm -f "$record"
  "$python" "$stub" --runtime-dir "$XDG_RUNTIME_DIR" >/dev/null 2>&1 &
  for _ in $(seq 100); do [ -f "$endpoint" ] && break; sleep 0.1; done
}

# A line from user 4711 waits at the server; the answer is typed and sent.
"$python" - "$XDG_RUNTIME_DIR/stub-script.json" <<'PY'
import json, sys
line = {"id1": 0, "id2": 0, "code": 0, "kind": 13, "senderId": 4711, "text": "hello\x07 there".encode().hex()}
json.dump({"runs": [{"notifications": [line]}]}, open(sys.argv[1], "w"))
PY
start_stub
cat >"$work/chat.json" <<'EOF'
[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 4000},
 {"dialog": [8011, "hi back"]}, {"dialog": [8014]}, {"wait": 1000}]
EOF
check play-chat 0 '^lumaro: .*chat.json: sound #116 played$
^lumaro: .*chat.json: sound #115 played$' -- run --program-folder "$program" --settings "$work/settings" \
  --snapshot "$work/chat" play "$sample" "$work/chat.json" "$work/chat-out.json"
check answer-sent 0 '^\{"itemId": "0", "key": "4711", "text": "hi back"\}$' -- stub_call SrvSendChat
# The window at the end: no name the service knew, the peer's line (its bell
# as a blank), the own line after it.
check chat-window-shown 0 '^name, their line, mine$' -- "$python" -c '
import glob, sys
texts = glob.glob(sys.argv[1] + "/*-Macros-8000-end.txt")
assert texts and glob.glob(sys.argv[1] + "/*-Macros-8000-end.png"), "no picture of the chat window at the end"
lines = open(texts[0]).read().splitlines()
wanted = ["Unknown", "hello  there", "hi back"]
at = [lines.index(w) if w in lines else -1 for w in wanted]
print("name, their line, mine" if -1 not in at and at == sorted(at) else repr(lines))' "$work/chat"
# In the picture of the window the peer's line is drawn in its blue, one
# line's height of it, and the own line below it in the text colour.
check peer-line-coloured 0 '^one blue line, the own line below it in black$' -- "$python" -c '
import glob, sys
from PIL import Image
picture = Image.open(glob.glob(sys.argv[1] + "/*-Macros-8000-end.png")[0]).convert("RGB")
width, height = picture.size
pixels = picture.load()
blue = [y for y in range(height) for x in range(width) if pixels[x, y] == (0, 35, 170)]
assert len(blue) > 20, "%d pixels of the peer colour" % len(blue)
top, bottom = min(blue), max(blue)
assert bottom - top < 17, "the peer colour spans %d rows" % (bottom - top + 1)
below = [y for y in range(bottom + 1, min(bottom + 18, height)) for x in range(width) if pixels[x, y] == (0, 0, 0)]
print("one blue line, the own line below it in black" if len(below) > 20 else "%d black pixels below" % len(below))
' "$work/chat"
stop_server

# Settings: more uploads and downloads, every file type; the server is
# started again with them.
"$python" - "$XDG_RUNTIME_DIR/stub-script.json" <<'PY'
import json, sys
json.dump({"runs": [{}]}, open(sys.argv[1], "w"))
PY
start_stub
cat >"$work/options.json" <<'EOF'
[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000},
 {"dialog": [5051, "tree"]}, {"dialog": [7011]}, {"wait": 2000},
 {"dialog": [101, {"row": 1, "context": "Settings..."}]},
 {"dialog": [5058, 20]}, {"dialog": [5059, 30]}, {"dialog": [5062, 1]},
 {"dialog": [5065]}, {"dialog": [3]}, {"dialog": [1]}, {"dialog": [1]},
 {"wait": 3000}]
EOF
store_earlier_password "$work/settings" pass
check play-options 0 '' -- run --program-folder "$program" --settings "$work/settings" \
  --snapshot "$work/options" play "$sample" "$work/options.json" "$work/options-out.json"
# The two dialogs as they opened: the limits as stored, in their ranges; a
# check box a file type.
check options-shown 0 '^uploads 8 in \[0.0, 100.0\], port 0 in \[0.0, 32250.0\], 19 types$' -- "$python" -c '
import glob, json, sys
def items(dialog):
    found = glob.glob(sys.argv[1] + "/*-Macros-%s.json" % dialog)
    assert found and glob.glob(sys.argv[1] + "/*-Macros-%s.png" % dialog), "no picture of dialog " + dialog
    return {item["id"]: item for item in json.load(open(found[0]))["items"]}
options, types = items("5068"), items("7000")
boxes = [i for i in types.values() if i["kind"] == "checkbox"]
print("uploads %d in %s, port %d in %s, %d types" % (options[5058]["value"], options[5058]["range"],
      options[5100]["value"], options[5100]["range"], len(boxes)))' "$work/options"
check restarted-with-them 0 '^20 30 \.lmv;\.lm5;\.jpg;\.jpeg;\.gif;\.giff;\.bmp;.*;\.cdr;\.cmx$' -- "$python" -c '
import json, sys
events = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
calls = [dict((f[0], f[2]) for f in e["fields"]) for e in events
         if e.get("event") == "call" and e.get("procedure") == "SrvConnect2"]
assert len(calls) >= 2, "the server was not started again: %d connections" % len(calls)
last = calls[-1]
print(last["maxUploads"], last["maxDownloads"], bytes.fromhex(last["fileTypes"]).decode())' "$record"
stop_server

# Two objects dropped on the Shared grid, named "Plan" with an author and
# keywords: the shared folder gets Plan.lmv, a document lumaro reads again
# with the two objects in it; a second drop under "../Escape" is refused; with
# Alt the objects become Plan.jpg, a JPEG the size of their bounds at the
# screen's 72 dots per inch.
"$python" - "$XDG_RUNTIME_DIR/stub-script.json" "$XDG_DATA_HOME/lumaro/Shared" <<'PY'
import json, sys
script, shared = sys.argv[1:3]
listing = {"0": [{"entryKind": 1, "entryId": 6, "path": (shared + "/a.jpg").encode().hex(), "size": 3}]}
json.dump({"runs": [{"sharedListing": listing}]}, open(script, "w"))
PY
start_stub
cat >"$work/share.json" <<'EOF'
[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000}, {"dialog": [341, 4]}, {"wait": 1500},
 {"select": ["/pages/0/layers/0/objects/0", "/pages/0/layers/1/objects/0"]},
 {"drop": [339, 0]}, {"dialog": [6010, "Plan"]}, {"dialog": [6013, "Anna"]}, {"dialog": [6018, "roof"]},
 {"dialog": [1]},
 {"drop": [339, 0]}, {"dialog": [6010, "../Escape"]}, {"dialog": [1]}, {"alert": 1}, {"dialog": [2]},
 {"drop": [339, 0], "modifiers": ["alt"]}, {"alert": "Plan"}]
EOF
store_earlier_password "$work/settings" pass
check play-share 0 '' -- run --program-folder "$program" --settings "$work/settings" \
  --snapshot "$work/share" play "$sample" "$work/share.json" "$work/share-out.json"
shared=$XDG_DATA_HOME/lumaro/Shared
check shared-document 0 '' -- test -f "$shared/Plan.lmv"
check nothing-outside 0 '' -- test ! -e "$XDG_DATA_HOME/lumaro/Escape.lmv"
check reopened 0 '^$' -- run convert "$shared/Plan.lmv" "$work/plan-check.json"
# The author and keywords typed come back with the document: its block of
# the sharing client's properties, read here from the file's own bytes.
check properties-kept 0 '^author Anna, keywords roof$' -- "$python" -c '
import base64, json, struct, sys
blocks = base64.b64decode(json.load(open(sys.argv[1]))["blocks"])
assert blocks[:4] == b"LMDB", blocks[:4]
count, = struct.unpack_from("<I", blocks, 8)
at, found = 12, None
for _ in range(count):
    code, ident, size = struct.unpack_from("<IiI", blocks, at)
    if code == int.from_bytes(b"MACO", "big") and ident == 1039:
        found = blocks[at + 12:at + 12 + size]
    at += 12 + size
assert found is not None and found[:4] == b"LMSP", found
version, n = struct.unpack_from("<HH", found, 4)
assert version == 1, version
at, texts = 8, {}
for _ in range(n):
    kind, _, _, ident, length = struct.unpack_from("<BBHII", found, at)
    texts[(kind, ident)] = found[at + 12:at + 12 + length].decode()
    at += 12 + length
assert at == len(found)
print("author %s, keywords %s" % (texts[(0, 4)], texts[(0, 5)]))' "$work/plan-check.json"
check two-objects 0 '^kinds 4, 6$' -- "$python" -c '
import json, sys
d = json.load(open(sys.argv[1]))
kinds = []
def walk(o):
    if "members" in o:
        for m in o["members"]: walk(m)
    else:
        kinds.append(o.get("kind"))
for page in d["pages"]:
    for layer in page["layers"]:
        for o in layer.get("objects", []): walk(o)
print("kinds " + ", ".join(str(k) for k in sorted(kinds)))' "$work/plan-check.json"
# The two objects are all of the first page: the JPEG shows what lumaro
# renders of it, to within 3 levels a channel on average.
check rendered 0 '' -- run render "$work/share-out.json" "$work/page.png"
check shared-jpeg 0 '^JPEG 720 x 540 like the page$' -- "$python" -c '
import sys, numpy, PIL.Image as I
picture = I.open(sys.argv[1])
assert picture.format == "JPEG", picture.format
page = I.open(sys.argv[2]).convert("RGB")
assert picture.size == page.size, (picture.size, page.size)
a = numpy.asarray(picture.convert("RGB")).astype(int)
b = numpy.asarray(page).astype(int)
worst = numpy.abs(a - b).reshape(-1, 3).mean(axis=0).max()
print("JPEG %d x %d %s" % (picture.size + ("like the page" if worst <= 3 else "off by %.1f" % worst,)))
' "$shared/Plan.jpg" "$work/page.png"
stop_server
finish
