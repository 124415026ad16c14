// The cmap look-up. Every subtable is read whole and checked before use: a
// segment list that overruns its subtable or does not ascend refuses the
// subtable, and no glyph index is read outside it.
#include "truetype/truetype_cmap.h"

#include <vector>

#include "platform/codepage.h"
#include "sdk/byte_order.h"
#include "truetype/truetype_reader.h"

namespace lm::docpress {
namespace {

constexpr uint32_t kCmap = TrueTypeTag("cmap");

struct CmapRecord {
  uint16_t platform, encoding;
  uint32_t offset;
};

// The first record of the platform, then among the following the first of
// the encoding; 0 when absent.
uint32_t FindCmapSubtable(const std::vector<CmapRecord>& records, uint16_t platform, uint16_t encoding) {
  size_t i = 0;
  while (i < records.size() && records[i].platform != platform) ++i;
  for (; i < records.size() && records[i].platform == platform; ++i) {
    if (records[i].encoding == encoding) return records[i].offset;
  }
  return 0;
}

bool MapCmapFormat0(TrueTypeReader& reader, uint32_t offset, const uint8_t* codes, size_t count, uint16_t* glyphs) {
  uint8_t table[262];
  if (reader.ReadTable(kCmap, offset, table, sizeof table) != sizeof table) return false;
  for (size_t i = 0; i < count; ++i) glyphs[i] = table[6 + codes[i]];
  return true;
}

bool MapCmapFormat6(TrueTypeReader& reader, uint32_t offset, const uint8_t* codes, size_t count, uint16_t* glyphs) {
  uint8_t header[10];
  if (reader.ReadTable(kCmap, offset, header, 10) != 10 || LoadBE16(header) != 6) return false;
  const uint16_t firstCode = LoadBE16(header + 6);
  const uint16_t entryCount = std::min<uint16_t>(LoadBE16(header + 8), 256);
  std::vector<uint8_t> ids(size_t(entryCount) * 2);
  if (entryCount != 0 && reader.ReadTable(kCmap, offset + 10, ids.data(), uint32_t(ids.size())) != ids.size())
    return false;
  for (size_t i = 0; i < count; ++i) {
    const int index = int(codes[i]) - firstCode;
    glyphs[i] = index >= 0 && index < entryCount ? LoadBE16(&ids[size_t(index) * 2]) : 0;
  }
  return true;
}

bool MapCmapFormat4(TrueTypeReader& reader, uint32_t offset, const uint16_t* codes, size_t count, uint16_t* glyphs) {
  uint8_t header[14];
  if (reader.ReadTable(kCmap, offset, header, 14) != 14 || LoadBE16(header) != 4) return false;
  const uint32_t length = LoadBE16(header + 2);
  const uint32_t segments = LoadBE16(header + 6) / 2;
  if (segments == 0 || length < 16 + segments * 8) return false;
  std::vector<uint16_t> words(length / 2);
  if (!reader.ReadArray(kCmap, words.data(), 2, uint32_t(words.size() * 2), offset)) return false;
  const size_t endAt = 7, startAt = endAt + segments + 1, deltaAt = startAt + segments, rangeAt = deltaAt + segments;
  for (uint32_t s = 0; s < segments; ++s) {
    if (words[startAt + s] > words[endAt + s]) return false;
    if (s > 0 && words[startAt + s] <= words[endAt + s - 1]) return false;  // overlapping or unsorted
  }
  uint32_t segment = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint16_t code = codes[i];
    if (i == 0 || code < codes[i - 1]) segment = 0;
    while (segment < segments && words[endAt + segment] < code) ++segment;
    glyphs[i] = 0;
    if (segment == segments) continue;
    const int delta = int(code) - words[startAt + segment];
    if (delta < 0) continue;
    const uint16_t idDelta = words[deltaAt + segment];
    const uint16_t range = words[rangeAt + segment];
    if (range == 0) {
      glyphs[i] = uint16_t(code + idDelta);
      continue;
    }
    const size_t at = rangeAt + segment + range / 2 + size_t(delta);
    if (at >= words.size()) continue;
    if (words[at] != 0) glyphs[i] = uint16_t(words[at] + idDelta);
  }
  return true;
}

}  // namespace

bool LookUpCmapGlyphs(TrueTypeReader& reader, const uint8_t* byteCodes, const uint16_t* wideCodes, size_t count,
                      uint8_t charset, uint16_t* glyphs) {
  uint16_t header[2];
  if (!reader.ReadSwapped(kCmap, header, kTtCmapHeaderFields, 4, 0)) return false;
  std::vector<CmapRecord> records(header[1]);
  if (records.empty() ||
      !reader.ReadSwapped(kCmap, records.data(), kTtCmapRecordFields, uint32_t(records.size() * 8), 4))
    return false;
  const uint16_t pairs[2][2] = {{3, 1}, {1, 0}};
  const uint16_t symbolPairs[2][2] = {{1, 0}, {3, 0}};
  for (const auto& pair : charset == kSymbolCharset ? symbolPairs : pairs) {
    const uint32_t offset = FindCmapSubtable(records, pair[0], pair[1]);
    if (offset == 0) continue;
    uint8_t format[2];
    if (reader.ReadTable(kCmap, offset, format, 2) != 2) continue;
    bool ok = false;
    switch (LoadBE16(format)) {
      case 0: ok = MapCmapFormat0(reader, offset, byteCodes, count, glyphs); break;
      case 4: ok = MapCmapFormat4(reader, offset, wideCodes, count, glyphs); break;
      case 6: ok = MapCmapFormat6(reader, offset, byteCodes, count, glyphs); break;
      default: break;
    }
    if (ok) return true;
  }
  return false;
}

bool CodesToUnicode(const uint8_t* codes, uint16_t* out, size_t count, size_t* capacity, uint8_t charset) {
  (void)count;
  platform::CHARSETINFO info{};
  platform::UINT codePage = 0;
  if (platform::TranslateCharsetInfo(reinterpret_cast<platform::DWORD*>(uintptr_t(charset)), &info,
                                     platform::TCI_SRCCHARSET))
    codePage = info.ciACP;
  const int n = platform::MultiByteToWideChar(codePage, 0, reinterpret_cast<const char*>(codes), -1,
                                              reinterpret_cast<platform::LPWSTR>(out), int(*capacity));
  if (n == 0 || size_t(n) > *capacity) return false;
  *capacity = size_t(n) - 1;
  return true;
}

bool SymbolCodesToPrivateUse(const uint8_t* codes, uint16_t* out, size_t count, size_t* capacity, uint16_t firstChar,
                             uint16_t lastChar) {
  const bool privateUse = firstChar >= 0xE000 && lastChar <= 0xF8FF;
  const int low = 0x20, high = int(lastChar) - firstChar + 0x20, shift = int(firstChar) - 0x20;
  size_t n = 0;
  for (; n < count && n < *capacity && codes[n] != 0; ++n) {
    const int c = codes[n];
    out[n] = uint16_t(!privateUse ? c : c >= low && c <= high ? c + shift : c > high ? c - 1 : c);
  }
  if (n < *capacity) out[n] = 0;
  *capacity = n;
  return true;
}

}  // namespace lm::docpress
