// Building a subset: the used codes' glyphs, closed over composite glyphs
// (each glyph marked before its components are followed, to a bounded depth,
// so a glyph that refers to itself ends the walk), then the tables placed in a
// block that grows as they are written, the metrics of the glyphs left out
// zeroed, the new loca and glyf (the long loca format when the short one
// cannot hold the offsets), the sorted directory and the font checksum.
#include "truetype/truetype_subset.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "pdf/pdf_font_record.h"
#include "pdf/pdf_object.h"
#include "pdf/pdf_stream.h"
#include "sdk/byte_order.h"
#include "truetype/truetype_cmap.h"
#include "truetype/truetype_reader.h"
#include "truetype/truetype_subset_tables.h"

namespace lm::docpress {
namespace {

constexpr uint32_t kGlyf = TrueTypeTag("glyf");
constexpr uint32_t kLoca = TrueTypeTag("loca");
constexpr uint32_t kHead = TrueTypeTag("head");
constexpr int kMaxComponentDepth = 16;
constexpr uint32_t kSubsetLength1Key = 72;
constexpr uint32_t kSubsetFontFile2Key = 153;
constexpr uint32_t kSubsetFontFileKey = 52;

// The used glyphs of one font: loca, the marks and the closure.
class GlyphClosure {
 public:
  GlyphClosure(TrueTypeReader& reader, uint16_t numGlyphs, bool longLoca)
      : reader_(reader), numGlyphs_(numGlyphs), longLoca_(longLoca), marked_(size_t(numGlyphs) + 1, 0) {}

  // Loca read whole and checked: ascending offsets that stay inside glyf.
  bool LoadLoca() {
    const uint32_t count = uint32_t(numGlyphs_) + 1;
    loca_.assign(count, 0);
    const uint32_t glyfLength = reader_.TableLength(kGlyf);
    if (longLoca_) {
      if (!reader_.ReadArray(kLoca, loca_.data(), 4, count * 4, 0)) return false;
    } else {
      std::vector<uint16_t> shortLoca(count);
      if (!reader_.ReadArray(kLoca, shortLoca.data(), 2, count * 2, 0)) return false;
      for (uint32_t i = 0; i < count; ++i) loca_[i] = uint32_t(shortLoca[i]) * 2;
    }
    for (uint32_t i = 1; i < count; ++i) {
      if (loca_[i] < loca_[i - 1]) return false;
    }
    return loca_[count - 1] <= glyfLength;
  }

  // Marks the glyph of each used code and what it reaches; the glyph count
  // (each code's glyph and its components) chooses how cmap is written.
  bool MarkUsedGlyphs(const uint16_t* glyphs, size_t count, uint32_t* glyphCount) {
    uint32_t total = 0;
    for (size_t i = 0; i < count && ok_; ++i) total += MarkGlyph(glyphs[i], 0);
    for (uint16_t g = 0; g < 3 && g < numGlyphs_; ++g) marked_[g] = 1;
    *glyphCount = total;
    return ok_;
  }

  uint32_t GlyphLength(uint16_t g) const { return marked_[g] != 0 ? loca_[g + 1] - loca_[g] : 0; }
  uint32_t SubsetGlyfLength() const {
    uint32_t sum = 0;
    for (uint16_t g = 0; g < numGlyphs_; ++g) sum += GlyphLength(g);
    return sum;
  }
  uint32_t Offset(uint16_t g) const { return loca_[g]; }
  const std::vector<uint8_t>& marked() const { return marked_; }

 private:
  uint32_t MarkGlyph(uint16_t g, int depth) {
    if (g >= numGlyphs_) return 0;
    if (marked_[g] != 0) return 1;
    marked_[g] = 1;
    const uint32_t length = loca_[g + 1] - loca_[g];
    if (length == 0) return 1;
    uint8_t first[2];
    if (length < 10 || reader_.ReadTable(kGlyf, loca_[g], first, 2) != 2) return 0;
    if (int16_t(LoadBE16(first)) >= 0) return 1;
    if (depth >= kMaxComponentDepth) {
      ok_ = false;
      return 0;
    }
    return MarkComponents(g, length, depth);
  }

  // Follows the component records, refusing a record that runs past its glyph.
  uint32_t MarkComponents(uint16_t g, uint32_t length, int depth) {
    std::vector<uint8_t> data(length);
    if (reader_.ReadTable(kGlyf, loca_[g], data.data(), length) != length) return 0;
    uint32_t value = 0;
    size_t at = 10;
    for (;;) {
      if (at + 4 > length) return ok_ = false, 0;
      const uint16_t flags = LoadBE16(&data[at]);
      const uint16_t component = LoadBE16(&data[at + 2]);
      at += 4 + ((flags & 0x0001) != 0 ? 4 : 2);
      at += (flags & 0x0008) != 0 ? 2 : (flags & 0x0040) != 0 ? 4 : (flags & 0x0080) != 0 ? 8 : 0;
      if (at > length) return ok_ = false, 0;
      value += MarkGlyph(component, depth + 1);
      if ((flags & 0x0020) == 0 || !ok_) break;
    }
    return value;
  }

