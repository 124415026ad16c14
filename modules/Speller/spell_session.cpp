// The spell-check session. The check list holds the text objects (and the
// plug-in text objects of the curve-text and table tools) in layer order,
// group members included; the session walks it from checkPosition, finds
// the next word CheckWord refuses, shows it in dialog 501 and replaces it in
// the object's text as one undo step.
#include "spell_session.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sdk/dialog_template.h"
#include "sdk/draw_port.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/suites/curve_flow.h"
#include "sdk/text_exchange.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "speller_state.h"
#include "typing_check.h"
#include "user_words.h"

namespace lm::speller {
namespace {

constexpr uint32_t kTableOwner = 0x5461626C;    // 'Tabl'
constexpr uint32_t kPageToolCode = 0x50414750;  // 'PAGP'
constexpr uint32_t kSkipGroupFlag = 0x80;
constexpr int32_t kObjectKindText = 2;
constexpr int32_t kObjectKindGroup = 99;

struct Session {
  std::vector<ObjectRef> checkList;
  bool haveList = false;
  size_t checkPosition = 0;
  int32_t mode = 0;  // 0 records, 1 a replacement put the object in edit, 4 the selected range
  int32_t searchPosition = 0;
  int32_t foundLength = 0;
  int32_t foundStart = 0;
  int32_t rangeStart = 0;  // mode 4: the checked range
  int32_t rangeEnd = 0;
  bool done = false;
  std::string foundText;  // the current object's text, returns and line feeds as blanks
  DialogWindow* dialog = nullptr;
  std::set<ObjectRef> unchecked;  // plug-in texts whose owner gave no text
};
Session gSession;

HostContext& Context() { return *ModuleHostGlobals->hostContext; }
TextRecord** EditRecord() { return &Context().activeText; }

bool IsPluginText(ObjectRef object) {
  const uint32_t owner = uint32_t(Host().GetObjectField(object, 32));
  return owner == kCurveTextOwner || owner == kTableOwner;
}

bool IsCheckable(ObjectRef object) { return Host().GetObjectKind(object) == kObjectKindText || IsPluginText(object); }

void Collect(ObjectRef object) {
  if (IsCheckable(object)) {
    gSession.checkList.push_back(object);
  } else if (Host().GetObjectKind(object) == kObjectKindGroup) {
    const int32_t members = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < members; ++i) Collect(Host().GetMemberObject(object, i));
  }
}

void NewCheckList() {
  gSession.checkList.clear();
  gSession.checkList.reserve(60);
  gSession.unchecked.clear();
  gSession.haveList = true;
  gSession.checkPosition = 0;
}

void CollectDocument() {
  NewCheckList();
  PageService& pages = *Services().page;
  std::set<LayerRef> seen;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      if (!seen.insert(layer).second) continue;  // a layer shared by several pages
      for (int32_t o = 1; o <= pages.GetObjectCount(layer); ++o) Collect(pages.GetObjectByIndex(layer, o));
    }
  }
}

bool Skipped(ObjectRef object) {
  const ObjectRef group = Host().GetEnclosingGroup(object);
  return (Host().GetObjectFlags(group > 0 ? group : object) & kSkipGroupFlag) != 0;
}

// The object's characters: the edited text when it is in edit, else its own.
std::string TextOf(ObjectRef object) {
  if (EditingText() && Context().editObject == object) {
    const TextRecord* record = Context().activeText;
    return std::string(record->chars, size_t(std::max(0, record->length)));
  }
  TextRecord* record = nullptr;
  if (Host().OpenObjectText(object, &record, 0) == -1 || record == nullptr) return {};
  std::string text(record->chars != nullptr ? record->chars : "", size_t(std::max(0, record->length)));
  Host().ReleaseTextRecord(record);
  return text;
}

// The first word from `position` that the dictionaries refuse: its start,
// its length in *length; -1 when there is none.
int32_t FindMisspellingInText(const std::string& text, int32_t position, int32_t end, int32_t* length, bool capitals) {
  std::string word;
  int32_t start = position;
  auto refused = [&]() {
    if (word.empty()) return false;
    if (capitals) {
      for (char& c : word) c = char(std::toupper(uint8_t(c)));
    }
    return Engine().CheckWord(word.c_str(), int16_t(std::min<size_t>(word.size(), 254))) <= 0;
  };
  for (int32_t at = position; at < end; ++at) {
    const uint8_t c = WordCharacter(uint8_t(text[size_t(at)]));
    if (c != 0 && word.size() < 254) {
      if (word.empty()) start = at;
      word += char(c);
      continue;
    }
    if (c != 0) continue;
    if (refused()) {
      *length = int32_t(word.size());
      return start;
    }
    word.clear();
  }
  if (refused()) {
    *length = int32_t(word.size());
    return start;
  }
  return -1;
}

