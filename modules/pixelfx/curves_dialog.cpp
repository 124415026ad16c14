// Curves' dialog: the graph of the current curve, edited by dragging
// control points (points mode) or drawing (freehand mode), the mode
// buttons, the grey ramp that flips the display to ink percentages, the
// Input and Output fields, the channel pop-up, Smooth, Reset, Load and
// Save. Every change rebuilds the tables and restarts the live preview.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "curves.h"
#include "curves_graph.h"
#include "filter_dialog.h"
#include "histogram_drag.h"
#include "levels.h"
#include "sdk/fourcc.h"
#include "sdk/services/file_system_service.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int16_t kCurvesDialog = 5237;
constexpr int32_t kCurvesTitle = 18018;
constexpr int32_t kSaveCurvesFailed = 18008, kLoadCurvesFailed = 18009;
constexpr int32_t kLoadPrompt = 18094, kSavePrompt = 18095;
constexpr int32_t kPointsSaveText = 18096, kMapSaveText = 18097;
constexpr int32_t kPointsOpenText = 18104, kMapOpenText = 18105, kTransferOpenText = 18106;
constexpr int32_t kGraphCursor = 5008, kPointCursor = 5009, kFreehandCursor = 5010;
constexpr uint16_t kResetKey = 0x922;
enum CurvesItem : int32_t {
  kInputPercent = 103,
  kOutputPercent = 104,
  kCurveGraph = 200,
  kCurveChannels = 220,
  kRamp = 310,
  kModeButtons = 311,
  kInputField = 313,
  kOutputField = 314,
  kSmooth = 316,
  kCurveChannelName = 317,
  kReset = 318,
  kLoadCurves = 1001,
  kSaveCurves = 1002,
};

struct CurvesDialog {
  FilterRecord* record;
  LevelsChannelEntries entries;
  bool fieldsLocked = false;  // freehand mode: the fields do not follow the mouse
};

int32_t Current(const CurvesSettings& s) { return std::clamp<int32_t>(s.currentCurve, 0, kCurveCount - 1); }

void RedrawItem(DialogWindow* window, int32_t item) {
  Host().InvalidateDialogItem(window, item);
  Host().UpdateDialogItem(window, item);
}

// In percent display a field shows the ink: 100 - value x 100 / 255.
int32_t ShownValue(int32_t value, bool percent) { return percent ? std::abs(value * 100 / 255 - 100) : value; }
// The curve value of a typed ink percentage, the nearest to it.
int32_t TypedValue(int32_t shown, bool percent) {
  return percent ? int32_t(std::trunc((100 - shown) * 255.0 / 100 + 0.5)) : shown;
}

void ShowCurveValues(DialogWindow* window, const CurvesDialog& dialog, CurveValue value) {
  if (dialog.fieldsLocked) return;
  const bool percent = CurvesOf(*dialog.record).percentDisplay != 0;
  for (auto [item, v] : {std::pair{kInputField, value.input}, std::pair{kOutputField, value.output}}) {
    if (v < 0) continue;
    Host().SetDialogItemValue(window, item, ShownValue(v, percent));
    Host().UpdateDialogItem(window, item);
  }
}

void ShowModeItems(DialogWindow* window, CurvesDialog& dialog) {
  const bool freehand = CurvesOf(*dialog.record).editMode != 0;
  dialog.fieldsLocked = freehand;
  for (int32_t item : {kInputField, kOutputField}) {
    freehand ? Host().DisableDialogItem(window, item) : Host().EnableDialogItem(window, item);
  }
  freehand ? Host().EnableDialogItem(window, kSmooth) : Host().DisableDialogItem(window, kSmooth);
}

void ShowPercentSigns(DialogWindow* window, bool percent) {
  for (int32_t item : {kInputPercent, kOutputPercent}) {
    percent ? Host().ShowDialogItem(window, item) : Host().HideDialogItem(window, item);
  }
}

