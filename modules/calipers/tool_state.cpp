#include "tool_state.h"

#include <cstring>

#include "calipers_ids.h"
#include "dim_settings.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"

namespace lm::calipers {
namespace {

SharedSlot StateSlot() { return Host().FindSharedSlot(kDimensionOwner, kSlotToolState); }

}  // namespace

DimToolState* GetDimToolState() {
  if (Host().HasActiveDocument() == 0) return nullptr;
  if (const DimToolData* data = GetDimToolData(); data != nullptr && data->workDocument != 0) {
    DocumentService& documents = *Services().document;
    DocumentRef current = kNoRef;
    documents.GetCurrentDocument(&current);
    if (current != kNoRef && current != DocumentRef(data->workDocument)) {
      documents.SetCurrentDocument(DocumentRef(data->workDocument));
    }
  }
  const SharedSlot slot = StateSlot();
  return slot != 0 ? static_cast<DimToolState*>(Host().GetSharedSlotValue(slot)) : nullptr;
}

bool InitDimToolState(const DimToolState* source) {
  if (Host().HasActiveDocument() == 0) return false;
  const SharedSlot slot = StateSlot();
  if (slot == 0) return false;
  auto* state = static_cast<DimToolState*>(Host().GetSharedSlotValue(slot));
  const bool made = state == nullptr;
  if (made) {
    state = static_cast<DimToolState*>(Host().AllocMemBlock(sizeof(DimToolState), kBlockFlags));
    if (state == nullptr) return false;
  }
  if (source != nullptr) {
    std::memcpy(state, source, sizeof *state);
  } else {
    ResetDimToolState(*state);
  }
  if (made && Host().SetSharedSlotValue(slot, state) == 0) {
    Host().FreeMemBlock(state);
    return false;
  }
  return true;
}

void ResetDimToolState(DimToolState& state) {
  state.object = -1;
  state.textAngle = 0;
  state.suspended = 0;
  state.savedPlacing = 0;
  state.placing = 0;
  state.measuredAngle = 0;
}

void FreeDimToolState() {
  const SharedSlot slot = StateSlot();
  if (slot == 0) return;
  if (void* state = Host().GetSharedSlotValue(slot)) {
    Host().FreeMemBlock(state);
    Host().SetSharedSlotValue(slot, nullptr);
  }
}

}  // namespace lm::calipers
