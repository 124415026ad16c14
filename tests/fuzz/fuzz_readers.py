#!/usr/bin/python3
"""Mutation fuzzing of every reader `lumaro convert` has, over seeds that
independent tools write (ImageMagick, cairo through python3-cairo,
Ghostscript, ezdxf).

usage: fuzz_readers.py LUMARO MODULE_DIR [--mutants N] [--seed S]
                       [--timeout SECONDS] [--jobs N] [--only EXT,EXT] [--keep DIR]
                       [--export-to EXT,EXT] [--export-mutants N]

With --export-to, every mutant that is read (the first N of each seed with
--export-mutants) is exported again from its document to each writer named,
under the same rules: the import-then-export road. The whole table by hand:
  tests/fuzz/fuzz_readers.py build-test/bin/lumaro build-test/modules --mutants 300 \\
      --export-to svg,swf,pdf,LMS,dxf,eps,psd,png,tif,gif,html --jobs 4

LUMARO_SHARD=K/N (K from 1) takes seeds K, K+N, K+2N, ... of the sorted list,
so that CTest runs the shards side by side; unset, all of them.

Each seed is mutated N times (200 by hand; the CTest entry runs a few with a
fixed seed, so that CI sees the same files every time) by byte flips,
interesting values, cut, repeated and inserted runs, and truncation, and each
mutant is converted to a host document. A run passes when lumaro answers with
an exit status of 0, 1 or 2 within the timeout and without a sanitizer
report; a signal, another status, a sanitizer report or a timeout is a
finding, kept in the --keep folder (by default beside the work folder) with
the command that shows it.
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer")


def imagemagick_seeds(folder):
    """Pictures of a few colour kinds from ImageMagick's own generators."""
    convert = "/usr/bin/convert"
    if not os.path.exists(convert):
        return {}
    made = {}
    pictures = {
        "png": ["-size", "24x16", "gradient:red-blue", "-alpha", "set", "-channel", "A", "-evaluate", "set", "60%"],
        "gif": ["-size", "24x16", "plasma:fractal", "-seed", "3", "-colors", "16"],
        "tif": ["-size", "24x16", "gradient:yellow-navy", "-compress", "lzw"],
        "bmp": ["-size", "24x16", "gradient:green-white", "-type", "TrueColor"],
        "jpg": ["-size", "24x16", "gradient:white-black", "-quality", "80"],
        "psd": ["-size", "24x16", "gradient:red-green", "-alpha", "set"],
        "pcx": ["-size", "24x16", "gradient:blue-red"],
        "xpm": ["-size", "12x8", "gradient:red-blue", "-colors", "8"],
        "ppm": ["-size", "24x16", "gradient:cyan-magenta"],
    }
    for ext, args in pictures.items():
        path = os.path.join(folder, "imagemagick." + ext)
        if subprocess.run([convert, "-seed", "5"] + args + [path], capture_output=True).returncode == 0:
            made[ext] = path
    return made


CAIRO_SCRIPT = r"""
import cairo, sys
folder = sys.argv[1]
def draw(surface):
    c = cairo.Context(surface)
    c.set_source_rgb(0.9, 0.1, 0.1); c.rectangle(10, 10, 60, 40); c.fill()
    c.set_source_rgb(0.1, 0.2, 0.8); c.set_line_width(3); c.arc(100, 60, 25, 0, 6.283); c.stroke()
    c.move_to(10, 90); c.curve_to(40, 150, 80, 40, 140, 100); c.stroke()
    g = cairo.LinearGradient(0, 0, 150, 0); g.add_color_stop_rgb(0, 1, 1, 0); g.add_color_stop_rgb(1, 0, 0.5, 0)
    c.set_source(g); c.rectangle(70, 20, 70, 30); c.fill()
    c.set_source_rgb(0, 0, 0); c.select_font_face("DejaVu Sans"); c.set_font_size(12)
    c.move_to(12, 130); c.show_text("Fuzz seed")
    surface.finish()
draw(cairo.PDFSurface(folder + "/cairo.pdf", 160, 160))
draw(cairo.SVGSurface(folder + "/cairo.svg", 160, 160))
ps = cairo.PSSurface(folder + "/cairo.ps", 160, 160); draw(ps)
eps = cairo.PSSurface(folder + "/cairo.eps", 160, 160); eps.set_eps(True); draw(eps)
"""


def cairo_seeds(folder):
    done = subprocess.run(["/usr/bin/python3", "-c", CAIRO_SCRIPT, folder], capture_output=True)
    if done.returncode != 0:
        return {}
    return {ext: os.path.join(folder, "cairo." + ext) for ext in ("pdf", "svg", "ps", "eps")}


