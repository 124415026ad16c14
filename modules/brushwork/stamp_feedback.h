// What the Rubber Stamp shows while the pointer is over the image: with
// Alt held the clone-source cursor, the standard pointer and "Set clone
// source" in the status bar; otherwise the tool's own or the precise
// cursor, as the pointer mode says.
#pragma once

#include <cstdint>

#include "sdk/paint_records.h"
#include "sdk/services/paint_session.h"

namespace lm::brushwork {

inline constexpr int32_t kStampCursor = 5380;
inline constexpr int32_t kCloneSourceCursor = 5381;
inline constexpr uint16_t kAltKeyCode = 2338;
inline constexpr const char* kSetCloneSourceText = "Set clone source";

// Key down: Alt saves the pointer mode and sets the standard one (1).
int32_t StampKeyDown(const PaintKeyEvent& event);
// Key up: Alt gives the saved pointer mode back.
int32_t StampKeyUp(const PaintKeyEvent& event);
int32_t StampSetCursor(const PaintCursorEvent& event);

// The cross-hair over the image pixel p, drawn by inversion over the main
// window: drawn twice at one place it is gone. Nothing without a window or
// a session.
void DrawCloneCrossHair(const PESessionSuite* session, const ImageDoc* image, Point16 p);

}  // namespace lm::brushwork
