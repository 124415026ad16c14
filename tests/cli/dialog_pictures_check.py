#!/usr/bin/python3
"""Reads every dialog picture of a snapshot folder beside its item list, as a
user looks at the window:

- Tesseract (the picture scaled 3x or more, in black and white, made
  ready in a few ways, a word read by any of them counting) reads the
  words of every shown static text, button, check box, radio button,
  frame title and pop-up's chosen entry inside the item's rectangle, one wrong character allowed a
  word (a picture button shows its bitmaps, not its text);
- every shown item's rectangle lies in the window and holds ink (a pixel
  other than the dialog's face), texts and frames without words excepted;
- as drawn: no text the host measured as cut where it drew it (the item
  list's "cut": ink outside the rectangle, clip or control it was drawn
  in), no shown item over another (a frame or tab around its members, and
  an item of no size, excepted), and every shown pop-up of words with a
  chosen entry showing it (a non-empty text, read as the labels are; a
  pop-up as narrow as its arrow is a menu button and shows only that);
- no text of any item list in DIR holds the marks of a wrong decoding
  (U+FFFD, the UTF-8 bytes of a character read as Western letters);
- PICTURE ITEM BITMAP SCRIPT: in the pictures named PICTURE, item ITEM shows
  bitmap BITMAP of the module's resources, as SCRIPT (the module's picture
  generator) draws it, pixel for pixel in the middle of the item;
- WINDOW: only the pictures of these windows (MODULE-DIALOG, "-end" for a
  palette's last picture) are read, and each must be there;
- --opens-as-ends (for a run that only opens its palettes): the list a
  palette's window wrote as it opened holds the texts and values of its
  fields, pop-ups, check boxes and radio buttons that its last "-end" list
  holds (what its owner fills in after opening it included).

Prints, per window, the items whose words were not found or that show
nothing, and exits 1 when any is.

  dialog_pictures_check.py DIR [--opens-as-ends] [--picture PICTURE ITEM BITMAP SCRIPT]... [--window WINDOW]...
"""
import concurrent.futures
import importlib.util
import json
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image

FACE = (192, 192, 192)
WORDED = {"text", "button", "checkbox", "radio", "group"}
MOJIBAKE = ("\ufffd", "\u00ef\u00bd", "\u00c2")


def words_of(text):
    return [w.lower() for w in re.findall(r"[A-Za-z0-9]+", text.replace("&", "")) if len(w) >= 2]


def distance(a, b):
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        last, row[0] = row[0], i
        for j, cb in enumerate(b, 1):
            last, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, last + (ca != cb))
    return row[-1]


def read_as(text):
    """The words of what Tesseract read. Where the space between a number and
    its unit is a pixel or two wide, it reads them as one word ("11k"): such
    a word also gives its number and its letters apart."""
    for w in words_of(text):
        yield w
        parts = re.findall(r"[0-9]+|[a-z]+", w)
        if len(parts) > 1:
            yield from (part for part in parts if len(part) >= 2)


# The buttons that close a window are read as they stand.
EXACT = {"ok", "cancel", "apply"}


def matches(word, seen):
    """One wrong character a word; a word of two letters keeps its length."""
    if word in EXACT:
        return word in seen
    if len(word) <= 2:
        return any(len(s) == len(word) and distance(word, s) <= 1 for s in seen)
    return any(word in s or distance(word, s) <= 1 for s in seen)


# How a picture is made ready for Tesseract: scaled up (by a factor, with a
# resampling filter), then dark ink on white below a threshold (the face's
# grey otherwise reads as ink around small letters). Letters one pixel thin
# come out differently under each, and any one of them alone misreads a few
# (two letters run into one, a stem lost), so a word any of them reads is
# taken as read; the later ones are only tried for words still missing.
READINGS = ((3, Image.LANCZOS, 150), (3, Image.BICUBIC, 120), (4, Image.LANCZOS, 150))


