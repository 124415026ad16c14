// The Histogram view: the levels of the filter area counted per channel and
// shown as a bar graph with the channel's mean, standard deviation, median
// level and pixel count, and the count and cumulative share of the level
// under the pointer or of a range dragged across the graph. It never
// changes a pixel: Start always ends with the cancel code.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "filter_base.h"
#include "filter_dialog.h"
#include "histogram_drag.h"
#include "histogram_ramp.h"
#include "image_histograms.h"
#include "sdk/fourcc.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kHistogramAboutString = 18059;
constexpr int32_t kHistogramTitleString = 18058;
constexpr int32_t kHistogramChannelsString = 18020;
constexpr int32_t kGrayString = 18060;
constexpr int16_t kHistogramDialog = 5218;
constexpr int32_t kHistogramCursor = 5008;
constexpr int32_t kViewRecords = 32;
constexpr DescriptorKey kHistogramKeys[] = {{0x8A14, FourCC("hchn")}};
enum HistogramItem : int32_t {
  kHistogramGraph = 200,
  kHistogramChannelPopup = 201,
  kHistogramChannelName = 202,
  kMean = 203,
  kDeviation = 205,
  kMedian = 207,
  kPixels = 209,
  kLevel = 211,
  kCount = 213,
  kPercentile = 215,
  kHistogramRamp = 219,
};

struct HistogramViewBlock {
  uint32_t scratchWord;  // unused: the tile buffer lives only while counting
  int32_t viewChannel;
  HistogramRecord viewHistograms[kViewRecords];
};
static_assert(sizeof(HistogramViewBlock) == 34312);

struct ViewDialog {
  FilterRecord* record;
  HistogramRamp ramp;
  int32_t dragging = 0;
  int32_t levelUnderPointer = -1;
  int32_t rangeLow = 0, rangeHigh = 0;
};

HistogramViewBlock& BlockOf(FilterRecord& record) { return *static_cast<HistogramViewBlock*>(record.parameters); }
const HistogramRecord& Shown(FilterRecord& record) {
  HistogramViewBlock& b = BlockOf(record);
  return b.viewHistograms[std::clamp(int32_t(int16_t(b.viewChannel)), 0, kViewRecords - 1)];
}

int16_t MakeHistogramViewBlock(FilterRecord& record) {
  if (record.parameters == nullptr) {
    MemBlock block = Host().AllocMemBlock(sizeof(HistogramViewBlock), 2);
    if (block == nullptr) return kResultOutOfMemory;
    Host().KeepBlock(block, 1);
    std::memset(block, 0, sizeof(HistogramViewBlock));
    record.parameters = block;
  }
  HistogramViewBlock& b = BlockOf(record);
  b.viewChannel = 0;
  for (HistogramRecord& h : b.viewHistograms) h.ceiling = 0;
  return 0;
}

// The figures of an empty histogram read 0, never "nan".
double Figure(double value, const HistogramRecord& h) { return h.total > 0 ? value : 0.0; }

void SetText(DialogWindow* window, int32_t item, const char* text) {
  Host().SetDialogItemText(window, item, text);
  Host().UpdateDialogItem(window, item);
}

void ShowHistogramFigures(DialogWindow* window, FilterRecord& record) {
  const HistogramRecord& h = Shown(record);
  char text[32];
  std::snprintf(text, sizeof text, "%5.2f", Figure(h.mean, h));
  SetText(window, kMean, text);
  std::snprintf(text, sizeof text, "%5.2f", double(pixelkit::MedianLevel(h)));
  SetText(window, kMedian, text);
  std::snprintf(text, sizeof text, "%5.2f", Figure(h.deviation, h));
  SetText(window, kDeviation, text);
  std::snprintf(text, sizeof text, "%d", int(h.total));
  SetText(window, kPixels, text);
}

double Share(uint64_t count, const HistogramRecord& h) { return h.total > 0 ? count * 100.0 / h.total : 0.0; }

