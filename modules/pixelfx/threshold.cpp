// Threshold: every pixel black or white by its gray level against one level
// the user picks on the image's gray histogram (slider, field, a press or
// drag in the graph, or Auto, which halves the pixels). Colour images are
// converted to gray first; every colour plane gets the same black or white.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "filter_dialog.h"
#include "filter_protocol.h"
#include "filter_settings.h"
#include "filters.h"
#include "histogram_drag.h"
#include "histogram_graph.h"
#include "mattekit/matte.h"
#include "pixelkit/pixel_rows.h"
#include "platform/cursors.h"
#include "sdk/fourcc.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kPiplId = 16910;
constexpr int32_t kVersion = 0x100;
constexpr int32_t kAboutString = 18086;
constexpr int32_t kTitleString = 18087;
constexpr int16_t kDialog = 5243;
constexpr int32_t kHistogramCursor = 5008;
enum Item : int32_t { kSlider = 100, kField = 101, kGraph = 200, kAuto = 201 };
constexpr DescriptorKey kKeys[] = {{0x8ACE, FourCC("tres")}};

struct ThresholdSettings {
  uint8_t level;
  uint8_t showDialog;
  uint8_t unused[2];
  Progress progress;
  uint32_t previewOn;
};
static_assert(sizeof(ThresholdSettings) == 16);

// The gray bytes of the histogram's 128 x 128 tiles, made at Start and freed
// at Finish. The passes need none: they threshold each pixel's gray as they go.
struct WorkBuffer {
  MemBlock block = nullptr;
  uint32_t size = 0;
};
WorkBuffer gWork;

void FreeWork() {
  if (gWork.block != nullptr) Host().FreeMemBlock(gWork.block);
  gWork = {};
}

// A buffer of at least `bytes`.
int16_t EnsureWork(uint32_t bytes) {
  if (gWork.block != nullptr && gWork.size >= bytes) return 0;
  FreeWork();
  if (const int16_t status = Host().NewMemBlock(&gWork.block, bytes); status != 0) return status;
  gWork.size = bytes;
  return 0;
}

struct ThresholdDialog {
  FilterRecord* record;
  HistogramRecord histogram;
};

ThresholdSettings& SettingsOf(FilterRecord& record) { return *static_cast<ThresholdSettings*>(record.parameters); }

int16_t Parameters(FilterRecord& record) {
  bool made = false;
  if (const int16_t status = EnsureSettingsBlock(record, sizeof(ThresholdSettings), &made); status != 0) {
    return status;
  }
  ThresholdSettings& s = SettingsOf(record);
  if (!LoadFilterSettings(kPiplId, kVersion, &s, sizeof s)) {
    s.level = 128;
    s.previewOn = 1;
  }
  s.showDialog = 1;
  return 0;
}

int16_t RestartRun(FilterRecord& record) {
  const int16_t status = record.hostProc->RunFilter(&ThresholdEntry);
  SettingsOf(record).progress = {};
  return status;
}

void ThresholdInPlace(int32_t rows, int32_t columns, uint8_t* pixels, int32_t rowBytes, const void* level) {
  Services().pixelOps->ThresholdPixels(rows, columns, pixels, rowBytes, pixels, rowBytes,
                                       *static_cast<const uint8_t*>(level));
}

