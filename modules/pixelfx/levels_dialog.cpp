// Levels' dialog: the channel pop-up, the selected channel's histogram, the
// input slider (black, gamma and white markers) and the output slider
// (black and white), five number fields, Auto, Load, Save and Preview. It
// edits the settings block in place, rebuilds the tables after every change
// and restarts the live preview while the user works.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "filter_dialog.h"
#include "histogram_drag.h"
#include "histogram_graph.h"
#include "levels.h"
#include "sdk/fourcc.h"
#include "sdk/services/file_system_service.h"
#include "sdk/tool_string.h"
#include "settings_file.h"
#include "shell/dialog_table.h"
#include "shell/module_globals.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kLevelsTitleString = 18014;
constexpr int32_t kLevelsChannelsString = 18020;
constexpr int32_t kFilterTextString = 18100;
constexpr int32_t kLoadTitleString = 18094;
constexpr int32_t kSaveTitleString = 18095;
constexpr int32_t kLoadFailedString = 18013;
constexpr int32_t kSaveFailedString = 18012;
constexpr int16_t kLevelsDialog = 5253;
constexpr int32_t kBlackMarker = 5253, kWhiteMarker = 5254, kGammaMarker = 5255;
constexpr uint32_t kCopyRop = 0xCC0020;
enum LevelsItem : int32_t {
  kLevelsGraph = 200,
  kInputBlack = 300,
  kGamma = 301,
  kInputWhite = 302,
  kInputSlider = 303,
  kOutputBlack = 310,
  kOutputWhite = 311,
  kOutputSlider = 312,
  kLevelsChannelName = 317,
  kLevelsChannelPopup = 330,
  kLoad = 1001,
  kSave = 1002,
  kLevelsAuto = 1003,
};

struct Dialog {
  FilterRecord* record;
  LevelsChannelEntries entries;
};

Dialog& DialogOf(DialogWindow* window) { return *static_cast<Dialog*>(Host().GetDialogUserData(window)); }
ChannelLevels& Current(LevelsSettings& s) {
  return s.channels[std::min<int32_t>(s.currentChannel, kLevelsRecords - 1)];
}

void SetValue(DialogWindow* window, int32_t item, double value) {
  Host().SetDialogItemValue(window, item, value);
  Host().UpdateDialogItem(window, item);
}

void ShowFields(DialogWindow* window, const ChannelLevels& levels) {
  SetValue(window, kGamma, levels.gamma);
  SetValue(window, kInputBlack, levels.inputBlack);
  SetValue(window, kInputWhite, levels.inputWhite);
  SetValue(window, kOutputBlack, levels.outputBlack);
  SetValue(window, kOutputWhite, levels.outputWhite);
}

void Redraw(DialogWindow* window, int32_t item) {
  Host().InvalidateDialogItem(window, item);
  Host().UpdateDialogItem(window, item);
}

void ShowLevelsChannel(DialogWindow* window, LevelsSettings& s) {
  ShowFields(window, Current(s));
  for (int32_t item : {kLevelsGraph, kInputSlider, kOutputSlider}) Host().InvalidateDialogItem(window, item);
}

void InitChannelPopup(DialogWindow* window, Dialog& dialog) {
  ListLevelsChannels(*dialog.record, dialog.entries);
  ShowChannelEntries(window, *dialog.record, dialog.entries, kLevelsChannelPopup, kLevelsChannelName);
}

