// The fixed mapping from PiPL id to filter entry: the 48 ids the module
// answers (every registered filter, Blur Edges and Analyzer).
#include <string>
#include <utility>

#include "filters.h"
#include "pipl_table.h"
#include "shell/not_available.h"

namespace lm::pixelfx {

void ShowNotAvailable(int32_t piplId) {
  const FilterPipl* pipl = FindFilterPipl(piplId);
  TellNotAvailable("run the filter", pipl != nullptr ? pipl->name : std::to_string(piplId));
}

namespace {

// The filters of the module that are not here yet.
using LaterFilters = std::integer_sequence<int32_t,
                                           // Adjustments and views.
                                           16400, 16550, 16900, 16920, 17010, 17030, 17100, 17200, 18000,
                                           // Convolution and neighbourhood filters.
                                           16020, 16030, 16040, 16100, 16110, 16120, 16130, 16330, 16410, 16420, 16500,
                                           16510, 16520, 16530, 18248, 18249, 18250,
                                           // Distort, render and artistic filters.
                                           16200, 16210, 16430, 16440, 16600, 17247, 18247, 18252, 18253, 18255, 18256>;
static_assert(LaterFilters::size() == 37);

template <int32_t... kIds>
FilterEntry LaterEntry(uint32_t piplId, std::integer_sequence<int32_t, kIds...>) {
  FilterEntry entry = nullptr;
  ((entry = piplId == uint32_t(kIds) ? &NotAvailableEntry<kIds> : entry), ...);
  return entry;
}

}  // namespace

FilterEntry FilterEntryFor(uint32_t piplId) {
  switch (piplId) {
    case 16000: return &BlurEntry;
    case 16005: return &BlurEdgesEntry;
    case 16010: return &BlurMoreEntry;
    case 16300: return &SharpenEntry;
    case 16310: return &SharpenMoreEntry;
    case 16320: return &SharpenEdgesEntry;
    case 16540: return &OffsetEntry;
    case 16800: return &HistogramViewEntry;
    case 16910: return &ThresholdEntry;
    case 17000: return &LevelsEntry;
    case 17020: return &BrightnessContrastEntry;
    default: return LaterEntry(piplId, LaterFilters{});
  }
}

}  // namespace lm::pixelfx
