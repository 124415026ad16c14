#!/usr/bin/python3
"""Imports every file of a folder of other programs' files and exports the
document again to each of the writers named, in the sanitizer build.

usage: export_corpus.py LUMARO MODULE_DIR FOLDER [--to svg,swf,pdf,lms]
                        [--jobs N] [--timeout SECONDS]

The whole psd-tools corpus (a few minutes with four jobs):
  tests/fuzz/export_corpus.py build-test/bin/lumaro build-test/modules \\
      ../shared/corpora/psd-tools/tests/psd_files --jobs 4

A run passes when lumaro answers with 0, 1 or 2 within the timeout and says
nothing a sanitizer says; an export that answers 0 must have written a
non-empty file. LUMARO_SHARD=K/N takes files K, K+N, ... of the sorted list.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer")
INPUTS = (".psd", ".dxf", ".png", ".tif", ".gif", ".pdf")


def export(lumaro, modules, settings, source, out, timeout):
    try:
        done = subprocess.run([lumaro, "--modules", modules, "--settings", settings, "convert", source, out],
                              capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "hang after %d s" % timeout
    err = done.stderr.decode("utf-8", "replace")
    marks = [line for line in err.splitlines() if any(m in line for m in SANITIZER_MARKS)]
    if marks:
        return "sanitizer: " + marks[0]
    if done.returncode not in (0, 1, 2):
        return "exit status %d: %s" % (done.returncode, err.strip()[-300:])
    if done.returncode == 0 and (not os.path.isfile(out) or os.path.getsize(out) == 0):
        return "exit 0 without a file"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lumaro")
    parser.add_argument("modules")
    parser.add_argument("folder")
    parser.add_argument("--to", default="svg,swf,pdf,lms")
    parser.add_argument("--jobs", type=int, default=1)
    parser.add_argument("--timeout", type=int, default=120)
    args = parser.parse_args()
    sources = sorted(os.path.join(root, name) for root, _, names in os.walk(args.folder) for name in names
                     if name.lower().endswith(INPUTS))
    k, _, n = os.environ.get("LUMARO_SHARD", "1/1").partition("/")
    sources = sources[int(k) - 1::int(n)]
    formats = args.to.split(",")
    work = tempfile.mkdtemp(prefix="export-corpus-")
    settings = os.path.join(work, "settings")
    findings, counts = [], {f: [0, 0] for f in formats}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {}
        for i, source in enumerate(sources):
            for fmt in formats:
                out = os.path.join(work, "%03d.%s" % (i, fmt))
                futures[pool.submit(export, args.lumaro, args.modules, settings, source, out, args.timeout)] = (
                    source, fmt)
        for future in concurrent.futures.as_completed(futures):
            source, fmt = futures[future]
            why = future.result()
            counts[fmt][0] += 1
            if why:
                counts[fmt][1] += 1
                findings.append(why)
                print("FAIL %s -> .%s: %s\n  lumaro convert '%s' out.%s" % (source, fmt, why, source, fmt))
    subprocess.run(["rm", "-rf", work])
    for fmt in formats:
        print(".%-4s %4d exports, %d findings" % (fmt, counts[fmt][0], counts[fmt][1]))
    if not sources:
        print("FAIL no file in %s" % args.folder)
        return 1
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
