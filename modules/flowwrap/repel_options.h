// Repel Options...: the four stand-offs (points, -99 to 99) that the selected
// objects keep text at, each object given a repel record when it has none.
// Apply shows the change while the dialog is open; every apply of one dialog
// is one undo step, which Cancel takes back.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

struct RepelOptions {
  int16_t top = 0, bottom = 0, left = 0, right = 0;
  bool modified = false;
  bool applied = false;
  bool undoGroupMade = false;
  bool closed = false;
};

// The dialog on the selection; 0.
int32_t RunRepelOptions();
// Gives the selection's objects the options' stand-offs (the first apply of
// a dialog is an undo step) and lays the texts kept clear of them out again;
// 0 or the failure, which the user is told of.
int32_t ApplyRepelOptions(RepelOptions& options);

}  // namespace lm::flowwrap
