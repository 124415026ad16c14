// The pages of a saved document. The layer section holds every layer of
// every page in one run; a tagged entry ('Page', 'List', 1) in the tag
// directory says how many of those layers each page took and what the page
// was called, so that a read-back document gets its pages again. Readers
// that do not know the tag pass over it, and a file without it reads as
// before: every layer on one page.
//
// The entry's data: a 16-bit page count, then per page a 16-bit count of
// its layer records and 128 bytes of name (length byte + up to 127
// characters), little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lm::legacydoc {

class DocumentReader;

inline constexpr uint32_t kTagPage = 0x50616765;  // 'Page'
inline constexpr uint32_t kTagList = 0x4C697374;  // 'List'
inline constexpr uint32_t kStoredPageNameSize = 128;
inline constexpr uint32_t kStoredPageSize = 2 + kStoredPageNameSize;

struct StoredPage {
  std::string name;
  int16_t layerCount = 0;
};

std::vector<uint8_t> EncodePageMap(const std::vector<StoredPage>& pages);
// The pages `data` lists; none when it is cut short or its layer counts do
// not add up to the `layerCount` records the file holds.
std::vector<StoredPage> DecodePageMap(const uint8_t* data, uint32_t available, int32_t layerCount);

// Adds an entry and its data to the reader's tag directory and heap.
bool AddTag(DocumentReader& reader, uint32_t tag, uint32_t subTag, int16_t number, const std::vector<uint8_t>& data);
// The file's pages, none when it holds no page list (or a damaged one).
std::vector<StoredPage> ReadPageMap(DocumentReader& reader);

}  // namespace lm::legacydoc