def tesseract(image, mode, reading):
    """Tesseract's words of a grey picture made ready by one of READINGS,
    each with its box in the picture's own pixels."""
    scale, resample, threshold = reading
    image = image.resize((image.width * scale, image.height * scale), resample)
    image = image.point(lambda v: 0 if v < threshold else 255)
    with tempfile.TemporaryDirectory() as folder:
        big = os.path.join(folder, "big.png")
        image.save(big)
        env = dict(os.environ, OMP_THREAD_LIMIT="1")
        out = subprocess.run(["tesseract", big, "-", "--psm", mode, "tsv"], capture_output=True, text=True,
                             env=env, check=True).stdout
    found = []
    for line in out.splitlines()[1:]:
        cells = line.split("\t")
        if len(cells) < 12 or not cells[11].strip():
            continue
        left, top, width, height = (int(c) / scale for c in cells[6:10])
        for w in read_as(cells[11]):
            found.append((w, left, top, left + width, top + height))
    return found


def read_item_words(image, rect, reading):
    """The words of one item read on their own, as one line of text: light
    letters on a dark band are turned dark on light first."""
    left, top, right, bottom = rect
    crop = image.convert("L").crop((max(left - 3, 0), max(top - 3, 0), right + 3, bottom + 3))
    if sum(crop.getdata()) < 128 * crop.width * crop.height:
        crop = crop.point(lambda v: 255 - v)
    framed = Image.new("L", (crop.width + 20, crop.height + 20), 255)
    framed.paste(crop, (10, 10))
    return {w for w, *_ in tesseract(framed, "7", reading)}


def read_words(picture, reading):
    """The words Tesseract reads in a whole picture, each with its box."""
    return tesseract(Image.open(picture).convert("L"), "11", reading)


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)


def mojibake_problems(folder, name):
    """The texts of one item list that hold the marks of a wrong decoding."""
    items = json.load(open(os.path.join(folder, name + ".json"), encoding="utf-8"))
    return ["mojibake %r" % text for text in strings(items) if any(mark in text for mark in MOJIBAKE)]


def has_ink(image, rect):
    left, top, right, bottom = rect
    left, top = max(left, 0), max(top, 0)
    right, bottom = min(right, image.width), min(bottom, image.height)
    if right <= left or bottom <= top:
        return False
    for colour in image.crop((left, top, right, bottom)).getdata():
        if max(abs(a - b) for a, b in zip(colour, FACE)) > 40:
            return True
    return False


def generated_picture(script, bitmap, cache={}):
    if script not in cache:
        spec = importlib.util.spec_from_file_location("pictures%d" % len(cache), script)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        made = {}
        module.resource_pictures.write_blob_include = lambda path, s, a, t, m, extra=(): made.update(m)
        module.main()
        cache[script] = made
    return cache[script][bitmap]


def picture_problems(image, item, bitmap, script):
    picture = generated_picture(script, bitmap)
    left, top, right, bottom = item["rect"]
    x = left + (right - left - picture.width) // 2
    y = top + (bottom - top - picture.height) // 2
    wrong = sum(1 for v in range(picture.height) for h in range(picture.width)
                if image.getpixel((x + h, y + v)) != picture.pixels[v][h])
    if wrong:
        return ["item %d: %d of %d pixels differ from bitmap %d" % (item["id"], wrong,
                                                                     picture.width * picture.height, bitmap)]
    return []


# Items drawn around others: a frame, the tabs of pages, a tool bar's buttons.
AROUND = {"group", "tab", "toolbar", "ToolbarWindow32"}

# What a window is still known to show cut or over another item, by window
# (MODULE-DIALOG) and item, each with its reason: where the window's own
# layout places its items so, or where Tesseract misreads a text drawn
# whole. The run prints them every time, and an item listed here is not
# read against its picture.
KNOWN = {
    "Export-129": {316: "the Preview label's box runs 26 pixels below the frame it sits in, as its template has it"},
    "sequencer-100": {600: "the layout places the two picture buttons of the row six pixels over each other"},
    "Shadow-11633": {6554: "Tesseract does not read the pop-up's short entry"},
    "docpress-16385": {2053: "Tesseract does not read the disabled pop-up's short entry"},
    "Neon-250": {111: "Tesseract does not read the angle beside its degree sign"},
    "linkmarks-100": {3021: "Tesseract does not read the run of w's in the pop-up's \"http://www.\""},
    "Extrude-117": {1130: "the layout places the pane's fields and pictures a unit over each other", 114: "as 1130", 107: "as 1130",
                    -1: "the layout places the light colour's label into its well", 1122: "the layout places the field past the pane's edge"},
    "fontstyler-2001": {2079: "six page tabs of the widths the layout gives are wider together than the "
                              "palette: the one under the scroll arrows shows in part"},
    "rasterport-100": {i: "the layout places the options row across the top edge of its frame"
                       for i in (120, 130, 190, 200, 210, 170, 360, 2050, 2060, 2070, 2080, 2090)} | {
        230: "the layout places the palette label under its pop-up", 370: "the layout makes the colours pop-up narrower than its entries"},
}


