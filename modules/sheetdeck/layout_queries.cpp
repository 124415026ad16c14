#include "layout_queries.h"

#include <cstdio>
#include <cstring>

#include "layout_ids.h"
#include "sdk/fourcc.h"
#include "sdk/services/document_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

bool IsShared(LayerRef layer) { return Pages().IsLayerShared(layer) == 1; }
bool IsGrid(LayerRef layer) { return Pages().IsLayerRestricted(layer) == 1; }
bool IsGuide(LayerRef layer) { return Pages().IsLayerSpecial(layer) == 1; }
bool IsProtected(LayerRef layer) { return Pages().IsLayerProtected(layer) != 0; }

// Counting rule: on the master page every layer, elsewhere those not shared.
bool IsOwnLayer(PageRef page, bool master, LayerRef layer) {
  (void)page;
  return master || !IsShared(layer);
}

// Calls `visit` with each own layer (counting rule) from index 1 until it answers false.
template <typename Visit>
void ForEachOwnLayer(PageRef page, Visit visit) {
  const bool master = IsMasterPage(page);
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i) {
    const LayerRef layer = Pages().GetLayerByIndex(page, i);
    if (IsOwnLayer(page, master, layer) && !visit(layer)) return;
  }
}

int32_t CountOwnWhere(PageRef page, int32_t (*PageService::*query)(LayerRef)) {
  int32_t n = 0;
  ForEachOwnLayer(page, [&](LayerRef layer) {
    n += (Pages().*query)(layer) == 1;
    return true;
  });
  return n;
}

bool AnyOwnLayer(PageRef page, PageRef visibilityPage, bool useVisibilityPage,
                 int32_t (*PageService::*query)(PageRef, LayerRef)) {
  const PageRef asked = IsMasterPage(page) && useVisibilityPage ? visibilityPage : page;
  bool found = false;
  ForEachOwnLayer(page, [&](LayerRef layer) {
    found = (Pages().*query)(asked, layer) != 0;
    return !found;
  });
  return found;
}

int32_t CountLayersWhereVisible(PageRef page, int32_t visible) {
  int32_t n = 0;
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i) n += Pages().GetLayerVisible(page, Pages().GetLayerByIndex(page, i)) == visible;
  return n;
}

void ChangeLayersVisible(PageRef page, int32_t visible, bool shared) {
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i) {
    const LayerRef layer = Pages().GetLayerByIndex(page, i);
    if (IsShared(layer) != shared || Pages().GetLayerVisible(page, layer) == visible) continue;
    int32_t changed = 0;
    ChangeLayerVisibleUnlessCurrent(page, layer, visible, &changed);
  }
}

int32_t ChangeLayersPrintable(PageRef page, int32_t printable, bool shared) {
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i) {
    const LayerRef layer = Pages().GetLayerByIndex(page, i);
    if (IsShared(layer) != shared || Pages().GetLayerPrintable(page, layer) == printable) continue;
    if (const int32_t status = Pages().ChangeLayerPrintable(page, layer, printable); status != 0) return status;
  }
  return 0;
}

bool IsEligibleLayer(PageRef page, LayerRef layer, bool visibleOnly) {
  return (!visibleOnly || Pages().GetLayerVisible(page, layer) == 1) && !IsGrid(layer) && !IsGuide(layer) &&
         Pages().IsLayerShared(layer) == 0;
}

// The search of Next and Previous Layer: each layer at most once, wrapping
// round; the starting layer when no other is eligible.
LayerRef FindLayerStepping(PageRef page, LayerRef start, bool visibleOnly, int32_t step) {
  const int32_t n = Pages().GetLayerCount(page);
  if (n <= 0) return start;
  int32_t j = GetLayerIndexOnPage(page, start) + step;
  for (int32_t visited = 0; visited < n; ++visited) {
    if (j > n) j = 1;
    if (j < 1) j = n;
    const LayerRef layer = Pages().GetLayerByIndex(page, j);
    if (IsEligibleLayer(page, layer, visibleOnly)) return layer;
    if (layer == start) break;
    j += step;
  }
  return start;
}

}  // namespace

PageService& Pages() { return *Services().page; }