// RGB (3) or CMYK (4) interleaved: the gray of each pixel against the
// level, its black or white written into every colour component (CMYK: into
// black, with no cyan, magenta or yellow) in one pass over the rectangle.
void ThresholdInterleaved(FilterRecord& record, int32_t components, uint8_t level) {
  const Rect16& r = record.outRect;
  const int32_t rows = r.bottom - r.top, columns = r.right - r.left;
  auto* out = static_cast<uint8_t*>(record.outData);
  const uint8_t* source = static_cast<const uint8_t*>(record.inData);
  int32_t sourceRowBytes = record.inRowBytes;
  Channel* transparency = TransparencyForColourWork(record.hostProc->image);
  if (transparency != nullptr &&
      mattekit::UnmatteFromWhite(transparency, r, components, source, sourceRowBytes, out, record.outRowBytes) == 0) {
    source = out;
    sourceRowBytes = record.outRowBytes;
  } else {
    transparency = nullptr;
  }
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* in = source + ptrdiff_t(row) * sourceRowBytes;
    uint8_t* o = out + ptrdiff_t(row) * record.outRowBytes;
    if (components == 3) {
      for (int32_t c = 0; c < columns; ++c, in += 3, o += 3)
        o[0] = o[1] = o[2] = pixelkit::RgbGray(in[0], in[1], in[2]) >= level ? 255 : 0;
    } else {
      for (int32_t c = 0; c < columns; ++c, in += 4, o += 4) {
        const uint8_t black = pixelkit::CmykGray(in[0], in[1], in[2], in[3]) >= level ? 255 : 0;
        o[0] = o[1] = o[2] = 255;
        o[3] = black;
      }
    }
  }
  if (transparency != nullptr)
    mattekit::MatteOverWhite(transparency, r, components, out, record.outRowBytes, out, record.outRowBytes);
}

int16_t ThresholdStep(FilterRecord& record, uint8_t level) {
  const Rect16& r = record.outRect;
  const int32_t rows = r.bottom - r.top, columns = r.right - r.left;
  const auto* in = static_cast<const uint8_t*>(record.inData);
  auto* out = static_cast<uint8_t*>(record.outData);
  switch (record.imageMode) {
    case kModeGray: PointOperationBand(r, record, &ThresholdInPlace, &level); return 0;
    case kModeRGB:
    case kModeCMYK: ThresholdInterleaved(record, record.imageMode == kModeRGB ? 3 : 4, level); return 0;
    case kModeMultichannel:
    case kModeDuotone:
      Services().pixelOps->ThresholdPixels(rows, columns, in, record.inRowBytes, out, record.outRowBytes, level);
      return 0;
    case kModeLab:
      if (record.outLoPlane == 0) {
        Services().pixelOps->ThresholdPixels(rows, columns, in, record.inRowBytes, out, record.outRowBytes, level);
      } else {
        Services().pixelOps->FillPixels(rows, columns, out, record.outRowBytes, 1, 128);
      }
      return 0;
    default: return 0;
  }
}

int16_t PassStart(FilterRecord& record) {
  record.outLoPlane = 0;
  record.outHiPlane = record.imageMode == kModeRGB ? 2 : record.imageMode == kModeCMYK ? 3 : 0;
  return 0;
}

int16_t PassContinue(FilterRecord& record) {
  ThresholdSettings& s = SettingsOf(record);
  record.outRect = record.hostProc->workRect;
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  record.inRect = record.outRect;
  if (const int16_t status = record.advanceState(); status != 0) return status;
  if (!IsEmpty(record.outRect) && record.inData != nullptr && record.outData != nullptr) {
    if (const int16_t status = ThresholdStep(record, s.level); status != 0) return status;
  }
  const bool interleaved = record.imageMode == kModeRGB || record.imageMode == kModeCMYK;
  record.outLoPlane = int16_t(record.outLoPlane + 1);
  record.outHiPlane = record.outLoPlane;
  int16_t result = 0;
  s.progress.done += Area(record.outRect) * (interleaved ? record.inHiPlane + 1 : 1);
  if (s.progress.total != 0) {
    record.progressProc(s.progress.done, s.progress.total);
    if (record.abortProc()) result = kResultCancelled;
  }
  if (interleaved || record.outLoPlane >= PlaneLimit(record, PlaneRule::kColourOnly)) {
    record.outRect = {};
    record.outLoPlane = record.outHiPlane = 0;
  }
  record.inRect = record.outRect;
  record.inLoPlane = record.outLoPlane;
  record.inHiPlane = record.outHiPlane;
  return result;
}

