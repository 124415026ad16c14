#include "layout_items.h"

#include <functional>

#include "layout_queries.h"
#include "layout_suites.h"
#include "sdk/services/group_service.h"
#include "sdk/services/guide_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

// Deeper nesting than this is damage (a cycle of groups), not a document.
constexpr int32_t kMaxGroupDepth = 1000;

ObjectRef ParentGroup(ObjectRef object) { return Host().GetLinkedObject(object, kFieldGroup); }
bool IsGroup(ObjectRef object) { return Host().GetObjectKind(object) == kObjectGroup; }

// Walks the rows in the tree's order; `visit` answers false to stop. False
// when the walk stopped early (found, or a failing store query).
class TreeWalk {
 public:
  TreeWalk(const ExpansionStates& store, std::function<bool(const LayoutItem&)> visit)
      : store_(store), visit_(std::move(visit)) {}

  bool Run() {
    const PageRef master = GetMasterPage();
    const int32_t items = Pages().CountItems(kItemListPalette);
    for (int32_t i = 1; i <= items; ++i) {
      const PageRef page = Pages().GetItem(kItemListPalette, i);
      if (!Emit({page, 0, 0, 0})) return false;
      int32_t state = 0;
      if (Failed(store_.PageState(page, &state))) return false;
      if (state == kStateExpanded && !Page(page, master)) return false;
    }
    return true;
  }

 private:
  bool Failed(int32_t status) {
    failed_ = failed_ || status != 0;
    return status != 0;
  }
  bool Emit(const LayoutItem& item) { return visit_(item); }

  bool Page(PageRef page, PageRef master) {
    int32_t shared = 0;
    for (int32_t i = Pages().GetLayerCount(page); i >= 1; --i) {
      const LayerRef layer = Pages().GetLayerByIndex(page, i);
      if (page != master && Pages().IsLayerShared(layer) != 0) {
        ++shared;
        continue;
      }
      if (!Layer({page, layer, 0, 0})) return false;
    }
    if (shared < 1 || master == kNoRef || IsAnySharedLayerVisible(page) == 0) return true;
    if (!Emit({master, 0, page, 0})) return false;
    int32_t state = 0;
    if (Failed(store_.MasterState(page, &state))) return false;
    if (state != kStateExpanded) return true;
    for (int32_t k = shared; k >= 1; --k) {
      if (!Layer({master, Pages().GetLayerByIndex(master, k), page, 0})) return false;
    }
    return true;
  }

  bool Layer(const LayoutItem& row) {
    if (!Emit(row)) return false;
    const PageRef key = row.contextPage != 0 ? row.contextPage : row.page;
    int32_t state = 0;
    if (Failed(store_.LayerState(key, row.layer, &state))) return false;
    if (state != kStateExpanded) return true;
    for (int32_t k = CountListedObjects(row.layer); k >= 1; --k) {
      ObjectRef object = kNoRef;
      GetListedObject(row.layer, k, &object);
      if (IsGuideOrSectionObject(object)) continue;
      if (!Object(row, key, object)) return false;
    }
    return true;
  }

  bool Object(const LayoutItem& layerRow, PageRef key, ObjectRef object) {
    if (!Emit({layerRow.page, layerRow.layer, layerRow.contextPage, object})) return false;
    if (!IsGroup(object)) return true;
    int32_t state = 0;
    if (Failed(store_.ObjectState(key, object, &state))) return false;
    if (state != kStateExpanded) return true;
    for (int32_t k = Services().group->GetChildCount(object); k >= 1; --k) {
      if (!Object(layerRow, key, Services().group->GetChild(object, k))) return false;
    }
    return true;
  }

  const ExpansionStates& store_;
  std::function<bool(const LayoutItem&)> visit_;
  bool failed_ = false;
};

bool IsLayerBlocked(LayerRef layer, bool allLocked) {
  return Pages().GetLayerLocked(layer) != 0 || allLocked || Pages().IsLayerProtected(layer) != 0;
}

