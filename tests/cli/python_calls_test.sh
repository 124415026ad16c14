#!/usr/bin/env bash
# lib.sh's py with python_calls answers as /usr/bin/python3 does: the same
# standard output, standard error and exit status for each kind of call, in
# the caller's folder and environment, with a fresh copy of the test's own
# helper module each call; a call that ends the interpreter fails the next
# one instead of passing it.
# usage: python_calls_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

mkdir -p "$work/calls/sub"
cat >"$work/calls/helper.py" <<'PY'
import sys
COUNT = [0]
def bump():
    COUNT[0] += 1
    return COUNT[0]
PY
cat >"$work/calls/script.py" <<'PY'
import os, sys
import helper
print("script", sys.argv[1:], os.path.basename(os.getcwd()), helper.bump())
print("to stderr", file=sys.stderr)
sys.exit(int(sys.argv[1]) if sys.argv[1:] else 0)
PY
# The cases, each a name and the arguments of one call.
cases=(
  "plain|-c|print('a'); print('b')"
  "args|-c|import sys; print(sys.argv)|x|y z"
  "status|-c|import sys; sys.exit(3)"
  "message-exit|-c|import sys; sys.exit('gone')"
  "exception|-c|raise ValueError('bad')"
  "both-streams|-c|import sys; print('out'); print('err', file=sys.stderr); print('out2')"
  "environment|-c|import os; print(os.environ.get('PY_CALLS_VALUE'))"
  "folder|-c|import os; print(os.path.basename(os.getcwd()))"
  "stdin-empty|-c|import sys; print(repr(sys.stdin.read()))"
  "script|$work/calls/script.py|4"
  "script-again|$work/calls/script.py"
  "bytes|-c|import sys; sys.stdout.buffer.write(bytes(range(1, 256)))"
)
# A call's stdout, stderr and status, each in a file of its own under PREFIX.
call_into() {
  local prefix=$1
  shift
  "$@" >"$prefix.out" 2>"$prefix.err"
  echo "$?" >"$prefix.rc"
}
compare_cases() {  # compare_cases ROUND
  local entry name args fields
  for entry in "${cases[@]}"; do
    IFS='|' read -r -a fields <<<"$entry"
    name=${fields[0]}
    args=("${fields[@]:1}")
    (cd "$work/calls/sub" && PY_CALLS_VALUE="v $1" call_into "$work/calls/direct" /usr/bin/python3 "${args[@]}" </dev/null)
    (cd "$work/calls/sub" && PY_CALLS_VALUE="v $1" call_into "$work/calls/served" py "${args[@]}")
    check "$1-$name-same" 0 '' -- bash -c 'for kind in out err rc; do cmp "$1.$kind" "$2.$kind" || exit 1; done' _ \
      "$work/calls/direct" "$work/calls/served"
  done
  # Standard error that goes with standard output keeps its place in it.
  check "$1-merged" 0 '^out$
^err$
^out2$' -- py -c 'import sys; print("out", flush=True); print("err", file=sys.stderr); print("out2")'
  # Code on standard input.
  check "$1-stdin-code" 0 '^stdin \[.a.\]$' -- py - a <<<'import sys; print("stdin", sys.argv[1:])'
}
python_calls
compare_cases first
# Calls that overlap take turns, each with its own answer.
for round in 1 2 3 4 5 6 7 8 9 10; do
  check "overlapping-$round" 0 "^a$round	b$round\$" -- \
    paste <(py -c 'import sys; print("a" + sys.argv[1])' "$round") <(py -c 'import sys; print("b" + sys.argv[1])' "$round")
done
# Code that comes through a pipe from another call.
check piped-code 0 '^piped$' -- bash -c 'source "$1" "$2" "$3"; python_calls; py -c "print(\"print(\x27piped\x27)\")" | py -' _ \
  "$here/lib.sh" "$lumaro" "$all_modules"
# Nothing of one call stays for the next: the helper counts from 1 again.
compare_cases second
# An interpreter that is gone fails the calls after it.
check ended 1 '^py: the interpreter of the test.s Python calls is gone$' -- py -c 'import os; os._exit(0)'
py -c 'print(1)' >"$work/after.out" 2>&1
check after-end 1 '^py: the interpreter of the test.s Python calls is gone$' -- bash -c 'cat "$1"; exit "$2"' _ \
  "$work/after.out" "$?"
finish
