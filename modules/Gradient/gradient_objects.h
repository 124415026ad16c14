// Gradients on objects: an object's gradient read into a working record,
// and a record written back to an object as its gradient fill or pen, as one
// undoable step that keeps the on-drawing edit session consistent.
#pragma once

#include <cstdint>

#include "sdk/gradient_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::gradient {

// The object's gradient (its fill ink; with fromTransparency its
// transparency object's fill) as a transparency record: levels, no colours.
// Object 0 is the one selected object. 0 also when the object has no
// gradient (the record's kind is then 0); -1 when there is no single
// object or the ink has no data.
int32_t GetObjectGradient(ObjectRef object, GradientRecord* record, uint8_t fromTransparency);

// The fill ink of the object's transparency, 0 when it has none.
InkRef TransparencyInk(ObjectRef object);

// Writes the record to the object (0: the one selected object) as its
// gradient; 0 when done (also when there was no single object), else the
// status of what failed, the object left as it was.
// The record goes to the ink palette's target, the fill or the pen.
int32_t ApplyRecordToObject(ObjectRef object, GradientRecord* record);
// The same for the given target (InkTarget).
int32_t ApplyRecordToTarget(ObjectRef object, GradientRecord* record, int32_t target);

// Makes the tool of `code` the current one and tells the modules that
// `object` is edited; nothing for object -1 or a tool that is not there.
void SwitchToEditTool(uint32_t code, ObjectRef object);

// Gives the selection's fill (target 0) or pen a gradient ink of that data;
// an edit session running ends first and the Vector Gradient tool takes
// its object back afterwards. 0 when done, else the host's status.
int32_t ApplyGradientInkToTarget(const void* data, uint32_t size, const char* name, int32_t target);

// The Vector Gradient tool again, on `object`; 0.
int32_t ReturnToGradientTool(ObjectRef object);

// The current gradient as the object's fill or pen (the palette's target):
// the ink is made once a batch, in *ink (0 at first), whose reference the
// caller drops when the batch ends. A locked object is left. 0, or -1 when
// no ink could be made.
int32_t ApplyCurrentGradientToObject(ObjectRef object, InkRef* ink, int32_t target);

}  // namespace lm::gradient
