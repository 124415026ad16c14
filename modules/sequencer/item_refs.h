// Records that name one item of the host's tree of sets (ItemPath by 1-based
// positions, ItemRef by the suite's references), their levels, and the
// functions that compare, convert and classify them.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/services/action_manager_suite.h"

namespace lm::sequencer {

using Set = ActionSet;
using Sequence = ActionSequence;
using Step = ActionStep;

enum ItemLevel : uint32_t {
  LevelNone = 0,
  LevelSet = 1,
  LevelSequence = 2,
  LevelStep = 3,
  LevelParameter = 4,
  LevelParameterLine = 5,
};

struct ItemPath {
  uint32_t set = 0, sequence = 0, step = 0, item = 0, line = 0;
};

struct ItemRef {
  Set set = nullptr;
  Sequence sequence = nullptr;
  Step step = nullptr;
  int32_t itemKey = 0;
  uint32_t itemType = 0;
  uint32_t isLine = 0;
};

// A growable array of records (the palette's selection is one).
template <typename Record>
using RecordArray = std::vector<Record>;

void SetItemRef(ItemRef* out, Set set, Sequence sequence, Step step, int32_t itemKey, uint32_t itemType,
                uint32_t isLine);
ItemLevel GetItemLevel(const ItemRef& ref);
uint32_t GetLevelIndex(const ItemRef& ref);
int32_t GetLevelIndent(const ItemRef& ref);
bool ItemRefEquals(const ItemRef& a, const ItemRef& b);
// The item's parent; nothing when out is null.
void GetParentRef(const ItemRef& ref, ItemRef* out);
// The references of the path's sets, sequence and step (no parameter levels).
int32_t MakeItemRef(ItemRef* out, const ItemPath& path);
// The positions of the reference's set, sequence and step; 0 when out is null.
int32_t MakeItemPath(const ItemRef& ref, ItemPath* out);
uint32_t GetDropCode(const ItemRef& ref);
uint32_t GetCommonDropCode(const RecordArray<ItemRef>& refs);
// 3 when the dragged item may go onto the target, else 0.
uint32_t GetDropTargetCode(const ItemRef& dragged, const ItemRef& target);
uint32_t GetCommonDropTargetCode(const RecordArray<ItemRef>& refs, const ItemRef& target);
ItemLevel GetCommonLevel(const RecordArray<ItemRef>& refs);
int32_t MakeItemRefs(RecordArray<ItemRef>* out, const RecordArray<ItemPath>& paths);
bool ItemPathEquals(const ItemPath& a, const ItemPath& b);
uint32_t GetPathDepth(const ItemPath* path);
void GetParentPath(ItemPath path, ItemPath* out);

}  // namespace lm::sequencer
