#!/bin/sh
# Runs make targets of this tree inside a minimal Debian 13 (trixie) root, as on a fresh
# Debian 13 machine that has only the compiler, CMake, make and git: the tree's own scripts
# install the rest there. The root is made once with debootstrap from Debian's package
# registry and kept in MORVELA_DEBIAN13_ROOT (/var/cache/morvela/debian13 if unset), with
# its build in /build inside it. Needs root. Usage: debian13.sh TARGET...
set -eu

sources=$(cd "$(dirname "$0")/.." && pwd)
root=${MORVELA_DEBIAN13_ROOT:-/var/cache/morvela/debian13}
mirror=http://deb.debian.org/debian

if [ "$(id -u)" -ne 0 ]; then
    echo "The Debian 13 root needs root: run as root, or with sudo." >&2
    exit 1
fi

if ! command -v debootstrap >/dev/null 2>&1 ||
    [ ! -e /usr/share/debootstrap/scripts/trixie ]; then
    echo "Installing: debootstrap"
    DEBIAN_FRONTEND=noninteractive apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
fi

# A root is complete once debootstrap has finished: a run that was cut short starts anew.
if [ ! -e "$root/.complete" ]; then
    echo "Making the Debian 13 root in $root"
    rm -rf "$root"
    mkdir -p "$root"
    debootstrap --variant=minbase --include=g++,cmake,make,git trixie "$root" "$mirror"
    touch "$root/.complete"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/morvela" "$root/build"

# In a mount and process namespace of its own: the mounts go when it ends, and so does every
# process started inside, whatever a target left running.
exec unshare --mount --pid --fork --propagation private sh -eu -c '
root=$1
sources=$2
shift 2
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount --bind "$sources" "$root/morvela"
exec chroot "$root" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
    HOME=/root LANG=C.UTF-8 CI="${CI:-}" make -C /morvela BUILD=/build "$@"
' debian13 "$root" "$sources" "$@"
