// Making a curve-text object: the record taken over from a text object,
// the path's points and stroke width, the anchor on the path, and the
// object made from the working record and tied to its path.
#pragma once

#include <cstdint>

#include "curve_text_record.h"
#include "sdk/host_types.h"
#include "sdk/procs/attachments_types.h"
#include "tool_state.h"

namespace lm::pathglyph {

inline constexpr uint32_t kCurveTextOwner = FourCC(LUMARO_MODULE_CODE);

bool IsCurveTextObject(ObjectRef object);
// The path of a curve text, the curve text of a path; -1 when none.
ObjectRef PathOfCurveText(ObjectRef object);
ObjectRef CurveTextOfPath(ObjectRef object);
// The members of a binding attachment; -1 when none.
ObjectRef AttachmentCurveText(AttachmentRef attachment);
ObjectRef AttachmentPath(AttachmentRef attachment);

// An object of the kinds a text can run along, or a plug-in object whose
// owner says it can serve as one.
bool IsUsablePath(ObjectRef object);
// The path's points as a point block {0, n, points} of the caller's; a
// degenerate polygon or line becomes eight points on a horizontal line.
MemBlock PathPointsOf(ObjectRef object);
// The path a binding runs along (a placed, undoable copy of the state's path
// when the state asks for one) and its points; null, with the working record
// freed, when either cannot be had.
MemBlock BindingPathPoints(CurveTextToolState* state, ObjectRef* path);
// The larger width of the path's stroke; an effect stroke asks its owner.
Fixed PathStrokeWidth(ObjectRef object);

// The text object's characters and styles as a new record, or null.
CurveTextRecord* CurveTextFromText(ObjectRef text);
// A new record for a binding: the tool settings, the text's alignment and a
// visible path.
void PrepareBindingRecord(CurveTextRecord* record, Fixed strokeWidth);

// The anchor distance of the record on its path moved across by
// `pathOffset`; the moved path becomes the tool state's path copy. False
// without points.
bool AnchorFromOffset(CurveTextRecord* record, ObjectRef path);
// The same on the path's points as given.
bool AnchorOnPoints(CurveTextRecord* record, const FixedPoint* points, int32_t count);

// Makes the curve-text object of the working record bound to `path`,
// taking the place of the text (word 9) when there is one; -1 on failure.
ObjectRef MakeCurveTextObject(ObjectRef path);

// The binding of the tool state's text (word 9) and path (word 10); the new
// object, or -1 (also when an interactive binding waits for its click).
ObjectRef FinishBinding(bool keepDirection);

// Lays a bound object out again from its record and path.
void RelayoutObject(ObjectRef object, bool remeasure = false);
// The same with the text anchored `anchorDistance` along the moved path.
void RelayoutObjectAt(ObjectRef object, Fixed anchorDistance);

// The foot of the perpendicular from (v, h) onto the line through p and q,
// in the host's Fixed arithmetic.
FixedPoint PerpendicularFoot(FixedPoint p, FixedPoint q, Fixed v, Fixed h);

}  // namespace lm::pathglyph
