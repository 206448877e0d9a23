#!/usr/bin/env python3
"""A file large enough to be read over several threads gives, on eight threads, byte for byte
what one thread gives: every print screen and data output, with LF and with CR LF line ends.
Usage: threads_test.py KINTALY GENERATOR WORK_FOLDER"""
import os
import subprocess
import sys

program, generator, work = sys.argv[1], sys.argv[2], sys.argv[3]
if not os.path.exists(generator):
    print(f"SKIPPED: no generator at {generator}")
    sys.exit(0)
os.makedirs(work, exist_ok=True)
failures = []
SCREENS = ["summary", "age", "marriage", "months", "families", "names", "centuries", "surnames",
           "givennames", "familystats", "records", "checkkinds", "checks", "places",
           "record=1", "record=20000", "ancestors=30000", "descendants=5", "relation=1,30000",
           "timeline=777", "pedigree=29999"]


def run(path, threads, *words):
    env = dict(os.environ, SOURCE_DATE_EPOCH="1780000000", KINTALY_THREADS=str(threads))
    done = subprocess.run([program, "--print", *words, path], capture_output=True, env=env,
                          timeout=120)
    return done.returncode, done.stdout, done.stderr


for crlf in (False, True):
    path = os.path.join(work, "threads-crlf.ged" if crlf else "threads.ged")
    if not os.path.exists(path):
        with open(path, "wb") as out:
            subprocess.run([sys.executable, generator, "--persons", "32000", "--seed", "7"]
                           + (["--crlf"] if crlf else []), stdout=out, check=True)
    assert os.path.getsize(path) > 4 << 20, "the file must be read in parts"
    for screen in SCREENS:
        for form in ([], ["--format", "tsv"], ["--format", "json"]):
            one = run(path, 1, screen, *form)
            many = run(path, 8, screen, *form)
            if one != many:
                failures.append(f"{os.path.basename(path)} {screen} {' '.join(form)}")
    report = [run(path, n, "report", "--format", "html") for n in (1, 8)]
    if report[0] != report[1]:
        failures.append(f"{os.path.basename(path)} report")

for f in failures:
    print("FAIL:", f)
print(f"{len(SCREENS) * 6 + 2 - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