POSTSCRIPT = b"""%!PS-Adobe-3.0
%%BoundingBox: 0 0 160 160
newpath 10 10 moveto 80 10 lineto 80 60 lineto closepath 0.8 0.2 0.2 setrgbcolor fill
newpath 100 80 30 0 360 arc 0 0 1 setrgbcolor 2 setlinewidth stroke
/Helvetica findfont 12 scalefont setfont 10 120 moveto 0 setgray (Ghostscript seed) show
showpage
"""


def ghostscript_seeds(folder):
    if shutil.which("gs") is None:
        return {}
    source = os.path.join(folder, "source.ps")
    with open(source, "wb") as f:
        f.write(POSTSCRIPT)
    made = {}
    for device, ext in (("pdfwrite", "pdf"), ("eps2write", "eps"), ("ps2write", "ps")):
        path = os.path.join(folder, "ghostscript." + ext)
        done = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + device,
                               "-sOutputFile=" + path, source], capture_output=True)
        if done.returncode == 0:
            made["gs-" + ext] = path
    return made


EZDXF_SCRIPT = r"""
import ezdxf, sys
folder = sys.argv[1]
for version in ("R12", "R2000", "R2018"):
    doc = ezdxf.new(version)
    space = doc.modelspace()
    doc.layers.add("Shapes")
    space.add_line((0, 0), (40, 20), dxfattribs={"layer": "Shapes"})
    space.add_circle((30, 30), 10)
    space.add_arc((60, 10), 8, 0, 180)
    space.add_text("seed", dxfattribs={"height": 3}).set_placement((5, 50))
    if version != "R12":
        space.add_lwpolyline([(0, 0), (10, 5), (20, 0), (30, 8)])
        space.add_ellipse((50, 50), major_axis=(10, 0), ratio=0.5)
    doc.saveas(folder + "/ezdxf-" + version + ".dxf")
"""


def ezdxf_seeds(folder):
    done = subprocess.run(["/usr/bin/python3", "-c", EZDXF_SCRIPT, folder], capture_output=True)
    if done.returncode != 0:
        return {}
    return {"dxf-" + v: os.path.join(folder, "ezdxf-%s.dxf" % v) for v in ("R12", "R2000", "R2018")}


def extension_of(path):
    return os.path.splitext(path)[1][1:]


INTERESTING = [0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE]
INTERESTING_WIDE = [b"\xff\xff\xff\xff", b"\x00\x00\x00\x00", b"\x7f\xff\xff\xff", b"\x80\x00\x00\x00",
                    b"\x00\x00\x01\x00", b"99999999", b"-1", b"1e999"]


