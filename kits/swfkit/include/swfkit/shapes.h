// Shape definition tags with their fill and line styles. A shape collects its
// styles, is finished, then collects its outline records.
#pragma once

#include <cstdint>
#include <memory>

#include "swfkit/basic_records.h"
#include "swfkit/shape_records.h"
#include "swfkit/tag.h"

namespace lm::swf {

class SwfStyle : public SwfObject {
 public:
  virtual void Write(SwfBitWriter& writer) = 0;
};

class SwfFillStyle : public SwfStyle {};

class SwfSolidFillStyle : public SwfFillStyle {
 public:
  explicit SwfSolidFillStyle(SwfRgb* colour) : colour_(colour) {}
  void Write(SwfBitWriter& writer) override;

 private:
  std::unique_ptr<SwfRgb> colour_;
};

class SwfGradientRecordBase : public SwfObject {
 public:
  virtual void Write(SwfBitWriter& writer) = 0;
};

class SwfGradientRecord : public SwfGradientRecordBase {
 public:
  // Ratio 0..255 along the gradient.
  SwfGradientRecord(uint32_t ratio, SwfRgb* colour) : ratio_(ratio), colour_(colour) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t ratio_;
  std::unique_ptr<SwfRgb> colour_;
};

class SwfGradient : public SwfObject {
 public:
  void AddRecord(SwfGradientRecordBase* record) { records_.Add(record); }
  void Write(SwfBitWriter& writer);

 private:
  SwfList<SwfGradientRecordBase> records_;
};

class SwfGradientFillStyle : public SwfFillStyle {
 public:
  // Nonzero linear: linear gradient, else radial.
  SwfGradientFillStyle(uint32_t linear, SwfMatrix* matrix, SwfGradient* gradient)
      : linear_(linear), matrix_(matrix), gradient_(gradient) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t linear_;
  std::unique_ptr<SwfMatrix> matrix_;
  std::unique_ptr<SwfGradient> gradient_;
};

class SwfBitmapFillStyle : public SwfFillStyle {
 public:
  // Nonzero repeating: tiled, else clipped.
  SwfBitmapFillStyle(uint32_t repeating, uint16_t bitmapId, SwfMatrix* matrix)
      : repeating_(repeating), bitmapId_(bitmapId), matrix_(matrix) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t repeating_;
  uint16_t bitmapId_;
  std::unique_ptr<SwfMatrix> matrix_;
};

class SwfLineStyleBase : public SwfObject {
 public:
  virtual void Write(SwfBitWriter& writer) = 0;
};

class SwfLineStyle : public SwfLineStyleBase {
 public:
  // Width in twips, written in 16 bits.
  SwfLineStyle(uint32_t width, SwfRgb* colour) : width_(width), colour_(colour) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t width_;
  std::unique_ptr<SwfRgb> colour_;
};

// Counts below 255 take one byte, larger ones 0xFF and 16 bits.
void WriteStyleCount(SwfBitWriter& writer, uint32_t count);

class SwfFillStyleArray : public SwfObject {
 public:
  uint32_t Add(SwfStyle* style) {
    styles_.Add(style);
    return styles_.Count();
  }
  uint32_t GetCount() const { return styles_.Count(); }
  virtual void Write(SwfBitWriter& writer);

 private:
  SwfList<SwfStyle> styles_;
};

class SwfLineStyleArray : public SwfObject {
 public:
  uint32_t Add(SwfLineStyleBase* style) {
    styles_.Add(style);
    return styles_.Count();
  }
  uint32_t GetCount() const { return styles_.Count(); }
  void Write(SwfBitWriter& writer);

 private:
  SwfList<SwfLineStyleBase> styles_;
};

class SwfShapeWithStyle : public SwfObject {
 public:
  // Takes both arrays and sizes the style indexes from their counts.
  SwfShapeWithStyle(SwfFillStyleArray* fillStyles, SwfLineStyleArray* lineStyles);
  void AddRecord(SwfShapeRecord* record) { records_.Add(record); }
  uint32_t GetFillBits() const { return fillBits_; }
  uint32_t GetLineBits() const { return lineBits_; }
  void Write(SwfBitWriter& writer);

 private:
  std::unique_ptr<SwfFillStyleArray> fillStyles_;
  std::unique_ptr<SwfLineStyleArray> lineStyles_;
  uint32_t fillBits_, lineBits_;
  SwfList<SwfShapeRecord> records_;
};

// DefineShape (2), DefineShape2 (22) and DefineShape3 (32) differ in their
// code and in whether the colours of solid fills and line styles carry alpha.
class SwfDefineShapeBase : public SwfDefinitionTag {
 public:
  ~SwfDefineShapeBase() override;

  // Each answers the new 1-based index; fill and line indexes count separately.
  uint32_t AddFillStyle(SwfStyle* style);
  uint32_t AddSolidFill(SwfRgb* colour);
  uint32_t AddLineStyle(uint32_t width, SwfRgb* colour);
  // Closes the style arrays; styles before, records after.
  void Finish();
  bool Finished() const { return finished_ != 0; }
  void AddShapeRecord(SwfShapeRecord* record);
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 protected:
  SwfDefineShapeBase(uint32_t code, bool alphaColours, SwfRect* bounds);

 private:
  uint32_t code_;
  bool alphaColours_;
  uint16_t id_;
  std::unique_ptr<SwfRect> bounds_;
  std::unique_ptr<SwfShapeWithStyle> shape_;
  SwfFillStyleArray* fillStyles_;
  SwfLineStyleArray* lineStyles_;
  uint8_t finished_ = 0;
};

class SwfDefineShape : public SwfDefineShapeBase {
 public:
  explicit SwfDefineShape(SwfRect* bounds) : SwfDefineShapeBase(2, false, bounds) {}
};

class SwfDefineShape2 : public SwfDefineShapeBase {
 public:
  explicit SwfDefineShape2(SwfRect* bounds) : SwfDefineShapeBase(22, false, bounds) {}
};

class SwfDefineShape3 : public SwfDefineShapeBase {
 public:
  explicit SwfDefineShape3(SwfRect* bounds) : SwfDefineShapeBase(32, true, bounds) {}
};

}  // namespace lm::swf
