// String resources: looked up in the string table that the instance carries.
#include "platform/strings.h"

#include <cstring>

namespace platform {

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax) {
  if (instance == nullptr || buffer == nullptr || bufferMax <= 0) return 0;
  for (const lm::StringResource& entry : instance->strings) {
    if (entry.id != id || entry.text == nullptr) continue;
    const size_t length = std::strlen(entry.text);
    const size_t count = length < size_t(bufferMax - 1) ? length : size_t(bufferMax - 1);
    std::memcpy(buffer, entry.text, count);
    buffer[count] = '\0';
    return int(count);
  }
  return 0;
}

}  // namespace platform
