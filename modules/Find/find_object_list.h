// The document's list of object criteria ('fndt', 4): its entries by index
// (from 1), the current one, and the object-type cells of the palette's
// chooser that stand for object kinds.
#pragma once

#include <cstdint>

#include "find_records.h"

namespace lm::find {

// The list's header, null without a list (used in place, not locked).
FindObjectListHeader* GetFindObjectList();
// Entry `index` (1 .. count), null outside.
FindObjectCriteria* ObjectCriteriaAt(int32_t index);
// The same with the list locked, until UnlockFindObjectList.
FindObjectCriteria* LockObjectCriteriaAt(int32_t index);
void UnlockFindObjectList();
FindObjectCriteria* CurrentObjectCriteria();
// `index` becomes the current entry, and its kind's cell the current cell.
void SelectObjectCriteria(int32_t index);
// A copy of `entry` after the last; it becomes current. The new index, 0
// when the list is full or cannot grow (nothing changes then).
int32_t AppendObjectCriteria(const FindObjectCriteria& entry);
int32_t DuplicateObjectCriteria();
// Removes the current entry while there are at least two; true when done.
bool RemoveObjectCriteria();
// A new entry as Or makes it: kind 10, nothing else.
FindObjectCriteria EmptyCriteria();

// The chooser cell (1 to 10) of an object kind, -1 for a kind without one;
// and the kind of a cell, 0 outside.
int32_t KindToTypeCell(int32_t kind);
int32_t TypeCellToKind(int32_t cell);

// False when the document's list was damaged (a count outside 1 to 25, a
// size that disagrees with it, a name without its end, a kind of no cell);
// the list is then replaced by one default entry.
bool CheckFindObjectList();

inline constexpr uint32_t kCriterionPen = 0x001;
inline constexpr uint32_t kCriterionFill = 0x002;
inline constexpr uint32_t kCriterionStroke = 0x004;
inline constexpr uint32_t kCriterionKind = 0x008;
inline constexpr uint32_t kCriterionName = 0x010;
inline constexpr uint32_t kCriterionLayered = 0x020;
inline constexpr uint32_t kCriterionLiveEffect = 0x040;
inline constexpr uint32_t kCriterionLens = 0x080;
inline constexpr uint32_t kCriterionNumber = 0x100;
inline constexpr uint32_t kAllCriteria = 0x1FF;
inline constexpr int32_t kPaintObjectKind = 52;

}  // namespace lm::find
