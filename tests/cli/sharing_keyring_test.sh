#!/usr/bin/env bash
# The sharing password with a keyring of the test's own (a private session
# bus with an unlocked Secret Service): an account the earlier release
# stored in plain hex moves into the keyring at the first login (SrvConnect2
# carries it to the server), its file goes, and no file of the settings or
# data folders holds the password afterwards; the next login takes it from
# the keyring. The settings, Shared and Downloads folders are 0700 even when
# the settings folder was made first with 0755. Without the web library the
# login says why no keyring answers.
# usage: sharing_keyring_test.sh LUMARO MODULE_DIR
if [ "${LUMARO_TEST_KEYRING:-}" != 1 ]; then
  exec bash "$(dirname "$0")/../support/keyring_session.sh" bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/sharing_lib.sh"
install_server_program
settings=$work/settings
password=kEyRiNg-pass

# The account as the earlier release stored it, in a settings folder made 0755.
mkdir -m 755 "$settings"
store_earlier_account "$settings" "$password"
# The password the last SrvConnect2 carried, as hex, once the server saw one.
connected_with() {
  "$python" -c '
import json, os, sys, time
for _ in range(100):
    events = [json.loads(l) for l in open(sys.argv[1]) if l.strip()] if os.path.exists(sys.argv[1]) else []
    calls = [e for e in events if e.get("event") == "call" and e.get("procedure") == "SrvConnect2"]
    if calls:
        fields = {f[0]: f[2] for f in calls[-1]["fields"]}
        print("userId", fields["userId"], "password", fields["password"])
        break
    time.sleep(0.1)' "$record"
}
# Files below the folders that hold the password, plainly or as hex.
holding_password() {
  local found
  found=$(grep -rlaF -e "$password" -e "$hex_password" "$settings" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" 2>/dev/null)
  echo "${found:-none}"
}
mode_of() { stat -c %a "$1"; }
hex_password=$(printf %s "$password" | od -An -tx1 | tr -d ' \n')
echo '[{"menu": ["Palettes", "Pelagon..."]}, {"wait": 3000}]' >"$work/pelagon.json"
for login in first second; do
  rm -f "$record"
  check "$login-login" 0 '' -- run --program-folder "$program" --settings "$settings" \
    play "$sample" "$work/pelagon.json" "$work/$login-out.json"
  check "$login-login-carries-the-password" 0 "^userId 1234 password $hex_password\$" -- connected_with
  stop_server
  check "$login-no-file-holds-the-password" 0 '^none$' -- holding_password
  check "$login-earlier-store-gone" 0 '^absent$' -- bash -c "[ -e '$settings/secrets' ] && echo present || echo absent"
done
# The search finds the password where a file holds it.
printf '%s' "$hex_password" >"$settings/planted"
check search-finds-a-planted-copy 0 "^$settings/planted\$" -- holding_password
rm "$settings/planted"
for folder in "$settings" "$XDG_DATA_HOME/lumaro" "$XDG_DATA_HOME/lumaro/Shared" "$XDG_DATA_HOME/lumaro/Downloads"; do
  check "private-${folder##*/}" 0 '^700$' -- mode_of "$folder"
done

# Without the web library beside the platform library the keyring and the
# server's proof are out of reach: the login says why, keeps the password for
# the run only and ends as a run does.
mkdir "$work/no-web"
for library in "$(dirname "$lumaro")"/../lib/*.so; do
  [ "${library##*/}" = liblmplatformweb.so ] || ln -s "$(realpath "$library")" "$work/no-web/"
done
export LD_LIBRARY_PATH=$work/no-web
check no-web-library-login 0 'no keyring answers through the Secret Service \(the web library cannot be loaded: .*liblmplatformweb\.so' -- \
  run --program-folder "$program" --settings "$settings" play "$sample" "$work/pelagon.json" "$work/no-web-out.json"
unset LD_LIBRARY_PATH
stop_server

finish
