#include "swfkit/cxform.h"

namespace lm::swf {
namespace {

// Absent groups still count: the width covers every term given.
uint32_t TermBits(const int32_t* terms, int count) {
  uint32_t largest = 0;
  for (int i = 0; i < count; ++i) {
    uint32_t m = SwfMaxMagnitude(terms[i], 0, 0, 0);
    if (m > largest) largest = m;
  }
  return SwfBitsNeeded(largest, 1);
}

void WriteTerms(SwfBitWriter& writer, uint32_t hasMultiply, uint32_t hasAdd, uint32_t bits, const int32_t* multiply,
                const int32_t* add, int count) {
  writer.WriteBits(hasAdd != 0 ? 1 : 0, 1);
  writer.WriteBits(hasMultiply != 0 ? 1 : 0, 1);
  writer.WriteBits(bits, 4);
  if (hasMultiply != 0)
    for (int i = 0; i < count; ++i) writer.WriteBits(static_cast<uint32_t>(multiply[i]), bits);
  if (hasAdd != 0)
    for (int i = 0; i < count; ++i) writer.WriteBits(static_cast<uint32_t>(add[i]), bits);
  writer.Flush();
}

}  // namespace

SwfCxform::SwfCxform(uint32_t hasMultiply, uint32_t hasAdd, int32_t redMultiply, int32_t greenMultiply,
                     int32_t blueMultiply, int32_t redAdd, int32_t greenAdd, int32_t blueAdd)
    : hasMultiply_(hasMultiply),
      hasAdd_(hasAdd),
      multiply_{redMultiply, greenMultiply, blueMultiply},
      add_{redAdd, greenAdd, blueAdd} {
  const int32_t all[] = {redMultiply, greenMultiply, blueMultiply, redAdd, greenAdd, blueAdd};
  bits_ = TermBits(all, 6);
}

void SwfCxform::Write(SwfBitWriter& writer) { WriteTerms(writer, hasMultiply_, hasAdd_, bits_, multiply_, add_, 3); }

SwfCxformWithAlpha::SwfCxformWithAlpha(uint32_t hasMultiply, uint32_t hasAdd, int32_t redMultiply,
                                       int32_t greenMultiply, int32_t blueMultiply, int32_t alphaMultiply,
                                       int32_t redAdd, int32_t greenAdd, int32_t blueAdd, int32_t alphaAdd)
    : hasMultiply_(hasMultiply),
      hasAdd_(hasAdd),
      multiply_{redMultiply, greenMultiply, blueMultiply, alphaMultiply},
      add_{redAdd, greenAdd, blueAdd, alphaAdd} {
  const int32_t all[] = {redMultiply, greenMultiply, blueMultiply, alphaMultiply, redAdd, greenAdd, blueAdd, alphaAdd};
  bits_ = TermBits(all, 8);
}

void SwfCxformWithAlpha::Write(SwfBitWriter& writer) {
  WriteTerms(writer, hasMultiply_, hasAdd_, bits_, multiply_, add_, 4);
}

void SwfRecordList::Write(SwfBitWriter& writer) {
  for (SwfRecord* record : records_) record->Write(writer);
}

}  // namespace lm::swf
