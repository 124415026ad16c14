#!/usr/bin/env bash
# The sharing pane on the command line, against the tests' sharing server
# installed as the server program beside the application, on 127.0.0.1 in a
# private runtime folder: `lumaro modules` lists the Pelagon items only with
# the program there; a play script opens the pane, which launches that
# server and connects to it; a second one searches a running server, and the
# results are the pane's rows at the end of the script. Neither writes into
# the document.
# usage: sharing_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sharing_lib.sh"

no_pelagon() { if run "$@" modules | grep -q Pelagon; then echo listed; else echo absent; fi; }
check no-sharing-items 0 '^absent$' -- no_pelagon
install_server_program
check sharing-items 0 "menu 'Palettes' item 3 Pelagon\\.\\.\\." -- run --program-folder "$program" modules
check sharing-menu-item 0 "menu 'Xtras' item 4 Pelagon" -- run --program-folder "$program" modules
check convert-reference 0 '^$' -- run convert "$sample" "$work/reference.json"
# The same document as a plain copy, but for the salts of its layer passwords.
same_document() {
  "$python" -c '
import json, sys
def plain(node):
    if isinstance(node, dict):
        return {k: plain(v) for k, v in node.items() if k != "passwordHash"}
    return [plain(v) for v in node] if isinstance(node, list) else node
a, b = (plain(json.load(open(p))) for p in sys.argv[1:3])
print("same" if a == b else "differs")' "$work/reference.json" "$1"
}

# Opening the pane waits for a launch, shown in the "Launching Pelagon..."
# window, and opens at its end; the launch starts the server program for the
# stored account (none without one) and connects to it.
start_gateway
check gateway-settings 0 '' -- use_gateway "$work/settings"
store_earlier_account "$work/settings" pass
echo '[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000}]' >"$work/pelagon.json"
check play-opens-pane 0 '' -- run --program-folder "$program" --settings "$work/settings" --snapshot "$work/pane" \
  play "$sample" "$work/pelagon.json" "$work/pelagon-out.json"
# Network Settings tested the service once as it took it; the launch of the
# next run tested it again, from 127.0.0.1.
check launch-tested-gateway 0 '^GET /Tarnwell/Websrv.dll PingAgent 127.0.0.1
GET /Tarnwell/Websrv.dll PingAgent 127.0.0.1$' -- "$python" -c '
import json, sys
for line in open(sys.argv[1]):
    e = json.loads(line)
    print(e["method"], e["path"], e["agent"], e["peer"])' "$work/gateway-record.jsonl"
check pane-shown 0 '' -- test -n "$(ls "$work/pane" | grep -i 3855)"
check launch-window-shown 0 '' -- test -n "$(ls "$work/pane" | grep -i 9001)"
check nothing-written 0 '^same$' -- same_document "$work/pelagon-out.json"
check server-connected 0 '"userId", "number", "1234"' -- stub_saw SrvConnect2
check shared-folder-made 0 '' -- test -d "$XDG_DATA_HOME/lumaro/Shared"
stop_server

# A search needs an account: the login id in the registry, the password in
# the secret store, both in the settings folder.
check gateway-search-settings 0 '' -- use_gateway "$work/search-settings"
store_earlier_account "$work/search-settings" pass
# The test's own server, running before the pane opens, is the one the pane attaches to.
"$python" "$stub" --runtime-dir "$XDG_RUNTIME_DIR" >/dev/null 2>&1 &
for _ in $(seq 100); do [ -f "$endpoint" ] && break; sleep 0.1; done
check server-running 0 '' -- test -f "$endpoint"
cat >"$work/search.json" <<'EOF'
[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000},
 {"dialog": [5051, "tree"]}, {"dialog": [7011]}, {"wait": 3000}]
EOF
check play-searches 0 '' -- run --program-folder "$program" --settings "$work/search-settings" \
  --snapshot "$work/search" play "$sample" "$work/search.json" "$work/search-out.json"
