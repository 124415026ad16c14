#include "swfkit/text.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace lm::swf {
namespace {

void WriteFlagBit(SwfBitWriter& writer, uint32_t flag) { writer.WriteBits(flag != 0 ? 1 : 0, 1); }

}  // namespace

SwfTextRecord::SwfTextRecord(uint16_t hasFont, uint16_t hasColour, uint16_t hasXOffset, uint16_t hasYOffset,
                             uint16_t fontId, uint16_t textHeight, SwfRgb* colour, int16_t xOffset, int16_t yOffset)
    : hasFont_(hasFont),
      hasColour_(hasColour),
      hasYOffset_(hasYOffset),
      hasXOffset_(hasXOffset),
      fontId_(fontId),
      colour_(colour),
      xOffset_(xOffset),
      yOffset_(yOffset),
      textHeight_(textHeight) {}

void SwfTextRecord::Write(SwfBitWriter& writer, uint32_t, uint32_t, bool alphaColours) {
  // Readers take every style record from a byte boundary, so one that
  // follows a glyph record starts on the next byte; glyph records that
  // follow each other stay packed.
  writer.Flush();
  writer.WriteBits(1, 1);
  writer.WriteBits(0, 3);
  for (uint16_t flag : {hasFont_, hasColour_, hasYOffset_, hasXOffset_}) WriteFlagBit(writer, flag);
  if (hasFont_ != 0) writer.WriteU16(fontId_);
  if (hasColour_ != 0) {
    if (colour_ != nullptr) {
      colour_->SetHasAlpha(alphaColours);
      colour_->Write(writer);
    } else {
      SwfRgb black(0, 0, 0);
      black.SetHasAlpha(alphaColours);
      black.Write(writer);
    }
  }
  if (hasXOffset_ != 0) writer.WriteU16(static_cast<uint16_t>(xOffset_));
  if (hasYOffset_ != 0) writer.WriteU16(static_cast<uint16_t>(yOffset_));
  if (hasFont_ != 0) writer.WriteU16(textHeight_);
}

SwfGlyphEntries::~SwfGlyphEntries() { SwfFree(entries_); }

bool SwfGlyphEntries::AddGlyph(uint16_t glyphIndex, uint16_t advance) {
  if (count_ == kMaxEntries) return false;
  // Grown by doubling up to what the field can count: most records hold a
  // glyph or a few (one a character where each has its own position), and a
  // movie holds one a character until it is written.
  if (count_ == capacity_) {
    const uint32_t capacity = std::min(kMaxEntries, std::max(4u, 2 * capacity_));
    auto* entries = static_cast<Entry*>(SwfAlloc(capacity * sizeof(Entry)));
    if (entries == nullptr) return false;
    if (count_ != 0) std::memcpy(entries, entries_, count_ * sizeof(Entry));
    SwfFree(entries_);
    entries_ = entries;
    capacity_ = capacity;
  }
  entries_[count_++] = Entry{glyphIndex, advance};
  return true;
}

uint32_t SwfGlyphEntries::LargestBits(uint16_t Entry::*field) const {
  uint32_t bits = 0;
  for (uint32_t i = 0; i < count_; ++i) {
    const uint32_t n = SwfBitsNeeded(entries_[i].*field, 1);
    if (n > bits) bits = n;
  }
  return bits;
}

uint32_t SwfGlyphEntries::GetGlyphBits() { return LargestBits(&Entry::glyphIndex); }

uint32_t SwfGlyphEntries::GetAdvanceBits() { return LargestBits(&Entry::advance); }

void SwfGlyphEntries::Write(SwfBitWriter& writer, uint32_t glyphBits, uint32_t advanceBits, bool) {
  SwfDiagnostic(glyphBits >= GetGlyphBits() && advanceBits >= GetAdvanceBits());
  writer.WriteBits(0, 1);
  writer.WriteBits(count_, 7);
  for (uint32_t i = 0; i < count_; ++i) {
    writer.WriteBits(entries_[i].glyphIndex, glyphBits);
    writer.WriteBits(entries_[i].advance, advanceBits);
  }
}

SwfDefineTextBase::SwfDefineTextBase(uint32_t code, bool alphaColours, SwfRect* bounds, SwfMatrix* matrix)
    : code_(code), alphaColours_(alphaColours), id_(NextCharacterId()), bounds_(bounds), matrix_(matrix) {}

void SwfDefineTextBase::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(id_);
  WriteRectOrEmpty(body, bounds_.get());
  WriteMatrixOrIdentity(body, matrix_.get());
  uint32_t glyphBits = 0, advanceBits = 0;
  for (SwfTextItem* record : records_) {
    if (record->GetGlyphBits() > glyphBits) glyphBits = record->GetGlyphBits();
    if (record->GetAdvanceBits() > advanceBits) advanceBits = record->GetAdvanceBits();
  }
  body.WriteU8(static_cast<int32_t>(glyphBits));
  body.WriteU8(static_cast<int32_t>(advanceBits));
  for (SwfTextItem* record : records_) record->Write(body, glyphBits, advanceBits, alphaColours_);
  body.Flush();
  body.WriteU8(0);
  WriteTagBody(writer, code_, body);
}

SwfDefineEditText::SwfDefineEditText(SwfRect* bounds, const SwfEditTextFields& fields, SwfRgb* colour,
                                     SwfString* variableName, SwfString* initialText)
    : bounds_(bounds),
      fields_(fields),
      colour_(colour),
      variableName_(variableName),
      initialText_(initialText),
      id_(NextCharacterId()) {}

void SwfDefineEditText::Write(SwfBitWriter& writer) {
  const SwfEditTextFields& f = fields_;
  SwfBitWriter body;
  body.WriteU16(id_);
  WriteRectOrEmpty(body, bounds_.get());
  for (uint8_t flag :
       {f.hasText, f.wordWrap, f.multiline, f.password, f.readOnly, f.hasTextColour, f.hasMaxLength, f.hasFont})
    WriteFlagBit(body, flag);
  body.WriteBits(0, 2);
  for (uint8_t flag : {f.hasLayout, f.noSelect, f.border}) WriteFlagBit(body, flag);
  body.WriteBits(0, 2);
  WriteFlagBit(body, f.useOutlines);
  if (f.hasFont != 0) {
    body.WriteU16(f.fontId);
    body.WriteU16(f.fontHeight);
  }
  if (f.hasTextColour != 0) {
    SwfRgb black(0, 0, 0, 255);
    SwfRgb& colour = colour_ != nullptr ? *colour_ : black;
    colour.SetHasAlpha(true);
    colour.Write(body);
  }
  if (f.hasMaxLength != 0) body.WriteU16(f.maxLength);
  if (f.hasLayout != 0) {
    body.WriteU8(f.align);
    for (uint16_t v : {f.leftMargin, f.rightMargin, f.indent, f.leading}) body.WriteU16(v);
  }
  if (variableName_ != nullptr) {
    variableName_->Write(body, true);
  } else {
    body.WriteU8(0);
  }
  if (f.hasText != 0) {
    if (initialText_ != nullptr) {
      initialText_->Write(body, true);
    } else {
      body.WriteU8(0);
    }
  }
  WriteTagBody(writer, 37, body);
}

}  // namespace lm::swf
