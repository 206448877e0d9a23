#!/usr/bin/env python3
"""The kinship screens against a separate walk written from the file, and --private against a
separate reading of who is probably living: no given name, date or place of such a person in
any print screen or data output of royal92.ged with --private, and with it left off, they are
there. A loop in parentage ends every walk.
Usage: kinship_test.py KINTALY SHARED_GEDCOM_FOLDER"""
import csv
import io
import os
import re
import subprocess
import sys
import tempfile

program, shared = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else ""
failures = []
EPOCH = "1780000000"  # 28 May 2026: 110 years before is 1916
CUTOFF_YEAR = 1916


def run(*words, folder=None, private=False):
    args = [program, "--print", *words] + (["--private"] if private else [])
    done = subprocess.run(args, cwd=folder, capture_output=True, timeout=60,
                          env=dict(os.environ, SOURCE_DATE_EPOCH=EPOCH))
    if done.returncode != 0:
        failures.append(f"{' '.join(words)}: status {done.returncode}: {done.stderr.decode()}")
    return done.stdout.decode("utf-8")


def rows(*words, folder=None):
    return list(csv.DictReader(io.StringIO(run(*words, "--format", "tsv", folder=folder)),
                               delimiter="\t"))


def expect(condition, what):
    if not condition:
        failures.append(what)


class Tree:
    """Persons and families of a GEDCOM file by their cross-references, in file order."""

    def __init__(self, path):
        self.persons, self.families, self.order = {}, {}, []
        record, event = None, None
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                parts = line.strip().split(" ", 2)
                if len(parts) < 2 or not parts[0].isdigit():
                    continue
                level, tag = int(parts[0]), parts[1]
                value = parts[2] if len(parts) > 2 else ""
                if level == 0:
                    record, event = None, None
                    if len(parts) > 2 and value in ("INDI", "FAM"):
                        xref = tag.strip("@")
                        record = {"kind": value, "famc": [], "fams": [], "chil": [], "events": [],
                                  "dead": False, "name": "", "sex": ""}
                        (self.persons if value == "INDI" else self.families)[xref] = record
                        if value == "INDI":
                            self.order.append(xref)
                elif record is None:
                    continue
                elif level == 1:
                    event = None
                    if tag == "NAME" and not record["name"]:
                        record["name"] = value
                    elif tag == "SEX" and not record["sex"]:
                        record["sex"] = value[:1]
                    elif tag in ("FAMC", "FAMS", "CHIL"):
                        record[tag.lower()].append(value.strip("@"))
                    elif tag in ("HUSB", "WIFE"):
                        record[tag.lower()] = value.strip("@")
                    else:
                        if tag in ("DEAT", "BURI", "CREM"):
                            record["dead"] = True
                        event = {"tag": tag, "date": "", "place": ""}
                        record["events"].append(event)
                elif level == 2 and event is not None and tag in ("DATE", "PLAC"):
                    key = "date" if tag == "DATE" else "place"
                    if not event[key]:
                        event[key] = value

    def slot(self, xref):
        return self.order.index(xref) + 1

    def xref(self, slot):
        return self.order[slot - 1]

    def parent_families(self, xref):
        """Every family that names the person a child: each FAMC, then each CHIL naming them."""
        out = [f for f in self.persons[xref]["famc"] if f in self.families]
        out += [f for f, fam in self.families.items() if xref in fam["chil"] and f not in out]
        return list(dict.fromkeys(out))

    def parents(self, xref):
        out = []
        for f in self.parent_families(xref):
            fam = self.families[f]
            out += [q for q in (fam.get("husb"), fam.get("wife"))
                    if q in self.persons and q != xref and q not in out]
        return out

    def children(self, xref):
        out = []
        for f in self.persons[xref]["fams"]:
            for c in self.families.get(f, {}).get("chil", []):
                if c in self.persons and c not in out and c != xref:
                    out.append(c)
        return out

    def spouses(self, xref):
        out = []
        for f in self.persons[xref]["fams"]:
            fam = self.families.get(f, {})
            for q in (fam.get("husb"), fam.get("wife")):
                if q in self.persons and q != xref and q not in out:
                    out.append(q)
        return out

    def siblings(self, xref):
        p = self.persons[xref]
        if not p["famc"] or p["famc"][0] not in self.families:
            return []
        return [c for c in self.families[p["famc"][0]].get("chil", [])
                if c in self.persons and c != xref]

    def given(self, xref):
        return self.persons[xref]["name"].split("/")[0].strip()


