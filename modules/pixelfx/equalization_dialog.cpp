// Color Equalization's dialog: the curve of saturation change over the hue
// circle with its 13 handles (a handle dragged up or down; hue 0 and 360
// move together), Saturate, Desaturate, Normalize, Load, Save and Preview.
#include <algorithm>
#include <memory>
#include <string>

#include "equalization.h"
#include "filter_dialog.h"
#include "histogram_drag.h"
#include "pixelkit/colour_conversions.h"
#include "platform/gdi.h"
#include "sdk/fourcc.h"
#include "sdk/image_records.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/paint_session.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kEqualizationDialog = 5278;
constexpr int32_t kEqualizationTitle = 18035;
constexpr int32_t kEqualizationFileText = 18101;
constexpr int32_t kLoadEqualizationFailed = 18102, kSaveEqualizationFailed = 18103;
constexpr int32_t kEqualizerLoadPrompt = 18094, kEqualizerSavePrompt = 18095;
constexpr int32_t kEqualizerCursor = 5008, kEqualizerDragCursor = 5009;
// Saturate and Desaturate go all the way with this modifier (the alt key).
constexpr uint16_t kAllTheWay = 0x1000;
enum EqualizerItem : int32_t {
  kEqualizerGraph = 100,
  kSaturate = 102,
  kDesaturate = 103,
  kNormalize = 104,
  kLoadEqualization = 1001,
  kSaveEqualization = 1002,
};

struct EqualizerDialog {
  FilterRecord* record;
  void* background = nullptr;  // made on the first draw, freed when the dialog has closed
};

EqualizerDialog& DialogOf(DialogWindow* window) {
  return *static_cast<EqualizerDialog*>(Host().GetDialogUserData(window));
}

FilterRecord& RecordOf(DialogWindow* window) { return *DialogOf(window).record; }

Point16 EqualizerPointToItem(const Rect16& r, int32_t hue, int32_t value) {
  return {int16_t((r.top + 4) + (200 - (value + 100)) * ((r.bottom - 4) - (r.top + 4)) / 200),
          int16_t((r.left + 1) + hue * ((r.right - 1) - (r.left + 1) - 1) / 360)};
}

EqualizerPoint ItemToEqualizerPoint(const Rect16& r, Point16 p) {
  const int32_t width = std::max((r.right - 1) - (r.left + 1), 1), height = std::max((r.bottom - 4) - (r.top + 4), 1);
  return {int16_t(((r.bottom - 4) - p.v) * 200 / height - 100), int16_t((p.h - (r.left + 1)) * 360 / width)};
}

void RedrawGraph(DialogWindow* window) {
  Host().InvalidateDialogItem(window, kEqualizerGraph);
  Host().UpdateDialogItem(window, 0);
}

// Every value moved by `step` within -100..100, or to `limit` all at once.
int16_t MoveAllValues(DialogWindow* window, int32_t step, int32_t limit, bool modifierCounts) {
  FilterRecord& record = RecordOf(window);
  EqualizationSettings& s = EqualizationOf(record);
  MouseState mouse{};
  if (modifierCounts) Host().GetMouseState(&mouse);
  record.hostProc->RestartPreview();
  for (EqualizerPoint& point : s.points) {
    const bool all = modifierCounts && (mouse.modifiers & kAllTheWay) != 0;
    point.value = int16_t(all ? limit : std::clamp(point.value + step, -100, 100));
  }
  BuildEqualizerTable(s);
  RedrawGraph(window);
  return RerunEqualization(record);
}

// The picture behind the curve: hue across, saturation down (full at the
// top), at a middle lightness in the colours of the image's mode.
void MakeEqualizerBackground(uint8_t* pixels, int32_t width, int32_t height, bool lab) {
  for (int32_t y = 0; y < height; ++y) {
    const auto saturation = int16_t((height - y) * 255 / height);
    for (int32_t x = 0; x < width; ++x) {
      const auto hue = int16_t(x * 360 / width);
      uint16_t c[3] = {0, 0, 0};
      if (lab)
        pixelkit::LchToLab(hue, saturation, 226, &c[0], &c[1], &c[2]);
      else
        pixelkit::HslToRgb(hue, saturation, 127, &c[0], &c[1], &c[2]);
      uint8_t* pixel = pixels + (ptrdiff_t(y) * width + x) * 3;
      for (int i = 0; i < 3; ++i) pixel[i] = uint8_t(std::clamp<int32_t>(c[i], 0, 255));
    }
  }
}

void DrawEqualizerBackground(EqualizerDialog& dialog, const Rect16& in, void* target) {
  const int32_t width = in.right - in.left, height = in.bottom - in.top;
  if (width <= 0 || height <= 0) return;
  const bool lab = dialog.record->imageMode == kModeLab;
  if (dialog.background == nullptr) {
    dialog.background = Host().AllocMemBlock(width * height * 3, 2);
    // No picture: the graph is drawn without its background.
    if (dialog.background == nullptr) return;
    MakeEqualizerBackground(static_cast<uint8_t*>(dialog.background), width, height, lab);
  }
  HeldSuite<PaintUtilsSuite> utils(kPaintUtilsSuiteName, 1);
  if (!utils) return;
  PixelMap map{};
  map.version = 1;
  map.bounds = {0, 0, height, width};
  map.imageMode = lab ? kModeLab : kModeRGB;
  map.rowBytes = width * 3;
  map.colBytes = 3;
  map.planeBytes = 1;
  map.baseAddr = dialog.background;
  const Point16 at{in.top, in.left};
  utils->DrawPixelMap(target, &map, &at, nullptr);
}

