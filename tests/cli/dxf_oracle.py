"""DXF files made and read by ezdxf, the independent reader, beside ours.

usage: dxf_oracle.py make DIR        drawings of every entity kind at R12, R2000, R2018
       dxf_oracle.py imported DXF DOC
                                     the document our import made of DXF holds what
                                     ezdxf reads in it (see ENTITY_KINDS): its layers,
                                     and for every converted entity an object of its
                                     kind, bounds and colour
       dxf_oracle.py rendered DXF DOC PNG
                                     PNG (lumaro render of DOC at 72 dpi) differs in at
                                     most 1 % of its pixels from cairo's drawing of
                                     ezdxf's reading of DXF, placed as DOC places it
       dxf_oracle.py exported DXF DOC
                                     the DXF our export made of the host document DOC
                                     passes ezdxf's audit with one entity per shape
       dxf_oracle.py sheet DOC PNG DPI
                                     PNG (lumaro render of DOC at DPI) is the whole
                                     sheet of DOC's first page, with the drawing on it
       dxf_oracle.py mtext DXF DOC   each MTEXT of DXF is a text of the height and
                                     angle ezdxf reads in it
       dxf_oracle.py shapes DOC      a host document of lines, outlined and filled
                                     polygons, circles, a disc and a group, to export
       dxf_oracle.py edges DOC       a host document of one path of a million points, a
                                     group nested 1,000 deep, a text of 64 KB and a
                                     layer name of 255 characters
       dxf_oracle.py edges-written DXF
                                     our export of that document keeps every point and
                                     every block, and every value fits its line
       dxf_oracle.py drawn DXF PNG   PNG (lumaro render of the exported document at
                                     72 dpi) differs in at most 1 % of its pixels from
                                     cairo's drawing of ezdxf's reading of our DXF

Each check prints "ok" or the differences, one a line.
"""
import json
import locale
import math
import sys

import ezdxf
from ezdxf import bbox

# Text boxes from ezdxf's own font measures, not from matplotlib's fonts.
ezdxf.options.use_matplotlib = False

# What the DXF import makes of each entity kind today, so that a kind it
# leaves out is named here and never passes unseen:
#   "object"  one host object per entity, on the entity's layer
#   "layer"   read for its layer (which the import makes), no object yet
#   "skipped" passed over whole: neither an object nor its layer
ENTITY_KINDS = {
    "LINE": "object",
    "CIRCLE": "object",
    "ARC": "object",
    "POLYLINE": "object",
    "SOLID": "object",
    "TRACE": "object",
    "TEXT": "object",
    "INSERT": "object",
    "ELLIPSE": "object",
    "3DFACE": "object",
    "POINT": "object",
    "RAY": "object",
    "XLINE": "object",
    "LWPOLYLINE": "object",
    "SPLINE": "object",
    "HATCH": "object",
    "MTEXT": "object",
    # An INSERT's visible attributes, each a text in the INSERT's group.
    "ATTRIB": "object",
    "ACAD_TABLE": "object",
    "IMAGE": "skipped",
    "3DSOLID": "skipped",
}

# The versions made; R12 has no light-weight polylines, ellipses, splines,
# hatches or multi-line text.
VERSIONS = ["R12", "R2000", "R2018"]


# The host object kind each converted entity becomes (arcs are converted to
# Bezier paths by default).
OBJECT_KINDS = {"LINE": 3, "CIRCLE": 6, "ARC": 10, "POLYLINE": 9, "SOLID": 9, "TRACE": 9, "TEXT": 2, "INSERT": 99,
                "ELLIPSE": 6, "3DFACE": 9, "POINT": 3, "RAY": 3, "XLINE": 3, "LWPOLYLINE": 9, "MTEXT": 2, "HATCH": 9, "SPLINE": 10,
                "ATTRIB": 2, "ACAD_TABLE": 99}


def object_kind(entity):
    """The host kind the entity becomes: a spline-fit polyline and a part
    ellipse are Bezier paths."""
    kind = entity.dxftype()
    if kind == "POLYLINE" and entity.dxf.flags & 4:
        return 10
    if kind == "ELLIPSE" and abs(entity.dxf.end_param - entity.dxf.start_param - 2 * math.pi) > 1e-9:
        return 10
    return OBJECT_KINDS[kind]


