// Change (the match the last Find selected) and Change all (every match of
// the pass); `dialog` is the palette whose buttons follow, or null.
#pragma once

#include "sdk/sdk.h"

namespace lm::find {

void ChangeCurrent(DialogWindow* dialog);
void ChangeAll(DialogWindow* dialog);

}  // namespace lm::find
