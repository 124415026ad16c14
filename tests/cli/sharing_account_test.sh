#!/usr/bin/env bash
# The sharing account on the command line, every module loaded, against the
# tests' sharing server and the tests' web service, both on 127.0.0.1:
# Network Settings takes the web service's address once it answers; a wrong
# password is refused with its alert and stores nothing; a good login and a
# registration store the account (the password never in a file in clear);
# Ban User bans a search result's user through the service, and the ban
# list lifts it again.
# usage: sharing_account_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sharing_lib.sh"
use_all_modules
install_server_program
store_earlier_account "$work/settings" pass
# The good password and the one registered are random, so that no path of
# the checkout or the work folder can hold them by chance.
secret() { "$python" -c 'import secrets, string; print("".join(secrets.choice(string.ascii_letters) for _ in range(14)))'; }
right=$(secret) fresh=$(secret)
export right fresh

web=$root/platform/sharelink/tests/support/share_web_stub.py
webrecord=$work/web-record.jsonl
cat >"$work/answers.json" <<'JSON'
{"finduser": ["100\n", "0\ncolUid,colUserName\n4711\nanna\n"],
 "register": ["4242\n"],
 "banuser": ["0\ncolUid\n77\n"],
 "banlist": ["0\ncolUid\n77\n"],
 "findfriend": ["0\ncolUid,colUserName,colNickName\n11\nAnna Berg\nanna\n",
                "0\ncolUid,colUserName,colNickName,colOnline\n12\nZora\nzo\n1\n11\nAnna Berg\nanna\n0\n"],
 "remfriend": ["0\n"],
 "unbanuser": ["0\n"]}
JSON
"$python" "$web" --answers "$work/answers.json" --record "$webrecord" --port-file "$work/web-port" --parent $$ \
  >/dev/null 2>&1 &
webpid=$!
trap 'kill $webpid 2>/dev/null; stop_server; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -f "$work/web-port" ] && break; sleep 0.1; done
port=$(cat "$work/web-port")

"$python" - "$XDG_RUNTIME_DIR/stub-script.json" <<'PY'
import json, sys
json.dump({"runs": [{}, {}, {}, {}, {}]}, open(sys.argv[1], "w"))
PY
rm -f "$record"
"$python" "$stub" --runtime-dir "$XDG_RUNTIME_DIR" >/dev/null 2>&1 &
for _ in $(seq 100); do [ -f "$endpoint" ] && break; sleep 0.1; done

# Each command is given on the first search result's row; a restarted
# server empties the grid, so a search comes first each time.
search='{"dialog": [5051, "tree"]}, {"dialog": [7011]}, {"wait": 2000}'
cat >"$work/account.json" <<EOF2
[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000}, $search,
 {"dialog": [101, {"row": 1, "context": "Network Settings..."}]},
 {"dialog": [5064, "127.0.0.1:$port"]}, {"dialog": [1]}, {"wait": 3000}, $search,
 {"dialog": [101, {"row": 1, "context": "Change login..."}]},
 {"dialog": [2501, "4711"]}, {"dialog": [2502, "wrong"]}, {"dialog": [2504]}, {"alert": 1},
 {"dialog": [101, {"row": 1, "context": "Change login..."}]},
 {"dialog": [2501, "4711"]}, {"dialog": [2502, "$right"]}, {"dialog": [2504]}, {"wait": 3000}, $search,
 {"dialog": [101, {"row": 1, "context": "Ban User"}]}, {"wait": 500},
 {"dialog": [101, {"row": 1, "context": "Add To Friends"}]}, {"wait": 500},
 {"dialog": [101, {"row": 1, "context": "Show ban list.."}]},
 {"dialog": [7023, {"row": 1}]}, {"dialog": [7021]}, {"dialog": [1]},
 {"dialog": [341, 5]}, {"dialog": [340, {"row": 1, "context": "Add Friend"}]},
 {"dialog": [7028, "anna"]}, {"dialog": [7027]}, {"dialog": [7029, {"column": 2}]},
 {"dialog": [7029, {"row": 1}]}, {"dialog": [7030]},
 {"dialog": [7025]}, {"dialog": [341, 1]},
 {"dialog": [101, {"row": 1, "context": "Change login..."}]}, {"dialog": [7026]},
 {"dialog": [2053, "anna"]}, {"dialog": [2054, "$fresh"]}, {"dialog": [2055, "$fresh"]}, {"dialog": [2065, 1]},
 {"dialog": [2068]}, {"wait": 3000}]
