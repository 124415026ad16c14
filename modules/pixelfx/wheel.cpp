// Wheel: the filter area replaced by a colour wheel: the hue turns about
// the area's centre, the lightness rises from 55 at the centre to white at
// the inscribed ellipse, and the corners beyond it are white.
#include <algorithm>
#include <cmath>

#include "filter_base.h"
#include "pixelkit/colour_conversions.h"
#include "sdk/messages.h"

namespace lm::pixelfx {
namespace {

// Bytes a pixel of the delivered planes: R, G, B, then the transparency
// (and the CMYK image's black plane before it).
int32_t WheelPixelBytes(const FilterRecord& record) {
  if (record.outTransparencyMask == 0) return 3;
  return record.imageMode == kModeCMYK ? 5 : 4;
}

// One band of the wheel, its geometry from the whole filter rectangle.
void WheelBand(const Rect16* band, FilterRecord* record, void*, void*) {
  const int32_t n = WheelPixelBytes(*record);
  const Rect16& f = record->filterRect;
  const int32_t cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2;
  const double w1 = f.right - f.left + 1, h1 = f.bottom - f.top + 1;
  for (int32_t row = band->top; row < band->bottom; ++row) {
    const uint8_t* in = BandInput(*record, {int16_t(row), band->left, int16_t(row + 1), band->right}, n);
    uint8_t* out = BandOutput(*record, {int16_t(row), band->left, int16_t(row + 1), band->right}, n);
    const int32_t y = row - cy;
    for (int32_t column = band->left; column < band->right; ++column, in += n, out += n) {
      const int32_t x = column - cx;
      const double u = x / w1, v = y / h1, d = std::sqrt(u * u + v * v);
      if (d > 1.0) {
        std::copy(in, in + 3, out);
        std::fill(out + 3, out + n, uint8_t(0));
        continue;
      }
      const auto hue = int16_t(std::trunc(std::atan2(double(-y), double(x)) * 360.0 / 6.28));
      const auto saturation = int16_t(d < 0.5 ? 255 : std::trunc(255.0 - (d - 0.5) * 510.0));
      const auto lightness = uint16_t(d < 0.5 ? std::trunc(d * 400.0 + 55.0) : 255);
      uint16_t r = 0, g = 0, b = 0;
      pixelkit::HslToRgb(hue, saturation, lightness, &r, &g, &b);
      out[0] = uint8_t(r);
      out[1] = uint8_t(g);
      out[2] = uint8_t(b);
      std::fill(out + 3, out + n, uint8_t(255));
    }
  }
}

struct Wheel {
  static constexpr int32_t kPiplId = 16210;
  static constexpr int32_t kAboutString = 18085;
  static constexpr bool kAnswersQuery = true;
  // One pair of counters for the module: the current run's.
  static inline Progress progress;
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) {
    record.outLoPlane = 0;
    record.outHiPlane = 2;
    return 0;
  }
  static int16_t PassContinue(FilterRecord& record);
};

int16_t Wheel::Start(FilterRecord& record) {
  const int16_t status = record.hostProc->StartPreview(&FilterEntryOf<Wheel>);
  progress = {0, Area(record.filterRect)};
  return status;
}

int16_t Wheel::PassContinue(FilterRecord& record) {
  FilterHostExtension& host = *record.hostProc;
  record.outRect = host.renderRect;
  record.inLoPlane = record.outLoPlane = 0;
  if (record.outTransparencyMask != 0) {
    record.outHiPlane = record.outLayerPlanes;
  } else {
    record.outHiPlane = 2;
  }
  record.inHiPlane = record.outHiPlane;
  record.inRect = record.outRect;
  if (const int16_t status = record.advanceState(); status != 0) return status;
  if (DeliveredPixels(record)) {
    Rect16 bands[kFilterMaxBands];
    const int32_t count =
        SplitRectIntoBands(1, std::clamp<int32_t>(host.bandCount, 1, kFilterMaxBands), &record.outRect, bands);
    host.RunBands(int16_t(count), bands, &WheelBand, nullptr);
  }
  int16_t result = 0;
  progress.done += Area(record.outRect);
  if (progress.total != 0) {
    record.progressProc(progress.done, progress.total);
    if (record.abortProc()) result = kResultCancelled;
  }
  record.outRect = record.inRect = {};
  return result;
}

const bool kWheelListed = ListFilter<Wheel>();

}  // namespace
}  // namespace lm::pixelfx
