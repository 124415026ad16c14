#!/usr/bin/env bash
# The Macros module on the command line: `lumaro modules` lists it, a play
# script opens the Macros palette from the Palettes menu over a document
# with a macro set, and the set leaves through play and convert as it came.
# With the tests' sharing server installed as the server program beside the
# application, the Pelagon items are listed, and a play script opens the
# sharing pane, which starts that server on 127.0.0.1 and connects to it.
# usage: macros_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
python=/usr/bin/python3
sample=$root/samples/layout.json
use_modules Macros

check lists-macros 0 "^'MACO' +Macros +[0-9.]+ +running$" -- run modules
echo '[{"menu": ["Palettes", "Macros..."]}]' >"$work/open.json"
check play-opens-palette 0 '^$' -- run --settings "$work/settings" --snapshot "$work/shots" \
  play "$sample" "$work/open.json" "$work/out.json"
check palette-shown 0 '' -- test -s "$work/shots/01-Macros-panel-300.png"
check convert-after-play 0 '^$' -- run convert "$work/out.json" "$work/copy.json"
check macros-kept 0 '^kept$' -- "$python" -c '
import json, sys
sample, out, copy = (json.load(open(p)) for p in sys.argv[1:4])
assert sample["macros"] == out["macros"] == copy["macros"], out.get("macros")
print("kept")' "$sample" "$work/out.json" "$work/copy.json"

# The sharing server program: the tests' stub, beside a program folder of its
# own; its runtime folder and the user's data folder are the test's.
no_pelagon() { if run "$@" modules | grep -q Pelagon; then echo listed; else echo absent; fi; }
check no-sharing-items 0 '^absent$' -- no_pelagon
program=$work/program
mkdir -p "$program/DIRoruro"
cp "$root/platform/sharelink/tests/support/share_stub_server.py" "$program/DIRoruro/exr9e.exe"
chmod 755 "$program/DIRoruro/exr9e.exe"
export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
mkdir -m 700 "$XDG_RUNTIME_DIR"
stop_server() {
  local endpoint=$XDG_RUNTIME_DIR/lumaro/exr9e.endpoint pid
  [ -f "$endpoint" ] || return 0
  pid=$(sed -n 's/^pid=//p' "$endpoint")
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
}
trap 'stop_server; rm -rf "$work"' EXIT
check sharing-items 0 "menu 'Palettes' item 3 Pelagon\\.\\.\\." -- run --program-folder "$program" modules
check sharing-menu-item 0 "menu 'Xtras' item 4 Pelagon" -- run --program-folder "$program" modules
echo '[{"menu": ["Palettes", "Pelagon..."]}, {"clock": 1500}]' >"$work/pelagon.json"
check play-opens-pane 0 '' -- run --program-folder "$program" --settings "$work/settings" --snapshot "$work/pane" \
  play "$sample" "$work/pelagon.json" "$work/pelagon-out.json"
check pane-shown 0 '' -- test -n "$(ls "$work/pane" | grep -i 3855)"
check convert-reference 0 '^$' -- run convert "$sample" "$work/reference.json"
# The same document as a plain copy, but for the salts of its layer passwords.
check nothing-written 0 '^same$' -- "$python" -c '
import json, sys
def plain(node):
    if isinstance(node, dict):
        return {k: plain(v) for k, v in node.items() if k != "passwordHash"}
    return [plain(v) for v in node] if isinstance(node, list) else node
a, b = (plain(json.load(open(p))) for p in sys.argv[1:3])
print("same" if a == b else "differs")' "$work/reference.json" "$work/pelagon-out.json"
check server-connected 0 '^connected on loopback$' -- "$python" -c '
import json, os, sys, time
# The server the pane started may still be starting on a busy machine.
events = []
for _ in range(100):
    if os.path.exists(sys.argv[1]):
        events = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
    if any(e.get("event") == "call" and e.get("procedure") == "SrvConnect2" for e in events):
        break
    time.sleep(0.1)
peers = {e.get("peer") for e in events if e.get("event") == "connect"}
assert peers == {"127.0.0.1"}, peers
print("connected on loopback")' "$XDG_RUNTIME_DIR/stub-record.jsonl"
check shared-folder-made 0 '' -- test -d "$XDG_DATA_HOME/lumaro/Shared"

finish
