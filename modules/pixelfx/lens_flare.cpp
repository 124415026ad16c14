// Lens Flare: a light source placed in the filter area and the flare a lens
// makes of it, its place typed in pixels or clicked in a thumbnail of the
// image, its size and intensity set by sliders. The flare table is built
// for each parameter change; the thumbnail shows the glows and the ring.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "cell_routines.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "lens_flare.h"
#include "pixel_display.h"
#include "platform/gdi.h"
#include "sdk/image_records.h"
#include "sdk/messages.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kLensFlarePiplId = 18256;
constexpr int16_t kLensFlareDialog = 8050;
constexpr int32_t kLensFlareTitle = 18309;
constexpr int32_t kThumbnailSide = 96;

constexpr DescriptorKey kLensFlareKeys[] = {{35569, 35569, DescriptorType::kDouble},
                                            {35570, 35570, DescriptorType::kDouble},
                                            {35571, 35571, DescriptorType::kDouble},
                                            {35572, 35572, DescriptorType::kDouble}};

LensFlareSettings& LensFlareOf(FilterRecord& record) { return *static_cast<LensFlareSettings*>(record.parameters); }

// The dialog's ranges: a crafted descriptor or block must not ask for more.
bool FlareValuesValid(double zoom, double intensity) {
  return zoom >= 50.0 && zoom <= 150.0 && intensity >= 50.0 && intensity <= 300.0;
}

// The run's flare table (none: every render call answers -1) and the
// dialog's thumbnail of the image.
struct LensFlareRun {
  MemBlock table = nullptr;
  MemBlock thumbnail = nullptr;
  int32_t thumbnailRows = 0, thumbnailColumns = 0;
};
LensFlareRun gLensFlare;

void FreeFlareTable() {
  if (gLensFlare.table != nullptr) Host().FreeMemBlock(gLensFlare.table);
  gLensFlare.table = nullptr;
}

void RebuildFlareTable(FilterRecord& record) {
  FreeFlareTable();
  LensFlareSettings& s = LensFlareOf(record);
  s.progress = {};
  if (Host().NewMemBlock(&gLensFlare.table, sizeof(FlareTable)) != 0) {
    gLensFlare.table = nullptr;
    return;
  }
  BuildFlareTable(s, record.filterRect, *static_cast<FlareTable*>(gLensFlare.table));
}

int16_t RenderLensFlareArea(FilterRecord& record) {
  LensFlareSettings& s = LensFlareOf(record);
  const int32_t planes = RenderedPlanes(record);
  record.outLoPlane = record.inLoPlane = 0;
  record.outHiPlane = record.inHiPlane = int16_t(planes - 1);
  record.outRect = record.inRect = record.hostProc->renderRect;
  int16_t result = record.advanceState();
  if (result == 0 && (record.outData == nullptr || record.inData == nullptr || gLensFlare.table == nullptr))
    result = kFilterDescriptorFailed;
  if (result == 0) {
    RenderLensFlare(record, s, static_cast<const FlareTable*>(gLensFlare.table));
    result = CountRenderProgress(record, s.progress, Area(record.outRect) * planes);
  }
  if (result != 0) FreeFlareTable();
  ClearRenderCall(record, planes);
  return result;
}

int16_t RunLensFlareDialog(FilterRecord& record);

