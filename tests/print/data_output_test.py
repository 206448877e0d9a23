#!/usr/bin/env python3
"""Print mode's --format: the JSON parses, the TSV has the same rows, and the figures are the
ones the text report shows. Usage: data_output_test.py KINTALY DATA_FOLDER EXTRA_FIXTURE"""
import json
import os
import re
import subprocess
import sys
import tempfile

program, data = sys.argv[1], sys.argv[2]
failures = []


def run(*words, cwd=data):
    done = subprocess.run([program, "--print", *words], cwd=cwd, capture_output=True)
    if done.returncode != 0:
        sys.exit(f"kintaly --print {' '.join(words)} failed: {done.stderr.decode()}")
    return done.stdout.decode("utf-8")


def check(what, got, wanted):
    if got != wanted:
        failures.append(f"{what}: {got!r}, wanted {wanted!r}")


def strings(value):
    """Every string of a JSON document."""
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def figures(doc):
    return {row["figure"]: row["value"] for row in doc["rows"]}


def text_figure(report, label):
    """The number after a label of the text report, e.g. 'Total Males in file:'."""
    match = re.search(re.escape(label) + r"\s+([\d.]+)", report)
    return float(match.group(1)) if match else None


# The screens the bash completion offers, as the program lists them from its screen table.
listed = subprocess.run([program, "--list-screens"], capture_output=True).stdout.decode().split()
unknown = subprocess.run([program, "--print", "nothing", "x.ged"], capture_output=True)
named = re.findall(r"[a-z]+=?", unknown.stderr.decode().split("; use ")[1])
check("--list-screens", listed, [n for n in named if n not in ("or", "N", "F", "TEXT")])

# checks.conf and --check: settings taken, a bad one refused with status 2, --help unaffected.
with tempfile.TemporaryDirectory() as config:
    os.makedirs(os.path.join(config, "kintaly"))
    conf = os.path.join(config, "kintaly", "checks.conf")
    env = dict(os.environ, XDG_CONFIG_HOME=config)
    with open(conf, "w") as f:
        f.write("# mine\nold-age = 90\n")
    taken = subprocess.run([program, "--check", "unknown-sex=off", "--print", "checkkinds",
                            "sample.ged", "--format", "json"], cwd=data, env=env,
                           capture_output=True)
    kinds = {r["kind"]: r for r in json.loads(taken.stdout)["rows"]}
    check("checks.conf old-age", kinds["old-age"]["value"], 90)
    check("--check unknown-sex", kinds["unknown-sex"]["value"], "off")
    with open(conf, "w") as f:
        f.write("old-age = young\n")
    refused = subprocess.run([program, "--print", "checks", "sample.ged"], cwd=data, env=env,
                             capture_output=True)
    check("a bad checks.conf", (refused.returncode, refused.stderr.decode()),
          (2, f"kintaly: {conf}: line 1: old-age takes a number from 1 to 10000, on or off, "
              "not 'young'\n"))
    check("--help with a bad checks.conf",
          subprocess.run([program, "--help"], env=env, capture_output=True).returncode, 0)
    # What stands at the name: a folder or a FIFO is said and left out, at once; a file over
    # 1 MiB is refused whole rather than cut (its last line would be read half).
    def summary_with_conf():
        return subprocess.run([program, "--print", "summary", "sample.ged"], cwd=data, env=env,
                              capture_output=True, timeout=20)
    os.remove(conf)
    os.mkdir(conf)
    done = summary_with_conf()
    check("checks.conf a folder", (done.returncode, done.stderr.decode()),
          (0, f"kintaly: {conf}: is not a regular file (a folder, FIFO or device): not read; "
              "ignored\n"))
    os.rmdir(conf)
    os.mkfifo(conf)
    done = summary_with_conf()
    check("checks.conf a FIFO", done.returncode, 0)
    os.remove(conf)
    with open(conf, "w") as f:
        f.write("#" * (1 << 20) + "\nold-age=100\n")
    done = summary_with_conf()
    check("checks.conf over 1 MiB", (done.returncode, done.stderr.decode()),
          (2, f"kintaly: {conf}: is larger than 1 MiB: not read\n"))
    os.remove(conf)
    done = subprocess.run([program, "--print", "summary", "sample.ged", "--check"], cwd=data,
                          env=env, capture_output=True)
    check("a last --check with no setting", (done.returncode, done.stderr.decode()),
          (2, "kintaly: --check needs a setting, CODE=VALUE\n"))

# Control characters from the file never leave as they are: in every format, on every screen
# that shows the name or the places, C0 (but the format's own tabs and line ends), DEL and C1
# controls are replaced or escaped (JSON keeps them as \\u escapes); text pages end in a form
# feed.
with tempfile.TemporaryDirectory() as folder:
    bad = "Ev\x1b]0;owned\x07il\x08\x7f\u009b2J\u0085x"
    with open(os.path.join(folder, "controls.ged"), "w", encoding="utf-8") as f:
        f.write("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n"
                f"1 NAME {bad} /Sur{bad}/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1900\n"
                f"2 PLAC {bad}\n0 TRLR\n")
    controls = re.compile("[\x00-\x08\x0b-\x1f\x7f-\x9f]")
    for screen in ("names", "record=1", "search=1:sur", "places", "checks"):
        for form in ([], ["--format", "tsv"], ["--format", "json"]):
            out = run(screen, "controls.ged", *form, cwd=folder)
            label = f"{screen} {' '.join(form) or 'text'}"
            found = controls.findall(out.replace("\f", "") if not form else out)  # pages
            check(f"no control character in {label}", found, [])
            if form == ["--format", "tsv"] and screen != "checks":
                check(f"{label} replaces them", "\ufffd" in out, True)
            if form == ["--format", "json"] and screen in ("names", "record=1"):
                check(f"{label} keeps them escaped", any(bad in v for v in strings(json.loads(out))),
                      True)

