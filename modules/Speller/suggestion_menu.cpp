// The suggestion menu: the word under the point in a text object, its
// suggestions in a pop-up menu, and the choice carried out: a suggestion
// replaces the word as one undo step, or the word joins the user word list.
#include "suggestion_menu.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "full_width.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/suites/curve_flow.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "speller_state.h"
#include "typing_check.h"
#include "user_words.h"

namespace lm::speller {
namespace {

constexpr int32_t kMenuObjectKindText = 2;
constexpr int32_t kMenuObjectKindPlugin = 52;
constexpr int32_t kMenuOwnerField = 32;
constexpr size_t kMenuSuggestions = 5;
constexpr int32_t kMenuWordLimit = 255;
constexpr const char* kAddWordItem = "&Add Word";
constexpr const char* kIgnoreWordItem = "&Ignore Word";
constexpr const char* kCancelItem = "&Cancel";
constexpr int32_t kLayerLockedString = 8111;
constexpr int32_t kOkButtonString = 10004;

HostContext& MenuContext() { return *ModuleHostGlobals->hostContext; }

struct PointedWord {
  std::string text;
  int32_t start = 0;
  int32_t end = 0;
};

// The word of the text being edited under the window point: the letters on
// both sides of the character boundary nearest to it.
PointedWord WordAtPoint(WindowPoint point) {
  PointedWord word;
  TextRecord** record = &MenuContext().activeText;
  FixedPoint at{};
  Host().WindowToDocPoint(&point, &at);
  int32_t state = 0;
  Host().BeginTextHitTest(record, &state);
  const int32_t offset = Host().TextOffsetAtPoint(record, &at, nullptr);
  Host().EndTextHitTest(record, state);
  const TextRecord& text = **record;
  if (offset <= 0 || text.chars == nullptr || offset > text.length) return word;
  int32_t start = offset;
  while (start > 0 && WordCharacter(uint8_t(text.chars[start - 1])) != 0) --start;
  if (start == offset) return word;
  int32_t end = offset;
  while (end < text.length && WordCharacter(uint8_t(text.chars[end])) != 0) ++end;
  // The word buffers hold 255 bytes: a longer word is not looked at.
  if (end - start > kMenuWordLimit) return word;
  word.text.assign(text.chars + start, size_t(end - start));
  word.start = start;
  word.end = end;
  return word;
}

MenuHandle BuildMenu(const std::string& word) {
  MenuHandle menu = Host().NewMenu("?", 0, 0);
  if (menu == nullptr) return nullptr;
  const auto add = [menu](const char* text, bool enabled) {
    MenuHandle item = Host().NewMenuItem(text, 0, 0);
    if (item == nullptr) return;
    if (Host().InsertItemIntoMenu(menu, item, 0) == 0) {
      Host().DisposeMenu(item);
      return;
    }
    if (!enabled) Host().DisableMenuItem(item);
  };
  std::vector<std::string> suggestions = SuggestionsFor(word);
  if (suggestions.size() > kMenuSuggestions) suggestions.resize(kMenuSuggestions);
  for (const std::string& suggestion : suggestions) add(suggestion.c_str(), true);
  add("-", false);
  add(kAddWordItem, true);
  add(kIgnoreWordItem, true);
  add("-", false);
  add(kCancelItem, true);
  return menu;
}

std::string ItemText(MenuHandle item) {
  char text[256] = {};
  Host().GetMenuItemText(item, text, sizeof text);
  return text;
}

bool LayerTakesChanges() {
  PageService& pages = *Services().page;
  if (pages.IsLayerEditable(pages.GetCurrentLayer()) != 0) return true;
  Host().ShowAlert(ToolString().FromResource(kLayerLockedString), ToolString().FromResource(kOkButtonString), "", "");
  return false;
}

// Tracks the menu of a misspelled word, with no object in edit meanwhile;
// the chosen item's text, empty for none. False when no menu was shown.
bool ChooseFromMenu(const std::string& word, WindowPoint point, std::string& choice) {
  if (word.empty() || Engine().CheckWord(word.c_str(), int16_t(word.size())) >= 0) return false;
  MenuHandle menu = BuildMenu(word);
  if (menu == nullptr) return false;
  HostContext& context = MenuContext();
  const ObjectRef editing = context.editObject;
  context.editObject = -1;
  MenuHandle chosen = Host().PopUpMenuAt(menu, point, 0);
  context.editObject = editing;
  choice = chosen != nullptr ? ItemText(chosen) : std::string();
  Host().DisposeMenu(menu);
  return true;
}

// The user word list's items; true when the choice was one of them.
bool AddChosenWord(const std::string& word, const std::string& choice) {
  if (choice != kAddWordItem && choice != kIgnoreWordItem) return false;
  if (RefuseDoubleByteWord(word)) return true;
  const int16_t length = int16_t(word.size());
  ReportAddAnswer(choice == kAddWordItem ? AddUserWord(word.c_str(), length) : AddIgnoredWord(word.c_str(), length));
  return true;
}

bool IsReplacement(const std::string& choice) { return !choice.empty() && choice != kCancelItem && choice != "-"; }

uint8_t CurveTextMenu(ObjectRef object, WindowPoint point) {
  HeldSuite<CurveFlowSuite> suite(kCurveFlowSuiteName, kCurveFlowSuiteVersion);
  if (!suite || suite->GetTextAtPoint == nullptr) return 0;
  char buffer[256] = {};
  int32_t first = 0;
  Host().LockObject(object);
  uint32_t packed = 0;
  static_assert(sizeof packed == sizeof point);
  std::memcpy(&packed, &point, sizeof packed);
  const int32_t length = suite->GetTextAtPoint(object, buffer, &first, packed);
  Host().UnlockObject(object);
  const std::string word(buffer, size_t(std::clamp(length, 0, int32_t(sizeof buffer - 1))));
  std::string choice;
  if (!ChooseFromMenu(word, point, choice)) return 0;
  if (AddChosenWord(word, choice) || !IsReplacement(choice) || !LayerTakesChanges()) return 1;
  if (suite->ReplaceTextRange != nullptr) suite->ReplaceTextRange(object, choice.c_str(), first, int32_t(word.size()));
  AddAutoCorrectPair(word.c_str(), choice.c_str());
  return 1;
}

void ReplacePointedWord(ObjectRef object, const PointedWord& word, const std::string& replacement, bool opened) {
  if (!LayerTakesChanges()) return;
  TextRecord** record = &MenuContext().activeText;
  FixedRect before{};
  Host().GetTextObjectBounds(object, &before);
  const int32_t caret = (*record)->selStart;
  HostGlobals& globals = *ModuleHostGlobals;
  const int16_t buildFlag = globals.objectBuildFlag;
  if (opened) globals.objectBuildFlag = 1;
  Host().SetTextSelection(word.start, word.end, record);
  ReplaceSelectedWord(replacement, true);
  if (!opened) {
    Host().SetTextSelection(caret, caret, record);
    return;
  }
  globals.objectBuildFlag = buildFlag;
  Host().RecalcText(record);
  FixedRect after{};
  Host().GetTextObjectBounds(object, &after);
  FixedRect area{};
  Host().UnionFixedRect(&before, &after, &area);
  Host().InsetFixedRect(&area, DoubleToFixed(-5.0), DoubleToFixed(-5.0));
  const Rect16 redraw{int16_t(FixedToDouble(area.top)), int16_t(FixedToDouble(area.left)),
                      int16_t(FixedToDouble(area.bottom) + 1), int16_t(FixedToDouble(area.right) + 1)};
  Host().SetTextSelectionRange(record, -1, -1, &redraw, 2);
}

}  // namespace

namespace {

bool IsCurveText(ObjectRef object) {
  return Host().GetObjectKind(object) == kMenuObjectKindPlugin &&
         uint32_t(Host().GetObjectField(object, kMenuOwnerField)) == kCurveTextOwner;
}

// The topmost curve text whose characters the point hits, or -1: a curve
// text lies beneath the path it runs along, which the point may hit first.
ObjectRef CurveTextAt(WindowPoint point) {
  struct Search {
    WindowPoint point;
    ObjectRef found;
  } search{point, -1};
  Host().ForEachDocumentObject(
      [](ObjectRef object, void* data) -> int32_t {
        // The walk's data is the search above.
        auto& search = *static_cast<Search*>(data);
        if (IsCurveText(object) && Host().IsObjectAtWindowPoint(search.point, object) != 0) search.found = object;
        return 0;
      },
      &search);
  return search.found;
}

}  // namespace

uint8_t ShowSuggestionMenu(WindowPoint point) {
  ObjectRef object = Host().ObjectAtWindowPoint(point);
  if (object != -1 && !IsCurveText(object) && Host().GetObjectKind(object) != kMenuObjectKindText) {
    if (const ObjectRef beneath = CurveTextAt(point); beneath != -1) object = beneath;
  }
  if (object == -1 || Host().IsObjectProtected(object) != 0) return 0;
  const int32_t kind = Host().GetObjectKind(object);
  if (kind == kMenuObjectKindPlugin && uint32_t(Host().GetObjectField(object, kMenuOwnerField)) == kCurveTextOwner)
    return CurveTextMenu(object, point);
  if (kind != kMenuObjectKindText) return 0;
  HostContext& context = MenuContext();
  const bool started = context.editObject == -1;
  const bool switched = !started && context.editObject != object;
  if (switched) Host().SaveEditContext();
  if (started || switched) Host().SetEditObject(object);
  uint8_t shown = 0;
  std::string choice;
  if (EditingText()) {
    const PointedWord word = WordAtPoint(point);
    // A full-width word is checked, and offered, in its single-byte form.
    const std::string checked = IsFullWidth(word.text) ? FromFullWidth(word.text) : word.text;
    if (ChooseFromMenu(checked, point, choice)) {
      shown = 1;
      if (!AddChosenWord(checked, choice) && IsReplacement(choice))
        ReplacePointedWord(object, word, choice, started || switched);
    }
  }
  if (switched) {
    Host().RestoreEditContext();
  } else if (started) {
    Host().UpdateTextObject();
    Host().EndTextEdit();
  }
  return shown;
}

}  // namespace lm::speller
