#!/usr/bin/env bash
# The real program in tmux under stress: resizing, signals at a prompt and during a load, crashes,
# a burst of keys, and terminals with 8 and 256 colours. Each run checks the terminal is restored.
# Usage: stress_test.sh PATH/TO/kintaly DATA_FOLDER
set -euo pipefail
program=$(readlink -f "$1")
data=$(readlink -f "$2")
source "$(dirname "$0")/tmux_helpers.sh"

# start ENV COMMAND: runs the command in a shell that records the terminal settings before and after
# (the shell ignores Ctrl-C, so that it outlives the program to record them).
start() {
    local environment=$1; shift
    rm -f "$work/status" "$work/before" "$work/after"
    new_window "$data" \
        "trap '' INT; stty -a > '$work/before'; env $environment $* ; echo \$? > '$work/status'; stty -a > '$work/after'; sleep 60"
}
pid_of_program() {
    for _ in $(seq 50); do
        local p
        # The program in this test's own window: the child of its pane's shell.
        p=$(pgrep -P "$(tmux -L "$socket" display -p -t =k: '#{pane_pid}')" -f "^$program" || true)
        if [ -n "$p" ]; then echo "$p"; return; fi
        sleep 0.1
    done
}
restored() {  # restored STATUS WHAT
    for _ in $(seq 100); do [ -f "$work/after" ] && break; sleep 0.1; done
    local status
    status=$(cat "$work/status" 2>/dev/null || echo none)
    if [ "$status" = "$1" ]; then pass; else fail "$2: status $status, wanted $1"; fi
    if cmp -s "$work/before" "$work/after"; then pass; else fail "$2: terminal settings differ afterwards"; fi
    if [ "$(tmux -L "$socket" display -p -t =k: '#{alternate_on}')" = 0 ]; then pass; else fail "$2: still on the alternate screen"; fi
    if [ "$(tmux -L "$socket" display -p -t =k: '#{cursor_flag}')" = 1 ]; then pass; else fail "$2: cursor hidden"; fi
}

# A file that takes a moment to load (about a second), so that a signal can meet the load.
awk 'BEGIN { for (i = 0; i < 16000000; i++) print "0 @I1@ INDI" }' > "$work/big.ged"

# Resizing in the middle of a report and of the file-name prompt.
start "" "$program" sample.ged
expect "Enter Your Choice:" "menu"
keys a
expect "Life Span Analysis" "age report"
tmux -L "$socket" resize-window -t =k: -x 60 -y 20
expect "Please make the terminal at least 80 columns by 25 rows." "request to enlarge in a report"
tmux -L "$socket" resize-window -t =k: -x 80 -y 25
expect "Shortest Life Span:" "report whole again"
expect "Total Individuals in file:                         31" "report figures again"
keys x l
expect "Enter data file name:" "file-name prompt"
keys "sam"
tmux -L "$socket" resize-window -t =k: -x 60 -y 20
expect "Please make the terminal" "request to enlarge at the prompt"
tmux -L "$socket" resize-window -t =k: -x 80 -y 25
expect "enter to quit? sam" "prompt and typed text whole again"
keys "ple.ged" Enter
expect "Enter Your Choice:" "typing goes on after the resize"
keys q
restored 0 "quit after resizing"

# Signals at a prompt and during a load.
for signal in INT TERM HUP; do
    start "" "$program"
    expect "Enter data file name:" "prompt before SIG$signal"
    kill -s "$signal" "$(pid_of_program)"
    restored $((128 + $(kill -l "$signal"))) "SIG$signal at the prompt"
    start "" "$program" "$work/big.ged"
    expect "please stand by" "load before SIG$signal"
    kill -s "$signal" "$(pid_of_program)"
    restored $((128 + $(kill -l "$signal"))) "SIG$signal during the load"
done
# A line without an end (a sparse file of zeros) is skipped at read speed, in bounded memory,
# and a signal still ends the program at once.
# The bound is the program's own size at its first prompt (a sanitizer build is far larger)
# and 32 MB more.
start "" "$program"
expect "Enter data file name:" "prompt, for the program's own size"
base=$(awk '/VmRSS/ { print $2 }' "/proc/$(pid_of_program)/status")
keys Enter
truncate -s 20G "$work/sparse.ged"
start "" "$program" "$work/sparse.ged"
expect "please stand by" "reading a sparse file"
sleep 0.5
pid=$(pid_of_program)
rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
if [ "${rss:-999999}" -lt $(( ${base:-0} + 32768 )) ]; then pass
else fail "sparse file: resident memory ${rss} kB, ${base} kB at the prompt"; fi
t0=$(date +%s%N)
kill -s INT "$pid"
while kill -0 "$pid" 2>/dev/null; do sleep 0.005; done
ms=$(( ($(date +%s%N) - t0) / 1000000 ))
if [ "$ms" -lt 100 ]; then pass; else fail "SIGINT while skipping a long line took $ms ms"; fi
restored 130 "SIGINT while reading a sparse file"
rm -f "$work/sparse.ged"

