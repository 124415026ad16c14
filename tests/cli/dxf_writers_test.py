#!/usr/bin/python3
"""DXF files as other writers make them, imported as they stand and fitted to
the page, each passing the corpus's check (dxf_checks.import_problems) at a
low resolution, and fitted, filling the page as its extents say:

- GDAL's writer (ogr2ogr from GeoJSON) at survey coordinates: lines, a point,
  a polygon with a hole, labels; its header is a template of its own, with
  limits of 12 by 9 around the origin;
- ezdxf's drawing of every kind at survey coordinates, with a title block on
  a layout's paper near the origin, the sheet's limits on the drawing;
- a file of the fast R12 writer (no handles, an ENTITIES section alone) far
  below and left of the origin, with CR LF line ends, group codes padded on
  both sides and comments before the first section, before entities and
  between sections;
- a drawing ten million units wide with no extents in its header.

usage: dxf_writers_test.py LUMARO MODULE_DIR
"""
import json
import shutil
import subprocess
import sys

import ezdxf
from ezdxf import bbox
from ezdxf.addons import r12writer
from PIL import Image

import dxf_oracle
from dxf_checks import import_problems
from lumaro_script import check, finish, lumaro, path, start

SURVEY = (532000, 4183000)
Image.MAX_IMAGE_PIXELS = None


def gdal_survey(name):
    """ogr2ogr's DXF of a small plan at survey coordinates, or None without it."""
    if shutil.which("ogr2ogr") is None:
        return None
    x0, y0 = SURVEY

    def at(x, y):
        return [x0 + x, y0 + y]

    def feature(layer, geometry, style=None):
        properties = {"Layer": layer}
        if style:
            properties["OGR_STYLE"] = style
        return {"type": "Feature", "properties": properties, "geometry": geometry}

    plan = {"type": "FeatureCollection", "features": [
        feature("roads", {"type": "LineString", "coordinates": [at(0, 0), at(100, 50), at(200, 20)]}),
        feature("roads", {"type": "MultiLineString", "coordinates": [[at(0, 100), at(50, 120)],
                                                                     [at(60, 120), at(150, 90)]]}),
        feature("marks", {"type": "Point", "coordinates": at(50, 80)}),
        feature("parcels", {"type": "Polygon", "coordinates": [
            [at(10, 10), at(60, 10), at(60, 40), at(10, 40), at(10, 10)],
            [at(20, 20), at(30, 20), at(30, 30), at(20, 30), at(20, 20)]]}),
        feature("labels", {"type": "Point", "coordinates": at(120, 60)},
                'LABEL(f:"Arial",t:"Main Street",s:5g,a:30,c:#ff0000)'),
        feature("labels", {"type": "Point", "coordinates": at(10, 130)}, 'LABEL(f:"Arial",t:"North",s:2g)'),
    ]}
    source = path(name + ".geojson")
    json.dump(plan, open(source, "w"))
    subprocess.run(["ogr2ogr", "-f", "DXF", path(name), source], check=True, capture_output=True)
    return path(name)


def every_kind_far(name):
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    dxf_oracle.add_entities(msp, doc)
    for entity in msp:
        entity.translate(SURVEY[0], SURVEY[1], 0)
    extents = bbox.extents(msp)
    doc.header["$LIMMIN"] = (extents.extmin.x, extents.extmin.y)
    doc.header["$LIMMAX"] = (extents.extmax.x, extents.extmax.y)
    # The paper's title block stays near the origin, where layouts draw it.
    doc.saveas(path(name))
    return path(name)


def fast_r12_far(name):
    plain = path(name + ".plain")
    with r12writer(plain) as w:
        x0, y0 = -2.5e6, -1.2e6
        w.add_line((x0, y0), (x0 + 100, y0 + 50), color=1)
        w.add_circle((x0 + 50, y0 + 50), 20)
        w.add_arc((x0 + 50, y0 + 50), 30, 0, 135)
        w.add_text("Plan", insert=(x0 + 5, y0 + 5), height=5)
        w.add_point((x0 + 95, y0 + 5))
        w.add_polyline_2d([(x0, y0 + 60), (x0 + 20, y0 + 70), (x0 + 40, y0 + 60)])
        w.add_solid([(x0 + 10, y0 + 20), (x0 + 30, y0 + 20), (x0 + 10, y0 + 35), (x0 + 30, y0 + 35)], color=5)
    lines = open(plain).read().splitlines()
    out = ["999", "written by a test"]
    for i in range(0, len(lines), 2):
        code, value = lines[i].strip(), lines[i + 1]
        if code == "0" and value in ("LINE", "TEXT", "EOF"):
            out += ["999", "comment before " + value]
        out += ["  %s  " % code, value]
    open(path(name), "w", newline="").write("\r\n".join(out) + "\r\n")
    return path(name)


def ten_million_wide(name):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (1e7, 2e6))
    msp.add_circle((5e6, 1e6), 5e5)
    msp.add_text("Far", dxfattribs={"height": 2e5, "insert": (1e6, 1e6)})
    doc.saveas(path(name))
    return path(name)


def page_share(document):
    """The larger share of the page's width or height the fitted drawing takes."""
    page = json.load(open(document))["pages"][0]
    objects = [obj for layer in page["layers"] for obj in layer.get("objects", [])]
    boxes = [tuple(obj["bounds"]) if obj["kind"] == 2 else dxf_oracle.object_box(obj)
             for obj in dxf_oracle.leaf_objects(objects)]
    top, left, bottom, right = page["rect"]
    width = max(b[3] for b in boxes) - min(b[1] for b in boxes)
    height = max(b[2] for b in boxes) - min(b[0] for b in boxes)
    return max(width / (right - left), height / (bottom - top))


start("dxf-writers-")
for make, name in ((gdal_survey, "gdal_survey.dxf"), (every_kind_far, "every_kind_far.dxf"),
                   (fast_r12_far, "fast_r12_far.dxf"), (ten_million_wide, "ten_million_wide.dxf")):
    file = make(name)
    if file is None:
        print("skip %s: ogr2ogr is not installed" % name)
        continue
    problems = import_problems(file, 6)
    check(name + ": imported, on the page and drawn", problems == [], "; ".join((problems or ["refused"])[:8]))
    done = lumaro("convert", file, path("fitted.json"), "--set", "2030:30=1")
    if check(name + ": fitted", done.returncode == 0, done.stderr):
        share = page_share(path("fitted.json"))
        check(name + ": fitted, fills the page", share > 0.5, "%.3f of the page" % share)
finish("dxf-writers")
