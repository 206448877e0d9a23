#!/bin/sh
# Installs what building and testing need, when it is missing (Debian and Ubuntu).
# With --fuzz, also clang and its fuzzing runtime; with --deb, what makes and checks the package.
set -eu
packages="g++ cmake make pkgconf libncurses-dev libutf8proc-dev libzip-dev libgtest-dev nlohmann-json3-dev tmux python3 bash-completion"
# The browser the HTML report is checked in: Debian's package (elsewhere that test skips).
if [ -r /etc/debian_version ] && ! grep -qi ubuntu /etc/os-release 2>/dev/null; then
    packages="$packages chromium"
fi
if [ "${1:-}" = "--deb" ]; then
    packages="$packages dpkg-dev file groff-base lintian"
fi
if [ "${1:-}" = "--fuzz" ]; then
    packages="$packages clang"
    if command -v clang >/dev/null 2>&1; then
        major=$(clang -dumpversion | cut -d. -f1)
        packages="$packages libclang-rt-$major-dev"
    fi
fi
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "kintaly: installing build dependencies:$missing"
if [ "$(id -u)" = 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y $missing
else
    echo "kintaly: cannot install packages without root. Run:" >&2
    echo "    apt-get install -y$missing" >&2
    exit 1
fi
# clang was just installed: its runtime's name needs its version.
if [ "${1:-}" = "--fuzz" ] && [ -z "${major:-}" ]; then exec sh "$0" --fuzz; fi
