// From drawing units (y up, anywhere) to the page (points, y down): the
// conversions every converter uses, the page fitting that settles the scale
// and origin, and the centring or fitting after the last section.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm::cadbridge {

struct DrawingExtents;
struct DxfImportState;

Fixed DxfLengthToFixed(double length);
void DxfPointToFixedPoint(const double point[2], FixedPoint* out);

// The sizes and the origin from the header's limits and extents.
void PageFitting();
// Whether a further reading with `given` for the header's extents would
// place every entity where the last reading did (the same scale, origin and
// sizes, the rulers' zero point left where it is). If so the import takes
// them as that reading would have, and the reading stands.
bool TakeExtentsIfPlacedAlike(const DxfImportState& options, const DrawingExtents& given);
// Moves everything by half the drawing, so that drawing (0, 0) is the middle.
int16_t CentreOrigin();
// Brings negative edges into the page and grows the document to the bounds.
int16_t FitDocumentToBounds();
// The current page (and the document's other pages) grow to the document's
// extent, so that the sheet that is drawn holds the drawing.
void MatchPageToExtent();

// 1 to go on (also when the modifier key skips the dialog), 0 cancelled.
int16_t RunImportOptionsDialog();
// A usable scale: finite and above 0.
bool UsableScale(double scale);

}  // namespace lm::cadbridge
