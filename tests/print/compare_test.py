#!/usr/bin/env python3
"""Two versions of a tree compared: royal92.ged against a copy with known edits (two persons
removed, two added, a birth moved, a surname changed, a death added), once with the same
references and once with every reference renumbered: every edit found and nothing else (but
the persons the file itself leaves ambiguous). The same tree as ANSEL and as UTF-8, with CR LF
and LF, differs in nothing; two brothers of one name and birth are ambiguous, never guessed.
Usage: compare_test.py KINTALY SHARED_GEDCOM_FOLDER WORK_FOLDER"""
import csv
import io
import os
import random
import re
import subprocess
import sys
import unicodedata

program, shared, work = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(work, exist_ok=True)
failures = []


def run(*words):
    done = subprocess.run([program, "--print", *words], cwd=work, capture_output=True,
                          timeout=120, env=dict(os.environ, SOURCE_DATE_EPOCH="1780000000"))
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def rows(now, other):
    status, out, err = run(f"compare={other}", now, "--format", "tsv")
    if status != 0:
        failures.append(f"compare={other} {now}: status {status}: {err}")
        return []
    return list(csv.DictReader(io.StringIO(out), delimiter="\t"))


def expect(condition, what):
    if not condition:
        failures.append(what)


def write(name, text, encoding="utf-8", newline="\n"):
    with open(os.path.join(work, name), "wb") as f:
        data = text.replace("\n", newline)
        f.write(data.encode(encoding, errors="surrogateescape") if encoding else data)


def changes(found):
    """The rows but the matched counts and the ambiguous, as (change, xref, field, old, new)."""
    return sorted((r["change"], r["xref"] or r["other_xref"], r["field"], r["old"], r["new"])
                  for r in found if r["change"] not in ("matched", "ambiguous"))


def matched(found, way):
    return next(int(r["new"]) for r in found if r["change"] == "matched" and r["field"] == way)


royal = os.path.join(shared, "royal92.ged")
if os.path.exists(royal):
    text = open(royal, encoding="utf-8", errors="surrogateescape").read().replace("\r\n", "\n")
    records = re.split(r"(?m)^(?=0 )", text)

    def xref(record):
        m = re.match(r"0 @([^@]+)@ INDI", record)
        return m.group(1) if m else None

    edited = list(records)
    at = {xref(r): i for i, r in enumerate(records) if xref(r)}
    for gone in ("I128", "I359"):  # persons without families
        assert "\n1 FAMS" not in records[at[gone]] and "\n1 FAMC" not in records[at[gone]]
        edited[at[gone]] = ""
    edited[at["I1"]] = edited[at["I1"]].replace("2 DATE 24 MAY 1819", "2 DATE 24 MAY 1820", 1)
    edited[at["I4"]] = re.sub(r"(1 NAME [^/\n]*/)[^/\n]+/", r"\1Renamed/", edited[at["I4"]], 1)
    assert "\n1 DEAT" not in edited[at["I51"]]
    edited[at["I51"]] = edited[at["I51"]].rstrip("\n") + "\n1 DEAT\n2 DATE 1950\n"
    trailer = next(i for i, r in enumerate(edited) if r.startswith("0 TRLR"))
    edited[trailer:trailer] = [
        "0 @X1@ INDI\n1 NAME Zara /Newcomer/\n1 SEX F\n1 BIRT\n2 DATE 3 MAR 1990\n",
        "0 @X2@ INDI\n1 NAME Yuri /Newcomer/\n1 SEX M\n1 BIRT\n2 DATE 4 APR 1991\n"]
    new = "".join(edited)
    write("old.ged", text)
    write("new.ged", new)
    names = sorted(set(re.findall(r"@([^@\s]+)@", new)))
    shuffled = list(range(len(names)))
    random.Random(5).shuffle(shuffled)
    renamed = {n: "R%d" % k for n, k in zip(names, shuffled)}
    write("renumbered.ged", re.sub(r"@([^@\s]+)@", lambda m: "@" + renamed[m.group(1)] + "@", new))

    edits = [("added", "X1", "", "", "Zara Newcomer [3009]"),
             ("added", "X2", "", "", "Yuri Newcomer [3010]"),
             ("changed", "I1", "birth", "24 MAY 1819, Kensington,Palace,London,England",
              "24 MAY 1820, Kensington,Palace,London,England"),
             ("changed", "I4", "name", "Edward_VII Wettin", "Edward_VII Renamed"),
             ("changed", "I51", "death", "", "1950"),
             ("removed", "I128", "", "Issue_Unknown [128]", ""),
             ("removed", "I359", "", "Charles William Frederick Cavendish-Bentwi [359]", "")]
    same = rows("new.ged", "old.ged")
    expect(changes(same) == sorted(edits), f"same references: {changes(same)}")
    expect(matched(same, "reference") == 3008, "matched by reference")
    # Renumbered: this tree's references are R..., the other file's the old ones.
    found = rows("renumbered.ged", "old.ged")
    mine = [(c, renamed.get(x, x) if c == "added" else x, f, o, n) for c, x, f, o, n in edits]
    got = [(c, x, f, o, n) for c, x, f, o, n in changes(found)]
    theirs = sorted((c, r["other_xref"] if c != "added" else r["xref"], f, o, n)
                    for r in found for c, f, o, n in [(r["change"], r["field"], r["old"], r["new"])]
                    if c not in ("matched", "ambiguous"))
    expect(theirs == sorted(mine), f"renumbered: {theirs}")
    expect(matched(found, "reference") == 0 and matched(found, "identity") >= 2990,
           "renumbered files are matched by who the persons are")
    status, out, err = run("compare=old.ged", "renumbered.ged")
    expect(status == 0 and "Matched by reference 0, by identity" in out and
           "Changed persons" in out and "new: death 1950" in out and
           "name Edward_VII Wettin \u2192 Edward_VII Renamed" in out, "the screen: " + out[:2000])
