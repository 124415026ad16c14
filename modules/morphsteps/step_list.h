// The module's growable array of object references: the members of a pair,
// the steps it makes and the objects whose editing began.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::morphsteps {

struct StepList {
  int32_t count = 0;
  ObjectRef* items = nullptr;  // a host memory block, ten references to a growth
};

// Failures set the engine's error word to -108 and leave the list as it was.
void NewStepList(StepList& list);
void FreeStepList(StepList& list);
void AppendStep(ObjectRef object, StepList& list);
// Removes the first equal entry; 1 when one was found.
uint8_t RemoveStep(ObjectRef object, StepList& list);
// The index of the first equal entry; -1 when absent, and always for -1 and 0.
int32_t FindStep(ObjectRef object, const StepList& list);
// `out` holds first's items, then second's (out may be first).
void JoinStepLists(const StepList& first, const StepList& second, StepList& out);
// 1 when copied; 0 when either list has no block.
uint8_t CopyStepList(const StepList& source, StepList& destination);
// Rewrites the list in the order of the group's members; 1 when every
// entry was a member.
uint8_t SortStepsByGroup(StepList& list, ObjectRef group);
// hide 0 disposes every listed object; otherwise each is hidden so that undo
// can bring it back. The count becomes 0.
void DisposeStepObjects(StepList& list, uint8_t hide);

}  // namespace lm::morphsteps
