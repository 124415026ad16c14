// Oil Painting: every pixel replaced by the most common colour of the
// square window about it, judged by luminance: the window is walked row by
// row and the pixel that first brings a luminance to the highest count is
// copied, so flat, brush-like patches appear.
#include <algorithm>
#include <cstring>

#include "cell_routines.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "sdk/messages.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kOilPaintingPiplId = 18252;
constexpr int16_t kOilPaintingDialog = 8010;
constexpr int32_t kOilPaintingTitle = 18301;
constexpr int16_t kSmallestBrush = 3, kLargestBrush = 24;

struct OilPaintingSettings {
  uint32_t showDialog;
  Progress progress;
  uint32_t previewOn;
  int16_t brushSize;  // 3..24; the window's radius is half of it
  uint8_t reserved[2];
};
static_assert(sizeof(OilPaintingSettings) == 20);

constexpr DescriptorKey kOilPaintingKeys[] = {{35554, 35554}};

OilPaintingSettings& OilOf(FilterRecord& record) { return *static_cast<OilPaintingSettings*>(record.parameters); }

bool BrushSizeValid(int64_t size) { return size >= kSmallestBrush && size <= kLargestBrush; }

// One output row: each pixel's window (cut to the input) walked row by row,
// the luminances of the input taken from `lum` (one a pixel, the input's rows).
void PaintRow(const FilterRecord& record, const uint8_t* lum, int32_t lumStride, int32_t y, int32_t r, int32_t planes) {
  const Rect16 in = record.inRect, out = record.outRect;
  const auto* source = static_cast<const uint8_t*>(record.inData);
  uint8_t* target = static_cast<uint8_t*>(record.outData) + int64_t(y - out.top) * record.outRowBytes;
  int32_t counts[256] = {};
  const int32_t top = std::max<int32_t>(y - r, in.top), bottom = std::min<int32_t>(y + r + 1, in.bottom);
  for (int32_t x = out.left; x < out.right; ++x, target += planes) {
    const int32_t left = std::max<int32_t>(x - r, in.left), right = std::min<int32_t>(x + r + 1, in.right);
    int32_t best = 0;
    const uint8_t* chosen = nullptr;
    for (int32_t row = top; row < bottom; ++row) {
      const uint8_t* l = lum + int64_t(row - in.top) * lumStride + (left - in.left);
      for (int32_t column = left; column < right; ++column, ++l) {
        if (++counts[*l] <= best) continue;
        best = counts[*l];
        chosen = source + int64_t(row - in.top) * record.inRowBytes + int64_t(column - in.left) * planes;
      }
    }
    std::memcpy(target, chosen, size_t(planes));
    // The counters emptied by the same walk: cheaper than clearing all 256.
    for (int32_t row = top; row < bottom; ++row) {
      const uint8_t* l = lum + int64_t(row - in.top) * lumStride + (left - in.left);
      for (int32_t column = left; column < right; ++column, ++l) counts[*l] = 0;
    }
  }
}

int16_t RenderOilPainting(FilterRecord& record) {
  OilPaintingSettings& s = OilOf(record);
  const int32_t planes = RenderedPlanes(record), r = s.brushSize / 2;
  auto endCall = [&](int16_t result) {
    ClearRenderCall(record, planes);
    return result;
  };
  record.inLoPlane = record.outLoPlane = 0;
  record.inHiPlane = record.outHiPlane = int16_t(planes - 1);
  record.outRect = record.hostProc->renderRect;
  Rect16 in = record.outRect;
  GrowRect(in, record.filterRect, int16_t(r));
  record.inRect = in;
  if (const int16_t status = record.advanceState(); status != 0) return endCall(status);
  if (record.outData == nullptr || record.inData == nullptr) return endCall(kFilterDescriptorFailed);
  const Rect16 delivered = record.inRect;
  const int32_t width = delivered.right - delivered.left, height = delivered.bottom - delivered.top;
  if (width > 0 && height > 0 && !IsEmpty(record.outRect)) {
    // The input's luminances, once a call: each pixel lies in up to (2r + 1)² windows.
    MemBlock lumBlock = nullptr;
    if (const int16_t status = Host().NewMemBlock(&lumBlock, uint32_t(width) * uint32_t(height)); status != 0)
      return endCall(status);
    auto* lum = static_cast<uint8_t*>(lumBlock);
    const auto* source = static_cast<const uint8_t*>(record.inData);
    for (int32_t row = 0; row < height; ++row)
      for (int32_t column = 0; column < width; ++column)
        lum[int64_t(row) * width + column] = uint8_t(
            PixelLuminance(source + int64_t(row) * record.inRowBytes + int64_t(column) * planes, int16_t(planes)));
    for (int32_t y = record.outRect.top; y < record.outRect.bottom; ++y) PaintRow(record, lum, width, y, r, planes);
    Host().FreeMemBlock(lumBlock);
  }
  return endCall(CountRenderProgress(record, s.progress, Area(record.outRect) * planes));
}

