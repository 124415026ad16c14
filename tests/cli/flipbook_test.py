#!/usr/bin/python3
"""Animated GIF objects through lumaro: a GIF made by ImageMagick (frames of
different sizes, disposal methods none, background and previous) is placed
with the Animated GIF tool at (72, 72); the stored object is checked against
the file (its bytes, size, frame count), each frame's render against
ImageMagick's coalesced frame (read with Pillow), a big-endian copy of the
object against the same renders, and bad input (a file that is not a GIF,
damaged object data) against an error or an outline, never a crash.

usage: flipbook_test.py LUMARO MODULE_DIR
"""
import base64
import copy
import json
import os
import random
import struct
import subprocess
import sys
import zlib

import numpy as np
from PIL import Image

from lumaro_script import SAMPLE, check, finish, lumaro, path, start  # noqa: E402

WORK = start("flipbook-")

blank = json.load(open(SAMPLE))
for page in blank["pages"]:
    for layer in page["layers"]:
        layer["objects"] = []
json.dump(blank, open(path("blank.json"), "w"))

# 60 x 40: a red frame that stays, a blue 20 x 10 frame at (5, 5) disposed to
# the background, a green 30 x 20 frame at (20, 12) restored to the previous,
# and a yellow 10 x 10 at (45, 25) with transparent corners.
subprocess.run(["/usr/bin/convert", "-delay", "10",
                "-dispose", "none", "-size", "60x40", "xc:red",
                "-dispose", "background", "(", "-size", "20x10", "xc:blue", "-repage", "60x40+5+5", ")",
                "-dispose", "previous", "(", "-size", "30x20", "xc:lime", "-repage", "60x40+20+12", ")",
                "-dispose", "none", "(", "-size", "10x10", "xc:yellow", "-fill", "none", "-draw",
                "color 0,0 point", "-repage", "60x40+45+25", ")",
                path("anim.gif")], check=True)
subprocess.run(["/usr/bin/convert", path("anim.gif"), "-coalesce", path("coalesced-%d.png")], check=True)
FRAMES = 4
gif_bytes = open(path("anim.gif"), "rb").read()


def place(gif, name, press=(72, 72), release=(72, 72), doc="blank.json"):
    steps = [{"tool": "AnGf"}, {"press": list(press)}, {"move": list(release)}, {"release": list(release)},
             {"file": gif}]
    json.dump(steps, open(path(name + ".json"), "w"))
    return lumaro("play", path(doc), path(name + ".json"), path(name + "-doc.json"))


def objects(doc):
    return [o for p in doc["pages"] for layer in p["layers"] for o in layer["objects"]]


run = place(path("anim.gif"), "place")
check("placing runs", run.returncode == 0, run.stderr)
placed = json.load(open(path("place-doc.json"))) if run.returncode == 0 else {"pages": []}
gifs = [o for o in objects(placed) if o.get("owner") == "AnGf"]
check("one animated GIF object is placed", len(gifs) == 1, str(len(gifs)))
if gifs:
    obj = gifs[0]
    data = base64.b64decode(obj["plugin"])
    words = struct.unpack_from("<26I", data)
    size, width, height, current, count = words[1], words[22], words[23], words[24], words[25]
    check("kind 52", obj["kind"] == 52)
    check("the stored GIF is the file", data[104:104 + size] == gif_bytes)
    check("the block's size", len(data) == 104 + size + 28 * count, "%d %d %d" % (len(data), size, count))
    check("size and frames", (width, height, current, count) == (60, 40, 1, FRAMES), str(words[22:26]))
    check("the frame is the GIF's size in points at the click", obj["frame"] == [72.0, 72.0, 112.0, 132.0],
          str(obj["frame"]))
    entries = [struct.unpack_from("<I4hIII", data, 104 + size + 28 * i) for i in range(count)]
    check("the frames' places", [e[1:5] for e in entries] == [(0, 0, 60, 40), (5, 5, 20, 10), (20, 12, 30, 20),
                                                              (45, 25, 10, 10)], str(entries))
    check("the frames' delays", [e[5] for e in entries] == [10] * FRAMES, str(entries))
    check("the disposal flags", [e[6] & 0x0F for e in entries] == [1, 2, 4, 1], str(entries))



