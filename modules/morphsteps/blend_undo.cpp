#include "blend_undo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "blend_build.h"
#include "blend_queries.h"
#include "blend_records.h"
#include "blend_state.h"
#include "blend_steps.h"
#include "live_spacing.h"
#include "module_state.h"
#include "pair_replacement.h"
#include "pair_split.h"
#include "sdk/messages.h"
#include "sdk/services/document_service.h"
#include "sdk/services/selection_service.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::morphsteps {
namespace {

constexpr uint32_t kHiddenGroup = 0x20;
constexpr int32_t kStandInKind = kObjectRect;

BlendCreationUndo*& LastCreation() {
  static BlendCreationUndo* data = nullptr;
  return data;
}

template <auto Proc>
int16_t PostRecord(uint32_t kind, MemBlock data, UndoRecord** out = nullptr) {
  const UndoProcHandle handle{Guarded<Proc>, nullptr};
  UndoRecord* record = Host().NewUndoRecord(&handle, kind);
  if (record == nullptr) return -1;
  const int32_t status = Host().PostUndoRecord(record, kind);
  if (status != 0) {
    Host().DiscardUndoRecord(record, 0, 0);
    return int16_t(status);
  }
  Host().SetUndoRecordPointer(record, data);
  if (out != nullptr) *out = record;
  return 0;
}

// The keys of a pair come back around its steps: keyA first, keyB after
// them, the path (when bound) last.
void ReattachKey(AttachmentRef attachment, ObjectRef object) {
  const void* data = Host().GetPluginObjectData(attachment);
  const AttachmentRecord* host = Host().GetAttachmentRecord(attachment);
  if (data == nullptr || host == nullptr || host->dataSize != kBlendRecordSize) {
    Host().AddAttachmentMembers(attachment, 1, &object);
    return;
  }
  const auto record =
      // An attachment's data is raw bytes of the stored blend record.
      ReadBlendRecord(std::span<const std::byte>(static_cast<const std::byte*>(data), kBlendRecordSize));
  std::vector<ObjectRef> members(host->members, host->members + host->memberCount);
  if (std::find(members.begin(), members.end(), object) != members.end()) return;
  if (record && object == record->keyA) {
    members.insert(members.begin(), object);
  } else if (record && object == record->keyB) {
    auto at = members.end();
    if (record->path > 1 && !members.empty() && members.back() == record->path) at = members.end() - 1;
    members.insert(at, object);
  } else {
    members.push_back(object);
  }
  const std::vector<ObjectRef> before(host->members, host->members + host->memberCount);
  Host().RemoveAttachmentMembers(attachment, int32_t(before.size()), before.data());
  Host().AddAttachmentMembers(attachment, int32_t(members.size()), members.data());
}

void UndoCreation(BlendCreationUndo& data) {
  const ObjectRef group = ObjectRef(data.group);
  UpdateObjectNow(group, 1);
  Host().BeginObjectChanges();
  Host().SetObjectFlags(group, kHiddenGroup, 1);
  data.groupPosition = Host().GetObjectStackPosition(group);
  for (int32_t i = Host().CountMemberObjects(group) - 1; i >= 0; --i) {
    Host().SetLinkedObject(Host().GetMemberObject(group, i), kNoObject, kFieldGroup);
  }
  for (int32_t i = 0; i < data.count; ++i) {
    CreationEntry& entry = data.entries[i];
    const ObjectRef object = ObjectRef(entry.object);
    entry.attachment1 = 0;
    entry.attachment2 = 0;
    int found = 0;
    for (AttachmentRef attachment : BlendAttachmentsOf(object)) {
      const AttachmentRecord* record = Host().GetAttachmentRecord(attachment);
      if (record == nullptr || record->chainMarker == 0) continue;
      if (found == 2) break;
      (found == 0 ? entry.attachment1 : entry.attachment2) = uint32_t(attachment);
      ++found;
      Host().RemoveAttachmentMembers(attachment, 1, &object);
    }
    if (GetObjectDrawingOrder(object) == -1 && entry.drawingOrder > 0) {
      MoveToStackPosition(object, int16_t(entry.drawingOrder));
    }
    Host().AddToSelection(object);
  }
  Host().EndObjectChanges();
  Host().SetObjectKind(group, kStandInKind);
  data.undone = 1;
}

void RedoCreation(BlendCreationUndo& data) {
  const ObjectRef group = ObjectRef(data.group);
  Host().SetObjectKind(group, kObjectGroup);
  data.undone = 0;
  Host().BeginObjectChanges();
  for (int32_t i = 0; i < data.count; ++i) {
    const CreationEntry& entry = data.entries[i];
    for (uint32_t attachment : {entry.attachment1, entry.attachment2}) {
      if (attachment != 0) ReattachKey(AttachmentRef(attachment), ObjectRef(entry.object));
    }
  }
  Host().SetObjectFlags(group, kHiddenGroup, 0);
  Host().EndObjectChanges();
  Host().AddToSelection(group);
  UpdateObjectNow(kSelectionContainer, 1);
}

// A creation dropped from the history while undone takes its group and its
// attachments with it.
void DropUndoneCreation(BlendCreationUndo& data) {
  const ObjectRef group = ObjectRef(data.group);
  if (Host().GetObjectKind(group) < 0) return;
  const ObjectHeader* header = Host().GetObjectHeader(group);
  if (header == nullptr || (header->flags & kHiddenGroup) == 0 || data.undone == 0) return;
  Host().SetObjectFlags(group, kHiddenGroup, 0);
  std::vector<AttachmentRef> attachments;
  for (int32_t i = 0; i < data.count; ++i) {
    for (uint32_t a : {data.entries[i].attachment1, data.entries[i].attachment2}) {
      if (a != 0 && std::find(attachments.begin(), attachments.end(), AttachmentRef(a)) == attachments.end()) {
        attachments.push_back(AttachmentRef(a));
      }
    }
  }
  const AttachmentRef mark = GroupMarkOf(group);
  if (mark != kNoObject) attachments.push_back(mark);
  for (AttachmentRef attachment : attachments) Host().DisposeAttachment(attachment);
  Host().SetObjectKind(group, kObjectGroup);
  // Only an empty group that is on no layer goes: the host's own history
  // may still bring back anything placed.
  if (Host().CountMemberObjects(group) == 0 && GetObjectDrawingOrder(group) == -1) Host().DisposeObject(group);
}

}  // namespace

