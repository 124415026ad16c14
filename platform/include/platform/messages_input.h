// Scripted user input: what a test's script does as the user. Input is posted
// to the window under the pointer (or the capture window, or the focus for
// keys) and dispatched by the next pump, as real input would be.
#pragma once

#include "platform/windows_types.h"

namespace platform {

// Moves the pointer to a screen point; a move message goes to the window under it.
void MoveMouseTo(POINT screen);
// Button presses: `button` is 0 left, 1 right, 2 middle.
void MouseDown(POINT screen, int button = 0);
void MouseUp(POINT screen, int button = 0);
// Down and up at the point, then pumps.
void ClickAt(POINT screen, int button = 0);
// Clicks the middle of a window, then pumps.
void ClickWindow(HWND window);
// Down at `from`, moves in `steps` to `to`, up there; pumps as it goes.
void DragMouse(POINT from, POINT to, int steps = 4);
// Key down (and the character it types, if any) and key up to the focus window; pumps.
void PressKey(UINT virtualKey);
// Each character as WM_CHAR to the focus window; pumps.
void TypeText(const char* text);
// Chooses a combo box row as the user would: the selection changes and the
// parent hears CBN_SELCHANGE.
void ChooseComboItem(HWND combo, int index);
// Clicks a list view's column header as the user would: the parent hears
// LVN_COLUMNCLICK with the column in iSubItem.
void ClickListViewColumn(HWND list, int column);

}  // namespace platform
