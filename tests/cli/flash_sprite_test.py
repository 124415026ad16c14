#!/usr/bin/python3
"""An animated GIF object exported in player mode (--set 2049=1): a sprite
of its frames, each a lossless bitmap of the frame's colour, driven by
DoAction tags of the main timeline at the frames the delays give; read back
with yaswfp and zlib, not our own reader.

usage: flash_sprite_test.py LUMARO MODULE_DIR
"""
import base64
import json
import os
import subprocess
import struct
import sys
import zlib

try:
    from yaswfp import swfparser
except ImportError:
    print("skip: python3-yaswfp is not installed")
    sys.exit(0)

from lumaro_script import SAMPLE, check, finish, lumaro, path, start  # noqa: E402

WORK = start("flash-sprite-")

blank = json.load(open(SAMPLE))
blank["pages"] = blank["pages"][:1]
blank["pages"][0]["layers"] = blank["pages"][0]["layers"][:1]
blank["pages"][0]["layers"][0]["objects"] = []
json.dump(blank, open(path("blank.json"), "w"))
# Red for 0.2 s, green for 0.4 s, blue for 0.2 s: frame ends at 2, 6 and 8
# tenths, a step of 2 tenths (5 frames a second) and 4 main-timeline frames.
subprocess.run(["/usr/bin/convert", "-delay", "20", "-size", "30x20", "xc:red", "-delay", "40", "xc:lime", "-delay",
                "20", "xc:blue", path("anim.gif")], check=True)
json.dump([{"tool": "AnGf"}, {"press": [72, 72]}, {"move": [72, 72]}, {"release": [72, 72]},
           {"file": path("anim.gif")}], open(path("steps.json"), "w"))
run = lumaro("play", path("blank.json"), path("steps.json"), path("doc.json"))
check("placing runs", run.returncode == 0, run.stderr)
run = lumaro("--set", "2049=1", "convert", path("doc.json"), path("out.swf"))
check("the export runs", run.returncode == 0, run.stderr)

movie = swfparser.parsefile(path("out.swf")) if run.returncode == 0 else None
if movie is not None:
    check("rate 5, four frames", (movie.header.FrameRate, movie.header.FrameCount) == (5 << 8, 4),
          "%d %d" % (movie.header.FrameRate, movie.header.FrameCount))
    colours = {}
    shapes = {}
    for tag in movie.tags:
        if tag.name == "DefineBitsLossless":
            # Id, format 5 (32-bit), width, height, then the zlib stream.
            raw = tag.raw_payload
            character, form = struct.unpack_from("<HB", raw)
            pixels = zlib.decompress(raw[7:]) if form == 5 else b""
            colours[character] = set(pixels[i + 1:i + 4] for i in range(0, len(pixels), 4))
        elif tag.name == "DefineShape":
            fills = tag.Shapes.FillStyles.FillStyles
            shapes[tag.ShapeId] = (tag.ShapeBounds, fills[0].BitmapId if fills else None)
    sprites = [t for t in movie.tags if t.name == "DefineSprite"]
    check("one sprite of three frames", [s.FrameCount for s in sprites] == [3], str([s.FrameCount for s in sprites]))
    if sprites:
        # Each sprite frame shows one picture of its colour over the object.
        frames, shown = [], []
        for tag in sprites[0].ControlTags:
            if tag.name == "PlaceObject2":
                shown.append(tag.CharacterId)
            elif tag.name == "ShowFrame":
                frames.append(shown)
                shown = []
        seen = []
        for placed in frames:
            found = [colours.get(shapes.get(c, (None, None))[1]) for c in placed]
            seen.append(sorted(set(b"".join(sorted(f)) for f in found if f)))
        check("the frames' colours", seen == [[b"\xff\x00\x00"], [b"\x00\xff\x00"], [b"\x00\x00\xff"]], str(seen))
        # The owner draws each frame once: one picture a frame, not two.
        check("one picture a frame", [len(placed) for placed in frames] == [1, 1, 1], str(frames))
        bounds = set(shapes[c][0] for placed in frames for c in placed if c in shapes)
        check("each frame over the object's rectangle (twips)", bounds == {(1440, 2040, 1440, 1840)}, str(bounds))
        # Each frame's picture against the host's own drawing of the object
        # showing that frame (the frame word of its data set, the page
        # rendered at 72 dpi: one pixel a point, the object at (72, 72)).
        pictures = {}
        for tag in movie.tags:
            if tag.name == "DefineBitsLossless":
                character, form, width, height = struct.unpack_from("<HBHH", tag.raw_payload)
                if form == 5:
                    pictures[character] = (width, height, zlib.decompress(tag.raw_payload[7:]))
        doc = json.load(open(path("doc.json")))
        try:
            from PIL import Image
        except ImportError:
            Image = None
        for k, placed in enumerate(frames, start=1):
            if Image is None or len(placed) != 1 or shapes.get(placed[0], (None, None))[1] not in pictures:
                check("frame %d has a picture to compare" % k, Image is None)
                continue
            width, height, argb = pictures[shapes[placed[0]][1]]
            for obj in doc["pages"][0]["layers"][0]["objects"]:
                if obj.get("owner") == "AnGf":
                    data = bytearray(base64.b64decode(obj["plugin"]))
                    struct.pack_into("<I", data, 96, k)
                    obj["plugin"] = base64.b64encode(bytes(data)).decode()
            json.dump(doc, open(path("frame%d.json" % k), "w"))
            run = lumaro("render", path("frame%d.json" % k), path("frame%d.png" % k), "--dpi", "72")
            if not check("frame %d renders" % k, run.returncode == 0, run.stderr):
                continue
            page = Image.open(path("frame%d.png" % k)).convert("RGB").crop((72, 72, 72 + width, 72 + height))
            drawn = page.tobytes()
            differ = sum(1 for i in range(width * height)
                         if max(abs(drawn[i * 3 + c] - argb[i * 4 + 1 + c]) for c in range(3)) > 48)
            check("frame %d's picture is the host's drawing of it" % k, differ <= width * height * 2 // 100,
                  "%d of %d pixels differ" % (differ, width * height))
    places = [t for t in movie.tags if t.name == "PlaceObject2" and getattr(t, "Name", None) == "Sprite0"]
    check("the sprite is placed as Sprite0", len(places) == 1 and sprites and places[0].CharacterId ==
          sprites[0].CharacterID)
    # The main timeline: Restart (GotoFrame 0) in frame 0, NextFrame in frames 1 and 3.
    timeline, actions = [], []
    for tag in movie.tags:
        if tag.name == "DoAction":
            for action in tag.Actions:
                payload = getattr(action, "raw_payload", b"")
                actions.append(payload.rstrip(b"\0").decode() if payload not in (b"\0\0",) else "goto0")
        elif tag.name == "ShowFrame":
            timeline.append([a for a in actions if a])
            actions = []
    check("the main timeline's actions", timeline == [["Sprite0", "goto0"], ["Sprite0"], [], ["Sprite0"]],
          str(timeline))