def latest_year(date):
    """The last year a date can mean; None for none, 9999 for no end (AFT)."""
    if not date or date.startswith("(") or date.startswith("AFT") or date.startswith("FROM") \
            and " TO " not in date:
        return 9999 if date and (date.startswith("AFT") or date.startswith("FROM")) else None
    years = [int(y) for y in re.findall(r"\b(\d{3,4})\b", date)]
    if not years:
        return None
    return max(years) - (1 if date.startswith("BEF") else 0)


def birth_year(tree, x):
    e = next((e for tag in ("BIRT", "CHR", "BAPM") for e in tree.persons[x]["events"]
              if e["tag"] == tag and e["date"]), None)
    return latest_year(e["date"]) if e else None


def death_year(tree, x):
    e = next((e for e in tree.persons[x]["events"] if e["tag"] == "DEAT" and e["date"]), None)
    return latest_year(e["date"]) if e else None


def add(year, years):
    return None if year is None or year == 9999 else year + years


def earliest_year(date):
    """The first year a date can mean; None for none or no start (BEF)."""
    if not date or date.startswith("(") or date.startswith("BEF") or date.startswith("TO"):
        return None
    years = [int(y) for y in re.findall(r"\b(\d{3,4})\b", date)]
    return min(years) + (1 if date.startswith("AFT") else 0) if years else None


def living(tree):
    """Persons surely kept private by the rule (probably living, or with nothing to date their
    birth, not even a relative at any distance), and those near its edge (the rest are neither).
    The birth ranges in years: the birth date's, else before each own event and at most 122
    years before it, narrowed by every relative until nothing changes: mothers 12-55 years and
    fathers 12-80 older than their children, spouses within 40 years, siblings within 30."""
    lo, hi, dated = {}, {}, set()
    for x, p in tree.persons.items():
        e = next((e for tag in ("BIRT", "CHR", "BAPM") for e in p["events"]
                  if e["tag"] == tag and e["date"]), None)
        if e and (earliest_year(e["date"]) or latest_year(e["date"])):
            dated.add(x)
            lo[x], hi[x] = earliest_year(e["date"]), latest_year(e["date"])
            if hi[x] == 9999:
                hi[x] = None
            continue
        events = list(p["events"])
        for f in p["fams"]:
            events += tree.families.get(f, {}).get("events", [])
        ends = [latest_year(e["date"]) for e in events]
        starts = [earliest_year(e["date"]) for e in events]
        ends = [y for y in ends if y is not None and y != 9999]
        starts = [y - 122 for y in starts if y is not None]
        lo[x], hi[x] = (max(starts) if starts else None), (min(ends) if ends else None)
        if lo[x] is not None and hi[x] is not None and lo[x] > hi[x]:
            lo[x] = hi[x] = None

    def narrow(x, low, high):
        if x in dated or x not in tree.persons:
            return False
        new_lo = low if lo[x] is None else (lo[x] if low is None else max(lo[x], low))
        new_hi = high if hi[x] is None else (hi[x] if high is None else min(hi[x], high))
        if new_lo is not None and new_hi is not None and new_lo > new_hi:
            return False
        if (new_lo, new_hi) == (lo[x], hi[x]):
            return False
        lo[x], hi[x] = new_lo, new_hi
        return True

    def plus(y, n):
        return None if y is None else y + n

    families = []
    for f, fam in tree.families.items():
        kids = [c for c in fam.get("chil", []) if c in tree.persons]
        kids += [x for x in tree.order if f in tree.persons[x]["famc"] and x not in kids]
        families.append((fam.get("husb"), fam.get("wife"), kids))
    for _ in range(200):
        changed = False
        for h, w, kids in families:
            if h in tree.persons and w in tree.persons:
                changed |= narrow(h, plus(lo[w], -40), plus(hi[w], 40))
                changed |= narrow(w, plus(lo[h], -40), plus(hi[h], 40))
            for c in kids:
                for q, least, most in ((w, 12, 55), (h, 12, 80)):
                    if q in tree.persons and q != c:
                        changed |= narrow(c, plus(lo[q], least), plus(hi[q], most))
                        changed |= narrow(q, plus(lo[c], -most), plus(hi[c], -least))
            los = [lo[c] for c in kids if lo[c] is not None]
            his = [hi[c] for c in kids if hi[c] is not None]
            for c in kids:
                changed |= narrow(c, plus(max(los), -30) if los else None,
                                  plus(min(his), 30) if his else None)
        if not changed:
            break
    sure, maybe = set(), set()
    for x, p in tree.persons.items():
        if p["dead"]:
            continue
        if lo[x] is None and hi[x] is None:
            sure.add(x)  # nothing dates them: kept private, the safe side
        elif hi[x] is None or hi[x] > CUTOFF_YEAR + 1:
            sure.add(x)
        elif hi[x] >= CUTOFF_YEAR - 1:
            maybe.add(x)
    return sure, maybe


