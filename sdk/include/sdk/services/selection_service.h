// SelectionService ("QZX LM Selection Suite"): the selection of the current
// document, and object lists (items from 1). Every change of the selection
// is told twice: TM_SELECTION_CHANGED to the tools and
// TM_NOTIFY_SELECTION_CHANGED to the listeners.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/procs/undo_types.h"

namespace lm {

struct SelectionService {
  int32_t (*GetSelectionCount)();
  // From 1; -1 when out of range.
  ObjectRef (*GetSelectedObject)(int32_t index);
  // Adds the object. `where` is the object's ObjectPosition, its layer, or
  // null (the host finds it); `flag` is kept; `reserved` is 0.
  int32_t (*SelectObject)(ObjectRef object, const void* where, int32_t flag, int32_t reserved);
  int32_t (*DeselectObject)(ObjectRef object);
  int32_t (*DeselectAll)();
  int32_t (*ClearSelection)();
  int32_t (*IsObjectSelected)(ObjectRef object);
  // Nonzero when the selected objects lie on more than one layer.
  int32_t (*SpansLayers)();
  void (*HideSelection)();
  void (*ShowSelection)();
  void (*UpdateSelection)();
  // Object lists: a snapshot of the selection, or an empty list to fill.
  int32_t (*GetSelectionList)(ObjectList** list);
  ObjectList* (*NewObjectList)();
  int32_t (*AddToSelectionList)(ObjectList* list, ObjectRef object);
  // Takes every object out of the list (the list stays, empty).
  int32_t (*EmptySelectionList)(ObjectList* list);
  int32_t (*GetListCount)(ObjectList* list);
  ObjectRef (*GetListItem)(ObjectList* list, int32_t index);
  // Makes the list's objects the selection.
  int32_t (*ApplySelectionList)(ObjectList* list);
  void (*DisposeObjectList)(ObjectList* list);
};

}  // namespace lm
