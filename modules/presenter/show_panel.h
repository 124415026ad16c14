// The floating Slide Show panel: the show settings as check boxes and a
// seconds field, and the Play, Prev and Next buttons.
#pragma once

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

}  // namespace lm::presenter
