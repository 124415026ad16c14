#include "curve_text_flow.h"

#include <cstring>

#include "chain_undo.h"
#include "curve_text_chain.h"
#include "curve_text_make.h"
#include "edit_undo.h"
#include "relayout_queue.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "speller_stamp.h"

namespace lm::pathglyph {
namespace {

bool gPendingRelayout = false;
// The first character of the pending relayout that found no place.
int32_t gOverflowFrom = -1;

// The text ends at `index`; the working copy keeps its closing blank there.
void CutAt(int32_t index, ObjectRef object, CurveTextRecord* record) {
  const int32_t count = record->numOfCharacters;
  if (index >= count) return;
  if (object == -1 && count > 0) {
    CharTable(record)[index] = CharTable(record)[count - 1];
    record->numOfCharacters = int16_t(index + 1);
  } else {
    record->numOfCharacters = int16_t(index);
  }
}

}  // namespace

CurveTextRecord* CopyOfRecord(ObjectRef object) {
  const uint32_t size = Host().GetPluginObjectDataSize(object);
  const void* data = Host().GetObjectRecord(object);
  if (data == nullptr || CheckCurveTextBlock(data, size, false) != nullptr) return nullptr;
  auto* copy = static_cast<CurveTextRecord*>(Host().AllocMemBlock(size, kMemFlagsZeroedTracked));
  if (copy != nullptr) std::memcpy(copy, data, size);
  return copy;
}

bool StoreRecord(ObjectRef object, CurveTextRecord* copy) {
  WalkStyleReferences(static_cast<CurveTextRecord*>(Host().GetObjectRecord(object)), kWalkRelease);
  const bool stored = Host().SetObjectData(object, copy, Host().GetBlockSize(copy)) == 0;
  WalkStyleReferences(static_cast<CurveTextRecord*>(Host().GetObjectRecord(object)), kWalkTake);
  return stored;
}

int32_t MoveCharsToNext(int32_t first, CurveTextRecord* record, ObjectRef next) {
  CurveTextRecord* copy = CopyOfRecord(next);
  if (copy == nullptr) return kResultOutOfMemory;
  for (int32_t i = first; i < record->numOfCharacters; ++i) {
    CurveTextChar entry = CharTable(record)[i];
    const int32_t style = InternCurveTextStyle(&copy, *CurveTextStyleAt(record, entry.styleIndex));
    entry.styleIndex = int16_t(style);
    if (style < 0 || !InsertCurveTextChar(&copy, i - first, entry)) {
      FreeCurveTextRecord(copy);
      return kResultOutOfMemory;
    }
  }
  const bool receiver = (copy->flags & kFlagReceiver) != 0;
  const bool stored = StoreRecord(next, copy);
  FreeCurveTextRecord(copy);
  if (!stored) return kResultOutOfMemory;
  record->numOfCharacters = int16_t(first);
  // A receiver is laid out by the flow that fills it.
  if (!receiver) QueueRelayout(next);
  return 0;
}

ObjectRef NewChainReceiver(ObjectRef object) {
  CurveTextRecord* record = NewCurveTextRecord();
  if (record == nullptr) return -1;
  const auto* source = static_cast<const CurveTextRecord*>(Host().GetObjectRecord(object));
  std::memcpy(reinterpret_cast<std::byte*>(record) + 4, reinterpret_cast<const std::byte*>(source) + 4, 32);
  record->versionNumber = kCurrentVersion;
  record->flags = kFlagChained | kFlagReceiver;
  record->objectMoved = kObjectMovedRelayout;
  record->pathVisible = source->pathVisible;
  const ObjectRef receiver = Host().NewObject();
  bool made = receiver != -1 && Host().MakeObjectOfKind(kObjectPlugin, receiver) == 0;
  if (made) {
    Host().SetObjectField(receiver, int32_t(kCurveTextOwner), kFieldOwner);
    record->selfObject = receiver;
    made = Host().SetObjectData(receiver, record, Host().GetBlockSize(record)) == 0;
  }
  FreeCurveTextRecord(record);
  if (!made) {
    if (receiver != -1) Host().DisposeObject(receiver);
    return -1;
  }
  Host().SetObjectFillInk(receiver, Host().GetObjectFillInk(object));
  ObjectPosition position{};
  Services().page->GetObjectPosition(object, &position);
  Services().page->PlaceObjectAt(&position, receiver);
  Host().SaveUndoStateForObject(kUndoStateObjectMade, receiver);
  return receiver;
}

std::vector<ObjectRef> ChainMembers(ObjectRef object) {
  return object != -1 ? ChainList(Host().FindRelatedObject(object, kChainOwner, kChainKey)) : std::vector<ObjectRef>{};
}

ObjectRef NextInChain(ObjectRef object) {
  const std::vector<ObjectRef> members = ChainMembers(object);
  for (size_t i = 0; i + 1 < members.size(); ++i) {
    if (members[i] == object) return members[i + 1];
  }
  return -1;
}

int32_t HandleOverflow(int32_t index, ObjectRef object, CurveTextRecord** block, bool flow) {
  if (index == 0) return 1;
  if (!flow) {
    CutAt(index, object, *block);
    return 0;
  }
  // The record has no object yet: it keeps its text beyond the end until
  // the object is made and laid out again.
  if (object == -1) {
    if (!gPendingRelayout) gOverflowFrom = index;
    gPendingRelayout = true;
    return 1;
  }
  // The chain is brought in line first: members that went, or that no longer
  // say they belong to it, must not receive the text.
  if (const AttachmentRef chain = Host().FindRelatedObject(object, kChainOwner, kChainKey); chain != -1) {
    SyncChainMembers(chain, true, object);
    const std::vector<ObjectRef> members = ChainMembers(object);
    // A chain of the object alone is no chain: a new one is made below.
    if (members.size() < 2 || IndexInList(members.data(), int32_t(members.size()), object) == 0) {
      (*block)->flags &= ~uint32_t(kFlagChained | kFlagReceiver);
      if (const AttachmentRef left = Host().FindRelatedObject(object, kChainOwner, kChainKey); left != -1) {
        DissolveChain(left, object);
      }
    }
  }
  ObjectRef next = NextInChain(object);
  if (next == -1) {
    next = NewChainReceiver(object);
    if (next == -1) return 1;
    bool made = false;
    {
      // The chain's own undo record stands for it.
      UnrecordedChanges unrecorded;
      made = NewChainOf(object, next);
    }
    if (!made) {
      Host().DisposeObject(next);
      return 1;
    }
    PostChainBuildUndo(object, next);
    (*block)->flags |= kFlagChained;
    (*block)->selfObject = object;
    (*block)->spellStamp = CurrentSpellStamp();
  }
  return MoveCharsToNext(index, *block, next) == 0 ? 0 : 1;
}

bool PullCharFromNext(ObjectRef object, CurveTextRecord** block, Fixed position, Fixed length) {
  if (object == -1 || ((*block)->flags & kFlagChained) == 0) return false;
  const ObjectRef next = NextInChain(object);
  auto* following = next != -1 ? static_cast<CurveTextRecord*>(Host().GetObjectRecord(next)) : nullptr;
  if (following == nullptr || following->numOfCharacters == 0) return false;
  const CurveTextChar& first = CharTable(following)[0];
  if (position + first.charLen / 2 >= length) return false;
  CurveTextRecord* copy = CopyOfRecord(object);
  if (copy == nullptr) return false;
  CurveTextChar entry = first;
  const int32_t style = InternCurveTextStyle(&copy, *CurveTextStyleAt(following, entry.styleIndex));
  entry.styleIndex = int16_t(style);
  const bool appended = style >= 0 && AppendCurveTextChar(&copy, entry) && StoreRecord(object, copy);
  FreeCurveTextRecord(copy);
  if (!appended) return false;
  *block = static_cast<CurveTextRecord*>(Host().GetObjectRecord(object));
  following = static_cast<CurveTextRecord*>(Host().GetObjectRecord(next));
  RemoveCurveTextChars(following, 0, 0);
  if ((following->flags & kFlagReceiver) == 0) QueueRelayout(next);
  return true;
}

int32_t PendingOverflowStart() { return gPendingRelayout ? gOverflowFrom : -1; }

bool TakePendingRelayout() {
  const bool pending = gPendingRelayout;
  gPendingRelayout = false;
  gOverflowFrom = -1;
  return pending;
}

}  // namespace lm::pathglyph