void ShowLevelInfo(DialogWindow* window, const ViewDialog& dialog) {
  const HistogramRecord& h = Shown(*dialog.record);
  char level[32] = "", count[32] = "", share[32] = "";
  if (dialog.dragging) {
    uint64_t sum = 0;
    for (int32_t v = dialog.rangeLow; v <= dialog.rangeHigh; ++v) sum += h.counts[v];
    std::snprintf(level, sizeof level, "%d...%d", int(dialog.rangeLow), int(dialog.rangeHigh));
    std::snprintf(count, sizeof count, "%llu", static_cast<unsigned long long>(sum));
    std::snprintf(share, sizeof share, "%5.2f %%", Share(sum, h));
  } else if (dialog.levelUnderPointer >= 0) {
    const int32_t v = dialog.levelUnderPointer;
    uint64_t atOrBelow = 0;
    for (int32_t l = 0; l <= v; ++l) atOrBelow += h.counts[l];
    std::snprintf(level, sizeof level, "%d", int(v));
    std::snprintf(count, sizeof count, "%u", unsigned(h.counts[v]));
    std::snprintf(share, sizeof share, "%5.2f %%", Share(atOrBelow, h));
  }
  SetText(window, kLevel, level);
  SetText(window, kCount, count);
  SetText(window, kPercentile, share);
}

// The graph's inner columns L..R-1 and levels 0..255.
struct Columns {
  int32_t left, right, top, bottom, span;
};
Columns InnerArea(const Rect16& r) {
  const int32_t left = r.left + 2, right = r.right - 2;
  return {left, right, r.top + 2, r.bottom - 2, std::max(right - left - 1, 1)};
}
int32_t ColumnToLevel(const Columns& c, int32_t x) {
  return std::clamp((c.span / 2 + (x - c.left) * 255) / c.span, 0, 255);
}
int32_t LevelToColumn(const Columns& c, int32_t level) { return c.left + (level * c.span + 128) / 255; }

void DrawGraph(const DialogDrawItemRecord& draw, const ViewDialog& dialog) {
  const HistogramRecord& h = Shown(*dialog.record);
  const Rect16& r = draw.rect;
  Host().FrameRectWithColor(draw.target, &r, nullptr, kStandardBlack);
  const Rect16 inset{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1), int16_t(r.right - 1)};
  Host().FrameRectWithColor(draw.target, &inset, nullptr, kStandardFace);
  const Columns c = InnerArea(r);
  const int32_t height = c.bottom - c.top;
  const uint32_t m = std::max<uint32_t>(h.ceiling, 1);
  const int32_t x0 = LevelToColumn(c, dialog.rangeLow), x1 = LevelToColumn(c, dialog.rangeHigh);
  for (int32_t x = c.left; x < c.right; ++x) {
    const uint32_t n = std::min(h.counts[ColumnToLevel(c, x)], m);
    const auto bar = int32_t((m / 2 + uint64_t(std::max(height - 1, 0)) * n) / m);
    const Rect16 background{int16_t(c.top), int16_t(x), int16_t(c.bottom - bar - 1), int16_t(x + 1)};
    const Rect16 column{int16_t(c.bottom - bar - 1), int16_t(x), int16_t(c.bottom), int16_t(x + 1)};
    Host().FillRectWithColor(draw.target, &background, nullptr, kStandardFace);
    Host().FillRectWithColor(draw.target, &column, nullptr, kStandardBlack);
    if (dialog.dragging && x0 <= x && x <= x1) {
      const Rect16 whole{int16_t(c.top), int16_t(x), int16_t(c.bottom), int16_t(x + 1)};
      Host().FillRectWithColor(draw.target, &whole, nullptr, kStandardSelectedRow);
    }
  }
}

void InvalidateLevelColumns(DialogWindow* window, int32_t a, int32_t b) {
  Rect16 r{};
  Host().GetDialogItemRect(window, kHistogramGraph, &r);
  const Columns c = InnerArea(r);
  const Rect16 part{int16_t(r.top + 2), int16_t(LevelToColumn(c, std::min(a, b))), int16_t(r.bottom - 2),
                    int16_t(LevelToColumn(c, std::max(a, b)) + 1)};
  Host().InvalidateDialogItemRect(window, kHistogramGraph, &part);
}

