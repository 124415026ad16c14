#!/usr/bin/env bash
# Runs a command with a keyring of its own: a private session bus
# (dbus-run-session) with gnome-keyring's Secret Service unlocked for the run,
# in a home folder of its own so that no keyring file of the user's is
# touched, and LUMARO_TEST_KEYRING=1 so that the tests expect the keyring.
# Its exit status is the command's; the keyring and the bus end with it.
# usage: keyring_session.sh COMMAND [ARGUMENT...]
set -uo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# shellcheck disable=SC2016
dbus-run-session -- bash -c '
  # The login keyring is made with this password and unlocked; it is the
  # default collection.
  printf %s lumaro-test | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
  keyring=$!
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" && break
    sleep 0.1
  done
  LUMARO_TEST_KEYRING=1 "$@"
  status=$?
  kill "$keyring" 2>/dev/null
  wait "$keyring" 2>/dev/null
  exit $status' keyring-session "$@"
