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
