// The frames palettes sit in: their size limits, the anchors of their items,
// and resizing, which moves the anchored items and starts a drawing pass of
// each list.
#pragma once

#include <cstdint>

#include "host/ui_model.h"

namespace lm::host {

void* GetFrameWindow(DialogWindow* window);
void SetWindowData(void* frame, int32_t index, int32_t value);
void RegisterNamedControl(void* frame, DialogWindow* window, int32_t item, const char* name, int32_t left, int32_t top,
                          int32_t right, int32_t bottom);
// Brings the dialog to the size, kept within its limits.
void ResizeDialog(DialogWindow& window, int32_t width, int32_t height);

}  // namespace lm::host