def add_entities(msp, doc):
    # A layer of the LAYER table with a colour, which its entities take.
    doc.layers.add("Round", color=1)
    msp.add_line((0, 0), (100, 50), dxfattribs={"layer": "Lines"})
    msp.add_line((10, 90), (90, 90), dxfattribs={"layer": "Lines"})
    msp.add_circle((50, 50), 20, dxfattribs={"layer": "Round"})
    msp.add_arc((50, 50), 30, 0, 135, dxfattribs={"layer": "Round"})
    msp.add_polyline2d([(0, 0), (20, 10), (40, 0)], dxfattribs={"layer": "Paths"})
    msp.add_polyline2d([(60, 0), (80, 0), (80, 15), (60, 15)], close=True, dxfattribs={"layer": "Paths", "color": 3})
    msp.add_solid([(10, 20), (30, 20), (10, 35), (30, 35)], dxfattribs={"layer": "Fills", "color": 5})
    msp.add_trace([(40, 20), (55, 20), (40, 30), (55, 30)], dxfattribs={"layer": "Fills"})
    msp.add_text("Plan", dxfattribs={"layer": "Notes", "height": 5, "insert": (5, 5)})
    msp.add_text("45%%d %%p0.5 %%c20 100%%%", dxfattribs={"layer": "Notes", "height": 3, "insert": (5, 80)})
    msp.add_3dface([(20, 40), (30, 40), (30, 48), (20, 48)], dxfattribs={"layer": "Fills", "color": 1})
    msp.add_point((95, 5), dxfattribs={"layer": "Marks"})
    msp.add_line((0, 100), (1, 100), dxfattribs={"layer": "Construction"})
    ray = msp.new_entity("RAY", dxfattribs={"layer": "Construction", "start": (0, 100), "unit_vector": (1, 0)}) \
        if doc.dxfversion != ezdxf.const.DXF12 else None
    if ray is not None:
        msp.new_entity("XLINE", dxfattribs={"layer": "Construction", "start": (0, 110), "unit_vector": (0.6, 0.8)})
    spline = msp.add_polyline2d([(0, 120), (10, 140), (30, 130), (50, 150), (60, 120)], dxfattribs={"layer": "Curves"})
    spline.dxf.flags |= 4
    for vertex in spline.vertices:
        vertex.dxf.flags = 16
    block = doc.blocks.new(name="MARK", base_point=(1, 1))
    block.add_line((-2, 0), (2, 0))
    block.add_circle((0, 0), 1)
    msp.add_blockref("MARK", (70, 20), dxfattribs={"layer": "Marks"})
    msp.add_blockref("MARK", (80, 30), dxfattribs={"layer": "Marks", "xscale": 2, "yscale": 0.5, "rotation": 30})
    # A block of blocks, turned and mirrored.
    outer = doc.blocks.new(name="PAIR")
    outer.add_blockref("MARK", (0, 0))
    outer.add_blockref("MARK", (5, 0), dxfattribs={"rotation": 90})
    msp.add_blockref("PAIR", (85, 60), dxfattribs={"layer": "Marks", "xscale": -1, "rotation": 45})
    # A block drawn in the colour of its reference: BYBLOCK entities, and a
    # BYLAYER one on layer 0, which takes the reference's layer; placed on a
    # red layer, on a blue one and with a green of its own.
    doc.layers.add("Blue", color=5)
    tag = doc.blocks.new(name="TAG")
    tag.add_line((0, 0), (4, 0), dxfattribs={"color": 0})
    tag.add_circle((2, 2), 1, dxfattribs={"color": 0})
    tag.add_line((0, 4), (4, 4))
    msp.add_blockref("TAG", (10, 60), dxfattribs={"layer": "Round"})
    msp.add_blockref("TAG", (20, 60), dxfattribs={"layer": "Blue"})
    msp.add_blockref("TAG", (30, 60), dxfattribs={"layer": "Blue", "color": 3})
    # What a layout's paper holds is not the model.
    paper = doc.layouts.get(doc.layout_names_in_taborder()[1])
    paper.add_line((0, 0), (50, 50), dxfattribs={"layer": "Lines"})
    paper.add_circle((10, 10), 5, dxfattribs={"layer": "Lines"})
    if doc.dxfversion == ezdxf.const.DXF12:
        return
    msp.add_lwpolyline([(0, 60), (20, 70), (40, 60), (60, 70)], dxfattribs={"layer": "Light"})
    msp.add_ellipse((50, 20), major_axis=(15, 0), ratio=0.5, dxfattribs={"layer": "Round"})
    msp.add_ellipse((20, 90), major_axis=(8, 6), ratio=0.4, start_param=0.5, end_param=4.0,
                    dxfattribs={"layer": "Round"})
    msp.add_spline([(0, 0), (10, 20), (30, 10), (50, 30)], dxfattribs={"layer": "Curves"})
    # By control points: five of degree 3 (an inner knot) and four of degree 2.
    msp.add_open_spline([(60, 100), (70, 120), (90, 90), (100, 120), (120, 100)], dxfattribs={"layer": "Curves"})
    msp.add_open_spline([(60, 130), (80, 150), (100, 130), (120, 150)], degree=2, dxfattribs={"layer": "Curves"})
    hatch = msp.add_hatch(color=3, dxfattribs={"layer": "Fills"})
    hatch.paths.add_polyline_path([(60, 60), (90, 60), (90, 90), (60, 90)], is_closed=True)
    msp.add_mtext("Two\\Plines", dxfattribs={"layer": "Notes", "char_height": 4, "insert": (5, 40)})


def make(folder):
    for version in VERSIONS:
        doc = ezdxf.new(version)
        add_entities(doc.modelspace(), doc)
        doc.saveas(f"{folder}/entities_{version}.dxf")
        duplicate_handles(doc, f"{folder}/duplicates_{version}.dxf")
    make_mtext(f"{folder}/mtext_R2018.dxf")
    make_left_out(f"{folder}/left_out_R2018.dxf")
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (100, 50))
    doc.saveas(f"{folder}/binary_R2000.dxf", fmt="bin")
    # Beyond what a page holds at 1:1, with extents the header says.
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (1000, 500))
    box = bbox.extents(msp)
    msp.dxf.extmin, msp.dxf.extmax = box.extmin, box.extmax  # saved as $EXTMIN, $EXTMAX
    doc.saveas(f"{folder}/wide_R2000.dxf")
    # Far beyond the default limits, with extents the header does not say.
    doc = ezdxf.new("R2000")
    doc.modelspace().add_line((0, 0), (2000, 10))
    doc.saveas(f"{folder}/far_R2000.dxf")


def duplicate_handles(doc, path):
    """The drawing with its second line under the first line's handle, which
    ezdxf's ordinary reader takes."""
    lines = doc.modelspace().query("LINE")
    text = open(path.replace("duplicates_", "entities_")).read()
    first, second = lines[0].dxf.handle, lines[1].dxf.handle
    text = text.replace(f"LINE\n  5\n{second}\n", f"LINE\n  5\n{first}\n", 1)
    open(path, "w").write(text)


