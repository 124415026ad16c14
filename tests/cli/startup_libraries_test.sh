#!/usr/bin/env bash
# What a run maps: a convert with every module loaded loads none of the web,
# keyring and crypto libraries (curl and its TLS stack, libsecret, GLib,
# libcrypto), which only a web request, the keyring or a message proof (the
# sharing server's token) brings in; the dynamic linker's own account
# (LD_DEBUG=files) says which files were loaded. Nor does a picture's
# convert read the system's font list.
# usage: startup_libraries_test.sh LUMARO MODULE_DIR
source "$(dirname "$0")/lib.sh"

check convert 0 '^(lumaro: .*: page 1 of 3 written \(the .[a-z]+ file holds one page; --page N writes another\))?$' -- env LD_DEBUG=files LD_DEBUG_OUTPUT="$work/ld" \
  "$lumaro" --quiet --modules "$modules" convert "$sample" "$work/out.bmp"
cat "$work"/ld.* 2>/dev/null | sed -n 's/.*file=\([^ ]*\) .*/\1/p' | sort -u > "$work/files.txt"
check wrote-bitmap 0 'BMP' -- /usr/bin/identify "$work/out.bmp"
# The account is real: the modules and the platform library are in it.
check modules-listed 0 'Macros\.LMT' -- cat "$work/files.txt"
check platform-listed 0 'liblmplatform\.so' -- cat "$work/files.txt"
for library in libcurl libsecret libglib libgio libgnutls libcrypto liblmplatformweb; do
  check "no-$library" 1 '^$' -- grep -F "$library" "$work/files.txt"
done
# The font list is read when text needs it: fontconfig's own account
# (FC_DEBUG=1024) names each configuration file it loads.
check no-font-list-for-a-picture 0 '^$' -- env FC_DEBUG=1024 \
  "$lumaro" --quiet --modules "$modules" convert "$work/out.bmp" "$work/again.bmp"
check font-list-for-text 0 'Loading config file' -- env FC_DEBUG=1024 \
  "$lumaro" --quiet --modules "$modules" convert "$sample" "$work/out.pdf"

finish