check search-sent 0 '"text", "text", "74726565"\], \["searchKind", "number", "1"\]' -- stub_saw SrvSearch
check search-nothing-written 0 '^same$' -- same_document "$work/search-out.json"
check rows-in-snapshot 0 '^2 rows$' -- "$python" -c '
import glob, sys
texts = glob.glob(sys.argv[1] + "/*-Macros-3855-end.txt")
assert texts and glob.glob(sys.argv[1] + "/*-Macros-3855-end.png"), "no picture of the pane at the end"
lines = open(texts[0]).read().splitlines()
rows = [n for n in ("tree one.jpg", "tree two.lmd") if n in lines]
assert "1000 B" in lines and "976.56 KB" in lines, lines
print("%d rows" % len(rows))' "$work/search"
stop_server

# With every module loaded, as users run it.
use_all_modules
check all-modules-sharing-items 0 "menu 'Palettes' item 3 Pelagon\\.\\.\\." -- run --program-folder "$program" modules

# Fetching: a double click on a result asks the server for it, which streams
# its progress and writes the file into Downloads; a second double click finds
# it there and, answered "Open File", opens it as a document of its own without
# another transfer. A result whose name leads out of Downloads is refused. The
# Shared tab lists the own folder, a folder in it and, from its path row, the
# top again. Every module is loaded.
check gateway-fetch-settings 0 '' -- use_gateway "$work/fetch-settings"
store_earlier_account "$work/fetch-settings" pass
picture=$root/modules/rasterport/tests/data/import/grey.png
"$python" - "$XDG_RUNTIME_DIR/stub-script.json" "$picture" "$XDG_DATA_HOME/lumaro/Shared" <<'PY'
import json, sys
script, picture, shared = sys.argv[1:4]
hexed = lambda text: text.encode().hex()
run = {"searchResults": [{"name": hexed("grey.png"), "size": 91, "ownerName": hexed("anna"), "ownerId": 11},
                         {"name": hexed("../escape.png"), "size": 91, "ownerName": hexed("anna"), "ownerId": 12}],
       "download": {"content": open(picture, "rb").read().hex()},
       "sharedListing": {"0": [{"entryKind": 0, "entryId": 5, "path": hexed(shared + "/album"), "size": 0}],
                         "5": [{"entryKind": 1, "entryId": 6, "path": hexed(shared + "/album/a.jpg"), "size": 3}]}}
json.dump({"runs": [run]}, open(script, "w"))
PY
rm -f "$record"
"$python" "$stub" --runtime-dir "$XDG_RUNTIME_DIR" >/dev/null 2>&1 &
for _ in $(seq 100); do [ -f "$endpoint" ] && break; sleep 0.1; done
cat >"$work/fetch.json" <<'EOF'
[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000},
 {"dialog": [5051, "tree"]}, {"dialog": [7011]}, {"wait": 2000},
 {"dialog": [101, {"row": 1, "open": true}]}, {"wait": 2000},
 {"dialog": [101, {"row": 2, "open": true}]}, {"alert": 1}, {"wait": 500},
 {"dialog": [101, {"row": 1, "open": true}]}, {"wait": 1000},
 {"dialog": [341, 4]}, {"wait": 1500},
 {"dialog": [339, {"row": 1, "open": true}]}, {"wait": 1500},
 {"dialog": [339, {"row": 1, "open": true}]}, {"wait": 1500},
 {"dialog": [341, 2]}, {"wait": 500}]
EOF
check play-fetches 0 '' -- run --program-folder "$program" --settings "$work/fetch-settings" \
  --snapshot "$work/fetch" play "$sample" "$work/fetch.json" "$work/fetch-out.json"