struct LensFlare {
  static constexpr int32_t kPiplId = kLensFlarePiplId;
  static constexpr int32_t kAboutString = 18310;
  using Settings = LensFlareSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s = {};
    s.previewOn = 1;
    s.x = 0.75;
    s.y = 0.25;
    s.zoom = 100.0;
    s.intensity = 100.0;
  }
  static bool Stored(Settings& s) {
    return FlareValuesValid(s.zoom, s.intensity) && s.x >= 0 && s.x <= 1 && s.y >= 0 && s.y <= 1 && s.previewOn <= 1;
  }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) { return PassStartFirstPlane(record); }
  static int16_t PassContinue(FilterRecord& record) { return RenderLensFlareArea(record); }
  static void Finish() { FreeFlareTable(); }
  // The place travels in pixels, the way Start reads it back.
  static int16_t WriteDescriptor(FilterRecord& record) {
    const Settings& s = LensFlareOf(record);
    const Rect16& f = record.filterRect;
    return WriteDescriptorFields(record, kLensFlareKeys, s.x * (f.right - f.left), s.y * (f.bottom - f.top), s.zoom,
                                 s.intensity);
  }
  // {x, y, zoom, intensity} as fractions and per cents; out of the
  // dialog's ranges the block is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 32);
    if (block == nullptr) return 0;
    double values[4];
    std::memcpy(values, block, sizeof values);
    if (!FlareValuesValid(values[2], values[3]) || !(values[0] >= 0 && values[0] <= 1) ||
        !(values[1] >= 0 && values[1] <= 1))
      return 0;
    Settings& s = LensFlareOf(record);
    s.x = values[0], s.y = values[1], s.zoom = values[2], s.intensity = values[3];
    return WriteDescriptor(record);
  }
};
const bool kLensFlareListed = ListFilter<LensFlare>();

// The thumbnail: the image's first three planes scaled to at most 96 x 96,
// three bytes a pixel; black where the host delivers no pixels.
void FillThumbnail(FilterRecord& record) {
  const Rect16 f = record.filterRect;
  const int32_t w = f.right - f.left, h = f.bottom - f.top;
  auto* thumbnail = static_cast<uint8_t*>(gLensFlare.thumbnail);
  const int32_t pw = gLensFlare.thumbnailColumns, ph = gLensFlare.thumbnailRows;
  std::memset(thumbnail, 0, size_t(pw) * size_t(ph) * 3);
  record.inLoPlane = 0;
  record.inHiPlane = int16_t(std::min<int32_t>(2, record.planes - 1));
  record.outLoPlane = record.outHiPlane = 0;
  record.outRect = {};
  record.inRect = f;
  const int32_t planes = record.inHiPlane + 1;
  if (record.advanceState() == 0 && record.inData != nullptr) {
    const double sx = double(w) / pw, sy = double(h) / ph;
    const int32_t columns = std::min(int32_t(std::trunc(w / sx)), pw), rows = std::min(int32_t(std::trunc(h / sy)), ph);
    const auto* in = static_cast<const uint8_t*>(record.inData);
    for (int32_t r = 0; r < rows; ++r) {
      for (int32_t c = 0; c < columns; ++c) {
        const auto v = std::min(int32_t(std::trunc(sy / 2 + r * sy)), h - 1);
        const auto u = std::min(int32_t(std::trunc(sx / 2 + c * sx)), w - 1);
        const uint8_t* pixel = in + int64_t(v) * record.inRowBytes + int64_t(u) * planes;
        for (int q = 0; q < 3; ++q) thumbnail[(int64_t(r) * pw + c) * 3 + q] = pixel[std::min(q, planes - 1)];
      }
    }
  }
  record.inRect = record.outRect = {};
  record.advanceState();
}

void FreeThumbnail() {
  if (gLensFlare.thumbnail != nullptr) Host().FreeMemBlock(gLensFlare.thumbnail);
  gLensFlare.thumbnail = nullptr;
}

