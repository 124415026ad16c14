"""The host document the Extrude tests write their objects into: one page of
one layer, with a single red ink."""


def one_page_document(name, objects):
    return {"format": "lumaro-document", "version": 1,
            "document": {"kind": "illustration", "pageSize": [612.0, 792.0], "units": "points",
                         "margins": [36.0, 36.0, 36.0, 36.0], "facingPages": 0, "layout": "pages",
                         "animation": 0, "currentLayer": 0, "currentPage": 0,
                         "color": {"components": [65535, 65535, 65535, 0], "model": "rgb ", "tint": 65535}},
            "inks": [{"color": {"components": [56540, 10280, 10280, 0], "model": "rgb ", "tint": 65535},
                      "name": "Red", "type": "solid"}],
            "strokes": [],
            "pages": [{"master": 0, "name": name, "rect": [0.0, 0.0, 792.0, 612.0], "type": 0, "value": 0,
                       "layers": [{"grayed": False, "hasColor": False, "locked": False, "name": name,
                                   "notEditable": False, "notExportable": False, "printable": True,
                                   "protected": False, "restricted": False, "shared": False, "special": False,
                                   "visible": True, "whiteFill": False, "objects": objects}]}]}