# The earlier release's plain store served that run and is gone: a password
# in the clear does not stay on disk. Without a keyring the next run has to
# be given it again, as the earlier release's file gives it here.
check earlier-store-deleted 0 '' -- test ! -e "$work/fetch-settings/secrets"
check one-transfer 0 '^1 download, grey.png$' -- "$python" -c '
import json, sys
events = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
calls = [e for e in events if e.get("event") == "call" and e.get("procedure") == "SrvDownloadFile"]
paths = [bytes.fromhex(dict((f[0], f[2]) for f in c["fields"])["text"]).decode() for c in calls]
print("%d download, %s" % (len(calls), ", ".join(p.rsplit("/", 1)[-1] for p in paths)))' "$record"
check download-landed 0 '^same bytes$' -- "$python" -c '
import sys
a, b = (open(p, "rb").read() for p in sys.argv[1:3])
print("same bytes" if a == b else "differs")' "$XDG_DATA_HOME/lumaro/Downloads/grey.png" "$picture"
check nothing-escaped 0 '' -- test ! -e "$XDG_DATA_HOME/lumaro/escape.png"
# The document the play ends in is the fetched picture, opened by its type.
check opened-as-document 0 '^same size$' -- "$python" -c '
import json, sys, PIL.Image as I
images = []
def walk(node):
    if isinstance(node, dict):
        if "image" in node and isinstance(node["image"], dict):
            images.append(node["image"])
        for v in node.values():
            walk(v)
    elif isinstance(node, list):
        for v in node:
            walk(v)
walk(json.load(open(sys.argv[1])))
picture = I.open(sys.argv[2])
print("same size" if [(i["width"], i["height"]) for i in images] == [picture.size] else images)' \
  "$work/fetch-out.json" "$picture"
# The own listings asked for: the top, the folder, and the top again from its path row.
check browsed-shared 0 '^0 .*5 0$' -- "$python" -c '
import json, sys
events = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
print(" ".join(c["fields"][0][2] for c in events if c.get("procedure") == "SrvBrowseUser"))' "$record"
# The Downloads tab at the end: the job's row, user, file, size, all done.
check download-row-in-snapshot 0 '^11$
^grey\.png$
^471 B$
^100%$' -- "$python" -c '
import glob, sys
texts = glob.glob(sys.argv[1] + "/*-Macros-3855-end.txt")
assert texts, "no text of the pane at the end"
print("\n".join(open(texts[0]).read().splitlines()))' "$work/fetch"
# The busy indicator at rest in the pane's picture: its frame's dots are
# drawn, and no pixel of its key colour is left anywhere.
check indicator-in-snapshot 0 '^ring drawn, no key colour$' -- "$python" -c '
import glob, sys, numpy, PIL.Image as I
pictures = glob.glob(sys.argv[1] + "/*-Macros-3855-end.png")
assert pictures, "no picture of the pane at the end"
rgb = numpy.asarray(I.open(pictures[0]).convert("RGB")).astype(int)
magenta = int(((rgb[:, :, 0] == 255) & (rgb[:, :, 1] == 0) & (rgb[:, :, 2] == 255)).sum())
box = rgb[314:354, 266:306]
ring = int(((box[:, :, 0] == 90) & (box[:, :, 1] == 90) & (box[:, :, 2] == 90)).sum())
print("ring drawn, no key colour" if magenta == 0 and ring >= 5 * 36 else "magenta %d, ring %d" % (magenta, ring))' \
  "$work/fetch"

# The pane's menu commands: the Shared tab's folder made private under a
# typed password (sent in upper case), a new folder made and a file deleted;
# a friend's folder browsed (the server answers its listing), a file of it
# fetched and the folder listed afresh.
stop_server
"$python" - "$XDG_RUNTIME_DIR/stub-script.json" "$XDG_DATA_HOME/lumaro" <<'PY'
import json, sys
script, data = sys.argv[1:3]
hexed = lambda text: text.encode().hex()
open(data + "/Shared/old.jpg", "wb").write(b"old")
run = {"sharedListing": {"0": [{"entryKind": 0, "entryId": 5, "path": hexed(data + "/Shared/album"), "size": 0},
                               {"entryKind": 1, "entryId": 6, "path": hexed(data + "/Shared/old.jpg"), "size": 3}]},
       "friendListing": {"0": [{"entryKind": 1, "entryId": 31, "name": hexed("photo.jpg"), "size": 3,
                                "lockedFlag": 0, "ownerId": 11}]}}
