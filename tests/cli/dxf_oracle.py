"""DXF files made and read by ezdxf, the independent reader, beside ours.

usage: dxf_oracle.py make DIR        drawings of every entity kind at R12, R2000, R2018
       dxf_oracle.py imported DXF DOC
                                     the document our import made of DXF holds what
                                     ezdxf reads in it (see ENTITY_KINDS)
       dxf_oracle.py exported DXF DOC
                                     the DXF our export made of the host document DOC
                                     passes ezdxf's audit with one entity per shape

Each check prints "ok" or the differences, one a line.
"""
import json
import sys

import ezdxf
from ezdxf import recover

# What the DXF import makes of each entity kind today, so that a kind it
# leaves out is named here and never passes unseen:
#   "object"  one host object per entity, on the entity's layer
#   "layer"   read for its layer (which the import makes), no object yet
#   "skipped" passed over whole: neither an object nor its layer
ENTITY_KINDS = {
    "LINE": "layer",
    "CIRCLE": "layer",
    "ARC": "layer",
    "POLYLINE": "layer",
    "TEXT": "layer",
    "INSERT": "layer",
    "ELLIPSE": "layer",
    "LWPOLYLINE": "skipped",
    "SPLINE": "skipped",
    "HATCH": "skipped",
    "MTEXT": "skipped",
}

# The versions made; R12 has no light-weight polylines, ellipses, splines,
# hatches or multi-line text.
VERSIONS = ["R12", "R2000", "R2018"]


def add_entities(msp, doc):
    msp.add_line((0, 0), (100, 50), dxfattribs={"layer": "Lines"})
    msp.add_line((10, 90), (90, 90), dxfattribs={"layer": "Lines"})
    msp.add_circle((50, 50), 20, dxfattribs={"layer": "Round"})
    msp.add_arc((50, 50), 30, 0, 135, dxfattribs={"layer": "Round"})
    msp.add_polyline2d([(0, 0), (20, 10), (40, 0)], dxfattribs={"layer": "Paths"})
    msp.add_text("Plan", dxfattribs={"layer": "Notes", "height": 5, "insert": (5, 5)})
    block = doc.blocks.new(name="MARK")
    block.add_line((-2, 0), (2, 0))
    block.add_circle((0, 0), 1)
    msp.add_blockref("MARK", (70, 20), dxfattribs={"layer": "Marks"})
    msp.add_blockref("MARK", (80, 30), dxfattribs={"layer": "Marks"})
    if doc.dxfversion == ezdxf.const.DXF12:
        return
    msp.add_lwpolyline([(0, 60), (20, 70), (40, 60), (60, 70)], dxfattribs={"layer": "Light"})
    msp.add_ellipse((50, 20), major_axis=(15, 0), ratio=0.5, dxfattribs={"layer": "Round"})
    msp.add_spline([(0, 0), (10, 20), (30, 10), (50, 30)], dxfattribs={"layer": "Curves"})
    hatch = msp.add_hatch(color=3, dxfattribs={"layer": "Fills"})
    hatch.paths.add_polyline_path([(60, 60), (90, 60), (90, 90), (60, 90)], is_closed=True)
    msp.add_mtext("Two\\Plines", dxfattribs={"layer": "Notes", "char_height": 4, "insert": (5, 40)})


def make(folder):
    for version in VERSIONS:
        doc = ezdxf.new(version)
        add_entities(doc.modelspace(), doc)
        doc.saveas(f"{folder}/entities_{version}.dxf")


def model_entities(path):
    """The (kind, layer) of every entity of the model space, in file order."""
    doc = ezdxf.readfile(path)
    return [(entity.dxftype(), entity.dxf.layer) for entity in doc.modelspace()]


def expected_import(entities):
    unknown = sorted({kind for kind, _ in entities} - ENTITY_KINDS.keys())
    if unknown:
        raise SystemExit("no expectation for " + ", ".join(unknown))
    layers, objects = [], {}
    for kind, layer in entities:
        if ENTITY_KINDS[kind] == "skipped":
            continue
        if not any(layer.lower() == known.lower() for known in layers):
            layers.append(layer)
        if ENTITY_KINDS[kind] == "object":
            objects[layer] = objects.get(layer, 0) + 1
    return layers, objects


def imported(dxf, document):
    layers, objects = expected_import(model_entities(dxf))
    page = json.load(open(document))["pages"][0]
    got_layers = [layer["name"] for layer in page["layers"]]
    got_objects = {layer["name"]: len(layer.get("objects", [])) for layer in page["layers"]}
    problems = []
    if got_layers != layers:
        problems.append(f"layers {got_layers}, ezdxf's reading wants {layers}")
    for name in got_layers:
        if got_objects.get(name, 0) != objects.get(name, 0):
            problems.append(f"layer {name}: {got_objects.get(name, 0)} objects, wanted {objects.get(name, 0)}")
    return problems


# The host document's objects that the DXF export writes as entities today:
# none yet (it writes the sections' frame only), so a drawing's every shape
# is named here as not written.
EXPORTED_KINDS = set()


def exported(dxf, document):
    doc, auditor = recover.readfile(dxf)
    problems = []
    if auditor.has_errors:
        problems += [f"audit: {error.message}" for error in auditor.errors]
    auditor = doc.audit()
    if auditor.has_errors:
        problems += [f"audit: {error.message}" for error in auditor.errors]
    shapes = 0
    for page in json.load(open(document))["pages"]:
        for layer in page["layers"]:
            shapes += sum(1 for o in layer.get("objects", []) if o.get("kind") in EXPORTED_KINDS)
    entities = len(doc.modelspace())
    if entities != shapes:
        problems.append(f"{entities} entities for {shapes} exported shapes")
    return problems


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "make":
        make(sys.argv[2])
        return 0
    checks = {"imported": imported, "exported": exported}
    if len(sys.argv) != 4 or sys.argv[1] not in checks:
        print(__doc__, file=sys.stderr)
        return 2
    problems = checks[sys.argv[1]](sys.argv[2], sys.argv[3])
    print("\n".join(problems) if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