else:
    print("SKIPPED the royal92 pair: no shared files")

# The same tree as ANSEL with CR LF and as UTF-8 with LF: nothing changes.
tree = ("0 HEAD\n1 CHAR {char}\n0 @I1@ INDI\n1 NAME Ren\u00e9e /M\u00fcller/\n1 BIRT\n"
        "2 DATE abt 1850\n2 PLAC S\u00e3o Paulo\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Jos\u00e9 "
        "/Pe\u00f1a/\n1 BIRT\n2 DATE ABT 1848\n1 FAMS @F1@\n0 @I3@ INDI\n1 NAME Fran\u00e7ois "
        "/Pe\u00f1a/\n1 FAMC @F1@\n0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 CHIL @I3@\n"
        "1 MARR\n2 DATE 1870\n0 TRLR\n")
marks = {"\u0301": 0xE2, "\u0300": 0xE1, "\u0302": 0xE3, "\u0303": 0xE4, "\u0308": 0xE8,
         "\u0327": 0xF0}


def ansel(text):
    out = bytearray()
    for ch in unicodedata.normalize("NFD", text):
        if ch in marks:  # ANSEL writes the mark before its letter
            out.insert(len(out) - 1, marks[ch])
        else:
            out += ch.encode("ascii")
    return bytes(out)


with open(os.path.join(work, "tree-ansel.ged"), "wb") as f:
    f.write(ansel(tree.format(char="ANSEL")).replace(b"\n", b"\r\n"))
write("tree-utf8.ged", tree.format(char="UTF-8"))
found = rows("tree-utf8.ged", "tree-ansel.ged")
expect(changes(found) == [], f"a re-export changes nothing: {changes(found)}")
expect(matched(found, "reference") == 3, "the re-export matched by reference")

# Two brothers of one name and birth, the references renumbered: ambiguous, never guessed.
twins = ("0 @{a}@ INDI\n1 NAME John /Twin/\n1 BIRT\n2 DATE 1 JAN 1900\n1 FAMC @{f}@\n"
         "0 @{b}@ INDI\n1 NAME John /Twin/\n1 BIRT\n2 DATE 1 JAN 1900\n1 FAMC @{f}@\n"
         "0 @{p}@ INDI\n1 NAME Paul /Twin/\n1 FAMS @{f}@\n"
         "0 @{f}@ FAM\n1 HUSB @{p}@\n1 CHIL @{a}@\n1 CHIL @{b}@\n0 TRLR\n")
write("twins-a.ged", twins.format(a="I1", b="I2", p="I3", f="F1"))
write("twins-b.ged", twins.format(a="P7", b="P8", p="P9", f="G1"))
found = rows("twins-b.ged", "twins-a.ged")
ambiguous = [(r["xref"], r["other_xref"]) for r in found if r["change"] == "ambiguous"]
expect(sorted(ambiguous) == [("P7", "I1"), ("P7", "I2"), ("P8", "I1"), ("P8", "I2")],
       f"the twins are ambiguous: {found}")
expect(changes(found) == [], f"nothing else about the twins: {changes(found)}")
expect(matched(found, "identity") == 1 and matched(found, "ambiguous") == 2, "twins counted")

# The references shared, but one of them names someone else now (neither name nor birth
# alike): that person is found under their new reference, the newcomer added; and blanks
# around a name's parts change nothing.
family = ("0 @I1@ INDI\n1 NAME Ann  /Ashe/\n1 BIRT\n2 DATE 1900\n"
          "0 @I2@ INDI\n1 NAME Bob /Birch/\n1 BIRT\n2 DATE 1901\n"
          "0 @I3@ INDI\n1 NAME Cy /Cole/\n1 BIRT\n2 DATE 1902\n"
          "0 @{moved}@ INDI\n1 NAME Dee /Dunn/\n1 BIRT\n2 DATE 1903\n{newcomer}0 TRLR\n")
write("refs-old.ged", family.format(moved="I4", newcomer=""))
write("refs-new.ged", family.replace("Ann  /Ashe/", "Ann /Ashe/").format(
    moved="I9", newcomer="0 @I4@ INDI\n1 NAME Zed /Other/\n1 BIRT\n2 DATE 1990\n"))
found = rows("refs-new.ged", "refs-old.ged")
expect(changes(found) == [("added", "I4", "", "", "Zed Other [5]")],
       f"a reused reference: {changes(found)}")
expect(matched(found, "reference") == 3 and matched(found, "identity") == 1,
       f"a reused reference, matched: {found[:3]}")

status, out, err = run("compare=missing.ged", "tree-utf8.ged")
expect(status == 1 and "cannot open missing.ged: no such file" in err and out == "",
       f"a missing file to compare with: {status} {err}")

for f in failures:
    print("FAIL:", f)
print(f"{len(failures)} failed")
sys.exit(1 if failures else 0)