void UpdateObjectNow(ObjectRef object, int32_t flag) {
  DocumentService& document = *Services().document;
  const int32_t previous = document.SetRedrawEnabled(1);
  document.UpdateObject(object, flag);
  document.SetRedrawEnabled(previous);
}

uint8_t SnapshotSelection(BlendCreationUndo** out) {
  const int32_t n = Host().CountSelectedObjects();
  auto* data = static_cast<BlendCreationUndo*>(
      Host().AllocMemBlock(kCreationHeaderSize + uint32_t(sizeof(CreationEntry)) * uint32_t(std::max(n, 0)), 2));
  *out = data;
  if (data == nullptr) return 0;
  std::memset(data, 0, kCreationHeaderSize);
  data->group = uint32_t(kNoObject);
  data->path = uint32_t(kNoObject);
  data->pathOrder = -1;
  data->count = n;
  for (int32_t i = 0; i < n; ++i) {
    const ObjectRef object = Host().GetMemberObject(kSelectionContainer, i);
    data->entries[i] = CreationEntry{uint32_t(object), GetObjectDrawingOrder(object), 0, 0};
  }
  return 1;
}

void SetSnapshotPath(BlendCreationUndo* data, ObjectRef path, int32_t drawingOrder) {
  data->path = uint32_t(path);
  data->pathOrder = drawingOrder;
}

