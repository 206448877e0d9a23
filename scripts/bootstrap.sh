#!/bin/sh
# Installs what building and testing need, when it is missing (Debian and Ubuntu).
set -eu
packages="g++ cmake make libncurses-dev libgtest-dev tmux python3"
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
