#!/usr/bin/python3
# Writes the DXF fixtures of the tests with ezdxf (Debian's python3-ezdxf).
import io
import ezdxf

def save(doc, name):
    doc.saveas(name)

doc = ezdxf.new("R12")
msp = doc.modelspace()
msp.add_line((0, 0), (4, 3), dxfattribs={"layer": "Walls"})
msp.add_circle((2, 2), 1, dxfattribs={"layer": "Doors"})
msp.add_line((1, 1), (2, 5), dxfattribs={"layer": "Walls"})
msp.add_line((1, 1), (2, 6), dxfattribs={"layer": "lower"})
save(doc, "layers_r12.dxf")

doc = ezdxf.new("R2000")
doc.modelspace().add_line((0, 0), (1, 1), dxfattribs={"layer": "Edges"})
save(doc, "with_objects.dxf")

# Only an ENTITIES section, then EOF with no line break after it.
stream = io.StringIO()
doc = ezdxf.new("R12")
doc.modelspace().add_line((0, 0), (1, 1), dxfattribs={"layer": "Only"})
doc.write(stream)
text = stream.getvalue()
start = text.index("ENTITIES") - len("  0\nSECTION\n  2\n")
end = text.index("ENDSEC", start) + len("ENDSEC\n")
body = "999\nwritten for the tests\n" + text[start:end] + "  0\nEOF"
open("entities_only.dxf", "w", newline="").write(body)

# Tables: a layer that is off, a dashed line type, a style of a shape font,
# and one entity of each converted kind on the layers.
doc = ezdxf.new("R2000")
doc.layers.add("WALLS", color=1).off()
doc.layers.add("BLUE", color=5)
doc.linetypes.add("DASHED", pattern=[0.75, 0.5, -0.25])
doc.styles.add("PLAIN", font="romans.shx")
msp = doc.modelspace()
msp.add_line((0, 0), (4, 0), dxfattribs={"layer": "WALLS"})
msp.add_solid([(0, 1), (2, 1), (0, 2), (2, 2)], dxfattribs={"layer": "BLUE"})
msp.add_trace([(3, 1), (4, 1), (3, 2), (4, 2)], dxfattribs={"layer": "BLUE"})
msp.add_polyline2d([(0, 3), (2, 3), (2, 4)], close=True, dxfattribs={"layer": "BLUE"})
msp.add_circle((5, 5), 1, dxfattribs={"layer": "WALLS", "color": 3})
msp.add_arc((5, 5), 2, 0, 90, dxfattribs={"layer": "WALLS"})
save(doc, "tables_r2000.dxf")

# The worked cases of blocks, inserts, texts, faces, points, ellipses, rays
# and fitted polylines, one layer each.
doc = ezdxf.new("R2000")
doc.header["$PDMODE"] = 34
doc.header["$PDSIZE"] = 0.5
mark = doc.blocks.new(name="MARK", base_point=(10, 5))
mark.add_line((10, 5), (20, 5))
doc.blocks.new(name="EMPTY")
pair = doc.blocks.new(name="PAIR")
pair.add_blockref("MARK", (0, 0))
pair.add_blockref("MARK", (0, 0), dxfattribs={"rotation": 90})
tagged = doc.blocks.new(name="TAGGED")
tagged.add_line((0, 0), (1, 0))
tagged.add_attdef("TAG", (0, 0))
msp = doc.modelspace()
msp.add_blockref("MARK", (0, 0), dxfattribs={"layer": "Twice"})
msp.add_blockref("MARK", (0, 10), dxfattribs={"layer": "Twice"})
msp.add_blockref("MARK", (100, 0), dxfattribs={"layer": "Turned", "rotation": 90})
msp.add_blockref("MARK", (50, 0), dxfattribs={"layer": "Mirrored", "xscale": -1})
msp.add_blockref("PAIR", (0, 50), dxfattribs={"layer": "Nested"})
msp.add_blockref("EMPTY", (0, 0), dxfattribs={"layer": "Empty"})
msp.add_auto_blockref("TAGGED", (30, 30), {"TAG": "tagged"}, dxfattribs={"layer": "Attributes"})
for text in ("45%%d", "%%p0.5", "%%c20", "100%%%", "%%uone%%u two", "%%u%%uplain"):
    msp.add_text(text, dxfattribs={"layer": "Texts", "height": 2})
msp.add_3dface([(0, 0), (1, 0), (1, 1), (1, 1)], dxfattribs={"layer": "Faces"})
msp.add_3dface([(0, 0), (1, 0), (1, 1), (0, 1)], dxfattribs={"layer": "Faces", "color": 3})
msp.add_point((5, 5), dxfattribs={"layer": "Points"})
msp.add_point((6, 6), dxfattribs={"layer": "DEFPOINTS"})
msp.add_ellipse((0, 0), major_axis=(-3, 4), ratio=0.5, dxfattribs={"layer": "Ellipses"})
msp.add_ellipse((0, 0), major_axis=(4, 0), ratio=0.5, start_param=0, end_param=3.141592653589793,
                dxfattribs={"layer": "Ellipses"})
msp.new_entity("RAY", dxfattribs={"layer": "Rays", "start": (0, 0), "unit_vector": (1, 0)})
msp.new_entity("XLINE", dxfattribs={"layer": "Rays", "start": (0, 0), "unit_vector": (1, 0)})
spline = msp.add_polyline2d([(0, 0), (1, 2), (3, 2), (4, 0)], dxfattribs={"layer": "Splines"})
spline.dxf.flags |= 4
for vertex in spline.vertices:
    vertex.dxf.flags = 16
save(doc, "parts_r2000.dxf")
