// The search pass: the ordered list of searchable objects built on the first
// Find after a restart, and the Find step that shows the next match.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::find {

void StartSearchPass();
// One Find step; `dialog` is the palette window whose buttons follow, or null.
void FindNext(DialogWindow* dialog);
ObjectRef CurrentSearchObject();
bool EditPass();
void FreeSearchPass();

}  // namespace lm::find
