// Text characters: static text (DefineText, DefineText2) built from style
// and glyph records, and the dynamic text field DefineEditText.
#pragma once

#include <cstdint>
#include <memory>

#include "swfkit/basic_records.h"
#include "swfkit/tag.h"

namespace lm::swf {

class SwfTextItem : public SwfObject {
 public:
  virtual uint32_t GetAdvanceBits() { return 0; }
  virtual uint32_t GetGlyphBits() { return 0; }
  // Records follow each other bit by bit; alphaColours is the tag's form.
  virtual void Write(SwfBitWriter& writer, uint32_t glyphBits, uint32_t advanceBits, bool alphaColours) = 0;
};

// A style record: selects font and height, colour and the pen position.
class SwfTextRecord : public SwfTextItem {
 public:
  SwfTextRecord(uint16_t hasFont, uint16_t hasColour, uint16_t hasXOffset, uint16_t hasYOffset, uint16_t fontId,
                uint16_t textHeight, SwfRgb* colour, int16_t xOffset, int16_t yOffset);
  void Write(SwfBitWriter& writer, uint32_t glyphBits, uint32_t advanceBits, bool alphaColours) override;

 private:
  uint16_t hasFont_, hasColour_, hasYOffset_, hasXOffset_;
  uint16_t fontId_;
  std::unique_ptr<SwfRgb> colour_;
  int16_t xOffset_, yOffset_;
  uint16_t textHeight_;
};

// A glyph record: indexes into the selected font with their advances.
class SwfGlyphEntries : public SwfTextItem {
 public:
  static constexpr uint32_t kMaxEntries = 127;  // the 7-bit count field
  ~SwfGlyphEntries() override;
  // False when the record is full: callers start another record.
  bool AddGlyph(uint16_t glyphIndex, uint16_t advance);
  uint32_t Count() const { return count_; }
  uint32_t GetAdvanceBits() override;
  uint32_t GetGlyphBits() override;
  void Write(SwfBitWriter& writer, uint32_t glyphBits, uint32_t advanceBits, bool alphaColours) override;

 private:
  struct Entry {
    uint16_t glyphIndex;
    uint16_t advance;
  };
  // The widest of one field over the entries, with a sign bit.
  uint32_t LargestBits(uint16_t Entry::*field) const;

  Entry* entries_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

// DefineText (11) writes its style colours as RGB, DefineText2 (33) as RGBA.
class SwfDefineTextBase : public SwfDefinitionTag {
 public:
  void AddTextRecord(SwfTextItem* record) { records_.Add(record); }
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 protected:
  SwfDefineTextBase(uint32_t code, bool alphaColours, SwfRect* bounds, SwfMatrix* matrix);

 private:
  uint32_t code_;
  bool alphaColours_;
  uint16_t id_;
  std::unique_ptr<SwfRect> bounds_;
  std::unique_ptr<SwfMatrix> matrix_;
  SwfList<SwfTextItem> records_;
};

class SwfDefineText : public SwfDefineTextBase {
 public:
  SwfDefineText(SwfRect* bounds, SwfMatrix* matrix) : SwfDefineTextBase(11, false, bounds, matrix) {}
};

class SwfDefineText2 : public SwfDefineTextBase {
 public:
  SwfDefineText2(SwfRect* bounds, SwfMatrix* matrix) : SwfDefineTextBase(33, true, bounds, matrix) {}
};

// The fields of a text field other than its records; each has* flag says
// whether the values that follow it are written.
struct SwfEditTextFields {
  uint8_t hasFont = 0, hasMaxLength = 0, hasTextColour = 0, readOnly = 0, password = 0, multiline = 0, wordWrap = 0,
          hasText = 0, useOutlines = 0, border = 0, noSelect = 0, hasLayout = 0;
  uint16_t fontId = 0, fontHeight = 0;
  uint16_t maxLength = 0;
  uint8_t align = 0;
  uint16_t leftMargin = 0, rightMargin = 0, indent = 0, leading = 0;
};

class SwfDefineEditText : public SwfDefinitionTag {
 public:
  // Takes the bounds, the colour and both texts (each may be null).
  SwfDefineEditText(SwfRect* bounds, const SwfEditTextFields& fields, SwfRgb* colour, SwfString* variableName,
                    SwfString* initialText);
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 private:
  std::unique_ptr<SwfRect> bounds_;
  SwfEditTextFields fields_;
  std::unique_ptr<SwfRgb> colour_;
  std::unique_ptr<SwfString> variableName_, initialText_;
  uint16_t id_;
};

}  // namespace lm::swf