def make_mtext(path):
    """Two texts of height 3: one plain and turned, one of static columns,
    which carries an embedded object (group 101) with groups 10, 11 and 40
    of its own."""
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "Lines"})
    msp.add_mtext("Plain", dxfattribs={"layer": "Notes", "char_height": 3, "insert": (5, 40), "rotation": 30})
    msp.add_mtext_static_columns(["Columns"], width=20, gutter_width=2, height=30,
                                 dxfattribs={"layer": "Notes", "char_height": 3, "insert": (5, 80)})
    # Three static columns, and text flowed through columns of one height
    # and of heights of their own (the last one grows).
    words = " ".join(["Lorem ipsum dolor sit amet, consetetur sadipscing elitr."] * 12)
    msp.add_mtext_static_columns(["One two", "three four five", "six"], width=20, gutter_width=2, height=30,
                                 dxfattribs={"layer": "Notes", "char_height": 1, "insert": (5, 200)})
    msp.add_mtext_dynamic_auto_height_columns(words, width=20, gutter_width=2, height=10, count=3,
                                              dxfattribs={"layer": "Notes", "char_height": 1, "insert": (80, 200)})
    msp.add_mtext_dynamic_manual_height_columns(words, width=20, gutter_width=2, heights=[5, 10, 0],
                                                dxfattribs={"layer": "Notes", "char_height": 1,
                                                            "insert": (160, 200)})
    doc.saveas(path)


def make_left_out(path):
    """Kinds the import does not convert: images, a solid of 3D modelling."""
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Lines"})
    picture = doc.add_image_def("picture.png", (64, 64))
    for x in (0, 20, 40):
        msp.add_image(picture, (x, 10), (10, 10))
    msp.add_3dsolid()
    doc.saveas(path)


def model_entities(path):
    """The (kind, layer) of every entity of the model space, in file order."""
    doc = ezdxf.readfile(path)
    return [(entity.dxftype(), entity.dxf.layer) for entity in doc.modelspace()]


def table_layers(doc):
    """The LAYER table's layers that the import makes, in table order."""
    return [layer.dxf.name for layer in doc.layers if layer.dxf.name != "DEFPOINTS"]


def expected_import(entities, layers=()):
    unknown = sorted({kind for kind, _ in entities} - ENTITY_KINDS.keys())
    if unknown:
        raise SystemExit("no expectation for " + ", ".join(unknown))
    layers, objects = list(layers), {}
    for kind, layer in entities:
        if ENTITY_KINDS[kind] == "skipped":
            continue
        if not any(layer.lower() == known.lower() for known in layers):
            layers.append(layer)
        if ENTITY_KINDS[kind] == "object":
            objects[layer] = objects.get(layer, 0) + 1
    return layers, objects


class Colours:
    """Entity colours as ezdxf's drawing add-on resolves them on a white
    sheet: BYLAYER through the layer, BYBLOCK and layer 0 through the block
    reference being drawn, colour 7 the sheet's foreground, black."""

    def __init__(self, doc):
        from ezdxf.addons.drawing.properties import RenderContext
        # A layer an entity names without a table entry is a layer of the
        # default colour 7, as DXF readers take it.
        for layout in doc.layouts_and_blocks():
            for entity in layout:
                name = entity.dxf.get("layer", "0")
                if not doc.layers.has_entry(name):
                    doc.layers.add(name)
        self.context = RenderContext(doc)
        self.context.set_current_layout(doc.modelspace())
        self.context.current_layout_properties.set_colors("#ffffff")

    def rgb(self, entity):
        colour = self.context.resolve_color(entity)
        return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))

    def virtual_entities(self, insert):
        """The block reference's entities, each with the reference's
        properties in force while it is looked at."""
        properties = self.context.resolve_all(insert)
        for entity in insert.virtual_entities():
            self.context.push_state(properties)
            try:
                yield entity
            finally:
                self.context.pop_state()


def read_strictly(path):
    """The file as ezdxf's ordinary reader opens it, and the problems its
    audit finds; a file that reader refuses is one problem."""
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # the reader's refusal is what users meet
        return None, [f"ezdxf.readfile refuses the file: {type(error).__name__}: {error}"]
    auditor = doc.audit()
    return doc, [f"audit: {error.message}" for error in auditor.errors]


def bezier_points(points):
    """Points along a path of cubic segments (four points each)."""
    out = []
    for i in range(0, len(points) - 3, 4):
        p = points[i:i + 4]
        for step in range(17):
            t = step / 16
            a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
            out.append(tuple(a * p[0][k] + b * p[1][k] + c * p[2][k] + d * p[3][k] for k in range(2)))
    return out


def object_box(obj):
    """The shape's box (top, left, bottom, right) in points, pen left out; a
    group's the box of its members."""
    if obj["kind"] == 99:
        boxes = [object_box(member) for member in obj.get("members", [])]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes), max(b[3] for b in boxes))
    if obj["kind"] == 10:
        points = bezier_points(obj["points"])
    elif "points" in obj:
        points = [tuple(p) for p in obj["points"]]
    else:
        return tuple(obj["frame"])
    # Points are (h, v); boxes (top, left, bottom, right).
    hs, vs = [p[0] for p in points], [p[1] for p in points]
    return (min(vs), min(hs), max(vs), max(hs))


def placement(pairs):
    """Points per drawing unit and the origin (h, v), from the first line's
    ends: drawing (x, y) lies at (h0 + s x, v0 - s y) on the page."""
    for entity, obj in pairs:
        if entity.dxftype() == "LINE" and obj["kind"] == 3:
            (h1, v1), (h2, v2) = obj["points"]
            x1, y1 = entity.dxf.start[0], entity.dxf.start[1]
            x2, y2 = entity.dxf.end[0], entity.dxf.end[1]
            scale = (h2 - h1) / (x2 - x1) if x2 != x1 else (v1 - v2) / (y2 - y1)
            return scale, h1 - scale * x1, v1 + scale * y1
    raise SystemExit("no line to take the placement from")