void InitCurvesChannels(DialogWindow* window, CurvesDialog& dialog) {
  FilterRecord& record = *dialog.record;
  ListLevelsChannels(record, dialog.entries);
  CurvesOf(record).compositeChannelCount = dialog.entries.composite ? int32_t(std::strlen(dialog.entries.names[0])) : 0;
  ShowChannelEntries(window, record, dialog.entries, kCurveChannels, kCurveChannelName);
}

void InitCurvesDialog(DialogWindow* window, CurvesDialog& dialog) {
  CurvesSettings& s = CurvesOf(*dialog.record);
  // Curves clamps typed values itself, with its own alert.
  for (int32_t item : {kInputField, kOutputField}) InitNumberField(window, item, -32768, 32767, 1);
  for (int32_t item : {int32_t(kSmooth), int32_t(kReset), int32_t(kLoadCurves), int32_t(kSaveCurves), 1, 2})
    Host().InitPushButtonItem(window, item);
  for (int32_t item : {kCurveGraph, kRamp, kModeButtons}) Host().InitUserDrawnItem(window, item);
  ItemSource empty{};
  Host().InitPopupItem(window, kCurveChannels, &empty);
  for (int32_t item : {kInputPercent, kOutputPercent, kReset}) Host().HideDialogItem(window, item);
  ShowPercentSigns(window, s.percentDisplay != 0);
  InitCurvesChannels(window, dialog);
  // The fields start at the first point; freehand mode locks them afterwards.
  for (int32_t item : {kInputField, kOutputField})
    Host().SetDialogItemValue(window, item, ShownValue(0, s.percentDisplay != 0));
  ShowModeItems(window, dialog);
  Host().SetDialogItemValue(window, kCurveChannels, 1);
  InitPreviewBox(window, *dialog.record, s.previewOn);
}

// After a change of the current curve: tables, graph, and the run again.
int16_t CurrentCurveChanged(DialogWindow* window, FilterRecord& record, bool rerun) {
  CurvesSettings& s = CurvesOf(record);
  CurveChanged(s, Current(s));
  RedrawItem(window, kCurveGraph);
  return rerun ? RerunCurves(record) : int16_t(0);
}

// The point a press at `u` takes (step 1 of a drag): an existing point
// within 4 inputs, else a new point inserted before the first larger
// input (with 19 points that larger point itself). *inserted tells.
int32_t ChooseCurvePoint(CurveRecord& curve, CurveValue u, bool* inserted) {
  *inserted = false;
  const int32_t n = curve.pointCount;
  if (u.input < curve.points[0].input) return 0;
  if (u.input > curve.points[n - 1].input) return n - 1;
  for (int32_t j = 0; j < n; ++j) {
    if (std::abs(curve.points[j].input - u.input) < 5) return j;
    if (curve.points[j].input <= u.input) continue;
    if (j == 0) return 0;
    if (n < kMostCurvePoints) {
      std::copy_backward(curve.points + j, curve.points + n, curve.points + n + 1);
      curve.points[j] = {int16_t(u.output), int16_t(u.input)};
      curve.pointCount = int16_t(n + 1);
      *inserted = true;
    }
    return j;
  }
  return n - 1;
}

struct PointDrag {
  DialogWindow* window;
  CurvesDialog* dialog;
  Rect16 rect;
  int32_t index;
  int32_t leftLimit, rightLimit;
  bool removed = false;
  Point16 last{-32768, -32768};
};

bool InsideLimits(const PointDrag& d, Point16 q) {
  return d.leftLimit < d.rightLimit && q.h >= d.leftLimit && q.h < d.rightLimit && q.v >= d.rect.top &&
         q.v < d.rect.bottom;
}

