#include "swfkit/basic_records.h"

#include <cstring>
#include <initializer_list>

namespace lm::swf {

void SwfRgb::Write(SwfBitWriter& writer) const {
  writer.WriteU8(static_cast<int32_t>(red_));
  writer.WriteU8(static_cast<int32_t>(green_));
  writer.WriteU8(static_cast<int32_t>(blue_));
  if (hasAlpha_ != 0) writer.WriteU8(static_cast<int32_t>(alpha_));
}

SwfMatrix::SwfMatrix(uint32_t hasScale, int32_t scaleX, int32_t scaleY, uint32_t hasRotate, int32_t rotateSkew0,
                     int32_t rotateSkew1, int32_t translateX, int32_t translateY)
    : hasScale_(hasScale),
      scaleBits_(BitsFor(scaleX, scaleY)),
      scaleX_(scaleX),
      scaleY_(scaleY),
      hasRotate_(hasRotate),
      rotateBits_(BitsFor(rotateSkew0, rotateSkew1)),
      rotateSkew0_(rotateSkew0),
      rotateSkew1_(rotateSkew1),
      translateBits_(BitsFor(translateX, translateY)),
      translateX_(translateX),
      translateY_(translateY),
      isIdentity_(0) {}

uint32_t SwfMatrix::BitsFor(int32_t a, int32_t b) { return SwfBitsNeeded(SwfMaxMagnitude(a, b, 0, 0), 1); }

void SwfMatrix::Write(SwfBitWriter& writer) const {
  if (isIdentity_ != 0) {
    writer.WriteU8(0);
    return;
  }
  writer.WriteBits(hasScale_ & 1, 1);
  if ((hasScale_ & 1) != 0) {
    writer.WriteBits(scaleBits_, 5);
    writer.WriteBits(static_cast<uint32_t>(scaleX_), scaleBits_);
    writer.WriteBits(static_cast<uint32_t>(scaleY_), scaleBits_);
  }
  writer.WriteBits(hasRotate_ & 1, 1);
  if ((hasRotate_ & 1) != 0) {
    writer.WriteBits(rotateBits_, 5);
    writer.WriteBits(static_cast<uint32_t>(rotateSkew0_), rotateBits_);
    writer.WriteBits(static_cast<uint32_t>(rotateSkew1_), rotateBits_);
  }
  writer.WriteBits(translateBits_, 5);
  writer.WriteBits(static_cast<uint32_t>(translateX_), translateBits_);
  writer.WriteBits(static_cast<uint32_t>(translateY_), translateBits_);
  writer.Flush();
}

uint32_t SwfRect::GetBits() const { return SwfBitsNeeded(SwfMaxMagnitude(xMin_, xMax_, yMin_, yMax_), 1); }

void SwfRect::Write(SwfBitWriter& writer) const {
  const uint32_t n = GetBits();
  writer.WriteBits(n, 5);
  for (int32_t v : {xMin_, xMax_, yMin_, yMax_}) writer.WriteBits(static_cast<uint32_t>(v), n);
  writer.Flush();
}

SwfString::SwfString(const char* text) : SwfString(text != nullptr ? std::string_view(text) : std::string_view()) {}

SwfString::SwfString(std::string_view text) {
  if (text.empty()) return;
  text_ = static_cast<char*>(SwfAlloc(static_cast<uint32_t>(text.size()) + 1));
  // A refused copy leaves an empty text; the allocation counter records it.
  if (text_ == nullptr) return;
  std::memcpy(text_, text.data(), text.size());
  text_[text.size()] = '\0';
  length_ = static_cast<uint32_t>(text.size());
}

SwfString::~SwfString() { SwfFree(text_); }

void SwfString::Write(SwfBitWriter& writer, bool terminate) const {
  for (uint32_t i = 0; i < length_; ++i) writer.WriteU8(static_cast<uint8_t>(text_[i]));
  if (terminate) writer.WriteU8(0);
}

}  // namespace lm::swf