bool IsTopObject(const LayoutItem& item) { return IsObjectItem(item) && ParentGroup(item.object) == -1; }

// A layer source's kind for the drop rules: protected, else grid, else 0.
uint32_t LayerSourceKind(const LayoutItem& source) {
  if (!IsLayerItem(source)) return 0;
  if (Pages().IsLayerProtected(source.layer) != 0) return kLayerKindProtected;
  if (Pages().IsLayerRestricted(source.layer) != 0) return kLayerKindGrid;
  return 0;
}

}  // namespace

bool IsGuideOrSectionObject(ObjectRef object) {
  GuideService* guides = GuideSuite();
  if (guides == nullptr) return false;
  int32_t guide = 0, section = 0;
  guides->IsGuideObject(object, &guide);
  guides->IsSectionObject(object, &section);
  return guide != 0 || section != 0;
}

bool GetParentItem(const LayoutItem& item, LayoutItem* out) {
  if (IsMasterItem(item)) {
    *out = {item.contextPage, 0, 0, 0};
    return true;
  }
  if (IsLayerItem(item)) {
    *out = {item.page, 0, item.contextPage, 0};
    return true;
  }
  if (IsObjectItem(item)) {
    const ObjectRef group = ParentGroup(item.object);
    *out = {item.page, item.layer, item.contextPage, group == -1 ? 0 : group};
    return true;
  }
  return false;
}

bool GetMasterContext(const LayoutItem& item, PageRef* page) {
  if (IsLayerItem(item)) {
    *page = 0;
    return false;
  }
  *page = item.contextPage;
  return item.contextPage != 0;
}

bool GetMasterLayerContext(const LayoutItem& item, PageRef* context, PageRef* master) {
  *context = 0;
  *master = 0;
  if (!IsLayerItem(item)) return false;
  *context = item.contextPage;
  *master = item.page;
  return item.contextPage != 0;
}

int32_t GroupDepth(ObjectRef object) {
  if (Host().GetObjectKind(object) == -1) return 0;
  int32_t depth = 0;
  for (ObjectRef at = ParentGroup(object); at != -1 && depth < kMaxGroupDepth; at = ParentGroup(at)) ++depth;
  return depth;
}

int32_t ItemDepth(const LayoutItem& item) {
  if (IsObjectItem(item)) return (item.contextPage != 0 ? 3 : 2) + GroupDepth(item.object);
  if (IsLayerItem(item)) return item.contextPage != 0 ? 2 : 1;
  return IsMasterItem(item) ? 1 : 0;
}

void WalkTreeRows(const ExpansionStates& store, const std::function<bool(const LayoutItem&)>& visit) {
  TreeWalk(store, visit).Run();
}

bool RowOfItem(const ExpansionStates& store, int32_t* row, const LayoutItem& item) {
  int32_t n = 0;
  bool found = false;
  TreeWalk(store, [&](const LayoutItem& at) {
    ++n;
    found = at == item;
    return !found;
  }).Run();
  *row = found ? n : 0;
  return found;
}

bool ItemAtRow(const ExpansionStates& store, int32_t row, LayoutItem* item) {
  int32_t n = 0;
  bool found = false;
  TreeWalk(store, [&](const LayoutItem& at) {
    found = ++n == row;
    if (found) *item = at;
    return !found;
  }).Run();
  return found;
}

bool IsLastSibling(const LayoutItem& item) {
  if (IsMasterItem(item)) return true;
  if (IsPageItem(item)) {
    int32_t index = 0;
    Pages().GetItemIndex(kItemListPalette, item.page, &index);
    return index == Pages().CountItems(kItemListPalette);
  }
  if (IsLayerItem(item)) {
    int32_t ordinal = 0;
    GetOwnLayerOrdinal(item.page, item.layer, &ordinal);
    if (ordinal != 1) return false;
    if (IsMasterPage(item.page)) return true;
    int32_t linked = 0;
    Pages().GetLinkedItem(item.page, kLinkMaster, &linked);
    return !(linked != 0 && IsAnySharedLayerVisible(item.page) != 0);
  }
  const ObjectRef group = ParentGroup(item.object);
  if (group != -1) return Services().group->GetChild(group, 1) == item.object;
  ObjectRef first = kNoRef;
  GetListedObject(item.layer, 1, &first);
  return first == item.object;
}

