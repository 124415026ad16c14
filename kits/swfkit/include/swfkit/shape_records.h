// Bit-packed outline records: style changes that move the pen, straight and
// curved edges by relative deltas in twips, and the end record; and SHAPE,
// the style-less outline of glyphs and morph shapes.
#pragma once

#include <cstdint>
#include <memory>

#include "swfkit/bit_writer.h"

namespace lm::swf {

class SwfFillStyleArray;
class SwfLineStyleArray;

class SwfShapeRecord : public SwfObject {
 public:
  virtual void Write(SwfBitWriter& writer) = 0;
  // Widths of the style indexes in the enclosing shape.
  virtual void SetFillBits(uint32_t) {}
  virtual void SetLineBits(uint32_t) {}
};

class SwfStyleChangeRecord : public SwfShapeRecord {
 public:
  // The move is the absolute pen position relative to the shape origin;
  // index 0 selects no style. The arrays, when given, are owned.
  SwfStyleChangeRecord(uint32_t newStyles, uint32_t lineStyle, uint32_t fillStyle1, uint32_t fillStyle0,
                       uint32_t moveTo, int32_t moveDeltaX, int32_t moveDeltaY, uint32_t fillStyle0Index,
                       uint32_t fillStyle1Index, uint32_t lineStyleIndex, SwfFillStyleArray* fillStyles,
                       SwfLineStyleArray* lineStyles);
  ~SwfStyleChangeRecord() override;
  void Write(SwfBitWriter& writer) override;
  void SetFillBits(uint32_t bits) override { fillBits_ = bits; }
  void SetLineBits(uint32_t bits) override { lineBits_ = bits; }

 private:
  uint32_t newStyles_, lineStyle_, fillStyle0_, fillStyle1_, moveTo_;
  uint32_t moveBits_;
  uint32_t fillBits_ = 0, lineBits_ = 0;
  int32_t moveDeltaX_, moveDeltaY_;
  uint32_t fillStyle0Index_, fillStyle1Index_, lineStyleIndex_;
  SwfFillStyleArray* fillStyles_;
  SwfLineStyleArray* lineStyles_;
};

class SwfStraightEdgeRecord : public SwfShapeRecord {
 public:
  SwfStraightEdgeRecord(int32_t deltaX, int32_t deltaY);
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t numBits_;
  uint32_t generalLine_ = 0;
  int32_t deltaX_ = 0, deltaY_ = 0;
  uint32_t verticalLine_ = 0;
};

class SwfCurvedEdgeRecord : public SwfShapeRecord {
 public:
  // The control point is relative to the pen, the anchor to the control point.
  SwfCurvedEdgeRecord(int32_t controlDeltaX, int32_t controlDeltaY, int32_t anchorDeltaX, int32_t anchorDeltaY);
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t numBits_;
  int32_t controlDeltaX_, controlDeltaY_, anchorDeltaX_, anchorDeltaY_;
};

// Pads the shape to a byte boundary.
class SwfEndShapeRecord : public SwfShapeRecord {
 public:
  void Write(SwfBitWriter& writer) override;
};

class SwfShape : public SwfObject {
 public:
  void SetFillBits(uint32_t bits) { fillBits_ = bits; }
  void SetLineBits(uint32_t bits) { lineBits_ = bits; }
  void AddRecord(SwfShapeRecord* record) { records_.Add(record); }
  virtual void Write(SwfBitWriter& writer);

 private:
  uint32_t fillBits_ = 0, lineBits_ = 0;
  SwfList<SwfShapeRecord> records_;
};

}  // namespace lm::swf