// The combo box anew: the found word as its text, every suggestion in its
// list (one that begins with a hyphen shown after a blank).
void FillSuggestions(const std::string& word) {
  DialogWindow* dialog = gSession.dialog;
  MenuHandle menu = Host().NewMenu("?", 0, 0);
  if (menu != nullptr) {
    for (std::string suggestion : SuggestionsFor(word)) {
      if (suggestion[0] == '-') suggestion.insert(0, 1, ' ');
      if (MenuHandle item = Host().NewMenuItem(suggestion.c_str(), 0, 0)) Host().InsertItemIntoMenu(menu, item, 0);
    }
  }
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  Host().InitComboItem(dialog, kItemWord, &source);
  Host().SetDialogItemText(dialog, kItemWord, word.c_str());
}

void ShowContext() {
  if (gSession.dialog == nullptr) return;
  const int32_t start = gSession.foundStart;
  const int32_t from = start < 10 ? start : start - 10;
  Host().SetDialogItemText(gSession.dialog, kItemContext, gSession.foundText.substr(size_t(from), 150).c_str());
  FillSuggestions(gSession.foundText.substr(size_t(start), size_t(gSession.foundLength)));
}

// The session remembers the text a word was found in, its line breaks shown
// as blanks, and the next search starts at the word.
void KeepFoundWord(std::string text, int32_t start, int32_t length) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  gSession.foundText = std::move(text);
  gSession.foundStart = start;
  gSession.foundLength = length;
  gSession.searchPosition = start;
}

bool FindInTextObject(ObjectRef object) {
  std::string text = TextOf(object);
  const int32_t end =
      gSession.mode == 4 ? std::min<int32_t>(gSession.rangeEnd, int32_t(text.size())) : int32_t(text.size());
  if (gSession.searchPosition > end) return false;
  int32_t length = 0;
  const int32_t start = FindMisspellingInText(text, gSession.searchPosition, end, &length, false);
  if (start < 0) return false;
  KeepFoundWord(std::move(text), start, length);
  return true;
}

// The exchange goes to the owner tool of the record's object, or through
// the host to the tool that edits a text in place (object -1). A curve text
// is reached only while its module publishes its suite.
void SendExchange(TextExchangeRecord& request) {
  if (request.object == -1) {
    Host().SendHostMessage(TM_EXCHANGE_EDITED_TEXT, &request);
    return;
  }
  const uint32_t code = uint32_t(Host().GetObjectField(request.object, 32));
  const int16_t owner = Host().FindToolByCode(code);
  if (owner >= 0 && (code != kCurveTextOwner || HeldSuite<CurveFlowSuite>(kCurveFlowSuiteName, kCurveFlowSuiteVersion)))
    Host().SendToolMessage(owner, 0, TM_EXCHANGE_OBJECT_TEXT, &request);
}

// Asks the owner tool of a plug-in text object for its text (a request
// with length 0) into `request`; false, the object noted as unchecked, when
// nobody gives it. The caller frees the answered text.
bool RequestPluginText(ObjectRef object, TextExchangeRecord& request) {
  request = TextExchangeRecord{};
  request.object = object;
  SendExchange(request);
  if (request.status == kTextExchangeHandled) return true;
  if (request.status != 0) Host().ShowErrorAlert(request.status, "spell check", ToolString(nullptr));
  if (request.text != nullptr) Host().FreeMemBlock(request.text);
  request.text = nullptr;
  gSession.unchecked.insert(object);
  return false;
}

// The plug-in text's words are checked in capitals.
bool FindInPluginText(ObjectRef object) {
  TextExchangeRecord request{};
  if (!RequestPluginText(object, request)) return false;
  std::string text(static_cast<const char*>(request.text), size_t(std::max(0, request.length)));
  Host().FreeMemBlock(request.text);
  int32_t length = 0;
  const int32_t start = FindMisspellingInText(text, gSession.searchPosition, int32_t(text.size()), &length, true);
  if (start < 0) return false;
  KeepFoundWord(std::move(text), start, length);
  return true;
}

