// The "Auto Correct" dialog: a working copy of the switches, stored when
// the dialog ends with OK; pairs added to the list take effect at once.
#include "auto_correct_dialog.h"

#include <cstring>

#include "auto_correct.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "speller_state.h"

namespace lm::speller {
namespace {

SpellerOptions gWorkingCopy;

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

void WordChanged(DialogWindow* dialog) {
  const std::string word = ItemText(dialog, kItemReplaceWord, 33);
  if (word.empty()) return;
  if (LookupAutoCorrect(word.c_str(), nullptr) != 0) {
    Host().DisableDialogItem(dialog, kItemAddPair);
  } else {
    Host().EnableDialogItem(dialog, kItemAddPair);
  }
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

int32_t AutoCorrectProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  if (code == TM_DIALOG_INIT) {
    gWorkingCopy = ReadSpellerOptions();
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
  if (code == TM_DIALOG_ITEM_CHANGED && item == kItemReplaceWord) WordChanged(dialog);
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  if (item >= kItemFirstSwitch && item < kItemFirstSwitch + 5) Switch(item) = Switch(item) != 0 ? 0 : 1;
  if (item == kItemAddPair) AddPair(dialog);
  return 0;
}

}  // namespace

void RunAutoCorrectDialog() {
  if (RunSpellerDialog(kAutoCorrectDialog, AutoCorrectProc, "Auto Correct") != 0) {
    WriteSpellerPrefBlock(kSpellerCode, kOptionsBlock, &gWorkingCopy, sizeof gWorkingCopy);
  }
}

}  // namespace lm::speller
