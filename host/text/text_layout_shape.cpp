// The room a row of text has: the frame's shape, the wrap bands and the
// checks of a shape block against its size.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/text_layout.h"
#include "sdk/fixed.h"
#include "text_layout_internal.h"

namespace lm::host {

size_t LinkDataOffset(const TextShapeHeader& header, size_t size) {
  if ((header.kind & kShapeLinked) == 0) return 0;
  const bool wrap = header.kind < kShapeSlant && (header.kind & kShapeWrap) != 0;
  const size_t at =
      sizeof(TextShapeHeader) + (wrap ? size_t(std::max<int16_t>(header.bandCount, 0)) * sizeof(WrapBand) : 0);
  return at + sizeof(TextLinkData) <= size ? at : 0;
}

std::optional<TextLinkData> StoredLinkOf(const TextContent& text) {
  if ((text.data.flags & kTextLinked) == 0) return std::nullopt;
  const ShapeBlockView view = ReadShapeBlock(text.shapeBlock);
  if (view.linkOffset == 0) return std::nullopt;
  TextLinkData link;
  std::memcpy(&link, text.shapeBlock.data() + view.linkOffset, sizeof link);
  return link;
}

ShapeBlockView ReadShapeBlock(std::span<const std::byte> block) {
  ShapeBlockView view;
  if (block.empty()) return view;
  if (block.size() < sizeof(TextShapeHeader)) {
    view.problem = "the shape block is " + std::to_string(block.size()) + " bytes, shorter than its header";
    return view;
  }
  const auto* header = reinterpret_cast<const TextShapeHeader*>(block.data());
  const uint16_t kind = header->kind;
  const bool slant = kind >= kShapeSlant;
  const bool wrap = !slant && (kind & kShapeWrap) != 0;
  if (!slant && (kind & ~uint16_t(kShapeWrap | kShapeLinked)) != 0) {
    view.problem = "the shape block's kind " + std::to_string(kind) + " is unknown";
    return view;
  }
  if (wrap) {
    const int32_t count = header->bandCount;
    if (count < 0 || sizeof(TextShapeHeader) + size_t(count) * sizeof(WrapBand) > block.size()) {
      view.problem = "the shape block's " + std::to_string(count) + " wrap bands do not fit in its " +
                     std::to_string(block.size()) + " bytes";
      return view;
    }
    if (header->bandHeight <= 0) {
      view.problem = "the shape block's band height " + std::to_string(header->bandHeight) + " is not above 0";
      return view;
    }
    view.bands = {reinterpret_cast<const WrapBand*>(block.data() + sizeof(TextShapeHeader)), size_t(count)};
  }
  if ((kind & kShapeLinked) != 0) {
    view.linkOffset = LinkDataOffset(*header, block.size());
    if (view.linkOffset == 0) {
      view.problem = "the shape block's link data does not fit in its " + std::to_string(block.size()) + " bytes";
      view.bands = {};
      return view;
    }
  }
  view.kind = kind;
  view.header = header;
  return view;
}

void ApplyFrameInfo(const TextFrameInfo& info, LayoutFrame& frame) {
  frame.shape = info.shape >= kFrameRoundedRectangle && info.shape <= kFrameDiamond ? FrameShape(info.shape)
                                                                                    : FrameShape::kRectangle;
  frame.insetTop = std::max(0.0, FixedToDouble(info.insetTop));
  frame.insetLeft = std::max(0.0, FixedToDouble(info.insetLeft));
  frame.insetBottom = std::max(0.0, FixedToDouble(info.insetBottom));
  frame.insetRight = std::max(0.0, FixedToDouble(info.insetRight));
}

namespace layout {

namespace {
// How far the frame's outline keeps a row [y0, y1) in from each side, for a
// frame of half-width `a` and half-height `b` centred on `cy`; nothing when
// the row leaves the outline.
std::optional<double> ShapeInset(FrameShape shape, double a, double b, double cy, double y0, double y1) {
  if (shape == FrameShape::kRectangle) return 0.0;
  if (a <= 0 || b <= 0) return std::nullopt;
  // The row's point farthest from the centre decides.
  const double d = std::max(std::abs(y0 - cy), std::abs(y1 - cy));
  if (d > b + 1e-9) return std::nullopt;
  switch (shape) {
    case FrameShape::kOval: return a - a * std::sqrt(std::max(0.0, 1 - (d / b) * (d / b)));
    case FrameShape::kDiamond: return a * d / b;
    case FrameShape::kRoundedRectangle: {
      const double r = std::min(a, b) / 4;
      const double into = d - (b - r);
      return into <= 0 ? 0 : r - std::sqrt(std::max(0.0, r * r - into * into));
    }
    case FrameShape::kRectangle: break;
  }
  return 0.0;
}
}  // namespace

namespace {
// The part of the row [y0, y1) the area covers, from left to right; nothing
// when the row passes it.
std::optional<Room> AreaInRow(const RepelArea& area, double y0, double y1) {
  if (y1 <= area.top || y0 >= area.bottom) return std::nullopt;
  if (!area.oval) return Room{area.left, area.right};
  const double cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
  const double rx = (area.right - area.left) / 2, ry = (area.bottom - area.top) / 2;
  // The row's point nearest the centre meets the oval's widest part.
  const double d = (std::clamp(cy, y0, y1) - cy) / ry;
  if (std::abs(d) >= 1) return std::nullopt;
  const double half = rx * std::sqrt(1 - d * d);
  return Room{cx - half, cx + half};
}
}  // namespace

std::optional<Room> RowRoom(const LayoutFrame& frame, const ShapeBlockView& shape, double top, double height,
                            std::span<const RepelArea> repellers) {
  const double l = frame.left + frame.insetLeft, r = frame.right - frame.insetRight;
  const double t = frame.top + frame.insetTop, b = frame.bottom - frame.insetBottom;
  Room room{l, r};
  if (frame.autoSize) {
    room.right = l + kUnboundedWidth;
    return room;
  }
  const std::optional<double> in = ShapeInset(frame.shape, (r - l) / 2, (b - t) / 2, (t + b) / 2, top, top + height);
  if (!in) return std::nullopt;
  room.left += *in;
  room.right -= *in;
  if (!shape.bands.empty()) {
    const TextShapeHeader& h = *shape.header;
    const double band = h.bandHeight;
    const double first = FixedToDouble(h.firstRow), end = FixedToDouble(h.endRow);
    const double y0 = top - frame.top, y1 = std::min(top + height - frame.top, end);
    if (y1 > first && y0 < end) {
      const int64_t from = std::max<int64_t>(0, int64_t(std::floor((y0 - first) / band)));
      const int64_t to = std::min<int64_t>(int64_t(shape.bands.size()), int64_t(std::ceil((y1 - first) / band)));
      for (int64_t i = from; i < to; ++i) {
        WrapBand w;
        std::memcpy(&w, &shape.bands[size_t(i)], sizeof w);
        const double left = frame.left + FixedToDouble(w.leftIndent);
        room.left = std::max(room.left, left);
        room.right = std::min(room.right, left + std::max(0.0, FixedToDouble(w.lineWidth)));
      }
    }
  }
  for (const RepelArea& area : repellers) {
    const std::optional<Room> covered = AreaInRow(area, top, top + height);
    if (!covered || covered->right <= room.left || covered->left >= room.right) continue;
    const double before = covered->left - room.left, after = room.right - covered->right;
    if (before <= 0 && after <= 0) {
      room.right = room.left;
    } else if (before >= after) {
      room.right = covered->left;
    } else {
      room.left = covered->right;
    }
  }
  return room;
}

}  // namespace layout
}  // namespace lm::host