def converted_pairs(doc, page):
    """(entity, object) for every converted entity, matched layer by layer in order."""
    by_layer = {layer["name"]: list(layer.get("objects", [])) for layer in page["layers"]}
    pairs = []
    for entity in doc.modelspace():
        if ENTITY_KINDS.get(entity.dxftype()) != "object":
            continue
        objects = by_layer.get(entity.dxf.layer, [])
        pairs.append((entity, objects.pop(0) if objects else None))
    return pairs


def drawing_box(entity, scale, h0, v0):
    """ezdxf's box of the entity (blocks exploded) in page points; a ray cut
    at 200 units, a construction line 200 units each way."""
    if entity.dxftype() == "POLYLINE" and entity.dxf.flags & 4:
        # ezdxf bounds the frame; the curve is that of its B-spline.
        points = spline_curve(entity)
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        low, high = (min(xs), min(ys)), (max(xs), max(ys))
    elif entity.dxftype() in ("RAY", "XLINE"):
        base, d = entity.dxf.start, entity.dxf.unit_vector
        ends = [(base[0] + 200 * d[0], base[1] + 200 * d[1])]
        ends.append((base[0] - 200 * d[0], base[1] - 200 * d[1]) if entity.dxftype() == "XLINE" else (base[0], base[1]))
        xs, ys = [p[0] for p in ends], [p[1] for p in ends]
        low, high = (min(xs), min(ys)), (max(xs), max(ys))
    else:
        box = bbox.extents([entity])
        low, high = (box.extmin.x, box.extmin.y), (box.extmax.x, box.extmax.y)
    return (v0 - scale * high[1], h0 + scale * low[0], v0 - scale * low[1], h0 + scale * high[0])


def curve_distance(name, curve, obj, scale, h0, v0):
    """Our path lies within 0.01 units of ezdxf's flattening of the curve."""
    worst = 0.0
    for h, v in bezier_points(obj["points"]):
        x, y = (h - h0) / scale, (v0 - v) / scale
        worst = max(worst, min(segment_distance((x, y), a, b) for a, b in zip(curve, curve[1:])))
    return [f"{name}: path {worst:.4f} units from ezdxf's flattening"] if worst > 0.01 else []


def spline_curve(entity):
    """ezdxf's flattening of the clamped cubic B-spline of a spline-fit polyline's frame."""
    from ezdxf.math import BSpline
    frame = [(v.dxf.location[0], v.dxf.location[1]) for v in entity.vertices if v.dxf.flags & 16]
    return [(p[0], p[1]) for p in BSpline(frame, order=4).flattening(0.0005)]


def segment_distance(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = 0.0 if dx == dy == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / (dx * dx + dy * dy)))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def object_rgb(saved, obj, entity):
    """The object's colour as 8-bit RGB: a hatch's is its fill, any other
    entity's its pen; None without one."""
    ink = "fill" if entity.dxftype() == "HATCH" else "pen"
    pen = saved["inks"][obj[ink]]["color"]["components"][:3] if ink in obj else None
    return tuple(c >> 8 for c in pen) if pen else None


def member_problems(colours, saved, insert, group, name):
    """The group of a block reference holds an object of the right kind and
    colour for every entity ezdxf's reading of the reference gives."""
    entities = [e for e in colours.virtual_entities(insert) if ENTITY_KINDS.get(e.dxftype()) == "object"]
    members = group.get("members", [])
    problems = []
    if len(members) != len(entities):
        return [f"{name}: {len(members)} members for ezdxf's {len(entities)} entities"]
    converted = (e for e in colours.virtual_entities(insert) if ENTITY_KINDS.get(e.dxftype()) == "object")
    for entity, member in zip(converted, members):
        inner = f"{name} / {entity.dxftype()}"
        if member["kind"] != object_kind(entity):
            problems.append(f"{inner}: kind {member['kind']}, wanted {object_kind(entity)}")
        elif entity.dxftype() == "INSERT":
            problems += member_problems(colours, saved, entity, member, inner)
        elif entity.dxftype() not in ("TEXT", "MTEXT") and object_rgb(saved, member, entity) != colours.rgb(entity):
            problems.append(f"{inner}: colour {object_rgb(saved, member, entity)}, ezdxf's {colours.rgb(entity)}")
    return problems


def leaf_objects(objects):
    for obj in objects:
        if obj["kind"] == 99:
            yield from leaf_objects(obj.get("members", []))
        else:
            yield obj


def draws_nothing(entity):
    """An invisible attribute, and a line from a point to the same point,
    which the import makes no object of."""
    if entity.dxftype() == "ATTRIB":
        return entity.is_invisible
    if entity.dxftype() == "LINE":
        start, end = entity.dxf.start, entity.dxf.end
        return start[0] == end[0] and start[1] == end[1]
    return False


def decomposed(doc):
    """The entities of ezdxf's decomposition of the model space that the
    import makes objects of."""
    from ezdxf.disassemble import recursive_decompose
    return [e for e in recursive_decompose(doc.modelspace()) if ENTITY_KINDS.get(e.dxftype()) == "object"
            and not draws_nothing(e)]


def sheet_problems(doc, page):
    """Every entity of ezdxf's decomposition of the model space is an object,
    and every object lies on the page's sheet."""
    wanted = decomposed(doc)
    objects = [obj for layer in page["layers"] for obj in layer.get("objects", [])]
    leaves = list(leaf_objects(objects))
    problems = []
    if len(leaves) != len(wanted):
        problems.append(f"{len(leaves)} objects for the {len(wanted)} entities of ezdxf's decomposition")
    top, left, bottom, right = page["rect"]
    for obj in leaves:
        # A text's bounds hold its frame as it is turned.
        box = tuple(obj["bounds"]) if obj["kind"] == 2 else object_box(obj)
        if box[0] < top - 0.5 or box[1] < left - 0.5 or box[2] > bottom + 0.5 or box[3] > right + 0.5:
            problems.append(f"kind {obj['kind']} at {[round(b, 1) for b in box]} is off the sheet {page['rect']}")
    return problems


