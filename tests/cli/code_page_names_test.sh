#!/usr/bin/env bash
# Names read from a file of code page 1252 (a DXF layer) are the host's own
# characters: the document file holds them as Unicode, they come back the
# same, and a name the host's characters cannot hold still opens.
source "$(dirname "$0")/lib.sh"
/usr/bin/python3 -c 'import sys, ezdxf
doc = ezdxf.new("R2000"); doc.header["$DWGCODEPAGE"] = "ANSI_1252"; doc.header["$INSUNITS"] = 0
doc.layers.add("Sh\u00e9pes \u20ac")
doc.modelspace().add_line((0, 0), (100, 100), dxfattribs={"layer": "Sh\u00e9pes \u20ac"})
doc.saveas(sys.argv[1], encoding="cp1252")' "$work/cp1252.dxf"
check "a cp1252 layer name saves" 0 '^$' -- run convert "$work/cp1252.dxf" "$work/cp1252.json"
check "the layer is there by its name" 0 '' -- /usr/bin/python3 -c 'import json, sys
names = [layer["name"] for page in json.load(open(sys.argv[1]))["pages"] for layer in page["layers"]]
sys.exit(0 if "Sh\u00e9pes \u20ac" in names else 1)' "$work/cp1252.json"
check "the saved document opens again" 0 '^$' -- run convert "$work/cp1252.json" "$work/again.json"
check "and is saved the same" 0 '' -- cmp "$work/cp1252.json" "$work/again.json"
check "the layer is found by the name the user types" 0 '^$' -- \
  run convert "$work/cp1252.json" "$work/listed.dxf" --layers "Shépes €"
# A name of characters no host name holds opens, each such character a '?'.
/usr/bin/python3 -c 'import json, sys
doc = json.load(open(sys.argv[1]))
doc["pages"][0]["layers"][-1]["name"] = "\u03a9mega \u00e9"
json.dump(doc, open(sys.argv[2], "w"))' "$work/cp1252.json" "$work/omega.json"
check "a name beyond the host's characters opens" 0 "has characters that names cannot hold" -- \
  run convert "$work/omega.json" "$work/omega-again.json"
check "with a '?' for each" 0 '' -- /usr/bin/python3 -c 'import json, sys
names = [layer["name"] for page in json.load(open(sys.argv[1]))["pages"] for layer in page["layers"]]
sys.exit(0 if "?mega \u00e9" in names else 1)' "$work/omega-again.json"
finish