bool IsFirstSibling(const LayoutItem& item) {
  if (IsMasterItem(item)) return false;
  if (IsPageItem(item)) return item.page == Pages().GetItem(kItemListPalette, 1);
  if (IsLayerItem(item)) {
    if (item.contextPage == 0) return item.layer == GetOwnLayerAt(item.page, CountOwnLayers(item.page));
    const int32_t top = Pages().GetLayerCount(item.contextPage) - CountOwnLayers(item.contextPage);
    return item.layer == Pages().GetLayerByIndex(item.contextPage, top);
  }
  const ObjectRef group = ParentGroup(item.object);
  if (group != -1) {
    return Services().group->GetChild(group, Services().group->GetChildCount(group)) == item.object;
  }
  ObjectRef last = kNoRef;
  GetListedObject(item.layer, CountListedObjects(item.layer), &last);
  return last == item.object;
}

uint32_t ItemCapabilities(const LayoutItem& item) {
  if (!IsOwnItem(item)) return 0;
  const bool allLocked = AreAllLayersLocked(item.page);
  const bool isLayer = IsLayerItem(item);
  const bool blocked = isLayer && IsLayerBlocked(item.layer, allLocked);
  const bool restricted = isLayer && Pages().IsLayerRestricted(item.layer) != 0;
  const bool isProtected = isLayer && Pages().IsLayerProtected(item.layer) != 0;
  const bool topObject = IsTopObject(item);
  const bool free = topObject && !IsLayerBlocked(item.layer, allLocked) && GetObjectAttributeFlag(item.object, 1) == 0;
  const bool pageRow = IsPageItem(item) && !IsMasterItem(item);
  const bool masterPage = IsMasterPage(item.page);
  const int32_t ownLayers = isLayer ? CountOwnLayers(item.page) : 0;

  uint32_t bits = 0;
  if (isLayer && Pages().IsLayerShared(item.layer) == 0) bits |= kCanShare;
  if ((pageRow && !masterPage) || (isLayer && !allLocked && ownLayers > 1) || free) bits |= kCanMove;
  if (IsPageItem(item) || isLayer || topObject) bits |= kCanCopy;
  if (!allLocked && ((pageRow && !masterPage && Pages().CountItems(kItemListFollowers) > 1) ||
                     (isLayer && ownLayers > 1 && !(blocked && !restricted && !isProtected)) || free)) {
    bits |= kCanDelete;
  }
  return bits;
}