  TrueTypeReader& reader_;
  uint16_t numGlyphs_;
  bool longLoca_;
  std::vector<uint8_t> marked_;
  std::vector<uint32_t> loca_;
  bool ok_ = true;
};

// The used codes in ascending order (code 0 ends the codes as text and so is
// never among them).
size_t CodesFromSet(const UsedCodeSet* used, uint8_t* codes) {
  size_t n = 0;
  for (unsigned code = 1; code < 256; ++code) {
    if (used == nullptr || used->Has(uint8_t(code))) codes[n++] = uint8_t(code);
  }
  codes[n] = 0;
  return n;
}

bool MapUsedCodes(TrueTypeReader& reader, uint8_t charset, const uint8_t* codes, size_t* count, uint16_t* glyphs) {
  uint16_t wide[520] = {};
  size_t capacity = 520;
  if (charset == kSymbolCharset) {
    TtOs2 os2{};
    if (reader.ReadOS2(&os2)) {
      SymbolCodesToPrivateUse(codes, wide, *count, &capacity, os2.usFirstCharIndex, os2.usLastCharIndex);
      *count = std::min(*count, capacity);
    }
  } else {
    if (!CodesToUnicode(codes, wide, *count, &capacity, charset)) return false;
    *count = std::min(*count, capacity);
  }
  return LookUpCmapGlyphs(reader, codes, wide, *count, charset, glyphs);
}

// loca and glyf of the kept glyphs, glyph ids unchanged.
bool WriteLocaGlyf(TrueTypeReader& reader, const GlyphClosure& closure, uint16_t numGlyphs, bool longLoca,
                   SfntOutput& out) {
  const uint32_t entrySize = longLoca ? 4 : 2;
  std::vector<uint8_t> loca((size_t(numGlyphs) + 1) * entrySize);
  std::vector<uint8_t> glyf;
  glyf.reserve(closure.SubsetGlyfLength());
  for (uint16_t g = 0; g < numGlyphs; ++g) {
    const uint32_t length = closure.GlyphLength(g);
    if (length != 0) {
      const size_t at = glyf.size();
      glyf.resize(at + length);
      if (reader.ReadTable(kGlyf, closure.Offset(g), glyf.data() + at, length) != length) glyf.resize(at);
      // The short format holds halves: keep each glyph at an even offset.
      if (!longLoca && glyf.size() % 2 != 0) glyf.push_back(0);
    }
    const uint32_t total = uint32_t(glyf.size());
    if (longLoca)
      StoreBE32(&loca[(size_t(g) + 1) * 4], total);
    else
      StoreBE16(&loca[(size_t(g) + 1) * 2], uint16_t(total / 2));
  }
  out.AddTable(kLoca, loca);
  out.AddTable(kGlyf, glyf);
  return true;
}

// The metrics of glyphs the subset leaves empty are written as zeros: the
// table keeps its length and every kept glyph's advance and side bearing,
// and the run of zeros costs next to nothing once the stream is deflated.
// The last long metric stays whole, since every glyph past it takes its
// advance. `header` holds the count of long metrics at byte 34 (hhea for
// hmtx, vhea for vmtx).
void BlankUnusedMetrics(SfntOutput& out, uint32_t tag, uint32_t header, const std::vector<uint8_t>& marked,
                        uint16_t numGlyphs) {
  SfntOutput::Entry* metrics = out.Find(tag);
  const SfntOutput::Entry* counts = out.Find(header);
  if (metrics == nullptr || counts == nullptr || counts->length < 36) return;
  const uint32_t longCount = LoadBE16(out.bytes.data() + counts->offset + 34);
  if (longCount == 0) return;
  uint8_t* table = out.bytes.data() + metrics->offset;
  for (uint32_t g = 0; g < numGlyphs; ++g) {
    if (marked[g] != 0 || g + 1 == longCount) continue;
    const uint32_t at = g < longCount ? 4 * g : 4 * longCount + 2 * (g - longCount);
    const uint32_t size = g < longCount ? 4 : 2;
    if (at + size > metrics->length) break;
    std::memset(table + at, 0, size);
  }
  metrics->checksum = TableChecksum(table, metrics->length);
}

void WriteDirectoryAndChecksum(SfntOutput& out) {
  std::vector<SfntOutput::Entry> placed;
  for (const SfntOutput::Entry& e : out.entries) {
    if (e.offset != 0 && e.length != 0) placed.push_back(e);
  }
  std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.tag < b.tag; });
  const uint16_t numTables = uint16_t(placed.size());
  const uint16_t selector = numTables >= 16 ? 4 : numTables >= 8 ? 3 : 2;
  const uint16_t searchRange = uint16_t(16 << selector);
  uint8_t* p = out.bytes.data();
  StoreBE32(p, 0x00010000);
  StoreBE16(p + 4, numTables);
  StoreBE16(p + 6, searchRange);
  StoreBE16(p + 8, selector);
  StoreBE16(p + 10, uint16_t(numTables * 16 - searchRange));
  for (size_t i = 0; i < placed.size(); ++i) {
    uint8_t* e = p + 12 + 16 * i;
    StoreBE32(e, placed[i].tag);
    StoreBE32(e + 4, placed[i].checksum);
    StoreBE32(e + 8, placed[i].offset);
    StoreBE32(e + 12, placed[i].length);
  }
  const SfntOutput::Entry* head = out.Find(kHead);
  StoreBE32(p + head->offset + 8, 0);
  StoreBE32(p + head->offset + 8, 0xB1B0AFBAu - TableChecksum(p, out.bytes.size()));
}

