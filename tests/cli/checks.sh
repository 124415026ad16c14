# The command-line tests' one check: run a command, compare its exit code
# and output with what is wanted, say ok or FAIL. Counts in $checks and
# $failures. Sourced by the test scripts beside it.
checks=${checks:-0}
failures=${failures:-0}

check() {  # check NAME EXPECTED_RC PATTERN -- COMMAND...
  local name=$1 expected=$2 pattern=$3
  shift 4
  local out rc
  out=$("$@" 2>&1)
  rc=$?
  checks=$((checks + 1))
  if [ "$rc" != "$expected" ] || ! grep -qE -- "$pattern" <<<"$out"; then
    echo "FAIL $name: rc=$rc (wanted $expected), output:"
    sed 's/^/  | /' <<<"$out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
