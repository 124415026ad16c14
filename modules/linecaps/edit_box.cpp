#include "edit_box.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "arrowhead_record.h"
#include "arrowheads.h"
#include "sdk/matrix.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linecaps {
namespace {

double D(Fixed value) { return FixedToDouble(value); }
Fixed F(double value) { return DoubleToFixed(value); }

double Width(const FixedRect& r) { return D(r.right - r.left); }
double Height(const FixedRect& r) { return D(r.bottom - r.top); }

// The selected record's picture: the edited one stretched, and for a start
// arrowhead turned by half a turn.
void StorePicture(ArrowPaletteState& state, MemBlock& record) {
  MemBlock picture = CopyBlock(state.currentPicture);
  if (picture == nullptr) return;
  Matrix scale = kIdentityMatrix;
  scale.m[0] = D(state.stretchX);
  scale.m[4] = D(state.stretchY);
  Host().TransformPicture(picture, &scale);
  if (StartSelected(state)) {
    Host().FlipPictureHorizontal(picture);
    Host().FlipPictureVertical(picture);
  }
  SetRecordPicture(record, picture);
  FreeBlock(picture);
}

void RecomputeStretch(ArrowPaletteState& s) {
  const double m = D(s.magnification);
  const double baseW = Width(s.baseFrame), baseH = Height(s.baseFrame);
  if (baseW > 0) s.stretchX = F(Width(s.editFrame) / m / baseW);
  if (baseH > 0) s.stretchY = F(Height(s.editFrame) / m / baseH);
}

}  // namespace

bool ShowArrowhead(MemBlock record) {
  ArrowPaletteState& s = State();
  FreeBlock(s.currentPicture);
  if (record == nullptr) return false;
  s.currentPicture = CopyArrowheadPicture(record);
  FixedRect f{};
  if (s.currentPicture == nullptr || Host().GetPictureFrame(s.currentPicture, &f) != 0) {
    FreeBlock(s.currentPicture);
    return false;
  }
  const Fixed magnification = s.magnification;
  s.penScale = s.magnification = s.stretchX = s.stretchY = kFixedOne;
  const ArrowheadPicture header = LoadArrowheadPicture(record);
  const Fixed cx = F(BoxCenterH(s)), cy = F(BoxCenterV(s));
  const Fixed fw = f.right - f.left, fh = f.bottom - f.top;
  if (StartSelected(s)) {
    s.editFrame.bottom = cy - header.acrossOffset;
    s.editFrame.right = cx - header.alongOffset;
    s.editFrame.top = s.editFrame.bottom - fh;
    s.editFrame.left = s.editFrame.right - fw;
    // The stored picture is turned; the box shows it the way it points.
    Host().FlipPictureHorizontal(s.currentPicture);
    Host().FlipPictureVertical(s.currentPicture);
    s.axis = cx + header.axisOffset;
  } else {
    s.editFrame.top = cy + header.acrossOffset;
    s.editFrame.left = cx + header.alongOffset;
    s.editFrame.bottom = s.editFrame.top + fh;
    s.editFrame.right = s.editFrame.left + fw;
    s.axis = cx - header.axisOffset;
  }
  s.useSize = header.usePenSize;
  s.useInk = header.usePenInk;
  s.onSegments = header.placeOnSegments != 0 ? 1 : 0;
  s.baseFrame = s.editFrame;
  StoreArrowheadGeometry();
  SetMagnification(magnification);
  return true;
}

