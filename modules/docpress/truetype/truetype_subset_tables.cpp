// The tables a subset rebuilds: post keeps the names of the kept glyphs,
// name gives the subset's PDF name, cmap maps the used codes alone.
#include "truetype/truetype_subset_tables.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "sdk/byte_order.h"
#include "truetype/truetype_names.h"
#include "truetype/truetype_reader.h"
#include "truetype/truetype_subset.h"

namespace lm::docpress {

void SfntOutput::Pad() {
  while (bytes.size() % 4 != 0) bytes.push_back(0);
}

SfntOutput::Entry* SfntOutput::Find(uint32_t tag) {
  for (Entry& e : entries) {
    if (e.tag == tag) return &e;
  }
  return nullptr;
}

bool SfntOutput::CopyTable(TrueTypeReader& reader, uint32_t tag) {
  const uint32_t length = reader.TableLength(tag);
  if (length == 0 || reader.FindTable(tag) < 0) return false;
  const size_t at = bytes.size();
  bytes.resize(at + length);
  if (reader.ReadTable(tag, 0, bytes.data() + at, length) != length) {
    bytes.resize(at);
    return false;
  }
  uint32_t checksum = 0;
  for (const TrueTypeReader::TableEntry& e : reader.tables()) {
    if (e.tag == tag) checksum = e.checksum;
  }
  entries.push_back({tag, checksum != 0 ? checksum : TableChecksum(bytes.data() + at, length), uint32_t(at), length});
  Pad();
  return true;
}

void SfntOutput::AddTable(uint32_t tag, const std::vector<uint8_t>& data) {
  const size_t at = bytes.size();
  bytes.insert(bytes.end(), data.begin(), data.end());
  entries.push_back({tag, TableChecksum(data.data(), data.size()), uint32_t(at), uint32_t(data.size())});
  Pad();
}

bool RebuildPost(TrueTypeReader& reader, const std::vector<uint8_t>& marked, SfntOutput& out) {
  constexpr uint32_t kPost = TrueTypeTag("post");
  const uint32_t length = reader.TableLength(kPost);
  std::vector<uint8_t> post(length);
  if (length < 32 || reader.ReadTable(kPost, 0, post.data(), length) != length) return false;
  if (LoadBE32(post.data()) != 0x00020000 || length < 34) {
    out.AddTable(kPost, post);
    return true;
  }
  const uint32_t n = LoadBE16(post.data() + 32);
  if (34 + 2 * n > length) return false;
  // The strings' offsets, read up to the end of the table.
  std::vector<uint32_t> strings;
  for (uint32_t at = 34 + 2 * n; at < length; at += 1 + post[at]) {
    if (at + 1 + post[at] > length) break;
    strings.push_back(at);
  }
  std::vector<uint8_t> kept;
  uint16_t next = 258;
  for (uint32_t g = 0; g < n; ++g) {
    uint8_t* slot = post.data() + 34 + 2 * g;
    const uint16_t index = LoadBE16(slot);
    if (index < 258) continue;
    const size_t k = size_t(index - 258);
    if (g < marked.size() && marked[g] != 0 && k < strings.size()) {
      const uint32_t at = strings[k];
      kept.insert(kept.end(), post.begin() + at, post.begin() + at + 1 + post[at]);
      StoreBE16(slot, next++);
    } else {
      StoreBE16(slot, 0);
    }
  }
  post.resize(34 + 2 * n);
  post.insert(post.end(), kept.begin(), kept.end());
  out.AddTable(kPost, post);
  return true;
}

bool RebuildName(TrueTypeReader& reader, const char* pdfName, SfntOutput& out) {
  std::vector<TtNameRecord> records;
  std::vector<uint8_t> storage;
  if (!ReadNameTable(reader, &records, &storage)) return false;
  std::string t(pdfName, strnlen(pdfName, 255));
  const size_t n = t.size();
  char style[128] = {};
  const bool found = FindNameString(style, 127, 1, 0, 0, 2, records, storage) ||
                     FindNameString(style, 127, 3, 1, 0x409, 2, records, storage);
  const size_t at = found && style[0] != 0 ? t.rfind(style) : std::string::npos;
  size_t styleStart = 0, s = 0, f = 0;
  if (at != std::string::npos) {
    styleStart = at;
    s = n - at;
    f = n - s;
    if (at > 0 && std::strchr("- _+", t[at - 1]) != nullptr) --f;
  } else {
    t += "Regular";
    styleStart = n;
    s = 7;
    f = n;
  }
  const size_t m = t.size();
  std::vector<uint8_t> name(126 + 3 * m);
  StoreBE16(&name[0], 0);
  StoreBE16(&name[2], 10);
  StoreBE16(&name[4], 126);
  uint8_t* record = &name[6];
  auto add = [&record](uint16_t platform, uint16_t encoding, uint16_t language, uint16_t id, size_t length,
                       size_t offset) {
    const uint16_t fields[] = {platform, encoding, language, id, uint16_t(length), uint16_t(offset)};
    for (uint16_t v : fields) StoreBE16(record, v), record += 2;
  };
  add(1, 0, 0, 1, f, 0);
  add(1, 0, 0, 2, s, styleStart);
  for (uint16_t id : {3, 4, 6}) add(1, 0, 0, id, n, 0);
  add(3, 1, 0x409, 1, 2 * f, m);
  add(3, 1, 0x409, 2, 2 * s, m + 2 * styleStart);
  for (uint16_t id : {3, 4, 6}) add(3, 1, 0x409, id, 2 * n, m);
  std::memcpy(&name[126], t.data(), m);
  for (size_t i = 0; i < m; ++i) name[126 + m + 2 * i + 1] = uint8_t(t[i]);
  out.AddTable(TrueTypeTag("name"), name);
  return true;
}

bool RebuildCmap(TrueTypeReader& reader, const uint8_t* codes, const uint16_t* glyphs, size_t count, SfntOutput& out) {
  constexpr uint32_t kCmap = TrueTypeTag("cmap");
  bool small = reader.TableLength(kCmap) > 274;
  for (size_t i = 0; i < count && small; ++i) small = glyphs[i] <= 255;
  if (!small) return out.CopyTable(reader, kCmap);
  std::vector<uint8_t> cmap(274);
  StoreBE16(&cmap[2], 1);
  StoreBE16(&cmap[4], 1);
  StoreBE32(&cmap[8], 12);
  StoreBE16(&cmap[12], 0);
  StoreBE16(&cmap[14], 262);
  for (size_t i = 0; i < count; ++i) {
    if (codes[i] != 0) cmap[18 + codes[i]] = uint8_t(glyphs[i]);
  }
  out.AddTable(kCmap, cmap);
  return true;
}

}  // namespace lm::docpress
