// A pass lists the text being edited, else the selection, else every object
// of the document in layer order (unlocked groups opened); each Find goes on
// from where the last one stopped and brings the match's page forward. The
// end of the list shows "Search complete" and marks the next Find as a new
// pass.
#include "find_search.h"
#include "curve_text_chars.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "find_ids.h"
#include "find_matching.h"
#include "find_palette.h"
#include "find_records.h"
#include "sdk/draw_port.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/text_reveal.h"
#include "sdk/text_exchange.h"
#include "sdk/text_layout_records.h"
#include "shell/module_globals.h"

namespace lm::find {
namespace {

constexpr uint32_t kPageToolCode = 0x50414750;  // 'PAGP'
constexpr int32_t kObjectKindGroup = 99;

SearchPass gPass;

HostContext& SearchContext() { return *ModuleHostGlobals->hostContext; }
bool SearchObjectInEdit() { return SearchContext().editObject != -1; }

}  // namespace

void ShowSearchComplete() {
  ToolString ok;
  ok.FromResource(10004);
  Host().ShowAlert("Search complete", ok, ToolString(nullptr), ToolString(nullptr));
}

namespace {

void AddSearchObject(ObjectRef object) {
  if (IsSearchableText(object) || IsCurveTextOrTable(object)) {
    gPass.list.push_back(object);
  } else if (Host().GetObjectKind(object) == kObjectKindGroup && (Host().GetObjectFlags(object) & kObjectLocked) == 0) {
    const int32_t members = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < members; ++i) AddSearchObject(Host().GetMemberObject(object, i));
  }
}

void CollectDocumentText() {
  PageService& pages = *Services().page;
  std::vector<LayerRef> seen;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      if (std::find(seen.begin(), seen.end(), layer) != seen.end()) continue;
      seen.push_back(layer);
      for (int32_t o = 1; o <= pages.GetObjectCount(layer); ++o) AddSearchObject(pages.GetObjectByIndex(layer, o));
    }
  }
}

bool IsLinkedChainMember(ObjectRef object) {
  if (!IsSearchableText(object) || Host().IsTextLinked(object) == 0) return false;
  TextLinkData link{};
  return Host().GetTextObjectLinkData(object, &link) == 0 && link.previous != 0;
}

}  // namespace

void LeaveTextEditing(bool curveOrTable) {
  FindPrefs* prefs = GetFindPrefs();
  if (SearchObjectInEdit() && !curveOrTable) {
    Host().UpdateTextObject();
    Host().EndTextEdit();
    gPass.editPass = false;
    if (prefs != nullptr) prefs->ignoreSelectionChange = 1;
  } else if (curveOrTable) {
    LastCurveMatch() = {};
    Host().SendToolboxMessage(TM_HOOK_FINISH, nullptr);
    Host().BeginObjectChanges();
    if (prefs != nullptr) prefs->ignoreSelectionChange = 1;
  }
}

void BringPageForward(ObjectRef object) {
  PageService& pages = *Services().page;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    ObjectPosition position{};
    if (pages.FindObjectLayer(page, object, &position) == 0) continue;
    if (page != pages.GetCurrentPage()) {
      pages.SetCurrentPage(page);
      Services().document->RefreshAllViews();
      const int16_t pageTool = Host().FindToolByCode(kPageToolCode);
      if (pageTool >= 0) Host().SendToolMessage(pageTool, 0, TM_CURRENT_PAGE_CHANGED, nullptr);
    }
    return;
  }
}

namespace {

// The host's view shows the selected match: its page comes forward and the
// view is put at the text.
void RevealSelection(TextRecord* record) {
  SuiteBroker* broker = nullptr;
  void* suite = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr ||
      broker->AcquireSuite(kTextRevealSuiteName, kTextRevealSuiteVersion, &suite) != 0 || suite == nullptr) {
    return;
  }
  static_cast<TextRevealSuite*>(suite)->RevealTextSelection(record, &record->rect);
  broker->ReleaseSuite(kTextRevealSuiteName, kTextRevealSuiteVersion);
}

}  // namespace