def chain(obj):
    # The objects linked to an object, in order.
    out = []
    while "linkedObject" in obj:
        obj = obj["linkedObject"]
        out.append(obj)
    return out


def paint_pixels(content):
    # A paint object's picture as RGBA: its colour planes and its mask.
    def planes(image):
        return [np.frombuffer(zlib.decompress(base64.b64decode(c["pixels"])), np.uint8).reshape(
            image["height"], image["width"]) for c in image["channels"]]
    rgb = planes(content["image"])
    if content["image"]["mode"] == 2:
        # Indexed: the one plane through the colour table (256 reds, greens, blues).
        table = np.frombuffer(base64.b64decode(content["image"]["colorTable"]), np.uint8).reshape(3, 256)
        rgb = [table[c][rgb[0]] for c in range(3)]
    alpha = planes(content["mask"])[0] if "mask" in content else np.full_like(rgb[0], 255)
    return np.dstack(rgb[:3] + [alpha]).astype(int)


def pil_frames(gif):
    # Each frame as Pillow reads it: place, delay and disposal.
    frames = []
    with Image.open(gif) as im:
        for i in range(im.n_frames):
            im.seek(i)
            frames.append((im.dispose_extent, im.info.get("duration"), im.disposal_method))
    return frames


# Each frame is a paint object tagged with the tool's code, linked to the
# object in order; the entries agree with Pillow's reading of the file.
if gifs:
    linked = chain(gifs[0])
    check("a linked paint object a frame", [(o["kind"], o.get("owner")) for o in linked] == [(55, "AnGf")] * FRAMES,
          str([(o["kind"], o.get("owner")) for o in linked]))
    for i, frame_object in enumerate(linked[:FRAMES]):
        own = path("linked-%d.png" % i)
        subprocess.run(["/usr/bin/convert", path("anim.gif") + "[%d]" % i, "+repage", own], check=True)
        expected = np.array(Image.open(own).convert("RGBA")).astype(int)
        ours = paint_pixels(frame_object["content"])
        e = entries[i]
        check("linked frame %d lies where its frame does" % (i + 1),
              frame_object["frame"] == [72.0 + e[2], 72.0 + e[1], 72.0 + e[2] + e[4], 72.0 + e[1] + e[3]],
              str(frame_object["frame"]))
        shown = expected[..., 3] > 0
        same = ours.shape == expected.shape and np.array_equal(ours[..., 3] > 0, shown) and \
            np.abs(ours[..., :3][shown] - expected[..., :3][shown]).max() <= 1
        check("linked frame %d holds ImageMagick's frame by itself" % (i + 1), same)
    pil = pil_frames(path("anim.gif"))
    check("Pillow reads as many frames", len(pil) == count, str(len(pil)))
    for i, (extent, duration, disposal) in enumerate(pil[:count]):
        e = entries[i]
        check("frame %d's place as Pillow reads it" % (i + 1),
              (e[1], e[2], e[1] + e[3], e[2] + e[4]) == extent, "%s %s" % (e, extent))
        check("frame %d's delay as Pillow reads it" % (i + 1), e[5] * 10 == duration, "%s %s" % (e, duration))
        flag = {0: 0, 1: 1, 2: 2, 3: 4}[disposal]
        check("frame %d's disposal as Pillow reads it" % (i + 1), e[6] & 0x07 == flag, "%s %s" % (e, disposal))