EOF2
check play-account 0 'Invalid password\.  Please try again\.' -- run --program-folder "$program" \
  --settings "$work/settings" --snapshot "$work/shots" play "$sample" "$work/account.json" "$work/out.json"
# What the web service was asked, in order, from 127.0.0.1 only, the
# passwords by their digests.
check service-asked 0 '^GET PingAgent$
^finduser 4711 wrong$
^finduser 4711 right$
^banuser 4711 right [0-9]+$
^banlist 4711 right$
^findfriend 11$
^banlist 4711 right$
^unbanuser 4711 right 77$
^banlist 4711 right$
^findfriend anna$
^register anna fresh F$' -- "$python" -c '
import hashlib, json, os, sys
events = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
assert {e["peer"] for e in events} == {"127.0.0.1"}, events
words = {"wrong": "wrong", os.environ["right"]: "right", os.environ["fresh"]: "fresh", "pass": "pass"}
words = {hashlib.sha256(w.encode()).hexdigest(): name for w, name in words.items()}
def shown(line):
    return words.get(line[7:], "?") if line.startswith("sha256:") else line
for e in events:
    if e["method"] == "GET":
        print("GET", e["agent"]); continue
    assert e["agent"] == "LumaroCommunity", e
    lines = [shown(l) for l in e["lines"]]
    if e["verb"] == "register":
        print("register", lines[1], lines[2], lines[6])
    elif e["verb"] in ("finduser", "banuser", "unbanuser", "banlist", "findfriend"):
        print(e["verb"], *lines)
' "$webrecord"
# The server was started again with the registered account and the new
# web service.
check restarted-with-account 0 "^4242 127.0.0.1:$port\$" -- "$python" -c '
import json, sys
events = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
calls = [dict((f[0], f[2]) for f in e["fields"]) for e in events
         if e.get("event") == "call" and e.get("procedure") == "SrvConnect2"]
last = calls[-1]
print(last["userId"], bytes.fromhex(last["serverName"]).decode())' "$record"
# The friend added from the search result, and again through Find Friends
# (the first row once the list is sorted by user name), is in the friends
# file of the
# user's data folder, as the INI reader of Python reads it, and its id was
# handed to the sharing server.
check friends-file 0 '^2 friends: 11 anna Anna Berg, 11 anna$' -- "$python" -c '
import configparser, sys
profile = configparser.ConfigParser()
profile.read(sys.argv[1])
f = profile["FriendList"]
print("%s friends: %s %s %s, %s %s" % (f["NumFriends"], f["FriendIDs1"], f["FriendNick1"], f["FriendName1"],
                                        f["FriendIDs2"], f["FriendNick2"]))' \
  "$XDG_DATA_HOME/lumaro/lmcomprofile.ini"
check friends-sent 0 '^11;11; ;$' -- "$python" -c '
import json, sys
fields = json.loads(sys.stdin.read())
print(" ".join(bytes.fromhex(value).decode() for name, kind, value in fields))' < <(stub_saw SrvSetFriends)
# The registry holds the id and the user name; no file of the settings holds
# a password in clear, nor as hex, nor in a value stored as hex.
check account-stored 0 '^4242 anna, no password in clear$' -- "$python" -c '
import os, re, sys
folder = sys.argv[1]
registry = open(os.path.join(folder, "registry")).read()
values = {}
for line in registry.splitlines():
    parts = line.split(" ")
    if parts[0] == "value":
        values[parts[2]] = bytes.fromhex(parts[3]).rstrip(b"\0").decode()
assert "UserPass" not in values, values
secrets = [os.environ[name].encode() for name in ("right", "fresh")]
for name in os.listdir(folder):
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        continue
    data = open(path, "rb").read()
    stored = [data] + [bytes.fromhex(h.decode()) for h in re.findall(rb"\b(?:[0-9a-fA-F]{2})+\b", data)]
    for secret in secrets:
        for text in stored:
            assert secret not in text and secret.hex().encode() not in text.lower(), (name, secret, text[:80])
print(values["LoginID"], values["UserName"] + ", no password in clear")' "$work/settings"
stop_server
finish
