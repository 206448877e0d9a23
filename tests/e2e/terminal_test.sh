#!/usr/bin/env bash
# Runs the real program in a real terminal (tmux) as a user would, and reads the screen back.
# Usage: terminal_test.sh PATH/TO/kintaly DATA_FOLDER
set -euo pipefail
program=$(readlink -f "$1")
data=$(readlink -f "$2")
fixtures=$(readlink -f "$(dirname "$0")/../fixtures")
source "$(dirname "$0")/tmux_helpers.sh"

start() {  # start FOLDER COMMAND...: the program in a window; its exit status lands in a file
    local folder=$1; shift
    rm -f "$work/status"
    new_window "$folder" "$* ; echo \$? > '$work/status'; sleep 60"
}
status_is() {
    for _ in $(seq 200); do [ -s "$work/status" ] && break; sleep 0.1; done
    if [ "$(cat "$work/status" 2>/dev/null)" = "$1" ]; then pass; else
        fail "$2 (status $(cat "$work/status" 2>/dev/null))"
        tmux -L "$socket" capture-pane -p -t =k: 2>/dev/null | tail -12
    fi
}

# Without a terminal, and the informational options.
if "$program" --help | grep -q "Usage: kintaly"; then pass; else fail "--help prints the usage"; fi
if "$program" --version | grep -q "kintaly 0.5"; then pass; else fail "--version"; fi
for words in "--help" "--version" "--print names $data/sample.ged"; do
    set +e; $program $words >/dev/full 2>"$work/err"; code=$?; set -e
    if [ "$code" = 1 ] && grep -q "write error: No space left on device" "$work/err"; then pass
    else fail "$words to a full disk: status 1 and the reason ($code)"; fi
done
set +e; "$program" sample.ged </dev/null >/dev/null 2>"$work/err"; code=$?; set -e
if [ "$code" = 2 ] && grep -q "needs a terminal" "$work/err"; then pass; else fail "no terminal: status 2 ($code)"; fi

# No argument: the prompt; a missing file twice, then an empty answer ends with the screen left.
start "$work" "$program"
expect "Enter data file name: ? for help, enter to quit?" "prompt without an argument"
expect "Number of persons in file:  0" "title box before a load"
keys "nothere.ged" Enter
expect "Unable to open nothere.ged" "missing file message"
expect "Name of input file:                Number of persons in file:  0" "title still names no file"
keys "missing2.ged" Enter
expect "Unable to open missing2.ged" "second missing file"
sleep 1.7
keys Enter
status_is 0 "empty answer ends with status 0"
expect "Enter data file name: ? for help, enter to quit?" "screen left visible after the end"

# A name with letters outside ASCII, typed at the prompt and given on the command line.
printf '0 HEAD\n0 @I1@ INDI\n1 NAME J\303\274rgen /M\303\274ller/\n0 TRLR\n' > "$work/müller.ged"
start "$work" "$program"
keys "müller.ged" Enter
expect "Name of input file: müller.ged" "a typed name outside ASCII opens its file"
expect "Number of persons in file:  1" "the typed name's file loaded"
keys q
status_is 0 "quit after the typed name"
start "$work" "$program" "müller.ged"
expect "Name of input file: müller.ged" "a given name is shown as given, as a typed one is"
keys q
status_is 0 "quit after the given name"
# A UTF-8 locale that is not installed is taken as C.UTF-8, so the letters stay.
start "$work" env -u LC_ALL LANG=xx_XX.UTF-8 "$program" "müller.ged"
expect "Name of input file: müller.ged" "a missing UTF-8 locale falls back to C.UTF-8"
keys q
status_is 0 "quit after the missing locale"

# With --classic the title shows the name typed, as the first versions did.
start "$work" "$program" --classic
keys "nothere.ged" Enter
expect "Name of input file: nothere.ged" "classic: prompt again showing the failed name"
sleep 1.7
keys Enter
status_is 0 "classic: empty answer ends with status 0"

# The default reading on a modern export: dates under their events, links in any order.
if [ -f "$data/../../shared/gedcom/bourbon.ged" ]; then
    start "$(readlink -f "$data/../../shared/gedcom")" "$program" bourbon.ged
    expect "Genealogist:" "bourbon.ged loaded"
    keys i 1 Enter
    expect "DEATH:  14 MAY 1643 [41 yrs.]" "Louis XIII's death from his DEAT event"
    keys q 0 Enter a
    expect "Longest Life Span:   83" "age report on bourbon.ged"
    keys x s "ÈDOUARD" Enter 2 Enter
    expect "REC     LAST" "the result page"
    keys Space
    expect "Found  1  Occurrences." "a typed È finds the É of Édouard"
    keys Enter 0 Enter q
    status_is 0 "quit after bourbon.ged"
