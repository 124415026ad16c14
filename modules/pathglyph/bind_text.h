// Binding a text to a path: the Bind Text command (two objects selected, a
// click on the path), the request of other modules, and the pick hook
// that waits for the click.
#pragma once

#include <cstdint>

#include "sdk/procs/ui_types.h"
#include "sdk/text_tool_messages.h"

namespace lm::pathglyph {

// The selected text and usable path, in this order; false unless exactly
// one of each is selected.
bool SelectedTextAndPath(ObjectRef* text, ObjectRef* path);

void EnableBindText(const MenuCommandRecord& record);
void RunBindText();
// TM_BIND_TEXT_TO_PATH: a binding without interaction.
void BindTextToPath(BindTextToPathRequest& request);

// The pick hook's events (exposed for the tool state's cleanup).
int32_t PickHook(uint32_t code, void* data);
// Ends a binding that still waits for its click.
void CancelPendingBinding();

}  // namespace lm::pathglyph