def royal_kinship(folder, tree):
    # Elizabeth II (52) and Philip (57): their lowest common ancestors by a walk of all lines.
    def ancestors_at(x):
        out, frontier, g = {}, {x}, 0
        while frontier:
            for p in frontier:
                out.setdefault(p, g)
            frontier = {q for p in frontier for q in tree.parents(p)}
            g += 1
        return out
    a, b = ancestors_at(tree.xref(52)), ancestors_at(tree.xref(57))
    common = set(a) & set(b)
    lowest = [c for c in common if not any(k in common for k in tree.children(c))]
    nearest = min(lowest, key=lambda c: (a[c] + b[c], max(a[c], b[c])))
    up, down = a[nearest], b[nearest]
    couple = sorted(tree.slot(c) for c in lowest if (a[c], b[c]) == (up, down))
    ordinal = ["first", "second", "third", "fourth"][min(up, down) - 2]
    removed = {0: "", 1: " once removed", 2: " twice removed"}[abs(up - down)]
    r = rows("relation=52,57", "royal92.ged", folder=folder)
    phrase = next(x["detail"] for x in r if x["part"] == "relationship")
    expect(f"is a {ordinal} cousin{removed} of" in phrase, f"relation=52,57: {phrase}")
    expect(couple == [225, 226], f"the nearest common ancestors by the walk: {couple}")
    first = next(x for x in r if x["part"] == "common_ancestor")
    expect(sorted([int(first["record"]), int(first["other_record"])]) == couple,
           f"relation=52,57 common ancestors: {first}")
    r = rows("relation=52,1", "royal92.ged", folder=folder)
    phrase = next(x["detail"] for x in r if x["part"] == "relationship")
    expect("Victoria Hanover [1] is the great-great-grandmother of" in phrase,
           f"relation=52,1: {phrase}")
    # Charles (58): per generation the lines and the different persons, walked here.
    lines, g, shown = {tree.xref(58): 1}, 0, rows("ancestors=58", "royal92.ged", folder=folder)
    by_generation = {int(x["generation"]): x for x in shown if x["generation"]}
    while True:
        nxt = {}
        for p, n in lines.items():
            for q in tree.parents(p):
                nxt[q] = nxt.get(q, 0) + n
        if not nxt:
            break
        g += 1
        lines = nxt
        got = by_generation.get(g)
        expect(got is not None and int(got["distinct"]) == len(lines)
               and int(got["found"]) == sum(lines.values()),
               f"ancestors=58 generation {g}: {got} against {len(lines)}, {sum(lines.values())}")
    expect(len(by_generation) == g, f"ancestors=58: {len(by_generation)} generations, walked {g}")
    expect(by_generation[5]["found"] == "32" and by_generation[5]["distinct"] == "30",
           "Charles's 32 3rd great-grandparents are 30 persons")
    d = rows("descendants=1", "royal92.ged", folder=folder)
    expect(d[0]["generation"] == "1" and d[0]["distinct"] == str(len(tree.children(tree.xref(1))))
           and d[0]["distinct"] == "9", f"Victoria's children: {d[0]}")
    # The search takes an underscore for the blank the file writes it for.
    found = rows("search=2:elizabeth ii", "royal92.ged", folder=folder)
    expect([x["record"] for x in found] == ["52"], f"search elizabeth ii: {found}")


