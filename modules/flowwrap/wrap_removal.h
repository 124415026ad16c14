// Remove Wrap over a selection: every text loses its wrap, and a text kept
// clear of other objects has those objects' own wraps taken off as well.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

class RefList;

// Takes the wraps off the object (1: the selection; a group: its members),
// each change recorded for undo; the related attachments of objects that
// stop repelling join `detached`, for the caller to dispose of once the
// command is done. 0, or the first failure, at which the walk stops (the
// caller's undo group then takes back what was done).
int32_t RemoveWrapFrom(ObjectRef object, RefList& detached);

}  // namespace lm::flowwrap
