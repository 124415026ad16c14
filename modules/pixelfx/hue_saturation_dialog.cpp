// Hue/Saturation's dialog: the band radios with their colour swatches, a
// slider and a field each for hue, saturation and lightness (of the band,
// or of Colorize), the colour wheel run through the adjustment, Load and
// Save of ".AHU" files and the live preview.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "filter_dialog.h"
#include "hue_saturation.h"
#include "pixel_display.h"
#include "pixelkit/colour_conversions.h"
#include "sdk/fourcc.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_mode_service.h"
#include "sdk/tool_string.h"
#include "settings_file.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kHueSaturationDialog = 5254, kHueSaturationLabDialog = 5955;
constexpr int32_t kHueSaturationTitle = 18061;
constexpr int32_t kAhuFilterText = 18099, kAhuLoadPrompt = 18094, kAhuSavePrompt = 18095;
constexpr int32_t kAhuLoadFailed = 18122, kAhuSaveFailed = 18123;
enum HueSaturationItem : int32_t {
  kMasterRadio = 100,
  kFirstSwatch = 107,
  kHueSlider = 200,
  kColorizeBox = 300,
  kHueWheel = 301,
  kLoadSettings = 1001,
  kSaveSettings = 1002,
};

struct HueDialog {
  FilterRecord* record;
  MemBlock wheel = nullptr;     // the wheel's own colours
  MemBlock adjusted = nullptr;  // the same run through the adjustment
  int32_t rows = 0, columns = 0;
};

bool IsLab(const FilterRecord& record) { return record.imageMode == kModeLab; }
// Lab shows no Reds and no Cyans.
bool ShowsBand(const FilterRecord& record, int32_t band) { return !IsLab(record) || (band != 1 && band != 4); }

// The three quantities: hue, saturation, lightness (items 200, 210, 220 and the fields after them).
enum Quantity : int32_t { kHue, kSaturation, kLightness };
struct Scale {
  double span, origin;  // slider = v / span + origin
  bool percent;         // the field shows v x 100 / 255
  int32_t low, high;    // the field's range
};
Scale ScaleOf(const HueSaturationSettings& s, int16_t imageMode, Quantity q) {
  if (q == kHue) {
    const int32_t limit = s.colorize ? 180 : BandHueLimit(s.band, imageMode);
    return {2.0 * limit, 0.5, false, -limit, limit};
  }
  if (q == kSaturation && s.colorize) return {255, 0, true, 0, 100};
  return {510, 0.5, true, -100, 100};
}
int16_t& ValueOf(HueSaturationSettings& s, Quantity q) {
  if (s.colorize) return q == kHue ? s.colorizeHue : q == kSaturation ? s.colorizeSaturation : s.colorizeLightness;
  HslShift& band = s.bands[s.band];
  return q == kHue ? band.hue : q == kSaturation ? band.saturation : band.lightness;
}
double FieldOf(int16_t v, const Scale& k) { return k.percent ? v * 100 / 255 : v; }

void ShowQuantity(DialogWindow* window, FilterRecord& record, Quantity q, int32_t except) {
  HueSaturationSettings& s = HueSaturationOf(record);
  const Scale k = ScaleOf(s, record.imageMode, q);
  const int32_t slider = kHueSlider + 10 * q, field = slider + 1;
  const int16_t v = ValueOf(s, q);
  Host().SetDialogItemRange(window, field, k.low, k.high);
  if (except != slider) Host().SetDialogItemValue(window, slider, v / k.span + k.origin);
  if (except != field) Host().SetDialogItemValue(window, field, FieldOf(v, k));
}

void ShowBandControls(DialogWindow* window, FilterRecord& record) {
  const HueSaturationSettings& s = HueSaturationOf(record);
  for (int32_t band = 0; band < kHueBands; ++band) {
    if (!ShowsBand(record, band)) continue;
    Host().SetDialogItemValue(window, kMasterRadio + band, band == s.band ? 1 : 0);
    if (s.colorize) {
      Host().DisableDialogItem(window, kMasterRadio + band);
    } else {
      Host().EnableDialogItem(window, kMasterRadio + band);
    }
  }
  Host().SetDialogItemValue(window, kColorizeBox, s.colorize ? 1 : 0);
  for (Quantity q : {kHue, kSaturation, kLightness}) ShowQuantity(window, record, q, 0);
}