def imported(dxf, document):
    doc, problems = read_strictly(dxf)
    if doc is None:
        return problems
    colours = Colours(doc)
    layers, objects = expected_import(model_entities(dxf), table_layers(doc))
    saved = json.load(open(document))
    page = saved["pages"][0]
    got_layers = [layer["name"] for layer in page["layers"]]
    got_objects = {layer["name"]: len(layer.get("objects", [])) for layer in page["layers"]}
    if got_layers != layers:
        problems.append(f"layers {got_layers}, ezdxf's reading wants {layers}")
    for name in got_layers:
        if got_objects.get(name, 0) != objects.get(name, 0):
            problems.append(f"layer {name}: {got_objects.get(name, 0)} objects, wanted {objects.get(name, 0)}")
    if problems:
        return problems
    problems += sheet_problems(doc, page)
    pairs = converted_pairs(doc, page)
    scale, h0, v0 = placement(pairs)
    # Imported at 1:1, one drawing unit is an inch.
    if abs(scale - 72.0) > 1e-6:
        problems.append(f"{scale} points per drawing unit at 1:1, not 72")
    # Boxes agree within 0.5 % of the drawing's size.
    whole = bbox.extents([entity for entity, _ in pairs if entity.dxftype() not in ("RAY", "XLINE")])
    tolerance = max(0.01, 0.005 * max(whole.size.x, whole.size.y))
    for entity, obj in pairs:
        name = f"{entity.dxftype()} on {entity.dxf.layer}"
        if obj["kind"] != object_kind(entity):
            problems.append(f"{name}: kind {obj['kind']}, wanted {object_kind(entity)}")
            continue
        if entity.dxftype() in ("TEXT", "MTEXT"):
            # Paragraphs end with a carriage return in the host's text.
            chars = obj.get("content", {}).get("chars", "").replace("\r", "\n")
            if chars != entity.plain_text():
                problems.append(f"{name}: text {chars!r}, ezdxf's {entity.plain_text()!r}")
            continue
        want = drawing_box(entity, scale, h0, v0)
        got = object_box(obj)
        if any(abs(g - w) / scale > tolerance for g, w in zip(got, want)):
            problems.append(f"{name}: box {[round(g, 3) for g in got]}, ezdxf's {[round(w, 3) for w in want]}")
        if obj["kind"] == 10 and entity.dxftype() == "POLYLINE":
            problems += curve_distance(name, spline_curve(entity), obj, scale, h0, v0)
        if entity.dxftype() == "SPLINE" and entity.control_point_count() > 0:
            curve = [(p[0], p[1]) for p in entity.construction_tool().flattening(0.0005)]
            problems += curve_distance(name, curve, obj, scale, h0, v0)
        if entity.dxftype() == "INSERT":
            # The members take the colours ezdxf resolves inside the reference.
            problems += member_problems(colours, saved, entity, obj, name)
            continue
        if object_rgb(saved, obj, entity) != colours.rgb(entity):
            problems.append(f"{name}: colour {object_rgb(saved, obj, entity)}, ezdxf's {colours.rgb(entity)}")
        if entity.dxftype() in ("SOLID", "3DFACE") and "fill" not in obj:
            problems.append(f"{name}: not filled")
    return problems


def cairo_drawing(doc, place, width, height):
    """ezdxf's reading of the converted entities drawn by cairo on white."""
    import cairo
    scale, h0, v0 = place
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    ctx.set_line_width(1.0)  # the 0.125 pt pen, drawn one device pixel wide as a hairline
    at = lambda x, y: (h0 + scale * x, v0 - scale * y)
    colours = Colours(doc)
    for entity in doc.modelspace():
        kind = entity.dxftype()
        if kind not in ("LINE", "CIRCLE", "ARC", "POLYLINE", "SOLID", "TRACE") or (kind == "POLYLINE" and entity.dxf.flags & 4):
            continue
        ctx.set_source_rgb(*(c / 255 for c in colours.rgb(entity)))
        ctx.new_path()
        if kind == "LINE":
            ctx.move_to(*at(entity.dxf.start[0], entity.dxf.start[1]))
            ctx.line_to(*at(entity.dxf.end[0], entity.dxf.end[1]))
        elif kind in ("CIRCLE", "ARC"):
            c, r = entity.dxf.center, entity.dxf.radius
            start, end = (0, 360) if kind == "CIRCLE" else (entity.dxf.start_angle, entity.dxf.end_angle)
            if end < start:
                end += 360
            ctx.arc_negative(*at(c[0], c[1]), r * scale, -math.radians(start), -math.radians(end))
        elif kind == "POLYLINE":
            points = [at(v[0], v[1]) for v in entity.points()]
            ctx.move_to(*points[0])
            for p in points[1:]:
                ctx.line_to(*p)
            if entity.is_closed:
                ctx.close_path()
        else:  # SOLID, TRACE: the corners in their zigzag order
            corners = [entity.dxf.vtx0, entity.dxf.vtx1, entity.dxf.vtx3, entity.dxf.vtx2]
            ctx.move_to(*at(corners[0][0], corners[0][1]))
            for p in corners[1:]:
                ctx.line_to(*at(p[0], p[1]))
            ctx.close_path()
            if kind == "SOLID":
                ctx.fill_preserve()
        ctx.stroke()
    return surface


def rendered(dxf, document, png):
    import cairo
    doc = ezdxf.readfile(dxf)
    ours = cairo.ImageSurface.create_from_png(png)
    width, height = ours.get_width(), ours.get_height()
    place = placement(converted_pairs(doc, json.load(open(document))["pages"][0]))
    theirs = cairo_drawing(doc, place, width, height)
    return compare_surfaces(ours, theirs)


