#!/usr/bin/python3
"""Outputs every verb must refuse or write safely, with every module loaded.

usage: output_names_test.py LUMARO MODULE_DIR

1. Names: a folder, no extension, an unknown extension, a FIFO and a
   read-only folder as the OUTPUT of convert, play, filter and render. Each
   is answered at once (no crash, no hang): a usage error (exit 2) naming the
   extensions the verb writes, or one line naming the output (exit 1); and
   nothing is left behind.
2. Planted names: a symlink, a hard link or a FIFO at OUT and at the name
   writers used to stage through (OUT.part) for every writer. No file outside
   the target changes; the command writes only its target (a regular file,
   never the link) or fails; nothing is left behind.
"""
import os
import shutil
import stat
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SAMPLE = os.path.join(ROOT, "samples", "sample.json")
from lumaro_script import LUMARO, MODULES, check, finish, start  # noqa: E402

WORK = start("output-names-")
sys.stdout.reconfigure(line_buffering=True)
# A run that blocks on a FIFO would stop here, not hang the suite.
TIMEOUT = 120


def run(*args, user=None):
    # Another user's run keeps its preferences in a folder of its own: a
    # settings folder of someone else's is refused.
    settings = os.path.join(WORK, "settings" if user is None else "settings-%d" % user)
    command = [LUMARO, "--modules", MODULES, "--settings", settings] + list(args)
    if user is not None:
        command = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + command
    try:
        done = subprocess.run(command, capture_output=True, text=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return None, "timed out after %d s" % TIMEOUT
    return done.returncode, done.stderr.strip()


def listing(folder):
    """Every name below `folder` with what it is and, for files, its bytes."""
    seen = {}
    for base, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(base, name)
            info = os.lstat(path)
            kind = stat.S_IFMT(info.st_mode)
            content = None
            if stat.S_ISREG(info.st_mode):
                with open(path, "rb") as f:
                    content = f.read()
            elif stat.S_ISLNK(info.st_mode):
                content = os.readlink(path)
            seen[os.path.relpath(path, folder)] = (kind, content)
    return seen


def setup_inputs():
    raster = os.path.join(WORK, "in.png")
    subprocess.run(["/usr/bin/convert", "-size", "40x30", "-seed", "7", "plasma:fractal", "-depth", "8", "-type",
                    "TrueColor", "PNG24:" + raster], check=True)
    return raster, os.path.join(ROOT, "tests", "cli", "data", "play-type.json")


RASTER, SCRIPT = setup_inputs()

# Each verb with its inputs before OUTPUT and its options after it.
VERBS = {
    "convert": (["convert", SAMPLE], []),
    "play": (["play", SAMPLE, SCRIPT], []),
    "filter": (["filter", RASTER], ["--module", "pixelfx", "--id", "16000"]),
    "render": (["render", SAMPLE], []),
}
# The extension each verb writes in the planting table.
GOOD = {"convert": ".json", "play": ".json", "filter": ".png", "render": ".png"}


def output_names():
    nobody = 65534 if os.getuid() == 0 else None
    for verb, (before, after) in VERBS.items():
        place = os.path.join(WORK, "names-" + verb)
        os.mkdir(place)
        os.mkdir(os.path.join(place, "outdir"))
        os.mkfifo(os.path.join(place, "fifo" + GOOD[verb]))
        readonly = os.path.join(place, "readonly")
        os.mkdir(readonly)
        os.chmod(place, 0o755)
        os.chmod(readonly, 0o555)
        cases = [
            ("folder", os.path.join(place, "outdir"), 2, "extensions" if verb != "render" else ".png"),
            ("no-extension", os.path.join(place, "noext"), 2, "extensions" if verb != "render" else ".png"),
            ("unknown-extension", os.path.join(place, "out.xyz"), 2, "extensions" if verb != "render" else ".png"),
            ("fifo", os.path.join(place, "fifo" + GOOD[verb]), 1, "not a regular file"),
            ("readonly-folder", os.path.join(readonly, "out" + GOOD[verb]), 1, "permission denied"),
        ]
        for case, out, want, words in cases:
            name = "%s-%s" % (verb, case)
            before_listing = listing(place)
            user = None
            if case == "readonly-folder":
                if shutil.which("setpriv") is None and os.getuid() == 0:
                    print("skip %s: running as root without setpriv, a read-only folder is writable" % name)
                    continue
                user = nobody
                os.chmod(WORK, 0o755)
                os.makedirs(os.path.join(WORK, "settings-%d" % user), exist_ok=True)
                os.chown(os.path.join(WORK, "settings-%d" % user), user, user)
            rc, err = run(*(before + [out] + after), user=user)
            lines = err.splitlines()
            check(name, rc == want and len(lines) >= 1 and words in err.lower() and "lumaro" in lines[0],
                  "rc=%s (wanted %d), stderr: %s" % (rc, want, err))
            if want == 2:
                check(name + "-names-json", verb == "render" or ".json" in err, err)
            check(name + "-nothing-left", listing(place) == before_listing,
                  "before %s after %s" % (sorted(before_listing), sorted(listing(place))))


# The writers and the verb that reaches each; a writer whose module is not
# in the build is skipped by name.
WRITERS = [("convert", ext) for ext in
           (".json", ".ai", ".hgl", ".lms", ".pdf", ".svg", ".dxf", ".psd", ".swf", ".tif", ".eps")] + \
          [("play", ".json"), ("filter", ".png"), ("render", ".png")]


def plant(kind, at, victim):
    if kind == "symlink":
        os.symlink(victim, at)
    elif kind == "hardlink":
        os.link(victim, at)
    elif kind == "fifo":
        os.mkfifo(at)


# Options that keep a writer to its one target file.
ONE_FILE = {".svg": ["--set", "separatePages=0"]}


def planted_names():
    outside = os.path.join(WORK, "outside")
    os.mkdir(outside)
    # What one run plants: (at OUT, at OUT.part); each kind meets each name.
    plantings = [("symlink", "hardlink"), ("hardlink", "symlink"), (None, "fifo"), (None, "symlink")]
    for verb, ext in WRITERS:
        before, after = VERBS[verb]
        for at_out, at_part in plantings:
            name = "plant-%s%s-out-%s-part-%s" % (verb, ext, at_out or "none", at_part)
            place = os.path.join(WORK, name)
            os.mkdir(place)
            out = os.path.join(place, "out" + ext)
            victims = {}
            for which, kind in (("out", at_out), ("part", at_part)):
                if kind is None:
                    continue
                victim = os.path.join(outside, name + "-" + which)
                with open(victim, "wb") as f:
                    f.write(b"victim " + which.encode() + b"\n")
                victims[victim] = b"victim " + which.encode() + b"\n"
                plant(kind, out if which == "out" else out + ".part", victim)
            planted = listing(place)
            rc, err = run(*(before + [out] + after + ONE_FILE.get(ext, [])))
            if rc == 2 and "no module writes" in err:
                print("skip %s: no module of this build writes %s" % (name, ext))
                continue
            changed = [v for v, content in victims.items() if open(v, "rb").read() != content]
            check(name + "-victims-unchanged", not changed and all(os.path.isfile(v) for v in victims),
                  "changed: %s; rc=%s %s" % (changed, rc, err))
            now = listing(place)
            if rc == 0:
                ok = now.get("out" + ext, (None,))[0] == stat.S_IFREG
                extra = set(now) - set(planted) - {"out" + ext}
                # The planted OUT is replaced by the new file, never written through.
                ok = ok and not extra and all(now[k] == planted[k] for k in planted if k != "out" + ext)
                check(name + "-writes-only-its-target", ok, "rc=0; before %s after %s" % (sorted(planted), sorted(now)))
            else:
                check(name + "-fails-leaving-nothing", rc == 1 and now == planted,
                      "rc=%s %s; before %s after %s" % (rc, err, sorted(planted), sorted(now)))


output_names()
planted_names()
finish("output names")