bool MovePoint(const Point16& pointer, void* context) {
  auto& d = *static_cast<PointDrag*>(context);
  FilterRecord& record = *d.dialog->record;
  CurvesSettings& s = CurvesOf(record);
  CurveRecord& curve = s.curves[Current(s)];
  const bool percent = s.percentDisplay != 0;
  const Rect16& r = d.rect;
  const CurveValue u = ItemToCurveValue(r, pointer, percent);
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  Point16 p = percent ? Point16{int16_t(r.top + u.output * h / 255), int16_t(r.right - u.input * w / 255)}
                      : Point16{int16_t(r.bottom - u.output * h / 255), int16_t(r.left + u.input * w / 255)};
  if (p.v == d.last.v && p.h == d.last.h) return false;
  d.last = p;
  const bool end = !d.removed && (d.index == 0 || d.index == curve.pointCount - 1);
  if (end) {
    p.h = int16_t(std::clamp<int32_t>(p.h, d.leftLimit, std::max(d.leftLimit, d.rightLimit - 1)));
    p.v = int16_t(std::clamp<int32_t>(p.v, r.top, r.bottom - 1));
  }
  if (p.v >= r.bottom) p.v = int16_t(r.bottom - 1);
  if (InsideLimits(d, p)) {
    record.hostProc->RestartPreview();
    if (d.removed) {
      std::copy_backward(curve.points + d.index, curve.points + curve.pointCount, curve.points + curve.pointCount + 1);
      ++curve.pointCount;
      d.removed = false;
    }
    const CurveValue placed = ItemToCurveValue(r, p, percent);
    curve.points[d.index] = {int16_t(placed.output), int16_t(placed.input)};
    ShowCurveValues(d.window, *d.dialog, placed);
  } else if (!d.removed) {
    // Dragged off the graph or past a neighbour: gone until it comes back.
    record.hostProc->RestartPreview();
    std::copy(curve.points + d.index + 1, curve.points + curve.pointCount, curve.points + d.index);
    --curve.pointCount;
    d.removed = true;
  } else {
    return false;
  }
  curve.changed = 1;
  BuildCurveTable(curve.pointCount, curve.points, curve.pointTable);
  BuildCurveTable(curve.pointCount, curve.points, curve.mapTable);
  CurrentCurveChanged(d.window, record, false);
  return true;
}

int16_t RerunFromDrag(void* context) { return RerunCurves(*static_cast<PointDrag*>(context)->dialog->record); }

int16_t DragCurvePoint(DialogWindow* window, CurvesDialog& dialog, const DialogMouseRecord& press) {
  FilterRecord& record = *dialog.record;
  CurvesSettings& s = CurvesOf(record);
  CurveRecord& curve = s.curves[Current(s)];
  const bool percent = s.percentDisplay != 0;
  bool inserted = false;
  const int32_t i = ChooseCurvePoint(curve, ItemToCurveValue(press.rect, press.point, percent), &inserted);
  if (inserted) {
    record.hostProc->RestartPreview();
    curve.changed = 1;
    CurrentCurveChanged(window, record, false);
  }
  PointDrag drag{window, &dialog, press.rect, i, press.rect.left, press.rect.right};
  const int32_t n = curve.pointCount;
  auto h = [&](int32_t k) {
    return CurveValueToItem(press.rect, {curve.points[k].input, curve.points[k].output}, percent).h;
  };
  if (!percent) {
    if (i > 0) drag.leftLimit = h(i - 1) + 2;
    if (i < n - 1) drag.rightLimit = h(i + 1) - 2;
  } else {
    if (i > 0) drag.rightLimit = h(i - 1) - 2;
    if (i < n - 1) drag.leftLimit = h(i + 1) + 2;
  }
  SetItemCursor(kGraphCursor);
  const PointerDrag pointer{window, kCurveGraph, &record, &MovePoint, &RerunFromDrag, &drag, inserted};
  const int16_t status = TrackPointerDrag(pointer);
  SetItemCursor(kGraphCursor);
  return status;
}

struct FreehandStroke {
  DialogWindow* window;
  CurvesDialog* dialog;
  Rect16 rect;
  CurveValue last;
};