void Init(DialogWindow* window, Dialog& dialog) {
  LevelsSettings& s = LevelsOf(*dialog.record);
  for (int32_t item : {kInputBlack, kInputWhite, kOutputBlack, kOutputWhite}) InitNumberField(window, item, 0, 255, 1);
  InitNumberField(window, kGamma, 0.01, 9.99, 0.01, 2);
  ItemSource empty{};
  Host().InitPopupItem(window, kLevelsChannelPopup, &empty);
  for (int32_t item : {int32_t(kLoad), int32_t(kSave), int32_t(kLevelsAuto), 1, 2})
    Host().InitPushButtonItem(window, item);
  Host().InitCheckBoxItem(window, kPreviewItem);
  for (int32_t item : {kLevelsGraph, kInputSlider, kOutputSlider}) Host().InitUserDrawnItem(window, item);
  InitChannelPopup(window, dialog);
  Host().SetDialogItemRange(window, kInputBlack, 0, 253);
  Host().SetDialogItemRange(window, kGamma, 0.10, 9.99);
  Host().SetDialogItemRange(window, kInputWhite, 2, 255);
  Host().SetDialogItemRange(window, kOutputBlack, 0, 255);
  Host().SetDialogItemRange(window, kOutputWhite, 0, 255);
  Host().SetDialogItemValue(window, kLevelsChannelPopup, 1);
  // Every opening is neutral; the stored values serve runs without the dialog.
  for (ChannelLevels& levels : s.channels) ResetChannelLevels(levels);
  ShowFields(window, Current(s));
  Host().SetDialogItemValue(window, kPreviewItem, s.previewOn);
  if (s.previewOn) dialog.record->hostProc->RefreshPreview(1);
}

void FieldChanged(DialogWindow* window, int32_t item, LevelsSettings& s, FilterRecord& record) {
  record.hostProc->RestartPreview();
  ChannelLevels& levels = Current(s);
  const double value = Host().GetDialogItemValue(window, item);
  const auto point = uint8_t(std::clamp(int32_t(std::trunc(value)), 0, 255));
  switch (item) {
    case kInputBlack: levels.inputBlack = point; break;
    case kGamma: levels.gamma = std::clamp(value, kLowestGamma, kHighestGamma); break;
    case kInputWhite: levels.inputWhite = point; break;
    case kOutputBlack: levels.outputBlack = point; break;
    default: levels.outputWhite = point; break;
  }
  RebuildChannelTables(s);
  if (item == kInputBlack) Host().SetDialogItemRange(window, kInputWhite, levels.inputBlack + 2, 255);
  if (item == kInputWhite) Host().SetDialogItemRange(window, kInputBlack, 0, levels.inputWhite - 2);
  Redraw(window, item == kOutputBlack || item == kOutputWhite ? kOutputSlider : kInputSlider);
}

// Where a marker of a slider stands for a level.
int32_t MarkerX(const Rect16& r, int32_t level) { return r.left + 2 + (level * (r.right - r.left - 5) + 128) / 255; }
double GammaPoint(const ChannelLevels& levels) {
  return levels.inputBlack + (levels.inputWhite - levels.inputBlack) * std::pow(0.5, levels.gamma);
}

void DrawSlider(DialogWindow* window, int32_t item, const DialogDrawItemRecord& draw, const ChannelLevels& levels) {
  ItemDrawState state{};
  if (!Host().BeginItemDrawing(window, item, draw.target, 0x20, &state)) return;
  const Rect16& r = draw.rect;
  Host().FillRectWithColor(state.target, &r, nullptr, kStandardHighlight);
  const Rect16 groove{int16_t(r.top + 4), int16_t(r.left + 1), int16_t(r.bottom - 4), int16_t(r.right - 1)};
  Host().FrameRectWithColor(state.target, &groove, nullptr, kStandardBlack);
  const Rect16 inside{int16_t(r.top + 5), int16_t(r.left + 2), int16_t(r.bottom - 5), int16_t(r.right - 2)};
  Host().FillRectWithColor(state.target, &inside, nullptr, kStandardFace);
  auto marker = [&](int32_t x, int32_t bitmap) {
    Host().DrawBitmapResourceAt(state.target, x - 2, r.top, ModuleInstance, bitmap, kCopyRop);
  };
  if (item == kInputSlider) {
    marker(MarkerX(r, levels.inputBlack), kBlackMarker);
    marker(MarkerX(r, levels.inputWhite), kWhiteMarker);
    marker(MarkerX(r, levels.inputBlack) +
               int32_t(std::trunc((levels.inputWhite - levels.inputBlack) * std::pow(0.5, levels.gamma))),
           kGammaMarker);
  } else {
    marker(MarkerX(r, levels.outputBlack), kBlackMarker);
    marker(MarkerX(r, levels.outputWhite), kWhiteMarker);
  }
  Host().EndItemDrawing(window, &state);
}

