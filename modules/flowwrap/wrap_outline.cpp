#include "wrap_outline.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "flowwrap_ids.h"
#include "sdk/draw_port.h"
#include "sdk/image_records.h"
#include "sdk/matrix.h"
#include "sdk/messages.h"
#include "sdk/services/transform_service.h"
#include "sdk/text_layout_records.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_margins.h"

namespace lm::flowwrap {
namespace {

WrapBitmap BitmapOf(WrapMask mask) {
  WrapMaskBits bits{};
  if (mask == nullptr || Host().GetWrapMaskBits(mask, &bits) != 0) return {};
  return {bits.base, bits.rowBytes, bits.bounds};
}

// The owner tool of a plug-in object, or -1.
int16_t OwnerTool(ObjectRef object) {
  const uint32_t owner = uint32_t(Host().GetObjectField(object, 32));
  return owner != 0 ? Host().FindToolByCode(owner) : int16_t(-1);
}

}  // namespace

bool AskOwnerWrapBounds(ObjectRef object, FixedRect* out) {
  const int16_t tool = OwnerTool(object);
  if (tool < 0) return false;
  TextAreaRequest request{object, {}, 0};
  Host().SendToolMessage(tool, 0, TM_GET_WRAP_BOUNDS, &request);
  if (request.answered == 0) return false;
  *out = request.bounds;
  return true;
}

namespace {

void NotifyOwner(ObjectRef object, uint32_t code) {
  const int16_t tool = OwnerTool(object);
  if (tool >= 0) Host().SendToolMessage(tool, 0, code, reinterpret_cast<void*>(intptr_t(object)));
}

// The stand-offs that apply to an object: its own, else its group's.
const RepelRecord* StandoffsOf(ObjectRef object) {
  AttachmentRef related = Host().FindRelatedObject(object, kRepelOwner, kRepelKey);
  if (related == kNoObject) {
    const ObjectRef group = Host().GetEnclosingGroup(object);
    if (group > 0) related = Host().FindRelatedObject(group, kRepelOwner, kRepelKey);
  }
  if (related == kNoObject) return nullptr;
  const RepelRecord* record = GetRepelRecord(related);
  if (record == nullptr) return nullptr;
  const bool any = record->standoffTop != 0 || record->standoffBottom != 0 || record->standoffLeft != 0 ||
                   record->standoffRight != 0;
  return any ? record : nullptr;
}

// Sets every mask pixel whose centre the figure holds (in the mask's
// document coordinates).
template <typename Inside>
void FillFigure(const WrapBitmap& mask, const FixedRect& r, Inside inside) {
  const double top = FixedToDouble(r.top), left = FixedToDouble(r.left);
  const double bottom = FixedToDouble(r.bottom), right = FixedToDouble(r.right);
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  const double a = (right - left) / 2, b = (bottom - top) / 2;
  if (a <= 0 || b <= 0) return;
  const int32_t y0 = std::max(0, int32_t(top) - mask.bounds.top - 1);
  const int32_t y1 = std::min(mask.rows(), int32_t(bottom) - mask.bounds.top + 1);
  const int32_t x0 = std::max(0, int32_t(left) - mask.bounds.left - 1);
  const int32_t x1 = std::min(mask.width(), int32_t(right) - mask.bounds.left + 1);
  for (int32_t y = y0; y < y1; ++y) {
    const double dy = (mask.bounds.top + y + 0.5 - cy) / b;
    for (int32_t x = x0; x < x1; ++x) {
      const double dx = (mask.bounds.left + x + 0.5 - cx) / a;
      if (std::abs(dx) <= 1 && std::abs(dy) <= 1 && inside(dx, dy, a, b)) mask.SetPixel(y, x, true);
    }
  }
}

// A lone text wraps inside its own frame's outline.
void PaintFrameOutline(const WrapBitmap& mask, ObjectRef text) {
  FixedRect r{};
  Host().GetObjectBoundsRect(&r, text);
  TextFrameInfo frame{};
  const int32_t shape = Host().GetTextFrameInfo(text, &frame) == 0 ? frame.shape : kFrameRectangle;
  switch (shape) {
    case kFrameOval:
      FillFigure(mask, r, [](double dx, double dy, double, double) { return dx * dx + dy * dy <= 1; });
      break;
    case kFrameDiamond:
      FillFigure(mask, r, [](double dx, double dy, double, double) { return std::abs(dx) + std::abs(dy) <= 1; });
      break;
    case kFrameRoundedRectangle:
      // Corners of 15 points, as the host draws such frames.
      FillFigure(mask, r, [](double dx, double dy, double a, double b) {
        const double rx = std::min(7.5 / a, 1.0), ry = std::min(7.5 / b, 1.0);
        const double ex = std::max(std::abs(dx) - (1 - rx), 0.0) / rx, ey = std::max(std::abs(dy) - (1 - ry), 0.0) / ry;
        return ex * ex + ey * ey <= 1;
      });
      break;
    default: FillFigure(mask, r, [](double, double, double, double) { return true; });
  }
}

bool HasVisibleInk(ObjectRef object) {
  const ObjectHeader* header = Host().GetObjectHeader(object);
  return header != nullptr && (header->fillInk != kNoInk || (header->penInk != kNoInk && header->stroke != 0));
}

// The picture procedure the port had while a member is painted into a mask.
using PixmapProc = int32_t (*)(const PixelMapRecord*, int32_t, int32_t, int32_t, const uint8_t*, const PixelMapRecord*,
                               int16_t);
PixmapProc gSavedPixmap = nullptr;

// Whether a pixel of a picture is white: every channel at 255 (for CMYK,
// no ink), or a colour table entry white in all three planes.
bool WhitePixel(const PixelMapRecord& image, const uint8_t* table, int32_t y, int32_t x) {
  const uint8_t* p = image.baseAddr + ptrdiff_t(y) * image.rowBytes + ptrdiff_t(x) * image.pixelStep;
  switch (image.mode) {
    case kModeIndexed:
      return table != nullptr && table[p[0]] == 255 && table[256 + p[0]] == 255 && table[512 + p[0]] == 255;
    case kModeRGB: return p[0] == 255 && p[image.planeStep] == 255 && p[2 * image.planeStep] == 255;
    case kModeCMYK:
      return p[0] == 255 && p[image.planeStep] == 255 && p[2 * image.planeStep] == 255 && p[3 * image.planeStep] == 255;
    default: return p[0] == 255;
  }
}

// Pictures cover the mask where they are not white (or, with a mask of
// their own, where they are opaque); pictures of hue models cover nothing.
int32_t ImageMaskHook(const PixelMapRecord* image, int32_t reserved, int32_t v, int32_t h, const uint8_t* table,
                      const PixelMapRecord* mask, int16_t mode) {
  if (gSavedPixmap == nullptr || image == nullptr || image->baseAddr == nullptr) return -1;
  if (image->mode == kModeBitmap && mask == nullptr) return gSavedPixmap(image, reserved, v, h, table, mask, mode);
  if (image->mode == kModeHSL || image->mode == kModeHSB) return 0;
  const int32_t rows = image->bottom - image->top, columns = image->right - image->left;
  if (rows <= 0 || columns <= 0) return -1;
  std::vector<uint8_t> grey, cover;
  try {
    grey.assign(size_t(rows) * size_t(columns), 0);
    cover.assign(grey.size(), 0);
  } catch (const std::bad_alloc&) {
    return kResultOutOfMemory;
  }
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) {
      const bool covers = mask != nullptr && mask->baseAddr != nullptr
                              ? mask->baseAddr[ptrdiff_t(y) * mask->rowBytes + ptrdiff_t(x) * mask->pixelStep] != 0
                              : !WhitePixel(*image, table, y, x);
      cover[size_t(y) * size_t(columns) + size_t(x)] = covers ? 255 : 0;
    }
  }
  const PixelMapRecord picture{image->source, 0, 0, rows, columns, kModeGray, columns, 1, 1, grey.data(), {}};
  const PixelMapRecord coverage{0, 0, 0, rows, columns, kModeGray, columns, 1, 1, cover.data(), {}};
  return gSavedPixmap(&picture, reserved, v, h, nullptr, &coverage, mode);
}