// The subset of `glyphs` (and the glyphs they reach) of the current font;
// `cmap` writes its character map, told how many glyphs the subset has.
void BuildGlyphSubset(PdfFontRecord& record, const uint16_t* glyphs, size_t count,
                      const std::function<bool(SfntOutput&, uint32_t)>& cmap) {
  TrueTypeFontContext& font = CurrentTrueTypeFont();
  TrueTypeReader& reader = *font.reader;
  const uint16_t numGlyphs = font.maxp.numGlyphs;
  const bool sourceLong = font.head.indexToLocFormat != 0;
  GlyphClosure closure(reader, numGlyphs, sourceLong);
  uint32_t glyphCount = 0;
  if (!closure.LoadLoca() || !closure.MarkUsedGlyphs(glyphs, count, &glyphCount)) return;
  const uint32_t glyfLength = closure.SubsetGlyfLength();
  if (glyfLength == 0) return;
  // Short offsets hold at most 65535 halves.
  const bool longLoca = sourceLong || glyfLength + numGlyphs > 0x1FFFE;

  constexpr uint32_t kOptional[] = {TrueTypeTag("PCLT"), TrueTypeTag("prep"), TrueTypeTag("cvt "),
                                    TrueTypeTag("fpgm"), TrueTypeTag("vhea"), TrueTypeTag("vmtx")};
  // head, hhea, maxp, OS/2, post, name, cmap, hmtx, loca and glyf, and the
  // optional tables the font has: the directory's room is known before.
  size_t tableCount = 10;
  for (uint32_t tag : kOptional) tableCount += reader.TableLength(tag) != 0 ? 1 : 0;
  SfntOutput out;
  out.bytes.reserve(12 + tableCount * 16 + glyfLength + 65536);
  out.bytes.assign(12 + tableCount * 16, 0);
  bool ok = out.CopyTable(reader, kHead) && out.CopyTable(reader, TrueTypeTag("hhea")) &&
            out.CopyTable(reader, TrueTypeTag("maxp")) && out.CopyTable(reader, TrueTypeTag("OS/2")) &&
            RebuildPost(reader, closure.marked(), out) && RebuildName(reader, record.baseFont, out);
  ok = ok && cmap(out, glyphCount);
  ok = ok && out.CopyTable(reader, TrueTypeTag("hmtx"));
  for (uint32_t tag : kOptional) {
    if (ok && reader.TableLength(tag) != 0) ok = out.CopyTable(reader, tag);
  }
  ok = ok && WriteLocaGlyf(reader, closure, numGlyphs, longLoca, out);
  if (!ok) return;
  BlankUnusedMetrics(out, TrueTypeTag("hmtx"), TrueTypeTag("hhea"), closure.marked(), numGlyphs);
  BlankUnusedMetrics(out, TrueTypeTag("vmtx"), TrueTypeTag("vhea"), closure.marked(), numGlyphs);
  if (longLoca != sourceLong) {
    SfntOutput::Entry* head = out.Find(kHead);
    StoreBE16(out.bytes.data() + head->offset + 50, 1);
    StoreBE32(out.bytes.data() + head->offset + 8, 0);
    head->checksum = TableChecksum(out.bytes.data() + head->offset, head->length);
  }
  if (out.entries.size() != tableCount) return;
  WriteDirectoryAndChecksum(out);
  record.length1 = uint32_t(out.bytes.size());
  record.fontFile = std::move(out.bytes);
}

}  // namespace

uint32_t TableChecksum(const uint8_t* data, size_t length) {
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + 4 <= length; i += 4) sum += LoadBE32(data + i);
  if (i < length) {
    uint8_t last[4] = {};
    std::memcpy(last, data + i, length - i);
    sum += LoadBE32(last);
  }
  return sum;
}