def known_items(name):
    """The items of the picture `name` ("NN-MODULE-DIALOG[-end]") that KNOWN lists."""
    window = re.sub(r"^\d+-|-end$", "", name)
    return KNOWN.get(window, {})


def inside(inner, outer):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] and inner[3] <= outer[3]


def overlap(a, b):
    return min(a[2], b[2]) > max(a[0], b[0]) and min(a[3], b[3]) > max(a[1], b[1])


def label(item):
    return "item %d (%s %r)" % (item["id"], item["kind"], item["text"])


def chosen_entry(item):
    """The text of a pop-up's chosen entry (its value counts from 1); a
    value of 0 chooses none, and the pop-up shows its empty field."""
    entries, chosen = item.get("entries", []), int(item["value"])
    return entries[chosen - 1] if 1 <= chosen <= len(entries) else ""


def shows_entry(item):
    """Whether the item is a pop-up of words that shows its chosen entry: a
    pop-up of pictures shows a bitmap, a menu button only its arrow."""
    return item["kind"] == "popup" and "pictures" not in item and not item.get("menu-button")


def framing(outer, inner):
    """Whether `outer` is drawn around `inner`: a frame or the tabs of
    pages, or a drawing of no text of its own the item lies on."""
    framed = outer["kind"] in AROUND or (outer["kind"] == "user-drawn" and not outer["text"])
    return framed and inside(inner["rect"], outer["rect"])


def layout_problems(listed, size):
    """What the window's geometry cuts or hides: texts cut where they were
    drawn, items outside the window or over one another, pop-ups of words
    that show no entry."""
    problems = ["text cut: %r (ink %s)" % (cut["text"], cut["ink"]) for cut in listed.get("cut", [])]
    shown = [i for i in listed["items"] if i["visible"] and i["rect"][2] > i["rect"][0] and i["rect"][3] > i["rect"][1]]
    for n, item in enumerate(shown):
        rect = item["rect"]
        problems += ["%s: text cut (ink %s)" % (label(item), cut["ink"]) for cut in item.get("cut", [])]
        if not inside(rect, (0, 0) + size):
            problems.append("%s: %s passes the window's %d x %d" % (label(item), rect, *size))
        if shows_entry(item) and int(item["value"]) > 0 and not chosen_entry(item).strip():
            problems.append("%s: the pop-up shows no entry for its value %d" % (label(item), item["value"]))
        for other in shown[n + 1:]:
            if not overlap(rect, other["rect"]):
                continue
            if framing(item, other) or framing(other, item):
                continue
            problems.append("%s %s and %s %s overlap" % (label(item), rect, label(other), other["rect"]))
    return problems