bool DrawFreehand(const Point16& pointer, void* context) {
  auto& d = *static_cast<FreehandStroke*>(context);
  FilterRecord& record = *d.dialog->record;
  CurvesSettings& s = CurvesOf(record);
  const CurveValue u = ItemToCurveValue(d.rect, pointer, s.percentDisplay != 0);
  if (u.input == d.last.input && u.output == d.last.output) return false;
  record.hostProc->RestartPreview();
  CurveRecord& curve = s.curves[Current(s)];
  curve.changed = 1;
  const CurvePoint from{int16_t(d.last.output), int16_t(d.last.input)}, to{int16_t(u.output), int16_t(u.input)};
  FillCurveSegment(&from, &to, curve.mapTable);
  d.last = u;
  CurrentCurveChanged(d.window, record, false);
  ShowCurveValues(d.window, *d.dialog, u);
  return true;
}

int16_t DrawCurveFreehand(DialogWindow* window, CurvesDialog& dialog, const DialogMouseRecord& press) {
  FilterRecord& record = *dialog.record;
  SetItemCursor(kFreehandCursor);
  FreehandStroke stroke{window, &dialog, press.rect,
                        ItemToCurveValue(press.rect, press.point, CurvesOf(record).percentDisplay != 0)};
  const PointerDrag pointer{
      window,
      kCurveGraph,
      &record,
      &DrawFreehand,
      [](void* context) { return RerunCurves(*static_cast<FreehandStroke*>(context)->dialog->record); },
      &stroke};
  return TrackPointerDrag(pointer);
}

// Only the current curve is converted, and only when it was edited in the
// mode that is left.
void SwitchCurveMode(DialogWindow* window, CurvesDialog& dialog, const DialogMouseRecord& press) {
  CurvesSettings& s = CurvesOf(*dialog.record);
  const int16_t mode = press.point.h < (press.rect.left + press.rect.right) / 2 ? 0 : 1;
  if (mode != s.editMode) {
    s.editMode = mode;
    CurveRecord& curve = s.curves[Current(s)];
    if (curve.changed) {
      curve.changed = 0;
      if (mode == 0) {
        curve.pointCount = 9;
        curve.points[0] = {curve.mapTable[0], 0};
        for (int32_t k = 1; k <= 8; ++k) curve.points[k] = {curve.mapTable[32 * k - 1], int16_t(32 * k - 1)};
        BuildCurveTable(curve.pointCount, curve.points, curve.pointTable);
      } else {
        BuildCurveTable(curve.pointCount, curve.points, curve.mapTable);
      }
    }
    CombineAllCurveTables(s);
    ShowModeItems(window, dialog);
  }
  RedrawItem(window, kModeButtons);
  RedrawItem(window, kCurveGraph);
}

void TogglePercentDisplay(DialogWindow* window, CurvesSettings& s) {
  s.percentDisplay = s.percentDisplay != 0 ? 0 : 1;
  ShowPercentSigns(window, s.percentDisplay != 0);
  RedrawItem(window, kRamp);
  RedrawItem(window, kCurveGraph);
}

// The clamp alert: "Please enter a value between A and B."
void ShowClampAlert(int32_t a, int32_t b) {
  std::string text = ToolString().FromResource(8501).Text();
  text += std::to_string(a) + ".00";
  text += ToolString().FromResource(8502).Text();
  text += std::to_string(b) + ".00";
  text += ToolString().FromResource(8503).Text();
  Host().ShowAlert(ToolString(text.c_str()), ToolString("OK"), ToolString(), ToolString());
}

int32_t TypedField(DialogWindow* window, int32_t item, bool percent) {
  const int32_t typed = int32_t(std::trunc(Host().GetDialogItemValue(window, item)));
  const int32_t top = percent ? 100 : 255;
  const int32_t clamped = std::clamp(typed, 0, top);
  if (clamped != typed) {
    const bool input = item == kInputField;
    ShowClampAlert(percent ? 100 : input ? 0 : 255, percent ? 0 : input ? 255 : 0);
    Host().SetDialogItemValue(window, item, clamped);
    Host().UpdateDialogItem(window, item);
  }
  return clamped;
}

