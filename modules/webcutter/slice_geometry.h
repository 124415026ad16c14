// Services the slicer's tools and commands share: slice coordinates and
// their snapping to whole screen pixels, the overlap of slices and the
// refresh of those under a changed one, the slicer's status fields, the
// inks of new slices and the handle rectangle of a slice.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm {
struct HostContext;
}

namespace lm::webcutter {

// One coordinate brought onto a whole pixel at the screen's resolution.
Fixed SnapToPixel(Fixed value);
FixedPoint DocumentToSlicePoint(FixedPoint point, bool snap);
FixedPoint SliceToDocumentPoint(FixedPoint point, bool snap);
void SliceToDocumentRect(FixedRect& rect);
// Feedback is drawn in exclusive-or: drawing a figure twice erases it.
void SetXorPen();
HostContext& DrawingContext();
// Draws a slice-coordinate rectangle as a frame with the current port.
void DrawSliceRect(const FixedRect& rect);

// With `touching` shared edges count; `overlap` (when given) receives the
// intersection.
bool RectsOverlap(const FixedRect& a, const FixedRect& b, bool touching, FixedRect* overlap);
// Redraws the object and the slices below it (or those of `list`) that it
// overlaps; `update` takes DocumentService::UpdateObject instead of
// RefreshObject, with `flag` for the object.
void RefreshOverlappedSlices(ObjectRef object, int32_t flag, MemBlock list, bool update);
// Updates every slice of the list, or of the current page.
void UpdateSlices(MemBlock list, int32_t flag);

// The status line.
void ShowSliceInStatus(ObjectRef slice);
inline void ClearSliceStatus() { ShowSliceInStatus(0); }
void ShowRectInStatus(const FixedRect* rect, bool map);
void ShowPointInStatus(FixedPoint point, bool map);
void ShowStatusText1(uint32_t textId);
void ShowStatusText2(uint32_t textId);

InkRef MakeSlicePenInk();
InkRef MakeSliceFillInk();
inline constexpr int32_t kSliceAttributeLevel = 64;

// TM_OBJECT_GET_BOUNDS: the slice's frame through its transformation.
void GetSliceBounds(ObjectRef object, FixedRect& rect);
// TM_OBJECT_GET_OUTLINE: the slice's bounds as the host's polygon block
// (null when none was made); the status, 0 when given and -1 otherwise.
int16_t GetSliceOutline(ObjectRef object, MemBlock& outline);

}  // namespace lm::webcutter
