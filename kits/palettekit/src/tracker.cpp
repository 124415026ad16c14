#include "palettekit/tracker.h"

#include <cstdio>
#include <cstring>

#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

// The file name is cut to what the record holds.
struct TrackedBlock {
  MemBlock block;
  int32_t line;
  char file[128];
};

MemBlock gTracker = nullptr;

int32_t Count() { return gTracker ? int32_t(Host().GetBlockSize(gTracker) / sizeof(TrackedBlock)) : 0; }

TrackedBlock Record(int32_t index) {
  TrackedBlock record;
  std::memcpy(&record, static_cast<uint8_t*>(gTracker) + size_t(index) * sizeof record, sizeof record);
  return record;
}

}  // namespace

MemBlock TrackAllocation(MemBlock block, int32_t line, const char* file) {
  const HostProcs& host = Host();
  if (gTracker == nullptr && host.NewMemBlock(&gTracker, 0) != 0) return block;
  const uint32_t size = host.GetBlockSize(gTracker);
  if (host.ResizeMemBlock(&gTracker, size + sizeof(TrackedBlock)) != 0) return block;
  TrackedBlock record{};
  record.block = block;
  record.line = line;
  std::snprintf(record.file, sizeof record.file, "%s", file != nullptr ? file : "");
  std::memcpy(static_cast<uint8_t*>(gTracker) + size, &record, sizeof record);
  return block;
}

bool FindTrackedAllocation(MemBlock block, int32_t* index) {
  *index = -1;
  for (int32_t i = 0; i < Count(); ++i) {
    if (Record(i).block == block) {
      *index = i;
      return true;
    }
  }
  return false;
}

void UntrackAllocation(MemBlock block) {
  int32_t index = -1;
  if (!FindTrackedAllocation(block, &index)) return;
  const HostProcs& host = Host();
  auto* bytes = static_cast<uint8_t*>(gTracker);
  const uint32_t size = host.GetBlockSize(gTracker);
  const uint32_t at = uint32_t(index) * sizeof(TrackedBlock);
  host.MoveBytes(bytes + at + sizeof(TrackedBlock), bytes + at, size - at - uint32_t(sizeof(TrackedBlock)));
  host.ResizeMemBlock(&gTracker, size - uint32_t(sizeof(TrackedBlock)));
}

std::vector<std::string> ReportLeaks() {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < Count(); ++i) {
    const TrackedBlock record = Record(i);
    char text[200];
    std::snprintf(text, sizeof text, "Leak LINE:%d,FILE %s", int(record.line), record.file);
    texts.emplace_back(text);
  }
  if (gTracker != nullptr) Host().FreeMemBlock(gTracker);
  gTracker = nullptr;
  return texts;
}

int32_t FreeAndClear(MemBlock* handle) {
  if (handle == nullptr) return 0;
  if (*handle != nullptr) Host().FreeMemBlock(*handle);
  *handle = nullptr;
  return 0;
}

}  // namespace lm::palettekit
