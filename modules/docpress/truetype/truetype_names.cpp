// The name table look-up over records sorted by platform, encoding, language
// and name id.
#include "truetype/truetype_names.h"

#include <algorithm>

#include "truetype/truetype_reader.h"

namespace lm::docpress {

bool ReadNameTable(TrueTypeReader& reader, std::vector<TtNameRecord>* records, std::vector<uint8_t>* storage) {
  constexpr uint32_t kName = TrueTypeTag("name");
  uint16_t header[3];
  if (!reader.ReadSwapped(kName, header, kTtNameHeaderFields, 6, 0)) return false;
  records->assign(header[1], TtNameRecord{});
  if (header[1] == 0 || !reader.ReadSwapped(kName, records->data(), kTtNameRecordFields, header[1] * 12u, 6))
    return false;
  uint32_t end = 0;
  for (const TtNameRecord& r : *records) end = std::max<uint32_t>(end, uint32_t(r.offset) + r.length);
  const uint32_t available = reader.ReadTable(kName, 0, nullptr, 0);
  end = std::min<uint32_t>(end, available > header[2] ? available - header[2] : 0);
  storage->assign(end, 0);
  if (end != 0 && reader.ReadTable(kName, header[2], storage->data(), end) != end) storage->clear();
  return true;
}

bool FindNameString(char* out, size_t max, uint16_t platform, uint16_t encoding, uint16_t language, uint16_t nameId,
                    const std::vector<TtNameRecord>& records, const std::vector<uint8_t>& storage) {
  size_t i = 0;
  while (i < records.size() && records[i].platform != platform) ++i;
  while (i < records.size() && records[i].platform == platform && records[i].encoding != encoding) ++i;
  while (i < records.size() && records[i].platform == platform && records[i].encoding == encoding &&
         records[i].language != language)
    ++i;
  for (; i < records.size(); ++i) {
    const TtNameRecord& r = records[i];
    if (r.platform != platform || r.encoding != encoding || r.language != language) return false;
    if (r.nameId != nameId) continue;
    if (size_t(r.offset) + r.length > storage.size()) return false;
    const bool wide = platform == 3 && encoding == 1;
    size_t n = 0;
    for (size_t k = wide ? 1 : 0; k < r.length && n < max; k += wide ? 2 : 1) out[n++] = char(storage[r.offset + k]);
    out[n] = 0;
    return true;
  }
  return false;
}

}  // namespace lm::docpress
