// Invert, Solarize and Desaturate: point filters without settings or
// dialog. Invert and Solarize work plane by plane on the colour planes;
// Desaturate takes the interleaved colour planes in one step and keeps the
// image's mode.
#include "filter_base.h"
#include "pixelkit/accelerated.h"
#include "pixelkit/colour_conversions.h"
#include "pixelkit/mask_bits.h"
#include "pixelkit/pixel_rows.h"
#include "platform/recorded.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

void InvertInPlace(int32_t rows, int32_t columns, uint8_t* pixels, int32_t rowBytes, const void*) {
  Services().pixelOps->InvertPixels(rows, columns, pixels, rowBytes);
}

// A bitmap's band starts at a bit of its first byte: the band's left edge.
void InvertBand(const Rect16* band, FilterRecord* record, void*, void*) {
  const int32_t rows = band->bottom - band->top, columns = band->right - band->left;
  if (rows <= 0 || columns <= 0) return;
  if (record->imageMode != kModeBitmap) {
    PointOperationBand(*band, *record, &InvertInPlace, nullptr);
    return;
  }
  const auto* in = static_cast<const uint8_t*>(record->inData) + (band->top - record->inRect.top) * record->inRowBytes +
                   (band->left - record->inRect.left) / 8;
  auto* out = static_cast<uint8_t*>(record->outData) + (band->top - record->outRect.top) * record->outRowBytes +
              (band->left - record->outRect.left) / 8;
  pixelkit::CopyMaskBits(rows, columns, in, record->inRowBytes, record->inRect.left, out, record->outRowBytes,
                         band->left);
  pixelkit::InvertMaskBits(rows, columns, out, record->outRowBytes, band->left);
}

// v of 128 or more (the top bit) becomes 255 - v; the host's accelerated
// form is offered the work first.
void SolarizeInPlace(int32_t rows, int32_t columns, uint8_t* pixels, int32_t rowBytes, const void*) {
  if (pixelkit::DoneByHost(&AcceleratorService::SolarizePixels, rows, columns, pixels, rowBytes, pixels, rowBytes))
    return;
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = pixels + ptrdiff_t(r) * rowBytes;
    // A select rather than a conditional store, so that the loop vectorises.
    for (int32_t c = 0; c < columns; ++c) row[c] = (row[c] & 0x80) != 0 ? uint8_t(255 - row[c]) : row[c];
  }
}

void SolarizeBand(const Rect16* band, FilterRecord* record, void*, void*) {
  PointOperationBand(*band, *record, &SolarizeInPlace, nullptr);
}

// One point filter plane by plane over the colour planes, with its own
// progress counters.
template <int32_t kId, int32_t kTitle, FilterBandProc kBand>
struct PlanePointFilter {
  static constexpr int32_t kPiplId = kId;
  static constexpr int32_t kAboutString = kTitle;
  static constexpr bool kAnswersQuery = true;
  static constexpr PassShape kPass{0, PlaneRule::kColourOnly, kBand, nullptr, false};
  static inline Progress progress;

  static int16_t Start(FilterRecord& record) {
    const int16_t status = record.hostProc->RunFilter(&FilterEntryOf<PlanePointFilter>);
    progress = {0, Area(record.filterRect) * PlaneLimit(record, PlaneRule::kColourOnly)};
    return status;
  }
};

using Invert = PlanePointFilter<16900, 18063, &InvertBand>;
using Solarize = PlanePointFilter<16400, 18083, &SolarizeBand>;

// RGB and CMYK: (largest + smallest) / 2 in the first three components;
// Lab: L kept, a and b neutral.
void DesaturateBand(const Rect16* band, FilterRecord* record, void*, void*) {
  const int32_t rows = band->bottom - band->top, columns = band->right - band->left;
  if (rows <= 0 || columns <= 0) return;
  const int32_t n = record->imageMode == kModeCMYK ? 4 : 3;
  const uint8_t* in = BandInput(*record, *band, n);
  uint8_t* out = BandOutput(*record, *band, n);
  switch (record->imageMode) {
    case kModeRGB: pixelkit::DesaturateRgb(rows, columns, in, record->inRowBytes, out, record->outRowBytes); return;
    case kModeCMYK: pixelkit::DesaturateCmyk(rows, columns, in, record->inRowBytes, out, record->outRowBytes); return;
    case kModeLab:
      pixelkit::CopyPixelRows(rows, columns, in, record->inRowBytes, 3, out, record->outRowBytes, 3);
      for (int32_t plane = 1; plane < 3; ++plane)
        Services().pixelOps->FillPixels(rows, columns, out + plane, record->outRowBytes, 3, 128);
      return;
    default: return;
  }
}

struct Desaturate {
  static constexpr int32_t kPiplId = 17200;
  static constexpr int32_t kAboutString = 18043;
  static constexpr bool kAnswersQuery = true;

  // The PiPL offers HSL and HSB, which have no gray to keep: the user hears
  // the beep and the run is refused rather than reported done unchanged.
  static int16_t Start(FilterRecord& record) {
    if (record.imageMode != kModeRGB && record.imageMode != kModeCMYK && record.imageMode != kModeLab) {
      platform::MessageBeep(0);
      return kFilterBadMode;
    }
    return record.hostProc->RunFilter(&FilterEntryOf<Desaturate>);
  }
  static int16_t PassStart(FilterRecord& record) {
    record.outLoPlane = 0;
    record.outHiPlane = record.imageMode == kModeCMYK ? 3 : 2;
    return 0;
  }
  static int16_t PassContinue(FilterRecord& record) { return SingleStepPass(record, &DesaturateBand); }
};

const bool kPointFiltersListed = ListFilter<Invert>() && ListFilter<Solarize>() && ListFilter<Desaturate>();

}  // namespace
}  // namespace lm::pixelfx
