"""bench/table.py: the benches' ratio lines in their several forms become
rows with their targets, a bench that fails, times out, prints no ratio or
was left out of the build keeps a row saying so, the reasons file fills the
"why" of rows not met, and the README keeps what lies outside the markers."""
import os
import subprocess
import sys
import tempfile
import textwrap
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "bench"))
import table  # noqa: E402

failures = []


def expect(what, got, want):
    if got != want:
        failures.append("%s: got %r, want %r" % (what, got, want))


# Each form a bench or e2e.sh prints: (line, case, ours / theirs, target, met).
FORMS = [
    ("1,000 airbrush dabs: ours / theirs = 0.09 (target at most 1.00)", "1,000 airbrush dabs", "0.09", "≤ 1.00", "yes"),
    ("PDF read: ours / pypdf = 1.12 (target at most 1.00)", "PDF read", "1.12", "≤ 1.00", "no"),
    ("knife: ours / theirs = 0.87 (target: none given, no peer tool)", "knife", "0.87", "none given: no peer tool",
     "—"),
    ("speller / hunspell time = 0.98 (target at most 1)", "speller / hunspell time", "0.98", "≤ 1", "yes"),
    ("ratio ours / GDAL (below 1: ours is faster, target at most 1): 1.51", "ours / GDAL", "1.51", "≤ 1", "no"),
    ("overflow into the holder: ours / theirs = 1.25 (target 1.2)", "overflow into the holder", "1.25", "≤ 1.2", "no"),
    ("what the wrap adds: ours / theirs = 2.10 (at most 3)", "what the wrap adds", "2.10", "≤ 3", "yes"),
    ("PNG -> BMP                         ours   0.412 s  theirs   0.500 s  ratio 0.82 (target <= 1.0)", "PNG -> BMP",
     "0.82", "≤ 1.0", "yes"),
    ("peak memory of a DXF import to JSON: 20,000 lines 51.2 MiB, 80,000 lines 120.3 MiB: 1.18 KiB a line "
     "(target <= 1)", "peak memory of a DXF import to JSON", "1.18 KiB a line", "≤ 1 KiB a line", "no"),
    ("  peak memory of the JPEG export: 80.1 MiB = 1.93 x the image (target <= 2); cjpeg 37.0 MiB",
     "peak memory of the JPEG export", "1.93 x the image", "≤ 2 x the image", "yes"),
    ("OpenEverySequence/50: 23.123 ms (limit 20.0 ms)", "OpenEverySequence/50", "23.123 ms", "≤ 20.0 ms", "no"),
    ("label: ours / theirs = not measured (ours did not run)", "label", "not measured (ours did not run)", "", "no"),
    ("PDF text size ours / cairo: 1210 / 1000 (target <= 1.1)", "PDF text size ours / cairo", "1.21", "≤ 1.1", "no"),
    ("PDF size ours / cairo: 900 / 1000", "PDF size ours / cairo", "0.90", "none given", "—"),
    ("\x1b[mneon: ours / theirs = 1.19 (target at most 1.00)", "neon", "1.19", "≤ 1.00", "no"),
]
for line, case, ratio, target, met in FORMS:
    rows, _ = table.parse(line)
    got = [(r["case"], r["ratio"], r["target"], r["met"]) for r in rows]
    expect(line, got, [(case, ratio, target, met)])

# An old-style table of cases after its head, ended by the next line.
rows, _ = table.parse("ratio ours / OpenCV (below 1: ours is faster)\n  Blur       0.61\n  Sharpen    1.20\ndone\n")
expect("table of cases", [(r["case"], r["ratio"]) for r in rows], [("ours / OpenCV: Blur", "0.61"),
                                                                    ("ours / OpenCV: Sharpen", "1.20")])

