// LayoutExpansionStore: which rows are open, per document. A small tree of
// typed lists indexed directly by the host's page, layer and object
// references, grown on demand, and its stored form in the document's pipes
// (32-bit words: a list is its stamp, its element count and its elements).
// Also Expand All and the expanding or collapsing of a row's children.
#pragma once

#include <cstdint>

#include "layout_items.h"
#include "sdk/sdk.h"

namespace lm::sheetdeck {

inline constexpr uint32_t kExpansionStamp = 0x10261999;
enum ExpansionElementType : uint32_t { kPageEntries = 1, kLayerStates = 2, kObjectStates = 3 };
// No list holds more elements than this: a stored count beyond it is damage.
inline constexpr uint32_t kMaxExpansionElements = 1u << 20;

struct ExpansionOps;

// Kept in a host block; `elements` is a host block of element pointers,
// element i for reference i.
struct LayoutExpansionList {
  uint32_t stamp;
  uint32_t elementType;
  void** elements;
  const ExpansionOps* ops;
};
using LayoutExpansionStore = LayoutExpansionList;  // a list of page entries

struct ExpansionPageEntry {
  uint32_t stamp;
  uint32_t pageState;
  uint32_t masterState;
  LayoutExpansionList* objectStates;
  LayoutExpansionList* layerStates;
};
struct ExpansionState {
  uint32_t stamp;
  uint32_t state;
};

// The most elements a stored list of each type may hold: one past the
// largest reference of that kind the document has (and never above
// kMaxExpansionElements).
struct ExpansionLimits {
  uint32_t pages = kMaxExpansionElements;
  uint32_t layers = kMaxExpansionElements;
  uint32_t objects = kMaxExpansionElements;
};
// The limits of the active document.
ExpansionLimits DocumentExpansionLimits();

int32_t MakeExpansionList(LayoutExpansionList** out, uint32_t elementType);
void DisposeExpansionList(LayoutExpansionList** list);
inline int32_t MakeExpansionStore(LayoutExpansionStore** out) { return MakeExpansionList(out, kPageEntries); }
int32_t ElementCount(const LayoutExpansionList* list);
uint32_t ExpansionListSize(const LayoutExpansionList* list);
int32_t WriteExpansionList(const LayoutExpansionList* list, OutputPipe* pipe);
// A wrong stamp, or a count above the limits or above what the pipe still
// holds, gives -1 before anything is allocated; on any failure the list
// keeps its old elements.
int32_t ReadExpansionList(LayoutExpansionList* list, InputPipe* pipe, const ExpansionLimits& limits);

// Copy a whole element out or in, growing the list to the index first. A
// null list gives 0 and does nothing; an index outside 0..limit gives -1.
int32_t GetExpansionElement(LayoutExpansionList* list, int32_t index, void* element);
int32_t SetExpansionElement(LayoutExpansionList* list, int32_t index, const void* element);

int32_t GetPageState(LayoutExpansionStore* store, PageRef page, int32_t* state);
int32_t SetPageState(LayoutExpansionStore* store, PageRef page, int32_t state);
int32_t GetMasterState(LayoutExpansionStore* store, PageRef page, int32_t* state);
int32_t SetMasterState(LayoutExpansionStore* store, PageRef page, int32_t state);
int32_t GetLayerState(LayoutExpansionStore* store, PageRef page, LayerRef layer, int32_t* state);
int32_t SetLayerState(LayoutExpansionStore* store, PageRef page, LayerRef layer, int32_t state);
int32_t GetObjectState(LayoutExpansionStore* store, PageRef page, ObjectRef object, int32_t* state);
int32_t SetObjectState(LayoutExpansionStore* store, PageRef page, ObjectRef object, int32_t state);

// The store seen through the tree walk's questions; a null store answers
// every row collapsed.
class StoreStates : public ExpansionStates {
 public:
  explicit StoreStates(LayoutExpansionStore* store) : store_(store) {}
  int32_t PageState(PageRef page, int32_t* state) const override;
  int32_t MasterState(PageRef page, int32_t* state) const override;
  int32_t LayerState(PageRef page, LayerRef layer, int32_t* state) const override;
  int32_t ObjectState(PageRef page, ObjectRef object, int32_t* state) const override;

 private:
  LayoutExpansionStore* store_;
};

int32_t ExpandAllPages(DialogWindow* dialog);
void ExpandAllCommand(DialogWindow* dialog);
int32_t SetChildrenState(DialogWindow* dialog, const LayoutItem& row, int32_t state, bool toggle);
int32_t SetLayersState(DialogWindow* dialog, PageRef page, int32_t state, bool toggle);
int32_t SetObjectsState(DialogWindow* dialog, PageRef page, LayerRef layer, int32_t state, bool toggle);
int32_t SetGroupMembersState(DialogWindow* dialog, PageRef page, ObjectRef group, int32_t state, bool toggle);

// The plus or minus box of a row clicked, with the 0x1000 (each child) and
// 0x20 (the row's siblings) modifiers; the store's status (an error is shown
// with "execute expand" or "collapse"), the rows rebuilt in every case.
int32_t ToggleRowExpansion(DialogWindow* dialog, int32_t row, int16_t modifiers);
int32_t TogglePageRow(DialogWindow* dialog, int32_t row);
int32_t ToggleLayerRow(DialogWindow* dialog, int32_t row);
int32_t ToggleObjectRow(DialogWindow* dialog, int32_t row);
int32_t CollapseAllPages(DialogWindow* dialog);
// The palette menu's Collapse All: the level of the first selected row (a
// layer: its page's own layers; an object: its layer's or its group's
// objects), every page when nothing or a page is selected.
int32_t CollapseSelected(DialogWindow* dialog);

}  // namespace lm::sheetdeck
