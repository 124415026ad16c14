#include "palette/object_icons.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "layout_items.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr uint32_t kFieldPluginType = kFieldOwner;

using Offset = std::pair<double, double>;  // vertical, horizontal points from the box's corner

constexpr Offset kBezierPoints[] = {{5, 2},  {4, 2},  {2, 4}, {2, 6}, {3, 7},  {4, 7},   {8, 3}, {9, 3},
                                    {10, 4}, {10, 5}, {7, 8}, {7, 9}, {8, 10}, {11, 10}, {12, 9}};
constexpr Offset kTechPoints[] = {{5, 0},   {5, 8},   {0, 8},  {1, 9},  {2, 9},  {5, 12}, {6, 12}, {8, 14},
                                  {10, 12}, {11, 12}, {14, 9}, {15, 9}, {16, 8}, {11, 8}, {11, 0}, {5, 0}};
constexpr Offset kNgonPoints[] = {{6, 0},  {6, 5},  {5, 5},  {4, 6},  {2, 6},  {1, 7},   {2, 8},   {4, 8},   {5, 9},
                                  {6, 9},  {6, 14}, {8, 12}, {8, 11}, {9, 10}, {11, 10}, {12, 11}, {15, 11}, {11, 7},
                                  {15, 3}, {12, 3}, {15, 3}, {11, 4}, {9, 4},  {8, 3},   {8, 2},   {6, 0}};
constexpr Offset kSpiralPoints[] = {{5, 14},  {4, 14},  {0, 10}, {0, 4},  {2, 2},  {3, 2},  {4, 1},  {9, 1},
                                    {10, 2},  {11, 2},  {13, 4}, {13, 6}, {14, 7}, {14, 8}, {13, 9}, {13, 10},
                                    {12, 11}, {10, 11}, {9, 12}, {7, 12}, {6, 11}, {5, 11}, {3, 9},  {3, 6},
                                    {5, 4},   {9, 4},   {11, 6}, {11, 7}, {9, 9},  {7, 9},  {6, 8}};

Fixed Points(double value) { return DoubleToFixed(value); }

// A frame of `height` by `width` points centred in the box.
void CenteredFrame(ObjectIconDescription* out, FixedRect box, double height, double width) {
  FixedRect frame{0, 0, Points(height), Points(width)};
  CenterRectInBox(&frame, box);
  std::memcpy(out->shape, &frame, sizeof frame);
  out->mode = kIconShape;
}

template <size_t N>
void FixedPointList(ObjectIconDescription* out, FixedRect box, const Offset (&offsets)[N]) {
  IconPointList list{};
  list.count = N;
  for (size_t k = 0; k < N; ++k)
    list.points[k] = {box.top + Points(offsets[k].first), box.left + Points(offsets[k].second)};
  std::memcpy(out->shape, &list, sizeof list);
  out->mode = kIconShape;
}

void PointList(ObjectIconDescription* out, std::initializer_list<FixedPoint> points) {
  IconPointList list{};
  for (const FixedPoint& point : points) list.points[list.count++] = point;
  std::memcpy(out->shape, &list, sizeof list);
  out->mode = kIconShape;
}

// Kind 9: a folded corner on a frame 8 by 11.
void PolygonIcon(ObjectIconDescription* out, FixedRect box) {
  FixedRect f{0, 0, Points(8), Points(11)};
  CenterRectInBox(&f, box);
  const Fixed a = Host().FixedDiv(Points(9), Points(2));
  const Fixed b = Host().FixedMul(Points(12), Points(0.375));
  PointList(out, {{f.bottom, f.left},
                  {f.bottom - a, f.left},
                  {f.top, f.left + b},
                  {f.top, f.right},
                  {f.top + a, f.right - b},
                  {f.bottom, f.right},
                  {f.bottom, f.left}});
}

void CubeIcon(ObjectIconDescription* out, FixedRect box) {
  const Fixed t = box.top, l = box.left, b = box.bottom, r = box.right, five = Points(5);
  IconCube cube{};
  cube.cornerCount = 8;
  const FixedPoint corners[8] = {{t + five, l + five}, {t + five, r}, {b, l + five},       {b, r}, {t, l},
                                 {t, r - five},        {b - five, l}, {b - five, r - five}};
  std::memcpy(cube.corners, corners, sizeof corners);
  cube.outlineCount = 7;
  const FixedPoint outline[7] = {{t, l}, {t, r - five}, {t + five, r}, {b, r}, {b, l + five}, {b - five, l}, {t, l}};
  std::memcpy(cube.outline, outline, sizeof outline);
  std::memcpy(out->shape, &cube, sizeof cube);
  out->mode = kIconShape;
}

