// The Find Friends dialog: searches the service's user directory and adds
// the chosen user as a friend, or, in pick mode, hands the chosen user back.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

struct FriendsDialogData {
  bool pickMode = false;  // choose one user instead of adding friends
  bool picked = false;    // set when a user was chosen
  double pickedId = 0;    // the chosen user's id as a number
};

// Runs the dialog; always 0.
int32_t ShowFriendsDialog(FriendsDialogData* data);
int32_t FriendsDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data);

}  // namespace lm::macros
