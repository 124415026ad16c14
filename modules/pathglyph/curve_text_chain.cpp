#include "curve_text_chain.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "curve_text_flow.h"
#include "curve_text_make.h"
#include "edit_session.h"
#include "sdk/procs/attachments_types.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

CurveTextRecord* RecordOf(ObjectRef object) {
  return IsCurveTextObject(object) ? static_cast<CurveTextRecord*>(Host().GetObjectRecord(object)) : nullptr;
}

void ClearChainFlags(ObjectRef object) {
  if (CurveTextRecord* record = RecordOf(object)) record->flags &= ~uint32_t(kFlagChained | kFlagReceiver);
}

// The bound flag of a member, in its record and in the working copy of an
// edit of it.
void SetChainFlag(ObjectRef object, bool on) {
  for (CurveTextRecord* record : {RecordOf(object), object == EditedObject() ? WorkingRecord() : nullptr}) {
    if (record == nullptr) continue;
    record->flags = on ? record->flags | kFlagChained : record->flags & ~uint32_t(kFlagChained);
    if (on) record->selfObject = object;
  }
}

}  // namespace

AttachmentRef NewChainAttachment(const ObjectRef* members, int32_t count) {
  const uint32_t size = uint32_t(sizeof(CurveChainHead) + 4 * size_t(count));
  MemBlock data = Host().AllocMemBlock(size, kMemFlagsZeroedTracked);
  if (data == nullptr) return -1;
  const CurveChainHead head{kChainNative, 60, 1, count, 0, 0};
  std::memcpy(data, &head, sizeof head);
  // Its own new block: the members follow the head.
  std::memcpy(static_cast<std::byte*>(data) + sizeof head, members, 4 * size_t(count));
  const AttachmentRef made = Host().NewAttachment(count, members, kChainOwner, kChainEventMask, data, kChainKey);
  Host().FreeMemBlock(data);
  return made;
}

namespace {

// The live members of the attachment, in its order.
std::vector<ObjectRef> AttachmentMembers(AttachmentRef chain) {
  const AttachmentRecord* record = Host().GetAttachmentRecord(chain);
  if (record == nullptr) return {};
  std::vector<ObjectRef> members;
  for (int32_t i = 0; i < record->memberCount; ++i) {
    if (record->members[i] != kNoObject) members.push_back(record->members[i]);
  }
  return members;
}

// Whether the entry stays as a bound member: its record says it belongs to
// a chain, names itself, and only the last entry receives.
bool SoundEntry(ObjectRef entry, bool last) {
  const CurveTextRecord* record = RecordOf(entry);
  return record != nullptr && (record->flags & kFlagChained) != 0 && record->selfObject == entry &&
         (last || (record->flags & kFlagReceiver) == 0);
}

}  // namespace

// A dropped entry leaves the chain, and the curve text its text flowed
// into goes with its path.
void DropChainEntry(ObjectRef entry) {
  ClearChainFlags(entry);
  const ObjectRef linked = NextLinkedCurveText(entry);
  if (linked == -1) return;
  if (CurveTextRecord* record = RecordOf(linked)) record->flags &= ~uint32_t(kFlagChained);
  RelinkCurveText(entry, -1);
  const ObjectRef path = PathOfCurveText(linked);
  Host().DisposeObject(linked);
  if (path != -1) Host().DisposeObject(path);
}

bool StoreChainList(AttachmentRef chain, const std::vector<ObjectRef>& list);

namespace {

// A chain read from a document names its members by the references they
// had when it was written; each member's record still names itself so.
// When every entry is found that way the list is brought to the members'
// references of now, and the records with it.
void RemapReadChain(AttachmentRef chain, std::vector<ObjectRef>& list) {
  // An entry is of now when the record it names names it back; the
  // references of a read document may be those of other members then.
  const std::vector<ObjectRef> members = AttachmentMembers(chain);
  const auto current = [&members](ObjectRef entry) {
    if (const CurveTextRecord* record = RecordOf(entry)) return record->selfObject == entry;
    return std::find(members.begin(), members.end(), entry) != members.end();
  };
  if (std::all_of(list.begin(), list.end(), current)) return;
  std::vector<ObjectRef> mapped = list;
  for (ObjectRef& entry : mapped) {
    const auto now = std::find_if(members.begin(), members.end(), [entry](ObjectRef member) {
      const CurveTextRecord* record = RecordOf(member);
      return record != nullptr && record->selfObject == entry;
    });
    if (now == members.end()) return;
    entry = *now;
  }
  if (!StoreChainList(chain, mapped)) return;
  for (ObjectRef member : mapped) {
    if (CurveTextRecord* record = RecordOf(member)) record->selfObject = member;
  }
  list = mapped;
}

}  // namespace