bool BeginTrueTypeSubset(TrueTypeReader& reader) {
  TrueTypeFontContext& font = CurrentTrueTypeFont();
  font.Clear(&reader, nullptr);
  return reader.ReadSwapped(kHead, &font.head, kTtHeadFields, 54, 0) && reader.ReadMaxp(&font.maxp) &&
         reader.ReadSwapped(TrueTypeTag("cmap"), font.cmapHeader, kTtCmapHeaderFields, 4, 0);
}

void BuildTrueTypeSubset(PdfFontRecord& record, const UsedCodeSet* used) {
  record.fontFile.clear();
  record.length1 = 0;
  TrueTypeFontContext& font = CurrentTrueTypeFont();
  if (font.reader == nullptr || font.maxp.numGlyphs == 0) return;
  TrueTypeReader& reader = *font.reader;
  uint8_t codes[257];
  size_t count = CodesFromSet(used, codes);
  uint16_t glyphs[520] = {};
  if (count == 0 || !MapUsedCodes(reader, record.charset, codes, &count, glyphs)) return;
  BuildGlyphSubset(record, glyphs, count, [&](SfntOutput& out, uint32_t glyphCount) {
    return count < glyphCount ? out.CopyTable(reader, TrueTypeTag("cmap"))
                              : RebuildCmap(reader, codes, glyphs, count, out);
  });
}

void BuildTrueTypeGlyphSubset(PdfFontRecord& record, const std::vector<uint16_t>& glyphs) {
  record.fontFile.clear();
  record.length1 = 0;
  TrueTypeFontContext& font = CurrentTrueTypeFont();
  if (font.reader == nullptr || font.maxp.numGlyphs == 0 || glyphs.empty()) return;
  TrueTypeReader& reader = *font.reader;
  BuildGlyphSubset(record, glyphs.data(), glyphs.size(),
                   [&](SfntOutput& out, uint32_t) { return out.CopyTable(reader, TrueTypeTag("cmap")); });
}

void PdfUnembedFontFile(PdfStream* stream, const char* fontName, PdfOutput& out) {
  if (stream == nullptr) return;
  const uint32_t number = stream->number();
  for (PdfXrefEntry& entry : out.table().entries()) {
    auto* descriptor = dynamic_cast<PdfDictionary*>(entry.object);
    if (descriptor == nullptr || entry.written) continue;
    // FontFile (a Type 1 program) or FontFile2 (a TrueType one).
    for (uint32_t key : {kSubsetFontFileKey, kSubsetFontFile2Key}) {
      auto* reference = dynamic_cast<PdfReference*>(descriptor->Find(key));
      if (reference != nullptr && reference->targetNumber() == number) descriptor->Remove(key);
    }
  }
  PdfDropStream(stream, out);
  std::fprintf(stderr, "lumaro: pdf: font %s is written without its subset\n", fontName);
}

namespace {

// Opens `file`, lets `build` make the subset and writes it as `stream`'s data.
bool EmbedSubset(FileSpec file, PdfStream* stream, uint8_t charset, const char* fontName, PdfOutput& out,
                 const std::function<void(PdfFontRecord&)>& build) {
  TrueTypeReader reader;
  const bool opened = reader.OpenFile(file) && BeginTrueTypeSubset(reader);
  PdfFontRecord record;
  record.kind = kFontTrueType;
  record.charset = charset;
  std::snprintf(record.baseFont, sizeof record.baseFont, "%s", fontName);
  if (opened) build(record);
  CurrentTrueTypeFont().Clear(nullptr, nullptr);
  reader.Reset();
  if (stream == nullptr) return opened;
  if (record.fontFile.empty()) {
    PdfUnembedFontFile(stream, fontName, out);
    return opened;
  }
  if (!stream->SetLong(kSubsetLength1Key, int32_t(record.length1))) return false;
  return stream->AppendData(record.fontFile.data(), record.fontFile.size(), false) && stream->Write(out);
}

}  // namespace

bool EmbedTrueTypeSubset(FileSpec file, PdfStream* stream, const UsedCodeSet& used, uint8_t charset,
                         const char* fontName, PdfOutput& out) {
  return EmbedSubset(file, stream, charset, fontName, out,
                     [&used](PdfFontRecord& record) { BuildTrueTypeSubset(record, &used); });
}

bool EmbedTrueTypeGlyphs(FileSpec file, PdfStream* stream, const std::vector<uint16_t>& glyphs, const char* fontName,
                         PdfOutput& out) {
  return EmbedSubset(file, stream, 0, fontName, out,
                     [&glyphs](PdfFontRecord& record) { BuildTrueTypeGlyphSubset(record, glyphs); });
}

}  // namespace lm::docpress
