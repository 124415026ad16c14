// The edit box: the selected well's arrowhead at a magnification against
// the end of a sample path. The picture's place in the box gives the
// record's offsets, and its stretch the record's picture; every change is
// written straight back into the selected record.
#pragma once

#include <cstdint>
#include <string>

#include "arrow_state.h"
#include "sdk/fixed.h"
#include "sdk/geometry.h"

namespace lm::linecaps {

// Makes the record's picture the one being edited, placed where its offsets
// say; false when its picture cannot be copied or framed.
bool ShowArrowhead(MemBlock record);
// A new picture (a dropped object) centred on the path's end at a
// magnification that fits a quarter of the box's width.
void FitArrowheadInBox();
// The frame's place and the stretch into the selected record.
void StoreArrowheadGeometry();
// Scales the frame and the axis about the box centre; the smallest is the
// zoom control's 0.0625, so 0 never divides.
void SetMagnification(Fixed magnification);
inline constexpr Fixed kLeastMagnification = kFixedOne / 16;

// The handle under `point` (edit-box pixels, 16.16, vertical first): 1..6
// the resize handles, 7 the frame, 8 the axis line, 0 none.
int32_t ArrowHandleHit(FixedPoint point);
// Drags handle `hit` (1..8) to `point`; `alt` moves the opposite sides the
// other way, or snaps a move. A drag that would turn the frame inside out
// is ignored.
void DragArrowHandle(int32_t hit, FixedPoint point, bool alt);
// The option items 180 to 187; false for another item or without a picture.
bool RunArrowOption(int32_t item);

// "200%", "6.25%", "6.000%": more decimals the smaller it gets.
std::string MagnificationText(Fixed magnification);

}  // namespace lm::linecaps