def mutate(data, rng):
    """Between one and eight mutations of kinds that reach parsers' limits."""
    data = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        if not data:
            data += bytes([rng.randrange(256)])
            continue
        at = rng.randrange(len(data))
        kind = rng.randrange(7)
        if kind == 0:
            data[at] ^= 1 << rng.randrange(8)
        elif kind == 1:
            data[at] = rng.choice(INTERESTING)
        elif kind == 2:
            wide = rng.choice(INTERESTING_WIDE)
            data[at:at + len(wide)] = wide
        elif kind == 3:
            del data[at:at + rng.randint(1, 64)]
        elif kind == 4:
            run = data[at:at + rng.randint(1, 64)]
            data[at:at] = run * rng.randint(2, 16)
        elif kind == 5:
            data[at:at] = bytes(rng.randrange(256) for _ in range(rng.randint(1, 32)))
        else:
            del data[rng.randint(len(data) // 4, len(data)):]
    return bytes(data)


def convert_once(lumaro, modules, settings, path, out, timeout):
    """One conversion: its status, why, and whether it wrote `out`."""
    command = [lumaro, "--modules", modules, "--settings", settings, "convert", path, out]
    try:
        done = subprocess.run(command, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return "hang", "no answer within %d s" % timeout, False
    err = done.stderr.decode("utf-8", "replace")
    if any(mark in err for mark in SANITIZER_MARKS):
        why = next(l for l in err.splitlines() if any(m in l for m in SANITIZER_MARKS))
        return "crash", "sanitizer report: " + why, False
    if done.returncode not in (0, 1, 2):
        return "crash", "exit status %d" % done.returncode, False
    # A writer may write a file a page instead of OUT, and names each.
    others = [line[len("wrote "):] for line in done.stdout.decode("utf-8", "replace").splitlines()
              if line.startswith("wrote ")]
    for other in others:
        if os.path.abspath(other) != os.path.abspath(out) and os.path.isfile(other):
            os.remove(other)
    wrote = done.returncode == 0 and os.path.isfile(out)
    if done.returncode == 0 and not wrote and not others:
        return "crash", "exit 0 without a file", False
    return "ok", "", wrote


def run_one(lumaro, modules, settings, path, out, timeout, export_to=()):
    """The mutant read into a document and, when read, that document
    exported again to each writer of `export_to`: what other programs'
    damaged files become must be writable too."""
    status, why, wrote = convert_once(lumaro, modules, settings, path, out, timeout)
    if status != "ok" or not wrote:
        return status, why
    for ext in export_to:
        exported = out + "." + ext
        status, why, _ = convert_once(lumaro, modules, settings, out, exported, timeout)
        if os.path.isdir(exported):
            shutil.rmtree(exported, ignore_errors=True)
        elif os.path.exists(exported):
            os.remove(exported)
        if status != "ok":
            return status, "exported to .%s: %s" % (ext, why)
    return "ok", ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("lumaro")
    parser.add_argument("modules")
    parser.add_argument("--mutants", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=int, default=60)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--only", default="")
    parser.add_argument("--keep", default="")
    parser.add_argument("--export-to", default="", help="writers (svg,swf,pdf,...) each read mutant is exported to")
    parser.add_argument("--export-mutants", type=int, default=-1,
                        help="how many mutants of each seed are exported (all by default)")
    args = parser.parse_args()
    export_to = tuple(e for e in args.export_to.split(",") if e)
    lumaro, modules = os.path.abspath(args.lumaro), os.path.abspath(args.modules)
    work = tempfile.mkdtemp(prefix="fuzz-readers-")
    keep = args.keep or work + "-findings"
    seeds = {}
    for make in (imagemagick_seeds, cairo_seeds, ghostscript_seeds, ezdxf_seeds):
        seeds.update(make(work))
    if args.only:
        wanted = set(args.only.split(","))
        seeds = {k: v for k, v in seeds.items() if k in wanted or extension_of(v) in wanted}
    if not seeds:
        print("skip fuzz: none of the seed tools is installed")
        return 0
    settings = os.path.join(work, "settings")
    k, _, n = os.environ.get("LUMARO_SHARD", "1/1").partition("/")
    jobs = []
    for name, seed_path in sorted(seeds.items())[int(k) - 1::int(n)]:
        ext = extension_of(seed_path)
        # Whether convert reads the seed itself: a reader the build lacks is skipped.
        probe = subprocess.run([lumaro, "--modules", modules, "--settings", settings, "convert", seed_path,
                                os.path.join(work, name + "-probe.json")], capture_output=True, timeout=args.timeout)
        if b"no module imports" in probe.stderr:
            print("skip %s: no module imports .%s" % (name, ext))
            continue
        print("seed %s: %s" % (name, "read" if probe.returncode == 0 else "refused: " +
                                probe.stderr.decode("utf-8", "replace").strip()))
        with open(seed_path, "rb") as f:
            data = f.read()
        rng = random.Random("%d-%s" % (args.seed, name))
        for i in range(args.mutants):
            mutant = os.path.join(work, "%s-%03d.%s" % (name, i, ext))
            with open(mutant, "wb") as f:
                f.write(mutate(data, rng))
            exports = export_to if args.export_mutants < 0 or i < args.export_mutants else ()
            jobs.append((name, mutant, exports))
    findings = []
    counts = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = {pool.submit(run_one, lumaro, modules, settings, mutant, mutant + ".json", args.timeout, exports):
                   (name, mutant) for name, mutant, exports in jobs}
        for future in concurrent.futures.as_completed(futures):
            name, mutant = futures[future]
            status, why = future.result()
            counts.setdefault(name, {"ok": 0, "crash": 0, "hang": 0})[status] += 1
            if status != "ok":
                os.makedirs(keep, exist_ok=True)
                kept = os.path.join(keep, os.path.basename(mutant))
                shutil.copy(mutant, kept)
                findings.append((status, name, kept, why))
                print("FAIL %s %s: %s\n  lumaro --modules %s convert %s out.json" % (status, name, why, modules, kept))
                if why.startswith("exported to ."):
                    print("  lumaro --modules %s convert out.json out.%s" % (modules, why.split(".")[1].split(":")[0]))
            if os.path.exists(mutant + ".json"):
                os.remove(mutant + ".json")
    for name in sorted(counts):
        c = counts[name]
        print("%-14s %4d runs, %d crashes, %d hangs" % (name, sum(c.values()), c["crash"], c["hang"]))
    shutil.rmtree(work, ignore_errors=True)
    print("%d mutants, %d crashes, %d hangs" % (len(jobs), sum(1 for f in findings if f[0] == "crash"),
                                                sum(1 for f in findings if f[0] == "hang")))
    if not jobs:
        print("FAIL no mutant ran")
        return 1
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