fi

# From a search to a record, to a child, and back along the path (default reading).
if [ -f "$data/../../shared/gedcom/royal92.ged" ]; then
    start "$(readlink -f "$data/../../shared/gedcom")" "$program" royal92.ged
    expect "Number of persons in file:  3010" "royal92.ged loaded"
    keys s Victoria Enter 2 Enter
    expect "1       Hanover                 Victoria                  24 MAY 1819" "Victoria in the results"
    keys Enter
    expect "Person #: 1   Data Record #: 1" "her record, opened from the results"
    expect "Marriages and parents:" "the family part of her record"
    keys Down Down Down Enter
    expect "Person #: 3   Data Record #: 3" "her first child's record (after her husband and parents)"
    keys BSpace
    expect "Person #: 1   Data Record #: 1" "back to her record"
    keys BSpace
    expect "PgDn/Space, PgUp/b, Home, End, Enter opens, Q quits" "back to the results"
    keys q q
    status_is 0 "quit after royal92.ged"

    # The record page as the hub: a relationship asked by number, the ancestors by generation.
    start "$(readlink -f "$data/../../shared/gedcom")" "$program" royal92.ged
    expect "Number of persons in file:  3010" "royal92.ged loaded again"
    keys i 52 Enter
    expect "Marriages and parents:" "List Individual opens the record page with the family"
    keys r 57 Enter
    expect "Philip Mountbatten [57] is a second cousin once removed of Elizabeth_II" "R: the relationship in words"
    expect "Nearest common ancestors: Christian_IX [225] and Louise of_Hesse-Cassel" "R: the common ancestors"
    keys q
    expect "Person #: 52   Data Record #: 52" "back on the record page"
    keys p
    expect "E. A. Windsor [52] ┤" "P: the pedigree chart, the person at the left"
    expect "┌C. Bowes-Ly… [182]" "P: a great-grandparent, cut with its mark"
    keys Right Enter
    expect "G. Windsor [32]    ┤" "Enter on her father: his own chart"
    keys BSpace
    expect "E. Bowes-Lyon [51]" "Backspace: her chart again"
    keys q
    expect "Person #: 52   Data Record #: 52" "back on the record page from the chart"
    keys Down Down Down Enter
    expect "Person #: 58   Data Record #: 58" "Charles, after the spouse and parents"
    keys a
    expect "3rd great-grandparents                 32          32        30" "A: Charles's ancestors by generation"
    keys q q q 0 Enter q
    status_is 0 "quit after the kinship screens"

    # --private on the screens: the living shown as Living, with the summary saying so.
    start "$(readlink -f "$data/../../shared/gedcom")" SOURCE_DATE_EPOCH=1780000000 "$program" --private royal92.ged
    expect "kept private (--private)" "the summary counts the probably living, kept private"
    keys i 58 Enter
    expect "NAME:   Living Windsor  M" "a probably-living person's given names are Living"
    keys q 0 Enter q
    status_is 0 "quit after --private"
fi

# The sample: menu, help paging, reports, views, quit.
start "$data" "$program" sample.ged
expect "Size of input file:  386  lines" "menu after loading the sample"
expect "Load New GEDCOM Data File" "menu entries"
keys H
expect "KINTALY - statistics and listings from a GEDCOM file" "help first page"
keys x
expect "Reading a file" "help second page"
keys q
expect "Enter Your Choice:" "menu after help"
keys a
expect "Total Individuals in file:                         31" "age report"
expect "Arrows choose a figure, Enter lists its persons, Q or any other key leaves" "age report prompt"
keys x m
expect "Marriage Age Analysis" "marriage report"
keys x o
expect "Birthday Distribution" "months report"
keys x f
expect "Hannah Pryce [2]            Thomas E. Ashcombe [1]" "family list"
keys q n
expect "1       Thomas Edward Ashcombe" "name list"
keys q i
expect "Enter record number from 1 to  31" "record prompt"
keys 9 Enter
expect "DEATH:  12 NOV 1951 [79 yrs.]" "record with age"
expect " to:  Lilian Brereton [15]" "record with the first spouse"
keys q 0 Enter s
expect "Enter the search text: ?" "search prompt"
keys Pryce Enter 1 Enter
expect "PgDn/Space, PgUp/b, Home, End, Enter opens, Q quits" "search results pager"
keys Space
expect "Found  2  Occurrences." "search count"
keys Enter 0 Enter
expect "Enter Your Choice:" "menu after search"
keys e
expect "Quit to Main Menu                  Century Tables" "extra statistics menu"
keys c
expect " 1800-1899         8  57.3  66.0  80     8  55.9  68.5  83    16  56.6  66.0  83" \
    "century table row"