// The host's drawing into the mask, kept open over the members that need
// no bits of their own, so that the mask is read back once for all of them.
class MaskDrawing {
 public:
  explicit MaskDrawing(WrapMask mask) : mask_(mask) {}
  ~MaskDrawing() { Flush(); }
  MaskDrawing(const MaskDrawing&) = delete;
  MaskDrawing& operator=(const MaskDrawing&) = delete;
  WrapMask mask() const { return mask_; }
  bool Open() {
    if (!open_) open_ = Host().BeginWrapMaskDrawing(mask_) == 0;
    return open_;
  }
  // What was drawn lands in the mask's bits.
  void Flush() {
    if (open_) Host().EndWrapMaskDrawing(mask_);
    open_ = false;
  }

 private:
  WrapMask mask_;
  bool open_ = false;
};

// Paints one member through the host's drawing, in the text's coordinates.
void PaintThroughPort(MaskDrawing& drawing, ObjectRef text, ObjectRef object) {
  Matrix inverse = kIdentityMatrix;
  Matrix textMatrix{};
  const bool moved =
      Services().transform->GetObjectTransform(text, &textMatrix) != 0 && InvertAffineMatrix(textMatrix, inverse);
  if (!drawing.Open()) return;
  DrawPortProcs* port = moved ? ModuleHostGlobals->hostContext->drawPort : nullptr;
  if (port != nullptr) port->PushPortMatrix(&inverse);
  NotifyOwner(object, TM_WRAP_DRAW_BEGIN);
  if (DrawPortProcs* hooks = Host().BeginPortHooks()) {
    gSavedPixmap = hooks->DrawPixmap;
    hooks->DrawPixmap = &ImageMaskHook;
    Host().DrawObjectInPort(3, object);
    Host().RestoreDrawProcs();
    gSavedPixmap = nullptr;
  } else {
    Host().DrawObjectInPort(3, object);
  }
  NotifyOwner(object, TM_WRAP_DRAW_END);
  if (port != nullptr) port->PopPortMatrix();
}

