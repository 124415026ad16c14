#include "step_list.h"

#include <vector>

#include "blend_state.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

constexpr uint32_t kGrowth = 40;  // ten references
constexpr uint32_t kListFlags = 66;
constexpr uint32_t kHiddenStep = 0x20;

}  // namespace

void NewStepList(StepList& list) {
  list.items = static_cast<ObjectRef*>(Host().AllocMemBlock(kGrowth, kListFlags));
  if (list.items == nullptr) Engine().error = kErrorNoMemory;
}

void FreeStepList(StepList& list) {
  if (list.items != nullptr) Host().FreeMemBlock(list.items);
  list.items = nullptr;
  list.count = 0;
}

void AppendStep(ObjectRef object, StepList& list) {
  if (list.items == nullptr) {
    NewStepList(list);
    if (list.items == nullptr) return;
  }
  const uint32_t size = Host().GetBlockSize(list.items);
  if (uint32_t(list.count + 1) > size / 4) {
    MemBlock block = list.items;
    if (Host().ResizeMemBlock(&block, size + kGrowth) != 0 || block == nullptr) {
      Engine().error = kErrorNoMemory;
      return;
    }
    list.items = static_cast<ObjectRef*>(block);
  }
  list.items[list.count++] = object;
}

uint8_t RemoveStep(ObjectRef object, StepList& list) {
  const int32_t at = FindStep(object, list);
  if (at < 0) return 0;
  Host().MoveBytes(list.items + at + 1, list.items + at, uint32_t(list.count - at - 1) * 4);
  --list.count;
  return 1;
}

int32_t FindStep(ObjectRef object, const StepList& list) {
  if (object == kNoObject || object == 0 || list.items == nullptr) return -1;
  for (int32_t i = 0; i < list.count; ++i) {
    if (list.items[i] == object) return i;
  }
  return -1;
}

void JoinStepLists(const StepList& first, const StepList& second, StepList& out) {
  std::vector<ObjectRef> joined;
  for (int32_t i = 0; i < first.count; ++i) joined.push_back(first.items[i]);
  for (int32_t i = 0; i < second.count; ++i) joined.push_back(second.items[i]);
  out.count = 0;
  for (ObjectRef object : joined) AppendStep(object, out);
}

uint8_t CopyStepList(const StepList& source, StepList& destination) {
  if (source.items == nullptr || destination.items == nullptr) return 0;
  destination.count = 0;
  for (int32_t i = 0; i < source.count; ++i) AppendStep(source.items[i], destination);
  return 1;
}

uint8_t SortStepsByGroup(StepList& list, ObjectRef group) {
  const int32_t members = Host().CountMemberObjects(group);
  std::vector<ObjectRef> sorted;
  std::vector<bool> used(size_t(list.count), false);
  int32_t last = -1;
  for (int32_t m = 0; m < members; ++m) {
    const ObjectRef member = Host().GetMemberObject(group, m);
    // Look after the last entry matched first: the list is mostly in order.
    int32_t found = -1;
    for (int32_t i = last + 1; i < list.count && found < 0; ++i) {
      if (!used[size_t(i)] && list.items[i] == member) found = i;
    }
    for (int32_t i = 0; i <= last && found < 0; ++i) {
      if (!used[size_t(i)] && list.items[i] == member) found = i;
    }
    if (found < 0) continue;
    used[size_t(found)] = true;
    sorted.push_back(member);
    last = found;
  }
  // A list with an object outside the group stays as it was.
  if (sorted.size() != size_t(list.count)) return 0;
  for (size_t i = 0; i < sorted.size(); ++i) list.items[i] = sorted[i];
  return 1;
}

void DisposeStepObjects(StepList& list, uint8_t hide) {
  for (int32_t i = 0; i < list.count; ++i) {
    if (hide == 0) {
      Host().DisposeObject(list.items[i]);
    } else {
      Host().SetObjectFlags(list.items[i], kHiddenStep, 1);
    }
  }
  list.count = 0;
}

}  // namespace lm::morphsteps
