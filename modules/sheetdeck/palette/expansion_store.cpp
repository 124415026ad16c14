#include "palette/expansion_store.h"

#include <algorithm>
#include <cstring>

#include "layout_queries.h"
#include "sdk/services/group_service.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {

struct ExpansionOps {
  uint32_t elementSize;
  uint32_t minimumStoredSize;
  int32_t (*construct)(void** element);
  void (*destroy)(void* element);
  uint32_t (*size)(const void* element);
  int32_t (*write)(const void* element, OutputPipe* pipe);
  int32_t (*read)(void* element, InputPipe* pipe, const ExpansionLimits& limits);
};

namespace {

int32_t WriteWord(OutputPipe* pipe, uint32_t value) { return Host().WritePipeLong(pipe, &value); }
int32_t ReadWord(InputPipe* pipe, uint32_t* value) { return Host().ReadPipeLong(pipe, value); }

template <typename T>
int32_t NewElement(void** element, const T& initial) {
  MemBlock block = nullptr;
  if (const int16_t status = Host().NewMemBlock(&block, sizeof(T)); status != 0) return status;
  std::memcpy(block, &initial, sizeof(T));
  *element = block;
  return 0;
}

// --- state elements (layer and object states)
int32_t ConstructState(void** element) { return NewElement(element, ExpansionState{kExpansionStamp, 3}); }
void DestroyState(void* element) { Host().FreeMemBlock(element); }
uint32_t StateSize(const void*) { return 8; }
int32_t WriteState(const void* element, OutputPipe* pipe) {
  const auto* state = static_cast<const ExpansionState*>(element);
  int32_t status = WriteWord(pipe, state->stamp);
  if (status == 0) status = WriteWord(pipe, state->state);
  return status;
}
int32_t ReadState(void* element, InputPipe* pipe, const ExpansionLimits&) {
  auto* state = static_cast<ExpansionState*>(element);
  uint32_t stamp = 0, value = 0;
  if (const int32_t status = ReadWord(pipe, &stamp); status != 0) return status;
  if (stamp != kExpansionStamp) return kResultRefused;
  if (const int32_t status = ReadWord(pipe, &value); status != 0) return status;
  *state = {stamp, value};
  return 0;
}

// --- page entries
int32_t ConstructPage(void** element) {
  ExpansionPageEntry entry{kExpansionStamp, kStateCollapsed, kStateCollapsed, nullptr, nullptr};
  int32_t status = MakeExpansionList(&entry.objectStates, kObjectStates);
  if (status == 0) status = MakeExpansionList(&entry.layerStates, kLayerStates);
  if (status == 0) status = NewElement(element, entry);
  if (status != 0) {
    DisposeExpansionList(&entry.objectStates);
    DisposeExpansionList(&entry.layerStates);
  }
  return status;
}
void DestroyPage(void* element) {
  auto* entry = static_cast<ExpansionPageEntry*>(element);
  DisposeExpansionList(&entry->objectStates);
  DisposeExpansionList(&entry->layerStates);
  Host().FreeMemBlock(element);
}
uint32_t PageSize(const void* element) {
  const auto* entry = static_cast<const ExpansionPageEntry*>(element);
  return 12 + ExpansionListSize(entry->objectStates) + ExpansionListSize(entry->layerStates);
}
int32_t WritePage(const void* element, OutputPipe* pipe) {
  const auto* entry = static_cast<const ExpansionPageEntry*>(element);
  int32_t status = WriteWord(pipe, entry->stamp);
  if (status == 0) status = WriteWord(pipe, entry->pageState);
  if (status == 0) status = WriteWord(pipe, entry->masterState);
  if (status == 0) status = WriteExpansionList(entry->objectStates, pipe);
  if (status == 0) status = WriteExpansionList(entry->layerStates, pipe);
  return status;
}
int32_t ReadPage(void* element, InputPipe* pipe, const ExpansionLimits& limits) {
  auto* entry = static_cast<ExpansionPageEntry*>(element);
  uint32_t stamp = 0, pageState = 0, masterState = 0;
  if (const int32_t status = ReadWord(pipe, &stamp); status != 0) return status;
  if (stamp != kExpansionStamp) return kResultRefused;
  int32_t status = ReadWord(pipe, &pageState);
  if (status == 0) status = ReadWord(pipe, &masterState);
  if (status == 0) status = ReadExpansionList(entry->objectStates, pipe, limits);
  if (status == 0) status = ReadExpansionList(entry->layerStates, pipe, limits);
  if (status == 0) {
    entry->pageState = pageState;
    entry->masterState = masterState;
  }
  return status;
}

// A page entry stores at least its three words and two empty lists.
constexpr ExpansionOps kPageOps{
    sizeof(ExpansionPageEntry), 28, ConstructPage, DestroyPage, PageSize, WritePage, ReadPage};
constexpr ExpansionOps kStateOps{
    sizeof(ExpansionState), 8, ConstructState, DestroyState, StateSize, WriteState, ReadState};

uint32_t LimitOf(uint32_t type, const ExpansionLimits& limits) {
  const uint32_t limit = type == kPageEntries ? limits.pages : type == kLayerStates ? limits.layers : limits.objects;
  return std::min(limit, kMaxExpansionElements);
}

void DestroyElements(const ExpansionOps* ops, void** elements, uint32_t from, uint32_t to) {
  for (uint32_t i = from; i < to; ++i) {
    if (elements[i] != nullptr) ops->destroy(elements[i]);
  }
}

// Grows the list so that `index` is an element; the list keeps its old
// count when an element cannot be made.
int32_t Grow(LayoutExpansionList* list, int32_t index) {
  if (index < 0 || uint32_t(index) >= kMaxExpansionElements) return kResultRefused;
  const uint32_t count = uint32_t(ElementCount(list));
  if (uint32_t(index) < count) return 0;
  MemBlock block = list->elements;
  if (const int16_t status = Host().ResizeMemBlock(&block, uint32_t(index + 1) * sizeof(void*)); status != 0)
    return status;
  list->elements = static_cast<void**>(block);
  for (uint32_t i = count; i <= uint32_t(index); ++i) {
    if (const int32_t status = list->ops->construct(&list->elements[i]); status != 0) {
      DestroyElements(list->ops, list->elements, count, i);
      block = list->elements;
      if (Host().ResizeMemBlock(&block, count * sizeof(void*)) == 0) list->elements = static_cast<void**>(block);
      return status;
    }
  }
  return 0;
}

// The page entry of `page`, copied out (its lists are the store's own).
int32_t PageEntry(LayoutExpansionStore* store, PageRef page, ExpansionPageEntry* entry) {
  *entry = {};
  return GetExpansionElement(store, page, entry);
}

// One of the page entry's own states.
int32_t GetEntryState(LayoutExpansionStore* store, PageRef page, uint32_t ExpansionPageEntry::*field, int32_t* state) {
  *state = 0;
  ExpansionPageEntry entry{};
  const int32_t status = PageEntry(store, page, &entry);
  if (status == 0 && store != nullptr) *state = int32_t(entry.*field);
  return status;
}

int32_t SetEntryState(LayoutExpansionStore* store, PageRef page, uint32_t ExpansionPageEntry::*field, int32_t state) {
  ExpansionPageEntry entry{};
  const int32_t status = PageEntry(store, page, &entry);
  if (status != 0 || store == nullptr) return status;
  entry.*field = uint32_t(state);
  return SetExpansionElement(store, page, &entry);
}

int32_t GetStateIn(LayoutExpansionList* list, int32_t index, int32_t* state) {
  ExpansionState element{};
  const int32_t status = GetExpansionElement(list, index, &element);
  if (status == 0 && list != nullptr) *state = int32_t(element.state);
  return status;
}

int32_t SetStateIn(LayoutExpansionList* list, int32_t index, int32_t state) {
  ExpansionState element{};
  int32_t status = GetExpansionElement(list, index, &element);
  if (status != 0 || list == nullptr) return status;
  element.state = uint32_t(state);
  return SetExpansionElement(list, index, &element);
}

void MaxRef(uint32_t* limit, int32_t ref) {
  if (ref >= 0) *limit = std::max(*limit, std::min(uint32_t(ref) + 1, kMaxExpansionElements));
}

void MaxObjectRefs(ObjectRef object, uint32_t* limit, int32_t depth) {
  MaxRef(limit, object);
  // Deeper nesting than this is a cycle, not a document.
  if (depth > 1000 || Host().GetObjectKind(object) != kObjectGroup) return;
  for (int32_t k = Services().group->GetChildCount(object); k >= 1; --k)
    MaxObjectRefs(Services().group->GetChild(object, k), limit, depth + 1);
}

}  // namespace

