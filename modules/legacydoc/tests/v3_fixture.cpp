// The fixture builder. Records are laid out little-endian and turned into
// Macintosh order field by field with the record layouts.
#include "v3_fixture.h"

#include <algorithm>
#include <cstring>

#include "sdk/byte_order.h"

namespace lm::legacydoc::fixtures {
namespace {

struct Writer {
  bool big;
  Bytes bytes;
  void Raw(const void* data, size_t size) {
    // A fixture appends raw bytes.
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
  void U8(uint8_t v) { bytes.push_back(v); }
  void U16(uint16_t v) {
    uint8_t b[2];
    big ? StoreBE16(b, v) : StoreLE16(b, v);
    Raw(b, 2);
  }
  void U32(uint32_t v) {
    uint8_t b[4];
    big ? StoreBE32(b, v) : StoreLE32(b, v);
    Raw(b, 4);
  }
  void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
};

void Put16(Bytes& b, size_t at, uint16_t v, bool big) { big ? StoreBE16(&b[at], v) : StoreLE16(&b[at], v); }
void Put32(Bytes& b, size_t at, uint32_t v, bool big) { big ? StoreBE32(&b[at], v) : StoreLE32(&b[at], v); }

// PackBits: literal runs of at most 128 bytes.
Bytes PackLiterals(const uint8_t* data, size_t size) {
  Bytes out;
  for (size_t at = 0; at < size;) {
    const size_t run = std::min<size_t>(128, size - at);
    out.push_back(uint8_t(run - 1));
    out.insert(out.end(), data + at, data + at + run);
    at += run;
  }
  return out;
}

}  // namespace

Bytes CompressUnit(const Bytes& plain, bool windows, int16_t version) {
  Bytes out;
  const bool packed = plain.size() >= 200;
  if (packed) out.insert(out.end(), 30, 0);  // a table the plain bodies never use
  const bool trailing = windows && version > 106;
  for (size_t at = 0; at < plain.size();) {
    const size_t take = std::min<size_t>(120, plain.size() - at);
    Bytes chunk(plain.begin() + at, plain.begin() + at + take);
    if (trailing) chunk.push_back(0xEE);
    Bytes payload = PackLiterals(chunk.data(), chunk.size());
    uint8_t sum = 0;
    for (uint8_t b : payload) sum = uint8_t(sum + b);
    payload.push_back(sum);
    if (packed) {
      out.push_back(uint8_t(payload.size() + 1));
      out.push_back(0);  // below the length: a plain body
    } else {
      out.push_back(uint8_t(payload.size()));
    }
    out.insert(out.end(), payload.begin(), payload.end());
    at += take;
  }
  return out;
}

Bytes BuildFixture(const FixtureOptions& o) {
  const bool big = !o.windows;
  Writer file{big, {}};
  std::vector<Bytes> units;  // the sections after the document record
  const int32_t objectCount = o.objects + 1;

  // Object records and their data.
  const uint32_t tableSize =
      o.windows ? uint32_t(objectCount / 762) * 65536 + uint32_t(objectCount % 762) * 86 : uint32_t(objectCount) * 86;
  Bytes table(tableSize);
  Bytes macData(10);
  std::vector<Bytes> segments(1, Bytes(10));
  for (int32_t n = 1; n < objectCount; ++n) {
    const size_t at = o.windows ? size_t(n / 762) * 65536 + size_t(n % 762) * 86 : size_t(n) * 86;
    Put16(table, at, uint16_t(n), big);  // +0, a 16-bit field
    Put32(table, at + 22, uint32_t(n), big);
    uint32_t offset = 0;
    Bytes data(kObjectDataSize);
    Put32(data, 0, uint32_t(n), big);
    Put32(data, 4, uint32_t(n), big);
    if (o.windows) {
      if (segments.back().size() + data.size() > 65000) segments.emplace_back();
      offset = uint32_t(segments.size() - 1) << 16 | uint32_t(segments.back().size());
      segments.back().insert(segments.back().end(), data.begin(), data.end());
    } else {
      offset = uint32_t(macData.size());
      macData.insert(macData.end(), data.begin(), data.end());
    }
    Put32(table, at + 18, offset, big);
    table[at + 82] = 'R', table[at + 83] = 'e', table[at + 84] = 'c', table[at + 85] = 't';
  }
  const int32_t segmentCount = o.segmentCount >= 0 ? o.segmentCount : int32_t(segments.size());
  units.push_back(table);
  uint32_t dataSize = uint32_t(macData.size());
  if (o.windows) {
    Bytes entries(size_t(segmentCount) * 16);
    for (int32_t i = 0; i < segmentCount; ++i) {
      Put32(entries, i * 16 + 4, 1, false);
      Put32(entries, i * 16 + 8, uint32_t(segments[i].size()), false);
    }
    dataSize = uint32_t(entries.size());
    units.push_back(entries);
    for (int32_t i = 0; i < segmentCount; ++i) units.push_back(segments[i]);
  } else {
    units.push_back(macData);
  }

  // One layer listing every object.
  Bytes layer(42);
  const uint32_t listSize = uint32_t(objectCount) * 2;
  Put32(layer, 0, listSize, big);
  Put16(layer, 4, uint16_t(objectCount), big);
  layer[7] = 1;
  Put16(layer, 16, 0xFFFF, big);
  layer[22] = 4, std::memcpy(&layer[23], "Main", 4);
  units.push_back(layer);
  Bytes list(listSize);
  for (int32_t n = 1; n < objectCount; ++n) Put16(list, size_t(n) * 2, uint16_t(n), big);
  units.push_back(list);

  Bytes scales(o.windows ? 52 : 26);
  units.push_back(scales);
  Bytes patterns(size_t(o.patterns) * 8);
  if (!patterns.empty()) Put16(patterns, 0, uint16_t(o.patterns), false);
  for (size_t i = 2; i < patterns.size(); ++i) patterns[i] = uint8_t(i);
  units.push_back(patterns);
  Bytes colors(1536);
  for (int i = 0; i < 256; ++i) Put16(colors, size_t(i) * 6, uint16_t(i * 257), big);
  units.push_back(colors);
  units.push_back(Bytes(96));
  // Extra blocks: none in the header; Windows: 32 empty blocks by the table.
  units.push_back(Bytes(486));
  units.push_back(Bytes(350));
  Bytes clusterSizes(40);
  Put32(clusterSizes, 4, 46, big);  // one colour entry
  units.push_back(clusterSizes);
  Bytes colorEntry(46);
  Put16(colorEntry, 2, 0x1234, big);
  units.push_back(colorEntry);

  // The header.
  for (uint32_t v : {tableSize, dataSize, 42u, uint32_t(scales.size())}) file.U32(v);
  for (int i = 0; i < 9; ++i) file.U32(0);
  if (o.windows) {
    file.U8(1);
    file.U8(uint8_t(o.version));
    file.U8(o.compressed ? 1 : 0);
    file.U8(0);
    if (o.version > 105) {
      file.U32(3);
      file.Raw("pic", 3);
    }
    file.Zeros(128);
  } else {
    file.U16(uint16_t(o.version));
    file.U16(o.compressed ? 2 : 0);
  }
  Bytes record(2100);
  Put32(record, 0, uint32_t(segmentCount), big);
  Put16(record, 112, uint16_t(o.patterns), big);
  Put16(record, 170, uint16_t(objectCount), big);
  Put16(record, 208, 1, big);
  for (int i = 0; i < 10; ++i) record[118 + i] = o.gridSnap[big ? 9 - i : i];
  file.Raw(record.data(), record.size());
  file.Zeros(48);

  // Drop the units the reader does not ask for (nothing is read for 0 bytes,
  // but skips of 0 bytes are units of nothing as well).
  for (const Bytes& unit : units) {
    if (unit.empty()) continue;
    const Bytes stored = o.compressed ? CompressUnit(unit, o.windows, o.windows ? o.version : 107) : unit;
    file.Raw(stored.data(), stored.size());
  }
  if (o.windows) {
    Bytes directory;
    auto entry = [&](int16_t number, uint32_t offset) {
      Bytes e(64);
      std::memcpy(&e[0], "Peep", 4);
      std::memcpy(&e[4], "Data", 4);
      Put16(e, 8, uint16_t(number), false);
      Put32(e, 38, offset, false);
      directory.insert(directory.end(), e.begin(), e.end());
    };
    Bytes heap(44);
    if (o.slideTag) {
      entry(2, 0);
      entry(1, 22);
      Put32(heap, 22 + 2, 7u << 16 | 0x8000, false);  // 7.5
      Put16(heap, 22 + 6, 1, false);
      Put16(heap, 22 + 8, 3, false);
    }
    for (const Bytes* part : {&directory, &heap}) {
      file.U32(uint32_t(part->size()));
      if (part->empty()) continue;
      const Bytes stored = o.compressed ? CompressUnit(*part, true, o.version) : *part;
      file.Raw(stored.data(), stored.size());
    }
  }
  return file.bytes;
}

}  // namespace lm::legacydoc::fixtures