// The found word of a plug-in text replaced by its owner: the whole text
// goes back with the word changed.
void ReplaceInPluginText(ObjectRef object, const std::string& replacement) {
  TextExchangeRecord request{};
  if (!RequestPluginText(object, request)) return;
  std::string text(static_cast<const char*>(request.text), size_t(std::max(0, request.length)));
  const size_t start = std::min(text.size(), size_t(gSession.foundStart));
  text.replace(start, std::min(text.size() - start, size_t(gSession.foundLength)), replacement);
  MemBlock block = Host().AllocMemBlock(uint32_t(text.size() + 1), 66);
  if (block == nullptr) {
    Host().ShowErrorAlert(-108, "spell check", ToolString(nullptr));
  } else {
    std::memcpy(block, text.c_str(), text.size() + 1);
    request.newText = block;
    request.newLength = int32_t(text.size());
    request.status = 0;
    SendExchange(request);
    if (request.status != kTextExchangeHandled && request.status != 0) {
      Host().ShowErrorAlert(request.status, "spell check", ToolString(nullptr));
    }
    Host().FreeMemBlock(block);
  }
  Host().FreeMemBlock(request.text);
}

// Whether a tool edits a text in place that it hands out for checking.
bool HasHostTextField() {
  TextExchangeRecord request{};
  request.object = -1;
  SendExchange(request);
  if (request.status != kTextExchangeHandled && request.status != 0)
    Host().ShowErrorAlert(request.status, "spell check", ToolString(nullptr));
  if (request.text != nullptr) Host().FreeMemBlock(request.text);
  return request.status == kTextExchangeHandled;
}

// The end of a session, with the plug-in texts that could not be read.
void ShowCompleted() {
  std::string message = "The spell check is complete.";
  if (const size_t n = gSession.unchecked.size(); n > 0) {
    message += " " + std::to_string(n) + (n == 1 ? " text could not be checked." : " texts could not be checked.");
  }
  ShowSpellerAlert(message.c_str());
}

PageRef PageHoldingObject(ObjectRef object) {
  if (Host().GetLinkedObject(object, 0x10000) != -1) {
    const ObjectRef group = Host().GetEnclosingGroup(object);
    if (group > 0) object = group;
  }
  PageService& pages = *Services().page;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      for (int32_t o = 1; o <= pages.GetObjectCount(layer); ++o) {
        if (pages.GetObjectByIndex(layer, o) == object) return page;
      }
    }
  }
  return 0;
}

void BringPageForward(ObjectRef object) {
  PageService& pages = *Services().page;
  const PageRef page = PageHoldingObject(object);
  if (page == 0 || page == pages.GetCurrentPage()) return;
  pages.SetCurrentPage(page);
  Services().document->RefreshAllViews();
  if (Host().HasActiveDocument() != 0) {
    const int16_t pageTool = Host().FindToolByCode(kPageToolCode);
    if (pageTool >= 0) Host().SendToolMessage(pageTool, 0, TM_CURRENT_PAGE_CHANGED, nullptr);
  }
}

void FinishEditing() {
  if (!EditingText()) return;
  ModuleHostGlobals->inTextUpdate = 255;
  Host().UpdateTextObject();
  ModuleHostGlobals->inTextUpdate = 0;
  Host().EndTextEdit();
}

// The next refused word from the current place; false with `done` set when
// no object is left.
bool FindNextAndShow(bool show) {
  if (gSession.done) return false;
  // Without objects to check, the text a tool edits in place is searched.
  if (gSession.checkList.empty()) {
    if (!FindInPluginText(-1)) {
      gSession.done = true;
      return false;
    }
    if (show) ShowContext();
    return true;
  }
  while (gSession.checkPosition < gSession.checkList.size()) {
    const ObjectRef object = gSession.checkList[gSession.checkPosition];
    bool found = false;
    if (!Skipped(object)) {
      if (show) BringPageForward(object);
      found = Host().GetObjectKind(object) == kObjectKindText ? FindInTextObject(object) : FindInPluginText(object);
    }
    if (found) {
      if (show) ShowContext();
      return true;
    }
    if (gSession.mode == 0 || gSession.mode == 1) {
      FinishEditing();
      gSession.mode = 0;
    }
    gSession.searchPosition = 0;
    ++gSession.checkPosition;
  }
  gSession.done = true;
  return false;
}

