// LayoutItem: the four host references that name one entry of the Document
// Layout tree (a page-level item, the master page shown under a page, a
// layer, an object on a layer or in a group), the predicates that classify
// items, the tree's order, and what may be done with an item.
#pragma once

#include <cstdint>
#include <functional>

#include "sdk/sdk.h"

namespace lm::sheetdeck {

struct LayoutItem {
  PageRef page;         // in a master row and under it: the master page
  LayerRef layer;       // 0 for page-level rows
  PageRef contextPage;  // the page a master row (and its layers and objects) shows under, else 0
  ObjectRef object;     // 0 for page and layer rows
  bool operator==(const LayoutItem&) const = default;
};
static_assert(sizeof(LayoutItem) == 16);

inline constexpr LayoutItem kNullItem{};

inline bool SameItem(const LayoutItem& a, const LayoutItem& b) { return a == b; }
inline bool IsPageItem(const LayoutItem& i) { return i.layer == 0 && i.object == 0; }
inline bool IsLayerItem(const LayoutItem& i) { return i.layer != 0 && i.object == 0; }
inline bool IsObjectItem(const LayoutItem& i) { return i.object != 0; }
inline bool IsMasterItem(const LayoutItem& i) {
  return i.page != 0 && i.layer == 0 && i.object == 0 && i.contextPage != 0;
}
inline bool IsPageLayerItem(const LayoutItem& i) { return IsLayerItem(i) && i.contextPage == 0; }
inline bool IsOwnItem(const LayoutItem& i) { return i.contextPage == 0; }
inline LayoutItem MakeItem(PageRef page, LayerRef layer, PageRef contextPage, ObjectRef object) {
  return {page, layer, contextPage, object};
}

// Guide and section objects are never listed as rows.
bool IsGuideOrSectionObject(ObjectRef object);
inline bool IsListedObjectKind(ObjectRef object) { return !IsGuideOrSectionObject(object); }

// True with the parent in *out; a page row and the null item leave it as it is.
bool GetParentItem(const LayoutItem& item, LayoutItem* out);
bool GetMasterContext(const LayoutItem& item, PageRef* page);
bool GetMasterLayerContext(const LayoutItem& item, PageRef* context, PageRef* master);
// Steps from the object up to its layer; 0 for an object the host does not know.
int32_t GroupDepth(ObjectRef object);
int32_t ItemDepth(const LayoutItem& item);
inline constexpr int32_t kIndentPerLevel = 15;
inline int32_t ItemIndent(const LayoutItem& item) { return ItemDepth(item) * kIndentPerLevel; }

// Which rows are open, as the palette's expansion store keeps it: 1 expanded.
// A layer's and an object's state is keyed by the page they show under.
class ExpansionStates {
 public:
  virtual ~ExpansionStates() = default;
  // Each gives a status (nonzero stops a walk) and the state in *state.
  virtual int32_t PageState(PageRef page, int32_t* state) const = 0;
  virtual int32_t MasterState(PageRef page, int32_t* state) const = 0;
  virtual int32_t LayerState(PageRef page, LayerRef layer, int32_t* state) const = 0;
  virtual int32_t ObjectState(PageRef page, ObjectRef object, int32_t* state) const = 0;
};
inline constexpr int32_t kStateExpanded = 1;
inline constexpr int32_t kStateCollapsed = 2;

// Visits the rows in the tree's order until `visit` answers false.
void WalkTreeRows(const ExpansionStates& store, const std::function<bool(const LayoutItem&)>& visit);
// Rows count from 1, in the tree's order.
bool RowOfItem(const ExpansionStates& store, int32_t* row, const LayoutItem& item);
bool ItemAtRow(const ExpansionStates& store, int32_t row, LayoutItem* item);

bool IsLastSibling(const LayoutItem& item);
bool IsFirstSibling(const LayoutItem& item);

// ItemCapabilities bits, and those of DropCapabilities (move, copy, share).
enum ItemCapability : uint32_t {
  kCanMove = 1,
  kCanCopy = 2,
  kCanShare = 4,
  kCanDelete = 8,
};
uint32_t ItemCapabilities(const LayoutItem& item);
uint32_t DropCapabilities(const LayoutItem& source, const LayoutItem& target);
bool AcceptsDocumentObjects(const LayoutItem& target);
// Layer kinds of PageHasLayerOfKind.
enum LayerKindMask : uint32_t {
  kLayerKindGrid = 0x80,
  kLayerKindGuide = 0x100,
  kLayerKindProtected = 0x800,
};
int32_t PageHasLayerOfKind(PageRef page, uint32_t mask);
bool OtherPageHasProtectedLayer(PageRef page);
bool FindPageOfObject(ObjectRef object, PageRef* page, LayerRef* layer);
// Whether a frame of the object's linked story, before its last one, lies on
// a layer that takes no objects: locking such a chain is not offered.
bool TextChainHasLockedLayer(ObjectRef object);
// Whether the palette may change the object's lock: never inside a group.
bool ObjectLockAllowed(ObjectRef object);
bool CanExpandItem(const LayoutItem& item);

// The module's copy of the object attribute suite's flag query; 0 while the
// suite is not there.
int32_t GetObjectAttributeFlag(ObjectRef object, int32_t flag);

}  // namespace lm::sheetdeck
