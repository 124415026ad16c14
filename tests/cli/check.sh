# The check helper of the command-line tests, sourced by each script; it
# counts failures in `failures`.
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
