// Threshold: every pixel black or white by its gray level against one level
// the user picks on the image's gray histogram (slider, field, a press or
// drag in the graph, or Auto, which halves the pixels). Colour images are
// converted to gray first; every colour plane gets the same black or white.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "filter_base.h"
#include "filter_dialog.h"
#include "histogram_drag.h"
#include "histogram_graph.h"
#include "mattekit/matte.h"
#include "pixelkit/pixel_rows.h"
#include "sdk/fourcc.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"
#include "work_buffer.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kThresholdTitleString = 18087;
constexpr int16_t kThresholdDialog = 5243;
constexpr int32_t kThresholdCursor = 5008;
enum ThresholdItem : int32_t { kSlider = 100, kField = 101, kThresholdGraph = 200, kThresholdAuto = 201 };
constexpr DescriptorKey kThresholdKeys[] = {{0x8ACE, FourCC("tres")}};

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
WorkBuffer gWork;

struct ThresholdDialog {
  FilterRecord* record;
  HistogramRecord histogram;
};

ThresholdSettings& SettingsOf(FilterRecord& record) { return *static_cast<ThresholdSettings*>(record.parameters); }

int16_t RestartRun(FilterRecord& record);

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

int16_t StartThresholdPass(FilterRecord& record) {
  record.outLoPlane = 0;
  record.outHiPlane = record.imageMode == kModeRGB ? 2 : record.imageMode == kModeCMYK ? 3 : 0;
  return 0;
}

int16_t ContinueThresholdPass(FilterRecord& record) {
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

int16_t StartThreshold(FilterRecord& record);

struct Threshold {
  static constexpr int32_t kPiplId = 16910;
  static constexpr int32_t kAboutString = 18086;
  using Settings = ThresholdSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.level = 128;
    s.previewOn = 1;
  }
  static int16_t Start(FilterRecord& record) { return StartThreshold(record); }
  static int16_t PassStart(FilterRecord& record) { return StartThresholdPass(record); }
  static int16_t PassContinue(FilterRecord& record) { return ContinueThresholdPass(record); }
  static void Finish() { FreeWorkBuffer(gWork); }
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 2);
    if (block == nullptr) return 0;
    SettingsOf(record).level = block[0];
    return WriteDescriptorFields(record, kThresholdKeys, SettingsOf(record).level);
  }
};
const bool kThresholdListed = ListFilter<Threshold>();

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
                      kThresholdGraph,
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

void InitThresholdDialog(ThresholdDialog& dialog, DialogWindow* window) {
  InitUnitSlider(window, kSlider, 4, 10);
  InitNumberField(window, kField, 1, 254, 1);
  Host().SetDialogItemRange(window, kField, 1, 255);
  Host().InitUserDrawnItem(window, kThresholdGraph);
  Host().InitPushButtonItem(window, kThresholdAuto);
  ThresholdSettings& s = SettingsOf(*dialog.record);
  Host().InitCheckBoxItem(window, kPreviewItem);
  ShowLevel(window, s.level);
  Host().SetDialogItemValue(window, kPreviewItem, s.previewOn);
  if (s.previewOn) dialog.record->hostProc->RefreshPreview(1);
}

bool ThresholdLevelChanged(ThresholdDialog& dialog, DialogWindow* window, int32_t item) {
  if (item != kSlider && item != kField) return false;
  dialog.record->hostProc->RestartPreview();
  ThresholdSettings& s = SettingsOf(*dialog.record);
  if (item == kSlider) {
    s.level = uint8_t(std::clamp(int32_t(std::trunc(Host().GetDialogItemValue(window, kSlider) * 255)), 1, 254));
    Host().SetDialogItemValue(window, kField, s.level);
    Host().UpdateDialogItem(window, kField);
  } else {
    s.level = uint8_t(std::clamp(int32_t(std::trunc(Host().GetDialogItemValue(window, kField))), 1, 255));
    Host().SetDialogItemValue(window, kSlider, s.level / 255.0);
  }
  return true;
}