ExpansionLimits DocumentExpansionLimits() {
  if (Host().HasActiveDocument() == 0) return {};
  ExpansionLimits limits{0, 0, 0};
  auto pages = [&](PageRef page) {
    MaxRef(&limits.pages, page);
    for (int32_t i = Pages().GetLayerCount(page); i >= 1; --i) {
      const LayerRef layer = Pages().GetLayerByIndex(page, i);
      MaxRef(&limits.layers, layer);
      for (int32_t j = Pages().GetObjectCount(layer); j >= 1; --j)
        MaxObjectRefs(Pages().GetObjectByIndex(layer, j), &limits.objects, 0);
    }
  };
  for (int32_t i = Pages().GetPageCount(); i >= 1; --i) pages(Pages().GetPageByIndex(i));
  for (int32_t i = Pages().CountItems(kItemListPalette); i >= 1; --i) pages(Pages().GetItem(kItemListPalette, i));
  return limits;
}

int32_t MakeExpansionList(LayoutExpansionList** out, uint32_t elementType) {
  *out = nullptr;
  MemBlock block = nullptr;
  if (const int16_t status = Host().NewMemBlock(&block, sizeof(LayoutExpansionList)); status != 0) return status;
  MemBlock elements = nullptr;
  if (const int16_t status = Host().NewMemBlock(&elements, 0); status != 0) {
    Host().FreeMemBlock(block);
    return status;
  }
  const bool known = elementType >= kPageEntries && elementType <= kObjectStates;
  auto* list = static_cast<LayoutExpansionList*>(block);
  *list = {known ? kExpansionStamp : 0, elementType, static_cast<void**>(elements),
           elementType == kPageEntries ? &kPageOps : &kStateOps};
  *out = list;
  return 0;
}

