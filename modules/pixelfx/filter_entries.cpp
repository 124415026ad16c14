// The mapping from PiPL id to filter entry: the 48 ids the module answers
// (every registered filter, Blur Edges and Analyzer). The filters that run
// list themselves (filter_base.h); the others answer "not available".
#include <string>
#include <utility>
#include <vector>

#include "filter_base.h"
#include "filters.h"
#include "pipl_table.h"
#include "shell/not_available.h"

namespace lm::pixelfx {

void ShowNotAvailable(int32_t piplId) {
  const FilterPipl* pipl = FindFilterPipl(piplId);
  TellNotAvailable("run the filter", pipl != nullptr ? pipl->name : std::to_string(piplId));
}

namespace {

struct ListedFilter {
  int32_t piplId;
  FilterEntry entry;
};
// Filled while the module loads, by each filter file's ListFilter.
std::vector<ListedFilter>& ListedFilters() {
  static std::vector<ListedFilter> listed;
  return listed;
}

// The filters of the module that are not here yet: a filter that arrives
// takes its id out of this list.
using LaterFilters = std::integer_sequence<int32_t,
                                           // Distort, render and artistic filters.
                                           16440>;
static_assert(LaterFilters::size() == 1);

template <int32_t... kIds>
FilterEntry LaterEntry(uint32_t piplId, std::integer_sequence<int32_t, kIds...>) {
  FilterEntry entry = nullptr;
  ((entry = piplId == uint32_t(kIds) ? &NotAvailableEntry<kIds> : entry), ...);
  return entry;
}

}  // namespace

bool ListFilterEntry(int32_t piplId, FilterEntry entry) {
  ListedFilters().push_back({piplId, entry});
  return true;
}

FilterEntry FilterEntryFor(uint32_t piplId) {
  for (const ListedFilter& filter : ListedFilters())
    if (uint32_t(filter.piplId) == piplId) return filter.entry;
  return LaterEntry(piplId, LaterFilters{});
}

}  // namespace lm::pixelfx