int32_t GetLayerIndexOnPage(PageRef page, LayerRef layer) {
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i) {
    if (Pages().GetLayerByIndex(page, i) == layer) return i;
  }
  return 0;
}

bool PageHasLayer(PageRef page, LayerRef layer) { return GetLayerIndexOnPage(page, layer) != 0; }
bool IsLayerOffPage(PageRef page, LayerRef layer) { return !PageHasLayer(page, layer); }
bool HasMasterLink(PageRef page) {
  int32_t linked = 0;
  return Pages().GetLinkedItem(page, kLinkMaster, &linked) == 0 && linked != 0;
}

bool IsMasterPage(PageRef page) { return page != kNoRef && Pages().GetPageFlag(page) != 0; }

int32_t CountOwnLayers(PageRef page) {
  int32_t n = 0;
  ForEachOwnLayer(page, [&](LayerRef) {
    ++n;
    return true;
  });
  return n;
}

bool GetOwnLayerOrdinal(PageRef page, LayerRef layer, int32_t* ordinal) {
  int32_t n = 0;
  bool found = false;
  ForEachOwnLayer(page, [&](LayerRef own) {
    ++n;
    found = own == layer;
    return !found;
  });
  *ordinal = n;
  return found;
}

LayerRef GetOwnLayerAt(PageRef page, int32_t ordinal) {
  if (IsMasterPage(page)) return Pages().GetLayerByIndex(page, ordinal);
  int32_t shared = 0;
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i) shared += IsShared(Pages().GetLayerByIndex(page, i));
  return Pages().GetLayerByIndex(page, ordinal + shared);
}

LayerRef GetFirstOwnLayer(PageRef page) {
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i) {
    const LayerRef layer = Pages().GetLayerByIndex(page, i);
    if (!IsShared(layer)) return layer;
  }
  return kNoRef;
}

int32_t CountLeadingSharedLayers(PageRef page) {
  const int32_t count = Pages().GetLayerCount(page);
  int32_t n = 0;
  while (n < count && IsShared(Pages().GetLayerByIndex(page, n + 1))) ++n;
  return n;
}

int32_t CountGridLayers(PageRef page) { return CountOwnWhere(page, &PageService::IsLayerRestricted); }
int32_t CountGuideLayers(PageRef page) { return CountOwnWhere(page, &PageService::IsLayerSpecial); }
int32_t CountVisibleLayers(PageRef page) { return CountLayersWhereVisible(page, 1); }
int32_t CountHiddenLayers(PageRef page) { return CountLayersWhereVisible(page, 0); }

int32_t CountListedObjects(LayerRef layer) {
  if (IsProtected(layer)) return 0;
  const int32_t count = Pages().GetObjectCount(layer);
  if (IsGuide(layer)) return count > 2 ? count - 2 : 0;
  return count;
}

void GetListedObject(LayerRef layer, int32_t index, ObjectRef* out) {
  if (index < 1 || index > CountListedObjects(layer)) return;
  *out = Pages().GetObjectByIndex(layer, IsGuide(layer) ? index + 2 : index);
}

bool HasLockedObject(LayerRef layer) {
  const int32_t count = Pages().GetObjectCount(layer);
  for (int32_t i = 1; i <= count; ++i) {
    if ((Host().GetObjectFlags(Pages().GetObjectByIndex(layer, i)) & kObjectLocked) != 0) return true;
  }
  return false;
}

int32_t GetGroupKind(ObjectRef object) {
  if (Host().GetObjectKind(object) != kObjectGroup) return 3;
  return Host().GetLinkedObject(object, kFieldGroup) == -1 ? 1 : 2;
}

PageRef GetMasterPage() {
  if (Services().document->GetLayoutType() == kLayoutSheets) return kNoRef;
  const PageRef master = Pages().GetItem(kItemListMasterFirst, 1);
  return master == -1 ? kNoRef : master;
}

PageRef FindMasterBefore(int32_t index) {
  for (int32_t i = index - 1; i >= 1; --i) {
    const PageRef page = Pages().GetItem(kItemListMasterFirst, i);
    if (page != -1 && Pages().GetPageFlag(page) != 0) return page;
  }
  return kNoRef;
}