int16_t PostBlendUndo(BlendCreationUndo* data) {
  const int16_t status = PostRecord<&OnBlendCreationUndo>(kUndoKindCreation, data);
  LastCreation() = status == 0 ? data : nullptr;
  return status;
}

BlendCreationUndo* PostedCreationData() { return LastCreation(); }

namespace {

int32_t CreationUndoFreed(BlendCreationUndo& data) {
  if (data.group != uint32_t(kNoObject)) DropUndoneCreation(data);
  if (LastCreation() == &data) LastCreation() = nullptr;
  return 1;
}

using CreationUndoEvents = ContextMessageTable<BlendCreationUndo&>;
const CreationUndoEvents kCreationUndoEvents =
    CreationUndoEvents{}
        .On<TM_UNDO>([](BlendCreationUndo& data) {
          if (data.group != uint32_t(kNoObject)) UndoCreation(data);
          return 1;
        })
        .On<TM_REDO>([](BlendCreationUndo& data) {
          if (data.group != uint32_t(kNoObject)) RedoCreation(data);
          return 1;
        })
        .On<TM_UNDO_FREED_UNDONE>(&CreationUndoFreed)
        .On<TM_UNDO_FREED_DONE>(&CreationUndoFreed)
        .On<TM_UNDO_QUERY>([](BlendCreationUndo& data, UndoQuery& ask) {
          if (data.group == uint32_t(kNoObject)) return 1;
          const ObjectRef group = ObjectRef(data.group);
          bool concerns = ObjectRef(ask.object) == group;
          for (int32_t i = 0; !concerns && i < Host().CountMemberObjects(group); ++i) {
            concerns = Host().GetMemberObject(group, i) == ObjectRef(ask.object);
          }
          if (concerns) ask.answer = 1;
          return 1;
        });

}  // namespace

uint8_t OnBlendCreationUndo(UndoRecord* record, void*, uint32_t message, void* query) {
  auto* data = static_cast<BlendCreationUndo*>(Host().GetUndoRecordData(record));
  if (data == nullptr) return 0;
  return uint8_t(kCreationUndoEvents.Dispatch(message, query, 0, *data));
}

int16_t PostSelectionUndo(ObjectList* list) {
  SelectionService& selection = *Services().selection;
  const int32_t n = selection.GetListCount(list);
  auto* data = static_cast<int32_t*>(Host().AllocMemBlock(4 + 4 * uint32_t(std::max(n, 0)), 66));
  if (data == nullptr) return kErrorNoMemory;
  data[0] = 0;
  if (PostRecord<&OnSelectionUndo>(kUndoKindSelection, data) != 0) {
    Host().FreeMemBlock(data);
    return -1;
  }
  data[0] = n;
  for (int32_t i = 1; i <= n; ++i) data[i] = selection.GetListItem(list, i);
  return 0;
}

uint8_t OnSelectionUndo(UndoRecord* record, void*, uint32_t message, void*) {
  if (message != TM_UNDO && message != TM_REDO) return 0;
  const auto* data = static_cast<const int32_t*>(Host().GetUndoRecordData(record));
  if (data == nullptr) return 1;
  for (int32_t i = 1; i <= data[0]; ++i) {
    if (Host().GetObjectKind(data[i]) >= 0 && GetObjectDrawingOrder(data[i]) != -1) Host().AddToSelection(data[i]);
  }
  return 1;
}

namespace {

struct FreezeUndo {
  uint32_t group;
  uint32_t* attachments;
  int32_t count;
  uint8_t resumed;
};

}  // namespace

void FreezeBlendGroup(ObjectRef group) {
  if (IsBlendGroup(group) == 0) return;
  std::vector<uint32_t> collected;
  for (int32_t i = 0; i < Host().CountMemberObjects(group); ++i) {
    for (AttachmentRef attachment : BlendAttachmentsOf(Host().GetMemberObject(group, i))) {
      if (Host().IsAttachmentRecord(attachment) == 0) continue;
      if (std::find(collected.begin(), collected.end(), uint32_t(attachment)) != collected.end()) continue;
      collected.push_back(uint32_t(attachment));
      Host().SuspendAttachment(attachment);
    }
  }
  uint32_t* block = nullptr;
  if (!collected.empty()) {
    block = static_cast<uint32_t*>(Host().AllocMemBlock(uint32_t(collected.size() * 4), 66));
    if (block != nullptr) std::copy(collected.begin(), collected.end(), block);
  }
  PostFreezeUndo(group, block, block != nullptr ? int32_t(collected.size()) : 0);
}

