#!/usr/bin/env bash
# Network Settings against a web service that takes the connection and never
# answers: the test of the address ends at the request's bound (30 s) with
# a stop alert that says the server did not answer, so the play fails at
# that action and writes nothing; a play that stops the progress ends at
# once, the dialog closed as by Cancel and nothing taken.
# usage: sharing_mute_server_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sharing_lib.sh"
install_server_program

# Listens on 127.0.0.1 and reads nothing: the kernel accepts for it. It ends
# by itself after two minutes, or when this test's shell has gone.
"$python" - "$work/mute-port" $$ <<'PY' >/dev/null 2>&1 &
import os, socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(16)
open(sys.argv[1] + ".part", "w").write(str(s.getsockname()[1]))
os.rename(sys.argv[1] + ".part", sys.argv[1])
for _ in range(1200):
    try:
        os.kill(int(sys.argv[2]), 0)
    except OSError:
        break
    time.sleep(0.1)
PY
webpid=$!
for _ in $(seq 100); do [ -s "$work/mute-port" ] && break; sleep 0.1; done
port=$(cat "$work/mute-port")

# The pane opened without an account finds the default server silent; the
# second opening's connection alert leads to Network Settings.
# settings_steps [FIRST]: the steps, FIRST before them.
settings_steps() {
  printf '[%s{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000}, {"close": 3855},
 {"menu": ["Palettes", "Pelagon..."]}, {"alert": 2},
 {"dialog": [5064, "127.0.0.1:%s"]}, {"dialog": [1]}]' "$1" "$port"
}
settings_steps '' >"$work/mute.json"
# The progress is stopped at its second update, a second into the test.
settings_steps '{"cancel-progress": 2}, ' >"$work/stopped.json"
# play_timed NAME: the play of NAME.json, its output, exit code and seconds.
play_timed() {
  local start=$SECONDS out rc
  out=$(run --program-folder "$program" play "$sample" "$work/$1.json" "$work/$1-out.json" 2>&1)
  rc=$?
  printf '%s\nrc=%s took=%s\n' "$out" "$rc" "$((SECONDS - start))"
}
mute=$(play_timed mute)
show_mute() { printf '%s\n' "$mute"; }
check mute-server-said 0 'The server did not answer in time\.' -- show_mute
check mute-wrote-nothing 0 '^none$' -- bash -c "[ -e '$work/mute-out.json' ] && echo written || echo none"
check mute-server-fails 0 '^rc=1 took=([0-9]|[1-3][0-9]|4[0-5])$' -- show_mute
stopped=$(play_timed stopped)
show_stopped() { printf '%s\n' "$stopped"; }
check stopped-at-once 0 '^rc=0 took=([0-9]|1[0-9])$' -- show_stopped
no_alert() { if grep -q 'did not answer' <<<"$stopped"; then echo alert; else echo none; fi; }
check stopped-without-alert 0 '^none$' -- no_alert
# Nothing was taken: the server name is the default's still.
check stopped-took-nothing 0 '^ok$' -- bash -c "grep -q '127.0.0.1:$port' '$work/stopped-out.json' && echo taken || echo ok"
finish