// A typed point is added only where a press would insert one.
int16_t AddTypedCurvePoint(DialogWindow* window, int32_t item, CurvesDialog& dialog) {
  FilterRecord& record = *dialog.record;
  CurvesSettings& s = CurvesOf(record);
  const bool percent = s.percentDisplay != 0;
  TypedField(window, item, percent);
  if (s.editMode != 0) return 0;
  const CurveValue u{TypedValue(TypedField(window, kInputField, percent), percent),
                     TypedValue(TypedField(window, kOutputField, percent), percent)};
  CurveRecord& curve = s.curves[Current(s)];
  CurveRecord tried = curve;
  bool inserted = false;
  ChooseCurvePoint(tried, u, &inserted);
  if (!inserted) return 0;
  record.hostProc->RestartPreview();
  curve = tried;
  curve.changed = 1;
  return CurrentCurveChanged(window, record, true);
}

// Weight 1 at nine entries, the table as data, lambda 0.1.
int16_t SmoothCurve(DialogWindow* window, FilterRecord& record) {
  record.hostProc->RestartPreview();
  CurvesSettings& s = CurvesOf(record);
  uint8_t* table = CurveTable(s, Current(s), false);
  double w[257] = {}, y[257] = {}, z[257] = {};
  for (int32_t i = 0; i < 256; ++i) y[i + 1] = table[i];
  for (int32_t i : {0, 31, 63, 95, 127, 159, 191, 223, 255}) w[i + 1] = 1.0;
  WhittakerSmooth(w, y, z, 0.1, 256);
  for (int32_t i = 0; i < 256; ++i) table[i] = uint8_t(std::clamp(std::trunc(z[i + 1]), 0.0, 255.0));
  return CurrentCurveChanged(window, record, true);
}

int16_t ResetAllCurves(DialogWindow* window, FilterRecord& record) {
  record.hostProc->RestartPreview();
  ResetCurves(CurvesOf(record));
  // The pop-up follows curve 0.
  Host().SetDialogItemValue(window, kCurveChannels, 1);
  RedrawItem(window, kCurveGraph);
  return RerunCurves(record);
}

// The file's kind by its extension, else by the type chosen in the dialog.
CurvesFileKind KindOfCurvesFile(FileSpec file, uint32_t chosenType) {
  char extension[16] = {};
  Services().fileSystem->SplitFileSpecPath(file, nullptr, 0, nullptr, 0, extension, sizeof extension);
  std::string lower = extension;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower == ".amp") return CurvesFileKind::kMap;
  if (lower == ".atf") return CurvesFileKind::kTransfer;
  if (lower == ".crv" || lower == ".acv") return CurvesFileKind::kPoints;
  return chosenType >= 1 && chosenType <= 3 ? CurvesFileKind(chosenType) : CurvesFileKind::kPoints;
}

void LoadCurvesFile(DialogWindow* window, CurvesDialog& dialog) {
  FilterRecord& record = *dialog.record;
  std::string filter;
  for (int32_t id : {kPointsOpenText, kMapOpenText, kTransferOpenText}) {
    filter += ToolString().FromResource(id).Text();
    filter += '\0';
  }
  const std::string prompt = ToolString().FromResource(kLoadPrompt).Text();
  FileDialogRequest open{};
  open.defaultExtension = ".CRV;*.ACV\0.AMP\0.ATF\0";
  open.filterText = filter.c_str();
  open.fileTypes[0] = FourCC("8BSC");
  open.fileTypes[1] = FourCC("8BLT");
  open.fileTypes[2] = FourCC("8BTF");
  open.prompt = prompt.c_str();
  FileSpec chosen = 0;
  if (Services().fileSystem->OpenFileDialog(&open, &chosen) != 0) return;
  record.hostProc->RestartPreview();
  CurvesSettings& s = CurvesOf(record);

  if (const int16_t status = ReadCurvesFile(chosen, KindOfCurvesFile(chosen, open.chosenType), s); status != 0) {
    Host().ShowErrorAlert(status, ToolString().FromResource(kLoadCurvesFailed), ToolString());
  } else {
    ShowModeItems(window, dialog);
    for (int32_t item : {kCurveGraph, kRamp, kModeButtons}) RedrawItem(window, item);
    if (const int16_t rerun = RerunCurves(record); rerun != 0) EndFilterDialog(window, rerun);
  }
  Services().fileSystem->DisposeFileSpec(chosen);
}

