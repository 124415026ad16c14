#include "swfkit/shapes.h"

namespace lm::swf {

void SwfSolidFillStyle::Write(SwfBitWriter& writer) {
  writer.WriteU8(0x00);
  if (colour_ != nullptr) colour_->Write(writer);
}

void SwfGradientRecord::Write(SwfBitWriter& writer) {
  writer.WriteU8(static_cast<int32_t>(ratio_ & 0xFF));
  if (colour_ != nullptr) colour_->Write(writer);
}

void SwfGradient::Write(SwfBitWriter& writer) {
  writer.WriteU8(static_cast<int32_t>(records_.Count()));
  for (SwfGradientRecordBase* record : records_) record->Write(writer);
}

void SwfGradientFillStyle::Write(SwfBitWriter& writer) {
  writer.WriteU8(linear_ != 0 ? 0x10 : 0x12);
  WriteMatrixOrIdentity(writer, matrix_.get());
  if (gradient_ != nullptr) {
    gradient_->Write(writer);
  } else {
    writer.WriteU8(0);
  }
}

void SwfBitmapFillStyle::Write(SwfBitWriter& writer) {
  writer.WriteU8(repeating_ != 0 ? 0x40 : 0x41);
  writer.WriteU16(bitmapId_);
  WriteMatrixOrIdentity(writer, matrix_.get());
}

void SwfLineStyle::Write(SwfBitWriter& writer) {
  writer.WriteU16(width_ & 0xFFFF);
  if (colour_ != nullptr) colour_->Write(writer);
}

void WriteStyleCount(SwfBitWriter& writer, uint32_t count) {
  if (count < 255) {
    writer.WriteU8(static_cast<int32_t>(count));
  } else {
    writer.WriteU8(0xFF);
    writer.WriteU16(count);
  }
}

void SwfFillStyleArray::Write(SwfBitWriter& writer) {
  WriteStyleCount(writer, styles_.Count());
  for (SwfStyle* style : styles_) style->Write(writer);
}

void SwfLineStyleArray::Write(SwfBitWriter& writer) {
  WriteStyleCount(writer, styles_.Count());
  for (SwfLineStyleBase* style : styles_) style->Write(writer);
}

SwfShapeWithStyle::SwfShapeWithStyle(SwfFillStyleArray* fillStyles, SwfLineStyleArray* lineStyles)
    : fillStyles_(fillStyles),
      lineStyles_(lineStyles),
      fillBits_(SwfBitsNeeded(fillStyles != nullptr ? fillStyles->GetCount() : 0, 0)),
      lineBits_(SwfBitsNeeded(lineStyles != nullptr ? lineStyles->GetCount() : 0, 0)) {}

void SwfShapeWithStyle::Write(SwfBitWriter& writer) {
  if (fillStyles_ != nullptr) {
    fillStyles_->Write(writer);
  } else {
    writer.WriteU8(0);
  }
  if (lineStyles_ != nullptr) {
    lineStyles_->Write(writer);
  } else {
    writer.WriteU8(0);
  }
  writer.WriteBits(fillBits_, 4);
  writer.WriteBits(lineBits_, 4);
  for (SwfShapeRecord* record : records_) record->Write(writer);
  writer.Flush();
}

SwfDefineShapeBase::SwfDefineShapeBase(uint32_t code, bool alphaColours, SwfRect* bounds)
    : code_(code),
      alphaColours_(alphaColours),
      id_(NextCharacterId()),
      bounds_(bounds),
      fillStyles_(new SwfFillStyleArray),
      lineStyles_(new SwfLineStyleArray) {}

SwfDefineShapeBase::~SwfDefineShapeBase() {
  delete fillStyles_;
  delete lineStyles_;
}

// Styles offered after Finish have no array to go to: they are deleted and
// answer index 0, which selects no style, rather than corrupting the shape.
uint32_t SwfDefineShapeBase::AddFillStyle(SwfStyle* style) {
  if (fillStyles_ == nullptr) {
    delete style;
    return 0;
  }
  return fillStyles_->Add(style);
}

uint32_t SwfDefineShapeBase::AddSolidFill(SwfRgb* colour) {
  if (colour != nullptr) colour->SetHasAlpha(alphaColours_);
  return AddFillStyle(new SwfSolidFillStyle(colour));
}

uint32_t SwfDefineShapeBase::AddLineStyle(uint32_t width, SwfRgb* colour) {
  if (colour != nullptr) colour->SetHasAlpha(alphaColours_);
  if (lineStyles_ == nullptr) {
    delete colour;
    return 0;
  }
  return lineStyles_->Add(new SwfLineStyle(width, colour));
}

void SwfDefineShapeBase::Finish() {
  if (finished_ != 0) return;
  // A refused allocation skips the constructor, so the arrays stay with the tag.
  auto* shape = new SwfShapeWithStyle(fillStyles_, lineStyles_);
  if (shape == nullptr) return;
  finished_ = 1;
  shape_.reset(shape);
  fillStyles_ = nullptr;
  lineStyles_ = nullptr;
}

void SwfDefineShapeBase::AddShapeRecord(SwfShapeRecord* record) {
  // Records need the index widths that only Finish knows.
  if (shape_ == nullptr) Finish();
  if (shape_ == nullptr) {
    delete record;
    return;
  }
  if (record != nullptr) {
    record->SetFillBits(shape_->GetFillBits());
    record->SetLineBits(shape_->GetLineBits());
  }
  shape_->AddRecord(record);
}

void SwfDefineShapeBase::Write(SwfBitWriter& writer) {
  if (shape_ == nullptr) Finish();
  SwfBitWriter body;
  body.WriteU16(id_);
  WriteRectOrEmpty(body, bounds_.get());
  if (shape_ != nullptr) shape_->Write(body);
  WriteTagBody(writer, code_, body);
}

}  // namespace lm::swf
