#!/usr/bin/python3
"""Runs every bench once and writes the table of their ratios into bench/README.md.

usage: bench/table.py [--bench-build build-bench] [--release-build build-release] [--quick]
                      [--only REGEX] [--no-e2e] [--timeout S] [--print]

Builds nothing: the bench preset's binaries (BENCH_BUILD/bin/*_bench) run one
after the other, then bench/e2e.sh on the release build. Every line a bench
prints in one of the ratio forms below becomes a row (bench, case, ours /
theirs, target, met); a bench that fails, times out, was left out of the
build or prints no ratio gets a row that says so. Rows not met take their
"why" from bench/reasons.tsv (bench, case and reason, tab-separated; a case
of "*" stands for every row of the bench), so regenerating the table keeps
the explanations. The table goes between the markers in bench/README.md
(appended when they are missing) with the date, the machine's cores and the
load average before and after; each bench's whole output is kept in
BENCH_BUILD/bench-logs/.

--quick runs the sides of the benches that alternate them through the
benchmark library (RunInterleaved) twice instead of five times and e2e.sh
with ROUNDS=2 (its short cases run more rounds), for a run that must fit a
short slot; the table says so. The benches that alternate through
bench_ratio.h's Alternate keep their own repetitions.
"""
import argparse
import datetime
import os
import platform
import re
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
BEGIN = "<!-- bench table: begin (written by bench/table.py; edit bench/reasons.tsv instead) -->"
END = "<!-- bench table: end -->"

NUMBER = r"[0-9]+(?:\.[0-9]+)?"
# The bound a line states, in the forms the benches print.
TARGET = re.compile(r"(?:target at most|target <=|target ≤|target under|\(at most|\(target|limit|budget)\s*(" + NUMBER + r")")
NO_TARGET = re.compile(r"target: none given(?:, )?([^)]*)")
# "<case>: ours / theirs = R (...)", "<a> / <b> time = R", "X / Y = R": a
# quotient with a slash before its equals sign.
QUOTIENT = re.compile(r"^\s*(?P<case>[^=]*/[^=]*?)\s*(?<![<>])=\s*(?P<ratio>" + NUMBER + r"|not measured)(?P<rest>.*)$")
# "ratio ours / GDAL (below 1: ours is faster, target at most 1): 0.51".
LABELLED = re.compile(r"^\s*ratio (?P<case>.*\S):\s*(?P<ratio>" + NUMBER + r")\s*$")
# A table's head, "ratio ours / OpenCV (below 1: ours is faster)", and its rows.
TABLE_HEAD = re.compile(r"^\s*ratio (?P<case>ours / [^(]*?)\s*\(below 1[^)]*\)\s*$")
TABLE_ROW = re.compile(r"^\s+(?P<case>\S.*?)\s+(?P<ratio>" + NUMBER + r")\s*$")
# bench/e2e.sh: "<label>  ours 1.234 s  theirs 1.234 s  ratio 0.81 (target <= 1.0)".
E2E = re.compile(r"^(?P<case>.+?)\s+ours\s+" + NUMBER + r" s\s+theirs\s+" + NUMBER + r" s\s+ratio (?P<ratio>" + NUMBER +
                 r")(?P<rest>.*)$")
# A measure against a bound in its own unit: "peak memory ...: 51.2 MiB = 2.05 x the image (target <= 2)",
# "...: 1.18 KiB a line (target <= 1)", "...: 0.9 KiB a shape (target <= 1)", "<name>: 3.2 ms (limit 20.0 ms)".
MEASURE = re.compile(r"^\s*(?P<case>[^:]+):.*(?<![0-9.])(?P<value>" + NUMBER + r")\s*(?P<unit>x the image|KiB a line|KiB a shape|ms|MB|MiB|s)"
                     r"\b[^(]*\((?:target at most|target <=|target under|limit|budget)\s*(?P<target>" + NUMBER + r")")
# e2e.sh's sizes: "PDF text size ours / cairo: 1234 / 1100 (target <= 1.1)".
SIZES = re.compile(r"^\s*(?P<case>.+?) ours / (?P<peer>[^:]+): (?P<ours>[0-9]+) / (?P<theirs>[0-9]+)(?P<rest>.*)$")
CHECK = re.compile(r"^\s*check: (?P<what>.*?): (?P<result>same|DIFFERENT)\b(?P<detail>.*)$")


