#!/bin/bash
# The trial build's one extra row of the screen table: its screen is in the extra menu, --help,
# the completion's list, print mode and the data output, and refused with --classic.
# Usage: trial_test.sh KINTALY_TRIAL DATA_FOLDER
set -u
trial=$1 file=$2/sample.ged
failures=0
check() {  # what, then a command that must succeed
    local what=$1
    shift
    if ! "$@" >/dev/null 2>&1; then
        echo "trial screen: $what" >&2
        failures=$((failures + 1))
    fi
}
check "in --list-screens" bash -c "'$trial' --list-screens | grep -qx trial"
check "in --help" bash -c "'$trial' --help | grep -q 'trial'"
check "in the extra menu" bash -c "'$trial' --print extra '$file' | grep -q 'Trial Screen'"
check "its page in print mode" bash -c "'$trial' --print trial '$file' | grep -q 'Persons in the trial: 31'"
check "its data" bash -c "'$trial' --print trial --format tsv '$file' | grep -qx \$'persons\t31'"
check "refused with --classic" bash -c "! '$trial' --classic --print trial '$file'"
exit $((failures > 0))
