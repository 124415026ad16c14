// The tag directory and the slide settings in both layouts.
#include "v3/tags.h"

#include <cstring>

#include "sdk/byte_order.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

constexpr uint32_t kMacSlideSize = 18;
constexpr uint32_t kWinSlideSize = 22;
constexpr SwapTemplateEntry kMacSlideTemplate[] = {{kSwapShort, 1, 0}, {kSwapFixed, 1, 0}, {kSwapShort, 1, 0},
                                                   {kSwapLong, 1, 0},  {kSwapShort, 3, 0}, {kSwapEnd, 0, 0}};

}  // namespace

bool FindTag(DocumentReader& reader, uint32_t tag, uint32_t subTag, int16_t number, int32_t* entry) {
  CStorage& directory = reader.TagDirectory();
  const auto* bytes = static_cast<const uint8_t*>(directory.GetPtr());
  const int32_t count = directory.GetSize() / int32_t(kTagEntrySize);
  for (int32_t i = 1; bytes != nullptr && i <= count; ++i) {
    const uint8_t* e = bytes + (i - 1) * kTagEntrySize;
    // Codes are stored in reading order.
    if (LoadBE32(e) == tag && LoadBE32(e + 4) == subTag && int16_t(LoadLE16(e + 8)) == number) {
      if (entry != nullptr) *entry = i;
      return true;
    }
  }
  return false;
}

const uint8_t* TagData(DocumentReader& reader, uint32_t tag, uint32_t subTag, int16_t number, uint32_t* available) {
  int32_t entry = 0;
  if (!FindTag(reader, tag, subTag, number, &entry)) return nullptr;
  const auto* e = static_cast<const uint8_t*>(reader.TagDirectory().GetPtr()) + (entry - 1) * kTagEntrySize;
  const uint32_t offset = LoadLE32(e + 38);
  CStorage& heap = reader.TagHeap();
  if (heap.GetPtr() == nullptr || offset >= uint32_t(heap.GetSize())) return nullptr;
  if (available != nullptr) *available = uint32_t(heap.GetSize()) - offset;
  return static_cast<const uint8_t*>(heap.GetPtr()) + offset;
}

const uint8_t* TaggedRecordData(DocumentReader& reader, uint32_t tag, uint32_t subTag, int16_t number, int32_t record,
                                uint32_t* available) {
  if (record != 0) return reader.DataOf(record, available);
  return TagData(reader, tag, subTag, number, available);
}

bool ReadSlideSettings(DocumentReader& reader, uint32_t tag, uint32_t subTag, int16_t number, int32_t record,
                       SlideSettings* settings, int16_t* masterLayer) {
  *masterLayer = 0;
  uint32_t available = 0;
  const uint8_t* stored = TaggedRecordData(reader, tag, subTag, number, record, &available);
  const uint32_t needed = reader.IsWindows() ? kWinSlideSize : kMacSlideSize;
  if (stored == nullptr || available < needed) return false;
  uint8_t block[kWinSlideSize] = {};
  std::memcpy(block, stored, needed);
  *settings = SlideSettings{1, 0, 0};
  if (!reader.IsWindows()) {
    Host().SwapRecordByTemplate(block, block, kMacSlideTemplate, kMacSlideSize);
    const uint16_t flags = LoadLE16(block);
    if (flags & 2) *masterLayer = 1;
    if (flags & 4) settings->flags = 0x10;
    settings->value = (flags & 1) ? int16_t(int32_t(LoadLE32(block + 2)) >> 16) : 5;
    return true;
  }
  if (LoadLE16(block + 6) != 0) *masterLayer = int16_t(LoadLE16(block + 8));
  settings->value = int16_t(int32_t(LoadLE32(block + 2)) >> 16);
  return true;
}

}  // namespace lm::legacydoc
