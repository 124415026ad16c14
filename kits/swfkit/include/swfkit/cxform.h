// Colour transforms (multiply terms in 8.8 fixed point, add terms) and a plain
// list of records written one after another.
#pragma once

#include <cstdint>

#include "swfkit/memory.h"
#include "swfkit/tag.h"

namespace lm::swf {

class SwfCxformBase : public SwfRecord {};

class SwfCxform : public SwfCxformBase {
 public:
  SwfCxform(uint32_t hasMultiply, uint32_t hasAdd, int32_t redMultiply, int32_t greenMultiply, int32_t blueMultiply,
            int32_t redAdd, int32_t greenAdd, int32_t blueAdd);
  // Ends on a byte boundary.
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t hasMultiply_, hasAdd_;
  uint32_t bits_;
  int32_t multiply_[3];
  int32_t add_[3];
};

class SwfCxformWithAlpha : public SwfCxformBase {
 public:
  SwfCxformWithAlpha(uint32_t hasMultiply, uint32_t hasAdd, int32_t redMultiply, int32_t greenMultiply,
                     int32_t blueMultiply, int32_t alphaMultiply, int32_t redAdd, int32_t greenAdd, int32_t blueAdd,
                     int32_t alphaAdd);
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t hasMultiply_, hasAdd_;
  uint32_t bits_;
  int32_t multiply_[4];
  int32_t add_[4];
};

// No count and no terminator: the members' bytes only.
class SwfRecordList : public SwfRecord {
 public:
  void Add(SwfRecord* record) { records_.Add(record); }
  uint32_t GetCount() const { return records_.Count(); }
  void Write(SwfBitWriter& writer) override;

 private:
  SwfList<SwfRecord> records_;
};

}  // namespace lm::swf
