#!/bin/sh
# Checks the package `make deb` made: the manual page's source, the files the package holds, and
# the program run from an unpacked copy, which must find its help under that prefix.
set -eu
deb=$(ls "${1:-build-deb}"/kintaly_*_*.deb)
warnings=$(groff -man -ww -z man/kintaly.1 2>&1)
if [ -n "$warnings" ]; then
    echo "check_deb: man/kintaly.1: $warnings" >&2
    exit 1
fi
contents=$(dpkg-deb -c "$deb")
for f in usr/bin/kintaly usr/share/kintaly/kintaly.hlp usr/share/man/man1/kintaly.1.gz \
    usr/share/doc/kintaly/README.md usr/share/doc/kintaly/copyright \
    usr/share/doc/kintaly/changelog.gz usr/share/bash-completion/completions/kintaly; do
    if ! printf '%s\n' "$contents" | grep -q " \./$f\$"; then
        echo "check_deb: $deb lacks /$f" >&2
        exit 1
    fi
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
"$root/usr/bin/kintaly" --version
# Run from a folder without a help file, so the one under the prefix is the one found.
cd "$root"
printf '0 HEAD\n0 @I1@ INDI\n1 NAME Ada /Lovelace/\n0 TRLR\n' > tree.ged
help=$(SOURCE_DATE_EPOCH=0 "$root/usr/bin/kintaly" --print help tree.ged)
first=$(zcat "$root/usr/share/man/man1/kintaly.1.gz" | head -1)
case "$first" in .TH\ KINTALY*) ;; *) echo "check_deb: the manual page is not the program's" >&2; exit 1 ;; esac
if printf '%s\n' "$help" | grep -q "Help file missing"; then
    echo "check_deb: the unpacked program does not find its help file" >&2
    exit 1
fi
printf '%s\n' "$help" | head -8
echo "check_deb: $deb is complete"