# A whole run over a build folder of stand-in benches.
with tempfile.TemporaryDirectory() as folder:
    folder = Path(folder)
    build = folder / "build-bench"
    (build / "bin").mkdir(parents=True)
    benches = {
        "zz_fast_bench": "echo 'check: same pixels: same (0 differ)'; echo 'blend: ours / theirs = 0.50 (target at most 1.00)';"
                         "echo 'fill: ours / theirs = 1.50 (target at most 1.00)'",
        "zz_unlike_bench": "echo 'check: counts: DIFFERENT (3 against 4)'; echo 'count: ours / theirs = 0.20 (target at most 1.00)'",
        "zz_crash_bench": "echo 'half a line'; echo 'action 38 (type): no text is being edited' >&2; exit 134",
        "zz_silent_bench": "echo 'hunspell -l did not run (package hunspell)'",
        "zz_slow_bench": "sleep 30",
    }
    for name, body in benches.items():
        path = build / "bin" / name
        path.write_text("#!/bin/sh\n" + body + "\n")
        path.chmod(0o755)
    (build / "bench-skipped.tsv").write_text("zz_peer_bench\tMagickCore, gdal\n")
    reasons = folder / "reasons.tsv"
    reasons.write_text("# bench\tcase\twhy\nzz_fast_bench\tfill\tthe fill walks every pixel twice: 1.5\n"
                       "zz_crash_bench\t*\tfails on a fresh host\n")
    readme = folder / "README.md"
    readme.write_text("# Bench results\n\nkept above\n\n" + table.BEGIN + "\nold rows\n" + table.END + "\n\nkept below\n")
    readme.chmod(0o640)
    done = subprocess.run([sys.executable, str(ROOT / "bench" / "table.py"), "--bench-build", str(build), "--only", "^zz_",
                           "--no-e2e", "--timeout", "3", "--readme", str(readme), "--reasons", str(reasons)],
                          capture_output=True, text=True, check=False)
    expect("exit status", done.returncode, 0)
    text = readme.read_text()
    expect("mode kept", oct(readme.stat().st_mode & 0o777), "0o640")
    expect("text outside the markers", (text.startswith("# Bench results\n\nkept above\n\n" + table.BEGIN),
                                        text.rstrip().endswith(table.END + "\n\nkept below")), (True, True))
    expect("old rows replaced", "old rows" in text, False)
    rows = {}
    for line in text.splitlines():
        if line.startswith("| `"):
            cells = [c.strip() for c in line.strip("|").split(" | ")]
            rows[(cells[0].strip("`"), cells[1])] = cells[2:]
    want = {
        ("zz_fast_bench", "blend"): ["0.50", "≤ 1.00", "yes", "same pixels: same (0 differ)", ""],
        ("zz_fast_bench", "fill"): ["1.50", "≤ 1.00", "no", "same pixels: same (0 differ)", "the fill walks every pixel twice: 1.5"],
        ("zz_unlike_bench", "count"): ["0.20", "≤ 1.00", "no: like-for-like check failed", "counts: DIFFERENT (3 against 4)",
                                      "—"],
        ("zz_crash_bench", "—"): ["failed (exit 134): action 38 (type): no text is being edited", "", "no", "—",
                                 "fails on a fresh host"],
        ("zz_silent_bench", "—"): ["printed no ratio: hunspell -l did not run (package hunspell)", "", "no", "—", "—"],
        ("zz_slow_bench", "—"): ["timed out after 3 s", "", "no", "—", "—"],
        ("zz_peer_bench", "—"): ["not built: MagickCore, gdal missing (tools/install-bench-deps.sh)", "", "no", "—", "—"],
    }
    expect("rows", rows, want)
    expect("machine and load noted", ("%d cores" % os.cpu_count() in text, "load average" in text), (True, True))
    expect("logs kept", (build / "bench-logs" / "zz_crash_bench.log").read_text(), "half a line\n" +
           "action 38 (type): no text is being edited\n")

if failures:
    print(textwrap.indent("\n".join(failures), "  "))
    sys.exit(1)
print("bench table: all forms and rows as expected")