int32_t PointToLevel(const Rect16& r, const Point16& point) {
  const int32_t width = std::max(r.right - r.left - 4, 1);
  return std::clamp(int32_t(std::trunc((point.h - (r.left + 2)) * 255.0 / width)), 0, 255);
}

enum class Marker { kBlack, kGamma, kWhite, kOutputBlack, kOutputWhite };

struct MarkerDrag {
  DialogWindow* window;
  FilterRecord* record;
  Rect16 rect;
  Marker marker;
  int32_t black, white;  // the input points at the press
  int32_t previous = 0;
};

bool MoveMarker(const Point16& point, void* context) {
  auto& d = *static_cast<MarkerDrag*>(context);
  const int32_t level = PointToLevel(d.rect, point);
  if (level == d.previous) return false;
  d.previous = level;
  FilterRecord& record = *d.record;
  record.hostProc->RestartPreview();
  LevelsSettings& s = LevelsOf(record);
  ChannelLevels& levels = Current(s);
  bool changed = false;
  auto store = [&](uint8_t& point, int32_t v, int32_t field) {
    if (point == v) return;
    point = uint8_t(v);
    SetValue(d.window, field, v);
    changed = true;
  };
  switch (d.marker) {
    case Marker::kBlack: store(levels.inputBlack, std::min(level, levels.inputWhite - 2), kInputBlack); break;
    case Marker::kWhite: store(levels.inputWhite, std::max(level, levels.inputBlack + 2), kInputWhite); break;
    case Marker::kOutputBlack: store(levels.outputBlack, level, kOutputBlack); break;
    case Marker::kOutputWhite: store(levels.outputWhite, level, kOutputWhite); break;
    case Marker::kGamma: {
      double t = double(level - d.black) / (d.white - d.black);
      if (t <= 0) t = 0.00001;
      const double gamma = std::clamp(std::log(t) / std::log(0.5), kLowestGamma, kHighestGamma);
      if (gamma != levels.gamma) {
        levels.gamma = gamma;
        SetValue(d.window, kGamma, gamma);
        changed = true;
      }
      break;
    }
  }
  if (changed) {
    RebuildChannelTables(s);
    const bool output = d.marker == Marker::kOutputBlack || d.marker == Marker::kOutputWhite;
    Redraw(d.window, output ? kOutputSlider : kInputSlider);
  }
  // The pointer moved: the run waits until it rests again.
  return true;
}

int16_t TrackMarker(DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
  FilterRecord& record = *DialogOf(window).record;
  LevelsSettings& s = LevelsOf(record);
  ChannelLevels& levels = Current(s);
  const int32_t m = PointToLevel(press.rect, PointerInItem(window, item));
  MarkerDrag drag{window, &record, press.rect, Marker::kBlack, levels.inputBlack, levels.inputWhite};
  if (item == kInputSlider) {
    const double dB = std::abs(m - levels.inputBlack), dW = std::abs(m - levels.inputWhite);
    const double dG = std::abs(m - GammaPoint(levels));
    drag.marker = dB < dW ? (dG < dB ? Marker::kGamma : Marker::kBlack) : (dG < dW ? Marker::kGamma : Marker::kWhite);
  } else {
    drag.marker = std::abs(m - levels.outputBlack) < std::abs(m - levels.outputWhite) ? Marker::kOutputBlack
                                                                                      : Marker::kOutputWhite;
  }
  const PointerDrag pointer{window,
                            item,
                            &record,
                            &MoveMarker,
                            [](void* context) { return RerunLevels(*static_cast<MarkerDrag*>(context)->record); },
                            &drag};
  const int16_t status = TrackPointerDrag(pointer);
  if (item == kInputSlider) {
    Host().SetDialogItemRange(window, kInputWhite, levels.inputBlack + 2, 255);
    Host().SetDialogItemRange(window, kInputBlack, 0, levels.inputWhite - 2);
  }
  return status;
}

