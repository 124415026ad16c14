// One object style as the host keeps it with a document: a named set of
// attributes (fill ink, pen ink, pen size, dash, arrows) that objects take
// when the style is applied. Apart from the ink records that documents.def
// calls `StyleRecord`.
#pragma once

#include <cstdint>

namespace lm {

// The attribute bits of `ObjectStyleRecord::attributes`; 0 is no style.
enum ObjectStyleAttribute : uint32_t {
  kStylePenInk = 1,
  kStyleFillInk = 2,
  kStylePenSize = 4,
  kStyleArrows = 8,
  kStyleDash = 0x10,
};
inline constexpr uint32_t kStyleKnownAttributes = 0x1F;
// The name field: 31 characters and the NUL; a suffix that makes a
// restored style's name free stays inside it.
inline constexpr uint32_t kStyleNameField = 32;

struct ObjectStyleRecord {
  char name[256];
  uint32_t penInk;      // used when `attributes` has kStylePenInk
  uint32_t fillInk;     // used when `attributes` has kStyleFillInk
  uint32_t stroke;      // used for kStylePenSize, kStyleArrows and kStyleDash
  uint32_t attributes;  // ObjectStyleAttribute bits
  int32_t deleted;      // nonzero: deleted, kept for undo, not listed
};
static_assert(sizeof(ObjectStyleRecord) == 276);

}  // namespace lm
