// Brightness/Contrast: one 256-entry table built from two settings of
// -100..100, mapped over every colour plane (only L of a Lab image), with a
// dialog and live preview.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "brightness_contrast.h"
#include "filter_dialog.h"
#include "filter_protocol.h"
#include "filter_settings.h"
#include "filters.h"
#include "pixelkit/pixel_rows.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {

using pixelkit::MapBytesThroughTable;
namespace {

constexpr int32_t kPiplId = 17020;
constexpr int32_t kVersion = 0x100;
constexpr int32_t kAboutString = 18024;
constexpr int32_t kTitleString = 18025;
constexpr int16_t kDialog = 5241;
enum Item : int32_t { kBrightnessSlider = 101, kBrightnessField = 102, kContrastSlider = 104, kContrastField = 105 };
constexpr DescriptorKey kKeys[] = {{0x89B1, FourCC("brit")}, {0x89B2, FourCC("cont")}};

BrightnessContrastSettings& SettingsOf(FilterRecord& record) {
  return *static_cast<BrightnessContrastSettings*>(record.parameters);
}

void MapBand(int32_t rows, int32_t columns, uint8_t* pixels, int32_t rowBytes, const void* table) {
  MapBytesThroughTable(rows, columns, pixels, rowBytes, pixels, rowBytes, static_cast<const uint8_t*>(table));
}

void Band(const Rect16* band, FilterRecord* record, void*, void*) {
  if (record->imageMode == kModeLab && record->outLoPlane != 0) return;
  PointOperationBand(*band, *record, &MapBand, SettingsOf(*record).table);
}

int16_t Parameters(FilterRecord& record) {
  bool made = false;
  if (const int16_t status = EnsureSettingsBlock(record, sizeof(BrightnessContrastSettings), &made); status != 0) {
    return status;
  }
  BrightnessContrastSettings& s = SettingsOf(record);
  if (!LoadFilterSettings(kPiplId, kVersion, &s, sizeof s)) s.previewOn = 1;
  // Every dialog opens at 0 and 0; only the Preview box is kept.
  s.brightness = s.contrast = 0;
  s.showDialog = 1;
  return 0;
}

int16_t ReadDescriptor(FilterRecord& record) {
  BrightnessContrastSettings& s = SettingsOf(record);
  int32_t values[2] = {s.brightness, s.contrast};
  const int16_t status = ReadDescriptorIntegers(record, kKeys, values);
  s.brightness = int16_t(values[0]);
  s.contrast = int16_t(values[1]);
  return status;
}

int16_t WriteDescriptor(FilterRecord& record) {
  const BrightnessContrastSettings& s = SettingsOf(record);
  const int32_t values[2] = {s.brightness, s.contrast};
  return WriteDescriptorIntegers(record, kKeys, values);
}

// A committed value starts the run, and its preview, again.
int16_t Restart(FilterRecord& record) {
  BrightnessContrastSettings& s = SettingsOf(record);
  const int16_t status = record.hostProc->RunFilter(&BrightnessContrastEntry);
  s.progress = {};
  return status;
}

int32_t DialogProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  FilterRecord& record = *static_cast<FilterRecord*>(Host().GetDialogUserData(window));
  BrightnessContrastSettings& s = SettingsOf(record);
  FilterHostExtension& host = *record.hostProc;
  if (HandleCommonDialogEvent(window, item, code, record, &s.previewOn)) return 1;
  switch (code) {
    case TM_DIALOG_INIT:
      InitUnitSlider(window, kBrightnessSlider, 2, 5);
      InitUnitSlider(window, kContrastSlider, 2, 5);
      InitNumberField(window, kBrightnessField, -100, 100, 1);
      InitNumberField(window, kContrastField, -100, 100, 1);
      Host().InitCheckBoxItem(window, kPreviewItem);
      Host().SetDialogItemValue(window, kBrightnessSlider, s.brightness / 200.0 + 0.5);
      Host().SetDialogItemValue(window, kBrightnessField, s.brightness);
      Host().SetDialogItemValue(window, kContrastSlider, s.contrast / 200.0 + 0.5);
      Host().SetDialogItemValue(window, kContrastField, s.contrast);
      Host().SetDialogItemValue(window, kPreviewItem, s.previewOn);
      if (s.previewOn) host.RefreshPreview(1);
      return 1;
    case TM_DIALOG_CHANGED: {
      const bool slider = item == kBrightnessSlider || item == kContrastSlider;
      if (!slider && item != kBrightnessField && item != kContrastField) return 0;
      host.RestartPreview();
      const double value = Host().GetDialogItemValue(window, item);
      const double setting = slider ? (value - 0.5) * 200 : value;
      const bool brightness = item == kBrightnessSlider || item == kBrightnessField;
      (brightness ? s.brightness : s.contrast) = int16_t(std::trunc(setting));
      const int32_t partner = slider ? item + 1 : item - 1;
      Host().SetDialogItemValue(window, partner, slider ? setting : setting / 200 + 0.5);
      Host().UpdateDialogItem(window, partner);
      BuildBrightnessContrastTable(s.brightness, s.contrast, s.table);
      return 1;
    }
    case TM_DIALOG_ITEM_HIT:
      if (item != kBrightnessSlider && item != kBrightnessField && item != kContrastSlider && item != kContrastField) {
        return 0;
      }
      if (const int16_t status = Restart(record); status != 0) EndFilterDialog(window, status);
      return 1;
    default: return 0;
  }
}