int16_t RunOilPaintingDialog(FilterRecord& record);

struct OilPainting {
  static constexpr int32_t kPiplId = kOilPaintingPiplId;
  static constexpr int32_t kAboutString = 18302;
  using Settings = OilPaintingSettings;
  static constexpr int32_t kVersion = 0x100;
  static void Defaults(Settings& s) {
    s.previewOn = 1;
    s.brushSize = 4;
  }
  // A damaged block (a brush size out of range) gives way to the defaults.
  static bool Stored(Settings& s) { return BrushSizeValid(s.brushSize) && s.previewOn <= 1; }
  static int16_t Start(FilterRecord& record);
  static int16_t PassStart(FilterRecord& record) {
    record.outLoPlane = 0;
    record.outHiPlane = int16_t(RenderedPlanes(record) - 1);
    return 0;
  }
  static int16_t PassContinue(FilterRecord& record) { return RenderOilPainting(record); }
  static int16_t WriteDescriptor(FilterRecord& record) {
    return WriteDescriptorFields(record, kOilPaintingKeys, int32_t(OilOf(record).brushSize));
  }
  // The brush size as one 16-bit value; one out of range is ignored.
  static int16_t SetParameterBlock(FilterRecord& record, const intptr_t* data) {
    const uint8_t* block = ParameterBlockOf(record, data, 2);
    if (block == nullptr) return 0;
    int16_t size = 0;
    std::memcpy(&size, block, 2);
    if (!BrushSizeValid(size)) return 0;
    OilOf(record).brushSize = size;
    return WriteDescriptor(record);
  }
};
const bool kOilPaintingListed = ListFilter<OilPainting>();

int16_t OilPainting::Start(FilterRecord& record) {
  Settings& s = OilOf(record);
  double size = s.brushSize;
  bool found = false;
  if (const int16_t status = ReadDescriptorValuesInTurn(record, kOilPaintingKeys, &size, &found); status != 0)
    return status;
  if (found) {
    const int64_t low = int64_t(size) & 0xFFFF;
    const int64_t value = low >= 0x8000 ? low - 0x10000 : low;
    if (!BrushSizeValid(value)) return kFilterDescriptorFailed;
    s.brushSize = int16_t(value);
  }
  if (const int16_t status = StartWithPreviewDialog<OilPainting>(record, &RunOilPaintingDialog); status != 0)
    return status;
  return WriteDescriptor(record);
}

// The dialog.

constexpr SliderField kBrushItems{10, 11, kSmallestBrush, kLargestBrush};
constexpr int32_t kOilPreviewBox = 12;

bool OilItemChanged(FilterRecord& record, DialogWindow* window, int32_t item) {
  OilPaintingSettings& s = OilOf(record);
  if (item == kOilPreviewBox) {
    s.previewOn = Host().GetDialogItemValue(window, item) != 0 ? 1 : 0;
    record.hostProc->SetPreviewShown(s.previewOn != 0 ? 1 : 0);
    return true;
  }
  if (!IsSliderFieldItem(kBrushItems, item)) return false;
  record.hostProc->StopPreview();
  const double typed = SliderFieldChanged(window, kBrushItems, item);
  s.brushSize = int16_t(std::clamp(int32_t(typed + (item == kBrushItems.slider ? 1e-9 : 0.0)), 3, 24));
  ShowSliderField(window, kBrushItems, s.brushSize);
  if (const int16_t status = RerunFilter<OilPainting>(record); status != 0) EndFilterDialog(window, status);
  return true;
}

const DialogTable<FilterRecord> kOilEvents =
    DialogTable<FilterRecord>{}
        .First([](FilterRecord& record, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, record, &OilOf(record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](FilterRecord& record, DialogWindow* window, int32_t) {
          OilPaintingSettings& s = OilOf(record);
          InitSliderField(window, kBrushItems);
          Host().InitCheckBoxItem(window, kOilPreviewBox);
          ShowSliderField(window, kBrushItems, s.brushSize);
          Host().SetDialogItemValue(window, kOilPreviewBox, s.previewOn);
          record.hostProc->SetPreviewShown(s.previewOn != 0 ? 1 : 0);
          return true;
        })
        .On<TM_DIALOG_CHANGED>(&OilItemChanged)
        .On<TM_DIALOG_ITEM_HIT>(&OilItemChanged);

int32_t OilDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kOilEvents.Dispatch(window, item, code, extra);
}

int16_t RunOilPaintingDialog(FilterRecord& record) {
  return RunFilterDialog(kOilPaintingDialog, kOilPaintingTitle, &OilDialogProc, &record);
}

}  // namespace
}  // namespace lm::pixelfx
