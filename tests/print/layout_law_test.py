#!/usr/bin/env python3
"""Every default screen keeps the layout law on the shared files and a fixture of names in many
scripts, longer than every column: no row wider than 80 columns, a person's "[n]" never cut nor
glued to the next text, no year written as an astronomical number, no highlighted text in the
colour of its background. Usage: layout_law_test.py KINTALY FIXTURE [SHARED_GEDCOM_FOLDER]"""
import os
import re
import subprocess
import sys
import unicodedata

program, fixture = sys.argv[1], sys.argv[2]
shared = sys.argv[3] if len(sys.argv) > 3 else ""
failures = []

SCREENS = ["summary", "age", "marriage", "months", "families", "names", "search=1:a",
           "search=2:e", "centuries", "surnames", "givennames", "familystats", "records",
           "checks", "places"]
RECORDS = 40  # the first records of each file, one page each
SGR = re.compile(r"\x1b\[([0-9;]*)m")
# A record number: "[" and digits must close with "]", then a blank, a comma or the row's end.
OPEN_NUMBER = re.compile(r"\[(\d+)(?![\d\]])(?! yrs\.\])(?! or \d+ yrs\.\])(?! to exit\])")
GLUED_NUMBER = re.compile(r"\[\d+\][^\s,]")
# A year before Christ as a minus sign: "-43", "-3543--2581" (an age may be negative).
ASTRONOMICAL = re.compile(r"(?<![\w\-])-\d+(?!\s*years)")


def width(text):
    columns = 0
    for ch in text:
        if unicodedata.combining(ch) or unicodedata.category(ch) in ("Cf", "Mn", "Me"):
            continue
        columns += 2 if unicodedata.east_asian_width(ch) in ("W", "F") else 1
    return columns


def cells(line):
    """(character, foreground, background) of each character of a coloured line."""
    out, fg, bg, at = [], 7, 0, 0
    for match in SGR.finditer(line):
        out += [(ch, fg, bg) for ch in line[at:match.start()]]
        for code in (int(c) for c in match.group(1).split(";") if c):
            if 30 <= code <= 37:
                fg = code - 30
            elif 90 <= code <= 97:
                fg = code - 90 + 8
            elif 40 <= code <= 47:
                bg = code - 40
        at = match.end()
    return out + [(ch, fg, bg) for ch in line[at:]]


def check_pages(where, output):
    for number, line in enumerate(output.split("\n"), 1):
        coloured = cells(line)
        text = "".join(ch for ch, _, _ in coloured)
        at = f"{where}, line {number}: {text.rstrip()!r}"
        if width(text.rstrip()) > 80:
            failures.append(f"{at}: wider than 80 columns")
        if OPEN_NUMBER.search(text) and "aged" not in text:
            failures.append(f"{at}: a record number cut")
        if GLUED_NUMBER.search(text):
            failures.append(f"{at}: a record number glued to the next text")
        if ASTRONOMICAL.search(text) and "aged -" not in text:
            failures.append(f"{at}: a year as an astronomical number")
        for ch, fg, bg in coloured:
            # Text in its background's colour, or dark grey on the black of the highlight.
            if ch.strip() and (fg == bg or (bg == 0 and fg == 8)):
                failures.append(f"{at}: {ch!r} in the colour of its background")
                break


def run(what, path):
    folder, name = os.path.split(path)
    done = subprocess.run([program, "--print", what, name, "--color"], cwd=folder,
                          capture_output=True)
    if done.returncode != 0:
        failures.append(f"{what} {name}: status {done.returncode}: {done.stderr.decode()}")
        return ""
    return done.stdout.decode("utf-8")


files = [fixture] + [os.path.join(shared, f) for f in ("royal92.ged", "Queen.ged", "bourbon.ged")
                     if shared and os.path.exists(os.path.join(shared, f))]
if len(files) == 1:
    print(f"SKIPPED: the shared sample files are not at {shared or '../shared/gedcom'}: "
          "only the fixture is checked")
for path in files:
    name = os.path.basename(path)
    for screen in SCREENS:
        check_pages(f"{screen} {name}", run(screen, path))
    persons = int(re.search(r"Number of persons in file:\s+(\d+)",
                            SGR.sub("", run("summary", path))).group(1))
    for record in sorted(set(range(1, min(RECORDS, persons) + 1)) | {persons // 2, persons}):
        output = run(f"record={record}", path)
        check_pages(f"record={record} {name}", output)
        plain = SGR.sub("", output).split("\n")
        names = [i for i, row in enumerate(plain) if row.startswith("NAME:")]
        if names and not plain[names[0] + 1].startswith("BIRTH:"):
            failures.append(f"record={record} {name}: the NAME row wraps")
        # The kinship screens of the same persons, and how each is related to the middle one.
        for kin in (f"ancestors={record}", f"descendants={record}", f"timeline={record}",
                    f"pedigree={record}",
                    f"relation={record},{max(1, persons // 2)}"):
            check_pages(f"{kin} {name}", run(kin, path))

    # The kinship screens where the numbers grow longest: the deepest ancestry and the most
    # descendants the records name.
    plain = subprocess.run([program, "--print", "records", path, "--format", "tsv"],
                           capture_output=True).stdout.decode("utf-8").split("\n")
    for line in plain[1:]:
        field = line.split("\t")
        if len(field) > 2 and field[1] == "1" and field[0] in ("deepest_ancestry",
                                                              "most_descendants"):
            kin = ("ancestors=" if field[0] == "deepest_ancestry" else "descendants=") + field[2]
            check_pages(f"{kin} {name}", run(kin, path))

for failure in failures[:40]:
    print(failure)
if failures:
    sys.exit(f"{len(failures)} breaks of the layout law")
print(f"the layout law holds on {len(files)} files")