def bourbon_kinship(folder, tree):
    """Through every parent family: the second FAMC families of bourbon.ged count."""
    def ancestors_at(x):
        out, frontier, g = {}, {x}, 0
        while frontier:
            for p in frontier:
                out.setdefault(p, g)
            frontier = {q for p in frontier for q in tree.parents(p) if q not in out}
            g += 1
        return out
    louis = ancestors_at("I18")
    expect(len(louis) - 1 == 92, f"Louis XVI's different ancestors by the walk: {len(louis) - 1}")
    shown = rows("ancestors=18", "bourbon.ged", folder=folder)
    total = next((x for x in shown if not x["generation"]), None)
    expect(total is not None and total["distinct"] == "92", f"ancestors=18: {total}")
    for first, second in ((81, 278), (38, 232), (76, 228), (102, 233), (142, 138)):
        a, b = ancestors_at(tree.xref(first)), ancestors_at(tree.xref(second))
        common = set(a) & set(b)
        expect(bool(common), f"{second} and {first} share an ancestor by the walk")
        if not common:
            continue
        best = min(a[c] + b[c] for c in common)
        nearest = {tree.slot(c) for c in common if a[c] + b[c] == best}
        r = rows(f"relation={first},{second}", "bourbon.ged", folder=folder)
        got = next((x for x in r if x["part"] == "common_ancestor"), None)
        expect(got is not None and int(got["record"]) in nearest,
               f"relation={first},{second}: {got}, the walk's nearest {sorted(nearest)}")
    r = rows("relation=138,142", "bourbon.ged", folder=folder)
    phrase = next(x["detail"] for x in r if x["part"] == "relationship")
    expect("is a sister of" in phrase, f"relation=138,142: {phrase}")
    findings = rows("checks", "bourbon.ged", folder=folder)
    back = [x["family_xref"] for x in findings if x["kind"] == "missing-back-link"]
    expect(not set(back) & {"F15", "F44", "F110", "F131"}, f"missing back links: {back}")


def shows(text, value):
    """The value whole: not part of a longer word ("Malcolm_II" in "Malcolm_III")."""
    if value not in text:
        return False
    return re.search(r"(?<!\w)" + re.escape(value) + r"(?!\w)", text) is not None