void RedrawColours(DialogWindow* window, const FilterRecord& record) {
  for (int32_t band = 1; band < kHueBands; ++band)
    if (ShowsBand(record, band)) Host().InvalidateDialogItem(window, kFirstSwatch + band - 1);
  Host().InvalidateDialogItem(window, kHueWheel);
  Host().UpdateDialogItem(window, 0);
}

void InitHueSaturationDialog(HueDialog& dialog, DialogWindow* window) {
  FilterRecord& record = *dialog.record;
  for (Quantity q : {kHue, kSaturation, kLightness}) {
    InitUnitSlider(window, kHueSlider + 10 * q, 2, 5);
    InitNumberField(window, kHueSlider + 10 * q + 1, q == kHue ? -180 : -100, q == kHue ? 180 : 100, 1);
  }
  Host().InitCheckBoxItem(window, kColorizeBox);
  for (int32_t band = 0; band < kHueBands; ++band) {
    if (!ShowsBand(record, band)) continue;
    Host().InitRadioButtonItem(window, kMasterRadio + band);
    if (band > 0) Host().InitUserDrawnItem(window, kFirstSwatch + band - 1);
  }
  Host().InitUserDrawnItem(window, kHueWheel);
  Host().InitPushButtonItem(window, kLoadSettings);
  Host().InitPushButtonItem(window, kSaveSettings);
  ShowBandControls(window, record);
  InitPreviewBox(window, record, HueSaturationOf(record).previewOn);
}

bool HueSaturationChanged(HueDialog& dialog, DialogWindow* window, int32_t item) {
  if (item < kHueSlider || item > kHueSlider + 21 || item % 10 > 1) return false;
  FilterRecord& record = *dialog.record;
  HueSaturationSettings& s = HueSaturationOf(record);
  record.hostProc->RestartPreview();
  const Quantity q = Quantity((item - kHueSlider) / 10);
  const Scale k = ScaleOf(s, record.imageMode, q);
  const double value = Host().GetDialogItemValue(window, item);
  const bool slider = item % 10 == 0;
  const double v =
      slider ? std::trunc((value - k.origin) * k.span) : std::trunc(k.percent ? value * 255 / 100 + 0.5 : value);
  const int32_t limit = int32_t(k.percent ? k.high * 255 / 100 : k.high);
  ValueOf(s, q) = int16_t(std::clamp<double>(v, k.low < 0 ? -limit : 0, limit));
  ShowQuantity(window, record, q, item);
  BuildHueShiftTable(s, record.imageMode);
  RedrawColours(window, record);
  return true;
}

void SelectBand(HueDialog& dialog, DialogWindow* window, int32_t band) {
  HueSaturationSettings& s = HueSaturationOf(*dialog.record);
  s.band = int16_t(band);
  ShowBandControls(window, *dialog.record);
  BuildHueShiftTable(s, dialog.record->imageMode);
  RedrawColours(window, *dialog.record);
}

void LoadHueSaturationSettings(HueDialog& dialog, DialogWindow* window) {
  FilterRecord& record = *dialog.record;
  SettingsFileRequest open(kAhuFilterText, kAhuLoadPrompt, ".AHU", FourCC("8BHA"));
  FileSpec chosen = 0;
  if (Services().fileSystem->OpenFileDialog(&open.request, &chosen) != 0) return;
  record.hostProc->RestartPreview();
  HueSaturationSettings& s = HueSaturationOf(record);
  if (const int16_t status = ReadHueSaturationFile(chosen, s, record.imageMode); status != 0) {
    Host().ShowErrorAlert(status, ToolString().FromResource(kAhuLoadFailed), ToolString());
  } else {
    BuildHueShiftTable(s, record.imageMode);
    if (const int16_t rerun = RerunHueSaturation(record); rerun != 0) {
      EndFilterDialog(window, rerun);
    } else {
      ShowBandControls(window, record);
      RedrawColours(window, record);
    }
  }
  Services().fileSystem->DisposeFileSpec(chosen);
}

void SaveHueSaturationSettings(HueDialog& dialog, DialogWindow* window) {
  FilterRecord& record = *dialog.record;
  SettingsFileRequest save(kAhuFilterText, kAhuSavePrompt, ".AHU", FourCC("8BHA"));
  FileSpec chosen = 0;
  if (Services().fileSystem->SaveFileDialog(&save.request, &chosen) != 0) return;
  record.hostProc->RestartPreview();
  if (const int16_t status = WriteHueSaturationFile(chosen, HueSaturationOf(record), record.imageMode); status != 0)
    Host().ShowErrorAlert(status, ToolString().FromResource(kAhuSaveFailed), ToolString());
  if (const int16_t rerun = RerunHueSaturation(record); rerun != 0) EndFilterDialog(window, rerun);
  Services().fileSystem->DisposeFileSpec(chosen);
}

