// Axial and radial shadings of a PDF page as bands of filled polygons: the
// stream has no gradient that the host draws, so each shading becomes the
// bands of one colour it is painted with, inside the clip that holds it.
#pragma once

#include "record_emitter.h"

class GfxPattern;
class GfxState;
class GfxAxialShading;
class GfxRadialShading;

namespace filterkit::detail {

// The shading over the clip's area; the bands are in the page's units.
void DrawAxialShading(GfxState* state, GfxAxialShading* shading, RecordEmitter& out);
// False for circles that do not lie one inside the other, which are left to
// poppler's own drawing.
bool DrawRadialShading(GfxState* state, GfxRadialShading* shading, RecordEmitter& out);

// The one colour that stands for a pattern where its drawing cannot follow
// (text filled with it): an axial or radial shading's middle colour, else
// black.
Rgb PatternColour(GfxPattern* pattern);

}  // namespace filterkit::detail
