#!/usr/bin/env python3
"""The HTML report opened in a real browser (Chromium, headless): no console error, every chart
drawn with bars, the page no wider than the window at 375 and 1280 pixels, every table's figures
those of the same screen's data output (--format json), nothing outside the file referred to;
a screenshot of each page at each width kept in SHOTS for people to look at.
Usage: report_browser_test.py KINTALY SHOTS FIXTURE [SHARED_GEDCOM_FOLDER]"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

program, shots, fixture = sys.argv[1], sys.argv[2], sys.argv[3]
shared = sys.argv[4] if len(sys.argv) > 4 else ""
browser = shutil.which("chromium") or shutil.which("chromium-browser")
if not browser:
    print("SKIPPED: no chromium (Debian's chromium package): the report is not opened in a browser")
    sys.exit(0)
failures = []

# Read back by the page itself once laid out: its width, each chart's bars, each section's cells.
PROBE = """<script>
const rowsOf = s => [...s.querySelectorAll('tbody tr')].map(
    tr => [...tr.querySelectorAll('td')].map(td => td.textContent));
const sections = {};
for (const s of document.querySelectorAll('section[data-screen]')) sections[s.id] = rowsOf(s);
// A chart's marks: a bar chart's bars, the fan's persons.
const charts = [...document.querySelectorAll('figure svg')].map(
    svg => svg.querySelectorAll('rect.bar, .arc.person').length);
const fan = document.querySelector('#fan');
const fanPersons = fan ? [fan.querySelectorAll('.arc.person').length, rowsOf(fan).length] : [];
// Headless windows are at least 500 pixels wide: the page is laid out WIDTH wide instead, and
// its width is where its rightmost box ends (a wide table scrolls in its own box).
document.documentElement.style.width = 'WIDTHpx';
let width = 0;
for (const e of document.querySelectorAll('body *')) {
  if (e.closest('.scroll') && !e.classList.contains('scroll')) continue;
  width = Math.max(width, e.getBoundingClientRect().right);
}
document.title = 'PROBE ' + JSON.stringify({width: Math.ceil(width), charts, sections, fanPersons});
</script>"""


def chromium(*args):
    return subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu",
                           "--hide-scrollbars", "--enable-logging=stderr", "--v=0", *args],
                          capture_output=True, text=True, timeout=120)


def text_of(value):
    """A data value as the page writes it in its table."""
    if value is None:
        return ""
    if isinstance(value, bool):
        return "yes" if value else "no"
    if isinstance(value, float):
        return repr(value) if value != int(value) else str(int(value))
    return str(value)


# The sections whose lists keep the first rows of each value of a column (men and women...).
GROUPS = {"givennames": "sex", "places": "event", "checks": "kind", "records": "list",
          "centuries": "table"}
SHOWN = 100  # the rows a section shows of each list


def data_rows(what, path):
    """The rows of the screen's data output that its section shows, as the page writes them."""
    done = subprocess.run([program, "--print", what, path, "--format", "json"],
                          capture_output=True)
    doc = json.loads(done.stdout)
    kept, seen = [], {}
    for row in doc["rows"]:
        group = row[GROUPS[what]] if what in GROUPS else ""
        seen[group] = seen.get(group, 0) + 1
        if seen[group] <= SHOWN:
            kept.append([text_of(row[c]) for c in doc["columns"]])
    return kept


files = [fixture]
for name in ("royal92.ged", "bourbon.ged", "generated-1000.ged"):
    if shared and os.path.exists(os.path.join(shared, name)):
        files.append(os.path.join(shared, name))
    else:
        print(f"SKIPPED: {name} (no ../shared/gedcom)")

os.makedirs(shots, exist_ok=True)
with tempfile.TemporaryDirectory() as work:
    for path in files:
        name = os.path.splitext(os.path.basename(path))[0]
        page = subprocess.run([program, "--print", "report", path, "--format", "html"],
                              capture_output=True).stdout.decode()
        for outside in re.findall(r"(?:https?:|//[a-z])[^\s\"'<>]*", page):
            failures.append(f"{name}: refers outside the file: {outside}")
        if "<script" in page:
            failures.append(f"{name}: holds a script")
        plain = os.path.join(work, name + ".html")
        with open(plain, "w") as f:
            f.write(page)
        for width in (375, 1280):
            probed = os.path.join(work, f"{name}-probe-{width}.html")
            with open(probed, "w") as f:
                f.write(page.replace("</body>", PROBE.replace("WIDTH", str(width)) + "</body>"))
            shown = chromium(f"--window-size={width},900", "--dump-dom", "file://" + plain)
            for line in shown.stderr.splitlines():
                if ":CONSOLE(" in line:
                    failures.append(f"{name} at {width}: console: {line}")
            chromium(f"--window-size={width},2400",
                     f"--screenshot={os.path.join(shots, f'{name}-{width}.png')}", "file://" + plain)
            dom = chromium(f"--window-size={width},900", "--dump-dom", "file://" + probed).stdout
            found = re.search(r"<title>PROBE (.*?)</title>", dom, re.S)
            if not found:
                failures.append(f"{name} at {width}: the page did not load")
                continue
            probe = json.loads(found.group(1).replace("&amp;", "&").replace("&lt;", "<")
                               .replace("&gt;", ">").replace("&quot;", '"'))
            if probe["width"] > width:
                failures.append(f"{name} at {width}: the page is {probe['width']} pixels wide")
            if not probe["charts"] or min(probe["charts"]) == 0:
                failures.append(f"{name} at {width}: a chart without bars: {probe['charts']}")
            if len(probe["fanPersons"]) != 2 or probe["fanPersons"][0] != probe["fanPersons"][1]:
                failures.append(f"{name}: the fan's persons against its table: {probe['fanPersons']}")
            if width != 1280:
                continue
            for section, rows in probe["sections"].items():
                expected = data_rows(section, path)
                if rows != expected:
                    first = next((i for i, (a, b) in enumerate(zip(rows, expected)) if a != b),
                                 min(len(rows), len(expected)))
                    failures.append(f"{name} {section}: row {first} of the page differs from the "
                                    f"data: {rows[first:first + 1]} against "
                                    f"{expected[first:first + 1]}")

for f in failures:
    print("FAIL:", f)
print(f"{len(files)} pages, {len(failures)} failures; screenshots in {shots}")
sys.exit(1 if failures else 0)