void ApplyStandoffs(const RepelRecord& standoffs, const WrapBitmap& live, const std::vector<uint8_t>& saved) {
  std::vector<uint8_t> ownBits(live.base, live.base + live.byteSize());
  const WrapBitmap own{ownBits.data(), live.rowBytes, live.bounds};
  int32_t err = 0;
  const bool vertical = standoffs.standoffTop != 0 || standoffs.standoffBottom != 0;
  if (standoffs.standoffTop != 0) err = SpreadRows(own, live, standoffs.standoffTop, true);
  if (err == 0 && standoffs.standoffBottom != 0) err = SpreadRows(own, live, standoffs.standoffBottom, false);
  // The side passes start from the vertically grown outline.
  std::vector<uint8_t> grown;
  if (vertical) grown.assign(live.base, live.base + live.byteSize());
  const WrapBitmap source = vertical ? WrapBitmap{grown.data(), live.rowBytes, live.bounds} : own;
  if (err == 0 && standoffs.standoffLeft != 0) err = SpreadColumns(source, live, standoffs.standoffLeft, true);
  if (err == 0 && standoffs.standoffRight != 0) err = SpreadColumns(source, live, standoffs.standoffRight, false);
  for (size_t i = 0; i < saved.size(); ++i) live.base[i] |= saved[i];
  if (err != 0) Host().ShowErrorAlert(int16_t(err), ToolString().FromResource(kStrPerformWrap), ToolString());
}

void PaintMember(MaskDrawing& drawing, ObjectRef text, ObjectRef object, bool selfWrap, int32_t depth) {
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kUnpaintedKind || depth > 32) return;
  if (kind == kObjectGroup) {
    for (int32_t i = 0, n = Host().CountMemberObjects(object); i < n; ++i) {
      PaintMember(drawing, text, Host().GetMemberObject(object, i), selfWrap, depth + 1);
    }
    return;
  }
  const WrapBitmap live = BitmapOf(drawing.mask());
  const RepelRecord* standoffs = selfWrap ? nullptr : StandoffsOf(object);
  std::vector<uint8_t> saved;
  if (standoffs != nullptr) {
    drawing.Flush();
    // The member alone is painted, grown by its stand-offs, then what was
    // painted before is put back over it.
    saved.assign(live.base, live.base + live.byteSize());
    std::memset(live.base, 0, saved.size());
  }
  if (selfWrap) {
    PaintFrameOutline(live, object);
  } else if (kind == kTextObjectKind && HasVisibleInk(object)) {
    FixedRect r{};
    Host().GetObjectBounds(object, &r);
    FillFigure(live, r, [](double, double, double, double) { return true; });
  } else {
    PaintThroughPort(drawing, text, object);
  }
  if (standoffs != nullptr) {
    drawing.Flush();
    ApplyStandoffs(*standoffs, live, saved);
  }
}

}  // namespace

WrapOutline::~WrapOutline() {
  if (mask_ != nullptr) Host().DisposeWrapMask(mask_);
}
WrapOutline::WrapOutline(WrapOutline&& other) noexcept { *this = std::move(other); }
WrapOutline& WrapOutline::operator=(WrapOutline&& other) noexcept {
  std::swap(mask_, other.mask_);
  std::swap(bitmap_, other.bitmap_);
  std::swap(nonEmpty_, other.nonEmpty_);
  return *this;
}