def parse(output):
    """The rows and the like-for-like checks one bench printed."""
    rows, checks, table = [], [], None
    # The benchmark library colours its console lines; a line printed after
    # them starts with the colour's reset.
    output = re.sub(r"\x1b\[[0-9;]*m", "", output)
    for line in output.splitlines():
        line = line.rstrip()
        if table is not None:
            row = TABLE_ROW.match(line)
            if row:
                rows.append(make_row(table + ": " + row["case"], row["ratio"], ""))
                continue
            table = None
        check = CHECK.match(line)
        if check:
            checks.append(check)
            continue
        head = TABLE_HEAD.match(line)
        if head:
            table = head["case"]
            continue
        for pattern in (E2E, QUOTIENT, LABELLED):
            found = pattern.match(line)
            if found:
                rest = found.groupdict().get("rest") or ""
                case = found["case"]
                if pattern is QUOTIENT and ": ours / " in case:
                    case = case[:case.rindex(": ours / ")]
                bound = TARGET.search(rest) or (TARGET.search(case) if pattern is LABELLED else None)
                if pattern is LABELLED:
                    case = re.sub(r"\s*\(below 1[^)]*\)", "", case)
                ratio = found["ratio"] + (" " + rest.strip() if found["ratio"] == "not measured" else "")
                rows.append(make_row(case, ratio, bound[1] if bound else "", NO_TARGET.search(rest)))
                break
        else:
            sizes = SIZES.match(line)
            if sizes and int(sizes["theirs"]) > 0:
                bound = TARGET.search(sizes["rest"])
                rows.append(make_row(sizes["case"] + " ours / " + sizes["peer"],
                                     "%.2f" % (int(sizes["ours"]) / int(sizes["theirs"])), bound[1] if bound else ""))
                continue
            found = MEASURE.match(line)
            if found:
                rows.append(make_row(found["case"].strip(), found["value"], found["target"], unit=" " + found["unit"]))
    return rows, checks


def make_row(case, ratio, target, none_given=None, unit=""):
    row = {"case": case.strip(), "ratio": ratio + unit, "target": "", "met": "—"}
    if ratio.startswith("not measured"):
        row["met"] = "no"
        return row
    if target:
        row["target"] = "≤ " + target + unit
        row["met"] = "yes" if float(ratio) <= float(target) else "no"
    else:
        why = none_given[1].strip() if none_given and none_given[1].strip() else ""
        row["target"] = "none given" + (": " + why if why else "")
    return row


def reasons(path):
    table = {}
    if path.exists():
        for line in path.read_text().splitlines():
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) >= 3:
                table[(parts[0].strip(), " ".join(parts[1].split()))] = parts[2].strip()
    return table


def run(name, command, timeout, logs, env=None):
    """The exit status (or "timeout") and the output of one bench, kept in logs/."""
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="bench-" + name + ".") as folder:
        # A session of its own, so that a timeout ends the bench's children too.
        with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=folder, env=env,
                              start_new_session=True) as child:
            try:
                output, _ = child.communicate(timeout=timeout)
                status = child.returncode
            except subprocess.TimeoutExpired:
                os.killpg(child.pid, signal.SIGKILL)
                output, _ = child.communicate()
                status = "timeout"
    text = output.decode("utf-8", "replace")
    seconds = time.monotonic() - started
    (logs / (name + ".log")).write_text(text)
    print("%-32s %s, %.0f s" % (name, "exit %s" % status if status != 0 else "ok", seconds), file=sys.stderr,
          flush=True)
    return status, text, seconds


def last_words(text):
    """The line that says what went wrong: an error the bench reported, else its last line."""
    lines = [line.strip() for line in re.sub(r"\x1b\[[0-9;]*m", "", text).splitlines() if line.strip()]
    for line in lines:
        if "ERROR OCCURRED" in line or "error" in line.lower():
            return line[:200]
    return lines[-1][:200] if lines else "no output"


def bench_rows(name, status, text, seconds, timeout):
    rows, checks = parse(text)
    different = [c for c in checks if c["result"] == "DIFFERENT"]
    for row in rows:
        if different:
            row["met"] = "no: like-for-like check failed"
    if status == "timeout":
        rows.append(failure("timed out after %d s" % timeout))
    elif status != 0:
        rows.append(failure("failed (exit %s): %s" % (status, last_words(text))))
    elif not rows:
        rows.append(failure("printed no ratio: %s" % last_words(text)))
    for row in rows:
        row["bench"], row["seconds"] = name, seconds
        row["check"] = "; ".join("%s: %s%s" % (c["what"], c["result"], c["detail"]) for c in checks) or "—"
    return rows


def failure(what):
    return {"case": "—", "ratio": what, "target": "", "met": "no"}


def benches(build):
    binaries = {p.name: p for p in sorted((build / "bin").glob("*_bench")) if os.access(p, os.X_OK)}
    skipped = {}
    listed = build / "bench-skipped.tsv"
    if listed.exists():
        for line in listed.read_text().splitlines():
            if "\t" in line:
                name, missing = line.split("\t", 1)
                skipped[name] = missing
    sources = {p.stem for p in HERE.glob("*_bench.cpp")}
    return binaries, skipped, sources


def machine():
    model = ""
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    total = os.cpu_count() or 0
    usable = len(os.sched_getaffinity(0))
    cores = "%d cores" % total if usable == total else "%d of its %d cores" % (usable, total)
    return "%s, %s%s" % (platform.machine(), cores, ", " + model if model else "")


def load():
    return "%.1f / %.1f / %.1f" % os.getloadavg()


def cell(text):
    return str(text).replace("|", "\\|").replace("\n", " ")