int16_t LensFlare::Start(FilterRecord& record) {
  Settings& s = LensFlareOf(record);
  const Rect16 f = record.filterRect;
  const int32_t w = f.right - f.left, h = f.bottom - f.top;
  double values[4] = {s.x * w, s.y * h, s.zoom, s.intensity};
  if (const int16_t status = ReadDescriptorValues(record, kLensFlareKeys, values, true); status != 0) return status;
  if (!FlareValuesValid(values[2], values[3])) return kFilterDescriptorFailed;
  s.x = std::clamp(values[0] / std::max(w, 1), 0.0, 1.0);
  s.y = std::clamp(values[1] / std::max(h, 1), 0.0, 1.0);
  s.zoom = values[2];
  s.intensity = values[3];
  RebuildFlareTable(record);
  if (s.showDialog) {
    const double scale =
        std::min({double(kThumbnailSide) / std::max(w, 1), double(kThumbnailSide) / std::max(h, 1), 1.0});
    gLensFlare.thumbnailColumns = std::max(1, int32_t(std::trunc(w * scale)));
    gLensFlare.thumbnailRows = std::max(1, int32_t(std::trunc(h * scale)));
    if (Host().NewMemBlock(&gLensFlare.thumbnail,
                           uint32_t(gLensFlare.thumbnailColumns * gLensFlare.thumbnailRows * 3)) != 0) {
      gLensFlare.thumbnail = nullptr;
      FreeFlareTable();
      // Not the user's choice: a script must see that memory ran short.
      Host().ShowAlert("Error Creating Preview", "Cancel", "", "");
      return int16_t(kResultOutOfMemory);
    }
    FillThumbnail(record);
  }
  const int16_t status = StartWithPreviewDialog<LensFlare>(record, &RunLensFlareDialog);
  FreeThumbnail();
  if (status != 0) {
    FreeFlareTable();
    return status;
  }
  return WriteDescriptor(record);
}

// The dialog.

constexpr int32_t kXField = 10, kYField = 11, kThumbnailItem = 14, kLensFlarePreviewBox = 17;
constexpr SliderField kFlareZoomItems{12, 13, 50.0, 150.0};
constexpr SliderField kIntensityItems{15, 16, 50.0, 300.0};

void InitLensFlareDialog(FilterRecord& record, DialogWindow* window) {
  LensFlareSettings& s = LensFlareOf(record);
  const Rect16 f = record.filterRect;
  InitNumberField(window, kXField, 0, f.right - f.left, 1);
  InitNumberField(window, kYField, 0, f.bottom - f.top, 1);
  for (const SliderField& pair : {kFlareZoomItems, kIntensityItems}) {
    InitUnitSlider(window, pair.slider, 2, 5);
    InitNumberField(window, pair.field, pair.minimum, pair.maximum, 0.1, 1);
  }
  Host().InitUserDrawnItem(window, kThumbnailItem);
  Host().InitCheckBoxItem(window, kLensFlarePreviewBox);
  Host().SetDialogItemValue(window, kXField, std::trunc(s.x * (f.right - f.left)));
  Host().SetDialogItemValue(window, kYField, std::trunc(s.y * (f.bottom - f.top)));
  ShowSliderField(window, kFlareZoomItems, s.zoom);
  ShowSliderField(window, kIntensityItems, s.intensity);
  Host().SetDialogItemValue(window, kLensFlarePreviewBox, s.previewOn);
  record.hostProc->SetPreviewShown(s.previewOn != 0 ? 1 : 0);
}

// A new flare for the settings: the thumbnail drawn again, the table built
// again and the preview started on it.
void RestartFlare(FilterRecord& record, DialogWindow* window) {
  RedrawItem(window, kThumbnailItem);
  RebuildFlareTable(record);
  if (const int16_t status = RerunFilter<LensFlare>(record); status != 0) EndFilterDialog(window, status);
}

bool LensFlareItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  LensFlareSettings& s = LensFlareOf(record);
  const Rect16 f = record.filterRect;
  if (item == kLensFlarePreviewBox) {
    s.previewOn = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
    record.hostProc->SetPreviewShown(s.previewOn != 0 ? 1 : 0);
    return true;
  }
  if (item == kXField || item == kYField) {
    const double extent = item == kXField ? f.right - f.left : f.bottom - f.top;
    (item == kXField ? s.x : s.y) =
        std::clamp(Host().GetDialogItemValue(window, item) / std::max(extent, 1.0), 0.0, 1.0);
  } else if (IsSliderFieldItem(kFlareZoomItems, item)) {
    s.zoom = std::clamp(SliderFieldChanged(window, kFlareZoomItems, item), 50.0, 150.0);
  } else if (IsSliderFieldItem(kIntensityItems, item)) {
    s.intensity = std::clamp(SliderFieldChanged(window, kIntensityItems, item), 50.0, 300.0);
  } else {
    return false;
  }
  record.hostProc->StopPreview();
  RestartFlare(record, window);
  return true;
}

