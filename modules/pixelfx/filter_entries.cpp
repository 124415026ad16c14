// The mapping from PiPL id to filter entry: the 48 ids the module answers
// (every registered filter, Blur Edges and Analyzer), each listed by its
// filter's file (filter_base.h).
#include <vector>

#include "filter_base.h"
#include "filters.h"

namespace lm::pixelfx {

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

}  // namespace

bool ListFilterEntry(int32_t piplId, FilterEntry entry) {
  ListedFilters().push_back({piplId, entry});
  return true;
}

FilterEntry FilterEntryFor(uint32_t piplId) {
  for (const ListedFilter& filter : ListedFilters())
    if (uint32_t(filter.piplId) == piplId) return filter.entry;
  return nullptr;
}

}  // namespace lm::pixelfx
