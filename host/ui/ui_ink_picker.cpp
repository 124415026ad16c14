// The host's pickers: pop-up lists of the current document's inks (the ink
// picker) or strokes (the frame picker), one row each in the order they
// were made, each row showing its entry's name; choosing a row closes it.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "host/strings.h"
#include "host/ui.h"
#include "platform/gdi.h"
#include "sdk/messages.h"
#include "ui_panel_procs.h"

namespace lm::host {
namespace {

struct Picker {
  std::vector<int32_t> entries;
  std::vector<std::string> names;
  int32_t chosen;
};

void DrawRow(const Picker& picker, const ListRowDrawRecord& record) {
  if (record.row < 1 || record.row > int32_t(picker.names.size()) || record.target == nullptr) return;
  auto* dc = static_cast<platform::HDC>(record.target);
  const std::string& name = picker.names[size_t(record.row) - 1];
  platform::SetBkMode(dc, platform::TRANSPARENT);
  platform::TextOutA(dc, record.rect.left + 4, record.rect.top + 1, name.c_str(), int(name.size()));
}

int32_t PickerProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  HostProcs& procs = CurrentHost().procs();
  auto* picker = static_cast<Picker*>(procs.GetDialogUserData(window));
  if (picker == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    ListItemSetup setup{};
    setup.itemId = kInkPickerList;
    setup.cellHeight = 16;
    setup.rowCount = int16_t(picker->entries.size());
    procs.InitListItem(window, &setup);
    procs.SetListRowCount(window, kInkPickerList, int32_t(picker->entries.size()));
    return 1;
  }
  if (code == TM_DIALOG_DRAW_LIST_ROW && item == kInkPickerList && extra != nullptr) {
    DrawRow(*picker, *static_cast<const ListRowDrawRecord*>(extra));
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT || item != kInkPickerList) return 0;
  const double row = procs.GetDialogItemValue(window, kInkPickerList);
  // A row beyond the list chooses nothing and leaves the pop-up open.
  if (row >= 1 && row <= double(picker->entries.size()) && row == double(int64_t(row))) {
    picker->chosen = picker->entries[size_t(row) - 1];
    procs.CloseDialog(window, 1);
  }
  return 1;
}

// Runs the picker under the button; its choice, or `picker.chosen` as it
// came when nothing was chosen.
int32_t RunPicker(Host& host, int16_t dialog, Picker& picker, int16_t left, int16_t bottom) {
  DialogRecord record{};
  record.instance = &kHostResources;
  record.id = dialog;
  record.proc = &PickerProc;
  record.data = &picker;
  const PopupPlace place{left, bottom, 120, 160};
  host.ui().RunModal(record, &place);
  return picker.chosen;
}

// Kind 2 lists the strokes by their dash and kind 4 by their arrowheads
// (the parts a caller takes of them); any other kind by the pen: a plain
// stroke's width, another stroke's kind.
std::string StrokeName(const Document& document, const Stroke& stroke, int32_t kind) {
  char name[64];
  if (kind == kFramePickDash) {
    if (stroke.dash <= 0 || size_t(stroke.dash) > document.dashes.size()) return "Solid";
    const DashRecord& dash = document.dashes[size_t(stroke.dash) - 1];
    std::string text = "Dash";
    for (int i = 0; i < dash.count && i < int(std::size(dash.lengths)); ++i) {
      std::snprintf(name, sizeof name, "%s%g", i == 0 ? " " : "-", FixedToDouble(dash.lengths[i]));
      text += name;
    }
    return text;
  }
  if (kind == kFramePickArrows) {
    const bool start = !stroke.arrowheads.start.empty(), end = !stroke.arrowheads.end.empty();
    return start && end ? "Both arrowheads" : start ? "Start arrowhead" : end ? "End arrowhead" : "No arrowheads";
  }
  if (const StrokeRecord* plain = stroke.plain()) {
    std::snprintf(name, sizeof name, "%g pt", FixedToDouble(plain->width));
  } else {
    std::snprintf(name, sizeof name, "stroke %u", unsigned(stroke.kind));
  }
  return name;
}

}  // namespace

InkRef ShowInkPicker(DialogWindow*, InkRef current, int16_t left, int16_t bottom) {
  Host& host = CurrentHost();
  const Document* document = host.documents().current();
  if (host.ui().unattended() || document == nullptr) return current;
  Picker picker{{}, {}, current};
  for (const Ink* ink : host.documents().InksOf(*document)) {
    picker.entries.push_back(ink->ref);
    picker.names.push_back(ink->name);
  }
  return RunPicker(host, kInkPickerDialog, picker, left, bottom);
}

StrokeRef ShowFramePicker(DialogWindow*, int32_t kind, int32_t, int16_t left, int16_t bottom) {
  Host& host = CurrentHost();
  const Document* document = host.documents().current();
  if (host.ui().unattended() || document == nullptr) return -1;
  Picker picker{{}, {}, -1};
  for (const Stroke* stroke : host.documents().StrokesOf(*document)) {
    picker.entries.push_back(stroke->ref);
    picker.names.push_back(StrokeName(*document, *stroke, kind));
  }
  return RunPicker(host, kFramePickerDialog, picker, left, bottom);
}

int32_t GetStrokePartName(StrokeRef stroke, int32_t kind, char* name, int32_t size) {
  Documents& documents = CurrentHost().documents();
  const Stroke* found = documents.FindStroke(stroke);
  const Document* document = found != nullptr ? documents.FindDocument(found->document) : nullptr;
  if (document == nullptr || name == nullptr || size <= 0) return kResultRefused;
  const std::string text = StrokeName(*document, *found, kind);
  std::snprintf(name, size_t(size), "%s", text.c_str());
  return kResultOk;
}

}  // namespace lm::host