# A drag only moves the corner: to the dragged rectangle's top-left; a
# move of a pixel or two is a click.
for name, press, release, frame in (("drag", (150, 150), (100, 120), [120.0, 100.0, 160.0, 160.0]),
                                    ("nudge", (150, 150), (152, 151), [150.0, 150.0, 190.0, 210.0])):
    run = place(path("anim.gif"), name, press, release)
    check(name + " runs", run.returncode == 0, run.stderr)
    if run.returncode == 0:
        frames = [o["frame"] for o in objects(json.load(open(path(name + "-doc.json")))) if o.get("owner") == "AnGf"]
        check(name + " places the corner", frames == [frame], str(frames))


# Placing is one undo step: undoing it leaves the page empty (no frame
# object comes back onto the layer), redoing it brings the object back with
# its frames.
for name, extra, expected in (("undone", [{"undo": 1}], []),
                              ("redone", [{"undo": 1}, {"redo": 1}], [(52, "AnGf", FRAMES)])):
    steps = [{"tool": "AnGf"}, {"press": [72, 72]}, {"move": [72, 72]}, {"release": [72, 72]},
             {"file": path("anim.gif")}] + extra
    json.dump(steps, open(path(name + ".json"), "w"))
    run = lumaro("play", path("blank.json"), path(name + ".json"), path(name + "-doc.json"))
    check(name + " runs", run.returncode == 0, run.stderr)
    if run.returncode == 0:
        left = [(o["kind"], o.get("owner"), len(chain(o))) for o in objects(json.load(open(path(name + "-doc.json"))))]
        check("placing " + name + " leaves the GIF object as expected", left == expected, str(left))


# On a locked layer nothing is asked and nothing placed: the file answer
# finds no dialog to take it.
locked = copy.deepcopy(blank)
for page in locked["pages"]:
    for layer in page["layers"]:
        layer["locked"] = True
json.dump(locked, open(path("locked-layer.json"), "w"))
run = place(path("anim.gif"), "locked", doc="locked-layer.json")
check("a locked layer asks for no file", run.returncode != 0 and "no file dialog took" in run.stderr, run.stderr)


def with_frame(doc, frame, big_endian=False):
    doc = copy.deepcopy(doc)
    for o in objects(doc):
        if o.get("owner") != "AnGf":
            continue
        data = bytearray(base64.b64decode(o["plugin"]))
        struct.pack_into("<I", data, 96, frame)
        if big_endian:
            size, count = struct.unpack_from("<I", data, 4)[0], struct.unpack_from("<I", data, 100)[0]
            header = struct.unpack_from("<26I", data)
            struct.pack_into(">26I", data, 0, *header)
            for i in range(count):
                at = 104 + size + 28 * i
                struct.pack_into(">I4hIIII", data, at, *struct.unpack_from("<I4hIIII", data, at))
            o["byteOrder"] = "big"
        o["plugin"] = base64.b64encode(bytes(data)).decode()
    return doc


def render(doc, name):
    json.dump(doc, open(path(name + ".json"), "w"))
    run = lumaro("render", path(name + ".json"), path(name + ".png"), "--dpi", "72")
    check("render " + name, run.returncode == 0, run.stderr)
    if run.returncode != 0:
        return None
    return np.array(Image.open(path(name + ".png")).convert("RGB"))[72:112, 72:132].astype(int)


def coalesced(n):
    # The coalesced frame over the white page.
    frame = Image.open(path("coalesced-%d.png" % (n - 1))).convert("RGBA")
    page = Image.new("RGBA", frame.size, (255, 255, 255, 255))
    return np.array(Image.alpha_composite(page, frame).convert("RGB")).astype(int)