void KeepRestForContinue(size_t from) {
  ContinueRecord* record = GetContinueRecord();
  if (record == nullptr) return;
  SelectionService& selection = *Services().selection;
  if (record->list != nullptr) selection.DisposeObjectList(record->list);
  record->list = nullptr;
  record->count = 0;
  if (from >= gSession.checkList.size()) return;
  ObjectList* list = selection.NewObjectList();
  if (list == nullptr) return;
  for (size_t i = from; i < gSession.checkList.size(); ++i) {
    if (selection.AddToSelectionList(list, gSession.checkList[i]) != 0) break;
    ++record->count;
  }
  record->list = list;
}

void ClearContinue() { KeepRestForContinue(gSession.checkList.size()); }

// Replaces the found word of the current text object, as one undo step.
void ReplaceInObject(ObjectRef object, const std::string& replacement) {
  if (Context().editObject != object) {
    Host().SetEditObject(object);
    gSession.mode = 1;
  }
  if (!EditingText()) return;
  TextRecord** record = EditRecord();
  const int32_t start = gSession.foundStart;
  const int32_t end = start + gSession.foundLength;
  Host().FlushTypedText(record);
  Host().SetTextSelection(start, end, record);
  ReplaceSelectedWord(replacement, true);
  gSession.searchPosition = (*record)->selEnd;
  if (gSession.mode == 4) {
    // A selection check starts again at the selection's start, its end moved
    // by the change in length.
    gSession.rangeEnd += int32_t(replacement.size()) - gSession.foundLength;
    Host().SetTextSelection(gSession.rangeStart, gSession.rangeEnd, record);
    gSession.searchPosition = gSession.rangeStart;
  }
}

void Replace(DialogWindow* dialog) {
  char text[257] = {};
  Host().GetDialogItemText(dialog, kItemWord, text, sizeof text);
  if (gSession.checkList.empty()) {
    ReplaceInPluginText(-1, text);
    gSession.searchPosition += int32_t(std::strlen(text));
    if (!FindNextAndShow(true)) {
      ClearContinue();
      Host().CloseDialog(dialog, 1);
    }
    return;
  }
  const ObjectRef object = gSession.checkList[gSession.checkPosition];
  PageService& pages = *Services().page;
  if (pages.IsLayerEditable(Host().GetObjectLayer(object)) == 0) {
    Host().ShowErrorAlert(0, "replace text", "the layer is locked");
    return;
  }
  if ((Host().GetObjectFlags(object) & kObjectLocked) != 0) {
    Host().ShowErrorAlert(0, "replace text", "the object is locked");
    // The locked object is passed over; the rest is still checked.
    FinishEditing();
    gSession.mode = 0;
    gSession.searchPosition = 0;
    ++gSession.checkPosition;
  } else if (Host().GetObjectKind(object) == kObjectKindText) {
    ReplaceInObject(object, text);
  } else {
    ReplaceInPluginText(object, text);
    gSession.searchPosition += int32_t(std::strlen(text));
  }
  if (!FindNextAndShow(true)) {
    ClearContinue();
    Host().CloseDialog(dialog, 1);
  }
}

void Skip(DialogWindow* dialog) {
  gSession.searchPosition += gSession.foundLength;
  const size_t current = gSession.checkPosition;
  if (!FindNextAndShow(true)) {
    // What was skipped last is where Continue Spell Check starts again.
    KeepRestForContinue(std::min(current, gSession.checkList.size()));
    Host().CloseDialog(dialog, 1);
  }
}

void AddOrIgnore(DialogWindow* dialog, int group) {
  char text[257] = {};
  Host().GetDialogItemText(dialog, kItemWord, text, sizeof text);
  const int16_t length = int16_t(std::strlen(text));
  if (RefuseDoubleByteWord(text)) return;
  const int16_t answer = group == lexiconkit::kGroupAdded ? AddUserWord(text, length) : AddIgnoredWord(text, length);
  ReportAddAnswer(answer);
  if (gSession.mode != 4 || (group == lexiconkit::kGroupIgnored && answer == 2)) {
    gSession.searchPosition += gSession.foundLength;
  }
  if (!FindNextAndShow(true)) {
    ClearContinue();
    Host().CloseDialog(dialog, 1);
  }
}