bool PointInShortRect(const Rect16& rect, int32_t h, int32_t v) {
  return rect.left <= h && h <= rect.right && rect.top <= v && v <= rect.bottom;
}

bool IsAnyLayerVisible(PageRef page, PageRef visibilityPage, bool useVisibilityPage) {
  return AnyOwnLayer(page, visibilityPage, useVisibilityPage, &PageService::GetLayerVisible);
}

bool IsAnyLayerPrintable(PageRef page, PageRef visibilityPage, bool useVisibilityPage) {
  return AnyOwnLayer(page, visibilityPage, useVisibilityPage, &PageService::GetLayerPrintable);
}

bool AreAllLayersLocked(PageRef page) {
  bool all = true;
  ForEachOwnLayer(page, [&](LayerRef layer) {
    all = Pages().GetLayerLocked(layer) != 0;
    return all;
  });
  return all;
}

int32_t IsAnySharedLayerVisible(PageRef page) {
  if (page == kNoRef) return 0;
  const int32_t count = Pages().GetLayerCount(page);
  for (int32_t i = 1; i <= count; ++i) {
    const LayerRef layer = Pages().GetLayerByIndex(page, i);
    if (!IsShared(layer)) continue;
    if (const int32_t visible = Pages().GetLayerVisible(page, layer); visible != 0) return visible;
  }
  return 0;
}

bool IsPageGrayed(PageRef page) {
  const int32_t own = CountOwnLayers(page);
  for (int32_t k = 1; k <= own; ++k) {
    if (Pages().GetLayerGrayed(page, GetOwnLayerAt(page, k)) == 0) return false;
  }
  return true;
}

bool GetPagePassword(PageRef page, int32_t* hasPassword) {
  char emptied[1] = {};
  return Pages().GetPagePassword(page, hasPassword, emptied, sizeof emptied) != 0;
}

int32_t ChangeLayerVisibleWithPrintable(PageRef page, LayerRef layer, int32_t visible) {
  int32_t status = Pages().ChangeLayerVisible(page, layer, visible);
  if (status == 0 && !IsProtected(layer) && !IsGrid(layer) && !IsGuide(layer)) {
    status = Pages().SetLayerPrintable(page, layer, visible);
  }
  return status;
}

int32_t ChangeLayerVisibleUnlessCurrent(PageRef page, LayerRef layer, int32_t visible, int32_t* changed) {
  *changed = 0;
  if (visible == 0 && page == Pages().GetCurrentPage() && layer == Pages().GetCurrentLayer()) return 0;
  ChangeLayerVisibleWithPrintable(page, layer, visible);
  *changed = 1;
  return 0;
}

void ChangeOwnLayersVisible(PageRef page, int32_t visible) { ChangeLayersVisible(page, visible, false); }
void ChangeSharedLayersVisible(PageRef page, int32_t visible) { ChangeLayersVisible(page, visible, true); }
int32_t ChangeOwnLayersPrintable(PageRef page, int32_t printable) {
  return ChangeLayersPrintable(page, printable, false);
}
int32_t ChangeSharedLayersPrintable(PageRef page, int32_t printable) {
  return ChangeLayersPrintable(page, printable, true);
}

int32_t ChangeLayerGrayedEverywhere(PageRef page, LayerRef layer, int32_t grayed) {
  const int32_t status = Pages().ChangeLayerGrayed(page, layer, grayed);
  if (status != 0 || !IsMasterPage(page)) return status;
  const int32_t items = Pages().CountItems(kItemListPalette);
  for (int32_t i = 1; i <= items; ++i) {
    const PageRef item = Pages().GetItem(kItemListPalette, i);
    if (item != page && PageHasLayer(item, layer)) Pages().ChangeLayerGrayed(item, layer, grayed);
  }
  return status;
}

int32_t ChangePagePassword(PageRef page, const char* password) { return Pages().ChangePagePassword(page, password); }

