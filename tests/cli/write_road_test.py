#!/usr/bin/python3
"""Every file lumaro writes goes through one road: a temporary beside the
target created with O_EXCL, written through its descriptor and renamed onto
the target, which keeps its mode.

Per writer (each format convert writes, render, the --snapshot side files,
--record, Save Sequences Set, Export Macro Usage):
a first run under strace shows every name the writer creates in the folder
(each with O_EXCL and O_NOFOLLOW); a symlink, a dangling symlink, a hard link and an empty
file are planted at those names and at the target, and a second run must
leave every victim as it was and write a regular file of the user's. Then
the modes of replaced targets, signals during a large export, stale
temporaries, and four exports racing for one name.

usage: write_road_test.py LUMARO MODULE_DIR
"""
import fcntl
import json
import os
import re
import signal
import stat
import subprocess
import time

from lumaro_script import LUMARO, MODULES, SAMPLE, check, finish, lumaro, path, start

WORK = start("write-road-")
FORMATS = ["json", "pdf", "svg", "swf", "lms", "dxf", "png", "tif", "psd", "eps", "bmp", "gif"]
VICTIM_TEXT = "the victim's own bytes\n"
# strace shows the run; the leak checker does not work under it.
TRACED_ENV = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")


def traced(folder, args):
    """Runs lumaro under strace; the names it made in `folder`, and those
    made there without O_EXCL or O_NOFOLLOW."""
    log = os.path.join(WORK, "strace.log")
    subprocess.run(["strace", "-f", "-qq", "-y", "-e", "trace=openat,open,creat,rename,renameat,renameat2", "-o", log,
                    LUMARO, "--modules", MODULES, "--settings", path("settings")] + args,
                   cwd=folder, capture_output=True, env=TRACED_ENV, timeout=600)
    made, loose = set(), []
    for line in open(log, errors="replace"):
        # A name relative to an open folder (strace -y shows its path) or to
        # the current one.
        found = re.search(r'open(?:at)?\((?:AT_FDCWD|\d+)(?:<([^>]*)>)?, "([^"]+)", ([A-Z_|]+)', line)
        if not found or "O_CREAT" not in found.group(3):
            continue
        name = os.path.normpath(os.path.join(found.group(1) or folder, found.group(2)))
        if os.path.dirname(name) != folder:
            continue
        made.add(os.path.basename(name))
        if "O_EXCL" not in found.group(3) or "O_NOFOLLOW" not in found.group(3):
            loose.append(line.strip())
    return made, loose


def plant(folder, names):
    """A symlink, a dangling symlink, a hard link and an empty file, in
    turn, at each name; the victims they lead to."""
    victims = os.path.join(WORK, "victims-" + os.path.basename(folder))
    os.makedirs(victims, exist_ok=True)
    kept = []
    for i, name in enumerate(sorted(names)):
        at = os.path.join(folder, name)
        if os.path.lexists(at):
            os.remove(at)
        victim = os.path.join(victims, "%d-%s" % (i, name))
        kind = i % 4
        if kind == 0:
            open(victim, "w").write(VICTIM_TEXT)
            os.symlink(victim, at)
        elif kind == 1:
            os.symlink(victim, at)  # nothing there: a write through it would make it
        elif kind == 2:
            open(victim, "w").write(VICTIM_TEXT)
            os.link(victim, at)
        else:
            open(at, "w").close()
            os.chmod(at, 0o666)
        kept.append((kind, victim))
    return kept


def victims_unchanged(kept):
    for kind, victim in kept:
        if kind == 1 and os.path.lexists(victim):
            return "a dangling link made " + victim
        if kind in (0, 2) and open(victim).read() != VICTIM_TEXT:
            return victim + " changed"
    return ""


def own_regular_file(target):
    info = os.lstat(target)
    return stat.S_ISREG(info.st_mode) and info.st_uid == os.geteuid()


def writer_case(name, args, target, more=()):
    """One writer: the folder it writes in is its own; `args` run there.
    `more`: names an earlier writer used beside the target, planted too."""
    folder = path(name)
    os.makedirs(folder)
    made, loose = traced(folder, args)
    check(name + ": made something", bool(made), "no file created in " + folder)
    check(name + ": every file created with O_EXCL and O_NOFOLLOW", not loose, "\n  ".join(loose[:4]))
    names = made | {target} | set(more)
    kept = plant(folder, names)
    done = subprocess.run([LUMARO, "--modules", MODULES, "--settings", path("settings")] + args,
                          cwd=folder, capture_output=True, text=True, timeout=600)
    check(name + ": second run", done.returncode == 0, done.stderr[-400:])
    check(name + ": no victim changed", victims_unchanged(kept) == "", victims_unchanged(kept))
    check(name + ": the output is a regular file of the user's", own_regular_file(os.path.join(folder, target)))


for ext in FORMATS:
    writer_case("convert-" + ext, ["convert", SAMPLE, "out." + ext], "out." + ext)
writer_case("render", ["render", SAMPLE, "page.png"], "page.png")

def play_case(name, steps, target, more=(), options=(), after=()):
    with open(path(name + ".json"), "w") as script:
        json.dump(steps, script)
    writer_case(name, list(options) + ["play", SAMPLE, path(name + ".json"), "played.json"] + list(after), target, more)


