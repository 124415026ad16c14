// The search pass: the ordered list of searchable objects built on the first
// Find after a restart, and the Find step that shows the next match. Change
// and Change all walk the same pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "find_records.h"
#include "sdk/sdk.h"

namespace lm::find {

struct SearchPass {
  std::vector<ObjectRef> list;
  int32_t index = 0;
  int32_t offset = -1;  // -1: a new pass
  int32_t matchEnd = 0;
  bool editPass = false;
};
SearchPass& CurrentPass();

void StartSearchPass();
// One Find step; `dialog` is the palette window whose buttons follow, or null.
void FindNext(DialogWindow* dialog);
ObjectRef CurrentSearchObject();
bool EditPass();
void FreeSearchPass();

// The next match from `start` in the pass's current object, moving on
// through the list; -1 (and "Search complete") at its end.
int32_t FindTextInList(std::string pattern, int32_t start, const FindTextSpec& spec, bool skipLinked);
// The next stretch of runs with the find attributes after *start.
void FindStyleRunInList(int32_t* start, int32_t* end, const FindTextSpec& spec, bool skipLinked);
// Opens the match for editing and selects it; true when it opened it.
bool ShowFoundRange(ObjectRef object, int32_t first, int32_t end, bool activate);
void LeaveTextEditing(bool curveOrTable);
void BringPageForward(ObjectRef object);
bool IsObjectHidden(ObjectRef object);
void ShowSearchComplete();

}  // namespace lm::find