void PostFreezeUndo(ObjectRef group, uint32_t* attachments, int32_t count) {
  auto* data = static_cast<FreezeUndo*>(Host().AllocMemBlock(sizeof(FreezeUndo), 66));
  if (data == nullptr) {
    if (attachments != nullptr) Host().FreeMemBlock(attachments);
    return;
  }
  *data = FreezeUndo{uint32_t(group), attachments, count, 0};
  if (PostRecord<&OnFreezeUndo>(kUndoKindFreeze, data) != 0) {
    if (attachments != nullptr) Host().FreeMemBlock(attachments);
    Host().FreeMemBlock(data);
  }
}

namespace {

int32_t FreezeUndoFreed(FreezeUndo& data) {
  if (data.attachments != nullptr && data.resumed == 0) {
    for (int32_t i = 0; i < data.count; ++i) {
      if (Host().IsAttachmentLive(AttachmentRef(data.attachments[i])) == 0) {
        Host().DisposeAttachment(AttachmentRef(data.attachments[i]));
      }
    }
  }
  if (data.attachments != nullptr) Host().FreeMemBlock(data.attachments);
  data.attachments = nullptr;
  data.count = 0;
  return 1;
}

// The host brings the group back before this record is undone, so the
// record goes by what it did itself, not by the group's kind.
const ContextMessageTable<FreezeUndo&> kFreezeUndoEvents =
    ContextMessageTable<FreezeUndo&>{}
        .On<TM_UNDO>([](FreezeUndo& data) {
          if (data.resumed == 0) {
            for (int32_t i = 0; i < data.count; ++i) Host().ResumeAttachment(AttachmentRef(data.attachments[i]));
            data.resumed = 1;
          }
          return 1;
        })
        .On<TM_REDO>([](FreezeUndo& data) {
          if (data.resumed != 0) {
            for (int32_t i = 0; i < data.count; ++i) Host().SuspendAttachment(AttachmentRef(data.attachments[i]));
            data.resumed = 0;
          }
          return 1;
        })
        .On<TM_UNDO_FREED_UNDONE>(&FreezeUndoFreed)
        .On<TM_UNDO_FREED_DONE>(&FreezeUndoFreed);

}  // namespace

uint8_t OnFreezeUndo(UndoRecord* record, void*, uint32_t message, void*) {
  auto* data = static_cast<FreezeUndo*>(Host().GetUndoRecordData(record));
  if (data == nullptr) return 0;
  return uint8_t(kFreezeUndoEvents.Dispatch(message, nullptr, 0, *data));
}

SplitUndo* PostSplitUndo(const StepList& before, const BlendRecord& beforeRecord, const StepList& first,
                         const BlendRecord& firstRecord, const StepList& second, const BlendRecord& secondRecord,
                         uint8_t state) {
  if (Engine().error != kErrorNone) return nullptr;
  auto* data = static_cast<SplitUndo*>(Host().AllocMemBlock(sizeof(SplitUndo), 66));
  if (data == nullptr) return nullptr;
  // Its own new undo block, cleared whole before its fields are set.
  std::memset(static_cast<void*>(data), 0, sizeof(SplitUndo));
  data->state = state;
  data->firstRecord = firstRecord;
  data->secondRecord = secondRecord;
  data->beforeRecord = beforeRecord;
  NewStepList(data->before);
  NewStepList(data->first);
  NewStepList(data->second);
  const bool copied = CopyStepList(before, data->before) != 0 && CopyStepList(first, data->first) != 0 &&
                      CopyStepList(second, data->second) != 0;
  if (!copied || PostRecord<&OnSplitUndo>(kUndoKindSplit, data) != 0) {
    FreeStepList(data->before);
    FreeStepList(data->first);
    FreeStepList(data->second);
    Host().FreeMemBlock(data);
    return nullptr;
  }
  return data;
}

