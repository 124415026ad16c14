// PageService: the pages of the current document, the page-level item lists,
// master links, spreads, transitions and frame durations. The layers and the
// objects of a layer are filled in by their own files (page_service_parts.h).
#include <memory>
#include <utility>
#include <vector>

#include "document_services.h"
#include "host/host.h"
#include "host/undo.h"
#include "layout_change.h"
#include "page_service_parts.h"

namespace lm::host {

std::vector<PageRef> ItemListPages(const Document& document, int32_t list) {
  std::vector<PageRef> masters, others;
  for (PageRef ref : document.pages) {
    const Page* page = Docs().FindPage(ref);
    (page->master != 0 ? masters : others).push_back(ref);
  }
  switch (list) {
    case kItemListPages:
    case kItemListFollowers: return others;
    case kItemListMasterFirst:
    case kItemListPalette: masters.insert(masters.end(), others.begin(), others.end()); return masters;
    default: return {};
  }
}

namespace {

Document* PageServiceCurrent() { return Docs().current(); }

// A page of the current document, or null.
Page* CurrentPage(PageRef ref) {
  Page* page = Docs().FindPage(ref);
  Document* document = PageServiceCurrent();
  return page != nullptr && document != nullptr && page->document == document->ref ? page : nullptr;
}

PageRef GetCurrentPage() {
  Document* document = PageServiceCurrent();
  return document ? document->currentPage : kNoRef;
}

int32_t SetCurrentPage(PageRef ref) {
  Page* page = CurrentPage(ref);
  if (page == nullptr) return kResultRefused;
  Document* document = PageServiceCurrent();
  if (ref != document->currentPage) Docs().CountOtherPageLookUp();
  document->currentPage = ref;
  document->currentLayer = page->layers.empty() ? kNoRef : page->layers.back();
  return kResultOk;
}

// The current page and layer of a document, put back on undo and redo of a
// Go To.
class PageChangeStep final : public UndoState {
 public:
  struct Place {
    PageRef page;
    LayerRef layer;
  };
  PageChangeStep(DocumentRef document, Place before, Place after)
      : document_(document), before_(before), after_(after) {}
  void Undo() override { Put(before_); }
  void Redo() override { Put(after_); }
  void Discard(bool) override {}

 private:
  void Put(Place place) {
    Document* document = Docs().FindDocument(document_);
    if (document == nullptr || Docs().FindPage(place.page) == nullptr) return;
    document->currentPage = place.page;
    document->currentLayer = place.layer;
  }
  DocumentRef document_;
  Place before_, after_;
};

// Going to another page is a step of the open undo group.
int32_t GoToPage(PageRef ref) {
  Document* document = PageServiceCurrent();
  if (document == nullptr) return kResultRefused;
  const PageChangeStep::Place before{document->currentPage, document->currentLayer};
  const int32_t status = SetCurrentPage(ref);
  Host& host = CurrentHost();
  if (status != kResultOk || before.page == ref || !host.undo().InGroup()) return status;
  return host.undo().AddState(std::make_unique<PageChangeStep>(
      document->ref, before, PageChangeStep::Place{document->currentPage, document->currentLayer}));
}

int32_t GetPageCount() {
  Document* document = PageServiceCurrent();
  return document ? int32_t(document->pages.size()) : 0;
}

PageRef GetPageByIndex(int32_t index) {
  Document* document = PageServiceCurrent();
  if (document == nullptr || index < 1 || size_t(index) > document->pages.size()) return kNoRef;
  const PageRef page = document->pages[size_t(index - 1)];
  if (page != document->currentPage) Docs().CountOtherPageLookUp();
  return page;
}

int32_t GetPageIndex(PageRef page) { return Docs().PageIndex(page); }

int32_t GetPageName(PageRef ref, char* name, int32_t size) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || name == nullptr || size <= 0) return kResultRefused;
  CopyBounded(page->name, name, std::min(size, kPageNameSize));
  return kResultOk;
}

