#!/usr/bin/env bash
# A name that is not UTF-8 (a layer of a DXF drawing in code page 1252)
# never keeps the document from being saved: the JSON writer replaces the
# bad bytes, says so, and the file opens again.
source "$(dirname "$0")/lib.sh"
/usr/bin/python3 -c 'import sys, ezdxf
doc = ezdxf.new("R2000"); doc.header["$DWGCODEPAGE"] = "ANSI_1252"
doc.layers.add("Sh\u00e9pes")
doc.modelspace().add_line((0, 0), (100, 100), dxfattribs={"layer": "Sh\u00e9pes"})
doc.saveas(sys.argv[1], encoding="cp1252")' "$work/cp1252.dxf"
check "a cp1252 layer name saves" 0 'U\+FFFD' -- run convert "$work/cp1252.dxf" "$work/cp1252.json"
# The name keeps its letters around the one byte that was not UTF-8.
check "the layer is there by its name" 0 '' -- /usr/bin/python3 -c 'import json, re, sys
names = [layer.get("name", "") for page in json.load(open(sys.argv[1]))["pages"] for layer in page["layers"]]
sys.exit(0 if any(re.fullmatch("Sh.pes", n) for n in names) else 1)' "$work/cp1252.json"
check "the saved document opens again" 0 '' -- run convert "$work/cp1252.json" "$work/again.json"
finish