bool ShowFoundRange(ObjectRef object, int32_t first, int32_t end, bool activate) {
  bool opened = false;
  if (IsSearchableText(object)) {
    if (SearchContext().editObject != object) Host().SetEditObject(object);
    if (SearchObjectInEdit()) {
      Host().BeginTextEditing(&SearchContext().activeText);
      opened = true;
    }
  } else if (IsCurveTextOrTable(object)) {
    // Curve text selects its range through the curve-text tool's suite; a
    // missing suite shows nothing.
    opened = SelectCurveTextRange(object, first, end - first);
    if (opened) LastCurveMatch() = {object, first, end - first};
  }
  if (SearchContext().editObject == object && SearchContext().activeText != nullptr) {
    if (activate) Host().ActivateText(&SearchContext().activeText);
    if (end > first) {
      Host().SetTextSelection(first, end, &SearchContext().activeText);
      RevealSelection(SearchContext().activeText);
    }
  }
  return opened;
}

namespace {

bool TrailingPunctuation(uint8_t c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7F);
}

void NextObject(bool skipLinked) {
  const ObjectRef left = gPass.list[size_t(gPass.index)];
  ++gPass.index;
  if (skipLinked && gPass.index < int32_t(gPass.list.size()) && IsLinkedChainMember(gPass.list[size_t(gPass.index)]))
    ++gPass.index;
  if (SearchObjectInEdit() || IsCurveTextOrTable(left)) LeaveTextEditing(IsCurveTextOrTable(left));
}

}  // namespace

int32_t FindTextInList(std::string pattern, int32_t start, const FindTextSpec& spec, bool skipLinked) {
  FindPrefs* prefs = GetFindPrefs();
  if (gPass.index >= int32_t(gPass.list.size())) {
    if (prefs != nullptr) prefs->restartSearch = 1;
    return -1;
  }
  if (spec.wholeWord != 0 && pattern.size() > 1 && TrailingPunctuation(uint8_t(pattern.back()))) pattern.pop_back();
  int32_t pos = FindTextInObject(gPass.list[size_t(gPass.index)], start, pattern, spec);
  while (pos == -1) {
    NextObject(skipLinked);
    if (gPass.index >= int32_t(gPass.list.size())) {
      if (prefs != nullptr) prefs->restartSearch = 1;
      ShowSearchComplete();
      return -1;
    }
    pos = FindTextInObject(gPass.list[size_t(gPass.index)], 0, pattern, spec);
  }
  return pos;
}

void FindStyleRunInList(int32_t* start, int32_t* end, const FindTextSpec& spec, bool skipLinked) {
  FindPrefs* prefs = GetFindPrefs();
  if (gPass.index >= int32_t(gPass.list.size())) {
    if (prefs != nullptr) prefs->restartSearch = 1;
    *start = -1;
    return;
  }
  for (;;) {
    while (gPass.index < int32_t(gPass.list.size()) && IsCurveTextOrTable(gPass.list[size_t(gPass.index)])) {
      ++gPass.index;
    }
    if (gPass.index < int32_t(gPass.list.size())) {
      const int32_t after = *start;
      *start = -1;
      FindStyleRunInObject(gPass.list[size_t(gPass.index)], after, start, end, spec);
      if (*start != -1) return;
      *end = 0;
      // An edit pass goes on as a selection or document pass from its first
      // object; other passes go on with the next object (rebuilding them
      // each time a shown match left its object in edit would never end).
      const bool editPass = gPass.editPass;
      NextObject(skipLinked);
      if (editPass) StartSearchPass();
    }
    if (gPass.index >= int32_t(gPass.list.size())) {
      ShowSearchComplete();
      for (int32_t item : {kItemFind, kItemChangeAll, kItemChange}) SetPaletteItemEnabled(item, false);
      *start = -1;
      return;
    }
    *start = -1;
  }
}