// The level under a point of the graph: 1..254.
int32_t LevelAtPoint(const Rect16& rect, const Point16& point) {
  const int32_t h = std::clamp<int32_t>(point.h, rect.left, rect.right);
  const int32_t width = std::max(rect.right - rect.left - 1, 1);
  const int32_t level = int32_t(std::trunc((h - rect.left) * 255.0 / width + 0.5));
  return std::clamp(level, 1, 254);
}

void ShowLevel(DialogWindow* window, uint8_t level) {
  Host().SetDialogItemValue(window, kField, level);
  Host().UpdateDialogItem(window, kField);
  Host().SetDialogItemValue(window, kSlider, level / 255.0);
  Host().UpdateDialogItem(window, kSlider);
}

struct GraphDrag {
  DialogWindow* window;
  ThresholdDialog* dialog;
  Rect16 rect;
};

int16_t TrackGraph(DialogWindow* window, ThresholdDialog& dialog, const DialogMouseRecord& press) {
  FilterRecord& record = *dialog.record;
  ThresholdSettings& s = SettingsOf(record);
  record.hostProc->RestartPreview();
  s.level = uint8_t(LevelAtPoint(press.rect, press.point));
  ShowLevel(window, s.level);
  GraphDrag drag{window, &dialog, press.rect};
  PointerDrag pointer{window,
                      kGraph,
                      &record,
                      [](const Point16& point, void* context) {
                        auto& d = *static_cast<GraphDrag*>(context);
                        ThresholdSettings& settings = SettingsOf(*d.dialog->record);
                        const auto level = uint8_t(LevelAtPoint(d.rect, point));
                        if (level == settings.level) return false;
                        settings.level = level;
                        ShowLevel(d.window, level);
                        return true;
                      },
                      [](void* context) { return RestartRun(*static_cast<GraphDrag*>(context)->dialog->record); },
                      &drag,
                      true};
  return TrackPointerDrag(pointer);
}

int32_t DialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  auto& dialog = *static_cast<ThresholdDialog*>(Host().GetDialogUserData(window));
  FilterRecord& record = *dialog.record;
  ThresholdSettings& s = SettingsOf(record);
  FilterHostExtension& host = *record.hostProc;
  if (HandleCommonDialogEvent(window, item, code, record, &s.previewOn)) return 1;
  switch (code) {
    case TM_DIALOG_INIT:
      InitUnitSlider(window, kSlider, 4, 10);
      InitNumberField(window, kField, 1, 254, 1);
      Host().SetDialogItemRange(window, kField, 1, 255);
      Host().InitUserDrawnItem(window, kGraph);
      Host().InitPushButtonItem(window, kAuto);
      Host().InitCheckBoxItem(window, kPreviewItem);
      ShowLevel(window, s.level);
      Host().SetDialogItemValue(window, kPreviewItem, s.previewOn);
      if (s.previewOn) host.RefreshPreview(1);
      return 1;
    case TM_DIALOG_CHANGED:
      if (item != kSlider && item != kField) return 0;
      host.RestartPreview();
      if (item == kSlider) {
        s.level = uint8_t(std::clamp(int32_t(std::trunc(Host().GetDialogItemValue(window, kSlider) * 255)), 1, 254));
        Host().SetDialogItemValue(window, kField, s.level);
        Host().UpdateDialogItem(window, kField);
      } else {
        s.level = uint8_t(std::clamp(int32_t(std::trunc(Host().GetDialogItemValue(window, kField))), 1, 255));
        Host().SetDialogItemValue(window, kSlider, s.level / 255.0);
      }
      return 1;
    case TM_DIALOG_ITEM_HIT: {
      if (item != kSlider && item != kField && item != kAuto) return 0;
      if (item == kAuto) {
        host.RestartPreview();
        s.level = uint8_t(BalanceLevel(dialog.histogram));
        ShowLevel(window, s.level);
      }
      if (const int16_t status = RestartRun(record); status != 0) EndFilterDialog(window, status);
      return 1;
    }
    case TM_DIALOG_DRAW_ITEM: {
      if (item != kGraph || extra == nullptr) return 0;
      const auto& draw = *static_cast<const DialogDrawItemRecord*>(extra);
      const Rect16& r = draw.rect;
      DrawHistogramBars(draw.target, r, {r.left, r.bottom, r.right - r.left - 1, r.bottom - r.top - 1},
                        dialog.histogram);
      return 1;
    }
    case TM_DIALOG_MOUSE_DOWN:
      if (item != kGraph || extra == nullptr) return 0;
      if (const int16_t status = TrackGraph(window, dialog, *static_cast<const DialogMouseRecord*>(extra)); status != 0)
        EndFilterDialog(window, status);
      return 1;
    case TM_DIALOG_MOUSE_ENTER:
    case TM_DIALOG_MOUSE_LEAVE:
      if (item != kGraph) return 0;
      platform::SetCursor(code == TM_DIALOG_MOUSE_ENTER
                              ? platform::LoadCursorA(ModuleInstance, platform::MAKEINTRESOURCEA(kHistogramCursor))
                              : platform::LoadCursorA(nullptr, platform::MAKEINTRESOURCEA(platform::IDC_ARROW)));
      return 1;
    default: return 0;
  }
}

