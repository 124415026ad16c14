#include "host/tool_entry.h"

#include <cstring>

#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/ui.h"

namespace lm::host {
namespace {

bool SameTitle(const ToolParamRecord& a, const ToolParamRecord& b) {
  return strncmp(a.title, b.title, sizeof a.title) == 0;
}

int32_t OpenToolParameters(const ToolParamRecord* record) {
  if (record == nullptr) return kResultRefused;
  CurrentUi().toolEntry().Open(*record);
  return kResultOk;
}

void CloseToolParameters(const ToolParamRecord* record) {
  if (record != nullptr) CurrentUi().toolEntry().Close(*record);
}

void BeginSimulatedEvent() { CurrentUi().toolEntry().BeginSimulated(); }
void EndSimulatedEvent() { CurrentUi().toolEntry().EndSimulated(); }

}  // namespace

ToolEntry::ToolEntry(Host& host) : host_(host) {
  HostProcs& procs = host.procs();
#define LM_PROC(name, offset, result, args) procs.name = name;
#include "sdk/procs/tool_entry.def"
#undef LM_PROC
}

ToolEntry::~ToolEntry() = default;

void ToolEntry::Tell(int16_t event, int32_t subCode) {
  // The modules hear a copy: the entry stays as its tool made it.
  ToolParamRecord copy = *open_;
  copy.event = event;
  copy.subCode = subCode;
  host_.tools().SendToAll(TM_TOOL_PARAMETERS, &copy, sizeof copy);
}

void ToolEntry::Open(const ToolParamRecord& record) {
  if (open_ != nullptr) Close(*open_);
  open_ = std::make_unique<ToolParamRecord>(record);
  open_->title[sizeof open_->title - 1] = '\0';
  Tell(kToolParamBegin, 0);
}

bool ToolEntry::Close(const ToolParamRecord& record) {
  if (open_ == nullptr || !SameTitle(*open_, record)) return false;
  Tell(kToolParamEnd, 0);
  open_.reset();
  return true;
}

bool ToolEntry::Update(const ToolParamRecord& record) {
  if (open_ == nullptr || !SameTitle(*open_, record)) return false;
  std::memcpy(open_->fields, record.fields, sizeof open_->fields);
  Tell(kToolParamUpdate, kToolParamShow);
  return true;
}

}  // namespace lm::host