bool HueSaturationHit(HueDialog& dialog, DialogWindow* window, int32_t item) {
  FilterRecord& record = *dialog.record;
  HueSaturationSettings& s = HueSaturationOf(record);
  if (item >= kHueSlider && item <= kHueSlider + 21 && item % 10 <= 1) {
    if (const int16_t status = RerunHueSaturation(record); status != 0) EndFilterDialog(window, status);
    return true;
  }
  if (item >= kMasterRadio && item < kMasterRadio + kHueBands) {
    SelectBand(dialog, window, item - kMasterRadio);
    return true;
  }
  if (item == kColorizeBox) {
    s.colorize = Host().GetDialogItemValue(window, kColorizeBox) != 0 ? 1 : 0;
    record.hostProc->RestartPreview();
    ShowBandControls(window, record);
    RedrawColours(window, record);
    if (const int16_t status = RerunHueSaturation(record); status != 0) EndFilterDialog(window, status);
    return true;
  }
  if (item == kLoadSettings || item == kSaveSettings) {
    if (Host().CommitDialogEdits(window, 1))
      item == kLoadSettings ? LoadHueSaturationSettings(dialog, window) : SaveHueSaturationSettings(dialog, window);
    return true;
  }
  return false;
}

// One colour through the current adjustment (Lab images: converted to Lab
// and back around it).
void AdjustOne(const FilterRecord& record, const uint8_t* rgb, uint8_t* out) {
  const auto& s = *static_cast<const HueSaturationSettings*>(record.parameters);
  if (!IsLab(record)) {
    AdjustHueSaturation(s, record.imageMode, 1, 1, rgb, 3, out, 3);
    return;
  }
  uint8_t lab[3];
  Services().imageMode->RgbToLab(1, 1, rgb, 3, 3, 1, lab, 3, 3, 1);
  AdjustHueSaturation(s, record.imageMode, 1, 1, lab, 3, lab, 3);
  Services().imageMode->ConvertPixels(1, 1, lab, 3, 3, 1, out, 3, 3, 1);
}

// Colorize off: the band's colour adjusted; on: the colorize colour at a
// lightness of its own for each band (Lab: the band colours colorized).
void DrawSwatch(const FilterRecord& record, int32_t band, const DialogDrawItemRecord& draw) {
  constexpr uint8_t kBandColours[6][3] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},
                                          {0, 255, 255}, {0, 0, 255},   {255, 0, 255}};
  constexpr uint8_t kGreys[6] = {42, 51, 63, 85, 127, 255};
  const auto& s = *static_cast<const HueSaturationSettings*>(record.parameters);
  uint8_t colour[3];
  std::memcpy(colour, kBandColours[band - 1], 3);
  if (s.colorize && !IsLab(record)) std::fill(colour, colour + 3, kGreys[band - 1]);
  uint8_t shown[3];
  AdjustOne(record, colour, shown);
  Host().FrameRectWithColor(draw.target, &draw.rect, nullptr, 1);
  const Rect16 inner{int16_t(draw.rect.top + 1), int16_t(draw.rect.left + 1), int16_t(draw.rect.bottom - 1),
                     int16_t(draw.rect.right - 1)};
  Host().FillRectWithColor(draw.target, &inner, shown, 0);
}

