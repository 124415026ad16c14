// A search of the sharing network, sent to the local server from the
// pane's search field; its results come back as notifications.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

// The search kind the server is asked for, for a Search Options type
// (0 Matches, 1 Contains, 2 Starts With, 3 Ends With): the same number.
uint32_t MapSearchType(int32_t searchType);
// Sends the text of the search field with the search settings under the
// next search number; an empty field sends nothing.
void StartSearch(DialogWindow* pane);

}  // namespace lm::macros