# Editor mode (2): no sprite; the frames stand in the movie's own timeline
# at ten frames a second, each frame's picture placed when it begins and
# removed when the next begins: red for 2 frames, green for 4, blue for 2.
run = lumaro("--set", "2049=2", "convert", path("doc.json"), path("plain.swf"))
check("mode 2 export runs", run.returncode == 0, run.stderr)
if run.returncode == 0:
    plain = swfparser.parsefile(path("plain.swf"))
    check("no sprite outside player mode", not [t for t in plain.tags if t.name == "DefineSprite"])
    check("rate 10, eight frames", (plain.header.FrameRate, plain.header.FrameCount) == (10 << 8, 8),
          "%d %d" % (plain.header.FrameRate, plain.header.FrameCount))
    colours, bitmap_of, shown, frames = {}, {}, {}, []
    for tag in plain.tags:
        if tag.name == "DefineBitsLossless":
            raw = tag.raw_payload
            character, form = struct.unpack_from("<HB", raw)
            pixels = zlib.decompress(raw[7:]) if form == 5 else b""
            colours[character] = sorted(set(pixels[i + 1:i + 4] for i in range(0, len(pixels), 4)))
        elif tag.name == "DefineShape":
            fills = tag.Shapes.FillStyles.FillStyles
            bitmap_of[tag.ShapeId] = fills[0].BitmapId if fills else None
        elif tag.name == "PlaceObject2" and tag.PlaceFlagHasCharacter:
            shown[tag.Depth] = tag.CharacterId
        elif tag.name == "RemoveObject2":
            shown.pop(tag.Depth, None)
        elif tag.name == "ShowFrame":
            frames.append(sorted(set(b"".join(colours.get(bitmap_of.get(c), [])) for c in shown.values())))
    red, green, blue = [b"\xff\x00\x00"], [b"\x00\xff\x00"], [b"\x00\x00\xff"]
    check("each frame shows its picture alone", frames == [red] * 2 + [green] * 4 + [blue] * 2, str(frames))

# Damaged data (a frame count the block cannot hold): no sprite, the export
# goes on and the object's owner draws its outline.
if os.path.exists(path("doc.json")):
    doc = json.load(open(path("doc.json")))
    for obj in doc["pages"][0]["layers"][0]["objects"]:
        if obj.get("owner") == "AnGf":
            data = bytearray(base64.b64decode(obj["plugin"]))
            struct.pack_into("<I", data, 100, 0x7FFFFFFF)
            obj["plugin"] = base64.b64encode(bytes(data)).decode()
    json.dump(doc, open(path("damaged.json"), "w"))
    run = lumaro("--set", "2049=1", "convert", path("damaged.json"), path("damaged.swf"))
    check("a damaged object's export runs", run.returncode == 0, run.stderr)
    if run.returncode == 0:
        damaged = swfparser.parsefile(path("damaged.swf"))
        names = [t.name for t in damaged.tags]
        check("no sprite for damaged data, its outline drawn", "DefineSprite" not in names and "DefineShape" in names,
              str(names))
        check("one frame for damaged data", damaged.header.FrameCount == 1, str(damaged.header.FrameCount))

finish("flash sprites")