play_case("snapshot", [{"menu": ["Palettes", "Align..."]}], "played.json", options=["--snapshot", "."])
play_case("record", [{"menu": ["Palettes", "Align..."]}], "steps.json", after=["--record", "steps.json"])
play_case("save sequences set", [
    {"menu": ["Commands", "Sequences..."]}, {"dialog": [120, {"at": [10, 10]}]}, {"dialog": [110, "Batch"]},
    {"dialog": [1]}, {"dialog": [110, {"row": 1, "x": 80}]}, {"dialog": [180, {"menu": "Save Sequences Set..."}]},
    {"file": "set.LMA"}], "set.LMA", more=["set.LMA.part"])
play_case("export macro usage", [{"menu": ["Palettes", "Macros..."]},
                                 {"dialog": [410, {"menu": "Export Macro Usage..."}]}, {"file": "usage.txt"}],
          "usage.txt", more=["usage.txt.partial0", "usage.txt.partial1"])

# Replaced targets keep their mode (0444 too: a read-only file in a folder
# the user may write is replaced as the folder allows, and stays read-only).
# One page: a writer of a file per page writes the target itself.
with open(SAMPLE) as f:
    document = json.load(f)
document["pages"] = document["pages"][:1]
ONE_PAGE = path("one-page.json")
with open(ONE_PAGE, "w") as f:
    json.dump(document, f)
for ext in FORMATS:
    for mode in (0o600, 0o640, 0o700, 0o444):
        target = path("mode-%o.%s" % (mode, ext))
        if os.path.exists(target):
            os.chmod(target, 0o600)
        open(target, "w").write("old")
        os.chmod(target, mode)
        done = lumaro("convert", ONE_PAGE, target)
        now = stat.S_IMODE(os.stat(target).st_mode)
        check("%s %o keeps its mode" % (ext, mode), done.returncode == 0 and now == mode and open(
            target, "rb").read() != b"old", "rc %d, mode %o: %s" % (done.returncode, now, done.stderr[-300:]))

# A large export stopped by a signal leaves the old file and no temporary.
# The picture: a plasma of 1500 x 1500 drawn at four times its size, which
# costs ImageMagick a sixth of the time of one drawn at 6000 x 6000.
big = path("big.png")
subprocess.run(["/usr/bin/convert", "-size", "1500x1500", "-seed", "4", "plasma:fractal", "-scale", "400%",
                "-define", "png:compression-level=1", big], check=True)
signalled = path("signalled")
os.makedirs(signalled)
for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
    target = os.path.join(signalled, "out.tif")
    open(target, "w").write("old")
    run = subprocess.Popen([LUMARO, "--modules", MODULES, "--settings", path("settings"), "convert", big,
                            target], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 300
    while time.time() < deadline and run.poll() is None and not any(
            n.startswith(".out.tif.") for n in os.listdir(signalled)):
        time.sleep(0.01)
    caught = run.poll() is None
    run.send_signal(sig)
    run.wait(timeout=120)
    left = [n for n in os.listdir(signalled) if n != "out.tif"]
    check("%s: stopped while writing" % sig.name, caught and run.returncode == -sig, run.returncode)
    check("%s: old file kept, no temporary" % sig.name, open(target).read() == "old" and not left, left)

# Stale temporaries of the target's own pattern go at the next write; one a
# live writer holds (its lock), and another user's pattern, stay.
stale_folder = path("stale")
os.makedirs(stale_folder)
stale, held, other = (os.path.join(stale_folder, n) for n in (".out.pdf.Ab12Cd", ".out.pdf.Zz99Yy", ".other.pdf.Ab12Cd"))
for name in (stale, held, other):
    open(name, "w").write("half")
    os.utime(name, (time.time() - 3600, time.time() - 3600))
holder = open(held)
fcntl.flock(holder, fcntl.LOCK_EX)
holder_process = subprocess.Popen(["sleep", "60"], pass_fds=(holder.fileno(),))
holder.close()
done = lumaro("convert", SAMPLE, os.path.join(stale_folder, "out.pdf"))
check("stale temporary swept", done.returncode == 0 and not os.path.exists(stale), done.stderr[-300:])
check("held temporary and other names kept", os.path.exists(held) and os.path.exists(other))
holder_process.kill()

# Four exports racing for one .lms name: each answers 0 (the last one's
# file wins) and the file reads back whole.
race = path("race.lms")
runs = [subprocess.Popen([LUMARO, "--modules", MODULES, "--settings", path("settings-%d" % i), "convert",
                          SAMPLE, race], stderr=subprocess.PIPE, text=True) for i in range(4)]
answers = [(r.wait(timeout=600), r.stderr.read()) for r in runs]
check("racing lms exports all answer 0", all(rc == 0 for rc, _ in answers), [e[-200:] for rc, e in answers if rc])
back = lumaro("convert", race, path("race-back.json"))
check("the raced file reads whole", back.returncode == 0, back.stderr[-300:])
check("no temporary left after the race", not [n for n in os.listdir(WORK) if n.startswith(".race.lms.")])
finish("write-road")