json.dump({"runs": [run]}, open(script, "w"))
open(data + "/lmcomprofile.ini", "w").write("[FriendList]\nNumFriends=1\nFriendIDs1=11\nFriendNick1=anna\n")
PY
rm -f "$record"
"$python" "$stub" --runtime-dir "$XDG_RUNTIME_DIR" >/dev/null 2>&1 &
for _ in $(seq 100); do [ -f "$endpoint" ] && break; sleep 0.1; done
cat >"$work/commands.json" <<'EOF'
[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000},
 {"dialog": [341, 4]}, {"wait": 1500},
 {"dialog": [339, {"row": 1, "context": "Make Private..."}]}, {"alert": "secret"}, {"wait": 500},
 {"dialog": [339, {"row": 1, "context": "Create New Folder.."}]}, {"alert": "Sketches"},
 {"dialog": [339, {"row": 2, "context": "Delete File"}]},
 {"dialog": [341, 5]}, {"wait": 500},
 {"dialog": [340, {"row": 1, "open": true}]}, {"wait": 1500},
 {"dialog": [340, {"row": 2, "context": "Download File"}]}, {"wait": 1000},
 {"dialog": [340, {"row": 1, "context": "Refresh current view."}]}, {"wait": 1000}]
EOF
store_earlier_password "$work/fetch-settings" pass
check play-commands 0 '' -- run --program-folder "$program" --settings "$work/fetch-settings" \
  --snapshot "$work/commands" play "$sample" "$work/commands.json" "$work/commands-out.json"
check folder-made 0 '' -- test -d "$XDG_DATA_HOME/lumaro/Shared/Sketches"
check file-deleted 0 '' -- test ! -e "$XDG_DATA_HOME/lumaro/Shared/old.jpg"
check commands-reached-server 0 '^private album SECRET$
^browse 11 0 0$
^fetch 11 31 photo\.jpg$
^browse 11 0 1$' -- "$python" -c '
import json, sys
events = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
for e in events:
    if e.get("event") != "call":
        continue
    f = dict((x[0], bytes.fromhex(x[2]).decode() if x[1] == "text" else x[2]) for x in e["fields"])
    if e["procedure"] == "SrvMakeFolderPrivate":
        print("private", f["first"].rsplit("/", 1)[-1], f["second"])
    if e["procedure"] == "SrvBrowseFolder":
        print("browse", f["userId"], f["folderId"], f["refresh"])
    if e["procedure"] == "SrvDownloadFound":
        print("fetch", f["ownerId"], f["entryId"], f["fileName"])' "$record"

# A file of the Shared grid taken out of the pane and let go on the page is
# placed there in its own size, as one more object of the document, which a
# rendering of the document shows at that place.
stop_server
cp "$picture" "$XDG_DATA_HOME/lumaro/Shared/grey.png"
"$python" - "$XDG_RUNTIME_DIR/stub-script.json" "$XDG_DATA_HOME/lumaro" <<'PY'
import json, sys
script, data = sys.argv[1:3]
hexed = lambda text: text.encode().hex()
run = {"sharedListing": {"0": [{"entryKind": 0, "entryId": 5, "path": hexed(data + "/Shared/album"), "size": 0},
                               {"entryKind": 1, "entryId": 7, "path": hexed(data + "/Shared/grey.png"), "size": 91}]}}