std::vector<ObjectRef> ChainList(AttachmentRef chain) {
  if (chain == -1) return {};
  auto* data = static_cast<std::byte*>(Host().GetPluginObjectData(chain));
  const uint32_t size = Host().GetPluginObjectDataSize(chain);
  if (data == nullptr || !SwapCurveTextChain(data, size)) return {};
  CurveChainHead head;
  std::memcpy(&head, data, sizeof head);
  if (head.count < 0 || sizeof head + 4 * uint64_t(head.count) > size) return {};
  std::vector<ObjectRef> list(size_t(head.count));
  std::memcpy(list.data(), data + sizeof head, 4 * list.size());
  RemapReadChain(chain, list);
  return list;
}

bool StoreChainList(AttachmentRef chain, const std::vector<ObjectRef>& list) {
  const uint32_t size = uint32_t(sizeof(CurveChainHead) + 4 * list.size());
  if (Host().ResizeObjectRecord(chain, size) != 0) return false;
  auto* data = static_cast<std::byte*>(Host().GetPluginObjectData(chain));
  if (data == nullptr) return false;
  const CurveChainHead head{kChainNative, 60, 1, int32_t(list.size()), 0, 0};
  std::memcpy(data, &head, sizeof head);
  if (!list.empty()) std::memcpy(data + sizeof head, list.data(), 4 * list.size());
  return true;
}

ObjectRef NextLinkedCurveText(ObjectRef object) {
  std::set<ObjectRef> seen{object};
  for (ObjectRef at = Host().GetLinkedObject(object, kFieldLink); at != kNoObject && seen.insert(at).second;
       at = Host().GetLinkedObject(at, kFieldLink)) {
    if (IsCurveTextObject(at)) return at;
  }
  return -1;
}

void RelinkCurveText(ObjectRef a, ObjectRef b) {
  std::set<ObjectRef> seen{a};
  ObjectRef before = a;
  for (ObjectRef at = Host().GetLinkedObject(a, kFieldLink); at != kNoObject && seen.insert(at).second;
       before = at, at = Host().GetLinkedObject(at, kFieldLink)) {
    if (!IsCurveTextObject(at)) continue;
    Host().SetLinkedObject(before, Host().GetLinkedObject(at, kFieldLink), kFieldLink);
    Host().SetLinkedObject(at, kNoObject, kFieldLink);
    break;
  }
  if (b == -1) return;
  const ObjectRef after = Host().GetLinkedObject(a, kFieldLink);
  Host().SetLinkedObject(a, b, kFieldLink);
  Host().SetLinkedObject(b, after == b ? kNoObject : after, kFieldLink);
}