namespace {

// The pair's attachments as the split left them (halves) or as undo joined
// them (one pair). The objects stand where the host's undo of the move put
// them, so no member moves here.
void ShowSplit(SplitUndo& data, bool joined) {
  for (uint32_t* attachment : {&data.attachment1, &data.attachment2}) {
    if (*attachment != 0 && Host().GetAttachmentRecord(AttachmentRef(*attachment)) != nullptr) {
      Host().DisposeAttachment(AttachmentRef(*attachment));
    }
    *attachment = 0;
  }
  if (joined) {
    data.attachment1 = uint32_t(NewPairAttachment(data.before, data.beforeRecord));
    return;
  }
  data.attachment1 = uint32_t(NewPairAttachment(data.first, data.firstRecord));
  data.attachment2 = uint32_t(NewPairAttachment(data.second, data.secondRecord));
}

}  // namespace

void ShowPairsAfter(SplitUndo& data) { ShowSplit(data, data.state == 0); }

namespace {

int32_t SplitUndoFreed(SplitUndo& data) {
  ForgetPairReplacement(data);
  FreeStepList(data.before);
  FreeStepList(data.first);
  FreeStepList(data.second);
  return 1;
}

const ContextMessageTable<SplitUndo&> kSplitUndoEvents = ContextMessageTable<SplitUndo&>{}
                                                             .On<TM_UNDO>([](SplitUndo& data) {
                                                               ShowSplit(data, data.state != 0);
                                                               return 1;
                                                             })
                                                             .On<TM_REDO>([](SplitUndo& data) {
                                                               ShowSplit(data, data.state == 0);
                                                               return 1;
                                                             })
                                                             .On<TM_UNDO_FREED_UNDONE>(&SplitUndoFreed)
                                                             .On<TM_UNDO_FREED_DONE>(&SplitUndoFreed);

}  // namespace

uint8_t OnSplitUndo(UndoRecord* record, void*, uint32_t message, void*) {
  auto* data = static_cast<SplitUndo*>(Host().GetUndoRecordData(record));
  if (data == nullptr) return 0;
  return uint8_t(kSplitUndoEvents.Dispatch(message, nullptr, 0, *data));
}

namespace {

struct MemberRemovedUndo {
  uint32_t attachment;
  uint32_t object;
  BlendRecord before;
  BlendRecord after;
};
using MemberAddedUndo = MemberRemovedUndo;

}  // namespace

namespace {

struct PairRecordUndo {
  uint32_t attachment;
  BlendRecord before;
  BlendRecord after;
};

// A record of a pair's change whose data is a copy of `value` in the
// engine's memory, answered by `Proc`.
template <auto Proc, typename Data>
void PostPairChange(const Data& value) {
  auto* data = static_cast<Data*>(Host().AllocMemBlock(sizeof(Data), 66));
  if (data == nullptr) return;
  *data = value;
  if (PostRecord<Proc>(kUndoKindCreation, data) != 0) Host().FreeMemBlock(data);
}

// The data of a pair's undo or redo; null for other messages and when the
// pair has gone since (joined, split or dropped with its group).
template <typename Data>
const Data* PairChangeToDo(UndoRecord* record, uint32_t message) {
  if (message != TM_UNDO && message != TM_REDO) return nullptr;
  const auto* data = static_cast<const Data*>(Host().GetUndoRecordData(record));
  if (data == nullptr || Host().GetAttachmentRecord(AttachmentRef(data->attachment)) == nullptr) return nullptr;
  return data;
}

}  // namespace

