// The Analyzer view: the top-left 256 x 256 pixels of a one-plane image
// beside a graph of one row's values against the straight line from its
// first value to its last; a press or drag in the picture picks the row.
// It never changes the image: Start always ends as cancelled.
#include <algorithm>
#include <cmath>

#include "analyzer_view.h"
#include "filter_base.h"
#include "filter_dialog.h"
#include "histogram_drag.h"
#include "pixel_display.h"
#include "pixelkit/pixel_rows.h"
#include "platform/gdi.h"
#include "sdk/services/pixel_ops_service.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kAnalyzerDialog = 5286;
constexpr int32_t kAnalyzerTitle = 18017;
enum AnalyzerItem : int32_t { kAnalyzerPicture = 100, kAnalyzerGraph = 110, kAnalyzerSave = 150 };

struct AnalyzerView {
  FilterRecord* record;
  uint8_t* pixels;  // 256 rows of 256 bytes, white where the image does not reach
  int32_t selectedRow;
  double exponent;  // of the reference curve
};

// A stroke from (h, v - 1) to (h + 1, v).
void Dot(platform::HDC dc, int32_t h, int32_t v) {
  platform::MoveToEx(dc, h, v - 1, nullptr);
  platform::LineTo(dc, h + 1, v);
}

void DrawAnalyzerImage(const AnalyzerView& view, const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  const Rect16& r = draw.rect;
  platform::SelectObject(dc, platform::GetStockObject(platform::BLACK_PEN));
  platform::SelectObject(dc, platform::GetStockObject(platform::NULL_BRUSH));
  platform::Rectangle(dc, r.left - 1, r.top - 1, r.right - 1, r.bottom - 1);
  DisplayPixelMap(draw.target, {view.pixels, kAnalyzerSide, kAnalyzerSide, kAnalyzerSide, kModeGray}, r.top, r.left);
  const int32_t y = r.top + view.selectedRow * (r.bottom - r.top) / kAnalyzerSide;
  platform::MoveToEx(dc, r.left, y, nullptr);
  platform::LineTo(dc, r.right - 2, y);
}

void DrawAnalyzerRow(const AnalyzerView& view, const DialogDrawItemRecord& draw) {
  auto* dc = static_cast<platform::HDC>(draw.target);
  const Rect16& r = draw.rect;
  platform::SelectObject(dc, platform::GetStockObject(platform::BLACK_PEN));
  platform::SelectObject(dc, platform::GetStockObject(platform::WHITE_BRUSH));
  platform::Rectangle(dc, r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
  const int32_t left = r.left + 1, right = r.right - 1, top = r.top + 1, bottom = r.bottom - 1;
  const int32_t w = right - left, h = bottom - top;
  const uint8_t* row = view.pixels + view.selectedRow * kAnalyzerSide;
  const int32_t first = row[0], last = row[255];
  for (int32_t x = 0; x < kAnalyzerSide; ++x) {
    const int32_t column = left + (x * (w - 1) + 128) / 255;
    Dot(dc, column, (bottom - 1) - (row[x] * (h - 1) + 128) / 255);
    const double t = (first + (last - first) * std::pow(x / 255.0, view.exponent)) / 255;
    Dot(dc, column, int32_t(std::trunc((bottom - 1) - ((h - 1) * t + 0.5))));
  }
}

// The row under the pointer, from the press on for as long as the button is held.
void TrackAnalyzerRow(AnalyzerView& view, DialogWindow* window, const DialogMouseRecord& press) {
  Point16 point = press.point;
  int32_t last = -1;
  for (bool first = true; first || Host().IsMouseButtonDown(); first = false) {
    if (!first) point = PointerInItem(window, kAnalyzerPicture);
    if (point.v == last) continue;
    last = point.v;
    view.selectedRow = AnalyzerRowAt(press.rect, point.v);
    for (int32_t item : {kAnalyzerPicture, kAnalyzerGraph}) {
      Host().InvalidateDialogItem(window, item);
      Host().UpdateDialogItem(window, item);
    }
  }
}

const DialogTable<AnalyzerView> kAnalyzerEvents =
    DialogTable<AnalyzerView>{}
        .On<TM_DIALOG_INIT>([](AnalyzerView&, DialogWindow* window, int32_t) {
          Host().InitUserDrawnItem(window, kAnalyzerPicture);
          Host().InitUserDrawnItem(window, kAnalyzerGraph);
          Host().InitPushButtonItem(window, kAnalyzerSave);
          return true;
        })
        // Save... is there, and does nothing.
        .On<TM_DIALOG_ITEM_HIT>([](AnalyzerView&, DialogWindow* window, int32_t item) {
          return HandleOkOrCancel(window, item) || item == kAnalyzerSave;
        })
        .On<TM_DIALOG_DRAW_ITEM>([](AnalyzerView& view, DialogWindow*, int32_t item, const DialogDrawItemRecord& draw) {
          if (item == kAnalyzerPicture) DrawAnalyzerImage(view, draw);
          if (item == kAnalyzerGraph) DrawAnalyzerRow(view, draw);
          return item == kAnalyzerPicture || item == kAnalyzerGraph;
        })
        .On<TM_DIALOG_MOUSE_DOWN>(
            [](AnalyzerView& view, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
              if (item == kAnalyzerPicture) TrackAnalyzerRow(view, window, press);
              return item == kAnalyzerPicture || item == kAnalyzerGraph;
            })
        .On<TM_DIALOG_ADJUST_CURSOR>([](AnalyzerView&, DialogWindow*, int32_t item, const DialogMouseRecord&) {
          return item == kAnalyzerPicture;
        })
        .On<TM_DIALOG_IDLE>([](AnalyzerView&, DialogWindow*, int32_t) { return true; })
        .On<TM_DIALOG_PREVIEW_STEP>([](AnalyzerView&, DialogWindow*, int32_t) { return true; });

int32_t AnalyzerDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kAnalyzerEvents.Dispatch(window, item, code, extra);
}

