// The subset's output and the tables it rebuilds (post, name, cmap).
#pragma once

#include <cstdint>
#include <vector>

namespace lm::docpress {

class TrueTypeReader;

// The new font's bytes with its directory entries. The block grows as the
// tables are placed, so no table is ever written past its end.
struct SfntOutput {
  struct Entry {
    uint32_t tag = 0, checksum = 0, offset = 0, length = 0;
  };
  std::vector<uint8_t> bytes;
  std::vector<Entry> entries;

  // Places `length` bytes of the source table at the end (4-byte aligned);
  // false when the table is absent or short.
  bool CopyTable(TrueTypeReader& reader, uint32_t tag);
  // Appends a table built here with its checksum.
  void AddTable(uint32_t tag, const std::vector<uint8_t>& data);
  Entry* Find(uint32_t tag);
  void Pad();
};

// The font's post table with the names of unmarked glyphs dropped.
bool RebuildPost(TrueTypeReader& reader, const std::vector<uint8_t>& marked, SfntOutput& out);
// A name table of ten records giving `pdfName` as family, style and full name.
bool RebuildName(TrueTypeReader& reader, const char* pdfName, SfntOutput& out);
// A 274-byte (1, 0) format-0 cmap when every used glyph id fits a byte and the
// font's own is longer, else the font's own.
bool RebuildCmap(TrueTypeReader& reader, const uint8_t* codes, const uint16_t* glyphs, size_t count, SfntOutput& out);

}  // namespace lm::docpress
