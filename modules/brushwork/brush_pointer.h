// The brush size pointer: the outline of the current brush at the view's
// scale and rotation, drawn by inversion over the host's window under the
// mouse (or turned into a system cursor when it is small enough), with the
// hooks through which the painting tools and the stroke renderer take it
// off the screen before they change pixels and put it back after.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/image_records.h"
#include "sdk/paint_records.h"

namespace lm::brushwork {

// Statuses of an outline that cannot stand in for the pointer.
inline constexpr int16_t kOutlineTooLarge = -111;  // over 1000 pixels: the standard pointer
inline constexpr int16_t kOutlineTooSmall = -222;  // under 6 pixels: the precise pointer
inline constexpr int32_t kOutlineLimit = 1000;
inline constexpr int32_t kOutlineMinimum = 6;
// The blank cursor shown while the outline stands in for the pointer.
inline constexpr int32_t kBlankCursor = 3331;

// Draws the pointer where the mouse is.
void UpdateTransparencyPreview();
// Erases the pointer.
void EndPaintSession();
void HideBrushPointerIfShown();
// Draws the pointer at a document point inside the edited image.
void UpdatePaintbrushPreview(const FixedPoint* docPoint);
// 0 takes the pointer off and keeps it off; nonzero puts it back.
void SetBrushPointerMode(int16_t on);
// Forgets the outline and the cursor (freeing them) and what is drawn.
void ResetBrushPointer();
void DisposeBrushOutline();
// Whether the pointer may be shown (SetBrushPointerMode).
bool BrushPointerOn();
int16_t HasBrushCursor();

// Erases the outline drawn last and, unless `force`, draws it at the
// request's place; the moves are filtered to one redraw per 20 ms.
void TrackBrushPointer(int16_t force, BrushPointerRequest& request);
// TM_SHOW_BRUSH_POINTER: the request at the mouse, drawn.
void ShowBrushPointer(BrushPointerRequest& request);
// The outline of the current brush for the image's view: 0, or the error
// that left none; *status is 0, kOutlineTooLarge or kOutlineTooSmall.
int16_t BuildBrushOutline(const ImageDoc* image, int16_t* status);

// What tests read of the outline.
struct BrushOutlineState {
  bool valid = false;
  int32_t rows = 0, columns = 0;
  bool drawn = false;
  int32_t drawnLeft = 0, drawnTop = 0;
  int16_t lastStatus = 0;
  int32_t builds = 0;  // outlines made since the module started
  int32_t draws = 0;   // inversions drawn (each erase and each draw)
  int32_t tracks = 0;  // requests to move or erase the pointer
};
BrushOutlineState BrushOutline();
// A new start of the module: everything as at load, nothing freed (what a
// host made before is that host's).
void ForgetBrushPointer();

}  // namespace lm::brushwork
