// The press-and-drag loop of the dialogs' user-drawn graphs and sliders:
// the pointer followed in the item's coordinates while the button is held,
// the run restarted once the pointer has rested for a tenth of a second and
// again after the release, the preview stepped in between.
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"
#include "sdk/procs/ui_types.h"

namespace lm::pixelfx {

struct PointerDrag {
  DialogWindow* window;
  int32_t item;
  FilterRecord* record;
  // The pointer's new place: true when it changed a value (the timer starts again).
  bool (*moved)(const Point16& point, void* context);
  // Starts the run again; its error ends the drag.
  int16_t (*rerun)(void* context);
  void* context;
  bool timedFromPress = false;  // the press itself changed a value
  double restSeconds = 0.1;     // how long the pointer rests before the run starts again
};
// The first error, or 0.
int16_t TrackPointerDrag(const PointerDrag& drag);
// The module's cursor `cursorId` (over a user-drawn item), or the arrow
// when `cursorId` is 0 (the pointer has left it).
void SetItemCursor(int32_t cursorId);
// The pointer entering (`pointCursor`) or leaving (the arrow) the dial
// `dial`: true when `item` is it.
bool DialCursorEvent(int32_t dial, int32_t pointCursor, int32_t item, uint32_t code);
// The same as a dialog table's handler of both events.
template <int32_t Dial, int32_t PointCursor>
bool DialCursor(FilterRecord&, DialogWindow*, int32_t item, uint32_t code) {
  return DialCursorEvent(Dial, PointCursor, item, code);
}

// The pointer now, in the coordinates of the dialog's items.
Point16 PointerInItem(DialogWindow* window, int32_t item);

}  // namespace lm::pixelfx