uint32_t DropCapabilities(const LayoutItem& source, const LayoutItem& target) {
  if (!IsOwnItem(target)) return 0;
  const bool tMaster = IsMasterPage(target.page);
  const bool sMaster = IsMasterPage(source.page);
  const bool tAllLocked = AreAllLayersLocked(target.page);
  bool tBlocked = tAllLocked;
  if (target.layer != 0 && !tBlocked) {
    tBlocked = Pages().GetLayerLocked(target.layer) != 0 || Pages().IsLayerProtected(target.layer) != 0 ||
               Pages().IsLayerRestricted(target.layer) != 0;
  }
  const uint32_t sKind = LayerSourceKind(source);
  const bool sLayer = IsLayerItem(source);
  const bool bothObjects = IsObjectItem(source) && IsObjectItem(target);
  const bool sameDepth = bothObjects && GroupDepth(source.object) == GroupDepth(target.object);
  const bool samePage = source.page == target.page;

  const bool layerRule = sLayer && !tAllLocked &&
                         (sKind == 0 || (!samePage && PageHasLayerOfKind(target.page, sKind) == 0 &&
                                         !(sKind == kLayerKindProtected && (tMaster || sMaster))));
  const bool moveRule =
      sLayer && !tAllLocked && ((sMaster && !tMaster) || !PageHasLayer(target.page, source.layer)) &&
      (sKind == 0 || ((sMaster || PageHasLayerOfKind(target.page, sKind) == 0) &&
                      !(sKind == kLayerKindProtected && tMaster && OtherPageHasProtectedLayer(source.page))));

  uint32_t bits = 0;
  if (IsObjectItem(target)) {
    if (bothObjects && !tBlocked && sameDepth) bits |= kCanCopy | kCanMove;
  } else if (IsLayerItem(target)) {
    if (IsObjectItem(source) && !tBlocked) {
      bits |= kCanCopy;
      if (source.layer != target.layer) bits |= kCanMove;
    } else {
      if (layerRule) bits |= kCanCopy;
      if (sLayer && (samePage || moveRule)) bits |= kCanMove;
    }
  } else {
    if (IsPageItem(source) || layerRule) bits |= kCanCopy;
    if (IsPageItem(source) || (sLayer && !samePage && moveRule)) bits |= kCanMove;
  }
  if (sLayer && !IsObjectItem(target) && !tAllLocked && !tMaster && !PageHasLayer(target.page, source.layer)) {
    bits |= kCanShare;
  }
  return bits;
}

bool AcceptsDocumentObjects(const LayoutItem& target) {
  if (!IsOwnItem(target) || IsObjectItem(target) || AreAllLayersLocked(target.page)) return false;
  if (IsPageItem(target)) return true;
  return Pages().GetLayerLocked(target.layer) == 0 && Pages().IsLayerProtected(target.layer) == 0 &&
         Pages().IsLayerRestricted(target.layer) == 0;
}

int32_t PageHasLayerOfKind(PageRef page, uint32_t mask) {
  if (page == kNoRef) return 0;
  for (int32_t i = Pages().GetLayerCount(page); i >= 1; --i) {
    const LayerRef layer = Pages().GetLayerByIndex(page, i);
    if ((mask & kLayerKindGrid) != 0) {
      if (const int32_t v = Pages().IsLayerRestricted(layer); v != 0) return v;
    }
    if ((mask & kLayerKindProtected) != 0) {
      if (const int32_t v = Pages().IsLayerProtected(layer); v != 0) return v;
    }
    if ((mask & kLayerKindGuide) != 0) {
      if (const int32_t v = Pages().IsLayerSpecial(layer); v != 0) return v;
    }
  }
  return 0;
}

bool OtherPageHasProtectedLayer(PageRef page) {
  for (int32_t k = Pages().CountItems(kItemListFollowers); k >= 1; --k) {
    const PageRef item = Pages().GetItem(kItemListFollowers, k);
    if (item > 0 && item != page && PageHasLayerOfKind(item, kLayerKindProtected) != 0) return true;
  }
  return false;
}

bool FindPageOfObject(ObjectRef object, PageRef* page, LayerRef* layer) {
  const int32_t items = Pages().CountItems(kItemListMasterFirst);
  for (int32_t k = 1; k <= items; ++k) {
    const PageRef candidate = Pages().GetItem(kItemListMasterFirst, k);
    ObjectPosition position{};
    if (Pages().FindObjectLayer(candidate, object, &position) != 0) {
      *page = candidate;
      *layer = position.layer;
      return true;
    }
  }
  return false;
}

bool CanExpandItem(const LayoutItem& item) {
  if (IsObjectItem(item)) return IsGroup(item.object);
  if (IsLayerItem(item)) {
    return Pages().IsLayerRestricted(item.layer) == 0 && Pages().IsLayerProtected(item.layer) == 0 &&
           CountListedObjects(item.layer) >= 1;
  }
  return true;
}

}  // namespace lm::sheetdeck