int32_t SetPageName(PageRef ref, const char* name) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return kResultRefused;
  page->name = BoundedText(name, kPageNameSize);
  return kResultOk;
}

int32_t GetPageRect(PageRef ref, FixedRect* rect) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || rect == nullptr) return kResultRefused;
  *rect = page->rect;
  return kResultOk;
}

int32_t SetPageRect(PageRef ref, const FixedRect* rect) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top)
    return kResultRefused;
  page->rect = *rect;
  return kResultOk;
}

#define LM_PAGE_WORD(Get, Set, member)          \
  int32_t Get(PageRef ref) {                    \
    Page* page = Docs().FindPage(ref);          \
    return page ? page->member : 0;             \
  }                                             \
  int32_t Set(PageRef ref, int32_t value) {     \
    Page* page = Docs().FindPage(ref);          \
    if (page == nullptr) return kResultRefused; \
    page->member = value;                       \
    return kResultOk;                           \
  }
LM_PAGE_WORD(GetPageFlag, SetPageFlag, master)
LM_PAGE_WORD(GetPageType, SetPageType, type)
LM_PAGE_WORD(GetPageValue, SetPageValue, value)
#undef LM_PAGE_WORD

void RecordPageOrder(const Document& document, std::vector<PageRef> before, PageRef current, LayerRef layer);

int32_t InsertPages(int32_t index, int32_t after, int32_t count, int32_t /*copies*/, PageRef* first) {
  if (first) *first = kNoRef;
  Document* document = PageServiceCurrent();
  if (document == nullptr || count < 1 || index < 0 || size_t(index) > document->pages.size()) return kResultRefused;
  // After page `index`, or before it when `after` is 0.
  size_t at = after ? size_t(index) : size_t(std::max(index - 1, 0));
  std::vector<PageRef> before = document->pages;
  for (int32_t i = 0; i < count; ++i) {
    const PageRef made = Docs().InsertPage(*document, at + size_t(i));
    if (i == 0 && first) *first = made;
  }
  // Undone, the new pages leave the document's list again.
  RecordPageOrder(*document, std::move(before), document->currentPage, document->currentLayer);
  return kResultOk;
}

// One undo step: the pages' layers come off them (a layer off its last page
// is kept with its objects for the step, out of reach), then the pages leave
// the document's list. Undone, the pages come back in their places with
// their layers and the page that was current; nothing earlier in the
// history is lost.
void RemovePages(Document& document, const std::vector<PageRef>& doomed) {
  Host& host = CurrentHost();
  host.undo().BeginGroup();
  const PageRef current = document.currentPage;
  const LayerRef currentLayer = document.currentLayer;
  std::vector<LayerRef> layers;
  for (PageRef ref : doomed) {
    const Page* page = Docs().FindPage(ref);
    layers.insert(layers.end(), page->layers.begin(), page->layers.end());
  }
  LayoutChange change(host, doomed, layers);
  for (PageRef ref : doomed) {
    Page* page = Docs().FindPage(ref);
    while (!page->layers.empty()) TakeLayerOffKept(Docs(), ref, page->layers.back());
  }
  change.Commit();
  std::vector<PageRef> before = document.pages;
  for (PageRef ref : doomed) std::erase(document.pages, ref);
  if (std::find(document.pages.begin(), document.pages.end(), document.currentPage) == document.pages.end()) {
    document.currentPage = document.pages.front();
    const Page* page = Docs().FindPage(document.currentPage);
    document.currentLayer = page->layers.empty() ? kNoRef : page->layers.back();
  }
  RecordPageOrder(document, std::move(before), current, currentLayer);
  host.undo().EndGroup(kResultOk);
}