void DisposeExpansionList(LayoutExpansionList** list) {
  if (list == nullptr || *list == nullptr) return;
  DestroyElements((*list)->ops, (*list)->elements, 0, uint32_t(ElementCount(*list)));
  Host().FreeMemBlock((*list)->elements);
  (*list)->ops = nullptr;
  Host().FreeMemBlock(*list);
  *list = nullptr;
}

int32_t ElementCount(const LayoutExpansionList* list) {
  return list != nullptr ? int32_t(Host().GetBlockSize(list->elements) / sizeof(void*)) : 0;
}

uint32_t ExpansionListSize(const LayoutExpansionList* list) {
  if (list == nullptr) return 0;
  uint32_t size = 8;
  for (int32_t i = 0, n = ElementCount(list); i < n; ++i) size += list->ops->size(list->elements[i]);
  return size;
}

int32_t WriteExpansionList(const LayoutExpansionList* list, OutputPipe* pipe) {
  if (list == nullptr) return 0;
  const int32_t n = ElementCount(list);
  int32_t status = WriteWord(pipe, list->stamp);
  if (status == 0) status = WriteWord(pipe, uint32_t(n));
  for (int32_t i = 0; i < n && status == 0; ++i) status = list->ops->write(list->elements[i], pipe);
  return status;
}

