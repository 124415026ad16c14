// Text objects as the port draws them: the object's characters laid out in
// its frame as runs of one style each, and the glyph outlines of a run in
// the host's fonts.
#pragma once

#include <vector>

#include "host/drawing.h"

namespace lm::host {

class Fonts;

// The runs of a text object, one per line and style, with their pens on the
// baselines (document points, before the object's matrix). Lines break at
// carriage returns and, between words, where the next word would pass the
// frame's right edge less the paragraph's margins; each line is aligned as
// its paragraph says. A text object without characters of its own gives its
// record's bytes as one run at the frame's top left.
std::vector<TextRun> LayOutTextObject(const Fonts& fonts, const DrawingObject& object);

// The outlines of `run` at its size, relative to its pen (y down), and its
// advance. False when neither the run's font nor a substitute is installed.
bool OutlineTextRun(const Fonts& fonts, const TextRun& run, GlyphOutlines& out);

}  // namespace lm::host
