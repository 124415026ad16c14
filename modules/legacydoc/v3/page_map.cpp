#include "v3/page_map.h"

#include <algorithm>
#include <cstring>

#include "sdk/byte_order.h"
#include "v3/document_reader.h"
#include "v3/file_layout.h"
#include "v3/tags.h"

namespace lm::legacydoc {

std::vector<uint8_t> EncodePageMap(const std::vector<StoredPage>& pages) {
  std::vector<uint8_t> data(2 + kStoredPageSize * pages.size(), 0);
  StoreLE16(data.data(), uint16_t(pages.size()));
  uint8_t* at = data.data() + 2;
  for (const StoredPage& page : pages) {
    StoreLE16(at, uint16_t(page.layerCount));
    const size_t length = std::min<size_t>(page.name.size(), kStoredPageNameSize - 1);
    at[2] = uint8_t(length);
    std::memcpy(at + 3, page.name.data(), length);
    at += kStoredPageSize;
  }
  return data;
}

std::vector<StoredPage> DecodePageMap(const uint8_t* data, uint32_t available, int32_t layerCount) {
  if (data == nullptr || available < 2) return {};
  const uint32_t count = LoadLE16(data);
  if (count == 0 || available < 2 + uint64_t(count) * kStoredPageSize) return {};
  std::vector<StoredPage> pages(count);
  int32_t layers = 0;
  const uint8_t* at = data + 2;
  for (StoredPage& page : pages) {
    page.layerCount = int16_t(LoadLE16(at));
    if (page.layerCount < 0) return {};
    layers += page.layerCount;
    page.name.assign(reinterpret_cast<const char*>(at + 3), std::min<size_t>(at[2], kStoredPageNameSize - 1));
    at += kStoredPageSize;
  }
  if (layers != layerCount) return {};
  return pages;
}

bool AddTag(DocumentReader& reader, uint32_t tag, uint32_t subTag, int16_t number, const std::vector<uint8_t>& data) {
  CStorage& directory = reader.TagDirectory();
  CStorage& heap = reader.TagHeap();
  const int32_t entryAt = directory.GetSize();
  const int32_t dataAt = heap.GetSize();
  if (directory.SetSize(entryAt + int32_t(kTagEntrySize)) != kStatusOk) return false;
  if (heap.SetSize(dataAt + int32_t(data.size())) != kStatusOk) {
    directory.SetSize(entryAt);
    return false;
  }
  uint8_t* entry = static_cast<uint8_t*>(directory.GetPtr()) + entryAt;
  std::memset(entry, 0, kTagEntrySize);
  // Codes in reading order, the rest little-endian.
  StoreBE32(entry, tag);
  StoreBE32(entry + 4, subTag);
  StoreLE16(entry + 8, uint16_t(number));
  StoreLE32(entry + 38, uint32_t(dataAt));
  if (!data.empty()) std::memcpy(static_cast<uint8_t*>(heap.GetPtr()) + dataAt, data.data(), data.size());
  return true;
}

std::vector<StoredPage> ReadPageMap(DocumentReader& reader) {
  if (!reader.IsWindows()) return {};
  uint32_t available = 0;
  const uint8_t* data = TagData(reader, kTagPage, kTagList, 1, &available);
  return DecodePageMap(data, available, reader.LayerCount());
}

}  // namespace lm::legacydoc
