// While the module itself moves or lays out again a curve text and its
// path, the host must not open change records, notify or reselect for the
// changes it causes: three of its entries are replaced for that scope and
// put back however the scope ends.
#pragma once

#include "sdk/sdk.h"
#include "sdk/services/selection_service.h"

namespace lm::pathglyph {

class MutedObjectChanges {
 public:
  MutedObjectChanges();
  ~MutedObjectChanges();
  MutedObjectChanges(const MutedObjectChanges&) = delete;
  MutedObjectChanges& operator=(const MutedObjectChanges&) = delete;

 private:
  decltype(HostProcs::BeginObjectChanges) begin_;
  decltype(HostProcs::EndObjectChanges) end_;
  decltype(SelectionService::SelectObject) select_;
};

}  // namespace lm::pathglyph