// The thumbnail with the glows and the ring, centred in the item's frame.
void DrawThumbnail(FilterRecord& record, const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  const Rect16& r = draw.rect;
  platform::SelectObject(dc, platform::GetStockObject(platform::BLACK_PEN));
  platform::SelectObject(dc, platform::GetStockObject(platform::NULL_BRUSH));
  platform::Rectangle(dc, r.left, r.top, r.right - 1, r.bottom - 1);
  const int32_t pw = gLensFlare.thumbnailColumns, ph = gLensFlare.thumbnailRows;
  if (gLensFlare.thumbnail == nullptr) return;
  MemBlock copy = nullptr;
  if (Host().NewMemBlock(&copy, uint32_t(pw * ph * 3)) != 0) return;
  FilterRecord thumb{};
  thumb.filterRect = thumb.inRect = thumb.outRect = {0, 0, int16_t(ph), int16_t(pw)};
  thumb.inHiPlane = thumb.outHiPlane = 2;
  thumb.inData = gLensFlare.thumbnail;
  thumb.outData = copy;
  thumb.inRowBytes = thumb.outRowBytes = pw * 3;
  thumb.parameters = record.parameters;
  RenderLensFlare(thumb, LensFlareOf(record), nullptr);
  DisplayPixelMap(draw.target, {static_cast<const uint8_t*>(copy), ph, pw, pw * 3, kModeRGB},
                  r.top + 1 + (kThumbnailSide - ph) / 2, r.left + 1 + (kThumbnailSide - pw) / 2);
  Host().FreeMemBlock(copy);
}

// A click on the drawn thumbnail places the light there; one in its margin
// changes nothing.
bool PressThumbnail(FilterRecord& record, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
  if (item != kThumbnailItem) return false;
  const int32_t pw = gLensFlare.thumbnailColumns, ph = gLensFlare.thumbnailRows;
  const int32_t iw = press.rect.right - press.rect.left - 2, ih = press.rect.bottom - press.rect.top - 2;
  const double x = double(press.point.h - press.rect.left - (iw - pw) / 2) / pw;
  const double y = double(press.point.v - press.rect.top - (ih - ph) / 2) / ph;
  if (pw <= 0 || ph <= 0 || x < 0 || x > 1 || y < 0 || y > 1) return true;
  record.hostProc->StopPreview();
  LensFlareSettings& s = LensFlareOf(record);
  s.x = x;
  s.y = y;
  const Rect16 f = record.filterRect;
  Host().SetDialogItemValue(window, kXField, (f.right - f.left) * x);
  Host().SetDialogItemValue(window, kYField, (f.bottom - f.top) * y);
  RestartFlare(record, window);
  return true;
}

const DialogTable<FilterRecord> kLensFlareEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &LensFlareOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          InitLensFlareDialog(record, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&LensFlareItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&LensFlareItemChanged)
        .On<TM_DIALOG_DRAW_ITEM>(
            [](FilterRecord& record, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
              if (item != kThumbnailItem) return false;
              DrawThumbnail(record, draw);
              return true;
            })
        .On<TM_DIALOG_MOUSE_DOWN>(&PressThumbnail);

int32_t LensFlareDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kLensFlareEvents.Dispatch(window, item, code, extra);
}

int16_t RunLensFlareDialog(FilterRecord& record) {
  return RunFilterDialog(kLensFlareDialog, kLensFlareTitle, &LensFlareDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
