// Brightness/Contrast: one 256-entry table built from two settings of
// -100..100, mapped over every colour plane (only L of a Lab image), with a
// dialog and live preview (brightness_contrast_dialog.cpp).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "brightness_contrast.h"
#include "filter_base.h"
#include "filters.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/fourcc.h"

namespace lm::pixelfx {
namespace {

constexpr DescriptorKey kBrightnessContrastKeys[] = {{0x89B1, FourCC("brit")}, {0x89B2, FourCC("cont")}};

void MapBrightnessContrastBand(int32_t rows, int32_t columns, uint8_t* pixels, int32_t rowBytes, const void* table) {
  pixelkit::MapBytesThroughTable(rows, columns, pixels, rowBytes, pixels, rowBytes, static_cast<const uint8_t*>(table));
}

void BrightnessContrastBand(const Rect16* band, FilterRecord* record, void*, void*) {
  if (record->imageMode == kModeLab && record->outLoPlane != 0) return;
  PointOperationBand(*band, *record, &MapBrightnessContrastBand, BrightnessContrastOf(*record).table);
}

struct BrightnessContrast {
  static constexpr int32_t kPiplId = 17020;
  static constexpr int32_t kAboutString = 18024;
  using Settings = BrightnessContrastSettings;
  static constexpr int32_t kVersion = 0x100;
  static constexpr PassShape kPass{0, PlaneRule::kColourOnly, &BrightnessContrastBand, nullptr, true};
  // Every dialog opens at 0 and 0; only the Preview box is kept.
  static void Defaults(Settings& s) {
    s.previewOn = 1;
    Stored(s);
  }
  static bool Stored(Settings& s) {
    s.brightness = s.contrast = 0;
    return true;
  }
  static int16_t Start(FilterRecord& record);
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 4);
    if (block == nullptr) return 0;
    Settings& s = BrightnessContrastOf(record);
    std::memcpy(&s.brightness, block, 2);
    std::memcpy(&s.contrast, block + 2, 2);
    return WriteDescriptorFields(record, kBrightnessContrastKeys, s.brightness, s.contrast);
  }
};
const bool kBrightnessContrastListed = ListFilter<BrightnessContrast>();

int16_t BrightnessContrast::Start(FilterRecord& record) {
  Settings& s = BrightnessContrastOf(record);
  if (const int16_t status = ReadDescriptorFields(record, kBrightnessContrastKeys, s.brightness, s.contrast);
      status != 0)
    return status;
  BuildBrightnessContrastTable(s.brightness, s.contrast, s.table);
  if (const int16_t status = StartWithPreviewDialog<BrightnessContrast>(record, &RunBrightnessContrastDialog);
      status != 0)
    return status;
  return WriteDescriptorFields(record, kBrightnessContrastKeys, s.brightness, s.contrast);
}

}  // namespace

BrightnessContrastSettings& BrightnessContrastOf(FilterRecord& record) {
  return *static_cast<BrightnessContrastSettings*>(record.parameters);
}

int16_t RerunBrightnessContrast(FilterRecord& record) { return RerunFilter<BrightnessContrast>(record); }

void BuildBrightnessContrastTable(int32_t b, int32_t c, uint8_t* table) {
  constexpr double k = 0.7853981633974475;
  auto clamp = [](double v) { return uint8_t(std::clamp<double>(v, 0, 255)); };
  if (c >= 100) {
    const int32_t t = std::clamp(128 - b, 0, 256);
    for (int32_t i = 0; i < 256; ++i) table[i] = i < t ? 0 : 255;
    return;
  }
  // k lies just below pi/4, so its tangent is just below 1 and would lower
  // every level by one at contrast 0: there the slope is the identity's.
  const double slope = c == 0 ? 1.0 : std::tan((c / 100.0 + 1) * k);
  if (c >= 0) {
    const double offset = std::trunc((1 - slope) * 128);
    for (int32_t i = 0; i < 256; ++i) table[i] = clamp(std::trunc((i + b) * slope) + offset);
  } else {
    const double offset = std::trunc((1 - slope) * 128) + b;
    for (int32_t i = 0; i < 256; ++i) table[i] = clamp(std::trunc(i * slope) + offset);
  }
}

void BrightnessContrastEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  FilterEntryOf<BrightnessContrast>(selector, record, data, result);
}

}  // namespace lm::pixelfx
