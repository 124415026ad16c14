// Where a click on a drawn list's row landed: the host keeps the point in
// the first reserved word of the TM_DIALOG_LIST_SELECT and
// TM_DIALOG_LIST_DOUBLE_CLICK record, as two 16-bit values in the list's
// pixels, vertical first.
#pragma once

#include <cstdint>
#include <cstring>

#include "sdk/procs/ui_types.h"

namespace lm {

struct ListClick {
  int16_t v;
  int16_t h;
};
static_assert(sizeof(ListClick) == sizeof(ListRowRecord::reserved[0]));

inline ListClick ListClickPoint(const ListRowRecord& record) {
  ListClick click{};
  std::memcpy(&click, &record.reserved[0], sizeof click);
  return click;
}

inline void SetListClickPoint(ListRowRecord& record, ListClick click) {
  std::memcpy(&record.reserved[0], &click, sizeof click);
}

}  // namespace lm
