// Font characters: DefineFont (a table of glyph outlines) with the
// DefineFontInfo that names it, and DefineFont2 with codes, metrics and
// kerning in one tag.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "swfkit/basic_records.h"
#include "swfkit/shape_records.h"
#include "swfkit/tag.h"

namespace lm::swf {

enum SwfFontEncoding : uint16_t { kSwfShiftJis = 1, kSwfUnicode = 2, kSwfAnsi = 3 };

// Kinds other than the three are taken as Shift-JIS.
uint16_t SwfCheckedEncoding(uint16_t encoding);
// The longest prefix of at most 255 bytes that ends on a character of the
// encoding (Shift-JIS pairs, UTF-8 sequences for Unicode).
std::string_view SwfFontNamePrefix(std::string_view name, uint16_t encoding);

class SwfDefineFont : public SwfDefinitionTag {
 public:
  SwfDefineFont();
  // Takes the complete glyph (its size is measured here), whose outline
  // selects fill style 1 and no line style. False, and the glyph stays the caller's, when its offset would not fit
  // 16 bits: the caller starts another font for the glyphs that follow.
  bool AddGlyph(SwfShape* glyph);
  uint32_t GlyphCount() const { return glyphs_.Count(); }
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 private:
  uint16_t id_;
  SwfList<SwfShape> glyphs_;
  // Bytes of the glyphs so far: the offset of the next one is 2n plus this.
  uint32_t glyphBytes_ = 0;
};

class SwfDefineFontInfo : public SwfDefinitionTag {
 public:
  SwfDefineFontInfo(std::string_view name, uint16_t fontId, uint16_t encoding, uint16_t italic, uint16_t bold);
  ~SwfDefineFontInfo() override;
  void AddCode(uint16_t code);
  // Writing hands the codes over: a second write carries none.
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 private:
  uint16_t id_;
  std::unique_ptr<SwfString> name_;
  uint16_t encoding_, italic_, bold_;
  uint16_t fontId_;
  uint16_t* codes_ = nullptr;
  uint32_t codeCount_ = 0, codeCapacity_ = 0;
};

class SwfKerningRecord : public SwfObject {
 public:
  SwfKerningRecord(uint16_t code1, uint16_t code2, int16_t adjustment)
      : code1_(code1), code2_(code2), adjustment_(adjustment) {}
  void SetWideCodes(uint16_t wide) { wideCodes_ = wide != 0 ? 1 : 0; }
  uint16_t LargestCode() const { return code1_ > code2_ ? code1_ : code2_; }
  void Write(SwfBitWriter& writer);

 private:
  uint16_t wideCodes_ = 0;
  uint16_t code1_, code2_;
  int16_t adjustment_;
};

class SwfDefineFont2 : public SwfDefinitionTag {
 public:
  SwfDefineFont2(std::string_view name, uint16_t encoding, uint16_t italic, uint16_t bold)
      : SwfDefineFont2(name, encoding, italic, bold, 0, 0, 0) {}
  SwfDefineFont2(std::string_view name, uint16_t encoding, uint16_t italic, uint16_t bold, int16_t ascent,
                 int16_t descent, int16_t leading);
  // Takes the shape and the bounds; answers the new glyph count.
  uint32_t AddGlyph(SwfShape* glyph, uint16_t code, int16_t advance, SwfRect* bounds);
  void AddKerningRecord(SwfKerningRecord* record);
  // The bits of the highest glyph index.
  uint32_t GetGlyphBits() const;
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 private:
  struct Glyph : SwfObject {
    Glyph(SwfShape* s, uint16_t c, int16_t a, SwfRect* b) : shape(s), code(c), advance(a), bounds(b) {}
    std::unique_ptr<SwfShape> shape;
    uint16_t code;
    int16_t advance;
    std::unique_ptr<SwfRect> bounds;
  };

  uint16_t id_;
  uint32_t layout_ = 1;
  uint16_t encoding_, italic_, bold_;
  std::unique_ptr<SwfString> name_;
  int16_t ascent_, descent_, leading_;
  SwfList<Glyph> glyphs_;
  SwfList<SwfKerningRecord> kerning_;
};

}  // namespace lm::swf
