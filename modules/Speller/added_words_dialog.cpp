// The "User Added Words" dialog: a list of the group-9 words rebuilt after
// every change, a field for the word to add or delete, Add and Delete.
#include "added_words_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "sdk/sdk.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "speller_state.h"
#include "user_words.h"

namespace lm::speller {
namespace {

// The dialog's rows while it is open.
std::vector<std::string> gAddedWords;

void ReloadUserWords(DialogWindow* dialog) {
  gAddedWords = Engine().UserWordsOfGroup(lexiconkit::kGroupAdded);
  Host().SetListRowCount(dialog, kItemWordList, int32_t(gAddedWords.size()));
  Host().InvalidateDialogItem(dialog, kItemWordList);
}

void ShowRow(DialogWindow* dialog, int32_t row) {
  Host().SetDialogItemValue(dialog, kItemWordList, double(row));
  if (row >= 1 && size_t(row) <= gAddedWords.size()) {
    Host().ScrollToListRow(dialog, kItemWordList, row);
    Host().SetDialogItemText(dialog, kItemWordField, gAddedWords[size_t(row - 1)].c_str());
  } else {
    Host().SetDialogItemText(dialog, kItemWordField, "");
  }
}

std::string FieldText(DialogWindow* dialog) {
  char text[257] = {};
  Host().GetDialogItemText(dialog, kItemWordField, text, sizeof text);
  return text;
}

void AddFromField(DialogWindow* dialog) {
  const std::string text = FieldText(dialog);
  if (text.empty()) return;
  if (RefuseDoubleByteWord(text)) return;
  std::string first;
  int16_t answer = 0;
  bool any = false;
  for (size_t at = 0; at <= text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    const std::string piece = text.substr(at, end - at);
    at = end + 1;
    if (piece.empty()) continue;
    if (!any) first = piece;
    any = true;
    answer = AddUserWord(piece.c_str(), int16_t(piece.size()));
  }
  if (!any) return;
  if (answer == 2) {
    ReportAddAnswer(answer);
    return;
  }
  if (answer != 0) {
    ShowSpellerAlert("Unable to add this word to the dictionary.");
    return;
  }
  Host().EnableDialogItem(dialog, kItemDeleteWord);
  ReloadUserWords(dialog);
  const auto found = std::find(gAddedWords.begin(), gAddedWords.end(), first);
  ShowRow(dialog, found == gAddedWords.end() ? 0 : int32_t(found - gAddedWords.begin()) + 1);
}

void DeleteFromField(DialogWindow* dialog) {
  const std::string text = FieldText(dialog);
  const int16_t answer = Engine().DeleteUserWord(text.c_str(), int16_t(std::min<size_t>(text.size(), 255)));
  if (answer == 1) {
    ShowSpellerAlert("This word is not in the dictionary.");
    return;
  }
  if (answer == 2 || answer == 3) {
    ShowSpellerAlert("This word was not added by you.");
    return;
  }
  if (answer != 0) {
    ShowSpellerAlert("Unable to delete this word from the dictionary.");
    return;
  }
  NoteUserWordsChanged();
  const int32_t row = int32_t(Host().GetDialogItemValue(dialog, kItemWordList));
  ReloadUserWords(dialog);
  const int32_t rows = Host().GetListRowCount(dialog, kItemWordList);
  if (rows > 0) {
    ShowRow(dialog, std::clamp(row, 1, rows));
  } else {
    Host().DisableDialogItem(dialog, kItemDeleteWord);
    ShowRow(dialog, 0);
  }
}

// The word in the row moved in by 1 at the top and bottom and 4 at the sides.
void DrawWordRow(const ListRowDrawRecord& record, const std::string& word) {
  auto* dc = static_cast<platform::HDC>(record.target);
  const platform::HGDIOBJ before = platform::SelectObject(dc, platform::HGDIOBJ(Host().GetUIFont()));
  platform::RECT place{record.rect.left + 4, record.rect.top + 1, record.rect.right - 4, record.rect.bottom - 1};
  platform::DrawTextA(dc, word.c_str(), int(word.size()), &place, platform::DT_SINGLELINE);
  if (before != nullptr) platform::SelectObject(dc, before);
}

int32_t AddedWordsProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data);

int32_t InitAddedWords(DialogWindow* dialog) {
  EditItemSetup edit{};
  edit.kind = kEditKindText;
  edit.itemId = kItemWordField;
  Host().InitEditItem(dialog, &edit);
  for (int32_t button : {kItemAddWord, kItemDeleteWord, int32_t(1)}) Host().InitPushButtonItem(dialog, button);
  Host().InitDrawnListItem(dialog, kItemWordList, &AddedWordsProc, 0, 150, 18, 0);
  ReloadUserWords(dialog);
  if (!gAddedWords.empty()) {
    ShowRow(dialog, 1);
  } else {
    Host().DisableDialogItem(dialog, kItemDeleteWord);
  }
  return 1;
}

using AddedWordsEvents = ContextMessageTable<DialogWindow*, int32_t>;
const AddedWordsEvents kAddedWordsEvents =
    AddedWordsEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* dialog, int32_t) { return InitAddedWords(dialog); })
        .On<TM_DIALOG_LIST_SELECT>([](DialogWindow* dialog, int32_t, const ListRowRecord& row) {
          if (row.row >= 1 && size_t(row.row) <= gAddedWords.size())
            Host().SetDialogItemText(dialog, kItemWordField, gAddedWords[size_t(row.row - 1)].c_str());
        })
        .On<TM_DIALOG_DRAW_LIST_ROW>([](DialogWindow*, int32_t, const ListRowDrawRecord& row) {
          if (row.target == nullptr || row.row < 1 || size_t(row.row) > gAddedWords.size()) return 0;
          DrawWordRow(row, gAddedWords[size_t(row.row - 1)]);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* dialog, int32_t item) {
          if (item == kItemAddWord) AddFromField(dialog);
          if (item == kItemDeleteWord) DeleteFromField(dialog);
        });

int32_t AddedWordsProc(DialogWindow* dialog, int32_t item, uint32_t code, void* data) {
  return kAddedWordsEvents.Dispatch(code, data, 0, dialog, item);
}

}  // namespace

void RunUserWordsDialog() {
  RunSpellerDialog(kAddedWordsDialog, AddedWordsProc, "User Added Words");
  gAddedWords.clear();
}

}  // namespace lm::speller