// A committed level, or Auto's, starts the run again.
bool ThresholdItemHit(ThresholdDialog& dialog, DialogWindow* window, int32_t item) {
  if (item != kSlider && item != kField && item != kThresholdAuto) return false;
  FilterRecord& record = *dialog.record;
  if (item == kThresholdAuto) {
    record.hostProc->RestartPreview();
    SettingsOf(record).level = uint8_t(BalanceLevel(dialog.histogram));
    ShowLevel(window, SettingsOf(record).level);
  }
  if (const int16_t status = RestartRun(record); status != 0) EndFilterDialog(window, status);
  return true;
}

bool DrawThresholdGraph(ThresholdDialog& dialog, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
  if (item != kThresholdGraph) return false;
  const Rect16& r = draw.rect;
  DrawHistogramBars(draw.target, r, {r.left, r.bottom, r.right - r.left - 1, r.bottom - r.top - 1}, dialog.histogram);
  return true;
}

bool PressThresholdGraph(ThresholdDialog& dialog, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
  if (item != kThresholdGraph) return false;
  if (const int16_t status = TrackGraph(window, dialog, press); status != 0) EndFilterDialog(window, status);
  return true;
}

bool ThresholdGraphCursor(ThresholdDialog&, DialogWindow*, int32_t item, uint32_t code) {
  if (item != kThresholdGraph) return false;
  SetItemCursor(code == TM_DIALOG_MOUSE_ENTER ? kThresholdCursor : 0);
  return true;
}

const DialogTable<ThresholdDialog> kThresholdEvents =
    DialogTable<ThresholdDialog>{}
        .First([](ThresholdDialog& dialog, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, *dialog.record, &SettingsOf(*dialog.record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](ThresholdDialog& dialog, DialogWindow* window, int32_t) {
          InitThresholdDialog(dialog, window);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&ThresholdLevelChanged)
        .On<TM_DIALOG_ITEM_HIT>(&ThresholdItemHit)
        .On<TM_DIALOG_DRAW_ITEM>(&DrawThresholdGraph)
        .On<TM_DIALOG_MOUSE_DOWN>(&PressThresholdGraph)
        .On<TM_DIALOG_MOUSE_ENTER>(&ThresholdGraphCursor)
        .On<TM_DIALOG_MOUSE_LEAVE>(&ThresholdGraphCursor);

int32_t ThresholdDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kThresholdEvents.Dispatch(window, item, code, extra);
}

int16_t RunDialog(FilterRecord& record) {
  auto dialog = std::make_unique<ThresholdDialog>();
  dialog->record = &record;
  if (const int16_t status = GatherGrayHistogram(record, &dialog->histogram, static_cast<uint8_t*>(gWork.block));
      status != 0)
    return status;
  return RunFilterDialog(kThresholdDialog, kThresholdTitleString, &ThresholdDialogProc, dialog.get());
}

int16_t StartThreshold(FilterRecord& record) {
  ThresholdSettings& s = SettingsOf(record);
  if (const int16_t status = ReadDescriptorFields(record, kThresholdKeys, s.level); status != 0) return status;
  if (const int16_t status = ReserveWorkBuffer(gWork, kTileBufferBytes); status != 0) return status;
  if (const int16_t status = StartWithPreviewDialog<Threshold>(record, &RunDialog); status != 0) {
    FreeWorkBuffer(gWork);
    return status;
  }
  // HSL and HSB have no gray to threshold: the run says so instead of writing nothing.
  if (record.imageMode != kModeGray && record.imageMode != kModeRGB && record.imageMode != kModeCMYK &&
      record.imageMode != kModeMultichannel && record.imageMode != kModeDuotone && record.imageMode != kModeLab) {
    FreeWorkBuffer(gWork);
    return kFilterBadMode;
  }
  return WriteDescriptorFields(record, kThresholdKeys, s.level);
}

int16_t RestartRun(FilterRecord& record) { return RerunFilter<Threshold>(record); }

}  // namespace
}  // namespace lm::pixelfx
