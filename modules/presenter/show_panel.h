// The floating Slide Show panel: the show settings as check boxes and a
// seconds field, the Play, Prev and Next buttons, and the stand-alone
// show's Quality choice and Build button.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::presenter {

// Opens the panel, or brings back the one that is open but hidden.
void OpenShowPanel();
// The open panel, made (at its saved place) when there is none.
DialogWindow* ShowPanel();
// At start-up: the panel comes back in a slide document when it was open
// as the last session ended.
void RestoreShowPanel();
// The panel follows the document: enabled in a slide document only.
void RefreshShowPanel();
bool IsSlideDocument();
// The Quality choice of the open panel (0 "Best" .. 3 "Draft"), -1 when the
// panel is not open.
int32_t PanelQualityIndex();

}  // namespace lm::presenter
