// A TrueType font cut down to the glyphs reached by the codes a document
// used, written as the data of its FontFile2 stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sdk/procs/files_types.h"

namespace lm::docpress {

class PdfDictionary;
class PdfOutput;
class PdfStream;
class TrueTypeReader;
struct PdfFontRecord;

// The 256 character codes used with a font: bit b of word k is code 32k + b.
struct UsedCodeSet {
  uint32_t words[8] = {};
  void Add(uint8_t code) { words[code / 32] |= 1u << (code % 32); }
  bool Has(uint8_t code) const { return (words[code / 32] >> (code % 32) & 1) != 0; }
};

// The sum of big-endian 32-bit words, a last partial word completed with zeros.
uint32_t TableChecksum(const uint8_t* data, size_t length);

// Points the font context at `reader` and reads head, maxp and the cmap
// header, which the subset builder needs.
bool BeginTrueTypeSubset(TrueTypeReader& reader);
// On success the record's fontFile holds the new font and length1 its
// length; otherwise both are empty. A null set uses every code.
void BuildTrueTypeSubset(PdfFontRecord& record, const UsedCodeSet* used);
// The same for a font shown by glyph ids: `glyphs` and what they reach, the
// character map copied whole.
void BuildTrueTypeGlyphSubset(PdfFontRecord& record, const std::vector<uint16_t>& glyphs);
// Builds the subset of the font file `file` and writes it as `stream`'s data
// into `out`. When no subset comes of it the font is written unembedded (see
// PdfUnembedFontFile). False when the font could not be read or written.
bool EmbedTrueTypeSubset(FileSpec file, PdfStream* stream, const UsedCodeSet& used, uint8_t charset,
                         const char* fontName, PdfOutput& out);
// EmbedTrueTypeSubset for the glyphs of a font shown by glyph ids.
bool EmbedTrueTypeGlyphs(FileSpec file, PdfStream* stream, const std::vector<uint16_t>& glyphs, const char* fontName,
                         PdfOutput& out);
// Takes a font file stream that will get no data out of the document: the
// descriptor that refers to it loses the entry, and the stream's object and
// its length's become free entries, so no empty object is written.
void PdfUnembedFontFile(PdfStream* stream, const char* fontName, PdfOutput& out);

}  // namespace lm::docpress
