// The pop-up of the four search types (Matches, Contains, Starts With, Ends
// With) that the ClipArt palette's and the sharing pane's searches offer.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

// Makes dialog item `item` that pop-up; its value is the type, from 1.
void InitSearchTypePopup(DialogWindow* dialog, int32_t item);

}  // namespace lm::macros
