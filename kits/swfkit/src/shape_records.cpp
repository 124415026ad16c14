#include "swfkit/shape_records.h"

#include <initializer_list>

#include "swfkit/shapes.h"

namespace lm::swf {

SwfStyleChangeRecord::SwfStyleChangeRecord(uint32_t newStyles, uint32_t lineStyle, uint32_t fillStyle1,
                                           uint32_t fillStyle0, uint32_t moveTo, int32_t moveDeltaX, int32_t moveDeltaY,
                                           uint32_t fillStyle0Index, uint32_t fillStyle1Index, uint32_t lineStyleIndex,
                                           SwfFillStyleArray* fillStyles, SwfLineStyleArray* lineStyles)
    : newStyles_(newStyles),
      lineStyle_(lineStyle),
      fillStyle0_(fillStyle0),
      fillStyle1_(fillStyle1),
      moveTo_(moveTo),
      moveBits_(SwfBitsNeeded(SwfMaxMagnitude(moveDeltaX, moveDeltaY, 0, 0), 1)),
      moveDeltaX_(moveDeltaX),
      moveDeltaY_(moveDeltaY),
      fillStyle0Index_(fillStyle0Index),
      fillStyle1Index_(fillStyle1Index),
      lineStyleIndex_(lineStyleIndex),
      fillStyles_(fillStyles),
      lineStyles_(lineStyles) {}

SwfStyleChangeRecord::~SwfStyleChangeRecord() {
  delete fillStyles_;
  delete lineStyles_;
}

void SwfStyleChangeRecord::Write(SwfBitWriter& writer) {
  writer.WriteBits(0, 1);
  writer.WriteBits(newStyles_ != 0 ? 1 : 0, 1);
  writer.WriteBits(lineStyle_ != 0 ? 1 : 0, 1);
  writer.WriteBits(fillStyle1_ != 0 ? 1 : 0, 1);
  writer.WriteBits(fillStyle0_ != 0 ? 1 : 0, 1);
  writer.WriteBits(moveTo_ != 0 ? 1 : 0, 1);
  if (moveTo_ != 0) {
    writer.WriteBits(moveBits_, 5);
    writer.WriteBits(static_cast<uint32_t>(moveDeltaX_), moveBits_);
    writer.WriteBits(static_cast<uint32_t>(moveDeltaY_), moveBits_);
  }
  if (fillStyle0_ != 0) writer.WriteBits(fillStyle0Index_, fillBits_);
  if (fillStyle1_ != 0) writer.WriteBits(fillStyle1Index_, fillBits_);
  if (lineStyle_ != 0) writer.WriteBits(lineStyleIndex_, lineBits_);
  if (newStyles_ != 0) {
    if (fillStyles_ != nullptr) fillStyles_->Write(writer);
    if (lineStyles_ != nullptr) lineStyles_->Write(writer);
  }
}

SwfStraightEdgeRecord::SwfStraightEdgeRecord(int32_t deltaX, int32_t deltaY) {
  if (deltaX != 0 && deltaY != 0) {
    generalLine_ = 1;
    deltaX_ = deltaX;
    deltaY_ = deltaY;
  } else if (deltaX != 0) {
    deltaX_ = deltaX;
  } else {
    verticalLine_ = 1;
    deltaY_ = deltaY;
  }
  numBits_ = SwfBitsNeeded(SwfMaxMagnitude(deltaX_, deltaY_, 0, 0), 1);
  if (numBits_ < 2) numBits_ = 2;
}

void SwfStraightEdgeRecord::Write(SwfBitWriter& writer) {
  writer.WriteBits(1, 1);
  writer.WriteBits(1, 1);
  writer.WriteBits(numBits_ - 2, 4);
  writer.WriteBits(generalLine_, 1);
  if (generalLine_ != 0) {
    writer.WriteBits(static_cast<uint32_t>(deltaX_), numBits_);
    writer.WriteBits(static_cast<uint32_t>(deltaY_), numBits_);
    return;
  }
  writer.WriteBits(verticalLine_, 1);
  writer.WriteBits(static_cast<uint32_t>(verticalLine_ != 0 ? deltaY_ : deltaX_), numBits_);
}

SwfCurvedEdgeRecord::SwfCurvedEdgeRecord(int32_t controlDeltaX, int32_t controlDeltaY, int32_t anchorDeltaX,
                                         int32_t anchorDeltaY)
    : numBits_(SwfBitsNeeded(SwfMaxMagnitude(controlDeltaX, controlDeltaY, anchorDeltaX, anchorDeltaY), 1)),
      controlDeltaX_(controlDeltaX),
      controlDeltaY_(controlDeltaY),
      anchorDeltaX_(anchorDeltaX),
      anchorDeltaY_(anchorDeltaY) {
  if (numBits_ < 2) numBits_ = 2;
}

void SwfCurvedEdgeRecord::Write(SwfBitWriter& writer) {
  writer.WriteBits(1, 1);
  writer.WriteBits(0, 1);
  writer.WriteBits(numBits_ - 2, 4);
  for (int32_t v : {controlDeltaX_, controlDeltaY_, anchorDeltaX_, anchorDeltaY_})
    writer.WriteBits(static_cast<uint32_t>(v), numBits_);
}

void SwfEndShapeRecord::Write(SwfBitWriter& writer) {
  writer.WriteBits(0, 6);
  writer.Flush();
}

void SwfShape::Write(SwfBitWriter& writer) {
  writer.WriteBits(fillBits_, 4);
  writer.WriteBits(lineBits_, 4);
  for (SwfShapeRecord* record : records_) {
    record->SetFillBits(fillBits_);
    record->SetLineBits(lineBits_);
    record->Write(writer);
  }
}

}  // namespace lm::swf
