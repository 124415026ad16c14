# What the command-line tests share: the program, the module folder, a work
# folder that goes at the end, and checks that count what ran.
# usage (in a test): source lib.sh LUMARO MODULE_DIR; check ...; finish
set -u
lumaro=$1
# The build's module folder, as an absolute path (use_modules links into it).
all_modules=$(cd "$2" 2>/dev/null && pwd || echo "$2")
modules=$all_modules
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
sample=$root/samples/sample.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each test keeps its preferences and the user's data (the speller's word
# list) to itself: the tests run side by side.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
passed=0
failed=0

# check NAME EXPECTED_RC PATTERN -- COMMAND...: the command exits with
# EXPECTED_RC and its output (stdout and stderr) matches PATTERN.
check() {
  local name=$1 expected=$2 pattern=$3
  shift 4
  local out rc
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" != "$expected" ] || ! matches "$pattern" "$out"; then
    fail "$name" "rc=$rc (wanted $expected), output:"
    sed 's/^/  | /' <<<"$out"
  else
    echo "ok   $name"
    passed=$((passed + 1))
  fi
}

# matches PATTERN OUTPUT: a one-line PATTERN is an extended regular
# expression some line of OUTPUT matches; a PATTERN of several lines asks
# each of its lines to match a line of OUTPUT, in order (grep alone would
# take the lines as alternatives, so any one of them would do).
matches() {
  local pattern=$1 rest=$2 line hit
  if [[ $pattern != *$'\n'* ]]; then
    grep -qaE -- "$pattern" <<<"$rest"
    return
  fi
  while IFS= read -r line; do
    hit=$(grep -naE -m1 -- "$line" <<<"$rest") || return 1
    rest=$(tail -n +$((${hit%%:*} + 1)) <<<"$rest")
  done <<<"$pattern"
}

# fail NAME WHY: a check that failed without a command of its own.
fail() {
  echo "FAIL $1: $2"
  failed=$((failed + 1))
}

# skip NAME WHY: what could not run here, and why.
skip() { echo "skip $1: $2"; }

# The progress lines of long work are left out: the checks read what the
# command says of its result (honest_answers_test checks the progress).
settings_args=()
run() { "$lumaro" --quiet --modules "$modules" --quiet "${settings_args[@]}" "$@"; }
# keep_settings: the runs after it keep their preferences in one folder
# (--settings), as a user's who names one; without it each run starts from
# the modules' defaults.
keep_settings() { settings_args=(--settings "$work/settings"); }

# url_tag_palette DOC [PAGE]: finds the URL Tag palette's link field and
# Assign button in a snapshot of DOC with the page's first object selected
# (page 0 unless given), into $url_field and $url_assign; then url_tag PAGE
# OBJECT TEXT prints the play steps that give one object its link.
url_tag_palette() {
  printf '[{"select": ["/pages/%s/layers/0/objects/0"]}, {"menu": ["Palettes", "URL Tag..."]}]' "${2:-0}" \
    >"$work/url-look.json"
  run --snapshot "$work/url-shots" play "$1" "$work/url-look.json" "$work/url-seen.json" >/dev/null 2>&1
  url_field=$(/usr/bin/python3 "$here/snapshot_items.py" "$work/url-shots" 100 --kind edit)
  url_assign=$(/usr/bin/python3 "$here/snapshot_items.py" "$work/url-shots" 100 --text Assign)
}
url_tag() {
  printf '{"select": ["/pages/%s/layers/0/objects/%s"]}, {"dialog": [%s, "%s"]}, {"dialog": [%s]}' \
    "$1" "$2" "$url_field" "$3" "$url_assign"
}

