#include "find_object_list.h"

#include <cstring>

#include "shell/module_globals.h"

namespace lm::find {
namespace {

int32_t CriteriaListSize(int32_t count) {
  return int32_t(sizeof(FindObjectListHeader)) + count * int32_t(sizeof(FindObjectCriteria));
}

DocBlock ListBlock() { return Host().FindDocBlock(kFindCode, kObjectListBlock); }

FindObjectCriteria* Entries(FindObjectListHeader* list) { return reinterpret_cast<FindObjectCriteria*>(list + 1) - 1; }

// Kinds in the order of the chooser's cells 1 to 10.
constexpr int32_t kCellKinds[] = {2, kPaintObjectKind, 10, 9, 99, 4, 5, 6, 7, 3};

}  // namespace

int32_t KindToTypeCell(int32_t kind) {
  for (int32_t cell = 1; cell <= 10; ++cell)
    if (kCellKinds[cell - 1] == kind) return cell;
  return -1;
}

int32_t TypeCellToKind(int32_t cell) { return cell >= 1 && cell <= 10 ? kCellKinds[cell - 1] : 0; }

FindObjectCriteria EmptyCriteria() {
  FindObjectCriteria entry{};
  entry.kind = uint8_t(kDefaultCriteriaKind);
  return entry;
}

FindObjectListHeader* GetFindObjectList() {
  const DocBlock block = ListBlock();
  return block == 0 ? nullptr : static_cast<FindObjectListHeader*>(Host().GetDocBlockData(block));
}

FindObjectCriteria* ObjectCriteriaAt(int32_t index) {
  FindObjectListHeader* list = GetFindObjectList();
  if (list == nullptr || index < 1 || index > list->count) return nullptr;
  return Entries(list) + index;
}

FindObjectCriteria* LockObjectCriteriaAt(int32_t index) {
  const DocBlock block = ListBlock();
  if (block == 0) return nullptr;
  auto* list = static_cast<FindObjectListHeader*>(Host().LockDocBlock(block));
  if (list != nullptr && index >= 1 && index <= list->count) return Entries(list) + index;
  Host().UnlockDocBlock(block);
  return nullptr;
}

void UnlockFindObjectList() {
  if (const DocBlock block = ListBlock()) Host().UnlockDocBlock(block);
}

FindObjectCriteria* CurrentObjectCriteria() {
  const FindObjectListHeader* list = GetFindObjectList();
  return list == nullptr ? nullptr : ObjectCriteriaAt(list->current);
}

void SelectObjectCriteria(int32_t index) {
  FindObjectListHeader* list = GetFindObjectList();
  const FindObjectCriteria* entry = ObjectCriteriaAt(index);
  if (list == nullptr || entry == nullptr) return;
  list->current = index;
  list->currentCell = KindToTypeCell(entry->kind);
}

int32_t AppendObjectCriteria(const FindObjectCriteria& given) {
  const DocBlock block = ListBlock();
  const FindObjectListHeader* before = GetFindObjectList();
  if (before == nullptr || before->count >= kMaxCriteria) return 0;
  const FindObjectCriteria entry = given;  // `given` may lie in the block that moves
  const int32_t index = before->count + 1;
  if (!Host().SetDocBlockSize(block, CriteriaListSize(index))) return 0;
  FindObjectListHeader* list = GetFindObjectList();
  Entries(list)[index] = entry;
  list->count = index;
  list->current = index;
  return index;
}

int32_t DuplicateObjectCriteria() {
  const FindObjectCriteria* current = CurrentObjectCriteria();
  return current == nullptr ? 0 : AppendObjectCriteria(*current);
}

bool RemoveObjectCriteria() {
  FindObjectListHeader* list = GetFindObjectList();
  if (list == nullptr || list->count < 2 || list->current < 1 || list->current > list->count) return false;
  if (list->current == list->count) {
    list->count -= 1;
    list->current = list->count;
  } else {
    FindObjectCriteria* entries = Entries(list);
    std::memmove(entries + list->current, entries + list->current + 1,
                 size_t(list->count - list->current) * sizeof(FindObjectCriteria));
    list->count -= 1;
  }
  return Host().SetDocBlockSize(ListBlock(), CriteriaListSize(list->count)) != 0;
}

bool CheckFindObjectList() {
  const DocBlock block = ListBlock();
  if (block == 0) return true;
  const int32_t size = Host().GetDocBlockSize(block);
  bool sound = size >= CriteriaListSize(1);
  FindObjectListHeader* list = sound ? GetFindObjectList() : nullptr;
  if (list != nullptr) {
    sound = list->version == kFindObjectListVersion && list->count >= 1 && list->count <= kMaxCriteria &&
            CriteriaListSize(list->count) == size && list->current >= 1 && list->current <= list->count;
  }
  for (int32_t i = 1; sound && i <= list->count; ++i) {
    const FindObjectCriteria& entry = Entries(list)[i];
    sound = std::memchr(entry.name, 0, sizeof entry.name) != nullptr && KindToTypeCell(entry.kind) > 0;
  }
  if (sound) return true;
  Host().DeleteDocBlock(block);
  CreateFindObjectList();
  return false;
}

}  // namespace lm::find
