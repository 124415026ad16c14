// The "Auto Correct" dialog: a working copy of the switches, stored when
// the dialog ends with OK; pairs added to the list take effect at once.
#include "auto_correct_dialog.h"

#include <algorithm>
#include <cstring>

#include "auto_correct.h"
#include "platform/gdi.h"
#include "sdk/sdk.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "speller_state.h"

namespace lm::speller {
namespace {

SpellerOptions gWorkingCopy;
int32_t gSelectedPair = 0;  // the selected row of the list, from 1; 0 for none

uint8_t& Switch(int32_t item) {
  auto* bytes = reinterpret_cast<uint8_t*>(&gWorkingCopy);
  return bytes[item - kItemFirstSwitch];
}

std::string ItemText(DialogWindow* dialog, int32_t item, int32_t size) {
  char text[256] = {};
  Host().GetDialogItemText(dialog, item, text, size);
  return text;
}

void ShowRowCount(DialogWindow* dialog) {
  const int32_t count = AutoCorrectCount();
  Host().SetListRowCount(dialog, kItemPairList, count > 0 ? count : 0);
  Host().InvalidateDialogItem(dialog, kItemPairList);
}

void SelectPairRow(DialogWindow* dialog, int32_t row) {
  if (row == gSelectedPair) return;
  const int32_t old = gSelectedPair;
  gSelectedPair = row;
  if (old > 0) Host().InvalidateListRow(dialog, kItemPairList, old);
  if (row > 0) Host().InvalidateListRow(dialog, kItemPairList, row);
  Host().UpdateDialogItem(dialog, kItemPairList);
}

void WordChanged(DialogWindow* dialog) {
  const std::string word = ItemText(dialog, kItemReplaceWord, 33);
  if (!word.empty()) {
    const bool listed = LookupAutoCorrect(word.c_str(), nullptr) != 0;
    if (listed) {
      Host().DisableDialogItem(dialog, kItemAddPair);
      Host().EnableDialogItem(dialog, kItemDeletePair);
    } else {
      Host().EnableDialogItem(dialog, kItemAddPair);
      Host().DisableDialogItem(dialog, kItemDeletePair);
    }
  }
  SelectPairRow(dialog, 0);
}

// A row chosen in the list shows its pair in the two fields.
void PairRowChosen(DialogWindow* dialog, int32_t row) {
  std::string key, value;
  if (!AutoCorrectEntry(row, &key, &value)) return;
  Host().SetDialogItemText(dialog, kItemReplaceWord, key.c_str());
  Host().SetDialogItemText(dialog, kItemReplaceWith, value.c_str());
  SelectPairRow(dialog, row);
  Host().DisableDialogItem(dialog, kItemAddPair);
  Host().EnableDialogItem(dialog, kItemDeletePair);
}

void DeletePair(DialogWindow* dialog) {
  if (gSelectedPair <= 0 || !RemoveAutoCorrectEntry(gSelectedPair)) return;
  const int32_t rows = std::max(AutoCorrectCount(), 0);
  Host().SetListRowCount(dialog, kItemPairList, rows);
  if (rows == 0) Host().DisableDialogItem(dialog, kItemDeletePair);
  if (gSelectedPair > rows) gSelectedPair = rows;
  Host().InvalidateDialogItem(dialog, kItemPairList);
  Host().UpdateDialogItem(dialog, kItemPairList);
}

// The word at the row's left, its replacement after a rule; the selected
// row is filled.
void DrawPairRow(const ListRowDrawRecord& record) {
  std::string key, value;
  if (record.target == nullptr || !AutoCorrectEntry(record.row, &key, &value)) return;
  auto* dc = static_cast<platform::HDC>(record.target);
  const Rect16& r = record.rect;
  const platform::HGDIOBJ before = platform::SelectObject(dc, platform::HGDIOBJ(Host().GetUIFont()));
  platform::TextOutA(dc, r.left + 4, r.top + 1, key.c_str(), int(key.size()));
  platform::TextOutA(dc, r.left + 74, r.top + 1, value.c_str(), int(value.size()));
  if (before != nullptr) platform::SelectObject(dc, before);
  const Rect16 rule{r.top, int16_t(r.left + 70), int16_t(r.bottom + 1), int16_t(r.left + 71)};
  Host().FrameRectWithColor(dc, &rule, nullptr, 3);
  const Rect16 frame{int16_t(r.top - 1), int16_t(r.left - 2), int16_t(r.bottom + 2), int16_t(r.right + 2)};
  Host().FrameRectWithColor(dc, &frame, nullptr, 3);
  if (record.row == gSelectedPair) Host().FillRectWithColor(dc, &frame, nullptr, 41);
}

void AddPair(DialogWindow* dialog) {
  const std::string word = ItemText(dialog, kItemReplaceWord, 32);
  const std::string replacement = ItemText(dialog, kItemReplaceWith, 255);
  const int16_t answer = AddAutoCorrectPair(word.c_str(), replacement.c_str());
  if (answer == 1) {
    Host().ShowErrorAlert(-1, "add word", "the word exists");
    return;
  }
  if (answer != 0) return;
  ShowRowCount(dialog);
  Host().DisableDialogItem(dialog, kItemAddPair);
}

int32_t AutoCorrectProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data);

int32_t InitAutoCorrect(DialogWindow* dialog) {
  gWorkingCopy = ReadSpellerOptions();
  gSelectedPair = 0;
  for (int32_t i = kItemFirstSwitch; i < kItemFirstSwitch + 5; ++i) {
    Host().InitCheckBoxItem(dialog, i);
    Host().SetDialogItemValue(dialog, i, Switch(i) != 0 ? 1.0 : 0.0);
  }
  for (int32_t field : {kItemReplaceWord, kItemReplaceWith}) {
    EditItemSetup edit{};
    edit.kind = kEditKindText;
    edit.itemId = int16_t(field);
    Host().InitEditItem(dialog, &edit);
  }
  Host().InitDrawnListItem(dialog, kItemPairList, &AutoCorrectProc, 0, 232, 18, 0);
  ShowRowCount(dialog);
  Host().DisableDialogItem(dialog, kItemAddPair);
  Host().DisableDialogItem(dialog, kItemDeletePair);
  return 1;
}

using AutoCorrectEvents = ContextMessageTable<DialogWindow*, int32_t>;
const AutoCorrectEvents kAutoCorrectEvents =
    AutoCorrectEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* dialog, int32_t) { return InitAutoCorrect(dialog); })
        .On<TM_DIALOG_ITEM_CHANGED>([](DialogWindow* dialog, int32_t item) {
          if (item == kItemReplaceWord) WordChanged(dialog);
        })
        .On<TM_DIALOG_LIST_SELECT>([](DialogWindow* dialog, int32_t item, const ListRowRecord& row) {
          if (item == kItemPairList) PairRowChosen(dialog, row.row);
        })
        .On<TM_DIALOG_DRAW_LIST_ROW>([](DialogWindow*, int32_t item, const ListRowDrawRecord& row) {
          if (item != kItemPairList) return 0;
          DrawPairRow(row);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* dialog, int32_t item) {
          if (item >= kItemFirstSwitch && item < kItemFirstSwitch + 5) Switch(item) = Switch(item) != 0 ? 0 : 1;
          if (item == kItemAddPair) AddPair(dialog);
          if (item == kItemDeletePair) DeletePair(dialog);
        });

int32_t AutoCorrectProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data) {
  return kAutoCorrectEvents.Dispatch(code, data, 0, dialog, item);
}

}  // namespace

void RunAutoCorrectDialog() {
  if (RunSpellerDialog(kAutoCorrectDialog, AutoCorrectProc, "Auto Correct") != 0) {
    WriteSpellerPrefBlock(kSpellerCode, kOptionsBlock, &gWorkingCopy, sizeof gWorkingCopy);
  }
}

}  // namespace lm::speller
