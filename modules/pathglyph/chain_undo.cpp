#include "chain_undo.h"

#include <cstring>
#include <vector>

#include "curve_text_chain.h"
#include "curve_text_make.h"
#include "curve_text_undo.h"
#include "edit_session.h"
#include "sdk/procs/documents_types.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "tool_state.h"

namespace lm::pathglyph {
namespace {

struct BuildData {
  ObjectRef object;
  ObjectRef receiver;
  int32_t toggle;
};
static_assert(sizeof(BuildData) == 12);

struct LinkData {
  ObjectRef first;
  ObjectRef second;
  ObjectRef receiver;
  int32_t toggle;
};
static_assert(sizeof(LinkData) == 16);

struct MemberData {
  ObjectRef chainMember;
  ObjectRef member;
  int32_t unused;
  int32_t toggle;
};
static_assert(sizeof(MemberData) == 16);

struct InsertData {
  int32_t unused;
  ObjectRef position;
  ObjectRef member;
  int32_t toggle;
};
static_assert(sizeof(InsertData) == 16);

// The record's data, or a zeroed one when the record is short.
template <typename Data>
Data ReadData(UndoRecord* record) {
  Data data{};
  WithUndoData(record, [&](void* bytes, uint32_t size) {
    if (size >= sizeof data) std::memcpy(&data, bytes, sizeof data);
  });
  return data;
}

void Answer(void* message, ObjectRef object) {
  auto* query = static_cast<UndoQuery*>(message);
  if (query != nullptr && object != -1 && query->object == object) query->answer = 1;
}

// The two lose their bound flags, their chain and their link; their
// characters stay as they are, since the records of the step keep those.
void UnbindChainPair(ObjectRef object, ObjectRef receiver) {
  if (const AttachmentRef chain = ChainOf(object); chain != -1) Host().DisposeAttachment(chain);
  RelinkCurveText(object, -1);
  for (ObjectRef member : {object, receiver}) {
    for (CurveTextRecord* record :
         {IsCurveTextObject(member) ? static_cast<CurveTextRecord*>(Host().GetObjectRecord(member)) : nullptr,
          member == EditedObject() ? WorkingRecord() : nullptr}) {
      if (record != nullptr) record->flags &= ~uint32_t(kFlagChained);
    }
  }
}

// A receiver that no chain holds any more leaves with the history.
void DisposeLoose(ObjectRef receiver) {
  if (IsCurveTextObject(receiver) && ChainOf(receiver) == -1) Host().DisposeObject(receiver);
}

uint8_t ChainBuildUndoProc(UndoRecord* record, void*, uint32_t code, void* message) {
  const BuildData now = ReadData<BuildData>(record);
  if (code == TM_UNDO_QUERY) {
    if (now.toggle == 0) Answer(message, now.receiver);
    return 1;
  }
  // The receiver object itself belongs to the host's record of its making.
  if (code >= TM_UNDO_FREED_UNDONE && code <= TM_UNDO_CENSUS) return 1;
  if (!IsUndoOrRedo(code)) return 0;
  ChangeUndoData<BuildData>(record, [](BuildData& data) {
    if (data.toggle != 0) {
      UnbindChainPair(data.object, data.receiver);
    } else {
      NewChainOf(data.object, data.receiver);
    }
    data.toggle = data.toggle != 0 ? 0 : 1;
  });
  return 1;
}

uint8_t ChainLinkUndoProc(UndoRecord* record, void*, uint32_t code, void* message) {
  const LinkData now = ReadData<LinkData>(record);
  if (code == TM_UNDO_QUERY) {
    if (now.toggle != 0) Answer(message, now.receiver);
    return 1;
  }
  if (code == TM_UNDO_FREED_UNDONE || code == TM_UNDO_FREED_DONE) {
    if (now.toggle != 0) DisposeLoose(now.receiver);
    return 1;
  }
  if (code == TM_UNDO_CENSUS) return 1;
  if (!IsUndoOrRedo(code)) return 0;
  ChangeUndoData<LinkData>(record, [](LinkData& data) {
    if (data.toggle != 0) {
      SplitChainBefore(data.second, data.receiver);
    } else {
      JoinChainBehind(data.first, data.second);
    }
    data.toggle = data.toggle != 0 ? 0 : 1;
  });
  return 1;
}

uint8_t ChainMemberUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (!IsUndoOrRedo(code)) return code >= TM_UNDO_FREED_UNDONE && code <= TM_UNDO_CENSUS ? 1 : 0;
  ChangeUndoData<MemberData>(record, [](MemberData& data) {
    if (data.toggle != 0) {
      if (ChainList(ChainOf(data.chainMember)).size() > 2) RemoveChainMember(data.member);
    } else {
      const std::vector<ObjectRef> list = ChainList(ChainOf(data.chainMember));
      if (list.size() >= 2) InsertChainMember(list[list.size() - 2], data.member);
    }
    data.toggle = data.toggle != 0 ? 0 : 1;
  });
  return 1;
}

uint8_t ChainInsertUndoProc(UndoRecord* record, void*, uint32_t code, void*) {
  if (!IsUndoOrRedo(code)) return code >= TM_UNDO_FREED_UNDONE && code <= TM_UNDO_CENSUS ? 1 : 0;
  ChangeUndoData<InsertData>(record, [](InsertData& data) {
    if (data.toggle != 0) {
      InsertChainMember(data.position, data.member);
    } else {
      RemoveChainMember(data.member);
    }
    data.toggle = data.toggle != 0 ? 0 : 1;
  });
  return 1;
}

}  // namespace

bool PostChainBuildUndo(ObjectRef object, ObjectRef receiver) {
  const BuildData data{object, receiver, 1};
  return PostCurveTextUndo(Guarded<&ChainBuildUndoProc>, &data, sizeof data, nullptr);
}

bool PostChainLinkUndo(ObjectRef first, ObjectRef second, ObjectRef receiver) {
  const LinkData data{first, second, receiver, 1};
  return PostCurveTextUndo(Guarded<&ChainLinkUndoProc>, &data, sizeof data, nullptr);
}

bool PostChainMemberUndo(ObjectRef chainMember, ObjectRef member) {
  const MemberData data{chainMember, member, 0, 1};
  return PostCurveTextUndo(Guarded<&ChainMemberUndoProc>, &data, sizeof data, nullptr);
}

bool PostChainInsertUndo(ObjectRef position, ObjectRef member) {
  const InsertData data{0, position, member, 1};
  return PostCurveTextUndo(Guarded<&ChainInsertUndoProc>, &data, sizeof data, nullptr);
}

}  // namespace lm::pathglyph