SearchPass& CurrentPass() { return gPass; }

bool IsObjectHidden(ObjectRef object) { return (Host().GetObjectFlags(object) & kObjectHidden) != 0; }

bool EditPass() { return gPass.editPass; }

ObjectRef CurrentSearchObject() {
  return gPass.index < int32_t(gPass.list.size()) ? gPass.list[size_t(gPass.index)] : -1;
}

void FreeSearchPass() { gPass = SearchPass{}; }

void StartSearchPass() {
  gPass.offset = -1;
  gPass.matchEnd = 0;
  gPass.index = 0;
  gPass.list.clear();
  gPass.list.reserve(60);
  gPass.editPass = false;
  if (SearchObjectInEdit() && SearchContext().activeText != nullptr) {
    gPass.editPass = true;
    AddSearchObject(SearchContext().editObject);
    return;
  }
  SelectionService& selection = *Services().selection;
  const int32_t selected = selection.GetSelectionCount();
  if (selected > 0) {
    for (int32_t i = 1; i <= selected; ++i) {
      const ObjectRef object = selection.GetSelectedObject(i);
      if (object != 0) AddSearchObject(object);
    }
    Host().BeginObjectChanges();
    if (FindPrefs* prefs = GetFindPrefs()) prefs->ignoreSelectionChange = 1;
    return;
  }
  CollectDocumentText();
}

void FindNext(DialogWindow* dialog) {
  FindPrefs* prefs = GetFindPrefs();
  FindTextSpec* stored = GetFindTextSpec();
  if (prefs == nullptr || stored == nullptr) return;
  if (prefs->restartSearch != 0) {
    StartSearchPass();
    prefs->restartSearch = 0;
  }
  if (gPass.list.empty()) {
    ShowSearchComplete();
    return;
  }
  const FindTextSpec spec = *stored;
  char text[256] = {};
  std::memcpy(text, spec.findText, 255);
  const std::string pattern = ExpandSpecialCharacters(text, ModuleHostGlobals->doubleByteText != 0);
  const int32_t length = int32_t(pattern.size());
  bool opened = false;
  if (length > 0) {
    while (gPass.offset != -1 || gPass.index < int32_t(gPass.list.size())) {
      gPass.offset = FindTextInList(pattern, gPass.offset, spec, true);
      if (gPass.offset == -1) break;
      const ObjectRef object = gPass.list[size_t(gPass.index)];
      const bool accepted = IsCurveTextOrTable(object) || FoundTextHasStyle(object, gPass.offset, gPass.editPass, spec);
      if (accepted) {
        if (!gPass.editPass) BringPageForward(object);
        if ((Host().GetObjectFlags(object) & kObjectHidden) == 0) {
          opened = ShowFoundRange(object, gPass.offset, gPass.offset + length, false);
        }
        gPass.offset += length;
        break;
      }
      gPass.offset += length;
    }
  } else {
    int32_t start = gPass.offset;
    int32_t end = gPass.matchEnd;
    FindStyleRunInList(&start, &end, spec, true);
    if (start != -1) {
      const ObjectRef object = gPass.list[size_t(gPass.index)];
      if (!gPass.editPass) BringPageForward(object);
      if ((Host().GetObjectFlags(object) & kObjectHidden) == 0) opened = ShowFoundRange(object, start, end, false);
      gPass.offset = end;
      gPass.matchEnd = end;
    } else {
      gPass.offset = -1;
    }
  }
  if (dialog != nullptr) {
    const ObjectRef current = CurrentSearchObject();
    const bool shown =
        (opened || gPass.editPass) && current != -1 && (Host().GetObjectFlags(current) & kObjectHidden) == 0;
    const bool changeable = HasChangeCriteria(spec);
    for (int32_t item : {kItemChange, kItemChangeAll}) SetPaletteItemEnabled(item, shown && changeable);
  }
}

}  // namespace lm::find
