#!/usr/bin/env python3
"""Writes a version of a GEDCOM file with a share of its persons edited, for the comparison's
benchmark: of every 300 persons one removed, one added (a new person at the end) and one with
its birth year moved; with --renumber every reference renamed.
Usage: edit_tree.py IN OUT [--renumber]"""
import re
import sys

source, target = sys.argv[1], sys.argv[2]
renumber = "--renumber" in sys.argv[3:]
xref = re.compile(rb"@([^@\s]+)@")


def renamed(m):
    name = m.group(1)
    return b"@N" + name[::-1] + b"@"  # another name for every reference, one to one


with open(source, "rb") as src, open(target, "wb") as out:
    record, persons, added = [], 0, []
    def flush():
        global persons
        if not record:
            return
        text = b"".join(record)
        if text.startswith(b"0 @") and b"@ INDI" in text.split(b"\n", 1)[0]:
            persons += 1
            k = persons % 300
            if k == 1:
                text = b""  # removed
            elif k == 2:
                text = re.sub(rb"(\n1 BIRT\n2 DATE [^\n]*?)(\d{4})\n",
                              lambda m: m.group(1) + str(int(m.group(2)) + 1).encode() + b"\n",
                              text, count=1)
            elif k == 3:
                added.append(b"0 @ADDED%d@ INDI\n1 NAME Added /Person%d/\n1 BIRT\n2 DATE 1900\n"
                             % (persons, persons))
        if text.startswith(b"0 TRLR"):
            text = b"".join(added) + text
        out.write(xref.sub(renamed, text) if renumber else text)
    for line in src:
        if line.startswith(b"0 "):
            flush()
            record = []
        record.append(line)
    flush()