void FitArrowheadInBox() {
  ArrowPaletteState& s = State();
  FixedRect f{};
  if (s.currentPicture == nullptr || Host().GetPictureFrame(s.currentPicture, &f) != 0) return;
  const double fw = Width(f), fh = Height(f);
  const double larger = std::max(fw, fh);
  const double boxWidth = s.boxRect[2] - s.boxRect[0];
  const Fixed magnification = larger > 0 ? std::max(F(boxWidth / 4 / larger), kLeastMagnification) : kFixedOne;
  const double cx = BoxCenterH(s), cy = BoxCenterV(s);
  s.editFrame = {F(cy - fh / 2), F(cx - fw / 2), F(cy + fh / 2), F(cx + fw / 2)};
  s.penScale = s.magnification = s.stretchX = s.stretchY = kFixedOne;
  s.baseFrame = s.editFrame;
  s.axis = F(cx);
  StoreArrowheadGeometry();
  SetMagnification(magnification);
}

void StoreArrowheadGeometry() {
  ArrowPaletteState& s = State();
  MemBlock& record = SelectedRecord(s);
  if (record == nullptr || s.currentPicture == nullptr) return;
  const double k = 1.0 / (D(s.penScale) * D(s.magnification));
  const double cx = BoxCenterH(s), cy = BoxCenterV(s);
  double d = cx - D(s.axis);
  double along, across;
  if (StartSelected(s)) {
    along = cx - D(s.editFrame.right);
    across = cy - D(s.editFrame.bottom);
    d = -d;
  } else {
    along = D(s.editFrame.left) - cx;
    across = D(s.editFrame.top) - cy;
  }
  s.axisOffsetShown = F(d * k);
  ArrowheadPicture header = LoadArrowheadPicture(record);
  header.alongOffset = F(along * k);
  header.acrossOffset = F(across * k);
  header.axisOffset = F(d * k);
  StoreArrowheadPicture(record, header);
  StorePicture(s, record);
  if (s.selectedWell & kMirrorBit) MirrorArrowhead();
}

void SetMagnification(Fixed magnification) {
  ArrowPaletteState& s = State();
  if (magnification <= 0) return;
  magnification = std::max(magnification, kLeastMagnification);
  const double r = D(magnification) / D(s.magnification);
  const double cx = BoxCenterH(s), cy = BoxCenterV(s);
  auto about = [r](Fixed side, double c) { return F(c + (D(side) - c) * r); };
  s.editFrame = {about(s.editFrame.top, cy), about(s.editFrame.left, cx), about(s.editFrame.bottom, cy),
                 about(s.editFrame.right, cx)};
  s.axis = about(s.axis, cx);
  s.magnification = magnification;
}

int32_t ArrowHandleHit(FixedPoint point) {
  ArrowPaletteState& s = State();
  const FixedRect& f = s.editFrame;
  const Fixed midH = f.left + (f.right - f.left) / 2;
  const FixedPoint handles[6] = {{f.top, f.left},    {f.top, midH},    {f.top, f.right},
                                 {f.bottom, f.left}, {f.bottom, midH}, {f.bottom, f.right}};
  const Fixed grow = IntToFixed(2) + IntToFixed(2);  // a 4-pixel handle grown by 2 on every side
  for (int32_t i = 0; i < 6; ++i) {
    s.handlePoints[i] = handles[i];
    if (std::abs(point.v - handles[i].v) <= grow && std::abs(point.h - handles[i].h) <= grow) return i + 1;
  }
  if (FixedRound(point.h) == FixedRound(s.axis)) return 8;
  if (point.v >= f.top && point.v <= f.bottom && point.h >= f.left && point.h <= f.right) return 7;
  return 0;
}

