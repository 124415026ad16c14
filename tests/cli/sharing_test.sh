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
# The record of every server this runtime folder saw: the peers, and calls of a procedure.
stub_saw() {
  "$python" -c '
import json, os, sys, time
# A server still starting on a busy machine is waited for, boundedly.
events = []
for _ in range(100):
    if os.path.exists(sys.argv[1]):
        events = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
    calls = [e for e in events if e.get("event") == "call" and e.get("procedure") == sys.argv[2]]
    if calls:
        break
    time.sleep(0.1)
peers = {e.get("peer") for e in events if e.get("event") == "connect"}
assert peers == {"127.0.0.1"}, peers
assert calls, "no " + sys.argv[2]
print(json.dumps(calls[-1]["fields"]))' "$record" "$1"
}

# Opening the pane launches the server program and connects to it.
echo '[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000}]' >"$work/pelagon.json"
check play-opens-pane 0 '' -- run --program-folder "$program" --settings "$work/settings" --snapshot "$work/pane" \
  play "$sample" "$work/pelagon.json" "$work/pelagon-out.json"
check pane-shown 0 '' -- test -n "$(ls "$work/pane" | grep -i 3855)"
check nothing-written 0 '^same$' -- same_document "$work/pelagon-out.json"
check server-connected 0 '"userId", "number", "0"' -- stub_saw SrvConnect2
check shared-folder-made 0 '' -- test -d "$XDG_DATA_HOME/lumaro/Shared"
stop_server

# A search needs an account: the login id in the registry, the password in
# the secret store, both in the settings folder.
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
finish
