// Shapes and text drawn through a graphics state's soft mask. The document
// has no masked vector object, so what a mask shapes is composed here, by
// poppler's own rasteriser at a few times the page's 72 dpi, into a picture
// with an opacity of its own, and laid on the page where it is drawn.
//
// Both the record device and the composing device follow the same spans: a
// span opens when a soft mask is set outside any other and closes when the
// drawing is no longer masked (the mask cleared or its state restored, and
// every group opened under it laid on). The composer keeps one picture for
// each span, in order; the record device leaves the span's drawing out and
// lays on that picture instead.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pdf_images.h"
#include "record_emitter.h"

class PDFDoc;

namespace filterkit::detail {

// Whether the drawing at hand is masked, for a device that sees poppler's
// calls; Closed says when a span ends. A transparency group's form clears
// the mask just before the group begins: the group is drawn unmasked and
// laid on through the mask, so a clear holds only from the next call that
// is not a group's beginning.
class MaskSpans {
 public:
  void Reset() { *this = MaskSpans(); }
  void Save() {
    Settle();
    masked_.push_back(masked_.back());
  }
  void Restore() {
    Settle();
    if (masked_.size() > 1) masked_.pop_back();
  }
  // A soft mask set on the current state (a span opens, unless one is open
  // or the mask's own group is being drawn).
  void Set();
  void Clear() { clearing_ = true; }
  // A transparency group opens: a mask's own group, or one drawn under a
  // mask (composed whole), or one outside (its members are drawn one by one).
  enum class Group : uint8_t { kMask, kUnder, kOutside };
  Group BeginGroup(bool forSoftMask);
  // The group whose drawing ends (a mask's group is then done with).
  Group EndGroup();
  // The group laid on.
  Group PaintGroup();
  bool Masked() {
    Settle();
    return maskGroups_ != 0 || underGroups_ != 0 || masked_.back();
  }
  // True once, when the open span's drawing is no longer masked.
  bool Closed();
  // The page ends: true when a span was open. All is reset for the next.
  bool PageEnded();

 private:
  void Settle() {
    if (clearing_) masked_.back() = false;
    clearing_ = false;
  }

  std::vector<bool> masked_{false};
  std::vector<Group> groups_;
  int maskGroups_ = 0, underGroups_ = 0;
  bool open_ = false, clearing_ = false;
};

// A span's drawing: its cells and opacity over the rectangle it covers, in
// the page's points (y up); none when it painted nothing.
struct MaskedPicture {
  CellImage image;
  Opacity opacity;
  double left = 0, bottom = 0, right = 0, top = 0;
};

// Whether the page's resources (its forms', patterns' and Type 3 fonts' too),
// or the appearances of the annotations drawn on it, hold a graphics state
// with a soft mask.
bool HasSoftMasks(PDFDoc& document, int page);

// The picture of each span of the page, composed at up to `scale` times 72
// dpi: less (down to 72 dpi) where the page would take more than
// `mostPixels`, or its masks together more than `mostMaskPixels`.
std::vector<std::optional<MaskedPicture>> ComposeSoftMasks(PDFDoc& document, int page, double scale,
                                                           uint64_t mostPixels, uint64_t mostMaskPixels);

}  // namespace filterkit::detail