def compare_surfaces(ours, theirs):
    """At most 1 % of the pixels differ by more than 96 in a channel, and
    enough of the reference drawing lies on the page to tell."""
    width, height = ours.get_width(), ours.get_height()
    theirs.flush()
    a, b = ours.get_data(), theirs.get_data()
    stride_a, stride_b = ours.get_stride(), theirs.get_stride()
    differ = drawn = 0
    for y in range(height):
        ra, rb = a[y * stride_a:y * stride_a + 4 * width], b[y * stride_b:y * stride_b + 4 * width]
        for x in range(0, 4 * width, 4):
            if max(abs(ra[x + k] - rb[x + k]) for k in range(3)) > 96:
                differ += 1
            if min(rb[x:x + 3]) < 160:
                drawn += 1
    # A drawing off the page would match a blank page.
    if drawn < 200:
        return [f"only {drawn} pixels of the drawing lie on the page"]
    share = differ / (width * height)
    return [] if share <= 0.01 else [f"{differ} of {width * height} pixels differ ({share:.2%})"]


def sheet(document, png, dpi):
    """PNG (lumaro render of DOC's first page at DPI) is the whole sheet the
    import made, and the drawing shows on it."""
    import cairo
    top, left, bottom, right = json.load(open(document))["pages"][0]["rect"]
    picture = cairo.ImageSurface.create_from_png(png)
    width, height = picture.get_width(), picture.get_height()
    scale = float(dpi) / 72.0
    problems = []
    if abs(width - (right - left) * scale) > 1 or abs(height - (bottom - top) * scale) > 1:
        problems.append(f"{width} x {height} pixels for a sheet of {right - left} x {bottom - top} points")
    # Lines of hairline pens draw faintly at a low resolution: any pixel off
    # white is the drawing.
    data, stride = picture.get_data(), picture.get_stride()
    inked = sum(1 for y in range(height) for x in range(width)
                if min(data[y * stride + 4 * x:y * stride + 4 * x + 3]) < 250)
    if inked == 0:
        problems.append("nothing of the drawing shows on the sheet")
    return problems


def text_size_and_angle(obj):
    """A text object's point size and its angle in the drawing's sense
    (counter-clockwise degrees; the page's vertical axis points down)."""
    style = obj["content"]["styles"][0]
    m = obj.get("transform", {}).get("m") if isinstance(obj.get("transform"), dict) else obj.get("transform")
    angle = math.degrees(math.atan2(-m[1], m[0])) if m else 0.0
    return style["size"], angle


def column_problems(entity, columns):
    """The text's columns as ezdxf reads them: its whole text in order, one
    column for each static part, each column its width wide and a width and
    gutter to the right of the one before, no column higher than the entity
    gives it but the last of manual heights (which grows)."""
    name = f"MTEXT {entity.plain_text()[:20]!r}"
    got = "".join(c["content"]["chars"] for c in columns)
    want = entity.plain_text(split=False).replace("\n", "")
    if "".join(got.split()) != "".join(want.split()):
        return [f"{name}: its columns hold {got[:40]!r}..., ezdxf reads {want[:40]!r}..."]
    spec = entity.columns
    if spec is None:
        return [] if len(columns) == 1 else [f"{name}: {len(columns)} columns of a text without columns"]
    problems = []
    if spec.column_type == 1 and len(columns) != entity.text.count("\\N") + 1:
        problems.append(f"{name}: {len(columns)} columns for {entity.text.count(chr(92) + 'N') + 1} static parts")
    frames = [c["frame"] for c in columns]  # top, left, bottom, right
    unit = (frames[0][3] - frames[0][1]) / spec.width  # points a drawing unit
    heights = list(spec.heights[:-1]) if spec.heights else [spec.defined_height] * len(columns)
    for n, frame in enumerate(frames):
        if abs(frame[3] - frame[1] - spec.width * unit) > 1:
            problems.append(f"{name}: column {n} is {frame[3] - frame[1]:.1f} points wide")
        if abs(frame[1] - frames[0][1] - n * (spec.width + spec.gutter_width) * unit) > 1:
            problems.append(f"{name}: column {n} starts at {frame[1]:.1f}")
        limit = heights[n] if n < len(heights) else (heights[-1] if not spec.heights else 0)
        if limit and n + 1 < len(frames) and frame[2] - frame[0] > limit * unit + 1:
            problems.append(f"{name}: column {n} is {frame[2] - frame[0]:.1f} points high, its height "
                            f"{limit * unit:.1f}")
    if spec.column_type == 2 and len(columns) < 2:
        problems.append(f"{name}: one column for text flowed through columns")
    return problems


def mtext(dxf, document):
    """Each MTEXT is a text of ezdxf's angle, and texts of one character
    height have one point size, whatever object they embed."""
    doc, problems = read_strictly(dxf)
    if doc is None:
        return problems
    page = json.load(open(document))["pages"][0]
    # A text, or the group of a text's columns.
    texts = [o for layer in page["layers"] for o in layer.get("objects", [])
             if o["kind"] == 2 or (o["kind"] == 99 and all(m["kind"] == 2 for m in o["members"]))]
    entities = list(doc.modelspace().query("MTEXT"))
    if len(texts) != len(entities):
        return [f"{len(texts)} texts for ezdxf's {len(entities)} MTEXT entities"]
    sizes = {}
    for entity, obj in zip(entities, texts):
        columns = obj["members"] if obj["kind"] == 99 else [obj]
        problems += column_problems(entity, columns)
        obj = columns[0]
        size, angle = text_size_and_angle(obj)
        sizes.setdefault(entity.dxf.char_height, set()).add(round(size, 3))
        want = entity.get_rotation()
        if abs((angle - want + 180) % 360 - 180) > 0.5:
            problems.append(f"MTEXT {entity.plain_text()!r}: angle {angle:.2f}, ezdxf's {want:.2f}")
    for height, got in sizes.items():
        if len(got) != 1:
            problems.append(f"MTEXT of height {height}: point sizes {sorted(got)}")
    return problems