int16_t RunDialog(FilterRecord& record) {
  auto dialog = std::make_unique<ThresholdDialog>();
  dialog->record = &record;
  if (const int16_t status = GatherGrayHistogram(record, &dialog->histogram, static_cast<uint8_t*>(gWork.block));
      status != 0)
    return status;
  return RunFilterDialog(kDialog, kTitleString, &DialogProc, dialog.get());
}

int16_t Start(FilterRecord& record) {
  ThresholdSettings& s = SettingsOf(record);
  int32_t level = s.level;
  if (const int16_t status = ReadDescriptorIntegers(record, kKeys, &level); status != 0) return status;
  s.level = uint8_t(level & 0xFF);
  if (const int16_t status = EnsureWork(kTileBufferBytes); status != 0) return status;
  if (const int16_t status = RestartRun(record); status != 0) {
    FreeWork();
    return status;
  }
  const int32_t total = Area(record.filterRect) * record.planes;
  if (s.showDialog) {
    s.showDialog = 0;
    const ThresholdSettings before = s;
    if (const int16_t code = RunDialog(record); code != 0) {
      FreeWork();
      SettingsOf(record) = before;
      return code;
    }
    SaveFilterSettings(kPiplId, kVersion, &s, sizeof s);
    s.progress = {0, total - s.progress.done};
  } else {
    s.progress.total = total;
  }
  // HSL and HSB have no gray to threshold: the run says so instead of writing nothing.
  if (record.imageMode != kModeGray && record.imageMode != kModeRGB && record.imageMode != kModeCMYK &&
      record.imageMode != kModeMultichannel && record.imageMode != kModeDuotone && record.imageMode != kModeLab) {
    FreeWork();
    return kFilterBadMode;
  }
  const int32_t value = s.level;
  return WriteDescriptorIntegers(record, kKeys, &value);
}

int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
  uint32_t size = 0;
  const uint8_t* block = ParameterBlock(data, &size);
  if (block == nullptr || size != 2 || record.parameters == nullptr) return 0;
  ThresholdSettings& s = SettingsOf(record);
  s.level = block[0];
  const int32_t value = s.level;
  return WriteDescriptorIntegers(record, kKeys, &value);
}

}  // namespace

void ThresholdEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result) {
  static constexpr FilterSteps kSteps{
      kAboutString,
      &Parameters,
      [](FilterRecord& r) { SettingsOf(r).showDialog = 0; },
      &Start,
      &PassStart,
      static_cast<int16_t (*)(FilterRecord&)>(&PassContinue),
      &SetParameterBlock,
      &FreeWork,
  };
  AnswerFilterSelector(kSteps, selector, record, data, result);
}

}  // namespace lm::pixelfx
