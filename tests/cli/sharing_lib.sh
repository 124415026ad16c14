# What the sharing tests share, after lib.sh: the tests' sharing server
# installed as the server program beside the application ($program), a
# private runtime and data folder, and stop_server for the server that the
# runtime folder's endpoint names (also at the end).
# usage (in a test, after lib.sh): source sharing_lib.sh
python=/usr/bin/python3
sample=$root/samples/layout.json
stub=$root/platform/sharelink/tests/support/share_stub_server.py
use_modules Macros

program=$work/program
# The program and its folders are the user's and nobody else may write them,
# whatever the umask: the client starts no other.
install_server_program() {
  mkdir -p "$program/DIRoruro"
  cp "$stub" "$program/DIRoruro/exr9e.exe"
  chmod 755 "$program" "$program/DIRoruro" "$program/DIRoruro/exr9e.exe"
}
export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
mkdir -m 700 "$XDG_RUNTIME_DIR"
endpoint=$XDG_RUNTIME_DIR/lumaro/exr9e.endpoint
record=$XDG_RUNTIME_DIR/stub-record.jsonl
stop_server() {
  local pid
  [ -f "$endpoint" ] || return 0
  pid=$(sed -n 's/^pid=//p' "$endpoint")
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null
  rm -f "$endpoint"
}
webpid=
trap '[ -n "$webpid" ] && kill $webpid 2>/dev/null; stop_server; rm -rf "$work"' EXIT

# start_gateway: the tests' web service runs on 127.0.0.1, started from the
# test's own shell (a check's subshell would lose its pid, and with it the
# EXIT trap's stop); the service also ends when the test's shell has gone.
start_gateway() {
  [ -z "$webpid" ] || return 0
  echo '{}' >"$work/gateway-answers.json"
  "$python" "$root/platform/sharelink/tests/support/share_web_stub.py" --answers "$work/gateway-answers.json" \
    --record "$work/gateway-record.jsonl" --port-file "$work/gateway-port" --parent $$ >/dev/null 2>&1 &
  webpid=$!
  for _ in $(seq 100); do [ -s "$work/gateway-port" ] && break; sleep 0.1; done
}

# use_gateway SETTINGS: after start_gateway, the settings folder's
# preferences name the web service as the service's server, as a user sets
# it: the pane opened without an account (its launch finds the default
# server silent), closed and opened again, "Yes" to the connection alert and
# the address typed into Network Settings, which tests it.
use_gateway() {
  [ -s "$work/gateway-port" ] || { echo "use_gateway: the web service was not started" >&2; return 1; }
  printf '[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000}, {"close": 3855},
 {"menu": ["Palettes", "Pelagon..."]}, {"alert": 2},
 {"dialog": [5064, "127.0.0.1:%s"]}, {"dialog": [1]}]' "$(cat "$work/gateway-port")" >"$work/gateway.json"
  run --program-folder "$program" --settings "$1" play "$sample" "$work/gateway.json" "$work/gateway-out.json"
}

# store_earlier_account FOLDER PASSWORD: the account as the earlier release
# stored it: login id 1234 in the registry, the password as hex in the plain
# store "secrets", both of mode 0600 (the folder is made 0700 when missing).
store_earlier_account() {
  "$python" - "$1" "$2" <<'PY'
import os, sys
folder, password = sys.argv[1], sys.argv[2]
os.makedirs(folder, mode=0o700, exist_ok=True)
def write(name, text):
    fd = os.open(os.path.join(folder, name), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as out:
        out.write(text)
write("registry", "lumaro-registry 1\nkey HKEY_CURRENT_USER\\Software\\Quarro\\Pelagon\n"
      "value 1 LoginID %s\n" % b"1234\0".hex())
write("secrets", "lumaro-secrets 1\nsecret Pelagon.UserPass %s\n" % password.encode().hex())
PY
}

# store_earlier_password FOLDER PASSWORD: the earlier release's plain store
# alone, as before a run: the run that reads it deletes it.
store_earlier_password() {
  "$python" - "$1" "$2" <<'PY'
import os, sys
folder, password = sys.argv[1], sys.argv[2]
fd = os.open(os.path.join(folder, "secrets"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
with os.fdopen(fd, "w") as out:
    out.write("lumaro-secrets 1\nsecret Pelagon.UserPass %s\n" % password.encode().hex())
PY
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