int32_t RemoveLayerFromPage(PageRef page, LayerRef layer) {
  int32_t own = 0;
  const int32_t shared = Pages().GetLayerCounts(page, &own);
  if (shared + own <= 1) return 0;
  const bool master = IsMasterPage(page);
  if (!master && !IsShared(layer) && own < 2) return 0;
  int32_t status = Pages().RemoveLayer(page, layer);
  if (status != 0 || !master) return status;
  const int32_t items = Pages().CountItems(kItemListPalette);
  for (int32_t i = 1; i <= items && status == 0; ++i) {
    const PageRef item = Pages().GetItem(kItemListPalette, i);
    if (PageHasLayer(item, layer)) status = Pages().RemoveLayer(item, layer);
  }
  return status;
}

int32_t PlaceNewLayer(PageRef page, LayerRef layer, int32_t position) {
  int32_t status = Pages().AddLayerToPage(page, layer, position);
  if (status != 0) return status;
  if (Pages().GetPageFlag(page) != 1) return Pages().SetLayerEditable(layer, 0);
  status = Pages().SetLayerEditable(layer, 1);
  const int32_t items = Pages().CountItems(kItemListFollowers);
  for (int32_t i = 1; i <= items && status == 0; ++i) {
    const PageRef item = Pages().GetItem(kItemListFollowers, i);
    int32_t linked = 0;
    Pages().GetLinkedItem(item, kLinkMaster, &linked);
    if (linked != 0 && !PageHasLayer(item, layer)) status = Pages().AddLayerToPage(item, layer, position);
  }
  return status;
}

LayerRef FindNextLayer(PageRef page, LayerRef layer, bool visibleOnly) {
  return FindLayerStepping(page, layer, visibleOnly, 1);
}

LayerRef FindPreviousLayer(PageRef page, LayerRef layer, bool visibleOnly) {
  return FindLayerStepping(page, layer, visibleOnly, -1);
}

int32_t GetPageDisplayNumber(PageRef page, int32_t index, int32_t layoutType, int32_t facing) {
  if (layoutType == kLayoutSheets) return index;
  if (IsMasterPage(page)) return 0;
  if (facing == 0) return index - 1;
  const int32_t number = 2 * index - 3;
  return facing == 2 && index != 2 ? number - 1 : number;
}

void GetPageDisplayName(PageRef page, char* out, int32_t number) {
  char name[kPageNameSize] = {};
  Pages().GetPageName(page, name, sizeof name);
  if (name[0] == '\0') {
    int32_t word = kStrWordPage;
    switch (Services().document->GetLayoutType()) {
      case kLayoutSheets: word = kStrWordSheet; break;
      case kLayoutSlides: word = Services().document->IsAnimationDocument() ? kStrWordFrame : kStrWordSlide; break;
      default: break;
    }
    if (number == 0) Pages().GetItemIndex(kItemListPages, page, &number);
    ToolString text;
    std::snprintf(name, sizeof name, "%s%d", text.FromResource(word).Text(), int(number));
  }
  std::memcpy(out, name, sizeof name);
}

void FinishDrawingTool() {
  // The drawing-tool message that ends text entry before the page changes.
  constexpr uint32_t kEndTextEntryMessage = 0x030000D3;
#pragma pack(push, 1)
  struct {
    uint32_t tool;
    uint8_t zero;
    uint32_t one;
    uint32_t reserved;
  } record{FourCC("TEXT"), 0, 1, 0};
#pragma pack(pop)
  Host().SendToolboxMessage(kEndTextEntryMessage, &record);
  Host().SendToolboxMessage(TM_HOOK_FINISH, nullptr);
}

int32_t SetUndoTexts(const char* undoText, const char* redoText) {
  const int32_t status = Services().undo->SetUndoText(undoText, redoText);
  if (status == 0) MarkDocumentChanged();
  return status;
}

void MarkDocumentChanged() {
  HostContext& context = *ModuleHostGlobals->hostContext;
  int32_t mark = context.changeMark % 10 + 2;
  if (mark % 2 == 0) mark |= 1;
  context.changeMark = int16_t(mark);
  context.changeMarkAnchor = -1;
}

void InitPageTransition(PageTransition* out) { *out = kDefaultPageTransition; }

int32_t ApplyDefaultTransition(PageRef page) {
  if (Services().document->GetLayoutType() != kLayoutSlides) return 0;
  PageTransition transition;
  InitPageTransition(&transition);
  return Pages().ChangePageTransition(page, &transition);
}

}  // namespace lm::sheetdeck
