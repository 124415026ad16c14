// Text objects as the port draws them: the object's characters laid out in
// its frame as runs of one style each, and the glyph outlines of a run in
// the host's fonts.
#pragma once

#include <vector>

#include "host/drawing.h"
#include "host/text_layout.h"

namespace lm::host {

class Fonts;

// The runs of a text object as the host's text layout places them, with
// their pens on the baselines (document points, before the object's
// matrix). A text object without characters of its own gives its record's
// bytes as one run at the frame's top left. `slant` answers for the owner
// of a slant block.
std::vector<TextRun> LayOutTextObject(const Fonts& fonts, const DrawingObject& object, SlantOffsetProc slant = {});

// The outlines of `run` at its size, relative to its pen (y down), and its
// advance. False when neither the run's font nor a substitute is installed.
bool OutlineTextRun(const Fonts& fonts, const TextRun& run, GlyphOutlines& out);

}  // namespace lm::host
