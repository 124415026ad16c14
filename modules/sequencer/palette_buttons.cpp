#include "palette_buttons.h"

#include "editing_commands.h"
#include "palette_state.h"
#include "palettekit/lines.h"
#include "palettekit/pane_drawing.h"
#include "playback.h"
#include "recording.h"
#include "selection_commands.h"
#include "sequencer_ids.h"
#include "shell/module_globals.h"

namespace lm::sequencer {
namespace {

bool IsButton(int32_t item) {
  int32_t bitmap = 0;
  return GetButtonState(nullptr, item, &bitmap) == 0 && bitmap != 0;
}

bool Inside(const Rect16& r, const Point16& p) {
  return p.v >= r.top && p.v < r.bottom && p.h >= r.left && p.h < r.right;
}

// Follows a press on a button until it is let go: off the button it looks
// normal, back on it hot (never pressed again). True when it was let go on it.
bool FollowPress(DialogWindow* palette, int32_t item, const DialogMouseRecord& record) {
  bool inside = true;
  while (Host().IsMouseButtonDown() != 0) {
    Point16 at{};
    Host().GetMousePoint(&at);
    Host().GlobalToItemPoint(palette, item, &at);
    const bool now = Inside(record.rect, at);
    if (now == inside) continue;
    inside = now;
    ShowButtonState(palette, item, inside ? kButtonHot : kButtonNormal);
  }
  return inside;
}

}  // namespace

uint16_t& RowDragActive() {
  static uint16_t active = 0;
  return active;
}

void ShowButtonState(DialogWindow* palette, int32_t item, uint32_t state) {
  SetButtonState(palette, item, state);
  Host().InvalidateDialogItem(palette, item);
  Host().UpdateDialogItem(palette, item);
}

int32_t DrawPaletteItem(DialogWindow* palette, int32_t item, const DialogDrawItemRecord& record) {
  auto* dc = static_cast<platform::HDC>(record.target);
  if (item == kPlayOptionsItem || item == kUserOptionsItem) {
    palettekit::DrawBitmapResourceCopy(dc, record.rect, item);
    return 1;
  }
  int32_t bitmap = 0;
  const uint32_t state = GetButtonState(palette, item, &bitmap);
  if (bitmap == 0) return 0;
  palettekit::DrawFramedBitmap(dc, record.rect, bitmap, int32_t(state), 1);
  const PaletteState* palettes = GetPaletteState(palette);
  const uint32_t activity = palettes != nullptr ? palettes->activity : kActivityIdle;
  if ((item == kRecordButton && activity == kActivityRecording) ||
      (item == kPlayButton && activity == kActivityPlaying)) {
    Rect16 frame = record.rect;
    frame.right = int16_t(frame.right - 1);
    palettekit::Draw3DFrameDC(dc, frame, 1, false, nullptr);
  }
  return 1;
}

int32_t ButtonPointerEvent(DialogWindow* palette, int32_t item, uint32_t code, const DialogMouseRecord& record) {
  if (!IsButton(item)) return 0;
  if (code == TM_DIALOG_MOUSE_ENTER) {
    if (item != kTrashButton) {
      ShowButtonState(palette, item, kButtonHot);
    } else if (RowDragActive() != 0) {
      ShowButtonState(palette, item, kButtonHot);
      Host().SetStandardCursor(kNoCursor);
    }
    return 1;
  }
  if (code == TM_DIALOG_MOUSE_LEAVE) {
    ShowButtonState(palette, item, kButtonNormal);
    return 1;
  }
  if (code != TM_DIALOG_MOUSE_DOWN) return 0;
  ShowButtonState(palette, item, kButtonPressed);
  if (FollowPress(palette, item, record)) PaletteButtonReleased(palette, item);
  return 1;
}

int32_t PaletteButtonReleased(DialogWindow* palette, int32_t item) {
  int32_t bitmap = 0;
  const uint32_t state = GetButtonState(palette, item, &bitmap);
  ShowButtonState(palette, item, kButtonHot);
  return state == kButtonPressed ? ExecutePaletteButton(palette, item) : 0;
}

int32_t ExecutePaletteButton(DialogWindow* palette, int32_t item) {
  switch (item) {
    case kNewSetButton: return NewSetCommand(palette);
    case kNewSequenceButton: return NewSequenceCommand(palette);
    case kRecordButton: return StartRecordingCommand(palette);
    case kStopButton: return StopRecordingCommand(palette);
    case kPlayButton: return PlaySelection(palette);
    case kTrashButton: return DeleteSelectionCommand(palette);
    default: return 0;
  }
}

}  // namespace lm::sequencer
