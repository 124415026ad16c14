// The library's one entry, which the kit looks up by name. The libraries
// below keep process-wide state (error handlers, font tables), so one file
// is read at a time.
#include <mutex>

#include "vector_filters.h"
#include "vector_import.h"

namespace {

std::mutex& RunLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t LumaroKitVectorImport(int32_t format, const uint8_t* bytes,
                                                                                size_t size,
                                                                                filterkit::detail::RecordEmitter* out) {
  using namespace filterkit::detail;
  static_assert(std::is_same_v<decltype(&LumaroKitVectorImport), VectorImportProc>);
  if (out == nullptr) return filterkit::kResultBadRequest;
  std::lock_guard lock(RunLock());
  const std::span<const uint8_t> input(bytes, bytes != nullptr ? size : 0);
  switch (format) {
    case kVectorPdf: return ReadPdf(input, *out);
    case kVectorWmf: return ReadWmf(input, *out);
    default: return filterkit::kResultInvalidFormat;
  }
}
