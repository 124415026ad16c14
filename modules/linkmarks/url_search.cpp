#include "url_search.h"

#include <algorithm>
#include <cstring>

#include "linkmarks_ids.h"
#include "list_row_text.h"
#include "sdk/draw_port.h"
#include "sdk/messages.h"
#include "sdk/procs/layout_types.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/text_records.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "text_links.h"
#include "url_assignment.h"
#include "url_grid.h"
#include "url_palette.h"
#include "url_suite.h"
#include "url_table.h"
#include "url_text.h"

namespace lm::linkmarks {
namespace {

constexpr int16_t kSearchDialogId = 3060, kResultsDialogId = 3080;
constexpr int32_t kSearchText = 3048, kWholeWord = 3050, kWholeDocument = 3052, kSearchCancel = 3056,
                  kSearchFind = 3058, kUrlChoice = 3300;
constexpr int32_t kResultList = 3090, kResultsCancel = 3100, kGoTo = 3110, kLinkedTo = 3130;
constexpr int16_t kResultRowHeight = 20, kResultRowWidth = 485;

char UpperByte(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string UpperText(std::string text) {
  for (char& c : text) c = UpperByte(c);
  return text;
}

PageService& SearchPages() { return *Services().page; }

// Each run of a text whose style carries a link is a hit of its own; not
// while a text is in edit, whose runs are changing.
void CollectLinkedRuns(std::vector<UrlSearchHit>& hits, ObjectRef object, PageRef page, ObjectRef group,
                       const std::string& pattern, bool wholeWord) {
  TextObjectInfo info{};
  if (ModuleHostGlobals->hostContext->editObject != -1 || Host().GetTextObjectInfo(object, &info) != 0 ||
      info.chars == nullptr)
    return;
  for (const LinkedRun& run : LinkedRunsOf(info)) {
    const std::string url = ExtensionRecordText(run.reference);
    if (!UrlMatches(url, pattern, wholeWord)) continue;
    hits.push_back({page, group, object, kObjectText, url, run.first, run.end - run.first,
                    std::string(info.chars + run.first, size_t(run.end - run.first))});
  }
}

void Collect(std::vector<UrlSearchHit>& hits, ObjectRef object, PageRef page, ObjectRef group,
             const std::string& pattern, bool wholeWord) {
  const int16_t kind = Host().GetObjectKind(object);
  if (kind == kObjectGroup) {
    const int32_t members = Host().CountMemberObjects(object);
    for (int32_t n = 0; n < members; ++n)
      Collect(hits, Host().GetMemberObject(object, n), page, group != -1 ? group : object, pattern, wholeWord);
    return;
  }
  if (kind == kObjectText) {
    CollectLinkedRuns(hits, object, page, group, pattern, wholeWord);
    return;
  }
  int32_t number = 0;
  SuiteGetObjectUrlIndex(object, &number);
  const char* url = number != 0 ? UrlEntryText(CurrentUrlTable(), number) : nullptr;
  if (url != nullptr && UrlMatches(url, pattern, wholeWord)) hits.push_back({page, group, object, kind, url, 0, 0, {}});
}

struct ResultsState {
  const std::vector<UrlSearchHit>* hits;
  int32_t closedBy;
  int32_t chosen;  // from 1
};

int32_t SelectedResult(DialogWindow* dialog) { return int32_t(Host().GetDialogItemValue(dialog, kResultList)); }

std::string PageName(PageRef page) {
  char name[130] = {};
  SearchPages().GetPageName(page, name, sizeof name);
  return name;
}

int32_t InitResults(ResultsState& state, DialogWindow* dialog, int32_t) {
  Host().SetDialogItemText(dialog, kLinkedTo, "");
  Host().InitDrawnListItem(dialog, kResultList, nullptr, 0x400, kResultRowWidth, kResultRowHeight,
                           int32_t(state.hits->size()));
  Host().SetListRowCount(dialog, kResultList, int32_t(state.hits->size()));
  Host().DisableDialogItem(dialog, kGoTo);
  return 1;
}

int32_t GoTo(ResultsState& state, DialogWindow* dialog) {
  const int32_t row = SelectedResult(dialog);
  if (row < 1 || size_t(row) > state.hits->size()) {
    Host().DisableDialogItem(dialog, kGoTo);
    return 1;
  }
  state.chosen = row;
  state.closedBy = kGoTo;
  Host().CloseDialog(dialog, 1);
  return 1;
}

int32_t ResultsItemHit(ResultsState& state, DialogWindow* dialog, int32_t item) {
  if (item == kResultsCancel) {
    state.closedBy = kResultsCancel;
    Host().CloseDialog(dialog, 0);
    return 0;
  }
  return item == kGoTo ? GoTo(state, dialog) : 0;
}

int32_t ResultSelected(ResultsState& state, DialogWindow* dialog, int32_t item, const ListRowRecord& record) {
  if (item != kResultList) return 0;
  const int32_t previous = SelectedResult(dialog);
  if (record.row < 1 || size_t(record.row) > state.hits->size()) return 1;
  Host().SetDialogItemValue(dialog, kResultList, record.row);
  Host().SetDialogItemText(dialog, kLinkedTo, (*state.hits)[size_t(record.row - 1)].url.c_str());
  Host().EnableDialogItem(dialog, kGoTo);
  if (previous > 0) Host().InvalidateListRow(dialog, kResultList, previous);
  Host().InvalidateListRow(dialog, kResultList, record.row);
  return 1;
}

int32_t DrawResultRow(ResultsState& state, DialogWindow* dialog, int32_t item, const ListRowDrawRecord& record) {
  if (item != kResultList) return 0;
  if (record.row < 1 || size_t(record.row) > state.hits->size()) return 1;
  const UrlSearchHit& hit = (*state.hits)[size_t(record.row - 1)];
  DrawRowTexts(record, SelectedResult(dialog) == record.row,
               {{5, PageName(hit.page)},
                {160, hit.group != -1 ? std::to_string(hit.group) : ""},
                {197, std::to_string(hit.object)},
                {234, hit.url}});
  return 1;
}

const DialogTable<ResultsState> kResultsEvents =
    DialogTable<ResultsState>{}
        .On<TM_DIALOG_INIT>(&InitResults)
        .On<TM_DIALOG_ITEM_HIT>(&ResultsItemHit)
        .On<TM_DIALOG_LIST_DOUBLE_CLICK>([](ResultsState& state, DialogWindow* dialog, int32_t item) {
          return item == kResultList ? GoTo(state, dialog) : 0;
        })
        .On<TM_DIALOG_LIST_SELECT>(&ResultSelected)
        .On<TM_DIALOG_DRAW_LIST_ROW>(&DrawResultRow);

int32_t ResultsProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kResultsEvents.Dispatch(window, item, code, extra);
}

DialogRecord SearchDialogRecord(int16_t id, DialogProc proc, void* data, int32_t title) {
  DialogRecord record = ModuleDialogRecord(id, proc, data, ToolString().FromResource(title).Text());
  record.flags[0] = 1;
  return record;
}

// Brings the hit's page forward with the hit selected: the group it lies in
// when it is in one.
void MoveToHit(const UrlSearchHit& hit) {
  SelectionService& selection = *Services().selection;
  selection.DeselectAll();
  SearchPages().SetCurrentPage(hit.page);
  const ObjectRef target = hit.group != -1 ? hit.group : hit.object;
  ObjectPosition where{};
  if (SearchPages().FindObjectLayer(hit.page, target, &where) != 0) selection.SelectObject(target, &where, 0, 0);
  // A run is shown selected in its text.
  if (hit.length > 0 && hit.group == -1 && Host().SetEditObject(hit.object) == 0) {
    TextRecord** edited = &ModuleHostGlobals->hostContext->activeText;
    if (*edited != nullptr) Host().SetTextSelection(hit.first, hit.first + hit.length, edited);
  }
}

struct SearchState {
  std::string text;
};

void FillUrlChoice(DialogWindow* dialog) {
  MenuHandle menu = Host().NewMenu("URLS", 0, 0);
  for (const std::string& url : DocumentUrls()) AppendMenuText(menu, url.c_str());
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kUrlChoice;
  Host().InitPopupItem(dialog, int16_t(kUrlChoice), &source);
}

int32_t InitSearch(SearchState& state, DialogWindow* dialog, int32_t) {
  EditItemSetup setup{};
  setup.kind = kEditKindText;
  setup.itemId = int16_t(kSearchText);
  Host().InitEditItem(dialog, &setup);
  Host().InitCheckBoxItem(dialog, kWholeWord);
  Host().InitCheckBoxItem(dialog, kWholeDocument);
  FillUrlChoice(dialog);
  Host().SetDialogItemText(dialog, kSearchText, state.text.c_str());
  return 1;
}

void RunSearch(DialogWindow* dialog) {
  char text[kMaxLinkText] = {};
  Host().GetDialogItemText(dialog, kSearchText, text, sizeof text);
  // The search text is what the field holds.
  text[kMaxFieldUrl] = 0;
  const std::vector<UrlSearchHit> hits = SearchUrls(text, Host().GetDialogItemValue(dialog, kWholeWord) != 0,
                                                    Host().GetDialogItemValue(dialog, kWholeDocument) != 0);
  ResultsState state{&hits, 0, 0};
  DialogRecord results = SearchDialogRecord(kResultsDialogId, Guarded<&ResultsProc>, &state, kStrSearchResultsTitle);
  Host().RunModalDialog(&results);
  if (state.closedBy != kGoTo) return;
  MoveToHit(hits[size_t(state.chosen - 1)]);
  Host().CloseDialog(dialog, 0);
}

int32_t SearchItemHit(SearchState&, DialogWindow* dialog, int32_t item) {
  switch (item) {
    case kSearchCancel: Host().CloseDialog(dialog, 0); return 0;
    case kSearchFind: RunSearch(dialog); return 1;
    case kUrlChoice: {
      MenuHandle menu = Host().GetDialogItemMenu(dialog, kUrlChoice);
      MenuHandle entry =
          menu != nullptr ? Host().GetMenuItem(menu, int32_t(Host().GetDialogItemValue(dialog, kUrlChoice))) : nullptr;
      char text[kUrlAssignmentBytes] = {};
      if (entry != nullptr) Host().GetMenuItemText(entry, text, sizeof text);
      text[kMaxFieldUrl] = 0;
      Host().SetDialogItemText(dialog, kSearchText, text);
      return 1;
    }
    default: return 0;
  }
}

const DialogTable<SearchState> kSearchEvents =
    DialogTable<SearchState>{}.On<TM_DIALOG_INIT>(&InitSearch).On<TM_DIALOG_ITEM_HIT>(&SearchItemHit);

int32_t SearchProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kSearchEvents.Dispatch(window, item, code, extra);
}

}  // namespace