void WrapOutline::Adopt(WrapMask mask) {
  if (mask_ != nullptr) Host().DisposeWrapMask(mask_);
  mask_ = mask;
  bitmap_ = BitmapOf(mask);
}

bool UnionShapeBounds(const WrapRecord* record, Rect16* out) {
  auto* r = const_cast<WrapRecord*>(record);
  bool any = false;
  for (int32_t pos = 1; pos < record->memberCount; ++pos) {
    const ObjectRef m = WrapMembers(r)[pos];
    if (m == kNoObject || WrapActive(r)[pos] != 1) continue;
    const int32_t kind = Host().GetObjectKind(m);
    if (kind == kTextObjectKind || kind == kUnpaintedKind || kind < 0) continue;
    FixedRect bounds{};
    if (!AskOwnerWrapBounds(m, &bounds)) Host().GetObjectBounds(m, &bounds);
    MapIntoTextSpace(WrapMembers(r)[0], &bounds);
    Rect16 rect{};
    TruncateFixedRect(&bounds, &rect);
    if (!any) {
      *out = rect;
    } else {
      out->top = std::min(out->top, rect.top), out->left = std::min(out->left, rect.left);
      out->bottom = std::max(out->bottom, rect.bottom), out->right = std::max(out->right, rect.right);
    }
    any = true;
  }
  return any;
}

WrapOutline WrapOutline::Render(int16_t mode, WrapRecord* record, Rect16 maskBounds) {
  WrapOutline outline;
  const ObjectRef text = WrapMembers(record)[0];
  const int32_t n = record->memberCount;
  Host().AnimateBusyCursor();
  const bool vertical = IsVerticalTextObject(text) != 0;
  if (mode == 0) UnionShapeBounds(record, &maskBounds);
  if (text == kNoObject || Host().GetObjectKind(text) != kTextObjectKind ||
      (Host().GetObjectFlags(text) & kObjectHidden) != 0 || IsWrapAllowed(text) == 0)
    return outline;
  const uint64_t rows = uint64_t(std::max(int32_t(maskBounds.bottom) - maskBounds.top, 0));
  const uint64_t rowBytes = uint64_t(std::max(int32_t(maskBounds.right) - maskBounds.left, 0) + 15) / 16 * 2;
  if (rows * rowBytes > kWrapMaskByteLimit) {
    // A document can make the members' area huge: the text keeps its layout.
    Host().ShowErrorAlert(kResultOutOfMemory, ToolString().FromResource(kStrPerformWrap), ToolString());
    return outline;
  }
  WrapMask mask = Host().NewWrapMask();
  if (mask == nullptr) return outline;
  if (Host().SetWrapMaskBounds(mask, &maskBounds, 1, 0) == 0) {
    Host().DisposeWrapMask(mask);
    return outline;
  }
  outline.Adopt(mask);
  const bool selfWrap = n == 1;
  bool skipped = false;
  MaskDrawing drawing(mask);
  for (int32_t pos = selfWrap ? 0 : 1; pos < n; ++pos) {
    // Painting many or large members takes a while: the busy cursor turns.
    Host().AnimateBusyCursor();
    const ObjectRef m = WrapMembers(record)[pos];
    if (m == kNoObject) continue;
    if ((m != text && WrapActive(record)[pos] == 1) || selfWrap) {
      PaintMember(drawing, text, m, selfWrap, 0);
    } else if (m != text && mode == 0) {
      skipped = true;
    }
  }
  drawing.Flush();
  if (vertical) {
    const Rect16 turnedBounds{maskBounds.left, maskBounds.top, maskBounds.right, maskBounds.bottom};
    WrapMask turned = Host().NewWrapMask();
    if (turned != nullptr && Host().SetWrapMaskBounds(turned, &turnedBounds, 1, 0) != 0) {
      TurnWrapMask(outline.bitmap_, BitmapOf(turned));
      outline.Adopt(turned);
    } else if (turned != nullptr) {
      Host().DisposeWrapMask(turned);
    }
  }
  if (mode == 0 && !skipped) InvertWrapMask(outline.bitmap_);
  outline.nonEmpty_ = WrapMaskCovers(outline.bitmap_);
  if (outline.nonEmpty_) KeepWidestGap(outline.bitmap_);
  return outline;
}

}  // namespace lm::flowwrap
