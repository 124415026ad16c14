#include "item_refs.h"

#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "step_descriptors.h"
#include "structure.h"

namespace lm::sequencer {
namespace {

// The value every record shares, 0 when two differ or there is none.
template <typename Value, typename Of>
Value CommonValue(const RecordArray<ItemRef>& refs, Of of) {
  if (refs.empty()) return Value{};
  const Value first = of(refs.front());
  for (const ItemRef& ref : refs) {
    if (of(ref) != first) return Value{};
  }
  return first;
}

}  // namespace

void SetItemRef(ItemRef* out, Set set, Sequence sequence, Step step, int32_t itemKey, uint32_t itemType,
                uint32_t isLine) {
  if (out != nullptr) *out = ItemRef{set, sequence, step, itemKey, itemType, isLine};
}

// Tested from the deepest level up: a reference may skip a level.
ItemLevel GetItemLevel(const ItemRef& ref) {
  if (ref.isLine != 0) return LevelParameterLine;
  if (ref.itemKey != 0 && ref.itemType != 0) return LevelParameter;
  if (ref.step != nullptr) return LevelStep;
  if (ref.sequence != nullptr) return LevelSequence;
  if (ref.set != nullptr) return LevelSet;
  return LevelNone;
}

uint32_t GetLevelIndex(const ItemRef& ref) {
  const ItemLevel level = GetItemLevel(ref);
  return level == LevelNone ? 0 : level - 1;
}

int32_t GetLevelIndent(const ItemRef& ref) { return int32_t(20 * GetLevelIndex(ref)); }

bool ItemRefEquals(const ItemRef& a, const ItemRef& b) {
  return a.set == b.set && a.sequence == b.sequence && a.step == b.step && a.itemKey == b.itemKey &&
         a.itemType == b.itemType && a.isLine == b.isLine;
}

void GetParentRef(const ItemRef& ref, ItemRef* out) {
  if (out == nullptr) return;
  ItemRef parent;
  switch (GetItemLevel(ref)) {
    case LevelParameterLine: parent.itemKey = ref.itemKey, parent.itemType = ref.itemType; [[fallthrough]];
    case LevelParameter: parent.step = ref.step; [[fallthrough]];
    case LevelStep: parent.sequence = ref.sequence; [[fallthrough]];
    case LevelSequence: parent.set = ref.set; break;
    default: break;
  }
  *out = parent;
}

int32_t MakeItemRef(ItemRef* out, const ItemPath& path) {
  if (out == nullptr) return kNotFound;
  *out = ItemRef{};
  ActionManagerSuite* suite = Suite();
  if (suite == nullptr || path.set == 0) return 0;
  out->set = suite->GetSetAt(path.set);
  if (path.sequence == 0) return 0;
  out->sequence = suite->GetSequenceAt(out->set, path.sequence);
  if (path.step == 0) return 0;
  out->step = suite->GetStepAt(out->sequence, path.step);
  if (path.item == 0) return 0;
  uint32_t key = 0, type = 0;
  const int32_t status = GetStepItemKey(out->step, int32_t(path.item), &key, &type);
  if (status != 0) return status;
  out->itemKey = int32_t(key);
  out->itemType = type;
  out->isLine = path.line != 0 ? 1 : 0;
  return 0;
}

int32_t MakeItemPath(const ItemRef& ref, ItemPath* out) {
  if (out == nullptr) return 0;
  *out = ItemPath{};
  if (ref.set == nullptr) return 0;
  if (const int32_t status = FindSetIndex(ref.set, &out->set); status != 0) return status;
  if (ref.sequence == nullptr) return 0;
  if (const int32_t status = FindSequenceIndex(ref.sequence, ref.set, &out->sequence); status != 0) return status;
  if (ref.step == nullptr) return 0;
  return FindStepIndex(ref.step, ref.sequence, &out->step);
}

uint32_t GetDropCode(const ItemRef& ref) {
  const ItemLevel level = GetItemLevel(ref);
  return level >= LevelSet && level <= LevelStep ? 11 : 0;
}

uint32_t GetCommonDropCode(const RecordArray<ItemRef>& refs) { return CommonValue<uint32_t>(refs, &GetDropCode); }

uint32_t GetDropTargetCode(const ItemRef& dragged, const ItemRef& target) {
  const ItemLevel from = GetItemLevel(dragged), onto = GetItemLevel(target);
  const bool allowed = (from == LevelSet && onto == LevelSet) ||
                       (from == LevelSequence && (onto == LevelSet || onto == LevelSequence)) ||
                       (from == LevelStep && (onto == LevelSequence || onto == LevelStep));
  return allowed ? 3 : 0;
}

uint32_t GetCommonDropTargetCode(const RecordArray<ItemRef>& refs, const ItemRef& target) {
  return CommonValue<uint32_t>(refs, [&](const ItemRef& ref) { return GetDropTargetCode(ref, target); });
}

ItemLevel GetCommonLevel(const RecordArray<ItemRef>& refs) { return CommonValue<ItemLevel>(refs, &GetItemLevel); }

int32_t MakeItemRefs(RecordArray<ItemRef>* out, const RecordArray<ItemPath>& paths) {
  if (out == nullptr) return kNotFound;
  for (const ItemPath& path : paths) {
    ItemRef ref;
    if (const int32_t status = MakeItemRef(&ref, path); status != 0) return status;
    out->push_back(ref);
  }
  return 0;
}

bool ItemPathEquals(const ItemPath& a, const ItemPath& b) {
  return a.set == b.set && a.sequence == b.sequence && a.step == b.step && a.item == b.item && a.line == b.line;
}

uint32_t GetPathDepth(const ItemPath* path) {
  if (path == nullptr || path->sequence == 0) return 0;
  if (path->step == 0) return 1;
  if (path->item == 0) return 2;
  if (path->line == 0) return 3;
  return 4;
}

void GetParentPath(ItemPath path, ItemPath* out) {
  if (out == nullptr) return;
  if (path.line != 0) {
    path.line = 0;
  } else if (path.item != 0) {
    path.item = 0;
  } else if (path.step != 0) {
    path.step = 0;
  } else {
    path.sequence = 0;
  }
  *out = path;
}

}  // namespace lm::sequencer
