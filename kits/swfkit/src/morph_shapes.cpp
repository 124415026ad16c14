#include "swfkit/morph_shapes.h"

namespace lm::swf {
namespace {

SwfRgb* WithAlpha(SwfRgb* colour) {
  if (colour != nullptr) colour->SetHasAlpha(true);
  return colour;
}

void WriteColourOrBlack(SwfBitWriter& writer, const SwfRgb* colour) {
  if (colour != nullptr) {
    colour->Write(writer);
  } else {
    SwfRgb(0, 0, 0, 255).Write(writer);
  }
}

}  // namespace

SwfMorphSolidFillStyle::SwfMorphSolidFillStyle(SwfRgb* startColour, SwfRgb* endColour)
    : startColour_(WithAlpha(startColour)), endColour_(WithAlpha(endColour)) {}

void SwfMorphSolidFillStyle::Write(SwfBitWriter& writer) {
  writer.WriteU8(0x00);
  WriteColourOrBlack(writer, startColour_.get());
  WriteColourOrBlack(writer, endColour_.get());
}

SwfMorphGradientRecord::SwfMorphGradientRecord(uint32_t startRatio, SwfRgb* startColour, uint32_t endRatio,
                                               SwfRgb* endColour)
    : startRatio_(startRatio),
      endRatio_(endRatio),
      startColour_(WithAlpha(startColour)),
      endColour_(WithAlpha(endColour)) {}

void SwfMorphGradientRecord::Write(SwfBitWriter& writer) {
  writer.WriteU8(static_cast<int32_t>(startRatio_ & 0xFF));
  WriteColourOrBlack(writer, startColour_.get());
  writer.WriteU8(static_cast<int32_t>(endRatio_ & 0xFF));
  WriteColourOrBlack(writer, endColour_.get());
}

void SwfMorphGradientFillStyle::Write(SwfBitWriter& writer) {
  writer.WriteU8(linear_ != 0 ? 0x10 : 0x12);
  WriteMatrixOrIdentity(writer, startMatrix_.get());
  WriteMatrixOrIdentity(writer, endMatrix_.get());
  if (gradient_ != nullptr) {
    gradient_->Write(writer);
  } else {
    writer.WriteU8(0);
  }
}

void SwfMorphBitmapFillStyle::Write(SwfBitWriter& writer) {
  writer.WriteU8(repeating_ != 0 ? 0x40 : 0x41);
  writer.WriteU16(bitmapId_);
  WriteMatrixOrIdentity(writer, startMatrix_.get());
  WriteMatrixOrIdentity(writer, endMatrix_.get());
}

SwfMorphLineStyle::SwfMorphLineStyle(uint32_t startWidth, uint32_t endWidth, SwfRgb* startColour, SwfRgb* endColour)
    : startWidth_(startWidth),
      endWidth_(endWidth),
      startColour_(WithAlpha(startColour)),
      endColour_(WithAlpha(endColour)) {}

void SwfMorphLineStyle::Write(SwfBitWriter& writer) {
  writer.WriteU16(startWidth_ & 0xFFFF);
  writer.WriteU16(endWidth_ & 0xFFFF);
  WriteColourOrBlack(writer, startColour_.get());
  WriteColourOrBlack(writer, endColour_.get());
}

SwfDefineMorphShape::SwfDefineMorphShape(SwfRect* startBounds, SwfRect* endBounds)
    : id_(NextCharacterId()), startBounds_(startBounds), endBounds_(endBounds) {}

// Styles offered after Finish would change the index widths the edges
// were given: they are refused with index 0, which selects no style.
uint32_t SwfDefineMorphShape::AddFillStyle(SwfStyle* style) {
  if (finished_ != 0) {
    delete style;
    return 0;
  }
  return fillStyles_.Add(style);
}

uint32_t SwfDefineMorphShape::AddLineStyle(uint32_t startWidth, SwfRgb* startColour, uint32_t endWidth,
                                           SwfRgb* endColour) {
  if (finished_ != 0) {
    delete startColour;
    delete endColour;
    return 0;
  }
  return lineStyles_.Add(new SwfMorphLineStyle(startWidth, endWidth, startColour, endColour));
}

void SwfDefineMorphShape::Finish() {
  if (finished_ != 0) return;
  finished_ = 1;
  fillBits_ = SwfBitsNeeded(fillStyles_.GetCount(), 0);
  lineBits_ = SwfBitsNeeded(lineStyles_.GetCount(), 0);
  startEdges_.SetFillBits(fillBits_);
  startEdges_.SetLineBits(lineBits_);
}

void SwfDefineMorphShape::AddStartEdge(SwfShapeRecord* record) {
  Finish();
  startEdges_.AddRecord(record);
}

void SwfDefineMorphShape::AddEndEdge(SwfShapeRecord* record) {
  if (record != nullptr) {
    record->SetFillBits(0);
    record->SetLineBits(0);
  }
  endEdges_.AddRecord(record);
}

void SwfDefineMorphShape::Write(SwfBitWriter& writer) {
  Finish();
  SwfBitWriter body;
  body.WriteU16(id_);
  WriteRectOrEmpty(body, startBounds_.get());
  WriteRectOrEmpty(body, endBounds_.get());
  SwfBitWriter start;
  fillStyles_.Write(start);
  lineStyles_.Write(start);
  startEdges_.Write(start);
  start.Flush();
  // The offset from the end of its own field to the end outline.
  body.WriteU32(start.TotalLength());
  body.Append(start);
  endEdges_.Write(body);
  body.Flush();
  WriteTagBody(writer, 46, body);
}

}  // namespace lm::swf