void PostPairRecordUndo(AttachmentRef attachment, const BlendRecord& before, const BlendRecord& after) {
  PostPairChange<&OnPairRecordUndo>(PairRecordUndo{uint32_t(attachment), before, after});
}

uint8_t OnPairRecordUndo(UndoRecord* record, void*, uint32_t message, void*) {
  const auto* data = PairChangeToDo<PairRecordUndo>(record, message);
  if (data == nullptr) return message == TM_UNDO || message == TM_REDO ? 1 : 0;
  WritePairRecord(AttachmentRef(data->attachment), message == TM_UNDO ? data->before : data->after);
  return 1;
}

void PostMemberRemovedUndo(AttachmentRef attachment, ObjectRef object, const BlendRecord& before,
                           const BlendRecord& after) {
  PostPairChange<&OnMemberRemovedUndo>(MemberRemovedUndo{uint32_t(attachment), uint32_t(object), before, after});
}

uint8_t OnMemberRemovedUndo(UndoRecord* record, void*, uint32_t message, void*) {
  const auto* data = PairChangeToDo<MemberRemovedUndo>(record, message);
  if (data == nullptr) return message == TM_UNDO || message == TM_REDO ? 1 : 0;
  const auto attachment = AttachmentRef(data->attachment);
  auto object = ObjectRef(data->object);
  if (message == TM_UNDO) {
    WritePairRecord(attachment, data->before);
    ReattachKey(attachment, object);
    // A step comes back in its place among the others.
    StepList members;
    NewStepList(members);
    if (SortedMembers(attachment, Host().GetLinkedObject(object, kFieldGroup), members)) {
      const AttachmentRecord* host = Host().GetAttachmentRecord(attachment);
      const std::vector<ObjectRef> now(host->members, host->members + host->memberCount);
      Host().RemoveAttachmentMembers(attachment, int32_t(now.size()), now.data());
      Host().AddAttachmentMembers(attachment, members.count, members.items);
    }
    FreeStepList(members);
    // The object is back in its group (the host's own step for the deletion
    // is undone first): the group's bounds hold it again.
    if (const ObjectRef group = Host().GetLinkedObject(object, kFieldGroup); group != kNoObject)
      Host().RecalcObjectBounds(group, 0);
  } else {
    Host().RemoveAttachmentMembers(attachment, 1, &object);
    WritePairRecord(attachment, data->after);
  }
  return 1;
}

void PostMemberAddedUndo(AttachmentRef attachment, ObjectRef object, const BlendRecord& before,
                         const BlendRecord& after) {
  PostPairChange<&OnMemberAddedUndo>(MemberAddedUndo{uint32_t(attachment), uint32_t(object), before, after});
}

uint8_t OnMemberAddedUndo(UndoRecord* record, void*, uint32_t message, void*) {
  const auto* data = PairChangeToDo<MemberAddedUndo>(record, message);
  if (data == nullptr) return message == TM_UNDO || message == TM_REDO ? 1 : 0;
  const auto attachment = AttachmentRef(data->attachment);
  auto object = ObjectRef(data->object);
  Host().SuspendAttachment(attachment);
  if (message == TM_UNDO) {
    Host().RemoveAttachmentMembers(attachment, 1, &object);
    WritePairRecord(attachment, data->before);
    // The member has left the group by now: its bounds no longer count.
    if (const ObjectRef group = Host().GetLinkedObject(ObjectRef(data->before.keyA), kFieldGroup); group != kNoObject)
      Host().RecalcObjectBounds(group, 0);
  } else {
    WritePairRecord(attachment, data->after);
    ReattachKey(attachment, object);
  }
  Host().ResumeAttachment(attachment);
  return 1;
}

}  // namespace lm::morphsteps

