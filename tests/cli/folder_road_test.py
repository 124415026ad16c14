#!/usr/bin/python3
"""Every folder lumaro writes files into is made, or taken over only when it
is a real folder of the user's: a link planted at the name of an export's
folder (the HTML set's OUT/, its pictures' OUT/_res/, the --snapshot
folder; the SVG pictures' folder in svg_pictures_test.sh) or another user's folder there is refused
with a clear message, exit 1, and whatever it leads to keeps its bytes; a
--settings folder of another user's is refused too.

usage: folder_road_test.py LUMARO MODULE_DIR
"""
import os
import shutil

from lumaro_script import SAMPLE, check, finish, lumaro, path, start

WORK = start("folder-road-")
VICTIM_TEXT = "the victim's own bytes\n"


def victim_folder(name):
    """A folder of the user's elsewhere, holding files at every name an export might use."""
    folder = path("victim-" + name)
    os.makedirs(folder)
    for leaf in ("out.html", "out.svg", "index.html", "picture.png"):
        with open(os.path.join(folder, leaf), "w") as f:
            f.write(VICTIM_TEXT)
    return folder


def untouched(folder):
    names = sorted(os.listdir(folder))
    if names != ["index.html", "out.html", "out.svg", "picture.png"]:
        return "the victim folder now holds " + ", ".join(names)
    for leaf in names:
        if open(os.path.join(folder, leaf)).read() != VICTIM_TEXT:
            return leaf + " changed"
    return ""


def refused(name, args, planted, expected):
    """`planted` (relative to the case's folder) is a link to a victim folder;
    the run must fail naming the reason and leave the victim as it was."""
    case = path(name)
    os.makedirs(os.path.dirname(os.path.join(case, planted)), exist_ok=True)
    victim = victim_folder(name)
    os.symlink(victim, os.path.join(case, planted))
    done = lumaro(*[a.replace("CASE", case) for a in args])
    check(name + ": refused", done.returncode == 1, "exit %d: %s" % (done.returncode, done.stderr[-300:]))
    check(name + ": says why", expected in done.stderr, done.stderr[-300:])
    check(name + ": no victim changed", untouched(victim) == "", untouched(victim))


LINK = "a link is in the way"
refused("html-folder", ["convert", SAMPLE, "CASE/out.html"], "out", LINK)
refused("html-pictures", ["convert", SAMPLE, "CASE/out.html"], "out/_res", LINK)
refused("html-pictures-beside", ["convert", SAMPLE, "CASE/out.html", "--set", "bCreateFolder=0"], "out_res", LINK)
refused("snapshot", ["--snapshot", "CASE/shots", "convert", SAMPLE, "CASE/x.json"], "shots", LINK)

# Another user's folder at the name (a shared folder's planted OUT/) is not
# written into.
if os.geteuid() == 0:
    case = path("html-foreign")
    os.makedirs(os.path.join(case, "out"))
    os.chown(os.path.join(case, "out"), 4321, 4321)
    os.chmod(os.path.join(case, "out"), 0o777)
    done = lumaro("convert", SAMPLE, os.path.join(case, "out.html"))
    check("html-foreign: refused", done.returncode == 1, done.stderr[-300:])
    check("html-foreign: says why", "belongs to another user" in done.stderr, done.stderr[-300:])
    check("html-foreign: nothing written into it", os.listdir(os.path.join(case, "out")) == [],
          ", ".join(os.listdir(os.path.join(case, "out"))))

    # A settings folder of another user's, open to everyone, is refused:
    # nothing is read from it or written into it.
    shared = path("foreign-settings")
    os.makedirs(shared)
    os.chown(shared, 4321, 4321)
    os.chmod(shared, 0o777)
    done = lumaro("convert", SAMPLE, path("from-foreign.json"), settings=shared)
    check("foreign settings: refused", done.returncode == 1, done.stderr[-300:])
    check("foreign settings: says why", "belongs to another user" in done.stderr, done.stderr[-300:])
    check("foreign settings: nothing written into it", os.listdir(shared) == [], ", ".join(os.listdir(shared)))

# A bare name makes its folder in the current one, as a path does: a link
# planted there is refused too.
victim = victim_folder("bare-name")
os.symlink(victim, path("bare"))
done = lumaro("convert", SAMPLE, "bare.html")
check("bare-name: refused", done.returncode == 1, done.stderr[-300:])
check("bare-name: says why", LINK in done.stderr, done.stderr[-300:])
check("bare-name: no victim changed", untouched(victim) == "", untouched(victim))

# A folder of the user's already there is taken over: a second export into
# it works as the first did.
case = path("html-again")
os.makedirs(case)
for run in (1, 2):
    done = lumaro("convert", SAMPLE, os.path.join(case, "out.html"))
    check("html-again: run %d" % run, done.returncode == 0, done.stderr[-300:])
check("html-again: the set is in its folder", os.path.isfile(os.path.join(case, "out", "out.html")))
shutil.rmtree(case)

finish("folder road")