int32_t DeletePages(int32_t index, int32_t count) {
  Document* document = PageServiceCurrent();
  if (document == nullptr || index < 1 || count < 1 || size_t(index - 1 + count) > document->pages.size() ||
      size_t(count) >= document->pages.size()) {
    return kResultRefused;
  }
  const std::vector<PageRef> doomed(document->pages.begin() + (index - 1),
                                    document->pages.begin() + (index - 1 + count));
  RemovePages(*document, doomed);
  return kResultOk;
}

// --- item lists, links and spreads

int32_t CountItems(int32_t list) {
  Document* document = PageServiceCurrent();
  return document ? int32_t(ItemListPages(*document, list).size()) : 0;
}

PageRef GetItem(int32_t list, int32_t index) {
  Document* document = PageServiceCurrent();
  if (document == nullptr) return kNoRef;
  const std::vector<PageRef> pages = ItemListPages(*document, list);
  return index >= 1 && size_t(index) <= pages.size() ? pages[size_t(index - 1)] : kNoRef;
}

int32_t GetItemIndex(int32_t list, PageRef page, int32_t* index) {
  if (index) *index = 0;
  Document* document = PageServiceCurrent();
  if (document == nullptr) return 0;
  const std::vector<PageRef> pages = ItemListPages(*document, list);
  auto it = std::find(pages.begin(), pages.end(), page);
  if (it == pages.end()) return 0;
  if (index) *index = int32_t(it - pages.begin()) + 1;
  return 1;
}

int32_t GetLinkedItem(PageRef ref, int32_t kind, int32_t* value) {
  if (value) *value = 0;
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || kind != kLinkMaster || value == nullptr) return kResultRefused;
  *value = page->masterLink;
  return kResultOk;
}

int32_t SetLinkedItem(PageRef ref, int32_t kind, int32_t value) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || kind != kLinkMaster) return kResultRefused;
  page->masterLink = value;
  return kResultOk;
}

// The page's place among the pages of list 1 (from 1), 0 for a master page.
int32_t PagePosition(const Page& page) {
  const Document* document = Docs().FindDocument(page.document);
  if (page.master != 0) return 0;
  const std::vector<PageRef> pages = ItemListPages(*document, kItemListPages);
  auto it = std::find(pages.begin(), pages.end(), page.ref);
  return it == pages.end() ? 0 : int32_t(it - pages.begin()) + 1;
}

int32_t GetNextPage(PageRef ref, PageRef* next, int32_t step) {
  if (next) *next = kNoRef;
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || step == 0) return 0;
  const std::vector<PageRef> pages = ItemListPages(*Docs().FindDocument(page->document), kItemListPalette);
  const auto at = std::find(pages.begin(), pages.end(), ref) - pages.begin();
  const int64_t to = int64_t(at) + step;
  if (to < 0 || to >= int64_t(pages.size())) return 0;
  if (next) *next = pages[size_t(to)];
  return 1;
}

// Facing pages pair the pages of list 1 as (1, 2), (3, 4) ...
struct Spread {
  PageRef first = kNoRef;
  PageRef second = kNoRef;
};
std::optional<Spread> SpreadOf(const Page& page) {
  const Document* document = Docs().FindDocument(page.document);
  const int32_t position = PagePosition(page);
  if (document->setup.facingPages == 0 || position == 0) return std::nullopt;
  const std::vector<PageRef> pages = ItemListPages(*document, kItemListPages);
  const size_t firstAt = size_t(position - 1) & ~size_t(1);
  if (firstAt + 1 >= pages.size()) return std::nullopt;
  return Spread{pages[firstAt], pages[firstAt + 1]};
}

int32_t IsFirstSpreadPage(PageRef ref) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return 0;
  const std::optional<Spread> spread = SpreadOf(*page);
  return !spread || spread->first == ref ? 1 : 0;
}

int32_t IsOtherSidePage(PageRef ref) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return 0;
  const std::optional<Spread> spread = SpreadOf(*page);
  return spread && spread->second == ref ? 1 : 0;
}

int32_t IsLoneSpreadPage(PageRef ref) {
  Page* page = Docs().FindPage(ref);
  return page != nullptr && !SpreadOf(*page) ? 1 : 0;
}