int16_t Start(FilterRecord& record) {
  BrightnessContrastSettings& s = SettingsOf(record);
  if (const int16_t status = ReadDescriptor(record); status != 0) return status;
  BuildBrightnessContrastTable(s.brightness, s.contrast, s.table);
  if (const int16_t status = Restart(record); status != 0) return status;
  const int32_t total = Area(record.filterRect) * record.planes;
  if (s.showDialog) {
    s.showDialog = 0;
    // What the block held before the dialog, for a dialog that is not ended with OK.
    const BrightnessContrastSettings before = s;
    const int16_t code = RunFilterDialog(kDialog, kTitleString, &DialogProc, &record);
    if (code != 0) {
      SettingsOf(record) = before;
      return code;
    }
    SaveFilterSettings(kPiplId, kVersion, &s, sizeof s);
    s.progress = {0, total - s.progress.done};
  } else {
    s.progress.total = total;
  }
  return WriteDescriptor(record);
}

int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
  uint32_t size = 0;
  const uint8_t* block = ParameterBlock(data, &size);
  if (block == nullptr || size != 4 || record.parameters == nullptr) return 0;
  BrightnessContrastSettings& s = SettingsOf(record);
  std::memcpy(&s.brightness, block, 2);
  std::memcpy(&s.contrast, block + 2, 2);
  return WriteDescriptor(record);
}

}  // namespace

void BuildBrightnessContrastTable(int32_t b, int32_t c, uint8_t* table) {
  constexpr double k = 0.7853981633974475;
  auto clamp = [](double v) { return uint8_t(std::clamp<double>(v, 0, 255)); };
  if (c >= 100) {
    const int32_t t = std::clamp(128 - b, 0, 256);
    for (int32_t i = 0; i < 256; ++i) table[i] = i < t ? 0 : 255;
    return;
  }
  const double slope = std::tan((c / 100.0 + 1) * k);
  if (c >= 0) {
    const double offset = std::trunc((1 - slope) * 128);
    for (int32_t i = 0; i < 256; ++i) table[i] = clamp(std::trunc((i + b) * slope) + offset);
  } else {
    const double offset = std::trunc((1 - slope) * 128) + b;
    for (int32_t i = 0; i < 256; ++i) table[i] = clamp(std::trunc(i * slope) + offset);
  }
}

void BrightnessContrastEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  static constexpr FilterSteps kSteps{
      kAboutString,
      &Parameters,
      [](FilterRecord& r) { SettingsOf(r).showDialog = 0; },
      &Start,
      &PassStartFirstPlane,
      [](FilterRecord& r) {
        const PassShape shape{0, PlaneRule::kColourOnly, &Band, nullptr, true};
        return PassContinue(r, shape, SettingsOf(r).progress);
      },
      &SetParameterBlock,
  };
  AnswerFilterSelector(kSteps, selector, record, data, result);
}

}  // namespace lm::pixelfx
