// Module strings: a ring of eight buffers, the module's table first, then the
// host's.
#include "platform/strings.h"
#include "shell/module_globals.h"

namespace lm {
namespace {

constexpr int kRingSize = 8;
constexpr int kBufferBytes = 512;
// Texts are cut to 253 characters and a NUL; the rest of a buffer is unused.
constexpr int kLoadLength = 254;

char StringRing[kRingSize][kBufferBytes];
int32_t StringRingIndex = 0;

}  // namespace

ToolString& ToolString::FromResource(int32_t id) {
  char* buffer = StringRing[StringRingIndex];
  StringRingIndex = (StringRingIndex + 1) % kRingSize;
  text_ = buffer;
  // An id found in neither table reads as an empty text, not as whatever the
  // buffer held from eight loads ago.
  buffer[0] = '\0';
  if (platform::LoadStringA(ModuleInstance, uint32_t(id), buffer, kLoadLength) == 0) {
    const InstanceHandle host = ModuleHostGlobals ? ModuleHostGlobals->appInstance : nullptr;
    if (platform::LoadStringA(host, uint32_t(id), buffer, kLoadLength) == 0) buffer[0] = '\0';
  }
  return *this;
}

}  // namespace lm
