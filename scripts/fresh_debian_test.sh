#!/bin/sh
# Runs ./test in a fresh minimal Debian (debootstrap --variant=minbase), as on a machine that
# has nothing installed. It needs root, debootstrap, mounts and the machine's Debian mirror; when
# one of them is missing it says so plainly and stops without failing. A failing ./test fails.
set -u
say() { echo "fresh-debian: $*"; }
if [ "$(id -u)" != 0 ]; then say "not run: needs root"; exit 0; fi
if ! command -v debootstrap >/dev/null 2>&1; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y debootstrap >/dev/null 2>&1 ||
        { say "not run: debootstrap cannot be installed"; exit 0; }
fi
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
# The mirror apt already uses, from its deb822 or one-line sources.
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null |
    grep -v security | head -1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $0 !~ /security/ { print $2; exit }' \
    /etc/apt/sources.list 2>/dev/null)
if [ -z "$suite" ] || [ -z "$mirror" ]; then say "not run: no Debian suite or mirror found"; exit 0; fi
root=$(mktemp -d /var/tmp/kintaly-fresh.XXXXXX)
cleanup() {
    for m in dev/pts dev proc; do umount "$root/$m" 2>/dev/null; done
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
say "debootstrap --variant=minbase $suite from $mirror"
if ! debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1; then
    say "not run: debootstrap failed (last lines follow)"; tail -5 "$root.log"; rm -f "$root.log"; exit 0
fi
rm -f "$root.log"
if ! { mount -t proc proc "$root/proc" && mount --bind /dev "$root/dev" &&
       mount --bind /dev/pts "$root/dev/pts"; }; then
    say "not run: cannot mount /proc and /dev in the new root"; exit 0
fi
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
mkdir -p "$root/src/kintaly"
git archive --format=tar HEAD | tar -x -C "$root/src/kintaly"
say "running ./test in the new root"
chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    sh -c 'cd /src/kintaly && ./test' || { say "./test FAILED on a fresh Debian"; exit 1; }
say "./test passed on a fresh Debian"
