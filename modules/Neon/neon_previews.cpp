#include "neon_previews.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "neon_draw.h"
#include "neon_record.h"
#include "neon_state.h"
#include "palettekit/item_drawing.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::neon {
namespace {

constexpr RGBColor16 kBlack{0, 0, 0}, kBlue{0, 0, 0xFFFF}, kRed{0xFFFF, 0, 0};

// The current record drawn along a path, as the host would draw an object
// with it, with the previews' rule (no off-screen route, the plain divisor).
void DrawCurrentNeon(const DoublePoint* points, int32_t count, bool curve) {
  NeonState& s = CurrentNeonState();
  if (s.record == nullptr) return;
  s.drawingPreviews = true;
  DrawNeonRecord(points, count, s.record, Host().GetBlockSize(s.record), curve);
  s.drawingPreviews = false;
}

void DrawAcross(int32_t width, double middle) {
  const DoublePoint line[2] = {{0, middle}, {double(width), middle}};
  DrawCurrentNeon(line, 2, false);
}

void SetPenColor(DrawPortProcs& port, RGBColor16 rgb) {
  ColorRecord color{};
  Host().SetColorRGB(&rgb, &color);
  port.SetPortPen(kInkSolid, &color, nullptr);
}

void DrawNibPicture(DrawPortProcs& port) {
  const FixedPoint* p = CurrentNeonState().nibWorking;
  port.ResetPen();
  port.SetPenCap(0);
  port.SetPenSize(1 << 16, 1 << 16);
  SetPenColor(port, kBlack);
  port.DrawPolygon(kVerbFrame, p, 5);
  SetPenColor(port, kBlue);
  port.DrawPolygon(kVerbFrame, p + 5, 8);
  port.DrawPolygon(kVerbFrame, p + 13, 8);
  SetPenColor(port, kRed);
  port.DrawPolygon(kVerbFrame, p + 21, 5);
  const FixedPoint centre{(p[0].v + p[2].v) / 2, (p[0].h + p[2].h) / 2};
  port.DrawLine(&centre, &p[21]);
  const Fixed radius = 3 << 16;
  const FixedRect circle{centre.v - radius, centre.h - radius, centre.v + radius, centre.h + radius};
  port.DrawOval(kVerbFrame, &circle);
}

}  // namespace

void DrawStrokePreview(void* target, const Rect16& rect) {
  if (Host().HasActiveDocument() == 0 || CurrentNeonState().record == nullptr) return;
  palettekit::DrawItemOffscreen(target, rect, [](DrawPortProcs& port, int32_t width, int32_t height) {
    NeonState& s = CurrentNeonState();
    port.ResetPen();
    if (s.calligraphic || Header(s.record)->cap > 2) {
      constexpr size_t kSamplePoints = std::extent_v<decltype(NeonState::sample)>;
      DoublePoint curve[kSamplePoints];
      std::transform(std::begin(s.sample), std::end(s.sample), curve, [](const FixedPoint& p) {
        return DoublePoint{FixedToDouble(p.h), FixedToDouble(p.v)};
      });
      DrawCurrentNeon(curve, int32_t(kSamplePoints), true);
    } else {
      DrawAcross(width, height / 2.0);
    }
  });
}

void DrawNibPreview(void* target, const Rect16& rect) {
  if (Host().HasActiveDocument() == 0 || CurrentNeonState().record == nullptr) return;
  palettekit::DrawItemOffscreen(target, rect, [](DrawPortProcs& port, int32_t width, int32_t height) {
    const NeonState& s = CurrentNeonState();
    if (s.calligraphic) {
      DrawNibPicture(port);
      return;
    }
    // The line at the preview zoom still spans the item.
    const Fixed zoom = s.zoom > 0 ? s.zoom : 1 << 16;
    port.SetPortScale(zoom, zoom);
    const double z = FixedToDouble(zoom);
    port.ResetPen();
    DrawAcross(int32_t(width / z + 1), height / (2 * z));
    port.SetPortScale(1 << 16, 1 << 16);
  });
}

}  // namespace lm::neon
