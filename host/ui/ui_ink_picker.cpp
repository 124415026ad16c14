// The host's ink picker: a pop-up list of the current document's inks, one
// row each in the order they were made, each showing the ink's name;
// choosing a row closes it.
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

struct InkPicker {
  std::vector<InkRef> inks;
  std::vector<std::string> names;
  InkRef chosen;
};

void DrawInkRow(const InkPicker& picker, const ListRowDrawRecord& record) {
  if (record.row < 1 || record.row > int32_t(picker.names.size()) || record.target == nullptr) return;
  auto* dc = static_cast<platform::HDC>(record.target);
  const std::string& name = picker.names[size_t(record.row) - 1];
  platform::SetBkMode(dc, platform::TRANSPARENT);
  platform::TextOutA(dc, record.rect.left + 4, record.rect.top + 1, name.c_str(), int(name.size()));
}

int32_t InkPickerProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  HostProcs& procs = CurrentHost().procs();
  auto* picker = static_cast<InkPicker*>(procs.GetDialogUserData(window));
  if (picker == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    ListItemSetup setup{};
    setup.itemId = kInkPickerList;
    setup.cellHeight = 16;
    setup.rowCount = int16_t(picker->inks.size());
    procs.InitListItem(window, &setup);
    procs.SetListRowCount(window, kInkPickerList, int32_t(picker->inks.size()));
    return 1;
  }
  if (code == TM_DIALOG_DRAW_LIST_ROW && item == kInkPickerList && extra != nullptr) {
    DrawInkRow(*picker, *static_cast<const ListRowDrawRecord*>(extra));
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT || item != kInkPickerList) return 0;
  const double row = procs.GetDialogItemValue(window, kInkPickerList);
  // A row beyond the list chooses nothing and leaves the pop-up open.
  if (row >= 1 && row <= double(picker->inks.size()) && row == double(int64_t(row))) {
    picker->chosen = picker->inks[size_t(row) - 1];
    procs.CloseDialog(window, 1);
  }
  return 1;
}

}  // namespace

InkRef ShowInkPicker(DialogWindow*, InkRef current, int16_t left, int16_t bottom) {
  Host& host = CurrentHost();
  const Document* document = host.documents().current();
  if (host.ui().unattended() || document == nullptr) return current;
  InkPicker picker{{}, {}, current};
  for (const Ink* ink : host.documents().InksOf(*document)) {
    picker.inks.push_back(ink->ref);
    picker.names.push_back(ink->name);
  }
  DialogRecord record{};
  record.instance = &kHostResources;
  record.id = kInkPickerDialog;
  record.proc = &InkPickerProc;
  record.data = &picker;
  const PopupPlace place{left, bottom, 120, 160};
  host.ui().RunModal(record, &place);
  return picker.chosen;
}

}  // namespace lm::host