void DrawEqualizerGraph(DialogWindow* window, const DialogDrawItemRecord& draw) {
  const EqualizationSettings& s = EqualizationOf(RecordOf(window));
  ItemDrawState state{};
  if (!Host().BeginItemDrawing(window, kEqualizerGraph, draw.target, 0x20, &state)) return;
  const Rect16& r = draw.rect;
  const Rect16 in{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1), int16_t(r.right - 1)};
  DrawEqualizerBackground(DialogOf(window), in, state.target);
  Host().FrameRectWithColor(state.target, &r, nullptr, kStandardBlack);
  const int32_t m = ((r.top + 1) + (r.bottom - 1)) / 2;
  const Rect16 zero{int16_t(m), int16_t(r.left + 1), int16_t(m + 1), int16_t(r.right - 2)};
  Host().FrameRectWithColor(state.target, &zero, nullptr, kStandardShadow);
  auto* dc = static_cast<platform::HDC>(state.target);
  for (int32_t x = r.left; x < r.right - 1 && dc != nullptr; ++x) {
    int32_t h = (x - r.left) * 360 / std::max(r.right - r.left, 1);
    if (h == 360) h = 0;
    const Point16 p = EqualizerPointToItem(r, h, s.hueTable[h]);
    platform::MoveToEx(dc, x, p.v, nullptr);
    platform::LineTo(dc, x + 1, p.v);
  }
  for (int32_t i = 0; i < kEqualizerPoints; ++i) {
    const Point16 p = EqualizerPointToItem(r, s.points[i].hue, s.points[i].value);
    const int32_t left = i == 0 ? p.h : i == kEqualizerPoints - 1 ? p.h - 5 : p.h - 3;
    const int32_t right = i == 0 ? p.h + 6 : i == kEqualizerPoints - 1 ? p.h + 1 : p.h + 5;
    const Rect16 handle{int16_t(p.v - 2), int16_t(left), int16_t(p.v + 3), int16_t(right)};
    Host().FillRectWithColor(state.target, &handle, nullptr, kStandardFace);
    Host().FrameRectWithColor(state.target, &handle, nullptr, kStandardBlack);
  }
  Host().EndItemDrawing(window, &state);
}

struct HandleDrag {
  DialogWindow* window;
  Rect16 rect;
  int32_t index;
  Point16 last{-32768, -32768};
};

bool MoveHandle(const Point16& pointer, void* context) {
  auto& d = *static_cast<HandleDrag*>(context);
  if (pointer.v == d.last.v && pointer.h == d.last.h) return false;
  d.last = pointer;
  FilterRecord& record = RecordOf(d.window);
  EqualizationSettings& s = EqualizationOf(record);
  const auto value = int16_t(std::clamp<int32_t>(ItemToEqualizerPoint(d.rect, pointer).value, -100, 100));
  if (value == s.points[d.index].value) return false;
  record.hostProc->RestartPreview();
  s.points[d.index].value = value;
  // Hue 0 and hue 360 are one colour.
  if (d.index == 0) s.points[kEqualizerPoints - 1].value = value;
  if (d.index == kEqualizerPoints - 1) s.points[0].value = value;
  BuildEqualizerTable(s);
  RedrawGraph(d.window);
  return true;
}

int16_t TrackEqualizerPoint(DialogWindow* window, const DialogMouseRecord& press) {
  const int32_t hue = ItemToEqualizerPoint(press.rect, press.point).hue;
  int32_t index = hue / 30;
  if (hue - 30 * index > 15) ++index;
  HandleDrag drag{window, press.rect, std::clamp(index, 0, kEqualizerPoints - 1)};
  SetItemCursor(kEqualizerDragCursor);
  const PointerDrag pointer{
      window,
      kEqualizerGraph,
      &RecordOf(window),
      &MoveHandle,
      [](void* context) { return RerunEqualization(RecordOf(static_cast<HandleDrag*>(context)->window)); },
      &drag};
  const int16_t status = TrackPointerDrag(pointer);
  SetItemCursor(kEqualizerCursor);
  return status;
}

FileDialogRequest EqualizationFileRequest(const std::string& filter, const std::string& prompt) {
  FileDialogRequest request{};
  request.defaultExtension = ".EQU";
  request.filterText = filter.c_str();
  request.fileTypes[0] = FourCC("LMEQ");
  request.creator = FourCC("QZX8");
  request.prompt = prompt.c_str();
  return request;
}