void SaveCurvesFile(FilterRecord& record) {
  const CurvesSettings& s = CurvesOf(record);
  const bool points = s.editMode == 0;
  const std::string filter = ToolString().FromResource(points ? kPointsSaveText : kMapSaveText).Text();
  const std::string prompt = ToolString().FromResource(kSavePrompt).Text();
  FileDialogRequest save{};
  save.defaultExtension = points ? ".CRV" : ".AMP";
  save.filterText = filter.c_str();
  save.fileTypes[0] = FourCC(points ? "8BSC" : "8BLT");
  save.creator = FourCC("QZX8");
  save.prompt = prompt.c_str();
  FileSpec chosen = 0;
  if (Services().fileSystem->SaveFileDialog(&save, &chosen) != 0) return;
  if (const int16_t status = WriteCurvesFile(chosen, s, record.planes); status != 0)
    Host().ShowErrorAlert(status, ToolString().FromResource(kSaveCurvesFailed), ToolString());
  Services().fileSystem->DisposeFileSpec(chosen);
}

int32_t CurvesItemHit(DialogWindow* window, int32_t item, CurvesDialog& dialog) {
  FilterRecord& record = *dialog.record;
  CurvesSettings& s = CurvesOf(record);
  int16_t status = 0;
  switch (item) {
    case kCurveChannels:
      s.currentCurve = int16_t(std::clamp(int32_t(Host().GetDialogItemValue(window, kCurveChannels)) - 1, 0,
                                          std::max(dialog.entries.count - 1, 0)));
      RedrawItem(window, kCurveGraph);
      break;
    case kInputField:
    case kOutputField: status = AddTypedCurvePoint(window, item, dialog); break;
    case kSmooth: status = SmoothCurve(window, record); break;
    case kReset: status = ResetAllCurves(window, record); break;
    case kLoadCurves:
    case kSaveCurves:
      if (Host().CommitDialogEdits(window, 1))
        item == kLoadCurves ? LoadCurvesFile(window, dialog) : SaveCurvesFile(record);
      break;
    default: return 0;
  }
  if (status != 0) EndFilterDialog(window, status);
  return 1;
}

bool DrawCurvesItem(CurvesDialog& dialog, DialogWindow* window, int32_t item, const DialogDrawItemRecord& draw) {
  if (item != kCurveGraph && item != kRamp && item != kModeButtons) return false;
  const CurvesSettings& s = CurvesOf(*dialog.record);
  ItemDrawState state{};
  if (!Host().BeginItemDrawing(window, item, draw.target, 0x20, &state)) return true;
  if (item == kCurveGraph) {
    DrawCurveGraph(state.target, draw.rect, s);
  } else if (item == kRamp) {
    DrawCurveRamp(state.target, draw.rect, s.percentDisplay != 0);
  } else {
    DrawCurveModeButtons(state.target, draw.rect, s.editMode != 0);
  }
  Host().EndItemDrawing(window, &state);
  return true;
}

bool CurvesMouseDown(CurvesDialog& dialog, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
  CurvesSettings& s = CurvesOf(*dialog.record);
  int16_t status = 0;
  if (item == kCurveGraph) {
    status = s.editMode == 0 ? DragCurvePoint(window, dialog, press) : DrawCurveFreehand(window, dialog, press);
  } else if (item == kRamp) {
    TogglePercentDisplay(window, s);
  } else if (item == kModeButtons) {
    SwitchCurveMode(window, dialog, press);
  } else {
    return false;
  }
  if (status != 0) EndFilterDialog(window, status);
  return true;
}

