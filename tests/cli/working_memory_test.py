#!/usr/bin/python3
"""The working memory of a conversion, every module loaded: a 12000 x 12000
PNG of zeros (half a megabyte) converts to TIFF and to a document within
1 GB, and beyond the bound (LUMARO_WORKING_MEMORY_MB) a picture or a
document file is refused with the numbers before it is decoded or parsed,
leaving nothing. Outputs read by libtiff's tiffinfo and Python's json.

usage: working_memory_test.py LUMARO MODULE_DIR
"""
import json
import os
import re
import struct
import subprocess
import zlib

from lumaro_script import LUMARO, MODULES, check, finish, path, start  # noqa: E402

WORK = start("working-memory-")
SIDE = 12000
LIMIT_KB = 1000 * 1000
# The address sanitizer's shadow memory and quarantine add about half to
# what the program itself holds; its build is held to that much more.
SANITIZED = b"libasan" in subprocess.run(["ldd", LUMARO], capture_output=True).stdout
if SANITIZED:
    LIMIT_KB = LIMIT_KB * 3 // 2


def run(*args, memory=None):
    """lumaro with the setting given (or none); answers (status, stderr, peak KB)."""
    stats = path("time.txt")
    env = {k: v for k, v in os.environ.items() if k != "LUMARO_WORKING_MEMORY_MB"}
    if memory is not None:
        env["LUMARO_WORKING_MEMORY_MB"] = str(memory)
    done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", stats, LUMARO, "--modules", MODULES, "--quiet",
                           "--settings", path("settings")] + list(args), cwd=WORK, env=env, capture_output=True,
                          text=True, timeout=900)
    with open(stats) as f:
        peak = int(f.read().strip().splitlines()[-1])
    return done.returncode, done.stderr.strip(), peak


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


# The picture: RGB, every row a filter byte and zeros, deflated as one stream.
packer = zlib.compressobj(9)
row = bytes(1 + 3 * SIDE)
data = b"".join(packer.compress(row) for _ in range(SIDE)) + packer.flush()
with open(path("zero.png"), "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIDE, SIDE, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", data) + chunk(b"IEND", b""))

# Within the bound: the picture, and the one copy the TIFF writer makes.
status, err, peak = run("convert", path("zero.png"), path("zero.tif"))
if check("the PNG converts to TIFF", status == 0, err):
    check("to TIFF within %d KB" % LIMIT_KB, peak < LIMIT_KB, "%d KB" % peak)
    info = subprocess.run(["/usr/bin/tiffinfo", path("zero.tif")], capture_output=True, text=True).stdout
    check("tiffinfo reads the TIFF at its size",
          "Image Width: %d Image Length: %d" % (SIDE, SIDE) in info and "Samples/Pixel: 3" in info, info)
if os.path.exists(path("zero.tif")):
    os.remove(path("zero.tif"))  # 432 MB the runs after it need not keep
status, err, peak = run("convert", path("zero.png"), path("zero.json"))
if check("the PNG converts to a document", status == 0, err):
    check("to a document within %d KB" % LIMIT_KB, peak < LIMIT_KB, "%d KB" % peak)
    objects = [o for layer in json.load(open(path("zero.json")))["pages"][0]["layers"] for o in layer["objects"]]
    check("the document holds the picture at its size",
          [(o["content"]["image"]["width"], o["content"]["image"]["height"]) for o in objects] == [(SIDE, SIDE)])

# Beyond the bound: refused with the numbers, nothing written.
NUMBERS = ("12000 x 12000 pixels and the copy {} take 864000000 bytes; a conversion may take at most {} bytes "
           "(LUMARO_WORKING_MEMORY_MB={})).")
cases = [
    ("reading the picture", path("zero.png"), "small.json", 512,
     "zero.png: Could not open the file because the image is too large (" +
     NUMBERS.format("a writer makes", 512 << 20, 512)),
    ("writing the picture", path("zero.json"), "small.tif", 600,
     "small.tif: Could not export the image because the image is too large (" +
     NUMBERS.format("the writer makes", 600 << 20, 600)),
]
for name, source, target, memory, said in cases:
    if not os.path.exists(source):
        continue
    status, err, _ = run("convert", source, path(target), memory=memory)
    check(name + " beyond the bound is refused with the numbers", status == 1 and err.endswith(said), err)
    check(name + " beyond the bound leaves nothing", not os.path.exists(path(target)))

# A document file whose reading would pass the bound (three times its size)
# is refused by its size before it is read, at little cost.
with open(path("large.json"), "wb") as f:
    f.truncate(400 * 1000 * 1000)  # sparse: nothing is written
status, err, peak = run("convert", path("large.json"), path("large.pdf"))
check("a 400 MB document is refused with its size and the bound", status == 1 and re.search(
    r"large\.json: the file holds 400000000 bytes, more than the 341 MiB a document file may hold \(its reading "
    r"takes 3 times its size, and a conversion may take at most 1073741824 bytes "
    r"\(LUMARO_WORKING_MEMORY_MB=1024\)\)$", err) is not None, err)
check("the refusal costs little memory", peak < 300 * 1000, "%d KB" % peak)
check("the refusal leaves nothing", not os.path.exists(path("large.pdf")))

finish("working-memory")