json.dump({"runs": [run]}, open(script, "w"))
PY
"$python" "$stub" --runtime-dir "$XDG_RUNTIME_DIR" >/dev/null 2>&1 &
for _ in $(seq 100); do [ -f "$endpoint" ] && break; sleep 0.1; done
cat >"$work/place.json" <<'EOF'
[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000},
 {"dialog": [341, 4]}, {"wait": 1500},
 {"drag": [3855, 339, 2, {"page": [150, 120]}]}, {"wait": 500}]
EOF
store_earlier_password "$work/fetch-settings" pass
check play-places-shared-file 0 '' -- run --program-folder "$program" --settings "$work/fetch-settings" \
  play "$sample" "$work/place.json" "$work/place-out.json"

for doc in "$sample" "$work/place-out.json"; do
  name=$(basename "$doc" .json)
  run render "$doc" "$work/$name.ps" --page 2 >/dev/null
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r288 -sOutputFile="$work/$name.png" "$work/$name.ps"
done
# The rendering changed only where the picture went (150, 120 in points, in
# its own size of 21 x 13 pixels at 300 dpi) on the current page, to the
# picture's own greys.
check placed-where-let-go 0 '^changed 600\.\.620 x 480\.\.492, picture grey$' -- "$python" -c '
import sys, numpy, PIL.Image as I
before, after, picture = (numpy.asarray(I.open(p).convert("L")).astype(float) for p in sys.argv[1:4])
ys, xs = numpy.nonzero(numpy.abs(after - before) > 8)
region = after[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
grey = abs(region.mean() - picture.mean()) < 12
print("changed %d..%d x %d..%d, %s" % (xs.min(), xs.max() + 1, ys.min(), ys.max() + 1,
                                      "picture grey" if grey else "mean %.1f" % region.mean()))' \
  "$work/$(basename "$sample" .json).png" "$work/place-out.png" "$picture"
# A test asks the running server for notifications through a control record
# (the endpoint's token, then the records): an upload's progress lists the
# upload; a wrong token is refused.
stop_server
echo '{"runs": [{}]}' >"$XDG_RUNTIME_DIR/stub-script.json"
rm -f "$record"
"$python" "$stub" --runtime-dir "$XDG_RUNTIME_DIR" >/dev/null 2>&1 &
for _ in $(seq 100); do [ -f "$endpoint" ] && break; sleep 0.1; done
control() {
  "$python" - "$endpoint" "$1" <<'PY'
import json, socket, struct, sys
fields = dict(line.strip().split("=", 1) for line in open(sys.argv[1]) if "=" in line)
token = fields["token"] if sys.argv[2] == "right" else "0" * 64
upload = {"id1": 3, "id2": 4, "code": 0, "kind": 6, "total": 50, "done": 50, "elapsed": 20,
          "name": b"up.jpg".hex(), "userId": 77}
body = b"LMCTL" + token.encode() + json.dumps({"notifications": [upload]}).encode()
with socket.create_connection(("127.0.0.1", int(fields["port"]))) as s:
    s.sendall(struct.pack("<I", len(body)) + body)
    s.settimeout(5)
    print(s.recv(16)[4:].decode() or "refused")
PY
}
check control-refused 0 '^refused$' -- control wrong
check control-taken 0 '^OK$' -- control right
echo '[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000}, {"dialog": [341, 3]}, {"wait": 500}]' >"$work/upload.json"
store_earlier_password "$work/fetch-settings" pass
check play-upload 0 '' -- run --program-folder "$program" --settings "$work/fetch-settings" \
  --snapshot "$work/upload" play "$sample" "$work/upload.json" "$work/upload-out.json"
check upload-row-in-snapshot 0 '^77$
^up\.jpg$
^50 B$
^100%$' -- "$python" -c '
import glob, sys
texts = glob.glob(sys.argv[1] + "/*-Macros-3855-end.txt")
assert texts, "no text of the pane at the end"
print("\n".join(open(texts[0]).read().splitlines()))' "$work/upload"
stop_server
finish
