// DefineMorphShape: a shape blended from a start outline to an end outline,
// with morph fill and line styles that hold a start and an end value each.
#pragma once

#include <cstdint>
#include <memory>

#include "swfkit/basic_records.h"
#include "swfkit/shape_records.h"
#include "swfkit/shapes.h"
#include "swfkit/tag.h"

namespace lm::swf {

// Morph styles carry four-component colours: they set the form themselves.
class SwfMorphFillStyle : public SwfStyle {
 public:
  void Write(SwfBitWriter&) override {}
};

class SwfMorphSolidFillStyle : public SwfMorphFillStyle {
 public:
  SwfMorphSolidFillStyle(SwfRgb* startColour, SwfRgb* endColour);
  void Write(SwfBitWriter& writer) override;

 private:
  std::unique_ptr<SwfRgb> startColour_, endColour_;
};

class SwfMorphGradientRecord : public SwfGradientRecordBase {
 public:
  SwfMorphGradientRecord(uint32_t startRatio, SwfRgb* startColour, uint32_t endRatio, SwfRgb* endColour);
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t startRatio_, endRatio_;
  std::unique_ptr<SwfRgb> startColour_, endColour_;
};

// The gradient holds SwfMorphGradientRecord entries.
class SwfMorphGradientFillStyle : public SwfMorphFillStyle {
 public:
  SwfMorphGradientFillStyle(uint32_t linear, SwfMatrix* startMatrix, SwfMatrix* endMatrix, SwfGradient* gradient)
      : linear_(linear), startMatrix_(startMatrix), endMatrix_(endMatrix), gradient_(gradient) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t linear_;
  std::unique_ptr<SwfMatrix> startMatrix_, endMatrix_;
  std::unique_ptr<SwfGradient> gradient_;
};

class SwfMorphBitmapFillStyle : public SwfMorphFillStyle {
 public:
  SwfMorphBitmapFillStyle(uint32_t repeating, uint16_t bitmapId, SwfMatrix* startMatrix, SwfMatrix* endMatrix)
      : repeating_(repeating), bitmapId_(bitmapId), startMatrix_(startMatrix), endMatrix_(endMatrix) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t repeating_;
  uint16_t bitmapId_;
  std::unique_ptr<SwfMatrix> startMatrix_, endMatrix_;
};

class SwfMorphLineStyle : public SwfLineStyleBase {
 public:
  // Widths in twips.
  SwfMorphLineStyle(uint32_t startWidth, uint32_t endWidth, SwfRgb* startColour, SwfRgb* endColour);
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t startWidth_, endWidth_;
  std::unique_ptr<SwfRgb> startColour_, endColour_;
};

class SwfDefineMorphShape : public SwfDefinitionTag {
 public:
  // Takes both bounds.
  SwfDefineMorphShape(SwfRect* startBounds, SwfRect* endBounds);
  // Each answers the new 1-based index.
  uint32_t AddFillStyle(SwfStyle* style);
  uint32_t AddLineStyle(uint32_t startWidth, SwfRgb* startColour, uint32_t endWidth, SwfRgb* endColour);
  // Sizes the start outline's style indexes; styles before, edges after.
  void Finish();
  void AddStartEdge(SwfShapeRecord* record);
  // The end outline selects no styles: its records get index widths of 0.
  void AddEndEdge(SwfShapeRecord* record);
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 private:
  uint16_t id_;
  std::unique_ptr<SwfRect> startBounds_, endBounds_;
  SwfShape startEdges_, endEdges_;
  SwfFillStyleArray fillStyles_;
  SwfLineStyleArray lineStyles_;
  uint32_t fillBits_ = 0, lineBits_ = 0;
  uint32_t finished_ = 0;
};

}  // namespace lm::swf