// Stretches the channel's occupied range and puts its balance level on
// mid-output; a channel with fewer than three levels between its ends (or
// no pixels at all) is left as it is.
int16_t AutoLevels(DialogWindow* window, FilterRecord& record) {
  record.hostProc->RestartPreview();
  LevelsSettings& s = LevelsOf(record);
  const HistogramRecord& h = s.histograms[std::min<int32_t>(s.currentChannel, kLevelsRecords - 1)];
  int32_t lo = 0, hi = 255;
  while (lo < 256 && h.counts[lo] == 0) ++lo;
  while (hi >= 0 && h.counts[hi] == 0) --hi;
  if (lo > hi || hi - lo <= 1) return 0;
  for (ChannelLevels& levels : s.channels) ResetChannelLevels(levels);
  ChannelLevels& levels = Current(s);
  levels.inputBlack = uint8_t(lo);
  levels.inputWhite = uint8_t(hi);
  double x = double(BalanceLevel(h) - lo) / (hi - lo);
  if (x <= 0) x = 0.00001;
  levels.gamma = std::clamp(std::log(x) / std::log(0.5), kLowestGamma, kHighestGamma);
  RebuildAllLevelsTables(s);
  SetValue(window, kLevelsChannelPopup, s.currentChannel + 1);
  ShowFields(window, levels);
  Host().InvalidateDialogItem(window, kInputSlider);
  Host().InvalidateDialogItem(window, kOutputSlider);
  return RerunLevels(record);
}

void LoadLevelsFile(DialogWindow* window, FilterRecord& record) {
  SettingsFileRequest open(kFilterTextString, kLoadTitleString, ".ALV", FourCC("8BLS"));
  FileSpec chosen = 0;
  if (Services().fileSystem->OpenFileDialog(&open.request, &chosen) != 0) return;
  LevelsSettings& s = LevelsOf(record);
  if (const int16_t status = ReadLevelsFile(chosen, s); status != 0) {
    Host().ShowErrorAlert(status, ToolString().FromResource(kLoadFailedString), ToolString());
  } else {
    record.hostProc->RestartPreview();
    SetValue(window, kLevelsChannelPopup, s.currentChannel + 1);
    ShowFields(window, Current(s));
    Host().InvalidateDialogItem(window, kInputSlider);
    Host().InvalidateDialogItem(window, kOutputSlider);
    RebuildAllLevelsTables(s);
    if (const int16_t rerun = RerunLevels(record); rerun != 0) EndFilterDialog(window, rerun);
  }
  Services().fileSystem->DisposeFileSpec(chosen);
}

void SaveLevelsFile(FilterRecord& record) {
  SettingsFileRequest save(kFilterTextString, kSaveTitleString, ".ALV", FourCC("8BLS"));
  FileSpec chosen = 0;
  if (Services().fileSystem->SaveFileDialog(&save.request, &chosen) != 0) return;
  if (const int16_t status = WriteLevelsFile(chosen, LevelsOf(record)); status != 0)
    Host().ShowErrorAlert(status, ToolString().FromResource(kSaveFailedString), ToolString());
  Services().fileSystem->DisposeFileSpec(chosen);
}

bool IsField(int32_t item) {
  return item == kInputBlack || item == kGamma || item == kInputWhite || item == kOutputBlack || item == kOutputWhite;
}

int32_t ItemHit(DialogWindow* window, int32_t item, Dialog& dialog) {
  FilterRecord& record = *dialog.record;
  LevelsSettings& s = LevelsOf(record);
  int16_t status = 0;
  if (IsField(item)) {
    status = RerunLevels(record);
  } else if (item == kLevelsChannelPopup) {
    s.currentChannel = uint16_t(std::clamp(int32_t(Host().GetDialogItemValue(window, kLevelsChannelPopup) - 1), 0,
                                           std::max(dialog.entries.count - 1, 0)));
    ShowLevelsChannel(window, s);
  } else if (item == kLoad || item == kSave) {
    if (Host().CommitDialogEdits(window, 1)) item == kLoad ? LoadLevelsFile(window, record) : SaveLevelsFile(record);
  } else if (item == kLevelsAuto) {
    status = AutoLevels(window, record);
  } else {
    return 0;
  }
  if (status != 0) EndFilterDialog(window, status);
  return 1;
}

