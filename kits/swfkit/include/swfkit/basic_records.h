// The small value records that tags embed: colour, matrix, rectangle, text.
// The tag that receives one owns it.
#pragma once

#include <cstdint>
#include <string_view>

#include "swfkit/bit_writer.h"

namespace lm::swf {

class SwfRgb : public SwfObject {
 public:
  // Alpha 255, written as RGB.
  SwfRgb(uint32_t red, uint32_t green, uint32_t blue) : red_(red), green_(green), blue_(blue) {}
  // Written as RGBA.
  SwfRgb(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha)
      : red_(red), green_(green), blue_(blue), alpha_(alpha), hasAlpha_(1) {}

  void Write(SwfBitWriter& writer) const;
  // The shape and background tags choose the form their colours are written in.
  void SetHasAlpha(bool hasAlpha) { hasAlpha_ = hasAlpha ? 1 : 0; }
  bool HasAlpha() const { return hasAlpha_ != 0; }
  uint32_t Red() const { return red_; }
  uint32_t Green() const { return green_; }
  uint32_t Blue() const { return blue_; }
  uint32_t Alpha() const { return alpha_; }

 private:
  uint32_t red_, green_, blue_;
  uint32_t alpha_ = 255;
  uint8_t hasAlpha_ = 0;
};

class SwfMatrix : public SwfObject {
 public:
  // The identity: written as one zero byte.
  SwfMatrix() = default;
  // Scale and rotate-skew terms are 16.16 fixed point, translations in twips.
  SwfMatrix(uint32_t hasScale, int32_t scaleX, int32_t scaleY, uint32_t hasRotate, int32_t rotateSkew0,
            int32_t rotateSkew1, int32_t translateX, int32_t translateY);

  static uint32_t BitsFor(int32_t a, int32_t b);
  // Ends on a byte boundary.
  void Write(SwfBitWriter& writer) const;

 private:
  uint32_t hasScale_ = 0;
  uint32_t scaleBits_ = 0;
  int32_t scaleX_ = 0, scaleY_ = 0;
  uint32_t hasRotate_ = 0;
  uint32_t rotateBits_ = 0;
  int32_t rotateSkew0_ = 0, rotateSkew1_ = 0;
  uint32_t translateBits_ = 0;
  int32_t translateX_ = 0, translateY_ = 0;
  uint16_t isIdentity_ = 1;
};

class SwfRect : public SwfObject {
 public:
  SwfRect(int32_t xMin, int32_t yMin, int32_t xMax, int32_t yMax)
      : xMin_(xMin), xMax_(xMax), yMin_(yMin), yMax_(yMax) {}

  uint32_t GetBits() const;
  // Ends on a byte boundary.
  void Write(SwfBitWriter& writer) const;

 private:
  int32_t xMin_, xMax_, yMin_, yMax_;
};

// 8-bit characters in the caller's code page, copied.
class SwfString : public SwfObject {
 public:
  explicit SwfString(const char* text);
  explicit SwfString(std::string_view text);
  ~SwfString() override;

  uint32_t Length() const { return length_; }
  const char* Text() const { return text_ != nullptr ? text_ : ""; }
  void Write(SwfBitWriter& writer, bool terminate) const;

 private:
  char* text_ = nullptr;
  uint32_t length_ = 0;
};

// A record left out (a refused allocation, a caller's null) is written as
// its neutral value, so the fields after it stay where readers look.
inline void WriteMatrixOrIdentity(SwfBitWriter& writer, const SwfMatrix* matrix) {
  if (matrix != nullptr) {
    matrix->Write(writer);
  } else {
    SwfMatrix().Write(writer);
  }
}
inline void WriteRectOrEmpty(SwfBitWriter& writer, const SwfRect* rect) {
  if (rect != nullptr) {
    rect->Write(writer);
  } else {
    SwfRect(0, 0, 0, 0).Write(writer);
  }
}

}  // namespace lm::swf