void SyncChainMembers(AttachmentRef chain, bool remove, ObjectRef inLayout) {
  const std::vector<ObjectRef> list = ChainList(chain);
  std::vector<ObjectRef> kept;
  for (size_t i = 0; i < list.size(); ++i) {
    const ObjectRef entry = list[i];
    if (!IsCurveTextObject(entry)) {
      if (!remove) kept.push_back(entry);
      continue;
    }
    const bool stays = SoundEntry(entry, i + 1 == list.size()) && (!remove || Host().IsAttachmentMember(entry, chain));
    if (stays || !remove) {
      kept.push_back(entry);
    } else {
      DropChainEntry(entry);
    }
  }
  if (remove) {
    const std::vector<ObjectRef> members = AttachmentMembers(chain);
    std::vector<ObjectRef> leaving;
    for (ObjectRef member : members) {
      if (!IsCurveTextObject(member) || std::find(kept.begin(), kept.end(), member) == kept.end()) {
        leaving.push_back(member);
      }
    }
    if (!leaving.empty()) Host().RemoveAttachmentMembers(chain, int32_t(leaving.size()), leaving.data());
    if (members.size() <= 1) {
      StoreChainList(chain, kept);
      return;
    }
  }
  if (kept.empty() || !StoreChainList(chain, kept)) {
    DissolveChain(chain, inLayout);
    return;
  }
  const ObjectRef last = kept.back();
  const CurveTextRecord* record = RecordOf(last);
  if (record != nullptr && (record->flags & kFlagReceiver) != 0) {
    if (kept.size() < 2) {
      DissolveChain(chain, inLayout);
      return;
    }
    const ObjectRef before = kept[kept.size() - 2];
    if (NextLinkedCurveText(before) != last) {
      for (size_t i = 0; i + 1 < kept.size(); ++i) RelinkCurveText(kept[i], -1);
      RelinkCurveText(before, last);
    }
    return;
  }
  const ObjectRef receiver = NewChainReceiver(last);
  if (receiver == -1) {
    DissolveChain(chain, inLayout);
    return;
  }
  kept.push_back(receiver);
  if (Host().AddAttachmentMembers(chain, 1, &receiver) == 0 || !StoreChainList(chain, kept)) {
    DissolveChain(chain, inLayout);
    Host().DisposeObject(receiver);
    return;
  }
  RelinkCurveText(last, receiver);
}

void DissolveChain(AttachmentRef chain, ObjectRef inLayout) {
  const std::vector<ObjectRef> members = AttachmentMembers(chain);
  for (ObjectRef member : members) ClearChainFlags(member);
  Host().DisposeAttachment(chain);
  for (ObjectRef member : members) {
    if (member != inLayout) RelayoutObject(member);
  }
}

int32_t FindNextTextInChain(ObjectRef object, ObjectRef* next) {
  const std::vector<ObjectRef> list = ChainList(Host().FindRelatedObject(object, kChainOwner, kChainKey));
  const auto at = std::find(list.begin(), list.end(), object);
  if (at == list.end()) return 0;
  int32_t bits = at + 2 == list.end() ? kNextIsLast : 0;
  for (auto later = at + 1; later != list.end(); ++later) {
    const CurveTextRecord* record = RecordOf(*later);
    if (record != nullptr && record->numOfCharacters > 0) {
      if (next != nullptr) *next = *later;
      return bits | kNextHasText;
    }
  }
  return bits;
}

int32_t ChainCharAt(CurveTextChar* entry, int32_t index, ObjectRef* object) {
  if (object == nullptr || index < 0) return -1;
  const std::vector<ObjectRef> list = ChainList(Host().FindRelatedObject(*object, kChainOwner, kChainKey));
  auto at = std::find(list.begin(), list.end(), *object);
  if (at == list.end()) return -1;
  for (; at != list.end(); ++at) {
    CurveTextRecord* record = RecordOf(*at);
    if (record == nullptr) return -1;
    if (index < record->numOfCharacters) {
      if (entry != nullptr) *entry = CharTable(record)[index];
      *object = *at;
      return 0;
    }
    index -= record->numOfCharacters;
  }
  return -1;
}

int32_t IndexInList(const ObjectRef* list, int32_t count, ObjectRef object) {
  for (int32_t i = 0; list != nullptr && i < count; ++i) {
    if (list[i] == object) return i + 1;
  }
  return 0;
}

AttachmentRef ChainOf(ObjectRef object) {
  return object == -1 ? -1 : Host().FindRelatedObject(object, kChainOwner, kChainKey);
}

void RenewChainLinks(const std::vector<ObjectRef>& list) {
  for (ObjectRef entry : list) RelinkCurveText(entry, -1);
  if (list.size() >= 2) RelinkCurveText(list[list.size() - 2], list.back());
}