def check_window(folder, name, pictures):
    items = json.load(open(os.path.join(folder, name + ".json"), encoding="utf-8"))
    png = os.path.join(folder, name + ".png")
    image = Image.open(png).convert("RGB")
    problems = layout_problems(items, image.size)
    # Per shown item with words, its place among the problems and the words
    # no reading has found yet.
    unread = []
    for item in items["items"]:
        if not item["visible"]:
            continue
        rect = item["rect"]
        # A picture button shows its bitmap instead of its text.
        worded = item["kind"] in WORDED and "pictures" not in item
        words = words_of(item["text"]) if worded else []
        if item["kind"] == "popup" and "pictures" not in item:
            # A pop-up of words shows its chosen entry; a menu button its arrow.
            words = words_of(chosen_entry(item)) if shows_entry(item) else []
        empty = item["kind"] in ("text", "group") and not words
        if rect[2] <= rect[0] or rect[3] <= rect[1] or empty:
            continue
        if not has_ink(image, rect):
            problems.append("item %d (%s %r): nothing drawn in %s" % (item["id"], item["kind"], item["text"], rect))
            continue
        if words:
            problems.append(None)
            unread.append((len(problems) - 1, item, words))
    for reading in READINGS:
        if not unread:
            break
        seen = read_words(png, reading)
        still = []
        for place, item, missing in unread:
            rect = item["rect"]
            near = {w for w, l, t, r, b in seen
                    if l >= rect[0] - 4 and t >= rect[1] - 4 and r <= rect[2] + 4 and b <= rect[3] + 4}
            missing = [w for w in missing if not matches(w, near)]
            if missing:
                # A second look at the item alone, for short words the whole
                # window's reading passed over.
                alone = read_item_words(image, rect, reading)
                if item["kind"] == "group":
                    # A frame's title sits on its top edge: read that band alone.
                    alone |= read_item_words(image, (rect[0], rect[1] - 2, rect[2], rect[1] + 11), reading)
                missing = [w for w in missing if not matches(w, alone)]
            if missing:
                still.append((place, item, missing))
        unread = still
    for place, item, missing in unread:
        problems[place] = "item %d (%s %r): not read: %s" % (item["id"], item["kind"], item["text"],
                                                             " ".join(missing))
    problems = [p for p in problems if p is not None]
    for pattern, item_id, bitmap, script in pictures:
        if not re.fullmatch(pattern, name):
            continue
        item = next((i for i in items["items"] if i["id"] == item_id), None)
        if item is None:
            problems.append("no item %d" % item_id)
        else:
            problems += picture_problems(image, item, bitmap, script)
    known = known_items(name)
    return name, [p for p in problems if not any(p.startswith("item %d " % item) for item in known)]


SET_ITEMS = {"edit", "popup", "checkbox", "radio"}


def opening_problems(folder, names):
    """The opening lists of the windows that also wrote "-end" lists, each
    against its last one: the items whose texts or values differ."""
    problems = []
    for name in names:
        if name.endswith("-end"):
            continue
        window = name.split("-", 1)[1]
        ends = [n for n in names if n.endswith("-" + window + "-end")]
        if not ends:
            continue

        def values(listed):
            items = json.load(open(os.path.join(folder, listed + ".json"), encoding="utf-8"))["items"]
            return {i["id"]: (i["text"], i["value"]) for i in items if i["kind"] in SET_ITEMS}

        opened, ended = values(name), values(ends[-1])
        for item in sorted(opened):
            if item in ended and opened[item] != ended[item]:
                problems.append("%s: item %d opens as %r, ends as %r" % (name, item, opened[item], ended[item]))
    return problems


def main():
    folder, args = sys.argv[1], sys.argv[2:]
    pictures, windows = [], []
    opens_as_ends = args[:1] == ["--opens-as-ends"]
    if opens_as_ends:
        args = args[1:]
    while args[:1] == ["--picture"]:
        pictures.append((args[1], int(args[2]), int(args[3]), args[4]))
        args = args[5:]
    while args[:1] == ["--window"]:
        windows.append(args[1])
        args = args[2:]
    names = sorted(f[:-4] for f in os.listdir(folder)
                   if f.endswith(".png") and os.path.exists(os.path.join(folder, f[:-4] + ".json")))
    failed = 0
    # Every item list is read for wrong decodings, the windows not read as
    # pictures too.
    for name in names:
        wrong = mojibake_problems(folder, name)
        for problem in wrong:
            print("%s: %s" % (name, problem))
        failed += bool(wrong)
    if opens_as_ends:
        problems = opening_problems(folder, names)
        for p in problems:
            print(p)
        failed += bool(problems)
    if windows:
        unseen = [w for w in windows if not any(re.fullmatch(r"\d+-" + w, n) for n in names)]
        for w in unseen:
            print("no picture of window %s" % w)
        names = [n for n in names if any(re.fullmatch(r"\d+-" + w, n) for w in windows)]
        if unseen:
            return 1
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        for name, problems in pool.map(lambda n: check_window(folder, n, pictures), names):
            for p in problems:
                print("%s: %s" % (name, p))
            failed += bool(problems)
    for name in sorted({re.sub(r"^\d+-|-end$", "", n) for n in names}):
        for item, why in sorted(KNOWN.get(name, {}).items()):
            print("%s: item %d is known: %s" % (name, item, why))
    print("%d windows, %d with problems" % (len(names), failed))
    return 1 if failed or not names else 0


if __name__ == "__main__":
    sys.exit(main())