if gifs:
    for n in range(1, FRAMES + 1):
        ours = render(with_frame(placed, n), "frame-%d" % n)
        if ours is None:
            continue
        diff = np.abs(ours - coalesced(n)).max()
        check("frame %d equals ImageMagick's coalesced frame" % n, diff <= 1, "difference %d" % diff)
        big = render(with_frame(placed, n, big_endian=True), "big-%d" % n)
        check("big-endian frame %d draws the same" % n, big is not None and np.array_equal(big, ours))
    # The object draws through its frame objects: frame 1's red turned
    # magenta in its own colour table shows in frame 4, the stored GIF as it
    # was; without its frame objects it draws from the stored GIF.
    recoloured = with_frame(placed, FRAMES)
    for o in objects(recoloured):
        if o.get("owner") == "AnGf":
            image = o["linkedObject"]["content"]["image"]
            table = np.frombuffer(base64.b64decode(image["colorTable"]), np.uint8).reshape(3, 256).copy()
            red = (table[0] == 255) & (table[1] == 0) & (table[2] == 0)
            table[2][red] = 255
            image["colorTable"] = base64.b64encode(table.tobytes()).decode()
    ours = render(recoloured, "recoloured")
    if ours is not None:
        expected = coalesced(FRAMES)
        was_red = (expected == [255, 0, 0]).all(axis=2)
        expected[was_red] = [255, 0, 255]
        check("a frame object's own colours are drawn", was_red.any() and np.abs(ours - expected).max() <= 1,
              "difference %d" % np.abs(ours - expected).max())
    for n in range(1, FRAMES + 1):
        unlinked = with_frame(placed, n)
        for o in objects(unlinked):
            o.pop("linkedObject", None)
        ours = render(unlinked, "unlinked-%d" % n)
        if ours is not None:
            diff = np.abs(ours - coalesced(n)).max()
            check("frame %d without frame objects equals the coalesced frame" % n, diff <= 1, "difference %d" % diff)
    # Above N nothing is drawn: the page stays white.
    above = render(with_frame(placed, FRAMES + 1), "above")
    check("a frame above N draws nothing", above is not None and (above == 255).all())
    # Data whose sizes disagree with its block draws the outline only.
    damaged = copy.deepcopy(placed)
    for o in objects(damaged):
        if o.get("owner") == "AnGf":
            data = bytearray(base64.b64decode(o["plugin"]))
            struct.pack_into("<I", data, 100, 5000)
            o["plugin"] = base64.b64encode(bytes(data)).decode()
    outline = render(damaged, "damaged")
    if outline is not None:
        check("damaged data draws an outline", outline[20, 0].max() < 128 and (outline[20, 30] == 255).all(),
              str(outline[20, :3].tolist()))

# Playing: the object's edit (here asked at a point; a double click with
# the selection tool asks the same) shows it, then frames 1..N in order,
# each a snapshot of the page; frame 1 is current after.
if gifs:
    steps = [{"edit": [90, 90]}]
    json.dump(steps, open(path("play.json"), "w"))
    os.makedirs(path("snaps"))
    run = lumaro("--snapshot", path("snaps"), "play", path("place-doc.json"), path("play.json"), path("played.json"))
    check("playing runs", run.returncode == 0, run.stderr)
    shots = sorted(f for f in os.listdir(path("snaps")) if f.endswith("-flipbook-frame.png"))
    check("the object and then each frame are shown", len(shots) == FRAMES + 1, str(shots))
    for n, shot in enumerate(shots[1:], start=1):
        shown = np.array(Image.open(path("snaps/" + shot)).convert("RGB"))[72:112, 72:132].astype(int)
        diff = np.abs(shown - coalesced(n)).max()
        check("played frame %d is the coalesced frame" % n, diff <= 1, "difference %d" % diff)
    if run.returncode == 0:
        played = [o for o in objects(json.load(open(path("played.json")))) if o.get("owner") == "AnGf"]
        words = struct.unpack_from("<26I", base64.b64decode(played[0]["plugin"]))
        check("frame 1 is current after playing", words[24] == 1, str(words[24]))
        check("the linked frames are read and saved again", [paint_pixels(o["content"]).tolist() for o in chain(
            played[0])] == [paint_pixels(o["content"]).tolist() for o in chain(gifs[0])])
    json.dump([{"double-click": [90, 90]}], open(path("double.json"), "w"))
    os.makedirs(path("double-snaps"))
    run = lumaro("--snapshot", path("double-snaps"), "play", path("place-doc.json"), path("double.json"),
                 path("double-doc.json"))
    check("a double click plays it too", run.returncode == 0 and len(os.listdir(path("double-snaps"))) == FRAMES + 1,
          run.stderr)
    json.dump([{"edit": [400, 400]}], open(path("nothing.json"), "w"))
    run = lumaro("play", path("place-doc.json"), path("nothing.json"), path("nothing-doc.json"))
    check("an edit where no object is fails", run.returncode == 1 and "no object there" in run.stderr, run.stderr)