bool NewChainOf(ObjectRef object, ObjectRef receiver) {
  const ObjectRef members[2] = {object, receiver};
  const AttachmentRef made = NewChainAttachment(members, 2);
  if (made == -1) return false;
  for (ObjectRef member : members) SetChainFlag(member, true);
  RenewChainLinks({object, receiver});
  return true;
}

bool InsertChainMember(ObjectRef position, ObjectRef member) {
  const AttachmentRef chain = ChainOf(position);
  std::vector<ObjectRef> list = ChainList(chain);
  const auto at = std::find(list.begin(), list.end(), position);
  if (at == list.end() || !IsCurveTextObject(member) || ChainOf(member) != -1) return false;
  list.insert(at + 1, member);
  if (Host().AddAttachmentMembers(chain, 1, &member) == 0) return false;
  if (!StoreChainList(chain, list)) {
    Host().RemoveAttachmentMembers(chain, 1, &member);
    return false;
  }
  SetChainFlag(member, true);
  RenewChainLinks(list);
  return true;
}

bool RemoveChainMember(ObjectRef member) {
  const AttachmentRef chain = ChainOf(member);
  std::vector<ObjectRef> list = ChainList(chain);
  const auto at = std::find(list.begin(), list.end(), member);
  if (at == list.end()) return false;
  list.erase(at);
  RelinkCurveText(member, -1);
  if (list.size() < 2) {
    DissolveChain(chain);
    return true;
  }
  if (!StoreChainList(chain, list)) return false;
  Host().RemoveAttachmentMembers(chain, 1, &member);
  SetChainFlag(member, false);
  RenewChainLinks(list);
  return true;
}

bool SplitChainBefore(ObjectRef second, ObjectRef receiver) {
  const AttachmentRef chain = ChainOf(second);
  std::vector<ObjectRef> first = ChainList(chain);
  const auto at = std::find(first.begin(), first.end(), second);
  if (at == first.begin() || at == first.end() || !IsCurveTextObject(receiver)) return false;
  std::vector<ObjectRef> rest(at, first.end());
  first.erase(at, first.end());
  first.push_back(receiver);
  if (Host().AddAttachmentMembers(chain, 1, &receiver) == 0) return false;
  if (!StoreChainList(chain, first)) {
    Host().RemoveAttachmentMembers(chain, 1, &receiver);
    return false;
  }
  Host().RemoveAttachmentMembers(chain, int32_t(rest.size()), rest.data());
  Host().SetObjectFlags(receiver, kObjectHidden, 0);
  SetChainFlag(receiver, true);
  for (ObjectRef member : rest) RelinkCurveText(member, -1);
  RenewChainLinks(first);
  if (rest.size() < 2 || NewChainAttachment(rest.data(), int32_t(rest.size())) == -1) {
    for (ObjectRef member : rest) SetChainFlag(member, false);
    return true;
  }
  RenewChainLinks(rest);
  return true;
}

ObjectRef JoinChainBehind(ObjectRef first, ObjectRef second) {
  const AttachmentRef chain = ChainOf(first);
  std::vector<ObjectRef> list = ChainList(chain);
  if (list.size() < 2 || list[list.size() - 2] != first || !IsCurveTextObject(second)) return -1;
  const AttachmentRef other = ChainOf(second);
  std::vector<ObjectRef> rest = other != -1 ? ChainList(other) : std::vector<ObjectRef>{second};
  if (rest.empty() || rest.front() != second || other == chain) return -1;
  const ObjectRef receiver = list.back();
  list.pop_back();
  list.insert(list.end(), rest.begin(), rest.end());
  if (other != -1) Host().DisposeAttachment(other);
  if (Host().AddAttachmentMembers(chain, int32_t(rest.size()), rest.data()) == 0 || !StoreChainList(chain, list)) {
    return -1;
  }
  Host().RemoveAttachmentMembers(chain, 1, &receiver);
  RelinkCurveText(first, -1);
  SetChainFlag(receiver, false);
  Host().SetObjectFlags(receiver, kObjectHidden, 1);
  for (ObjectRef member : rest) SetChainFlag(member, true);
  RenewChainLinks(list);
  return receiver;
}

}  // namespace lm::pathglyph