void LoadEqualization(DialogWindow* window) {
  FilterRecord& record = RecordOf(window);
  const std::string filter = ToolString().FromResource(kEqualizationFileText).Text();
  const std::string prompt = ToolString().FromResource(kEqualizerLoadPrompt).Text();
  FileDialogRequest open = EqualizationFileRequest(filter, prompt);
  FileSpec chosen = 0;
  if (Services().fileSystem->OpenFileDialog(&open, &chosen) != 0) return;
  record.hostProc->RestartPreview();
  const int16_t status = ReadEqualizationFile(chosen, EqualizationOf(record));
  if (status != 0) Host().ShowErrorAlert(status, ToolString().FromResource(kLoadEqualizationFailed), ToolString());
  if (const int16_t rerun = RerunEqualization(record); rerun != 0) EndFilterDialog(window, rerun);
  if (status == 0) RedrawGraph(window);
  Services().fileSystem->DisposeFileSpec(chosen);
}

// A file that cannot be made is reported as a failed write is.
void SaveEqualization(DialogWindow* window) {
  FilterRecord& record = RecordOf(window);
  const std::string filter = ToolString().FromResource(kEqualizationFileText).Text();
  const std::string prompt = ToolString().FromResource(kEqualizerSavePrompt).Text();
  FileDialogRequest save = EqualizationFileRequest(filter, prompt);
  FileSpec chosen = 0;
  if (Services().fileSystem->SaveFileDialog(&save, &chosen) != 0) return;
  record.hostProc->RestartPreview();
  if (const int16_t status = WriteEqualizationFile(chosen, EqualizationOf(record)); status != 0)
    Host().ShowErrorAlert(status, ToolString().FromResource(kSaveEqualizationFailed), ToolString());
  if (const int16_t rerun = RerunEqualization(record); rerun != 0) EndFilterDialog(window, rerun);
  Services().fileSystem->DisposeFileSpec(chosen);
}

int32_t EqualizerItemHit(DialogWindow* window, int32_t item) {
  int16_t status = 0;
  switch (item) {
    case kSaturate: status = MoveAllValues(window, 5, 100, true); break;
    case kDesaturate: status = MoveAllValues(window, -5, -100, true); break;
    case kNormalize: status = MoveAllValues(window, -200, 0, false); break;
    case kLoadEqualization:
      if (Host().CommitDialogEdits(window, 1)) LoadEqualization(window);
      break;
    case kSaveEqualization:
      if (Host().CommitDialogEdits(window, 1)) SaveEqualization(window);
      break;
    default: return 0;
  }
  if (status != 0) EndFilterDialog(window, status);
  return 1;
}

const DialogTable<EqualizerDialog> kEqualizerEvents =
    DialogTable<EqualizerDialog>{}
        .First([](EqualizerDialog& dialog, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, *dialog.record, &EqualizationOf(*dialog.record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](EqualizerDialog& dialog, DialogWindow* window, int32_t) {
          Host().InitUserDrawnItem(window, kEqualizerGraph);
          for (int32_t item : {int32_t(kLoadEqualization), int32_t(kSaveEqualization), int32_t(kSaturate),
                               int32_t(kDesaturate), int32_t(kNormalize), 1, 2})
            Host().InitPushButtonItem(window, item);
          InitPreviewBox(window, *dialog.record, EqualizationOf(*dialog.record).previewOn);
          return true;
        })
        .On<TM_DIALOG_ITEM_HIT>(
            [](EqualizerDialog&, DialogWindow* window, int32_t item) { return EqualizerItemHit(window, item); })
        .On<TM_DIALOG_DRAW_ITEM>(
            [](EqualizerDialog&, DialogWindow* window, int32_t item, const DialogDrawItemRecord& draw) {
              if (item != kEqualizerGraph) return false;
              DrawEqualizerGraph(window, draw);
              return true;
            })
        .On<TM_DIALOG_MOUSE_DOWN>(
            [](EqualizerDialog&, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
              if (item != kEqualizerGraph) return false;
              if (const int16_t status = TrackEqualizerPoint(window, press); status != 0)
                EndFilterDialog(window, status);
              return true;
            })
        .On<TM_DIALOG_MOUSE_ENTER>([](EqualizerDialog&, DialogWindow*, int32_t item, const DialogMouseRecord&) {
          if (item != kEqualizerGraph) return false;
          SetItemCursor(kEqualizerCursor);
          return true;
        })
        .On<TM_DIALOG_ADJUST_CURSOR>([](EqualizerDialog&, DialogWindow*, int32_t item, const DialogMouseRecord&) {
          return item == kEqualizerGraph;
        })
        .On<TM_DIALOG_MOUSE_LEAVE>(
            [](EqualizerDialog&, DialogWindow*, int32_t, const DialogMouseRecord&) { return true; });

int32_t EqualizerDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kEqualizerEvents.Dispatch(window, item, code, extra);
}

}  // namespace

int16_t RunEqualizationDialog(FilterRecord& record) {
  auto dialog = std::make_unique<EqualizerDialog>();
  dialog->record = &record;
  const int16_t result = RunFilterDialog(kEqualizationDialog, kEqualizationTitle, &EqualizerDialogProc, dialog.get());
  if (dialog->background != nullptr) Host().FreeMemBlock(dialog->background);
  return result;
}

}  // namespace lm::pixelfx
