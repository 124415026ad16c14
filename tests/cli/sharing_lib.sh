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
trap 'stop_server; rm -rf "$work"' EXIT