def solid_ink(name, rgb):
    return {"type": "solid", "name": name,
            "color": {"components": [c * 257 for c in rgb] + [0], "model": "rgb ", "tint": 65535}}


def shapes(path):
    """Lines, polygons outlined or filled in one colour, circles, a filled
    disc and a group of two shapes, in colours DXF has numbers for."""
    def obj(kind, frame, **fields):
        return dict(kind=kind, frame=frame, bounds=frame, **fields)
    closed = {"flags": ["closed"]}
    objects = [
        obj(3, [72, 72, 300, 200], points=[[72, 72], [200, 300]], pen=1, stroke=0),
        obj(3, [80, 400, 80, 560], points=[[400, 80], [560, 80]], pen=2, stroke=1),
        obj(4, [120, 240, 200, 360], fill=0, pen=0, stroke=0, **closed),
        obj(4, [120, 400, 220, 560], pen=2, stroke=1, **closed),
        obj(9, [320, 72, 420, 200], points=[[72, 320], [200, 340], [150, 420], [90, 400]], pen=1, stroke=0,
            **closed),
        obj(6, [320, 260, 420, 360], pen=0, stroke=1, **closed),
        obj(6, [320, 420, 400, 500], fill=2, **closed),
        obj(6, [440, 72, 500, 252], pen=1, stroke=0, **closed),
        obj(99, [520, 300, 700, 560], members=[
            obj(4, [520, 300, 600, 400], fill=2, pen=2, stroke=0, **closed),
            obj(3, [620, 420, 700, 560], points=[[420, 620], [560, 700]], pen=0, stroke=1)]),
    ]
    layer = {"name": "Drawing", "visible": True, "printable": True, "grayed": False, "locked": False,
             "notEditable": False, "notExportable": False, "protected": False, "restricted": False,
             "shared": False, "special": False, "whiteFill": False, "hasColor": False, "objects": objects}
    white = {"components": [65535, 65535, 65535, 0], "model": "rgb ", "tint": 65535}
    doc = {"format": "lumaro-document", "version": 2, "dashes": [],
           "inks": [solid_ink("Red", (255, 0, 0)), solid_ink("Black", (0, 0, 0)), solid_ink("Blue", (0, 0, 255))],
           "strokes": [{"type": 1, "width": w, "cap": "round", "join": "miter", "miterLimit": 4.0, "dash": 0}
                       for w in (1.0, 3.0)],
           "pages": [{"name": "Shapes", "master": 0, "rect": [0.0, 0.0, 792.0, 612.0], "type": 0, "value": 0,
                      "layers": [layer]}],
           "document": {"kind": "illustration", "layout": "pages", "units": "points", "pageSize": [612.0, 792.0],
                        "facingPages": 0, "margins": [36.0, 36.0, 36.0, 36.0], "animation": 0, "currentPage": 0,
                        "currentLayer": 0, "color": white}}
    json.dump(doc, open(path, "w"), indent=1)


def edges(path):
    sys.setrecursionlimit(10000)
    shapes(path)
    doc = json.load(open(path))
    layer = doc["pages"][0]["layers"][0]
    step = 2 * math.pi / 1e6
    points = [[round((300 + 200 * math.cos(i * step)) * 64) / 64, round((400 + 200 * math.sin(i * step)) * 64) / 64]
              for i in range(1000000)]
    frame = [200, 100, 600, 500]
    path_object = dict(kind=9, frame=frame, bounds=frame, points=points, pen=1, stroke=0, flags=["closed"])
    group = dict(kind=3, frame=[10, 10, 20, 20], bounds=[10, 10, 20, 20], points=[[10, 10], [20, 20]], pen=1, stroke=0)
    for _ in range(1000):
        group = dict(kind=99, frame=[10, 10, 20, 20], bounds=[10, 10, 20, 20], members=[group])
    style = {"font": "DejaVu Sans", "size": 12.0, "style": 0,
             "ink": {"components": [0, 0, 65535, 0], "flags": 0, "model": "rgb ", "tint": 65535}}
    text = dict(kind=2, frame=[72, 72, 112, 540], bounds=[72, 72, 112, 540],
                content={"chars": "x" * 65536, "formats": [{"alignment": 0}], "paragraphs": [{"first": 0, "format": 0}],
                         "runs": [{"first": 0, "style": 0}], "styles": [style]})
    layer["objects"] = [path_object, group, text]
    layer["name"] = "N" * 255
    # In one piece: the encoder that writes to a file in chunks is slower.
    with open(path, "w") as f:
        f.write(json.dumps(doc))


def edges_written(dxf):
    # Bytes split once, each pair's code compared as it comes: the file has
    # millions of lines. Texts and names are counted in characters.
    lines = open(dxf, "rb").read().splitlines()
    codes, values = lines[0::2], lines[1::2]
    del lines
    encoding = locale.getpreferredencoding(False)
    problems = []
    entity_types = [value for code, value in zip(codes, values) if code.strip() == b"0"]
    vertices = entity_types.count(b"VERTEX")
    blocks = entity_types.count(b"BLOCK")
    texts = [value.decode(encoding) for code, value in zip(codes, values) if code.strip() == b"1"]
    if vertices < 1000000:
        problems.append(f"{vertices} vertices of the million-point path")
    if blocks != 1000:
        problems.append(f"{blocks} blocks for 1,000 nested groups")
    if sum(len(t) for t in texts) < 65536 or any(len(t) > 255 for t in texts):
        problems.append("the text's characters are not all written in values of at most 255")
    names = {value.decode(encoding) for code, value in zip(codes, values) if code.strip() == b"8"}
    if any(len(n) > 31 for n in names):
        problems.append("a layer name longer than its field")
    return problems


