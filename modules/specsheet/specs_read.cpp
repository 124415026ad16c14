#include "specs_read.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sdk/matrix.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/text_layout_records.h"
#include "shell/module_globals.h"
#include "specs_geometry.h"

namespace lm::specsheet {
namespace {

// The host kinds that the palette knows, and the kinds it shows them as.
struct KindOfHost {
  int8_t host;
  int16_t kind;
  bool measured;
};
constexpr KindOfHost kHostKinds[] = {
    {kObjectText, kSpecText, false},
    {kObjectLine, kSpecLine, false},
    {kObjectRect, kSpecRect, true},
    {kObjectRoundRect, kSpecRoundRect, true},
    {kObjectOval, kSpecOval, true},
    {kObjectArc, kSpecArc, true},
    {kObjectPolygon, kSpecPolygon, false},
    {kObjectBezier, kSpecCurve, false},
    {18, kSpecKind18, false},
    {19, kSpecKind18, false},
    {kObjectComposite, kSpecContainer, false},
    {kObjectPlugin, kSpecPlugin, false},
    {kObjectPaint, kSpecPaint, false},
    {kObjectGroup, kSpecGroup, true},
};

const KindOfHost* FindHostKind(int8_t host) {
  for (const KindOfHost& entry : kHostKinds) {
    if (entry.host == host) return &entry;
  }
  return nullptr;
}

// The ruler zero in whole points, with the second page's shift of a spread.
struct Origin {
  int32_t v = 0;
  int32_t h = 0;
};

Origin RulerZero() {
  FixedPoint zero{};
  Services().document->GetZeroPoint(&zero);
  return Origin{int32_t(std::trunc(FixedToDouble(zero.v))), int32_t(std::trunc(FixedToDouble(zero.h)))};
}

// Where the second page of the current spread starts, in whole points; 0
// when the current page is a first page.
int32_t SecondPageShift(Fixed objectLeft, bool* onSecond) {
  PageService& pages = *Services().page;
  const PageRef page = pages.GetCurrentPage();
  FixedRect r{};
  pages.GetPageRect(page, &r);
  *onSecond = false;
  if (pages.GetPageSide(page) == 0) {
    if (Services().document->GetFacingPages() != 0 && objectLeft >= r.right) {
      *onSecond = true;
      return int32_t(std::trunc(FixedToDouble(r.right)));
    }
    return 0;
  }
  if (pages.IsOtherSidePage(page) != 0) {
    *onSecond = true;
    return int32_t(std::trunc(FixedToDouble(r.left)));
  }
  return 0;
}

int32_t ShiftOfSecondPage() {
  PageService& pages = *Services().page;
  const PageRef page = pages.GetCurrentPage();
  FixedRect r{};
  pages.GetPageRect(page, &r);
  return int32_t(std::trunc(FixedToDouble(pages.GetPageSide(page) == 0 ? r.right : r.left)));
}

FixedRect Shifted(const FixedRect& r, int32_t v, int32_t h) {
  // 64-bit sums: a shift near the range's end must not wrap around.
  const auto add = [](Fixed value, int32_t points) {
    return SaturateToFixed(double(value) + double(points) * 65536.0);
  };
  return FixedRect{add(r.top, v), add(r.left, h), add(r.bottom, v), add(r.right, h)};
}

FixedRect LineOf(ObjectRef object) {
  FixedRect line{};
  MemBlock block = Host().GetObjectPoints(object, 1);
  if (block == nullptr) return line;
  PointBlockHeader header{};
  std::memcpy(&header, block, sizeof header);
  if (header.count == 2) {
    FixedPoint points[2];
    std::memcpy(points, static_cast<const std::byte*>(block) + sizeof header, sizeof points);
    Matrix matrix{};
    double xy[2][2] = {{FixedToDouble(points[0].h), FixedToDouble(points[0].v)},
                       {FixedToDouble(points[1].h), FixedToDouble(points[1].v)}};
    if (Services().transform->GetObjectTransform(object, &matrix) != 0) Host().TransformPoints(&matrix, 2, xy);
    line =
        FixedRect{DoubleToFixed(xy[0][1]), DoubleToFixed(xy[0][0]), DoubleToFixed(xy[1][1]), DoubleToFixed(xy[1][0])};
  }
  Host().FreeMemBlock(block);
  return line;
}

// A text object's caption flag, the insets of its frame as two pairs
// (vertical, horizontal) and the frame's shape.
void ReadTextFrame(ObjectRef object, SpecsRecord& s) {
  s.caption = int8_t(Host().GetObjectField(object, kCaptionField));
  TextFrameInfo frame{};
  s.inset1 = s.inset2 = s.inset3 = s.inset4 = 0;
  s.frameShape = 0;
  if (Host().GetTextFrameInfo(object, &frame) != 0) return;
  s.inset1 = frame.insetTop;
  s.inset3 = frame.insetBottom;
  s.inset2 = frame.insetLeft;
  s.inset4 = frame.insetRight;
  s.frameShape = int16_t(frame.shape != 0 ? frame.shape : 1);
}

int32_t Rounded(Fixed size, int16_t resolution) {
  return int32_t(std::lround(FixedToDouble(size) / 72.0 * resolution));
}

}  // namespace

bool UsesCompassAngles() {
  DocumentSettings settings{};
  return Services().document->GetDocumentSettings(&settings) == 0 && settings.angleMode == 0;
}

FixedRect ReadObjectRect(ObjectRef object, int16_t kind) {
  FixedRect r{};
  if (kind == kSpecLine) {
    r = LineOf(object);
  } else {
    Host().GetObjectFrame(object, &r);
  }
  const Origin zero = RulerZero();
  bool second = false;
  const int32_t shift = SecondPageShift(std::min(r.left, r.right), &second);
  State().onSecondPage = second;
  return Shifted(r, -zero.v, -(zero.h + shift));
}

FixedRect ToDocumentRect(const FixedRect& shown) {
  const Origin zero = RulerZero();
  const int32_t shift = State().onSecondPage ? ShiftOfSecondPage() : 0;
  return Shifted(shown, zero.v, zero.h + shift);
}

FixedRect ShownRect(const SpecsRecord& s) {
  FixedRect r{s.top, s.left, s.bottom, s.right};
  if (s.kind == kSpecLine && s.mode == kModeLengthAngle) {
    const FixedPoint end = LineEnd(s.top, s.left, FixedToDouble(s.length), FixedToDouble(s.angle), UsesCompassAngles());
    r.bottom = end.v;
    r.right = end.h;
  } else if (s.mode == kModeSizes) {
    r.bottom = SaturateToFixed(double(s.top) + s.height);
    r.right = SaturateToFixed(double(s.left) + s.width);
  }
  return r;
}

FixedRect RecordRect(bool* empty) {
  const FixedRect r = ShownRect(State().current);
  if (empty != nullptr) *empty = r.bottom <= r.top || r.right <= r.left;
  return ToDocumentRect(r);
}

void ReadObjectSpecs(ObjectRef object) {
  SpecsState& state = State();
  SpecsRecord& s = state.current;
  state.geometryEdited = false;
  s.area = kNoArea;
  s.perimeter = 0.0;
  s.paintFlag = 0;
  const KindOfHost* known = FindHostKind(int8_t(Host().GetObjectKind(object)));
  s.kind = known != nullptr ? known->kind : int16_t(kSpecNone);
  if (s.kind == kSpecPaint) s.paintFlag = 4;
  if (s.kind == kSpecText) ReadTextFrame(object, s);
  if (s.kind == kSpecRoundRect) {
    FixedPoint radii{};
    Host().GetObjectCornerRadii(object, &radii);
    s.radiusA = radii.h;
    s.radiusB = radii.v;
  }
  if (known != nullptr && known->measured) {
    s.area = Host().GetObjectArea(object);
    s.perimeter = FixedToDouble(Host().GetObjectPerimeter(object));
  }
  const FixedRect r = ReadObjectRect(object, s.kind);
  s.resolution = 72;
  s.top = r.top, s.left = r.left, s.bottom = r.bottom, s.right = r.right;
  s.width = SaturateToFixed(double(r.right) - r.left);
  s.height = SaturateToFixed(double(r.bottom) - r.top);
  if (s.kind == kSpecLine) {
    double length = 0, angle = 0;
    LineLengthAndAngle(r, UsesCompassAngles(), &length, &angle);
    s.length = DoubleToFixed(length);
    s.angle = DoubleToFixed(angle);
  }
  s.shapeA = s.shapeB = 0;
  if (s.kind == kSpecArc) Host().GetArcAngles(object, &s.shapeA, &s.shapeB);
  if (s.kind == kSpecRoundRect) s.shapeA = s.radiusA;
  s.pixelsH = Rounded(s.width, s.resolution);
  s.pixelsV = Rounded(s.height, s.resolution);
  s.object = object;
  std::memset(s.name, 0, sizeof s.name);
  Host().GetObjectName(object, s.name, kNameSize);
  state.saved = s;
}

}  // namespace lm::specsheet
