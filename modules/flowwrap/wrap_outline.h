// The wrap mask of a text: every member painted into it in the text frame's
// own coordinates through the host's drawing, grown or trimmed by its
// stand-offs; for a wrap inside, turned inside out; for vertical text, turned
// a quarter so that bands run along the lines.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "wrap_mask.h"
#include "wrap_records.h"

namespace lm::flowwrap {

// Members of this kind are never painted into a wrap mask.
inline constexpr int32_t kUnpaintedKind = 100;

// A painted mask; empty (no mask) when the text cannot be wrapped or the
// mask cannot be made.
class WrapOutline {
 public:
  WrapOutline() = default;
  ~WrapOutline();
  WrapOutline(WrapOutline&& other) noexcept;
  WrapOutline& operator=(WrapOutline&& other) noexcept;

  explicit operator bool() const { return mask_ != nullptr; }
  const WrapBitmap& bitmap() const { return bitmap_; }
  // Whether any pixel is covered (after the widest-gap step ran).
  bool nonEmpty() const { return nonEmpty_; }

  static WrapOutline Render(int16_t mode, WrapRecord* record, Rect16 maskBounds);

 private:
  void Adopt(WrapMask mask);
  WrapMask mask_ = nullptr;
  WrapBitmap bitmap_;
  bool nonEmpty_ = false;
};

// The union of the bounds of a wrap's shapes (members 1 on that are not
// texts), in the text's coordinates; false when there is none.
bool UnionShapeBounds(const WrapRecord* record, Rect16* out);
// The area a plug-in object's owner says text is to keep out of (or lie in);
// false when the owner does not answer.
bool AskOwnerWrapBounds(ObjectRef object, FixedRect* out);

}  // namespace lm::flowwrap