void DragArrowHandle(int32_t hit, FixedPoint point, bool alt) {
  ArrowPaletteState& s = State();
  FixedRect f = s.editFrame;
  const Fixed v = point.v, h = point.h;
  // Each resize moves its sides; Alt moves the opposite ones the other way.
  auto moveTop = [&] {
    if (alt) f.bottom -= v - f.top;
    f.top = v;
  };
  auto moveBottom = [&] {
    if (alt) f.top -= v - f.bottom;
    f.bottom = v;
  };
  auto moveLeft = [&] {
    if (alt) f.right -= h - f.left;
    f.left = h;
  };
  auto moveRight = [&] {
    if (alt) f.left -= h - f.right;
    f.right = h;
  };
  const bool topHandle = hit >= 1 && hit <= 3, bottomHandle = hit >= 4 && hit <= 6;
  const bool leftHandle = hit == 1 || hit == 4, rightHandle = hit == 3 || hit == 6;
  if ((topHandle && v >= f.bottom) || (bottomHandle && v <= f.top) || (leftHandle && h >= f.right) ||
      (rightHandle && h <= f.left)) {
    return;  // the frame would turn inside out
  }
  if (topHandle) moveTop();
  if (bottomHandle) moveBottom();
  if (leftHandle) moveLeft();
  if (rightHandle) moveRight();
  if (hit == 7) {
    const Fixed dv = v - s.lastMouse.v, dh = h - s.lastMouse.h;
    f = {f.top + dv, f.left + dh, f.bottom + dv, f.right + dh};
    if (alt) {
      // Snaps the centre or an edge onto the path's line and end point.
      const double cx = BoxCenterH(s), cy = BoxCenterV(s), m = D(s.magnification);
      const double hh = Height(f) / 2, hw = Width(f) / 2;
      const double dy = std::fabs(D(v) - cy) < hh / m ? 0 : (D(v) < cy ? -hh : hh);
      const double dx = std::fabs(D(h) - cx) < hw / m ? 0 : (D(h) < cx ? -hw : hw);
      f = {F(cy - hh + dy), F(cx - hw + dx), F(cy + hh + dy), F(cx + hw + dx)};
    }
    s.lastMouse = point;
  }
  if (hit == 8) s.axis = h;
  if (f.top >= f.bottom || f.left >= f.right) return;
  s.editFrame = f;
  RecomputeStretch(s);
  StoreArrowheadGeometry();
}

bool RunArrowOption(int32_t item) {
  ArrowPaletteState& s = State();
  if (item < 180 || item > 187 || s.currentPicture == nullptr) return false;
  MemBlock record = SelectedRecord(s);
  const double cx = BoxCenterH(s), cy = BoxCenterV(s);
  FixedRect& f = s.editFrame;
  switch (item) {
    case 180:
      s.mirror = !s.mirror;
      s.selectedWell = uint16_t(s.mirror ? (s.selectedWell | kMirrorBit) : (s.selectedWell & ~kMirrorBit));
      StoreArrowheadGeometry();
      return true;
    case 181:
    case 182:
    case 183: {
      int32_t& flag = item == 181 ? s.useInk : item == 182 ? s.useSize : s.onSegments;
      flag = !flag;
      if (record != nullptr) {
        ArrowheadPicture header = LoadArrowheadPicture(record);
        if (item == 181) header.usePenInk = uint8_t(flag);
        if (item == 182) header.usePenSize = uint8_t(flag);
        if (item == 183) header.placeOnSegments = uint32_t(flag);
        StoreArrowheadPicture(record, header);
      }
      break;
    }
    case 184: {
      const double half = Width(f) / 2;
      f.left = F(cx - half), f.right = F(cx + half);
      StoreArrowheadGeometry();
      break;
    }
    case 185: {
      const double half = Height(f) / 2;
      f.top = F(cy - half), f.bottom = F(cy + half);
      StoreArrowheadGeometry();
      break;
    }
    case 186:
      Host().FlipPictureHorizontal(s.currentPicture);
      StoreArrowheadGeometry();
      break;
    case 187:
      Host().FlipPictureVertical(s.currentPicture);
      StoreArrowheadGeometry();
      break;
  }
  if (s.selectedWell & kMirrorBit) MirrorArrowhead();
  return true;
}

std::string MagnificationText(Fixed magnification) {
  const double p = D(magnification) * 100;
  const int decimals = p < 6.25 ? 3 : p < 12.5 ? 2 : p < 25 ? 1 : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.*f%%", decimals, p);
  return text;
}

}  // namespace lm::linecaps
