#!/usr/bin/python3
"""One interpreter for the Python calls of a command-line test (lib.sh's
`py`): each call runs as `/usr/bin/python3 ARGS` would (a script, -c CODE or
- with the code given), in the caller's folder and environment, with its own
standard output and error and exit status, but the libraries it imports
(ezdxf, PIL, numpy, yaswfp) are loaded once for the whole test instead of
once a call. The test's own helper modules are loaded afresh by every call.

usage: python_calls.py FOLDER, where lib.sh makes the FIFOs `in` and `out`:
a line on `in` asks for the call described in FOLDER/request (NUL-parted:
the folder to run in, whether standard error goes with standard output, the
arguments), with its environment in FOLDER/env (as `env -0` prints it) and,
for -, its code in FOLDER/script; the exit status comes back as a line on
`out` once FOLDER/stdout and FOLDER/stderr hold what the call printed.
"""
import ctypes
import os
import runpy
import signal
import sys
import traceback
import warnings

FOLDER = sys.argv[1]
BASE_PATH = sys.path[1:]
WARNINGS = warnings.filters[:]


def libraries_only():
    """Forgets the modules a call loaded from outside the system's
    libraries, so that the next call loads the test's own helpers afresh
    (this interpreter's own __main__ stays)."""
    for name, module in list(sys.modules.items()):
        where = getattr(module, "__file__", None) or ""
        if where and not where.startswith("/usr/") and name != "__main__":
            del sys.modules[name]


def run(args):
    """Runs one call as the interpreter would; its exit status."""
    try:
        if args[0] == "-c":
            sys.argv = ["-c"] + args[2:]
            sys.path = [""] + BASE_PATH
            exec(compile(args[1], "<string>", "exec"), {"__name__": "__main__", "__builtins__": __builtins__})
        elif args[0] == "-":
            sys.argv = ["-"] + args[1:]
            sys.path = [""] + BASE_PATH
            with open(os.path.join(FOLDER, "script")) as script:
                code = script.read()
            exec(compile(code, "<stdin>", "exec"), {"__name__": "__main__", "__builtins__": __builtins__})
        else:
            sys.argv = list(args)
            sys.path = [os.path.dirname(os.path.abspath(args[0]))] + BASE_PATH
            runpy.run_path(args[0], run_name="__main__")
        return 0
    except SystemExit as done:
        if done.code is None:
            return 0
        if isinstance(done.code, int):
            return done.code & 0xFF
        print(done.code, file=sys.stderr)
        return 1
    except BaseException as error:  # as the interpreter does: the traceback, status 1
        # From the call's own code on: the frames of this interpreter's
        # loop and of runpy are not the call's.
        frames = error.__traceback__
        while frames is not None and frames.tb_frame.f_code.co_filename in (__file__, runpy.__file__):
            frames = frames.tb_next
        traceback.print_exception(type(error), error, frames)
        return 1


def serve_one():
    with open(os.path.join(FOLDER, "request"), "rb") as request:
        fields = [f.decode("utf-8", "surrogateescape") for f in request.read().split(b"\0")[:-1]]
    folder, merged, args = fields[0], fields[1] == "1", fields[2:]
    with open(os.path.join(FOLDER, "env"), "rb") as env:
        pairs = [p.decode("utf-8", "surrogateescape").split("=", 1) for p in env.read().split(b"\0") if b"=" in p]
    os.environ.clear()
    os.environ.update(dict(pairs))
    os.chdir(folder)
    warnings.filters[:] = WARNINGS
    out = os.open(os.path.join(FOLDER, "stdout"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    err = out if merged else os.open(os.path.join(FOLDER, "stderr"), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    if merged:
        open(os.path.join(FOLDER, "stderr"), "w").close()
    null = os.open(os.devnull, os.O_RDONLY)
    saved = [os.dup(fd) for fd in (0, 1, 2)]
    for fd, target in ((0, null), (1, out), (2, err)):
        os.dup2(target, fd)
    try:
        status = run(args)
    finally:
        for stream in (sys.stdout, sys.stderr):
            try:
                stream.flush()
            except (OSError, ValueError):
                pass
        for fd, kept in zip((0, 1, 2), saved):
            os.dup2(kept, fd)
            os.close(kept)
        for fd in {out, err, null}:
            os.close(fd)
        libraries_only()
    return status


def main():
    # The interpreter goes with the test that started it.
    ctypes.CDLL(None).prctl(1, int(signal.SIGTERM))  # PR_SET_PDEATHSIG
    with open(os.path.join(FOLDER, "in")) as requests, open(os.path.join(FOLDER, "out"), "w") as answers:
        for _ in requests:
            answers.write("%d\n" % serve_one())
            answers.flush()


if __name__ == "__main__":
    main()
