#include "swfkit/fonts.h"

#include <cstring>
#include <initializer_list>

namespace lm::swf {
namespace {

constexpr uint32_t kFontFillBits = 1;
constexpr uint32_t kFontLineBits = 0;

// The three encoding bits of DefineFontInfo: Unicode, Shift-JIS, ANSI.
uint32_t FontInfoEncodingBits(uint16_t encoding) {
  switch (encoding) {
    case kSwfUnicode: return 0b100;
    case kSwfAnsi: return 0b001;
    default: return 0b010;
  }
}

// DefineFont2 orders them Shift-JIS, Unicode, ANSI.
uint32_t Font2EncodingBits(uint16_t encoding) {
  switch (encoding) {
    case kSwfUnicode: return 0b010;
    case kSwfAnsi: return 0b001;
    default: return 0b100;
  }
}

bool IsShiftJisLead(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// The byte count of one shape as written in a font: whole bytes.
uint32_t GlyphByteLength(SwfShape& glyph) {
  SwfBitWriter scratch;
  glyph.Write(scratch);
  scratch.Flush();
  return scratch.TotalLength();
}

void WriteFontName(SwfBitWriter& writer, const SwfString* name) {
  writer.WriteU8(name != nullptr ? static_cast<int32_t>(name->Length()) : 0);
  if (name != nullptr) name->Write(writer, false);
}

}  // namespace

uint16_t SwfCheckedEncoding(uint16_t encoding) {
  const bool known = encoding == kSwfShiftJis || encoding == kSwfUnicode || encoding == kSwfAnsi;
  SwfDiagnostic(known);
  return known ? encoding : uint16_t{kSwfShiftJis};
}

std::string_view SwfFontNamePrefix(std::string_view name, uint16_t encoding) {
  constexpr size_t kLongest = 255;
  if (name.size() <= kLongest) return name;
  size_t end = 0;
  while (end < name.size()) {
    const auto byte = static_cast<uint8_t>(name[end]);
    size_t step = 1;
    if (encoding == kSwfShiftJis && IsShiftJisLead(byte)) {
      step = 2;
    } else if (encoding == kSwfUnicode) {
      step = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    }
    if (end + step > kLongest) break;
    end += step;
  }
  return name.substr(0, end);
}

SwfDefineFont::SwfDefineFont() : id_(NextCharacterId()) {}

bool SwfDefineFont::AddGlyph(SwfShape* glyph) {
  if (glyph == nullptr) return false;
  glyph->SetFillBits(kFontFillBits);
  glyph->SetLineBits(kFontLineBits);
  // The new glyph's offset is the largest: the table grows by 2 and it
  // follows every glyph so far.
  const uint64_t offset = 2 * (uint64_t{glyphs_.Count()} + 1) + glyphBytes_;
  if (offset > 0xFFFF) return false;
  const uint32_t length = GlyphByteLength(*glyph);
  if (!glyphs_.Add(glyph)) return false;
  glyphBytes_ += length;
  return true;
}

void SwfDefineFont::Write(SwfBitWriter& writer) {
  SwfBitWriter shapes;
  SwfBitWriter body;
  body.WriteU16(id_);
  const uint32_t table = 2 * glyphs_.Count();
  for (SwfShape* glyph : glyphs_) {
    body.WriteU16(table + shapes.TotalLength());
    glyph->Write(shapes);
    shapes.Flush();
  }
  body.Append(shapes);
  WriteTagBody(writer, 10, body);
}

SwfDefineFontInfo::SwfDefineFontInfo(std::string_view name, uint16_t fontId, uint16_t encoding, uint16_t italic,
                                     uint16_t bold)
    : id_(NextCharacterId()), encoding_(SwfCheckedEncoding(encoding)), italic_(italic), bold_(bold), fontId_(fontId) {
  name_.reset(new SwfString(SwfFontNamePrefix(name, encoding_)));
}

SwfDefineFontInfo::~SwfDefineFontInfo() { SwfFree(codes_); }

void SwfDefineFontInfo::AddCode(uint16_t code) {
  if (codeCount_ == codeCapacity_) {
    const uint32_t capacity = codeCapacity_ == 0 ? 64 : codeCapacity_ * 2;
    auto* codes = static_cast<uint16_t*>(SwfAlloc(capacity * static_cast<uint32_t>(sizeof(uint16_t))));
    // A lost code changes the text: the allocation counter fails the movie.
    if (codes == nullptr) return;
    if (codeCount_ != 0) std::memcpy(codes, codes_, codeCount_ * sizeof(uint16_t));
    SwfFree(codes_);
    codes_ = codes;
    codeCapacity_ = capacity;
  }
  codes_[codeCount_++] = code;
}

void SwfDefineFontInfo::Write(SwfBitWriter& writer) {
  bool wide = false;
  for (uint32_t i = 0; i < codeCount_; ++i) wide = wide || codes_[i] > 0xFF;
  SwfBitWriter body;
  body.WriteU16(fontId_);
  WriteFontName(body, name_.get());
  body.WriteBits(0, 2);
  body.WriteBits(FontInfoEncodingBits(encoding_), 3);
  body.WriteBits(italic_ != 0 ? 1 : 0, 1);
  body.WriteBits(bold_ != 0 ? 1 : 0, 1);
  body.WriteBits(wide ? 1 : 0, 1);
  for (uint32_t i = 0; i < codeCount_; ++i) {
    if (wide) {
      body.WriteU16(codes_[i]);
    } else {
      body.WriteU8(codes_[i]);
    }
  }
  codeCount_ = 0;
  WriteTagBody(writer, 13, body);
}

void SwfKerningRecord::Write(SwfBitWriter& writer) {
  if (wideCodes_ != 0) {
    writer.WriteU16(code1_);
    writer.WriteU16(code2_);
  } else {
    writer.WriteU8(code1_ & 0xFF);
    writer.WriteU8(code2_ & 0xFF);
  }
  writer.WriteU16(static_cast<uint16_t>(adjustment_));
}

SwfDefineFont2::SwfDefineFont2(std::string_view name, uint16_t encoding, uint16_t italic, uint16_t bold, int16_t ascent,
                               int16_t descent, int16_t leading)
    : id_(NextCharacterId()),
      encoding_(SwfCheckedEncoding(encoding)),
      italic_(italic),
      bold_(bold),
      ascent_(ascent),
      descent_(descent),
      leading_(leading) {
  name_.reset(new SwfString(SwfFontNamePrefix(name, encoding_)));
}

uint32_t SwfDefineFont2::AddGlyph(SwfShape* glyph, uint16_t code, int16_t advance, SwfRect* bounds) {
  if (glyph != nullptr) {
    glyph->SetFillBits(kFontFillBits);
    glyph->SetLineBits(kFontLineBits);
  }
  auto* entry = new Glyph(glyph, code, advance, bounds);
  if (entry == nullptr) {
    delete glyph;
    delete bounds;
  }
  glyphs_.Add(entry);
  return glyphs_.Count();
}

void SwfDefineFont2::AddKerningRecord(SwfKerningRecord* record) {
  if (layout_ != 0) {
    kerning_.Add(record);
  } else {
    delete record;
  }
}

uint32_t SwfDefineFont2::GetGlyphBits() const {
  return SwfBitsNeeded(glyphs_.Count() != 0 ? glyphs_.Count() - 1 : 0, 0);
}

// Offsets count from the start of the offset table, whose last entry is the
// offset of the code table; they widen to 32 bits when the glyph data needs
// it, and the codes to 16 bits when any code (kerning included) needs it.
void SwfDefineFont2::Write(SwfBitWriter& writer) {
  const uint32_t n = glyphs_.Count();
  SwfBitWriter shapes;
  uint32_t* starts = static_cast<uint32_t*>(SwfAlloc((n + 1) * static_cast<uint32_t>(sizeof(uint32_t))));
  if (starts == nullptr) return;
  bool wideCodes = false;
  for (uint32_t i = 0; i < n; ++i) {
    Glyph* glyph = glyphs_.At(i);
    starts[i] = shapes.TotalLength();
    if (glyph->shape != nullptr) glyph->shape->Write(shapes);
    shapes.Flush();
    wideCodes = wideCodes || glyph->code > 0xFF;
  }
  starts[n] = shapes.TotalLength();
  for (SwfKerningRecord* record : kerning_) wideCodes = wideCodes || record->LargestCode() > 0xFF;
  const bool wideOffsets = uint64_t{n + 1} * 2 + starts[n] > 0xFFFF;
  const uint32_t table = (n + 1) * (wideOffsets ? 4 : 2);

  SwfBitWriter body;
  body.WriteU16(id_);
  body.WriteBits(layout_ != 0 ? 1 : 0, 1);
  body.WriteBits(Font2EncodingBits(encoding_), 3);
  body.WriteBits(wideOffsets ? 1 : 0, 1);
  body.WriteBits(wideCodes ? 1 : 0, 1);
  body.WriteBits(italic_ != 0 ? 1 : 0, 1);
  body.WriteBits(bold_ != 0 ? 1 : 0, 1);
  body.WriteU8(0);  // language code
  WriteFontName(body, name_.get());
  body.WriteU16(n);
  for (uint32_t i = 0; i <= n; ++i) {
    if (wideOffsets) {
      body.WriteU32(table + starts[i]);
    } else {
      body.WriteU16(table + starts[i]);
    }
  }
  SwfFree(starts);
  body.Append(shapes);
  for (Glyph* glyph : glyphs_) {
    if (wideCodes) {
      body.WriteU16(glyph->code);
    } else {
      body.WriteU8(glyph->code);
    }
  }
  if (layout_ != 0) {
    for (int16_t v : {ascent_, descent_, leading_}) body.WriteU16(static_cast<uint16_t>(v));
    for (Glyph* glyph : glyphs_) body.WriteU16(static_cast<uint16_t>(glyph->advance));
    for (Glyph* glyph : glyphs_) {
      WriteRectOrEmpty(body, glyph->bounds.get());
    }
    body.WriteU16(kerning_.Count());
    for (SwfKerningRecord* record : kerning_) {
      record->SetWideCodes(wideCodes ? 1 : 0);
      record->Write(body);
    }
  }
  WriteTagBody(writer, 48, body);
}

}  // namespace lm::swf