// The range between the level pressed on and the level under the pointer
// follows the pointer until the button is released.
int16_t TrackHistogramRange(DialogWindow* window, ViewDialog& dialog, const DialogMouseRecord& press) {
  dialog.dragging = 1;
  const Columns c = InnerArea(press.rect);
  const int32_t anchor = ColumnToLevel(c, PointerInItem(window, kHistogramGraph).h);
  int32_t previous = -1;
  auto follow = [&] {
    const int32_t v = ColumnToLevel(c, PointerInItem(window, kHistogramGraph).h);
    if (v == previous) return;
    const int32_t lo = std::min(anchor, v), hi = std::max(anchor, v);
    InvalidateLevelColumns(window, dialog.rangeLow, lo);
    InvalidateLevelColumns(window, dialog.rangeHigh, hi);
    dialog.rangeLow = lo;
    dialog.rangeHigh = hi;
    Host().UpdateDialogItem(window, kHistogramGraph);
    ShowLevelInfo(window, dialog);
    previous = v;
  };
  follow();
  while (Host().IsMouseButtonDown()) follow();
  InvalidateLevelColumns(window, dialog.rangeLow, dialog.rangeHigh);
  dialog.levelUnderPointer = previous;
  dialog.dragging = 0;
  dialog.rangeLow = dialog.rangeHigh = 0;
  ShowLevelInfo(window, dialog);
  return 0;
}

void InitChannelPopup(DialogWindow* window, FilterRecord& record) {
  ItemSource empty{};
  Host().InitPopupItem(window, kHistogramChannelPopup, &empty);
  Host().InitUserDrawnItem(window, kHistogramGraph);
  Host().InitUserDrawnItem(window, kHistogramRamp);
  char name[64];
  const int16_t* planeChannels = record.hostProc->planeChannels;
  if (record.planes < 2) {
    GetChannelName(record, planeChannels[0], name, sizeof name);
    Host().SetDialogItemText(window, kHistogramChannelName, name);
    Host().ShowDialogItem(window, kHistogramChannelName);
    Host().HideDialogItem(window, kHistogramChannelPopup);
  } else {
    MenuHandle menu = Host().NewMenu(ToolString().FromResource(kHistogramChannelsString).Text(), 0, 0);
    const ImageRecord* image = Host().GetImageRecord(record.hostProc->image);
    const bool composite =
        image != nullptr && image->colorChannels > 0 && (record.imageMode == kModeRGB || record.imageMode == kModeCMYK);
    auto add = [&](const char* text) {
      if (menu != nullptr) Host().InsertItemIntoMenu(menu, Host().NewMenuItem(text, 0, 0), 0);
    };
    if (composite) add(ToolString().FromResource(kGrayString).Text());
    for (int32_t p = 0; p < record.planes && p < kViewRecords; ++p) {
      GetChannelName(record, planeChannels[p], name, sizeof name);
      add(name);
    }
    ItemSource source{};
    source.menu = menu;
    source.ownsMenu = 1;
    Host().SetDialogItemSource(window, kHistogramChannelPopup, &source);
    Host().HideDialogItem(window, kHistogramChannelName);
  }
  Host().SetDialogItemValue(window, kHistogramChannelPopup, 1);
  ShowHistogramFigures(window, record);
}

void SetCursorOver(bool graph) { SetItemCursor(graph ? kHistogramCursor : 0); }

bool PickHistogramChannel(ViewDialog& dialog, DialogWindow* window, int32_t item) {
  if (item != kHistogramChannelPopup) return false;
  FilterRecord& record = *dialog.record;
  BlockOf(record).viewChannel = int32_t(Host().GetDialogItemValue(window, kHistogramChannelPopup) - 1);
  ShowHistogramFigures(window, record);
  Host().InvalidateDialogItem(window, kHistogramGraph);
  Host().InvalidateDialogItem(window, kHistogramRamp);
  return true;
}

