#include "slice_geometry.h"

#include <cstdio>
#include <cstring>

#include "sdk/color_records.h"
#include "sdk/draw_port.h"
#include "sdk/matrix.h"
#include "sdk/path_records.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/status_service.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"
#include "slice_layer.h"
#include "slice_names.h"
#include "slice_record.h"
#include "slicer_ids.h"
#include "slicer_messages.h"

namespace lm::webcutter {
namespace {

constexpr Fixed kFixed72 = 72 << 16;
// MakeRoundRectPath's form of a plain rectangle.
constexpr int32_t kRectangleForm = 3;

bool DocumentTransform(Matrix& matrix) {
  DocumentService& documents = *Services().document;
  return documents.HasDocumentTransform() != 0 && documents.GetDocumentTransform(&matrix) != 0;
}

FixedPoint SnapPoint(FixedPoint p) { return FixedPoint{SnapToPixel(p.v), SnapToPixel(p.h)}; }

StatusService& Status() { return *Services().status; }

void ForEachSlice(MemBlock list, const auto& visit) {
  for (uint32_t i = 0; i < SliceCount(list); ++i) visit(SliceAt(list, i));
}

void RedrawSlice(ObjectRef slice, int32_t flag, bool update) {
  if (update) {
    Services().document->UpdateObject(slice, flag);
  } else {
    Services().document->RefreshObject(slice);
  }
}

InkRef SolidInk(uint16_t red, uint16_t green, uint16_t blue) {
  const RGBColor16 rgb{red, green, blue};
  ColorRecord color{};
  Host().SetColorRGB(&rgb, &color);
  return Host().AddInk(1, &color, sizeof color, nullptr);
}

}  // namespace

Fixed SnapToPixel(Fixed value) {
  const Fixed resolution = Fixed(Host().GetScreenResolution()) << 16;
  const bool scaled = resolution != kFixed72 && resolution > 0;
  if (scaled) value = Host().FixedMul(value, Host().FixedDiv(resolution, kFixed72));
  value = Fixed(uint32_t(value + 0x8000) & 0xFFFF0000u);
  if (scaled) value = Host().FixedMul(value, Host().FixedDiv(kFixed72, resolution));
  return value;
}

FixedPoint DocumentToSlicePoint(FixedPoint point, bool snap) {
  Matrix matrix{};
  if (DocumentTransform(matrix)) Host().TransformFixedPoint(&point, &matrix);
  return snap ? SnapPoint(point) : point;
}

FixedPoint SliceToDocumentPoint(FixedPoint point, bool snap) {
  Matrix matrix{};
  if (DocumentTransform(matrix)) Host().UntransformFixedPoint(&point, &matrix);
  return snap ? SnapPoint(point) : point;
}

void SliceToDocumentRect(FixedRect& rect) {
  Matrix matrix{};
  if (DocumentTransform(matrix)) {
    FixedPoint topLeft{rect.top, rect.left}, bottomRight{rect.bottom, rect.right};
    Host().UntransformFixedPoint(&topLeft, &matrix);
    Host().UntransformFixedPoint(&bottomRight, &matrix);
    rect = FixedRect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
  }
  rect = FixedRect{SnapToPixel(rect.top), SnapToPixel(rect.left), SnapToPixel(rect.bottom), SnapToPixel(rect.right)};
}

void SetXorPen() {
  ModuleHostGlobals->hostContext->drawPort->ResetPen();
  ModuleHostGlobals->hostContext->drawPort->SetPenMode(kPenXor);
}

HostContext& DrawingContext() { return *ModuleHostGlobals->hostContext; }

void DrawSliceRect(const FixedRect& rect) {
  FixedRect drawn = rect;
  SliceToDocumentRect(drawn);
  ModuleHostGlobals->hostContext->drawPort->DrawRect(kVerbFrame, &drawn);
}

bool RectsOverlap(const FixedRect& a, const FixedRect& b, bool touching, FixedRect* overlap) {
  const bool meet = touching ? a.bottom >= b.top && a.top <= b.bottom && a.right >= b.left && a.left <= b.right
                             : a.bottom > b.top && a.top < b.bottom && a.right > b.left && a.left < b.right;
  if (meet && overlap != nullptr) {
    *overlap = FixedRect{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
                         std::min(a.right, b.right)};
  }
  return meet;
}

void RefreshOverlappedSlices(ObjectRef object, int32_t flag, MemBlock list, bool update) {
  RedrawSlice(object, flag, update);
  FixedRect bounds{};
  if (Host().GetObjectBounds(object, &bounds) != 0) return;
  MemBlock below = list != nullptr ? list : ListSlices(0, false, -object);
  ForEachSlice(below, [&](ObjectRef slice) {
    FixedRect other{};
    if (slice != object && Host().GetObjectBounds(slice, &other) == 0 && RectsOverlap(bounds, other, false, nullptr))
      RedrawSlice(slice, 0, update);
  });
  if (list == nullptr && below != nullptr) Host().FreeMemBlock(below);
}

void UpdateSlices(MemBlock list, int32_t flag) {
  MemBlock slices = list != nullptr ? list : ListSlices(0, false, 0);
  ForEachSlice(slices, [&](ObjectRef slice) { Services().document->UpdateObject(slice, flag); });
  if (list == nullptr && slices != nullptr) Host().FreeMemBlock(slices);
}

void ShowSliceInStatus(ObjectRef slice) {
  if (Status().HasStatusBar() == 0) return;
  if (slice == 0) {
    for (int32_t field : {5, 6, 3}) Status().SetStatusField(field, "");
    return;
  }
  char number[64] = {}, name[96] = {};
  if (const SliceRecord* record = GetSliceRecord(slice, true)) {
    std::snprintf(number, sizeof number, "%s #%u", SlicerText(kMsgSlice), record->sliceNumber());
    char sliceName[kSliceNameSize] = {};
    SliceName(*record, 0, sliceName, sizeof sliceName);
    std::snprintf(name, sizeof name, "%s %s", SlicerText(kMsgSliceNameLabel), sliceName);
  }
  Status().SetStatusField(5, number);
  Status().SetStatusField(6, name);
  FixedRect bounds{};
  if (Host().GetObjectBounds(slice, &bounds) == 0) ShowRectInStatus(&bounds, false);
}

void ShowRectInStatus(const FixedRect* rect, bool map) {
  if (Status().HasStatusBar() == 0) return;
  if (rect == nullptr) {
    Status().SetStatusField(3, "");
    return;
  }
  FixedRect shown = *rect;
  if (map) SliceToDocumentRect(shown);
  Status().ShowStatusRect(&shown);
}

void ShowPointInStatus(FixedPoint point, bool map) {
  if (Status().HasStatusBar() == 0) return;
  if (map) point = SliceToDocumentPoint(point, false);
  Status().ShowStatusPoint(point.v, point.h);
}

void ShowStatusText1(uint32_t textId) {
  const char* text = SlicerText(textId);
  if (text[0] != '\0') Host().SetStatusText(text, 1, 1);
}

void ShowStatusText2(uint32_t textId) {
  const char* text = SlicerText(textId);
  if (text[0] != '\0') Host().SetStatusText(text, 2, 1);
}

InkRef MakeSlicePenInk() { return SolidInk(65535, 0, 0); }
InkRef MakeSliceFillInk() { return SolidInk(65535, 65535, 0); }

void GetSliceBounds(ObjectRef object, FixedRect& rect) {
  // The host asks while it works out the bounds: start from the frame. Its
  // answer is the object's bounds, so it stays where the slice is instead of
  // moving onto the screen's pixels.
  Host().GetObjectFrame(object, &rect);
  Matrix matrix{};
  if (Services().document->HasDocumentTransform() != 0 &&
      Services().transform->GetEffectiveTransform(object, &matrix) != 0) {
    Host().TransformRect(&rect, &matrix);
  }
}

int16_t GetSliceOutline(ObjectRef object, MemBlock& outline) {
  outline = nullptr;
  FixedRect bounds{};
  if (Host().GetObjectBounds(object, &bounds) != 0) return -1;
  MemBlock path = Host().MakeRoundRectPath(&bounds, 0, 0, kRectangleForm);
  if (path == nullptr) return -1;
  outline = Host().NewPolygonFromPoints(PointBlockPoints(path), PointBlockCount(path), 0, 0);
  Host().FreeMemBlock(path);
  return outline != nullptr ? 0 : -1;
}

}  // namespace lm::webcutter