int32_t GetSpreadPages(PageRef ref, PageRef* first, PageRef* second) {
  if (first) *first = kNoRef;
  if (second) *second = kNoRef;
  Page* page = Docs().FindPage(ref);
  if (page == nullptr) return kResultRefused;
  const std::optional<Spread> spread = SpreadOf(*page);
  if (!spread) return kResultRefused;
  if (first) *first = spread->first;
  if (second) *second = spread->second;
  return kResultOk;
}

// 1 for the right-hand page of a spread.
int32_t GetPageSide(PageRef ref) { return IsOtherSidePage(ref); }

// --- transitions and frame durations

int32_t GetPageTransition(PageRef ref, PageTransition* transition) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || transition == nullptr) return kResultRefused;
  *transition = page->transition;
  return kResultOk;
}

int32_t SetPageTransition(PageRef ref, const PageTransition* transition) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || transition == nullptr) return kResultRefused;
  page->transition = *transition;
  return kResultOk;
}

int32_t ChangePageTransition(PageRef ref, const PageTransition* transition) {
  if (Docs().FindPage(ref) == nullptr || transition == nullptr) return kResultRefused;
  LayoutChange change(CurrentHost(), {ref}, {});
  SetPageTransition(ref, transition);
  change.Commit();
  return kResultOk;
}

int16_t GetFrameDuration(PageRef ref) {
  Page* page = Docs().FindPage(ref);
  return page ? page->frameDuration : int16_t(-1);
}

int32_t SetFrameDuration(PageRef ref, int16_t duration) {
  Page* page = Docs().FindPage(ref);
  if (page == nullptr || duration < 0) return kResultRefused;
  page->frameDuration = duration;
  return kResultOk;
}

int32_t ChangeFrameDuration(PageRef ref, int16_t duration) {
  if (Docs().FindPage(ref) == nullptr || duration < 0) return kResultRefused;
  LayoutChange change(CurrentHost(), {ref}, {});
  SetFrameDuration(ref, duration);
  change.Commit();
  return kResultOk;
}

void NotifyLayoutChanged();

// The order of a document's pages before and after a move, an insertion or
// a removal, with the page and layer current before and after: undone, the
// page that was current comes back when it is in the list again, and a page
// that leaves the list does not stay current.
class PageOrderStep : public UndoState {
 public:
  PageOrderStep(const Document& document, std::vector<PageRef> before, PageRef current, LayerRef layer)
      : document_(document.ref),
        before_{std::move(before), current, layer},
        after_{document.pages, document.currentPage, document.currentLayer} {}
  void Undo() override { Put(before_); }
  void Redo() override { Put(after_); }
  void Discard(bool) override {}

 private:
  struct State {
    std::vector<PageRef> order;
    PageRef current;
    LayerRef layer;
  };
  void Put(const State& state) {
    Document* document = Docs().FindDocument(document_);
    if (document == nullptr) return;
    const std::vector<PageRef>& order = state.order;
    document->pages = order;
    const bool kept = std::find(order.begin(), order.end(), state.current) != order.end();
    if (kept) {
      document->currentPage = state.current;
      document->currentLayer = state.layer;
    } else if (std::find(order.begin(), order.end(), document->currentPage) == order.end()) {
      document->currentPage = order.front();
      const Page* page = Docs().FindPage(document->currentPage);
      document->currentLayer = page->layers.empty() ? kNoRef : page->layers.back();
    }
    NotifyLayoutChanged();
  }
  DocumentRef document_;
  State before_, after_;
};

void RecordPageOrder(const Document& document, std::vector<PageRef> before, PageRef current, LayerRef layer) {
  CurrentHost().undo().AddState(std::make_unique<PageOrderStep>(document, std::move(before), current, layer));
}