namespace lm::morphsteps {
namespace {

// The steps that are out of the document when the record goes: they can no
// longer come back.
void DisposeUnplacedSteps(const StepList& steps) {
  for (int32_t i = 0; i < steps.count; ++i) {
    const ObjectRef step = steps.items[i];
    if (Host().GetLinkedObject(step, kFieldGroup) != kNoObject || GetObjectDrawingOrder(step) >= 0) continue;
    Host().DisposeObject(step);
  }
}

int32_t SettingsUndoFreed(SettingsUndo& data) {
  DisposeUnplacedSteps(data.undone != 0 ? data.newSteps : data.oldSteps);
  FreeStepList(data.newSteps);
  FreeStepList(data.oldSteps);
  return 1;
}

void ShowSettings(SettingsUndo& data, bool old) {
  // The group may have gone with its pair since.
  if (Host().GetAttachmentRecord(AttachmentRef(data.attachment)) == nullptr) return;
  ExchangePairSteps(AttachmentRef(data.attachment), old ? data.oldSteps : data.newSteps,
                    old ? data.newSteps : data.oldSteps, old ? data.oldRecord : data.newRecord);
  data.undone = old ? 1 : 0;
  UpdateObjectNow(ObjectRef(data.group), 1);
}

const ContextMessageTable<SettingsUndo&> kSettingsUndoEvents =
    ContextMessageTable<SettingsUndo&>{}
        .On<TM_UNDO>([](SettingsUndo& data) {
          ShowSettings(data, true);
          return 1;
        })
        .On<TM_REDO>([](SettingsUndo& data) {
          ShowSettings(data, false);
          return 1;
        })
        .On<TM_UNDO_FREED_UNDONE>(&SettingsUndoFreed)
        .On<TM_UNDO_FREED_DONE>(&SettingsUndoFreed)
        .On<TM_UNDO_QUERY>([](SettingsUndo& data, UndoQuery& ask) {
          const auto object = ObjectRef(ask.object);
          if (FindStep(object, data.newSteps) >= 0 || FindStep(object, data.oldSteps) >= 0) ask.answer = 1;
          return 1;
        });

}  // namespace

void ExchangePairSteps(AttachmentRef attachment, const StepList& incoming, const StepList& outgoing,
                       const BlendRecord& record) {
  Host().SuspendAttachment(attachment);
  if (outgoing.count > 0) Host().RemoveAttachmentMembers(attachment, outgoing.count, outgoing.items);
  if (incoming.count > 0) Host().AddAttachmentMembers(attachment, incoming.count, incoming.items);
  WritePairRecord(attachment, record);
  Host().ResumeAttachment(attachment);
}

bool PostSettingsUndo(ObjectRef group, AttachmentRef attachment, const StepList& newSteps, const BlendRecord& newRecord,
                      const StepList& oldSteps, const BlendRecord& oldRecord) {
  auto* data = static_cast<SettingsUndo*>(Host().AllocMemBlock(sizeof(SettingsUndo), 66));
  if (data == nullptr) return false;
  // Its own new undo block, cleared whole before its fields are set.
  std::memset(static_cast<void*>(data), 0, sizeof(SettingsUndo));
  data->group = uint32_t(group);
  data->keyA = uint32_t(newRecord.keyA);
  data->keyB = uint32_t(newRecord.keyB);
  data->attachment = uint32_t(attachment);
  data->oldRecord = oldRecord;
  data->newRecord = newRecord;
  NewStepList(data->newSteps);
  NewStepList(data->oldSteps);
  const bool copied = CopyStepList(newSteps, data->newSteps) != 0 && CopyStepList(oldSteps, data->oldSteps) != 0;
  if (!copied || PostRecord<&OnSettingsUndo>(kUndoKindSettings, data) != 0) {
    FreeStepList(data->newSteps);
    FreeStepList(data->oldSteps);
    Host().FreeMemBlock(data);
    return false;
  }
  return true;
}

uint8_t OnSettingsUndo(UndoRecord* record, void*, uint32_t message, void* query) {
  auto* data = static_cast<SettingsUndo*>(Host().GetUndoRecordData(record));
  if (data == nullptr) return 0;
  return uint8_t(kSettingsUndoEvents.Dispatch(message, query, 0, *data));
}

}  // namespace lm::morphsteps