int32_t KeyDown(DialogWindow* window, const DialogKeyRecord& key, Dialog& dialog) {
  const int32_t entry = DigitKeyEntry(window, kLevelsChannelPopup, key);
  if (entry < 0) return 0;
  LevelsSettings& s = LevelsOf(*dialog.record);
  s.currentChannel = uint16_t(entry);
  ShowLevelsChannel(window, s);
  return 1;
}

bool DrawLevelsItem(Dialog& dialog, DialogWindow* window, int32_t item, const DialogDrawItemRecord& draw) {
  LevelsSettings& s = LevelsOf(*dialog.record);
  const Rect16& r = draw.rect;
  if (item == kLevelsGraph) {
    DrawHistogramBars(draw.target, r, {r.left + 2, r.bottom - 3, r.right - r.left - 4, r.bottom - r.top - 6},
                      s.histograms[std::min<int32_t>(s.currentChannel, kLevelsRecords - 1)]);
  } else if (item == kInputSlider || item == kOutputSlider) {
    DrawSlider(window, item, draw, Current(s));
  } else {
    return false;
  }
  return true;
}

const DialogTable<Dialog> kLevelsEvents =
    DialogTable<Dialog>{}
        .First([](Dialog& dialog, DialogWindow* window, int32_t item, uint32_t code) {
          return HandleCommonDialogEvent(window, item, code, *dialog.record, &LevelsOf(*dialog.record).previewOn);
        })
        .On<TM_DIALOG_INIT>([](Dialog& dialog, DialogWindow* window, int32_t) {
          Init(window, dialog);
          return true;
        })
        .On<TM_DIALOG_ITEM_CHANGED>([](Dialog& dialog, DialogWindow* window, int32_t item) {
          if (IsField(item)) FieldChanged(window, item, LevelsOf(*dialog.record), *dialog.record);
          return IsField(item);
        })
        .On<TM_DIALOG_ITEM_HIT>(
            [](Dialog& dialog, DialogWindow* window, int32_t item) { return ItemHit(window, item, dialog); })
        .On<TM_DIALOG_KEY_DOWN>([](Dialog& dialog, DialogWindow* window, int32_t, DialogKeyRecord& key) {
          return KeyDown(window, key, dialog);
        })
        .On<TM_DIALOG_DRAW_ITEM>(&DrawLevelsItem)
        .On<TM_DIALOG_MOUSE_DOWN>([](Dialog&, DialogWindow* window, int32_t item, const DialogMouseRecord& press) {
          if (item != kInputSlider && item != kOutputSlider) return false;
          if (const int16_t status = TrackMarker(window, item, press); status != 0) EndFilterDialog(window, status);
          return true;
        });

int32_t LevelsDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kLevelsEvents.Dispatch(window, item, code, extra);
}

}  // namespace

void ShowChannelEntries(DialogWindow* window, const FilterRecord& record, const LevelsChannelEntries& entries,
                        int32_t popup, int32_t nameItem) {
  if (record.planes < 2) {
    Host().HideDialogItem(window, popup);
    Host().SetDialogItemText(window, nameItem, entries.names[0]);
    Host().ShowDialogItem(window, nameItem);
    return;
  }
  MenuHandle menu = Host().NewMenu(ToolString().FromResource(kLevelsChannelsString).Text(), 0, 0);
  for (int32_t k = 0; menu != nullptr && k < entries.count; ++k)
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(entries.names[k], 0, 0), 0);
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  Host().SetDialogItemSource(window, popup, &source);
  Host().HideDialogItem(window, nameItem);
}

int16_t RunLevelsDialog(FilterRecord& record) {
  auto dialog = std::make_unique<Dialog>();
  dialog->record = &record;
  return RunFilterDialog(kLevelsDialog, kLevelsTitleString, &LevelsDialogProc, dialog.get());
}

}  // namespace lm::pixelfx
