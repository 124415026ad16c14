// The Sequences palette's six command buttons and its two column pictures:
// how each button looks in its state (normal, hot, pressed; Record and Play
// latched while recording or playing), the pointer coming and going, and a
// button's command, run when a press that began on it is let go on it.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

// 1 when the item is one of the palette's drawn items.
int32_t DrawPaletteItem(DialogWindow* palette, int32_t item, const DialogDrawItemRecord& record);
// TM_DIALOG_MOUSE_ENTER, TM_DIALOG_MOUSE_LEAVE and TM_DIALOG_MOUSE_DOWN on
// a button; 0 for other items. A press is followed until it is let go.
int32_t ButtonPointerEvent(DialogWindow* palette, int32_t item, uint32_t code, const DialogMouseRecord& record);
// The let-go over a button: hot again, and its command run only when it
// was still pressed. The command's status, or 0.
int32_t PaletteButtonReleased(DialogWindow* palette, int32_t item);
int32_t ExecutePaletteButton(DialogWindow* palette, int32_t item);
// Sets a button's state and draws it at once.
void ShowButtonState(DialogWindow* palette, int32_t item, uint32_t state);
// 1 while rows dragged out of the list are in flight.
uint16_t& RowDragActive();

}  // namespace lm::sequencer
