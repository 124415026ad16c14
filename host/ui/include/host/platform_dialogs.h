// Dialog templates for the platform layer's dialog calls.
#pragma once

#include <cstdint>

#include "platform/windows.h"
#include "sdk/dialog_template.h"

namespace lm::host {

// The platform control that shows an item of this kind.
platform::DialogItemTemplate PlatformItem(DialogItemKind kind, int16_t id, const Rect16& rect, const char* text);

void InstallDialogTemplateSource();
void RemoveDialogTemplateSource();

}  // namespace lm::host
