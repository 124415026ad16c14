// The tool-parameter entry the host has open: one at a time, begun by a
// drawing tool (or a module) with its record, changed while the tool works
// and ended; every module hears each event. Also the simulated events that
// a module sends to a tool in the user's place.
#pragma once

#include <cstdint>
#include <memory>

#include "sdk/tool_param_records.h"

namespace lm::host {

class Host;

class ToolEntry {
 public:
  explicit ToolEntry(Host& host);
  ~ToolEntry();
  ToolEntry(const ToolEntry&) = delete;
  ToolEntry& operator=(const ToolEntry&) = delete;

  // Begins an entry with a copy of `record`, ending the open one first.
  void Open(const ToolParamRecord& record);
  // Ends the open entry when it has the title of `record`; false otherwise.
  bool Close(const ToolParamRecord& record);
  // The open entry takes the values of `record`, and modules show them;
  // false without an open entry of that title.
  bool Update(const ToolParamRecord& record);
  // The open entry, null when none.
  const ToolParamRecord* open() const { return open_.get(); }

  void BeginSimulated() { ++simulated_; }
  void EndSimulated() { simulated_ -= simulated_ > 0 ? 1 : 0; }
  bool simulating() const { return simulated_ > 0; }

 private:
  void Tell(int16_t event, int32_t subCode);

  Host& host_;
  std::unique_ptr<ToolParamRecord> open_;
  int32_t simulated_ = 0;
};

}  // namespace lm::host
