// Dialog templates for the platform layer's dialog calls.
#pragma once

#include <cstdint>

#include "platform/windows.h"
#include "sdk/dialog_template.h"

namespace lm::host {

// The platform control that shows an item of this kind.
platform::DialogItemTemplate PlatformItem(DialogItemKind kind, int16_t id, const Rect16& rect, const char* text);

// Where a template item is drawn, in pixels: dialog units turned by the
// dialog font's base units, a pixel-sized item keeping its width and height.
Rect16 PlacedItemRect(const DialogTemplate& dialog, const DialogItemTemplate& item);
// A template's width and height in pixels.
platform::SIZE PlacedDialogSize(const DialogTemplate& dialog);

void InstallDialogTemplateSource();
void RemoveDialogTemplateSource();

}  // namespace lm::host
