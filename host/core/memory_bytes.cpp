// Copying, clearing and comparing bytes for modules.
#include <cstring>

#include "host/memory_families.h"

namespace lm::host {
namespace {

// A null address with a count is the module's fault; it is reported and
// nothing is touched.
bool Usable(const void* a, const void* b, uint32_t count, const char* operation) {
  if (count == 0 || (a != nullptr && b != nullptr)) return true;
  CurrentMemory().ReportAssertFailure(std::string(operation) + ": null address", "host memory", 0);
  return false;
}

// Source first; the two ranges may overlap.
void MoveBytes(const void* source, void* destination, uint32_t count) {
  if (count != 0 && Usable(source, destination, count, "MoveBytes")) std::memmove(destination, source, count);
}

void ZeroBytes(void* destination, uint32_t count) {
  if (count != 0 && Usable(destination, destination, count, "ZeroBytes")) std::memset(destination, 0, count);
}

// The difference of the first differing pair of bytes, taken unsigned.
int16_t CompareBytes(const void* a, const void* b, int16_t count) {
  if (count < 1 || !Usable(a, b, uint32_t(count), "CompareBytes")) return 0;
  const auto* left = static_cast<const uint8_t*>(a);
  const auto* right = static_cast<const uint8_t*>(b);
  for (int16_t i = 0; i < count; ++i) {
    if (left[i] != right[i]) return int16_t(int(left[i]) - int(right[i]));
  }
  return 0;
}

}  // namespace

void InstallByteProcs(HostProcs& procs) {
  procs.MoveBytes = &MoveBytes;
  procs.ZeroBytes = &ZeroBytes;
  procs.CompareBytes = &CompareBytes;
}

}  // namespace lm::host
