#include "export_dispatch.h"

#include <algorithm>
#include <vector>

#include "insofilt.h"
#include "message_filter.h"
#include "sdk/messages.h"
#include "shape_gate.h"
#include "shell/module_globals.h"

namespace lm::exporter {
namespace {

// Keeps a quit message that arrives while a message is handled from
// destroying the object in use.
int32_t gBusy = 0;

bool IsQuitMessage() {
  const uint32_t code = CurrentToolParams->messageCode;
  return code == TM_QUIT || code == TM_RELEASE;
}

// The host also keeps the tool's data block in the data word: the word holds
// a filter only while the frame put one there, and gets its value back when
// the filter goes.
struct LiveFilter {
  uintptr_t word;
  uintptr_t previous;
};
std::vector<LiveFilter>& LiveFilters() {
  static std::vector<LiveFilter> filters;
  return filters;
}
std::vector<LiveFilter>::iterator FindLive(uintptr_t word) {
  return std::find_if(LiveFilters().begin(), LiveFilters().end(),
                      [word](const LiveFilter& live) { return live.word == word; });
}

}  // namespace

MessageFilter* GetOrCreateFilter() {
  const uintptr_t word = CurrentToolParams->toolData;
  if (word != 0 && FindLive(word) != LiveFilters().end()) return reinterpret_cast<MessageFilter*>(word);
  MessageFilter* filter = NewExInsoFilt();
  if (filter == nullptr) return nullptr;
  LiveFilters().push_back({reinterpret_cast<uintptr_t>(filter), word});
  CurrentToolParams->toolData = reinterpret_cast<uintptr_t>(filter);
  return filter;
}

void DestroyFilter() {
  const auto live = FindLive(CurrentToolParams->toolData);
  if (CurrentToolParams->toolData == 0 || live == LiveFilters().end()) return;
  auto* filter = reinterpret_cast<MessageFilter*>(live->word);
  CurrentToolParams->toolData = live->previous;
  LiveFilters().erase(live);
  delete filter;
}

int32_t ExportDispatch() {
  if (IsQuitMessage()) {
    // Nothing of the module may stay in the host's tables once it is gone.
    if (gBusy == 0) ShapeGate::RestoreAtUnload();
    if (gBusy == 0) DestroyFilter();
    return 0;
  }
  MessageFilter* filter = GetOrCreateFilter();
  if (filter == nullptr) return -1;
  ++gBusy;
  const int32_t result = filter->HandleMessage(CurrentToolParams);
  --gBusy;
  DestroyFilter();
  return result;
}

}  // namespace lm::exporter
