// The fixed mapping from PiPL id to filter entry: the 48 ids the module
// answers (every registered filter, Blur Edges and Analyzer).
#include <string>

#include "filters.h"
#include "pipl_table.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

void ShowNotAvailable(int32_t piplId) {
  const FilterPipl* pipl = FindFilterPipl(piplId);
  const std::string name = pipl != nullptr ? pipl->name : std::to_string(piplId);
  Host().ShowErrorAlert(kFilterNotAvailable, ToolString("run the filter"),
                        ToolString((name + " is not available yet").c_str()));
}

FilterEntry FilterEntryFor(uint32_t piplId) {
  switch (piplId) {
    case 16000: return &BlurEntry;
    case 16005: return &BlurEdgesEntry;
    case 16010: return &BlurMoreEntry;
    case 16300: return &SharpenEntry;
    case 16310: return &SharpenMoreEntry;
    case 16320: return &SharpenEdgesEntry;
    case 16540: return &OffsetEntry;
    case 17020: return &BrightnessContrastEntry;
#define LM_LATER(id) \
  case id: return &NotAvailableEntry<id>;
      // Adjustments and views.
      LM_LATER(16400)
      LM_LATER(16550) LM_LATER(16800) LM_LATER(16900) LM_LATER(16910) LM_LATER(16920) LM_LATER(17000) LM_LATER(17010)
          LM_LATER(17030) LM_LATER(17100) LM_LATER(17200) LM_LATER(18000)
          // Convolution and neighbourhood filters.
          LM_LATER(16020) LM_LATER(16030) LM_LATER(16040) LM_LATER(16100) LM_LATER(16110) LM_LATER(16120)
              LM_LATER(16130) LM_LATER(16330) LM_LATER(16410) LM_LATER(16420) LM_LATER(16500) LM_LATER(16510)
                  LM_LATER(16520) LM_LATER(16530) LM_LATER(18248) LM_LATER(18249) LM_LATER(18250)
          // Distort, render and artistic filters.
          LM_LATER(16200) LM_LATER(16210) LM_LATER(16430) LM_LATER(16440) LM_LATER(16600) LM_LATER(17247)
              LM_LATER(18247) LM_LATER(18252) LM_LATER(18253) LM_LATER(18255) LM_LATER(18256)
#undef LM_LATER
                  default : return nullptr;
  }
}

}  // namespace lm::pixelfx
