#include "outline_state.h"

#include <new>

#include "palette_state.h"
#include "sdk/services/action_service.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"
#include "step_description.h"
#include "step_descriptors.h"

namespace lm::sequencer {
namespace {

OutlineNodeList* OutlineOf(DialogWindow* dialog) {
  PaletteState* state = GetPaletteState(dialog);
  return state != nullptr ? state->outline : nullptr;
}

// Whether a node can go at the path: its parent is there and the index is
// at most one past the parent's last child.
bool HasPlace(OutlineNodeList& outline, const ItemPath& path) {
  const uint32_t depth = GetPathDepth(&path);
  const uint32_t indexes[] = {path.set, path.sequence, path.step, path.item, path.line};
  OutlineNodeList* siblings = &outline;
  if (depth > 0) {
    ItemPath parent{};
    GetParentPath(path, &parent);
    OutlineNode* node = nullptr;
    FindNode(outline, parent, &node);
    if (node == nullptr) return false;
    siblings = node->Children();
  }
  return siblings != nullptr && indexes[depth] >= 1 && indexes[depth] <= siblings->Count() + 1;
}

bool IsSetPath(const ItemPath& path) { return path.set != 0 && path.sequence == 0; }

// The sequences of the set, with their steps, as nodes under its node.
int32_t BuildSetContent(DialogWindow* dialog, const ItemPath& path) {
  const int32_t busy = Host().BeginBusyCursor();
  Set set = S().GetSetAt(path.set);
  int32_t status = set != nullptr ? 0 : kNotFound;
  const uint32_t sequences = set != nullptr ? uint32_t(S().CountSequences(set)) : 0;
  for (uint32_t j = 1; j <= sequences && status == 0; ++j)
    status = AddSequenceNodes(dialog, ItemPath{path.set, j, 0, 0, 0}, S().GetSequenceAt(set, j));
  if (busy != 0) Host().EndBusyCursor(busy);
  return status;
}

}  // namespace

int32_t SetExpandState(DialogWindow* dialog, const ItemPath& path, uint32_t state) {
  OutlineNodeList* outline = OutlineOf(dialog);
  if (outline == nullptr) return kNotFound;
  SetNodeState(*outline, path, state);
  if (state != kNodeOpen || !IsSetPath(path) || Suite() == nullptr) return 0;
  OutlineNode* node = nullptr;
  FindNode(*outline, path, &node);
  if (node == nullptr || node->built()) return 0;
  // What a failed build left is dropped, so the next try starts clean.
  OutlineNodeList* children = node->Children();
  if (children != nullptr && children->Count() > 0) children->RemoveRange(0, children->Count() - 1, true, nullptr);
  const int32_t status = BuildSetContent(dialog, path);
  node->SetBuilt(status == 0);
  return status;
}

int32_t EnsureOutlineNode(DialogWindow* dialog, const ItemPath& path) {
  OutlineNodeList* outline = OutlineOf(dialog);
  if (outline == nullptr) return kNotFound;
  OutlineNode* node = nullptr;
  if (GetPathDepth(&path) == LevelStep - 1) {
    ItemRef ref;
    if (MakeItemRef(&ref, path) != 0 || ref.step == nullptr) return kNotFound;
    node = new (std::nothrow) OutlineStepNode(ref.step);
  } else {
    node = new (std::nothrow) OutlineNode();
  }
  if (node == nullptr) return kNoMemory;
  int32_t status = node->IsValid();
  if (status == 0 && !HasPlace(*outline, path)) {
    // Under a parent whose content is not made yet the node has no place;
    // the parent's first opening makes it.
    delete node;
    return 0;
  }
  if (status == 0) status = InsertNode(*outline, path, node);
  if (status != 0) delete node;
  return status;
}

int32_t AddSetNode(DialogWindow* dialog, const ItemPath& path) {
  if (const int32_t status = EnsureOutlineNode(dialog, path); status != 0) return status;
  OutlineNode* node = nullptr;
  FindNode(*OutlineOf(dialog), path, &node);
  if (node != nullptr) node->SetBuilt(false);
  return 0;
}

int32_t CopySetNode(DialogWindow* dialog, const ItemPath& from, const ItemPath& to) {
  OutlineNodeList* outline = OutlineOf(dialog);
  OutlineNode* source = nullptr;
  if (outline == nullptr || FindNode(*outline, from, &source) != 0 || source == nullptr) return AddSetNode(dialog, to);
  auto* copy = new OutlineNode(*source);
  if (copy->IsValid() != 0) {
    delete copy;
    return AddSetNode(dialog, to);
  }
  // A set never opened is still to be built at its first opening.
  copy->SetBuilt(source->built());
  PlaceOutlineNode(dialog, to, copy);
  return 0;
}

int32_t AddSequenceNodes(DialogWindow* dialog, const ItemPath& path, Sequence sequence) {
  int32_t status = EnsureOutlineNode(dialog, path);
  const uint32_t steps = status == 0 ? uint32_t(S().CountSteps(sequence)) : 0;
  for (uint32_t k = 1; k <= steps && status == 0; ++k)
    status = AddStepNodes(dialog, ItemPath{path.set, path.sequence, k, 0, 0}, S().GetStepAt(sequence, k));
  return status;
}

int32_t AddStepNodes(DialogWindow* dialog, const ItemPath& path, Step step) {
  if (step == nullptr) return kNotFound;
  if (const int32_t status = EnsureOutlineNode(dialog, path); status != 0) return status;
  OutlineNodeList& outline = *OutlineOf(dialog);
  OutlineNode* found = nullptr;
  FindNode(outline, path, &found);
  auto* node = static_cast<OutlineStepNode*>(found);
  if (node == nullptr) return kNotFound;
  if (node->ItemCount() == 0) SetNodeState(outline, path, kNodeEmpty);
  ActionDescriptor* descriptor = S().GetStepDescriptor(step);
  ActionService& actions = *Services().action;
  ActionReader* reader = descriptor != nullptr ? actions.OpenReader(descriptor, nullptr) : nullptr;
  if (reader == nullptr) return 0;
  int32_t status = 0;
  for (uint32_t m = 1; m <= node->ItemCount() && status == 0; ++m) {
    uint32_t key = 0, type = 0, lines = 0;
    GetItemRowCount(reader, node->ItemAt(m), &status, &key, &type, &lines);
    if (status != 0 || actions.IsDisplayedKey(key) == 0) continue;
    const ItemPath item{path.set, path.sequence, path.step, m, 0};
    status = EnsureOutlineNode(dialog, item);
    if (status == 0 && lines == 0) SetNodeState(outline, item, kNodeEmpty);
    for (uint32_t s = 1; s <= lines && status == 0; ++s) {
      const ItemPath line{path.set, path.sequence, path.step, m, s};
      status = EnsureOutlineNode(dialog, line);
      if (status == 0) SetNodeState(outline, line, kNodeEmpty);
    }
  }
  return actions.CloseReader(status, reader);
}

OutlineNode* TakeOutlineNode(DialogWindow* dialog, const ItemPath& path) {
  OutlineNodeList* outline = OutlineOf(dialog);
  OutlineNode* node = nullptr;
  if (outline == nullptr || DetachNode(*outline, path, &node) != 0) return nullptr;
  return node;
}

void PlaceOutlineNode(DialogWindow* dialog, const ItemPath& path, OutlineNode* node) {
  OutlineNodeList* outline = OutlineOf(dialog);
  if (node == nullptr) return;
  if (outline == nullptr || !HasPlace(*outline, path) || InsertNode(*outline, path, node) != 0) delete node;
}

int32_t RemoveOutlineNode(DialogWindow* dialog, const ItemPath& path) {
  PaletteState* state = GetPaletteState(dialog);
  if (state == nullptr || state->outline == nullptr) return kNotFound;
  RecordArray<ItemPath>& selection = *state->selection;
  for (size_t i = 0; i < selection.size(); ++i) {
    if (ItemPathEquals(selection[i], path)) {
      selection.erase(selection.begin() + std::ptrdiff_t(i));
      break;
    }
  }
  OutlineNode* node = nullptr;
  if (DetachNode(*state->outline, path, &node) != 0 || node == nullptr) return kNotFound;
  delete node;
  return 0;
}

namespace {

// Key and type of the step's item shown at `m` (from 1) of its node.
bool ShownItemKey(OutlineNodeList& outline, const ItemPath& path, Step step, uint32_t m, uint32_t* key,
                  uint32_t* type) {
  OutlineNode* node = nullptr;
  FindNode(outline, path, &node);
  if (node == nullptr || node->Kind() != kStepNodeKind) return false;
  const int32_t position = static_cast<OutlineStepNode*>(node)->ItemAt(m);
  return position >= 1 && GetStepItemKey(step, position, key, type) == 0 && *type != kTypeNull;
}

uint32_t ShownItemCount(OutlineNodeList& outline, const ItemPath& path) {
  OutlineNode* node = nullptr;
  FindNode(outline, path, &node);
  return node != nullptr && node->Kind() == kStepNodeKind ? static_cast<OutlineStepNode*>(node)->ItemCount() : 0;
}

}  // namespace

int32_t SaveItemStates(DialogWindow* dialog, ItemStateList* list, Step step, const ItemPath& path) {
  OutlineNodeList* outline = OutlineOf(dialog);
  if (outline == nullptr || list == nullptr) return kNotFound;
  list->stepState = GetNodeState(*outline, path);
  const uint32_t items = ShownItemCount(*outline, path);
  for (uint32_t m = 1; m <= items; ++m) {
    uint32_t key = 0, type = 0;
    if (!ShownItemKey(*outline, path, step, m, &key, &type)) continue;
    const uint32_t state = GetNodeState(*outline, ItemPath{path.set, path.sequence, path.step, m, 0});
    try {
      list->items.push_back({key, type, state});
    } catch (const std::bad_alloc&) {
      return kNoMemory;
    }
  }
  return 0;
}

int32_t RestoreItemStates(DialogWindow* dialog, ItemStateList* list, Step step, const ItemPath& path) {
  OutlineNodeList* outline = OutlineOf(dialog);
  if (outline == nullptr || list == nullptr) return kNotFound;
  SetNodeState(*outline, path, list->stepState);
  const uint32_t items = ShownItemCount(*outline, path);
  for (uint32_t m = 1; m <= items; ++m) {
    uint32_t key = 0, type = 0;
    if (!ShownItemKey(*outline, path, step, m, &key, &type)) continue;
    for (size_t i = 0; i < list->items.size(); ++i) {
      if (list->items[i].key != key || list->items[i].type != type) continue;
      SetNodeState(*outline, ItemPath{path.set, path.sequence, path.step, m, 0}, list->items[i].state);
      list->items.erase(list->items.begin() + std::ptrdiff_t(i));
      break;
    }
  }
  return 0;
}

int32_t SaveOutlineState(DialogWindow* dialog) {
  OutlineNodeList* outline = OutlineOf(dialog);
  if (outline == nullptr) return kNotFound;
  const uint32_t size = outline->StreamSize();
  PrefBlock block = Host().FindPrefBlock(kOwner, kOutlineBlockId, int32_t(size));
  if (block == 0) block = Host().NewPrefBlock(kOwner, kOutlineBlockId);
  if (block == 0 || Host().SetPrefBlockSize(block, int32_t(size)) == 0) return kNoMemory;
  Host().LockPrefBlock(block);
  OutputPipe* pipe = nullptr;
  int32_t status = Host().NewOutputPipe(&pipe, Host().GetPrefBlockData(block), size);
  if (status == 0 && pipe != nullptr) {
    status = outline->Write(pipe);
    Host().DisposeOutputPipe(pipe);
  }
  Host().UnlockPrefBlock(block);
  return status;
}

}  // namespace lm::sequencer
