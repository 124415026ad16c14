#include "stamp_feedback.h"

#include "paint_helpers.h"
#include "paint_module_record.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kStatusField = 3;
// The pointer mode in force before Alt went down; 0 when none is saved.
int16_t gSavedPointerMode = 0;

int16_t PointerMode() {
  const PaintModuleRecord* record = OwnRecord();
  return record != nullptr ? record->pointerMode : 0;
}

void SetPointerModeOnly(int16_t mode) {
  if (PaintModuleRecord* record = OwnRecord(); record != nullptr) record->pointerMode = mode;
}

void ShowCloneSourceFeedback() {
  Host().SetStatusText(kSetCloneSourceText, kStatusField, 1);
  SetCursorFromResource(kCloneSourceCursor);
}

// The brush-size outline (mode 3) is its own pointer: no cursor then.
void ShowPaintCursor() {
  const int16_t mode = PointerMode();
  if (mode == kPointerStandard) {
    SetCursorFromResource(kStampCursor);
  } else if (mode != kPointerBrushSize) {
    SetCursorFromResource(kPreciseCursor);
  }
}

}  // namespace

int32_t StampKeyDown(const PaintKeyEvent& event) {
  if (event.keyCode == kAltKeyCode) {
    gSavedPointerMode = PointerMode();
    SetPointerModeOnly(kPointerStandard);
    ShowCloneSourceFeedback();
    return 1;
  }
  if (event.keyCode == 0) {
    Host().SetStatusText("", kStatusField, 1);
    ShowPaintCursor();
    return 0;
  }
  const int16_t mode = PointerMode();
  if (mode != kPointerStandard && mode != kPointerBrushSize) SetCursorFromResource(kPreciseCursor);
  return 0;
}

int32_t StampKeyUp(const PaintKeyEvent& event) {
  ShowPaintCursor();
  Host().SetStatusText("", kStatusField, 1);
  // An Alt that went up without having gone down here has nothing to give back.
  if (event.keyCode == kAltKeyCode && gSavedPointerMode != 0) {
    SetPointerModeOnly(gSavedPointerMode);
    gSavedPointerMode = 0;
  }
  return 0;
}

int32_t StampSetCursor(const PaintCursorEvent& event) {
  if ((event.modifiers & kPaintKeyAlt) != 0) {
    ShowCloneSourceFeedback();
    return 1;
  }
  Host().SetStatusText("", kStatusField, 1);
  ShowPaintCursor();
  return 1;
}

void DrawCloneCrossHair(const PESessionSuite* session, const ImageDoc* image, Point16 p) {
  if (session == nullptr || session->ImageToWindowPoint == nullptr || image == nullptr) return;
  const platform::HWND window = Host().GetMainWindow();
  const platform::HDC dc = window != nullptr ? platform::GetDC(window) : nullptr;
  if (dc == nullptr) return;
  const FixedPoint point{Fixed(int32_t(p.v) * 65536), Fixed(int32_t(p.h) * 65536)};
  Point16 at{};
  session->ImageToWindowPoint(image, &point, &at);
  const int saved = platform::SaveDC(dc);
  platform::SetROP2(dc, platform::R2_XORPEN);
  platform::SelectObject(dc, platform::GetStockObject(platform::WHITE_PEN));
  platform::MoveToEx(dc, at.h - 4, at.v, nullptr);
  platform::LineTo(dc, at.h + 5, at.v);
  platform::MoveToEx(dc, at.h, at.v - 4, nullptr);
  platform::LineTo(dc, at.h, at.v + 5);
  platform::RestoreDC(dc, saved);
  platform::ReleaseDC(window, dc);
}

}  // namespace lm::brushwork
