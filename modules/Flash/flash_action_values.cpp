#include "flash_action_values.h"

namespace lm::flash {
namespace {
ActionDefaults actionDefaults{};
}

void SetActionDefaults(const uint32_t* words) {
  if (words == nullptr) return;
  for (uint32_t i = 0; i < actionDefaults.size(); ++i) actionDefaults[i] = words[i];
}

const ActionDefaults& GetActionDefaults() { return actionDefaults; }

uint32_t ActionKindToTextId(uint16_t kind) { return kind == 1 ? kActionKindOneTextId : kActionKindTwoTextId; }

uint16_t TextIdToActionKind(uint32_t textId) { return textId == kActionKindOneTextId ? 1 : 2; }

}  // namespace lm::flash