// The wheel's own colours: hue around the centre (counter-clockwise from
// the right), full saturation rising to white at half the radius, then
// paler to the rim; white outside (Lab: the same in hue and chroma).
void DrawHueWheel(uint8_t* pixels, int32_t rows, int32_t columns, bool lab) {
  const double radius = (lab ? 0.45 : 0.9) * std::max(rows, columns);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      const int32_t x = column - columns / 2, y = row - rows / 2;
      const double r = std::sqrt(double(x * x + y * y)) / radius;
      const int16_t hue = int16_t(std::trunc(std::atan2(-y, x) * 360 / 6.28));
      uint8_t* p = pixels + 3 * (ptrdiff_t(row) * columns + column);
      uint16_t out[3] = {255, uint16_t(lab ? 128 : 255), uint16_t(lab ? 128 : 255)};
      if (r <= 1) {
        const int16_t saturation = r < 0.5 ? 255 : int16_t(std::trunc(255 - (r - 0.5) * 510));
        const int16_t lightness = r < 0.5 ? int16_t(std::trunc(r * 400 + 55)) : 255;
        if (lab) {
          pixelkit::LchToLab(hue, saturation, lightness, &out[0], &out[1], &out[2]);
        } else {
          pixelkit::HslToRgb(hue, saturation, uint16_t(lightness), &out[0], &out[1], &out[2]);
        }
      }
      for (int32_t i = 0; i < 3; ++i) p[i] = uint8_t(out[i]);
    }
  }
}

void FreeWheel(HueDialog& dialog) {
  if (dialog.wheel != nullptr) Host().FreeMemBlock(dialog.wheel);
  if (dialog.adjusted != nullptr) Host().FreeMemBlock(dialog.adjusted);
  dialog.wheel = dialog.adjusted = nullptr;
}

void DrawWheel(HueDialog& dialog, const DialogDrawItemRecord& draw) {
  const FilterRecord& record = *dialog.record;
  const int32_t rows = draw.rect.bottom - draw.rect.top - 2, columns = draw.rect.right - draw.rect.left - 2;
  if (rows <= 0 || columns <= 0) return;
  if (dialog.wheel == nullptr) {
    const uint32_t bytes = uint32_t(rows) * uint32_t(columns) * 3;
    dialog.wheel = Host().AllocMemBlock(bytes, 2);
    dialog.adjusted = Host().AllocMemBlock(bytes, 2);
    if (dialog.wheel == nullptr || dialog.adjusted == nullptr) {
      FreeWheel(dialog);
      return;
    }
    dialog.rows = rows;
    dialog.columns = columns;
    DrawHueWheel(static_cast<uint8_t*>(dialog.wheel), rows, columns, IsLab(record));
  }
  const auto& s = *static_cast<const HueSaturationSettings*>(record.parameters);
  auto* adjusted = static_cast<uint8_t*>(dialog.adjusted);
  AdjustHueSaturation(s, record.imageMode, dialog.rows, dialog.columns, static_cast<const uint8_t*>(dialog.wheel),
                      dialog.columns * 3, adjusted, dialog.columns * 3);
  DisplayPixelMap(draw.target, {adjusted, dialog.rows, dialog.columns, dialog.columns * 3, record.imageMode},
                  draw.rect.top + 1, draw.rect.left + 1);
}

const DialogTable<HueDialog> kHueSaturationEvents =
    DialogTable<HueDialog>{}
        .First([](HueDialog& dialog, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, *dialog.record,
                                         &HueSaturationOf(*dialog.record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](HueDialog& dialog, DialogWindow* window, int32_t) {
          InitHueSaturationDialog(dialog, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&HueSaturationChanged)
        .On<TM_DIALOG_ITEM_HIT>(&HueSaturationHit)
        .On<TM_DIALOG_MOUSE_DOWN>([](HueDialog& dialog, DialogWindow* window, int32_t item, const DialogMouseRecord&) {
          const bool swatch = item >= kFirstSwatch && item < kFirstSwatch + 6;
          if (swatch && !HueSaturationOf(*dialog.record).colorize) SelectBand(dialog, window, item - kFirstSwatch + 1);
          return swatch;
        })
        .On<TM_DIALOG_DRAW_ITEM>([](HueDialog& dialog, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
          if (item == kHueWheel) DrawWheel(dialog, draw);
          if (item >= kFirstSwatch && item < kFirstSwatch + 6)
            DrawSwatch(*dialog.record, item - kFirstSwatch + 1, draw);
          return item == kHueWheel || (item >= kFirstSwatch && item < kFirstSwatch + 6);
        });

int32_t HueSaturationDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kHueSaturationEvents.Dispatch(window, item, code, extra);
}

}  // namespace

int16_t RunHueSaturationDialog(FilterRecord& record) {
  HueDialog dialog{&record};
  const int16_t id = IsLab(record) ? kHueSaturationLabDialog : kHueSaturationDialog;
  const int16_t code = RunFilterDialog(id, kHueSaturationTitle, &HueSaturationDialogProc, &dialog);
  FreeWheel(dialog);
  return code;
}

}  // namespace lm::pixelfx
