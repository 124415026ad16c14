// Reading the palette's record from an object, and the conversions between
// the document's coordinates and the displayed ones (relative to the ruler
// zero and, in a spread of facing pages, to the page's own zero).
#pragma once

#include "specs_record.h"

namespace lm::specsheet {

// Fills the current record from `object` and copies it to the saved one.
void ReadObjectSpecs(ObjectRef object);

// The object's rectangle in displayed coordinates (a line: its start and
// end point); notes whether it lies on the second page of a spread.
FixedRect ReadObjectRect(ObjectRef object, int16_t kind);
// Displayed coordinates back to the document's.
FixedRect ToDocumentRect(const FixedRect& shown);

// The rectangle a record describes, in displayed coordinates: in
// Height/Width mode from the sizes, for a line in Length/Angle mode from
// its length and angle.
FixedRect ShownRect(const SpecsRecord& s);
// The rectangle the current record describes, in document coordinates: in
// Height/Width mode from the sizes, for a line in Length/Angle mode from
// its length and angle; `empty` tells whether it has no area.
FixedRect RecordRect(bool* empty);

// True when the document measures angles as a compass does.
bool UsesCompassAngles();

}  // namespace lm::specsheet
