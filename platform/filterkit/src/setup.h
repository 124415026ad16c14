// Filter setups: what CreateSetup hands out. A handle is valid for the filter
// that made it until DestroySetup.
#pragma once

#include "filterkit/import_records.h"

namespace filterkit::detail {

struct Setup {
  int filter;                       // index in kFilters
  FileAccessProc access = nullptr;  // set with kEscapeFileAccess
};

SetupHandle NewSetup(int filter);
// The setup behind `handle` when it is a live setup of `filter` (any filter
// for -1); null otherwise.
Setup* FindSetup(SetupHandle handle, int filter);
// 0 when the setup was a live one of `filter`, 1 otherwise.
int32_t DeleteSetup(SetupHandle handle, int filter);

}  // namespace filterkit::detail
