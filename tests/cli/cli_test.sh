#!/usr/bin/env bash
# The command line: listing, one-line errors and exit codes.
# usage: cli_test.sh LUMARO MODULE_DIR
set -u
lumaro=$1
modules=$2
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # check NAME EXPECTED_RC PATTERN -- COMMAND...
  local name=$1 expected=$2 pattern=$3
  shift 4
  local out rc
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" != "$expected" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: rc=$rc (wanted $expected), output:"
    sed 's/^/  | /' <<<"$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

check help 0 '^usage: lumaro' -- "$lumaro" --help
check lists-probe 0 "^'PRBE' +shellprobe +8\.0\.0 +running$" -- "$lumaro" --modules "$modules" modules
check no-command 2 '^usage: lumaro' -- "$lumaro"
check unknown-command 2 "^lumaro: unknown command 'frobnicate'" -- "$lumaro" frobnicate
check missing-folder 1 '^lumaro: .*/absent: no such module folder$' -- "$lumaro" --modules "$work/absent" modules

mkdir "$work/bad"
cp "$modules/shellprobe.LMT" "$work/bad/"
echo "not a library" > "$work/bad/broken.LMT"
check not-a-module 1 '^lumaro: .*broken\.LMT: not a module' -- "$lumaro" --modules "$work/bad" modules
check good-beside-bad 1 "^'PRBE' +shellprobe" -- "$lumaro" --modules "$work/bad" modules

echo "$((7 - failures)) passed, $failures failed"
[ "$failures" = 0 ]
