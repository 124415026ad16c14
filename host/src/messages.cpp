// Messages between tools: addressed sends, host messages, broadcasts.
#include "host/messages.h"

#include "host/host.h"
#include "host/tools.h"

namespace lm::host {
namespace {

// `selector` is 0 in every known call; it is carried as the second data word.
int32_t SendToolMessage(int16_t toolId, int32_t selector, uint32_t code, void* record) {
  return CurrentHost().tools().Send(toolId, code, record, uintptr_t(uint32_t(selector)));
}

}  // namespace

Messages::Messages(Host& host) { host.procs().SendToolMessage = &SendToolMessage; }

}  // namespace lm::host
