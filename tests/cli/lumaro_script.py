"""What the command-line tests written in Python share: the lumaro under test
with every module, a scratch folder, and the list of checks that failed.

A script is run as `script.py LUMARO MODULE_DIR`."""
import os
import shutil
import subprocess
import sys
import tempfile

LUMARO, MODULES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "samples", "sample.json")
failures = []
passes = 0
WORK = None


def start(prefix):
    """Makes the scratch folder the script's files go in."""
    global WORK
    WORK = tempfile.mkdtemp(prefix=prefix)
    return WORK


def check(what, ok, detail=""):
    """Counts a check; a failed one is said at once, with what was seen."""
    global passes
    if ok:
        passes += 1
    else:
        failures.append(what + (": " + str(detail) if detail else ""))
        print("FAIL " + failures[-1], flush=True)
    return ok


def finish(name):
    """Ends the script: the scratch folder of a failed run is kept for a look.
    A run that checked nothing has failed too."""
    print("%s: %d passed, %d failed" % (name, passes, len(failures)))
    if failures or passes == 0:
        if WORK:
            print("kept in " + WORK)
        sys.exit(1)
    if WORK:
        shutil.rmtree(WORK, ignore_errors=True)
    sys.exit(0)


def path(name):
    return os.path.join(WORK, name)


def lumaro(*args, timeout=600, settings=None):
    """A run with the script's preferences folder, or `settings` (a run of its own)."""
    return subprocess.run([LUMARO, "--modules", MODULES, "--quiet", "--settings", settings or path("settings")] + list(args),
                          cwd=WORK, capture_output=True, text=True, timeout=timeout)
