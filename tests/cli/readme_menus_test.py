#!/usr/bin/python3
"""Every menu path the README gives ("Palettes > Extrude...") and every
{"menu": ...} example it shows is played through `lumaro play` on the sample
with every module loaded, and must reach its item: the host may find it
disabled, or its module may refuse it for want of a selection, but no run
may answer that the menu or the item is not there.

usage: readme_menus_test.py LUMARO MODULE_DIR
"""
import json
import os
import re

from lumaro_script import SAMPLE, check, finish, lumaro, path, start

README = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "README.md")
start("readme-menus-")
MISSES = ("has no item", "no host menu")


# The README's program folder: the sharing server program beside the
# application adds its menu items.
PROGRAM = path("program")
os.makedirs(os.path.join(PROGRAM, "DIRoruro"))
with open(os.path.join(PROGRAM, "DIRoruro", "exr9e.exe"), "w") as server:
    server.write("#!/bin/sh\nexit 1\n")
for made in (PROGRAM, os.path.join(PROGRAM, "DIRoruro"), os.path.join(PROGRAM, "DIRoruro", "exr9e.exe")):
    os.chmod(made, 0o755)


def play_menu(menu, item):
    """The stderr of a play of one menu command, "" when it reached the item."""
    with open(path("menu.json"), "w") as out:
        json.dump([{"menu": [menu, item]}], out)
    done = lumaro("--program-folder", PROGRAM, "play", SAMPLE, path("menu.json"), path("out.json"))
    said = done.stderr.strip()
    return said if any(miss in said for miss in MISSES) else ""


def host_menus():
    """The menus the host has, as the answer to a menu it has not names them."""
    said = play_menu("No Such Menu", "Nothing")
    found = re.search(r"\(the menus: (.*)\)", said)
    return json.loads("[" + found.group(1) + "]") if found else []


def readme_text():
    # Paths and examples wrap across lines: the text is read as one line.
    with open(README) as f:
        return re.sub(r"\s*\n\s*", " ", f.read())


def item_candidates(rest):
    """The item texts the words after "MENU > " may be, the longest first:
    an item ends where the sentence goes on, which only trying tells."""
    quoted = re.match(r'"([^"]+)"', rest)
    if quoted:
        return [quoted.group(1)]
    words = re.match(r"[^,;:()`\]]*", rest).group(0).split()
    texts = [" ".join(words[:n]) for n in range(min(len(words), 6), 0, -1)]
    # "Copy/Paste": two items of one menu, the first is tried too.
    return texts + [words[0].split("/")[0]] if words and "/" in words[0] else texts


def path_reached(segments, rest):
    """Whether MENU > ... > ITEM reaches an item: ITEM of the last menu named,
    of the first menu as a submenu's item, or of the first menu alone."""
    tries = []
    for item in item_candidates(rest):
        if len(segments) > 1:
            tries += [(segments[-1], item), (segments[0], "/".join(segments[1:] + [item]))]
        tries.append((segments[0], item))
    misses = []
    for menu, item in tries:
        said = play_menu(menu, item)
        if not said:
            return ""
        misses.append(said)
    return misses[0] if misses else "no item text after the path"


menus = host_menus()
check("the host names its menus", len(menus) > 0)
text = readme_text()
names = "|".join(re.escape(menu) for menu in sorted(menus, key=len, reverse=True))
# "File > Acquire > "TIFF..."": the menu, the submenus, then the item's text.
seen = set()
for found in re.finditer(r"\b(%s) > " % names, text):
    segments = [found.group(1)]
    rest = text[found.end():]
    while True:
        deeper = re.match(r"([A-Z][A-Za-z]*(?: [A-Z][A-Za-z]*)*) > ", rest)
        if not deeper:
            break
        segments.append(deeper.group(1))
        rest = rest[deeper.end():]
    key = (" > ".join(segments), rest[:40])
    if key in seen:
        continue
    seen.add(key)
    said = path_reached(segments, rest)
    check("README path %s > %s" % (" > ".join(segments), rest[:30]), not said, said)
check("the README gives menu paths", len(seen) > 0)

examples = set(re.findall(r'\{"menu": (\[[^\]]*\])\}', text))
for example in sorted(examples):
    menu, item = json.loads(example)
    said = play_menu(menu, item)
    check('README example {"menu": %s}' % example, not said, said)
check("the README shows menu examples", len(examples) > 0)
finish("readme_menus_test")