keys q d
expect "Nothing found by the other" "data checks"
keys q
# Compare With Another File: a copy of the sample with one birth moved.
sed 's/^2 DATE 14 MAR 1821$/2 DATE 14 MAR 1822/' "$data/sample.ged" > "$work/older.ged"
grep -q "14 MAR 1822" "$work/older.ged" || fail "the older copy has its moved birth"
keys a
expect "Compare with file: ? for help, enter to leave" "the compare prompt"
keys "$work/older.ged" Enter
expect " Persons   added 0         removed 0         changed 1" "the comparison's summary"
expect "birth 14 MAR 1822" "the moved birth"
keys Enter
expect "NAME:   " "Enter opens the changed person"
keys q q q
expect "Search                             Extra Statistics" "main menu after the extra menu"
keys 7
expect "Invalid choice...try again..." "refused key"
keys q
status_is 0 "q ends with status 0"
expect "Program Over." "Program Over. left on the screen"

# Letters from a UTF-8 file as written, in a UTF-8 locale: on the record screen and in the name
# list, where a Chinese name's dates stand in the same column as the others.
start "$data" "$program" "$fixtures/accents_utf8.ged"
expect "Software:  ACCENTS" "UTF-8 file loaded"
keys i 1 Enter
expect "NAME:   Renée Müller  F" "accented name on the record screen"
expect "at  København" "a letter the code page lacks shown as written"
expect " to:  Søren Østergaard [2]" "the spouse's name the same way"
keys q 0 Enter q
status_is 0 "quit after the accented record"
start "$data" "$program" "$fixtures/scripts_utf8.ged"
expect "Software:  SCRIPTS" "a file of names in several scripts loaded"
keys n
expect "1       Лев Николаевич Толстой       9 SEP 1828" "a Cyrillic name in the name list"
expect "4       小明 王                      12 MAY 1923" "a Chinese name, its date in its column"
expect "7       Søren Aabye Kierkegaard      5 MAY 1813" "a Danish name"
keys q q
status_is 0 "quit after the scripts"

# A terminal smaller than 80 x 25 asks to be enlarged, and the screen comes back whole.
start "$data" "$program" sample.ged
expect "Enter Your Choice:" "menu before resizing"
tmux -L "$socket" resize-window -t =k: -x 60 -y 20
expect "Please make the terminal at least 80 columns by 25 rows." "request to enlarge"
tmux -L "$socket" resize-window -t =k: -x 80 -y 25
expect "Load New GEDCOM Data File" "menu after enlarging"
keys q
status_is 0 "quit after resizing"

# Home and End as xterm, VT220/PuTTY and rxvt send them, whatever TERM says: each reaches the
# first or last page of the name list, which it never leaves.
start "$data" env TERM=xterm-256color "$program" sample.ged
expect "Enter Your Choice:" "menu with TERM=xterm-256color"
keys n
expect "1       Thomas Edward Ashcombe" "name list, first page"
for forms in "OF OH" "[F [H" "[4~ [1~" "[8~ [7~"; do
    set -- $forms
    keys -l $'\e'"$1"
    expect "31      Joseph Ashcombe" "End sent as ESC $1 reaches the last page"
    if screen | grep -qF "1       Thomas Edward"; then fail "ESC $1 left the first page on the screen"; else pass; fi
    keys -l $'\e'"$2"
    expect "1       Thomas Edward Ashcombe" "Home sent as ESC $2 reaches the first page"
done
if screen | grep -qF "Invalid choice"; then fail "a key sequence reached the menu"; else pass; fi
keys q
expect "Enter Your Choice:" "Q leaves the list after the sequences"

