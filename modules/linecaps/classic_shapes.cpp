#include "classic_shapes.h"

#include <cmath>
#include <vector>

#include "arrowhead_record.h"
#include "item_drawing.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::linecaps {
namespace {

// Points of a pie's arc: enough that a 40-point box shows no corners.
constexpr int kArcSteps = 32;

}  // namespace

ClassicShapes MakeClassicShapes() {
  ClassicShapes out;
  const int32_t types[5] = {kTriangle, kPie, kBarbed, kCircle, kLine};
  for (int i = 0; i < 5; ++i) {
    out.shapes[i].classicType = types[i];
    if (types[i] == kLine) out.shapes[i].witness = 1;
    BuildClassicPolygon(out.shapes[i]);
  }
  return out;
}

void BuildClassicPolygon(ClassicShape& s) {
  const Fixed bottom = s.box.bottom, right = s.box.right, mid = bottom / 2;
  const FixedPoint tip{mid, 0}, upper{0, right}, lower{bottom, right}, back{mid, right}, notch{mid, s.notch};
  std::vector<FixedPoint> points;
  if (s.classicType == kTriangle) {
    points = s.part == kTopHalf      ? std::vector{tip, upper, back, tip}
             : s.part == kBottomHalf ? std::vector{tip, lower, back, tip}
                                     : std::vector{tip, upper, lower, tip};
  } else if (s.classicType == kBarbed) {
    points = s.part == kTopHalf      ? std::vector{tip, upper, notch, tip}
             : s.part == kBottomHalf ? std::vector{tip, lower, notch, tip}
                                     : std::vector{tip, upper, notch, lower, tip};
  }
  s.pointCount = int32_t(points.size());
  for (size_t i = 0; i < points.size(); ++i) s.polygonPoints[i] = points[i];
}

void SetClassicPart(ClassicShape& s, int32_t part) {
  if (s.classicType == kPie && part != s.part) {
    if (part == kFull) {
      if (s.part == kTopHalf) s.pieStart = kTwoPi - s.pieSweep;
      s.pieSweep *= 2;
    } else if (part == kTopHalf) {
      if (s.part == kFull) s.pieSweep /= 2;
      s.pieStart = 0;
    } else if (part == kBottomHalf) {
      if (s.part == kTopHalf) {
        s.pieStart = kTwoPi - s.pieSweep;
      } else {
        s.pieStart = kTwoPi - s.pieSweep / 2;
        s.pieSweep /= 2;
      }
    }
  }
  s.part = part;
  BuildClassicPolygon(s);
}

void DrawClassicShape(const ClassicShape& s) {
  DrawPortProcs& port = Port();
  const int32_t verb = s.hollow ? kVerbFrame : kVerbFillFrame;
  port.SetPenJoin(1);
  if (s.witness) port.DrawLine(&s.witnessLine[0], &s.witnessLine[1]);
  switch (s.classicType) {
    case kPie: {
      // The wedge from the box centre; angles grow counter-clockwise on the
      // page, whose vertical coordinate grows downward.
      port.SetPenJoin(0);
      const double cx = FixedToDouble(s.box.left + s.box.right) / 2, cy = FixedToDouble(s.box.top + s.box.bottom) / 2;
      const double rx = FixedToDouble(s.box.right - s.box.left) / 2, ry = FixedToDouble(s.box.bottom - s.box.top) / 2;
      std::vector<FixedPoint> points{{DoubleToFixed(cy), DoubleToFixed(cx)}};
      for (int i = 0; i <= kArcSteps; ++i) {
        const double a = s.pieStart + s.pieSweep * i / kArcSteps;
        points.push_back({DoubleToFixed(cy - ry * std::sin(a)), DoubleToFixed(cx + rx * std::cos(a))});
      }
      points.push_back(points.front());
      port.DrawPolygon(verb, points.data(), int32_t(points.size()));
      break;
    }
    case kTriangle:
    case kBarbed:
      port.SetPenJoin(0);
      port.DrawPolygon(verb, s.polygonPoints, s.pointCount);
      break;
    case kCircle: port.DrawOval(verb, &s.box); break;
    default: break;  // the line is its witness line
  }
}

MemBlock CaptureClassicShape(const ClassicShape& s, bool startWell) {
  DrawingCapture capture = Host().NewDrawingCapture(0, 3);
  if (capture == nullptr) return nullptr;
  if (Host().BeginDrawingCapture(capture, 1) == 0) {
    Port().ResetPen();
    DrawClassicShape(s);
    Host().EndDrawingCapture(1);
  }
  MemBlock picture = Host().GetCapturedDrawing(capture);
  if (picture == nullptr) return nullptr;
  if (startWell) Host().FlipPictureVertical(picture);
  Host().FlipPictureHorizontal(picture);
  return picture;
}

MemBlock ClassicShapeToArrowhead(const ClassicShape& s, MemBlock picture, bool startWell) {
  FixedRect f{};
  if (picture == nullptr || Host().GetPictureFrame(picture, &f) != 0) return nullptr;
  MemBlock record = NewArrowheadRecord(Host().GetBlockSize(picture));
  if (record == nullptr) return nullptr;
  SetRecordPicture(record, picture);
  ArrowheadPicture header = LoadArrowheadPicture(record);
  header.usePenSize = 1;
  header.usePenInk = s.hollow ? 0 : 1;
  // The host places a picture by its frame's corner, so the offsets are
  // taken from the frame's size: centred on the end for a whole shape, one
  // half on either side of the path.
  const Fixed width = f.right - f.left, height = f.bottom - f.top;
  header.alongOffset = -(width / 2);
  const bool halfShape = s.classicType != kCircle && s.classicType != kLine && s.part != kFull;
  if (!halfShape) {
    header.acrossOffset = -(height / 2);
  } else if (s.part == kTopHalf) {
    header.acrossOffset = startWell ? 0 : -height;
  } else {
    header.acrossOffset = startWell ? -height : 0;
  }
  StoreArrowheadPicture(record, header);
  return record;
}

}  // namespace lm::linecaps