int32_t SpellDialogProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  if (code == TM_DIALOG_INIT) {
    gSession.dialog = dialog;
    gSession.done = false;
    gSession.foundLength = 0;
    Host().InitTextItem(dialog, kItemContext);
    FindNextAndShow(true);
    return 1;
  }
  if (code == TM_DIALOG_CLOSING) {
    gSession.dialog = nullptr;
    return 0;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  switch (item) {
    case kItemReplace: Replace(dialog); break;
    case kItemSkip: Skip(dialog); break;
    case kItemIgnore: AddOrIgnore(dialog, lexiconkit::kGroupIgnored); break;
    case kItemAdd: AddOrIgnore(dialog, lexiconkit::kGroupAdded); break;
    case 2:
      KeepRestForContinue(gSession.checkPosition);
      FinishEditing();
      break;
    default: break;
  }
  return 0;
}

void StartSpellSession(ObjectRef object) {
  if (!gSession.haveList) return;
  gSession.mode = object == -1 ? 0 : 4;
  gSession.searchPosition = 0;
  gSession.done = false;
  if (object != -1 && EditingText()) {
    gSession.searchPosition = Context().activeText->selStart;
    gSession.rangeStart = Context().activeText->selStart;
    gSession.rangeEnd = Context().activeText->selEnd;
  }
  const int32_t mode = gSession.mode;
  const int32_t position = gSession.searchPosition;
  const bool found = FindNextAndShow(false);
  // The dialog starts the walk again from the same place.
  gSession.checkPosition = found ? gSession.checkPosition : 0;
  gSession.mode = mode;
  gSession.searchPosition = found ? gSession.searchPosition : position;
  if (!found) {
    ShowCompleted();
    FreeCheckList();
    return;
  }
  gSession.done = false;
  const int8_t completed = RunSpellerDialog(kSpellDialog, SpellDialogProc, "Spelling Checker");
  FreeCheckList();
  if (completed != 0) ShowCompleted();
}

}  // namespace

void FreeCheckList() {
  gSession.checkList.clear();
  gSession.haveList = false;
  gSession.checkPosition = 0;
}

void CheckDocument() {
  Host().UpdateTextObject();
  Services().selection->DeselectAll();
  CollectDocument();
  if (gSession.checkList.empty()) {
    FreeCheckList();
    ShowSpellerAlert("The spell check is complete.");
    return;
  }
  StartSpellSession(-1);
}

bool SelectionCheckable() {
  if (EditingText() && Context().activeText->selStart != Context().activeText->selEnd) return true;
  if (Services().selection->GetSelectionCount() == 1) return IsCheckable(Services().selection->GetSelectedObject(1));
  return HasHostTextField();
}

void CheckSelection() {
  if (EditingText() && Context().activeText->selStart != Context().activeText->selEnd) {
    const ObjectRef object = Context().editObject;
    NewCheckList();
    gSession.checkList.push_back(object);
    StartSpellSession(object);
    return;
  }
  SelectionService& selection = *Services().selection;
  if (selection.GetSelectionCount() == 1) {
    const ObjectRef object = selection.GetSelectedObject(1);
    if (!IsCheckable(object)) return;
    NewCheckList();
    gSession.checkList.push_back(object);
    selection.DeselectAll();
    StartSpellSession(-1);
    return;
  }
  // A text a tool edits in place, with no object to check.
  if (selection.GetSelectionCount() == 0 && HasHostTextField()) {
    NewCheckList();
    StartSpellSession(-1);
  }
}

void ContinueCheck() {
  ContinueRecord* record = GetContinueRecord();
  if (record == nullptr || record->list == nullptr) {
    Host().MessageBeep(0);
    return;
  }
  Host().UpdateTextObject();
  SelectionService& selection = *Services().selection;
  selection.DeselectAll();
  NewCheckList();
  for (int32_t i = 1; i <= record->count; ++i) gSession.checkList.push_back(selection.GetListItem(record->list, i));
  StartSpellSession(-1);
}

}  // namespace lm::speller