def royal_privacy(folder, tree):
    sure, maybe = living(tree)
    others = [x for x in tree.persons if x not in sure]  # their values may show
    open_values = set()
    for x in others:
        p = tree.persons[x]
        open_values |= {tree.given(x)} | {e["date"] for e in p["events"]} | \
            {e["place"] for e in p["events"]}
        for f in p["fams"]:
            fam = tree.families.get(f, {})
            spouses = {fam.get("husb"), fam.get("wife")}
            if not spouses & (sure | maybe):
                open_values |= {e["date"] for e in fam.get("events", [])}
                open_values |= {e["place"] for e in fam.get("events", [])}
    secrets = set()
    for x in sure:
        p = tree.persons[x]
        secrets |= {tree.given(x)} | {e["date"] for e in p["events"]} | \
            {e["place"] for e in p["events"]}
        for f in p["fams"]:
            for e in tree.families.get(f, {}).get("events", []):
                secrets |= {e["date"], e["place"]}
    # A value that is part of another person's text ("Humphrey" of "Humphrey De_Bohun") is not
    # theirs alone; short values (a bare year) may be anyone's.
    open_text = "\n".join(open_values | {tree.persons[x]["name"].replace("/", "") for x in others})
    secrets = {s for s in secrets if len(s) >= 8 and not shows(open_text, s)}
    expect(len(secrets) > 20, f"only {len(secrets)} values of probably-living persons to look for")
    print(f"{len(sure)} probably living; {len(secrets)} of their values looked for")
    summary = run("summary", "royal92.ged", folder=folder)
    expect("Probably living: " in summary, "the summary counts the probably living")
    slots = sorted(tree.slot(x) for x in sure)[:25]
    whats = [w.rstrip("=") for w in subprocess.run([program, "--list-screens"],
                                                   capture_output=True).stdout.decode().split()]
    runs = []
    for w in whats:
        if w in ("help", "extra"):
            runs.append((w, False))
        elif w == "compare":  # the tree against itself: nothing to say of anyone
            runs.append(("compare=royal92.ged", True))
        elif w == "report":  # one HTML page of every statistic
            runs.append((w, "html"))
        elif w == "record" or w in ("ancestors", "descendants", "timeline", "pedigree"):
            runs += [(f"{w}={s}", True) for s in slots]
        elif w == "relation":
            runs += [(f"relation={s},{slots[0]}", True) for s in slots]
        elif w == "search":
            runs += [(f"search=2:{tree.given(tree.xref(s)).split(' ')[0]}", True) for s in slots[:5]]
        else:
            runs.append((w, True))
    seen_without = set()
    for what, data in runs:
        formats = ([["--format", "html"]] if data == "html"
                   else [[], ["--format", "tsv"], ["--format", "json"]] if data else [[]])
        for fmt in formats:
            shown = run(what, "royal92.ged", *fmt, folder=folder, private=True)
            for s in secrets:
                if shows(shown, s):
                    failures.append(f"--private {what} {' '.join(fmt)}: shows {s!r}")
            if what.startswith("record=") and not fmt:
                plain = run(what, "royal92.ged", folder=folder)
                seen_without |= {s for s in secrets if shows(plain, s)}
    expect(len(seen_without) > 10, f"without --private the records show {len(seen_without)} values")


if not (shared and os.path.exists(os.path.join(shared, "royal92.ged"))):
    print(f"SKIPPED: the shared sample files are not at {shared or '../shared/gedcom'}: "
          "royal92 and bourbon are not checked")
if shared and os.path.exists(os.path.join(shared, "royal92.ged")):
    royal = Tree(os.path.join(shared, "royal92.ged"))
    royal_kinship(shared, royal)
    royal_privacy(shared, royal)
    bourbon_kinship(shared, Tree(os.path.join(shared, "bourbon.ged")))

# Two persons each the other's parent: every walk ends.
with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "loop.ged"), "w") as f:
        f.write("0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Loop/\n1 SEX F\n1 BIRT\n2 DATE 1900\n"
                "1 FAMS @F1@\n1 FAMC @F2@\n0 @I2@ INDI\n1 NAME Bob /Loop/\n1 SEX M\n"
                "1 FAMS @F2@\n1 FAMC @F1@\n0 @F1@ FAM\n1 WIFE @I1@\n1 CHIL @I2@\n"
                "0 @F2@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n0 TRLR\n")
    for what in ("ancestors=1", "descendants=1", "relation=1,2", "timeline=2", "records",
                 "checks", "summary"):
        run(what, "loop.ged", folder=folder)
        run(what, "loop.ged", "--format", "json", folder=folder, private=True)

for failure in failures[:40]:
    print(failure)
if failures:
    sys.exit(f"{len(failures)} failures")
print("kinship and privacy hold")