bool UrlMatches(const std::string& url, const std::string& pattern, bool wholeWord) {
  if (pattern.empty()) return true;
  const std::string text = UpperText(url), wanted = UpperText(pattern);
  return wholeWord ? text == wanted : text.find(wanted) != std::string::npos;
}

std::vector<UrlSearchHit> SearchUrls(const std::string& pattern, bool wholeWord, bool wholeDocument) {
  PageService& pages = SearchPages();
  std::vector<PageRef> searched;
  if (wholeDocument) {
    const int32_t count = pages.CountItems(kItemListMasterFirst);
    for (int32_t n = 1; n <= count; ++n) searched.push_back(pages.GetItem(kItemListMasterFirst, n));
  } else {
    searched.push_back(pages.GetCurrentPage());
  }
  std::vector<UrlSearchHit> hits;
  for (const PageRef page : searched) {
    const int32_t layers = pages.GetLayerCount(page);
    for (int32_t l = 1; l <= layers; ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      const int32_t objects = pages.GetObjectCount(layer);
      for (int32_t n = 1; n <= objects; ++n)
        Collect(hits, pages.GetObjectByIndex(layer, n), page, -1, pattern, wholeWord);
    }
  }
  return hits;
}

void OpenUrlSearch(DialogWindow* palette) {
  if (DocumentUrls().empty()) return;
  char text[kMaxLinkText] = {};
  Host().GetDialogItemText(palette, kUrlFieldItem, text, sizeof text);
  SearchState state{text};
  DialogRecord dialog = SearchDialogRecord(kSearchDialogId, Guarded<&SearchProc>, &state, kStrUrlSearchTitle);
  Host().RunModalDialog(&dialog);
}

}  // namespace lm::linkmarks
