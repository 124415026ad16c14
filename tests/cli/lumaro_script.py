"""What the command-line tests written in Python share: the lumaro under test
with every module, a scratch folder, and the list of checks that failed.

A script is run as `script.py LUMARO MODULE_DIR`."""
import os
import subprocess
import sys
import tempfile

LUMARO, MODULES = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "samples", "sample.json")
failures = []
WORK = None


def start(prefix):
    """Makes the scratch folder the script's files go in."""
    global WORK
    WORK = tempfile.mkdtemp(prefix=prefix)
    return WORK


def check(what, ok, detail=""):
    if not ok:
        failures.append(what + (": " + detail if detail else ""))


def path(name):
    return os.path.join(WORK, name)


def lumaro(*args, timeout=600):
    return subprocess.run([LUMARO, "--modules", MODULES, "--settings", path("settings")] + list(args), cwd=WORK,
                          capture_output=True, text=True, timeout=timeout)
