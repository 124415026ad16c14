"""Lists a SWF file as an independent reader sees it, one line per tag.

Exits nonzero when the reader fails on any tag, so a test can rely on the
listing being a full parse.
"""
import sys

from yaswfp import swfparser

failed = False


def edges(records):
    out = []
    for r in records:
        if r.name == "StraightEdgeRecord":
            out.append("L%d,%d" % (getattr(r, "DeltaX", 0), getattr(r, "DeltaY", 0)))
        elif r.name == "CurvedEdgeRecord":
            out.append("Q%d,%d,%d,%d" % (r.ControlDeltaX, r.ControlDeltaY, r.AnchorDeltaX, r.AnchorDeltaY))
        else:
            parts = []
            if r.StateMoveTo:
                parts.append("M%d,%d" % (r.MoveDeltaX, r.MoveDeltaY))
            if r.StateFillStyle1:
                parts.append("F%d" % r.FillStyle1)
            if r.StateLineStyle:
                parts.append("S%d" % r.LineStyle)
            out.append("/".join(parts))
    return " ".join(out)


def show(tags, indent):
    global failed
    for tag in tags:
        kind = type(tag).__name__
        if kind in ("FailingObject", "UnknownObject"):
            failed = True
        line = indent + tag.name
        if tag.name.startswith("DefineShape"):
            s = tag.Shapes
            fills = [f.FillStyleType for f in s.FillStyles.FillStyles]
            lines = [(l.Width, tuple(l.Color)) for l in s.LineStyles.LineStyles]
            line += " id=%d fills=%s lines=%s %s" % (tag.ShapeId, fills, lines, edges(s.ShapeRecords))
        elif tag.name == "PlaceObject2":
            line += " depth=%d char=%d move=%d cxform=%d" % (
                tag.Depth, getattr(tag, "CharacterId", 0), tag.PlaceFlagMove, tag.PlaceFlagHasColorTransform)
        elif tag.name == "DoAction":
            line += " " + ",".join(a.name for a in tag.Actions)
        elif tag.name == "DefineSprite":
            line += " id=%d frames=%d" % (tag.CharacterID, tag.FrameCount)
        print(line)
        if tag.name == "DefineSprite":
            show(tag.ControlTags, indent + "  ")


swf = swfparser.parsefile(sys.argv[1])
h = swf.header
print("%s v%d length=%d frames=%d size=%s rate=%d" % (
    h.Signature, h.Version, h.FileLength, h.FrameCount, h.FrameSize, h.FrameRate))
show(swf.tags, "")
sys.exit(1 if failed else 0)