int32_t ReadExpansionList(LayoutExpansionList* list, InputPipe* pipe, const ExpansionLimits& limits) {
  if (list == nullptr || pipe == nullptr) return kResultRefused;
  uint32_t stamp = 0, n = 0;
  if (const int32_t status = ReadWord(pipe, &stamp); status != 0) return status;
  if (stamp != list->stamp || stamp != kExpansionStamp) return kResultRefused;
  if (const int32_t status = ReadWord(pipe, &n); status != 0) return status;
  // The count sizes an allocation: it must fit the document's references
  // and the bytes the stream still holds.
  if (n > LimitOf(list->elementType, limits) ||
      uint64_t(n) * list->ops->minimumStoredSize > Host().GetInputPipeRemaining(pipe))
    return kResultRefused;
  MemBlock block = nullptr;
  if (const int16_t status = Host().NewMemBlock(&block, n * uint32_t(sizeof(void*))); status != 0) return status;
  auto** elements = static_cast<void**>(block);
  std::fill_n(elements, n, nullptr);
  int32_t status = 0;
  for (uint32_t i = 0; i < n && status == 0; ++i) {
    status = list->ops->construct(&elements[i]);
    if (status == 0) status = list->ops->read(elements[i], pipe, limits);
  }
  if (status != 0) {
    DestroyElements(list->ops, elements, 0, n);
    Host().FreeMemBlock(block);
    return status;
  }
  DestroyElements(list->ops, list->elements, 0, uint32_t(ElementCount(list)));
  Host().FreeMemBlock(list->elements);
  list->elements = elements;
  return 0;
}

int32_t GetExpansionElement(LayoutExpansionList* list, int32_t index, void* element) {
  if (list == nullptr) return 0;
  if (const int32_t status = Grow(list, index); status != 0) return status;
  std::memcpy(element, list->elements[index], list->ops->elementSize);
  return 0;
}

int32_t SetExpansionElement(LayoutExpansionList* list, int32_t index, const void* element) {
  if (list == nullptr) return 0;
  if (const int32_t status = Grow(list, index); status != 0) return status;
  std::memcpy(list->elements[index], element, list->ops->elementSize);
  return 0;
}

int32_t GetPageState(LayoutExpansionStore* store, PageRef page, int32_t* state) {
  return GetEntryState(store, page, &ExpansionPageEntry::pageState, state);
}
int32_t SetPageState(LayoutExpansionStore* store, PageRef page, int32_t state) {
  return SetEntryState(store, page, &ExpansionPageEntry::pageState, state);
}
int32_t GetMasterState(LayoutExpansionStore* store, PageRef page, int32_t* state) {
  return GetEntryState(store, page, &ExpansionPageEntry::masterState, state);
}
int32_t SetMasterState(LayoutExpansionStore* store, PageRef page, int32_t state) {
  return SetEntryState(store, page, &ExpansionPageEntry::masterState, state);
}

int32_t GetLayerState(LayoutExpansionStore* store, PageRef page, LayerRef layer, int32_t* state) {
  *state = 0;
  ExpansionPageEntry entry{};
  const int32_t status = PageEntry(store, page, &entry);
  return status != 0 ? status : GetStateIn(entry.layerStates, layer, state);
}

int32_t SetLayerState(LayoutExpansionStore* store, PageRef page, LayerRef layer, int32_t state) {
  ExpansionPageEntry entry{};
  const int32_t status = PageEntry(store, page, &entry);
  return status != 0 ? status : SetStateIn(entry.layerStates, layer, state);
}

int32_t GetObjectState(LayoutExpansionStore* store, PageRef page, ObjectRef object, int32_t* state) {
  *state = 0;
  ExpansionPageEntry entry{};
  const int32_t status = PageEntry(store, page, &entry);
  return status != 0 ? status : GetStateIn(entry.objectStates, object, state);
}

int32_t SetObjectState(LayoutExpansionStore* store, PageRef page, ObjectRef object, int32_t state) {
  ExpansionPageEntry entry{};
  const int32_t status = PageEntry(store, page, &entry);
  return status != 0 ? status : SetStateIn(entry.objectStates, object, state);
}

int32_t StoreStates::PageState(PageRef page, int32_t* state) const { return GetPageState(store_, page, state); }
int32_t StoreStates::MasterState(PageRef page, int32_t* state) const { return GetMasterState(store_, page, state); }
int32_t StoreStates::LayerState(PageRef page, LayerRef layer, int32_t* state) const {
  return GetLayerState(store_, page, layer, state);
}
int32_t StoreStates::ObjectState(PageRef page, ObjectRef object, int32_t* state) const {
  return GetObjectState(store_, page, object, state);
}

}  // namespace lm::sheetdeck