// The picture starts white: what the rectangle does not cover stays so.
int16_t ShowAnalyzer(FilterRecord& record, uint8_t* pixels) {
  Services().pixelOps->FillPixels(kAnalyzerSide, kAnalyzerSide, pixels, kAnalyzerSide, 1, 255);
  if (const int16_t status = CopyAnalyzerPicture(record, pixels); status != 0) return status;
  AnalyzerView view{&record, pixels, 0, 1.0};
  RunFilterDialog(kAnalyzerDialog, kAnalyzerTitle, &AnalyzerDialogProc, &view);
  return 0;
}

struct Analyzer {
  static constexpr int32_t kPiplId = 18000;
  static constexpr int32_t kAboutString = kAnalyzerTitle;
  // The view changes nothing: the host applies nothing and runs no pass.
  static int16_t Start(FilterRecord& record) {
    auto* pixels = static_cast<uint8_t*>(Host().AllocMemBlock(kAnalyzerSide * kAnalyzerSide, 2));
    if (pixels == nullptr) return kResultCancelled;
    ShowAnalyzer(record, pixels);
    Host().FreeMemBlock(pixels);
    return kResultCancelled;
  }
};
const bool kAnalyzerListed = ListFilter<Analyzer>();

}  // namespace

// Nothing outside the 256 x 256 buffer is read or written, whatever the rectangle.
int16_t CopyAnalyzerPicture(FilterRecord& record, uint8_t* pixels) {
  const Rect16& f = record.filterRect;
  const Rect16 copied{f.top, f.left, std::min<int16_t>(f.bottom, kAnalyzerSide),
                      std::min<int16_t>(f.right, kAnalyzerSide)};
  if (IsEmpty(copied)) return 0;
  record.inRect = copied;
  record.inLoPlane = record.inHiPlane = 0;
  if (const int16_t status = record.advanceState(); status != 0) return status;
  if (record.inData != nullptr)
    pixelkit::CopyPixelRows(copied.bottom - copied.top, copied.right - copied.left,
                            static_cast<const uint8_t*>(record.inData), record.inRowBytes, 1, pixels, kAnalyzerSide, 1);
  return 0;
}

int32_t AnalyzerRowAt(const Rect16& picture, int16_t v) {
  const int32_t top = picture.top + 1, bottom = picture.bottom - 1;
  return std::clamp((v - top) * kAnalyzerSide / std::max(bottom - top, 1), 0, kAnalyzerSide - 1);
}

}  // namespace lm::pixelfx