# A finding marked as checked outlives the run: kept beside the file, which stays as it was.
mkdir -p "$work/marks"
cp "$fixtures/extra_stats.ged" "$work/marks/tree.ged"
start "$work/marks" "$program" tree.ged
expect "Enter Your Choice:" "menu before marking a finding"
keys e d
expect "X checks, H hides" "the data checks take X and H"
# A mark is fsynced before it is shown: the machine's backlog of writes (a build's, kept dirty
# for minutes) is flushed first, so that the wait is the program's and not the disk's.
sync
keys Space x Home
expect_written "(1 checked)" "X marks the highlighted finding checked"
keys q q q
status_is 0 "quit after marking"
if [ -s "$work/marks/tree.ged.checked" ] && grep -q "^missing-record " "$work/marks/tree.ged.checked"
then pass; else fail "the mark kept in tree.ged.checked"; fi
if cmp -s "$fixtures/extra_stats.ged" "$work/marks/tree.ged"; then pass; else fail "the GEDCOM file written"; fi
start "$work/marks" "$program" tree.ged
expect "Enter Your Choice:" "menu of the second run"
keys e d
expect "(1 checked)" "the mark read again in a new run"
keys h
expect "checked findings hidden" "H hides the checked findings"
keys q q q
status_is 0 "quit after the second run"

# Two runs marking the same tree at once keep both marks: each reads the file again, under a
# lock of the folder, before it writes. A hard link to the tree at the marks name is replaced,
# never written through.
cp "$fixtures/extra_stats.ged" "$work/marks/both.ged"
ln "$work/marks/both.ged" "$work/marks/both.ged.checked"
start "$work/marks" "$program" both.ged
expect "Enter Your Choice:" "menu of the first of two runs"
tmux -L "$socket" new-session -d -s k2 -x 80 -y 25 -c "$work/marks" "$program both.ged"
second_shows() {
    for _ in $(seq 300); do
        tmux -L "$socket" capture-pane -p -t =k2: | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    return 1
}
if second_shows "Enter Your Choice:"; then pass; else fail "menu of the second of two runs"; fi
keys e d
tmux -L "$socket" send-keys -t =k2: e d
expect "X checks, H hides" "the first run's data checks"
if second_shows "X checks, H hides"; then pass; else fail "the second run's data checks"; fi
sync
keys Space x b  # b, not Home: a key of one byte, which no load can split
expect_written "(1 checked)" "the first run marks the first finding"
# The second run marks the finding after the first run's.
tmux -L "$socket" send-keys -t =k2: Space Down x Home
# Both marks end in the file, the second run's written over the first's without losing it.
marks_in_file() { grep -c '^[a-z-]* ' "$work/marks/both.ged.checked" 2>/dev/null || true; }
for _ in $(seq 900); do [ "$(marks_in_file)" = 2 ] && break; sleep 0.1; done
if [ "$(marks_in_file)" = 2 ]; then pass
else fail "the second run marks another, keeping the first's: $(cat "$work/marks/both.ged.checked")"; fi
tmux -L "$socket" send-keys -t =k2: q q q
# Each Q once its menu is drawn: a key typed while one draws can be lost under load.
keys q
expect "Compare With Another File" "the first run back at the extra menu"
keys q
expect "Load New GEDCOM Data File" "the first run back at the main menu"
keys q
status_is 0 "quit after the two runs"
if [ "$(grep -c '^[a-z-]* ' "$work/marks/both.ged.checked")" = 2 ]; then pass
else fail "both runs' marks kept: $(cat "$work/marks/both.ged.checked")"; fi
if cmp -s "$fixtures/extra_stats.ged" "$work/marks/both.ged"; then pass
else fail "the tree written through a hard link at the marks name"; fi

# The bash completion, loaded as the bash-completion package loads it: options, screens after
# --print, check codes after --check, files.
if [ -f /usr/share/bash-completion/bash_completion ]; then
    mkdir -p "$work/bin" "$work/tab" && ln -sf "$program" "$work/bin/kintaly"
    cp "$data/sample.ged" "$work/tab/tree.ged" && : > "$work/tab/notes.txt"
    new_window "$work/tab" "env -i HOME='$work/tab' HISTFILE=/dev/null TERM=screen PATH='$work/bin:/usr/bin:/bin' bash --norc --noprofile"
    keys "PS1='$ '; source /usr/share/bash-completion/bash_completion; source '$(dirname "$data")/data/bash-completion/kintaly'; clear" Enter
    keys "kintaly --prin" Tab
    expect "kintaly --print" "completion of an option"
    keys "checkk" Tab
    expect "kintaly --print checkkinds" "completion of the screens after --print"
    keys C-u "kintaly --hide" Tab
    expect "kintaly --hide-checked" "completion of --hide-checked"
    keys C-u "kintaly --check young-ma" Tab
    expect "kintaly --check young-marriage=" "completion of a check code"
    keys C-u "kintaly tr" Tab
    expect "kintaly tree.ged" "completion of a tree, not of other files"
else
    echo "SKIPPED: no bash-completion package: the completion is not tried"
fi

finish