# The web export writes the stored GIF as it is: every frame stays.
if gifs:
    os.makedirs(path("web"))
    run = lumaro("convert", path("place-doc.json"), path("web/site.html"))
    check("web export runs", run.returncode == 0, run.stderr)
    written = [os.path.join(d, f) for d, _, fs in os.walk(path("web")) for f in fs if f.endswith(".gif")]
    check("the stored GIF is written unchanged", [open(w, "rb").read() for w in written] == [gif_bytes],
          str(written))
    if written:
        frames = subprocess.run(["/usr/bin/identify", written[0]], capture_output=True, text=True).stdout
        check("ImageMagick reads its frames", len(frames.splitlines()) == FRAMES, frames)

# Import: one page per frame, of the GIF's size, each with its frame at its
# place, as ImageMagick reads the frame by itself.
run = lumaro("convert", "--importer", "flipbook", path("anim.gif"), path("imported.json"))
check("import runs", run.returncode == 0, run.stderr)
if run.returncode == 0:
    imported = json.load(open(path("imported.json")))
    check("a page a frame, of the GIF's size", [p["rect"] for p in imported["pages"]] == [[0.0, 0.0, 40.0, 60.0]] * FRAMES,
          str([p["rect"] for p in imported["pages"]]))
    places = [(0, 0), (5, 5), (20, 12), (45, 25)]
    for n in range(1, FRAMES + 1):
        own = path("own-%d.png" % n)
        subprocess.run(["/usr/bin/convert", path("anim.gif") + "[%d]" % (n - 1), "+repage", own], check=True)
        frame = Image.open(own).convert("RGBA")
        page = Image.new("RGBA", frame.size, (255, 255, 255, 255))
        expected = np.array(Image.alpha_composite(page, frame).convert("RGB")).astype(int)
        run = lumaro("render", path("imported.json"), path("page-%d.png" % n), "--page", str(n))
        check("render page %d" % n, run.returncode == 0, run.stderr)
        if run.returncode != 0:
            continue
        x, y = places[n - 1]
        ours = np.array(Image.open(path("page-%d.png" % n)).convert("RGB")).astype(int)
        region = ours[y:y + frame.height, x:x + frame.width]
        diff = np.abs(region - expected).max()
        check("page %d holds frame %d" % (n, n), diff <= 1, "difference %d" % diff)
# The raster module stays the GIF's first importer: a page a frame too,
# but each holding the frame's picture alone, on a page of that picture's
# size rather than all on the GIF's.
run = lumaro("convert", path("anim.gif"), path("plain.json"))
plain = json.load(open(path("plain.json")))["pages"] if run.returncode == 0 else []
check("a plain convert keeps its importer", len(plain) == FRAMES and
      any(p["rect"] != [0.0, 0.0, 40.0, 60.0] for p in plain) and
      all([len(layer["objects"]) for layer in p["layers"]] == [1] for p in plain),
      run.stderr or str([(p["rect"], [len(layer["objects"]) for layer in p["layers"]]) for p in plain]))
open(path("text.gif"), "wb").write(b"not a picture at all")
run = lumaro("convert", "--importer", "flipbook", path("text.gif"), path("text.json"))
check("importing what is not a GIF fails", run.returncode == 1 and not os.path.exists(path("text.json")), run.stderr)

# A file that is not a GIF: an error, and nothing placed.
open(path("not.gif"), "wb").write(b"PNG but not really" * 10)
run = place(path("not.gif"), "not")
check("a file that is not a GIF is refused", "-9873" in run.stdout + run.stderr, run.stdout + run.stderr)
if os.path.exists(path("not-doc.json")):
    check("nothing placed for it", not objects(json.load(open(path("not-doc.json")))))