def markdown(rows, notes):
    out = [BEGIN, ""] + notes + ["",
           "| bench | case | ours / theirs | target | met | like-for-like check | why |", "|---|---|---|---|---|---|---|"]
    for row in rows:
        out.append("| `%s` | %s | %s | %s | %s | %s | %s |" %
                   tuple(cell(row[k]) for k in ("bench", "case", "ratio", "target", "met", "check", "why")))
    return "\n".join(out + ["", END]) + "\n"


def write_readme(path, table):
    old = path.read_text() if path.exists() else ""
    if BEGIN in old and END in old:
        rest = old[old.index(END) + len(END):].lstrip("\n")
        new = old[:old.index(BEGIN)] + table + ("\n" + rest if rest else "")
    else:
        new = old.rstrip("\n") + "\n\n" + table
    # Beside the file, then renamed over it, keeping its mode.
    mode = path.stat().st_mode & 0o7777 if path.exists() else 0o644
    fd, staged = tempfile.mkstemp(dir=path.parent, prefix="." + path.name + ".")
    with os.fdopen(fd, "w") as out:
        out.write(new)
    os.chmod(staged, mode)
    os.replace(staged, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bench-build", type=Path, default=HERE.parent / "build-bench")
    parser.add_argument("--release-build", type=Path, default=HERE.parent / "build-release")
    parser.add_argument("--quick", action="store_true", help="two alternated runs a side, e2e.sh with ROUNDS=2")
    parser.add_argument("--only", default=".", help="run only the benches whose name matches (e2e.sh: 'e2e')")
    parser.add_argument("--no-e2e", action="store_true", help="leave bench/e2e.sh out")
    parser.add_argument("--timeout", type=int, default=900, help="seconds a bench may take (e2e.sh: four times)")
    parser.add_argument("--readme", type=Path, default=HERE / "README.md")
    parser.add_argument("--reasons", type=Path, default=HERE / "reasons.tsv")
    parser.add_argument("--print", action="store_true", help="print the table instead of writing the README")
    args = parser.parse_args()

    build = args.bench_build.resolve()
    logs = build / "bench-logs"
    logs.mkdir(parents=True, exist_ok=True)
    binaries, skipped, sources = benches(build)
    only = re.compile(args.only)
    before, started = load(), datetime.datetime.now(datetime.timezone.utc)
    rows = []
    for name in sorted(set(binaries) | set(skipped) | sources):
        if not only.search(name):
            continue
        if name in skipped:
            rows.append(dict(failure("not built: %s missing (tools/install-bench-deps.sh)" % skipped[name]),
                             bench=name, check="—", seconds=0))
            continue
        if name not in binaries:
            rows.append(dict(failure("not built (build the bench preset)"), bench=name, check="—", seconds=0))
            continue
        command = [str(binaries[name])]
        source = HERE / (name + ".cpp")
        # The benches that alternate their sides five times by default.
        if args.quick and source.exists() and "RunInterleaved" in source.read_text():
            command.append("--benchmark_repetitions=2")
        status, text, seconds = run(name, command, args.timeout, logs)
        rows += bench_rows(name, status, text, seconds, args.timeout)
    if not args.no_e2e and only.search("e2e"):
        env = dict(os.environ, ROUNDS="2" if args.quick else os.environ.get("ROUNDS", "5"))
        status, text, seconds = run("e2e", ["bash", str(HERE / "e2e.sh"), str(args.release_build.resolve())],
                                    args.timeout * 4, logs, env)
        rows += bench_rows("bench/e2e.sh", status, text, seconds, args.timeout * 4)
    after = load()

    why = reasons(args.reasons)
    for row in rows:
        key = " ".join(row["case"].split())
        row["why"] = why.get((row["bench"], key)) or why.get((row["bench"], "*")) or "—"
        if row["met"] in ("yes", "—") and row["why"] == "—":
            row["why"] = ""
    repetitions = "--quick: the alternating benches' sides twice, e2e.sh with ROUNDS=2" if args.quick else \
        "each bench's own repetitions (medians of five where it alternates its sides), e2e.sh with ROUNDS=%s" % \
        os.environ.get("ROUNDS", "5")
    minutes = (datetime.datetime.now(datetime.timezone.utc) - started).total_seconds() / 60
    notes = [
        "Generated by `bench/table.py` on %s UTC in %.0f minutes: %s." % (started.strftime("%Y-%m-%d %H:%M"), minutes,
                                                                        repetitions),
        "Machine: %s; load average (1 / 5 / 15 minutes) %s before, %s after." % (machine(), before, after),
        "Below 1, ours is faster; a measure with a unit is ours alone against its bound.",
    ]
    table = markdown(rows, notes)
    if args.print:
        sys.stdout.write(table)
    else:
        write_readme(args.readme, table)
        print("wrote the table of %s benches into %s" % (len({r["bench"] for r in rows}), args.readme))
    return 0


if __name__ == "__main__":
    sys.exit(main())