void AdjustCurvesCursor(DialogWindow* window, CurvesDialog& dialog, const DialogMouseRecord& over) {
  CurvesSettings& s = CurvesOf(*dialog.record);
  const CurveValue u = ItemToCurveValue(over.rect, over.point, s.percentDisplay != 0);
  const int16_t cursor = s.editMode != 0                              ? kFreehandCursor
                         : CurveHitTest(s.curves[Current(s)], u) >= 0 ? kPointCursor
                                                                      : kGraphCursor;
  if (cursor != s.cursorId) {
    SetItemCursor(cursor);
    s.cursorId = cursor;
  }
  ShowCurveValues(window, dialog, u);
}

const DialogTable<CurvesDialog> kCurvesEvents =
    DialogTable<CurvesDialog>{}
        .First([](CurvesDialog& dialog, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, *dialog.record, &CurvesOf(*dialog.record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](CurvesDialog& dialog, DialogWindow* window, int32_t) {
          InitCurvesDialog(window, dialog);
          return true;
        })
        .On<TM_DIALOG_ITEM_HIT>([](CurvesDialog& dialog, DialogWindow* window, int32_t item) {
          return CurvesItemHit(window, item, dialog);
        })
        .On<TM_DIALOG_KEY_DOWN>([](CurvesDialog& dialog, DialogWindow* window, int32_t, DialogKeyRecord& key) {
          if (key.key == kResetKey) {
            Host().HideDialogItem(window, 2);
            Host().ShowDialogItem(window, kReset);
            return true;
          }
          const int32_t entry = DigitKeyEntry(window, kCurveChannels, key);
          if (entry < 0) return false;
          CurvesOf(*dialog.record).currentCurve = int16_t(entry);
          RedrawItem(window, kCurveGraph);
          return true;
        })
        .On<TM_DIALOG_KEY_UP>([](CurvesDialog&, DialogWindow* window, int32_t, DialogKeyRecord& key) {
          if (key.key != kResetKey) return false;
          Host().ShowDialogItem(window, 2);
          Host().HideDialogItem(window, kReset);
          return true;
        })
        .On<TM_DIALOG_DRAW_ITEM>(&DrawCurvesItem)
        .On<TM_DIALOG_MOUSE_DOWN>(&CurvesMouseDown)
        .On<TM_DIALOG_ADJUST_CURSOR>(
            [](CurvesDialog& dialog, DialogWindow* window, int32_t item, const DialogMouseRecord& over) {
              if (item != kCurveGraph) return false;
              AdjustCurvesCursor(window, dialog, over);
              return true;
            })
        .On<TM_DIALOG_MOUSE_ENTER>([](CurvesDialog& dialog, DialogWindow*, int32_t item, const DialogMouseRecord&) {
          if (item != kCurveGraph) return false;
          CurvesOf(*dialog.record).cursorId = 0;
          return true;
        })
        .On<TM_DIALOG_MOUSE_LEAVE>([](CurvesDialog& dialog, DialogWindow*, int32_t item, const DialogMouseRecord&) {
          if (item != kCurveGraph) return false;
          CurvesOf(*dialog.record).cursorId = 0;
          SetItemCursor(0);
          return true;
        });

int32_t CurvesDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kCurvesEvents.Dispatch(window, item, code, extra);
}

}  // namespace

int16_t RunCurvesDialog(FilterRecord& record) {
  CurvesOf(record).cursorId = 0;
  auto dialog = std::make_unique<CurvesDialog>();
  dialog->record = &record;
  return RunFilterDialog(kCurvesDialog, kCurvesTitle, &CurvesDialogProc, dialog.get());
}

}  // namespace lm::pixelfx