# Damaged GIFs are outside input: with bytes flipped at a few places they
# are placed (a linked frame an entry) or refused, and imported or refused,
# never a crash.
rng = random.Random(175)
for k in range(7):
    damaged_gif = bytearray(gif_bytes)
    if k == 6:
        # A flip in the first frame's delay leaves a sound GIF: it is placed.
        damaged_gif[gif_bytes.index(b"\x21\xf9\x04") + 4] ^= 0x40
    else:
        for _ in range(3):
            damaged_gif[rng.randrange(6, len(damaged_gif))] ^= rng.randrange(1, 256)
    name = "flipped-%d" % k
    open(path(name + ".gif"), "wb").write(bytes(damaged_gif))
    for what, run in (("placed", place(path(name + ".gif"), name)),
                      ("imported", lumaro("convert", "--importer", "flipbook", path(name + ".gif"),
                                          path(name + "-imported.json")))):
        sane = run.returncode in (0, 1) and "Sanitizer" not in run.stderr and "runtime error" not in run.stderr
        check("%s is %s or refused" % (name, what), sane, run.stderr[-800:])
    placed_gifs = []
    if os.path.exists(path(name + "-doc.json")):
        placed_gifs = [o for o in objects(json.load(open(path(name + "-doc.json")))) if o.get("owner") == "AnGf"]
    for o in placed_gifs:
        stored = struct.unpack_from("<I", base64.b64decode(o["plugin"]), 100)[0]
        check(name + ": a linked frame an entry", len(chain(o)) == stored, "%d %d" % (len(chain(o)), stored))
    if k == 6:
        check(name + " is placed", len(placed_gifs) == 1 and len(chain(placed_gifs[0])) == FRAMES, str(placed_gifs)[:200])

# Linking stays within bounds: a GIF of more than 1000 frames, or of frames
# of more pixels in all than the drawing limit, is refused (-108) and nothing
# of it stays in the document.
# (Pillow writes the long one: ImageMagick takes minutes over a thousand frames.)
long_frames = [Image.new("RGB", (1, 1), (255, 0, 0) if i % 2 == 0 else (0, 0, 255)) for i in range(1001)]
long_frames[0].save(path("long.gif"), save_all=True, append_images=long_frames[1:], duration=10)
subprocess.run(["/usr/bin/convert", "-size", "3400x3400", "xc:red", "xc:blue", "xc:lime", path("wide.gif")],
               check=True)
# At the bound a GIF is placed, and its thousand linked frames are read and
# saved again with the document.
long_frames[0].save(path("most.gif"), save_all=True, append_images=long_frames[1:1000], duration=10)
run = place(path("most.gif"), "most")
check("a thousand frames are placed", run.returncode == 0, run.stderr)
if run.returncode == 0:
    json.dump([{"edit": [72.5, 72.5]}], open(path("most-play.json"), "w"))
    run = lumaro("play", path("most-doc.json"), path("most-play.json"), path("most-played.json"))
    check("a thousand frames are played", run.returncode == 0, run.stderr)
    sys.setrecursionlimit(20000)  # a frame a level of nesting
    if run.returncode == 0:
        most = [o for o in objects(json.load(open(path("most-played.json")))) if o.get("owner") == "AnGf"]
        check("a thousand linked frames stay", len(most) == 1 and len(chain(most[0])) == 1000,
              str(len(chain(most[0]))) if most else "no object")
for name in ("long", "wide"):
    run = place(path(name + ".gif"), name)
    # The refused placing ends the play at it: nothing is written.
    check(name + " is refused", run.returncode == 1 and "-108" in run.stdout + run.stderr, run.stdout + run.stderr)
    check(name + " leaves nothing", not os.path.exists(path(name + "-doc.json")))

finish("flipbook")
