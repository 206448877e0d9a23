# Helpers for driving the real program in tmux; sourced by the end-to-end scripts.
# A fresh tmux server for each run: a client can reach a server that is still shutting down.
runs=0
socket="kintaly-e2e-$$-0"
# The terminal and the program in UTF-8, whatever the caller's locale; LANG=C is tried on purpose.
export LC_ALL=C.UTF-8
failures=0
passes=0
work=$(mktemp -d)
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work" 2>/dev/null || true' EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { passes=$((passes + 1)); }
# Every target is an exact session ("=k:"): a bare "k" also names a window "kintaly", which tmux
# looks for first in the session made last, once it renames the window after the program.
screen() { tmux -L "$socket" capture-pane -p -t =k:; }
# Waits until the screen shows the text (a fixed string). A screen that stays without it for 10
# seconds (the clock's row aside) is wrong, and one still changing gives up after 30 seconds.
# A mark is shown once it is on disk, which a machine busy writing (a build beside the tests)
# can keep for longer: expect_written waits up to 90 seconds of a still screen.
wait_for() {
    local shown last="" still=0 patience=${patience:-100}
    for _ in $(seq $((patience + 200))); do
        shown=$(screen)
        if grep -qF -- "$1" <<<"$shown"; then return 0; fi
        if [ "$(tail -n +2 <<<"$shown")" = "$last" ]; then
            still=$((still + 1))
            [ "$still" -ge "$patience" ] && break
        else
            still=0
            last=$(tail -n +2 <<<"$shown")
        fi
        sleep 0.1
    done
    echo "--- screen while waiting for: $1"; screen; return 1
}
expect() { if wait_for "$1"; then pass; else fail "$2"; fi; }
expect_written() { if patience=900 wait_for "$1"; then pass; else fail "$2"; fi; }
keys() { tmux -L "$socket" send-keys -t =k: "$@"; }
# new_window FOLDER COMMAND: an 80 x 25 window running COMMAND in FOLDER.
new_window() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    runs=$((runs + 1))
    socket="kintaly-e2e-$$-$runs"
    tmux -L "$socket" new-session -d -s k -x 80 -y 25 -c "$1" "$2"
}
finish() {
    echo "$passes passed, $failures failed"
    [ "$failures" = 0 ]
}