# Running out of memory ends through the program's trap with the terminal restored (not under
# AddressSanitizer, which needs far more address space than the limit leaves).
if command -v prlimit >/dev/null && ! grep -qa __asan_init "$program"; then
    start "" prlimit --as=300000000 "$program" "$work/big.ged"
    expect "Out of memory, ending program." "out of memory during a load"
    restored 0 "out of memory during a load"
fi

start "" "$program"
expect "Enter data file name:" "prompt before Ctrl-C"
keys C-c
restored 130 "Ctrl-C at the prompt"

# A crash restores the terminal first and keeps its honest status.
for signal in SEGV ABRT; do
    start "" "$program" sample.ged
    expect "Enter Your Choice:" "menu before SIG$signal"
    kill -s "$signal" "$(pid_of_program)"
    restored $((128 + $(kill -l "$signal"))) "SIG$signal"
done

# A key held down: 500 refused keys, then the program still answers.
start "" "$program" sample.ged
expect "Enter Your Choice:" "menu before the burst"
tmux -L "$socket" send-keys -t =k: "$(printf '7%.0s' $(seq 500))"
sleep 1
keys a
expect "Life Span Analysis" "responsive after 500 refused keys"
keys x q
restored 0 "quit after the burst"

# Terminals with 8 and with 256 colours.
for term in xterm xterm-256color; do
    start "TERM=$term" "$program" sample.ged
    expect "Enter Your Choice:" "menu with TERM=$term"
    keys m
    expect "Marriage Age Analysis" "report with TERM=$term"
    keys x q
    restored 0 "quit with TERM=$term"
done

# Terminals the program cannot drive: said plainly, status 2.
for case in "-u TERM|TERM is not set" "TERM=no-such-terminal|'no-such-terminal' is unknown here" \
            "TERM=dumb|'dumb' cannot place the cursor"; do
    environment=${case%%|*}; message=${case#*|}
    set +e; (cd "$data" && script -qec "env $environment $program sample.ged" /dev/null) \
        > "$work/out" 2>&1; set -e
    if grep -qF "$message" "$work/out" && grep -qF "set TERM to your terminal's type" "$work/out"; then
        pass; else fail "$environment: $(cat "$work/out")"; fi
    start "$environment" "$program" sample.ged
    restored 2 "$environment"
done

# A terminal without colours gets the last screen as plain text.
start "TERM=xterm-mono" "$program" sample.ged
expect "Enter Your Choice:" "menu with TERM=xterm-mono"
keys q
restored 0 "quit with TERM=xterm-mono"
if tmux -L "$socket" capture-pane -e -p -t =k: | grep -q $'\e\[[0-9;]*3[0-9]'; then
    fail "colour sequences in the last screen of a terminal without colours"; else pass; fi
expect "Program Over." "the last screen stays with TERM=xterm-mono"

# A locale that is not UTF-8: boxes in the terminal's line-drawing set, letters it can show.
start "LC_ALL=C LANG=C" "$program" sample.ged
expect "lqqqqqqqqqqqq" "boxes drawn with the line-drawing set under LANG=C"
keys q
restored 0 "quit under LANG=C"
expect " +-----" "the last screen in plain characters under LANG=C"
if screen | grep -q $'[\x80-\xff]'; then fail "bytes above ASCII under LANG=C"; else pass; fi

# Names in many scripts under LANG=C: plain letters where the locale has them, "?" for the rest
# (a wide character for each of its columns), the columns where they stand in UTF-8.
start "LC_ALL=C LANG=C" "$program" "$(readlink -f "$(dirname "$0")/../fixtures/scripts_utf8.ged")"
expect "Software:  SCRIPTS" "the scripts fixture under LANG=C"
keys n
expect "5       Antonin Dvorak               8 SEP 1841" "a Czech name with plain letters under LANG=C"
expect "4       ???? ??                      12 MAY 1923" "a Chinese name as ? for each column under LANG=C"
keys q q
restored 0 "quit after the scripts under LANG=C"
if screen | grep -q $'[\x80-\xff]'; then fail "bytes above ASCII from the scripts under LANG=C"; else pass; fi

finish
