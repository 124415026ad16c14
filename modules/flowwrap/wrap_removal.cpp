#include "wrap_removal.h"

#include <cstring>
#include <set>

#include "flowwrap_ids.h"
#include "ref_list.h"
#include "remove_wrap.h"
#include "repellers.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_build.h"
#include "wrap_records.h"

namespace lm::flowwrap {
namespace {

constexpr ObjectRef kSelection = 1;

// `done` holds the texts already handled, so that texts wrapped around each
// other end the walk.
int32_t RemoveFrom(ObjectRef object, std::set<ObjectRef>& done, RefList& detached) {
  int32_t status = kResultOk;
  const int32_t kind = Host().GetObjectKind(object);
  if (object == kSelection || kind == kObjectGroup) {
    for (int32_t i = 0, n = Host().CountMemberObjects(object); i < n && status == kResultOk; ++i) {
      status = RemoveFrom(Host().GetMemberObject(object, i), done, detached);
    }
    return status;
  }
  if (!done.insert(object).second) return status;
  // A repelling object stops repelling; the undo record gives its
  // stand-offs back.
  if (Host().FindRelatedObject(object, kRepelOwner, kRepelKey) != kNoObject) {
    status = RecordRepelUndo(object, 0);
    if (status != kResultOk) return status;
    status = DropRepeller(object, &detached);
    if (status != kResultOk) return status;
  }
  if (kind != kTextObjectKind) return status;
  // The objects a wrap around keeps the text clear of, read before the
  // wrap goes.
  ObjectRef* members = nullptr;
  int32_t count = 0;
  if (const AttachmentRef wrap = FindTextAttachment(object, kWrapAttachmentKey); wrap != kNoObject) {
    WrapRecord* record = WrapRecordOf(wrap);
    if (record != nullptr && record->mode != kWrapInside) {
      Host().InvalidateObject(object, 1);
      count = record->memberCount;
      members = static_cast<ObjectRef*>(Host().AllocHeapBlock(uint32_t(count) * sizeof(ObjectRef) + 4));
      if (members == nullptr) return kResultOutOfMemory;
      std::memcpy(members, WrapMembers(record), size_t(count) * sizeof(ObjectRef));
    }
  }
  RemoveWrap(object, 1);
  for (int32_t i = 1; i < count && status == kResultOk; ++i) {
    if (members[i] != kNoObject) status = RemoveFrom(members[i], done, detached);
  }
  if (members != nullptr) Host().FreeHeapBlock(members);
  return status;
}

}  // namespace

int32_t RemoveWrapFrom(ObjectRef object, RefList& detached) {
  std::set<ObjectRef> done;
  return RemoveFrom(object, done, detached);
}

}  // namespace lm::flowwrap
