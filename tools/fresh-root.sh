#!/usr/bin/env bash
# Tries the checkout as a new user would: makes a bare Debian 12 root
# (debootstrap --variant=minbase bookworm), clones the checkout into it,
# runs only tools/install-deps.sh there and then a command, by default the
# README's two commands. Needs root, debootstrap and the Debian archive.
#
#   tools/fresh-root.sh [--name NAME] [--keep-root] ROOT [-- COMMAND...]
#
# ROOT is made anew unless --keep-root is given and it already holds a
# root (the install script then runs again on it, as it would on a machine
# set up before). The checkout's committed HEAD is cloned to /src/NAME
# inside ROOT (NAME defaults to "fresh"; try "pass" or "right" too: tests
# must not mistake the checkout's path for what they look for). COMMAND
# runs in that folder with a clean environment, e.g.
#   tools/fresh-root.sh /tmp/root -- taskset -c 0,1 env CCACHE_DISABLE=1 bash .ci/run
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
name=fresh
keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --name) name=$2; shift 2 ;;
    --keep-root) keep=1; shift ;;
    -h | --help) sed -n '2,15p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--name NAME] [--keep-root] ROOT [-- COMMAND...]" >&2; exit 2; }
root=$(realpath -m "$1")
shift
[ "${1:-}" = -- ] && shift
[ $# -gt 0 ] || set -- bash -c 'bash tools/demo.sh && bash tools/test.sh'
[ "$(id -u)" = 0 ] || { echo "$0: must run as root (debootstrap, chroot)" >&2; exit 2; }
case $root in / | "$source_dir" | "$source_dir"/*) echo "$0: refusing root $root" >&2; exit 2 ;; esac

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap unmount_all EXIT
mount_in() {  # mount_in TARGET MOUNT-ARGS...
  local target=$root/$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

if [ "$keep" = 1 ] && [ -f "$root/etc/debian_version" ]; then
  echo "::: keeping the root in $root"
else
  if [ -e "$root" ]; then
    # A root left mounted by a killed run must not be deleted through its mounts.
    if findmnt -rn -o TARGET | grep -q "^$root/"; then
      echo "$0: $root still has mounts; unmount them first" >&2
      exit 1
    fi
    rm -rf --one-file-system "$root"
  fi
  echo "::: debootstrap --variant=minbase bookworm $root"
  debootstrap --variant=minbase bookworm "$root" ${DEBOOTSTRAP_MIRROR:-}
fi
# What a container is handed by its runtime: the name servers, and the
# hosts file that names localhost.
cp /etc/resolv.conf "$root/etc/resolv.conf"
[ -e "$root/etc/hosts" ] || cp /etc/hosts "$root/etc/hosts"
# And the certificate authorities the machine's network is reached through
# (a proxy of its own may sign the registries' certificates): the ones the
# machine added, and Node's extra ones, which npm takes.
extra_ca=
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
fi
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp "$NODE_EXTRA_CA_CERTS" "$root/usr/local/share/ca-certificates/node-extra.pem"
  extra_ca=/usr/local/share/ca-certificates/node-extra.pem
fi
mount_in proc -t proc proc
mount_in sys -t sysfs sysfs
mount_in dev --bind /dev
mount_in dev/pts --bind /dev/pts
mount_in dev/shm -t tmpfs -o mode=1777 tmpfs

# git is not in a minbase root: clone from outside, then hand it over.
checkout=/src/$name
rm -rf "${root:?}$checkout"
mkdir -p "$root/src"
git clone --quiet --no-hardlinks "$source_dir" "$root$checkout"
echo "::: cloned $(git -C "$root$checkout" log -1 --format='%h %s') to $checkout"

run_in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${CI:+CI=$CI} ${extra_ca:+NODE_EXTRA_CA_CERTS=$extra_ca} /bin/bash -c 'cd "$1" && shift && "$@"' bash "$checkout" "$@"
}
start=$SECONDS
run_in_root bash tools/install-deps.sh
echo "::: install took $((SECONDS - start)) s"
start=$SECONDS
status=0
run_in_root "$@" || status=$?
echo "::: $* took $((SECONDS - start)) s, exit $status"
exit "$status"