for reading in ([], ["--classic"]):
    name = "classic" if reading else "default"
    age = json.loads(run("age", "sample.ged", "--format", "json", *reading))
    check(f"{name} age keys", list(age.keys()), ["screen", "file", "reading", "columns", "rows"])
    check(f"{name} reading", age["reading"], name)
    report = run("age", "sample.ged", *reading)
    f = figures(age)
    for key, label in [("persons", "Total Individuals in file:"),
                       ("males", "Total Males in file:"),
                       ("both_dates", "Total Individuals with both birth & death dates:"),
                       ("neither_date", "Total Individuals with neither date:"),
                       ("average_span", "Total Average Span:"),
                       ("longest_span", "Longest Life Span:")]:
        check(f"{name} age {key}", f[key], text_figure(report, label))
    spans = re.search(r"Total:((?:\s+\d+){10})", report).group(1).split()
    check(f"{name} age spans", [f[k] for k in f if k.startswith("span_")], [int(s) for s in spans])

    marriage = figures(json.loads(run("marriage", "sample.ged", "--format=json", *reading)))
    check(f"{name} marriages", marriage["marriages"],
          text_figure(run("marriage", "sample.ged", *reading), "Total # of Marriages in file:"))

    # Lists: as many rows as the screens have lines, the same in TSV and JSON.
    for what in ["names", "families", "months", "search=1:Ashcombe", "record=9", "summary"]:
        doc = json.loads(run(what, "sample.ged", "--format", "json", *reading))
        tsv = run(what, "sample.ged", "--format", "tsv", *reading).splitlines()
        check(f"{name} {what} header", tsv[0].split("\t"), doc["columns"])
        check(f"{name} {what} rows", len(tsv) - 1, len(doc["rows"]))
        for line, row in zip(tsv[1:], doc["rows"]):
            check(f"{name} {what} row", len(line.split("\t")), len(doc["columns"]))
            check(f"{name} {what} first field", line.split("\t")[0], str(list(row.values())[0]))
    families = run("families", "sample.ged", *reading)
    shown = len(re.findall(r"^\s*\d+\s+\S", families.split("Date", 1)[1], re.M))
    check(f"{name} family lines", len(json.loads(
        run("families", "sample.ged", "--format", "json", *reading))["rows"]), shown)
    hits = re.search(r"Found\s+(\d+)\s+Occurrences", run("search=1:Ashcombe", "sample.ged", *reading))
    check(f"{name} search hits", len(json.loads(
        run("search=1:Ashcombe", "sample.ged", "--format", "json", *reading))["rows"]),
        int(hits.group(1)))

# The extra statistics over the fixture that holds a case of each of their rules.
fixture = sys.argv[3]
extra_folder = os.path.dirname(fixture)
extra_file = os.path.basename(fixture)
for what in ["centuries", "surnames", "givennames", "familystats", "records", "checks", "places"]:
    doc = json.loads(run(what, extra_file, "--format", "json", cwd=extra_folder))
    tsv = run(what, extra_file, "--format", "tsv", cwd=extra_folder).splitlines()
    check(f"{what} header", tsv[0].split("\t"), doc["columns"])
    check(f"{what} rows", len(tsv) - 1, len(doc["rows"]))
surnames = run("surnames", extra_file, cwd=extra_folder)
ranked = [r for r in json.loads(run("surnames", extra_file, "--format", "json",
                                    cwd=extra_folder))["rows"] if r["rank"] is not None]
check("distinct surnames", len(ranked), text_figure(surnames, "Distinct surnames:"))
checks_text = run("checks", extra_file, cwd=extra_folder)
found = json.loads(run("checks", extra_file, "--format", "json", cwd=extra_folder))["rows"]
# Each kind's heading says its count and code: "Death before birth: 1 (death-before-birth)".
headed = {m.group(2): int(m.group(1))
          for m in re.finditer(r": (\d+) \(([a-z-]+)\)\s*$", checks_text, re.M)}
check("checks kinds", sorted(headed), sorted({r["kind"] for r in found}))
for kind, count in headed.items():
    check(f"checks {kind}", len([r for r in found if r["kind"] == kind]), count)
life = [r for r in json.loads(run("centuries", extra_file, "--format", "json",
                                  cwd=extra_folder))["rows"]
        if r["table"] == "life_span" and r["century"] == "All" and r["sex"] == "all"]
check("life spans n", life[0]["n"],
      float(re.search(r"n = (\d+); left out", run("centuries", extra_file, cwd=extra_folder)).group(1)))

# Names outside ASCII come out as UTF-8, whole (JSON keeps a tab inside a value); a tab cannot
# split a TSV row.
with tempfile.TemporaryDirectory() as folder:
    with open(os.path.join(folder, "m.ged"), "wb") as f:
        f.write("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Jürgen\tK /Müller/\n1 SEX M\n"
                "0 TRLR\n".encode())
    doc = json.loads(run("names", "m.ged", "--format", "json", cwd=folder))
    check("utf-8 given", doc["rows"][0]["given"], "Jürgen\tK")
    check("utf-8 surname", doc["rows"][0]["surname"], "Müller")
    rows = run("names", "m.ged", "--format", "tsv", cwd=folder).splitlines()
    check("tsv tab", rows[1].split("\t")[:3], ["1", "Jürgen K", "Müller"])

if failures:
    sys.exit("\n".join(failures))
print("data output: all figures agree")