int32_t MovePageItem(int32_t from, int32_t to) {
  Document* document = PageServiceCurrent();
  if (document == nullptr) return kResultRefused;
  const std::vector<PageRef> items = ItemListPages(*document, kItemListPalette);
  const auto count = int32_t(items.size());
  if (from < 1 || to < 1 || from > count || to > count) return kResultRefused;
  if (from == to) return kResultOk;
  const PageRef moved = items[size_t(from - 1)];
  if ((Docs().FindPage(moved)->master != 0) != (Docs().FindPage(items[size_t(to - 1)])->master != 0))
    return kResultRefused;
  std::vector<PageRef> order = items;
  order.erase(order.begin() + (from - 1));
  order.insert(order.begin() + (to - 1), moved);
  std::vector<PageRef> before = document->pages;
  const PageRef current = document->currentPage;
  document->pages = order;
  RecordPageOrder(*document, std::move(before), current, document->currentLayer);
  NotifyLayoutChanged();
  return kResultOk;
}

void NotifyLayoutChanged() {
  DocumentRef document = Docs().currentRef();
  Docs().Broadcast(TM_NOTIFY_LAYOUT_SETTLED, &document);
}

DocumentRef GetDocumentId(int32_t reference) {
  if (reference == 0) return Docs().currentRef();
  if (Page* page = Docs().FindPage(reference)) return page->document;
  if (Layer* layer = Docs().FindLayer(reference)) return layer->document;
  if (DrawingObject* object = Docs().FindObject(reference)) return object->document;
  if (Docs().FindDocument(reference)) return reference;
  return kNoRef;
}

PageService MakeTable() {
  PageService table{};
  table.GetCurrentPage = &GetCurrentPage;
  table.SetCurrentPage = &SetCurrentPage;
  table.GoToPage = &GoToPage;
  table.GetPageCount = &GetPageCount;
  table.GetPageByIndex = &GetPageByIndex;
  table.GetPageIndex = &GetPageIndex;
  table.GetPageName = &GetPageName;
  table.SetPageName = &SetPageName;
  table.GetPageRect = &GetPageRect;
  table.SetPageRect = &SetPageRect;
  table.GetPageFlag = &GetPageFlag;
  table.SetPageFlag = &SetPageFlag;
  table.GetPageType = &GetPageType;
  table.SetPageType = &SetPageType;
  table.GetPageValue = &GetPageValue;
  table.SetPageValue = &SetPageValue;
  table.InsertPages = &InsertPages;
  table.DeletePages = &DeletePages;
  table.GetPageSide = &GetPageSide;
  table.GetDocumentId = &GetDocumentId;
  table.CountItems = &CountItems;
  table.GetItem = &GetItem;
  table.GetItemIndex = &GetItemIndex;
  table.GetLinkedItem = &GetLinkedItem;
  table.SetLinkedItem = &SetLinkedItem;
  table.GetNextPage = &GetNextPage;
  table.IsFirstSpreadPage = &IsFirstSpreadPage;
  table.IsOtherSidePage = &IsOtherSidePage;
  table.IsLoneSpreadPage = &IsLoneSpreadPage;
  table.GetSpreadPages = &GetSpreadPages;
  table.GetPageTransition = &GetPageTransition;
  table.SetPageTransition = &SetPageTransition;
  table.ChangePageTransition = &ChangePageTransition;
  table.GetFrameDuration = &GetFrameDuration;
  table.SetFrameDuration = &SetFrameDuration;
  table.ChangeFrameDuration = &ChangeFrameDuration;
  table.NotifyLayoutChanged = &NotifyLayoutChanged;
  table.MovePageItem = &MovePageItem;
  FillLayerOperations(table);
  FillLayerObjectOperations(table);
  FillToolLayerOperations(table);
  FillPrintAreaOperations(table);
  FillLayerCopyOperations(table);
  FillObjectDropOperations(table);
  return table;
}

}  // namespace

PageService* PageServiceTable() {
  static PageService table = MakeTable();
  return &table;
}

}  // namespace lm::host
