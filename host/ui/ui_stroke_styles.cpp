// The pen settings' list of stroke styles: the styles modules registered,
// each asked for its name (TM_STROKE_STYLE_NAME) and for the metrics the
// list is laid out by (TM_STROKE_STYLE_METRICS); below the list, the chosen
// style's own pane, a dialog the style gives (TM_STROKE_STYLE_DIALOG).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/strings.h"
#include "host/stroke_styles.h"
#include "host/ui.h"
#include "sdk/messages.h"
#include "sdk/services/stroke_style_suite.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

struct StrokeStyleRows {
  std::vector<std::string> names;
  // The widest and tallest row the styles ask for.
  int16_t rowWidth = 0, rowHeight = 0;
  // The style whose pane shows (from 1), and its pane.
  int32_t shown = 0;
  DialogWindow* pane = nullptr;
};

StrokeStyleRows ListStrokeStyleRows() {
  StrokeStyleRows list;
  for (int32_t i = 1; i <= StrokeStyleCount(); ++i) {
    char name[41] = {};
    const bool named = AskStrokeStyle(i, TM_STROKE_STYLE_NAME, name) != 0 && name[0] != '\0';
    list.names.push_back(named ? std::string(name, strnlen(name, 40)) : "Style " + std::to_string(i));
    StrokeStyleMetrics metrics{};
    if (AskStrokeStyle(i, TM_STROKE_STYLE_METRICS, &metrics) != 0) {
      list.rowWidth = std::max(list.rowWidth, metrics.values[2]);
      list.rowHeight = std::max(list.rowHeight, metrics.values[3]);
    }
  }
  return list;
}

// The chosen style's own pane, in place of the one shown before.
void ShowStylePane(DialogWindow* window, StrokeStyleRows& list, int32_t index) {
  if (index == list.shown) return;
  HostProcs& procs = CurrentHost().procs();
  if (list.pane != nullptr) procs.CloseDialog(list.pane, 0);
  list.pane = nullptr;
  list.shown = index;
  StrokeStyleDialogRecord dialog{};
  if (AskStrokeStyle(index, TM_STROKE_STYLE_DIALOG, &dialog) == 0 || dialog.proc == nullptr) return;
  DialogRecord record{};
  record.instance = dialog.instance;
  record.id = int16_t(dialog.dialogId);
  record.proc = dialog.proc;
  list.pane = procs.CreateChildDialog(window, &record);
}

int32_t StrokeStyleRowsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  HostProcs& procs = CurrentHost().procs();
  auto* list = static_cast<StrokeStyleRows*>(procs.GetDialogUserData(window));
  if (list == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    MenuHandle menu = procs.NewMenu("STROKESTYLES", 0, 0);
    for (size_t i = 0; i < list->names.size(); ++i)
      procs.InsertItemIntoMenu(menu, procs.NewMenuItem(list->names[i].c_str(), 0, int32_t(i + 1)), -1);
    ItemSource source{};
    source.menu = menu;
    source.ownsMenu = 1;
    source.itemId = kStrokeStylesPopup;
    procs.InitPopupItem(window, kStrokeStylesPopup, &source);
    if (list->rowWidth > 0 && list->rowHeight > 0) {
      Rect16 rect{};
      procs.GetDialogItemRect(window, kStrokeStylesPopup, &rect);
      rect.right = int16_t(rect.left + list->rowWidth);
      rect.bottom = int16_t(rect.top + list->rowHeight);
      procs.MoveDialogItem(window, kStrokeStylesPopup, &rect);
    }
    procs.SetDialogItemValue(window, kStrokeStylesPopup, 1);
    ShowStylePane(window, *list, 1);
    return 1;
  }
  if (code == TM_DIALOG_ITEM_HIT && item == kStrokeStylesPopup) {
    const double chosen = procs.GetDialogItemValue(window, kStrokeStylesPopup);
    if (chosen >= 1 && chosen <= double(list->names.size())) ShowStylePane(window, *list, int32_t(chosen));
    return 1;
  }
  return 0;
}

}  // namespace

std::string ShowStrokeStyles(Host& host) {
  StrokeStyleRows list = ListStrokeStyleRows();
  if (list.names.empty()) return "no module registered a stroke style";
  DialogRecord record{};
  record.instance = &kHostResources;
  record.id = kStrokeStylesDialog;
  record.proc = &StrokeStyleRowsProc;
  record.data = &list;
  host.ui().RunModal(record);
  return "";
}

}  // namespace lm::host