bool PointerOverHistogram(ViewDialog& dialog, DialogWindow* window, int32_t item, const DialogMouseRecord& at) {
  if (item != kHistogramGraph) return false;
  const int32_t h = at.point.h;
  dialog.levelUnderPointer = h > at.rect.right - 3 || h < at.rect.left + 2 ? -1 : ColumnToLevel(InnerArea(at.rect), h);
  ShowLevelInfo(window, dialog);
  return true;
}

bool PointerLeavesHistogram(ViewDialog& dialog, DialogWindow* window, int32_t item) {
  if (item != kHistogramGraph) return false;
  SetCursorOver(false);
  SetText(window, kLevel, "        ");
  SetText(window, kCount, "        ");
  SetText(window, kPercentile, "       ");
  dialog.levelUnderPointer = -1;
  return true;
}

const DialogTable<ViewDialog> kHistogramViewEvents =
    DialogTable<ViewDialog>{}
        .On<TM_DIALOG_INIT>([](ViewDialog& dialog, DialogWindow* window, int32_t) {
          InitChannelPopup(window, *dialog.record);
          return true;
        })
        .On<TM_DIALOG_ITEM_HIT>(&PickHistogramChannel)
        .On<TM_DIALOG_IDLE>([](ViewDialog&, DialogWindow*, int32_t) { return true; })
        .On<TM_DIALOG_DRAW_ITEM>([](ViewDialog& dialog, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
          if (item == kHistogramGraph) DrawGraph(draw, dialog);
          if (item == kHistogramRamp)
            DrawHistogramRamp(dialog.ramp, *dialog.record, BlockOf(*dialog.record).viewChannel, draw);
          return item == kHistogramGraph || item == kHistogramRamp;
        })
        .On<TM_DIALOG_MOUSE_DOWN>(
            [](ViewDialog& dialog, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
              if (item == kHistogramGraph) TrackHistogramRange(window, dialog, press);
              return item == kHistogramGraph;
            })
        .On<TM_DIALOG_MOUSE_ENTER>([](ViewDialog&, DialogWindow*, int32_t item) {
          if (item == kHistogramGraph) SetCursorOver(true);
          return item == kHistogramGraph;
        })
        .On<TM_DIALOG_ADJUST_CURSOR>(&PointerOverHistogram)
        .On<TM_DIALOG_MOUSE_LEAVE>(&PointerLeavesHistogram);

int32_t HistogramViewDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kHistogramViewEvents.Dispatch(window, item, code, extra);
}

int16_t CountAndShow(FilterRecord& record) {
  int32_t channel = BlockOf(record).viewChannel;
  if (const int16_t status = ReadDescriptorFields(record, kHistogramKeys, channel); status != 0) return status;
  BlockOf(record).viewChannel = channel;
  MemBlock scratch = nullptr;
  if (Host().NewMemBlock(&scratch, kTileBufferBytes) != 0) return kResultOutOfMemory;
  const int16_t status =
      GatherPlaneHistograms(record, BlockOf(record).viewHistograms, kViewRecords, static_cast<uint8_t*>(scratch));
  Host().FreeMemBlock(scratch);
  if (status != 0) return status;
  auto dialog = std::make_unique<ViewDialog>();
  dialog->record = &record;
  RunFilterDialog(kHistogramDialog, kHistogramTitleString, &HistogramViewDialogProc, dialog.get());
  FreeHistogramRamp(dialog->ramp);
  // The view changes nothing: no pass runs, nothing is recorded.
  return kResultCancelled;
}

// Its block is its own: the histograms of every Start and the channel shown.
struct HistogramView {
  static constexpr int32_t kPiplId = 16800;
  static constexpr int32_t kAboutString = kHistogramAboutString;
  static int16_t Parameters(FilterRecord& record) { return MakeHistogramViewBlock(record); }
  static int16_t Start(FilterRecord& record) { return WithColourSuites(record, &CountAndShow); }
};
const bool kHistogramViewListed = ListFilter<HistogramView>();

}  // namespace
}  // namespace lm::pixelfx
