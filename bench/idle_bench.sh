#!/usr/bin/env bash
# Idle cost and output volume of the real program in a real terminal (tmux):
# CPU time while waiting 10 s at the main menu and at a pager prompt, bytes written to the terminal
# per second while idle, and bytes written to draw each screen once against a full repaint.
# Usage: idle_bench.sh PATH/TO/kintaly DATA_FOLDER
set -euo pipefail
program=$(readlink -f "$1")
data=$(readlink -f "$2")
work=$(mktemp -d)
socket="kintaly-idle-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
ticks=$(getconf CLK_TCK)

screen() { tmux -L "$socket" capture-pane -p -t k; }
wait_for() { for _ in $(seq 100); do screen | grep -qF -- "$1" && return 0; sleep 0.1; done; echo "no '$1'" >&2; exit 1; }
# The prompt a list or report waits at: "Q quits" in the lists, "... leaves" in the reports.
wait_for_prompt() { for _ in $(seq 100); do screen | grep -qE -- "Q quits|key leaves" && return 0; sleep 0.1; done; echo "no prompt" >&2; exit 1; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
out_bytes() { stat -c %s "$work/out"; }

tmux -L "$socket" new-session -d -s k -x 80 -y 25 -c "$data" "$program sample.ged; sleep 60"
tmux -L "$socket" pipe-pane -t k -o "cat >> '$work/out'"
wait_for "Enter Your Choice:"
pid=$(pgrep -P "$(tmux -L "$socket" display -p -t k '#{pane_pid}')" -f "^$program")

idle() {  # idle WHERE: 10 seconds of waiting
    sleep 1
    local c0 b0 c1 b1
    c0=$(cpu_ticks); b0=$(out_bytes)
    sleep 10
    c1=$(cpu_ticks); b1=$(out_bytes)
    awk -v c="$((c1 - c0))" -v t="$ticks" -v b="$((b1 - b0))" -v w="$1" \
        'BEGIN { printf "bench idle where=%s seconds=10 cpu_s=%.3f cpu_share=%.4f bytes_per_s=%.1f\n", w, c / t, c / t / 10, b / 10 }'
}

idle menu
tmux -L "$socket" send-keys -t k a
wait_for "Shortest Life Span:"
idle pager
tmux -L "$socket" send-keys -t k x
wait_for "Enter Your Choice:"

# One screen drawn from the menu: what the terminal is sent, against a full repaint of that screen
# (every cell's glyph, a colour sequence at each change and a cursor move per row).
for pair in a:age m:marriage o:months f:families n:names h:help; do
    key=${pair%%:*} what=${pair#*:}
    sleep 1.2  # past a clock tick
    b0=$(out_bytes)
    tmux -L "$socket" send-keys -t k "$key"
    wait_for_prompt
    sleep 0.3
    b1=$(out_bytes)
    full=$( (cd "$data" && "$program" --print "$what" sample.ged --color) | awk 'BEGIN { RS = "\f\n" } NR == 1' | wc -c)
    full=$((full + 25 * 8))
    awk -v b="$((b1 - b0))" -v f="$full" -v w="$what" \
        'BEGIN { printf "bench draw screen=%s bytes=%d full_repaint_bytes=%d ratio=%.2f\n", w, b, f, b / f }'
    tmux -L "$socket" send-keys -t k q
    wait_for "Enter Your Choice:"
done
tmux -L "$socket" send-keys -t k q