void DimensionIcon(ObjectIconDescription* out, FixedRect box) {
  const Fixed t = box.top, l = box.left, b = box.bottom, r = box.right;
  const Fixed four = Points(4), eight = Points(8);
  PointList(out, {{t, l},
                  {b, l},
                  {t, r},
                  {b, r},
                  {t + eight, r},
                  {t + eight, l},
                  {t + eight, r},
                  {t + four, r - four},
                  {t + eight, r},
                  {b - four, r - four},
                  {t + eight, l},
                  {t + four, l + four},
                  {t + eight, l},
                  {b - four, l + four}});
}

// The owner's own picture of a plug-in object of a type not known here.
void AskOwner(ObjectRef object, ObjectIconDescription* out) {
  ObjectIconRequest request{};
  request.object = object;
  request.size = 32;
  request.frame = {Points(1), Points(1), Points(17), Points(14)};
  if (Host().SendObjectMessage(uint32_t(object), TM_OBJECT_GET_ROW_ICON, &request) == 0) return;
  out->mode = uint32_t(request.mode);
  std::memcpy(out->shape, request.shape, sizeof out->shape);
}

void DescribePlugin(ObjectRef object, ObjectIconDescription* out, FixedRect box) {
  const uint32_t code = uint32_t(Host().GetObjectField(object, kFieldPluginType));
  if (IsGuideOrSectionObject(object)) {
    out->mode = kIconStock;
    return;
  }
  switch (code) {
    case FourCC("GrdM"): CenteredFrame(out, box, 11, 11); return;
    case FourCC("CCir"): CenteredFrame(out, box, 13, 13); return;
    case FourCC("Cube"): CubeIcon(out, box); return;
    case FourCC("DIMN"): DimensionIcon(out, box); return;
    case FourCC("Tech"): FixedPointList(out, box, kTechPoints); return;
    case FourCC("NGON"): FixedPointList(out, box, kNgonPoints); return;
    case FourCC("SPIR"): FixedPointList(out, box, kSpiralPoints); return;
    case FourCC("AnGf"):
    case FourCC("CWEB"):
    case FourCC("LmTe"):
    case FourCC("Extr"):
    case FourCC("MACO"):
    case FourCC("effe"):
    case FourCC("pobj"): out->mode = kIconStock; return;
    default: AskOwner(object, out); return;
  }
}

}  // namespace

bool CenterRectInBox(FixedRect* r, FixedRect box) {
  if (r == nullptr) return false;
  const Fixed rh = r->bottom - r->top, rw = r->right - r->left;
  const double bh = FixedToDouble(box.bottom - box.top), bw = FixedToDouble(box.right - box.left);
  const Fixed dy = DoubleToFixed(std::fabs(bh - FixedToDouble(rh)) / 2);
  const Fixed dx = DoubleToFixed(std::fabs(bw - FixedToDouble(rw)) / 2);
  *r = {box.top + dy, box.left + dx, box.top + dy + rh, box.left + dx + rw};
  return true;
}

void DescribeObjectIcon(ObjectRef object, ObjectIconDescription* out, FixedRect box) {
  std::memset(out, 0, sizeof *out);
  switch (Host().GetObjectKind(object)) {
    case kObjectText:
    case kObjectComposite:
    case kObjectGroup: out->mode = kIconStock; break;
    case kObjectLine: CenteredFrame(out, box, 12, 6); break;
    case kObjectRect: CenteredFrame(out, box, 10, 10); break;
    case kObjectRoundRect:
    case kObjectOval:
    case kObjectArc: CenteredFrame(out, box, 9, 11); break;
    case kObjectPolygon: PolygonIcon(out, box); break;
    case kObjectBezier: FixedPointList(out, box, kBezierPoints); break;
    case kObjectPlugin: DescribePlugin(object, out, box); break;
    default: break;
  }
}

}  // namespace lm::sheetdeck