def draw_exported(ctx, colours, entities, at, scale):
    """Our entities as DXF readers draw them: polylines at their width
    (bulges followed), solids filled, inserts through their blocks."""
    for entity in entities:
        kind = entity.dxftype()
        if kind == "INSERT":
            draw_exported(ctx, colours, colours.virtual_entities(entity), at, scale)
            continue
        if kind not in ("LINE", "CIRCLE", "POLYLINE", "SOLID"):
            continue
        ctx.set_source_rgb(*(c / 255 for c in colours.rgb(entity)))
        ctx.new_path()
        ctx.set_line_width(1.0)
        if kind == "LINE":
            ctx.move_to(*at(entity.dxf.start[0], entity.dxf.start[1]))
            ctx.line_to(*at(entity.dxf.end[0], entity.dxf.end[1]))
        elif kind == "CIRCLE":
            c, r = entity.dxf.center, entity.dxf.radius
            ctx.arc(*at(c[0], c[1]), r * scale, 0, 2 * math.pi)
        elif kind == "POLYLINE":
            points = [at(p.x, p.y) for p in ezdxf.path.make_path(entity).flattening(0.001)]
            ctx.move_to(*points[0])
            for p in points[1:]:
                ctx.line_to(*p)
            if entity.is_closed:
                ctx.close_path()
            ctx.set_line_width(max(entity.dxf.get("default_start_width", 0) * scale, 1.0))
        else:
            corners = [entity.dxf.vtx0, entity.dxf.vtx1, entity.dxf.vtx3, entity.dxf.vtx2]
            ctx.move_to(*at(corners[0][0], corners[0][1]))
            for p in corners[1:]:
                ctx.line_to(*at(p[0], p[1]))
            ctx.close_path()
            ctx.fill_preserve()
        ctx.stroke()


def drawn(dxf, png):
    import cairo
    import ezdxf.path  # noqa: F401 (make_path)
    doc, problems = read_strictly(dxf)
    if problems:
        return problems
    ours = cairo.ImageSurface.create_from_png(png)
    width, height = ours.get_width(), ours.get_height()
    theirs = cairo.ImageSurface(cairo.FORMAT_RGB24, width, height)
    ctx = cairo.Context(theirs)
    ctx.set_source_rgb(1, 1, 1)
    ctx.paint()
    # One drawing unit is an inch; the page's height in inches is the header's.
    page_height = doc.header.get("$EXTMAX", (0, height / 72.0))[1]
    at = lambda x, y: (72.0 * x, 72.0 * (page_height - y))
    draw_exported(ctx, Colours(doc), list(doc.modelspace()), at, 72.0)
    return compare_surfaces(ours, theirs)


# The host document's objects that the DXF export writes as one entity
# each: lines, rectangles, rounded rectangles, ovals, arcs, polygons, Bezier
# paths and groups (one INSERT of the group's block). Text is written run by
# run, so a text object may give several TEXT entities; a text whose frame
# has a pen draws that border too, one closed outline.
EXPORTED_KINDS = {3, 4, 5, 6, 7, 9, 10, 99}
TEXT_KIND = 2


def draws_entity(obj):
    return obj.get("kind") in EXPORTED_KINDS or (obj.get("kind") == TEXT_KIND and "pen" in obj)


def closure_problems(doc, entities, objects, where):
    """Each shape's entity is closed as the shape is: a closed polygon, path
    or outline gives a closed polyline, an open path or a line an open one;
    a group's block holds its members' entities in the same way."""
    problems = []
    written = [e for e in entities if e.dxftype() != "TEXT"]
    shapes = [o for o in objects if draws_entity(o)]
    for entity, obj in zip(written, shapes):
        name = f"{where}{entity.dxftype()} of kind {obj['kind']}"
        if entity.dxftype() == "INSERT" and obj["kind"] == 99:
            block = doc.blocks.get(entity.dxf.name)
            problems += closure_problems(doc, list(block), obj.get("members", []), name + " / ")
        elif entity.dxftype() == "POLYLINE":
            # Rectangles, rounded rectangles and ovals are closed by their kind.
            closed = obj["kind"] in (TEXT_KIND, 4, 5, 6) or "closed" in obj.get("flags", [])
            if entity.is_closed != closed:
                problems.append(f"{name}: {'closed' if entity.is_closed else 'open'}, the shape is "
                                f"{'closed' if closed else 'open'}")
    return problems


def exported(dxf, document):
    doc, problems = read_strictly(dxf)
    if doc is None:
        return problems
    # Page 1 alone is written (convert writes page 1 of a one-page format),
    # and only its visible layers; a layer the page shares with its master
    # page holds the master's objects.
    source = json.load(open(document))
    page = source["pages"][0]
    master = next((p for p in source["pages"] if p.get("master")), {"layers": []})
    objects = [o for layer in page["layers"] if layer.get("visible", True)
               for o in (master["layers"][layer["layer"]] if "layer" in layer else layer).get("objects", [])]
    shapes = sum(1 for o in objects if draws_entity(o))
    entities = sum(1 for e in doc.modelspace() if e.dxftype() != "TEXT")
    if entities != shapes:
        problems.append(f"{entities} entities besides texts for {shapes} exported shapes")
    return problems + closure_problems(doc, list(doc.modelspace()), objects, "")


def main():
    makers = {"make": make, "shapes": shapes, "edges": edges}
    if len(sys.argv) == 3 and sys.argv[1] in makers:
        makers[sys.argv[1]](sys.argv[2])
        return 0
    checks = {"imported": (imported, 4), "exported": (exported, 4), "rendered": (rendered, 5), "drawn": (drawn, 4),
              "edges-written": (edges_written, 3), "sheet": (sheet, 5), "mtext": (mtext, 4)}
    if len(sys.argv) < 2 or sys.argv[1] not in checks or len(sys.argv) != checks[sys.argv[1]][1]:
        print(__doc__, file=sys.stderr)
        return 2
    problems = checks[sys.argv[1]][0](*sys.argv[2:])
    print("\n".join(problems) if problems else "ok")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