# use_modules NAME...: the runs after it load only these modules of the
# build (none: the host alone). Loading every module costs each run seconds
# under the sanitizers.
use_modules() {
  modules="$work/modules${*:+-$*}"
  modules=${modules// /-}
  mkdir -p "$modules"
  local name
  for name in "$@"; do
    ln -sf "$all_modules/$name.LMT" "$modules/"
    # A module's folder of its own files goes with it.
    [ -d "$all_modules/$name" ] && ln -sfn "$all_modules/$name" "$modules/$name"
  done
}

# A long test runs in shards, one CTest entry each, side by side:
# LUMARO_SHARD=K/N (K from 1) runs parts K, K+N, K+2N, ... of it, none set
# runs them all. "if part; then ... fi" around each part, in order; what is
# outside the parts runs in every shard.
parts_seen=0
part() {
  parts_seen=$((parts_seen + 1))
  [ -n "${LUMARO_SHARD:-}" ] || return 0
  local shard=${LUMARO_SHARD%/*} shards=${LUMARO_SHARD#*/}
  [ $(((parts_seen - 1) % shards + 1)) = "$shard" ]
}

# use_all_modules: the runs after it load every module of the build, as a
# user's do: where modules share an extension, the host's choice is tested.
use_all_modules() { modules=$all_modules; }
# use_shipped_modules: every module but the test probes (*probe), which stand
# in for tools of the host's own, as an installation without tests has them.
use_shipped_modules() {
  modules="$work/modules-shipped"
  mkdir -p "$modules"
  local file name
  for file in "$all_modules"/*.LMT; do
    name=$(basename "$file" .LMT)
    [[ $name == *probe ]] && continue
    ln -sf "$file" "$modules/"
    [ -d "$all_modules/$name" ] && ln -sfn "$all_modules/$name" "$modules/$name"
  done
}

# same_drawing A B: two host documents are equal but for the document blocks
# and settings streams that the loaded modules keep in them.
same_drawing() {
  /usr/bin/python3 -c '
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
for doc in (a, b):
    doc.pop("blocks", None)
    doc.pop("streams", None)
sys.exit(0 if a == b else 1)' "$1" "$2"
}

# joined COMMAND...: its output as one line, the lines parted by '|', so
# that a pattern holds for all of them in their order; its exit code.
joined() {
  local out rc
  out=$("$@" 2>&1)
  rc=$?
  paste -sd'|' <<<"$out"
  return $rc
}

# The summary; the test fails when a check failed or none ran.
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" = 0 ] && [ "$passed" -gt 0 ]
}

# python_calls: the calls of `py` after it are run by one interpreter that
# stays for the rest of the test (tests/cli/python_calls.py), so that the
# libraries a checker imports are loaded once instead of once a call.
# py ARGS...: /usr/bin/python3 ARGS (a script and its arguments, -c CODE
# ARGS..., or - ARGS... with the code on standard input), with the caller's
# folder, environment, output, error and exit status; its standard input is
# empty. Without python_calls each call is an interpreter of its own.
# Calls that overlap (process substitutions side by side, a call in the
# background) take turns.
py_in=
python_calls() {
  mkdir -p "$work/py"
  mkfifo "$work/py/in" "$work/py/out"
  /usr/bin/python3 "$here/python_calls.py" "$work/py" </dev/null &
  py_pid=$!
  exec {py_in}>"$work/py/in" {py_out}<"$work/py/out"
}
py() {
  if [ -z "$py_in" ]; then
    if [ "${1:-}" = - ]; then /usr/bin/python3 "$@"; else /usr/bin/python3 "$@" </dev/null; fi
    return
  fi
  local lock status script=
  # The code on standard input is read first: it may come from a call
  # that waits for its turn.
  if [ "${1:-}" = - ]; then script=$(cat; echo .); fi
  exec {lock}>>"$work/py/lock"
  flock "$lock"
  printf '%s' "${script%.}" >"$work/py/script"
  py_call "$@"
  status=$?
  exec {lock}>&-
  return "$status"
}
# py_call ARGS...: one call of py, while it holds the interpreter.
py_call() {
  local merged=0 status gone="py: the interpreter of the test's Python calls is gone"
  # A write to the interpreter's pipe once it is gone would end the test.
  kill -0 "$py_pid" 2>/dev/null || { echo "$gone" >&2; return 1; }
  [ /proc/self/fd/1 -ef /proc/self/fd/2 ] && merged=1
  printf '%s\0' "$PWD" "$merged" "$@" >"$work/py/request"
  env -0 >"$work/py/env"
  echo >&"$py_in"
  read -r status <&"$py_out" || { echo "$gone" >&2; return 1; }
  cat "$work/py/stdout"
  [ "$merged" = 1 ] || cat "$work/py/stderr" >&2
  return "$status"
}
