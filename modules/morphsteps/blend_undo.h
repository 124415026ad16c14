// The blend engine's own undo records: it changes objects and attachments
// outside the host's object undo, so its handlers put the attachments of a
// blend back together on undo and redo.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blend_records.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/undo_types.h"
#include "step_list.h"

namespace lm::morphsteps {

// Undo record kinds.
inline constexpr uint32_t kUndoKindCreation = 0;
inline constexpr uint32_t kUndoKindSettings = 1;
inline constexpr uint32_t kUndoKindFreeze = 2;
inline constexpr uint32_t kUndoKindSelection = 3;
inline constexpr uint32_t kUndoKindSplit = 4;

// One object selected when a live blend was made.
struct CreationEntry {
  uint32_t object;
  int32_t drawingOrder;
  uint32_t attachment1;
  uint32_t attachment2;
};
static_assert(sizeof(CreationEntry) == 16);

// The data of a live blend's creation record: 40 bytes, then the entries.
struct BlendCreationUndo {
  uint32_t group;
  int32_t groupPosition;
  uint32_t word8;
  uint32_t word12;
  int32_t count;
  uint8_t pathDuplicated;
  uint8_t undone;
  uint8_t pad[2];
  uint32_t path;
  int32_t pathOrder;
  uint32_t pathAttachment1;
  uint32_t pathAttachment2;
  CreationEntry entries[1];
};
inline constexpr uint32_t kCreationHeaderSize = 40;
static_assert(offsetof(BlendCreationUndo, entries) == kCreationHeaderSize);

// The selection as it is before the build; 0 when it cannot be kept.
uint8_t SnapshotSelection(BlendCreationUndo** out);
void SetSnapshotPath(BlendCreationUndo* data, ObjectRef path, int32_t drawingOrder);
// Posts the creation record with `data` (the record keeps it); 0, -1 or the
// host's error.
int16_t PostBlendUndo(BlendCreationUndo* data);
// The last creation record posted (its data is filled in after the build).
BlendCreationUndo* PostedCreationData();
uint8_t OnBlendCreationUndo(UndoRecord* record, void* word, uint32_t message, void* query);

// A static blend re-selects its objects on undo and redo.
int16_t PostSelectionUndo(ObjectList* list);
uint8_t OnSelectionUndo(UndoRecord* record, void* word, uint32_t message, void* query);

// A pair split in two: undo makes one pair of the halves again, redo splits
// it once more. The record keeps copies of the lists.
struct SplitUndo {
  uint8_t state;  // 1: undo joins the halves
  StepList before;
  StepList first;
  StepList second;
  BlendRecord firstRecord;
  BlendRecord secondRecord;
  BlendRecord beforeRecord;
  uint32_t attachment1;  // the halves' attachments, or the joined pair's
  uint32_t attachment2;
};
// Posts the record of a split (state 1) or of a join (state 0: undo splits
// the joined pair again); null when it could not be posted. The caller
// stores the attachments it made in it.
SplitUndo* PostSplitUndo(const StepList& before, const BlendRecord& beforeRecord, const StepList& first,
                         const BlendRecord& firstRecord, const StepList& second, const BlendRecord& secondRecord,
                         uint8_t state = 1);
uint8_t OnSplitUndo(UndoRecord* record, void* word, uint32_t message, void* query);
// Makes the pairs the split or join leaves (as redo does), storing them in `data`.
void ShowPairsAfter(SplitUndo& data);

// A pair's record rewritten in place (a moved key of a bound pair takes its
// end of the path's range): undo writes the one before, redo the new one.
void PostPairRecordUndo(AttachmentRef attachment, const BlendRecord& before, const BlendRecord& after);
uint8_t OnPairRecordUndo(UndoRecord* record, void* word, uint32_t message, void* query);

// A member taken out of its pair as it was deleted: undo puts it and the
// pair's record back, redo takes them out again.
void PostMemberRemovedUndo(AttachmentRef attachment, ObjectRef object, const BlendRecord& before,
                           const BlendRecord& after);
uint8_t OnMemberRemovedUndo(UndoRecord* record, void* word, uint32_t message, void* query);

// A member joined a pair (a group's pairs bound to a newly chosen path):
// undo takes it and the pair's new record out, redo puts them back.
void PostMemberAddedUndo(AttachmentRef attachment, ObjectRef object, const BlendRecord& before,
                         const BlendRecord& after);
uint8_t OnMemberAddedUndo(UndoRecord* record, void* word, uint32_t message, void* query);

// A pair re-blended with new settings: its old steps left the group (out of
// the document) and new ones took their place after keyA. The host's undo
// puts the objects back; this record gives the pair its old steps and
// record on undo and the new ones on redo, so that its live upkeep blends
// the steps as they were made.
struct SettingsUndo {
  uint32_t group;
  uint32_t keyA;
  uint32_t keyB;
  StepList newSteps;
  StepList oldSteps;
  uint32_t attachment;
  uint8_t undone;
  BlendRecord oldRecord;
  BlendRecord newRecord;
};
// Posts the record of one pair's re-blend (the lists are copied); false
// when it could not be posted.
bool PostSettingsUndo(ObjectRef group, AttachmentRef attachment, const StepList& newSteps, const BlendRecord& newRecord,
                      const StepList& oldSteps, const BlendRecord& oldRecord);
uint8_t OnSettingsUndo(UndoRecord* record, void* word, uint32_t message, void* query);
// The pair's attachment takes `incoming` in and lets `outgoing` go; its
// record becomes `record`.
void ExchangePairSteps(AttachmentRef attachment, const StepList& incoming, const StepList& outgoing,
                       const BlendRecord& record);

// Ungrouping a blend group suspends its attachments; undo resumes them.
void FreezeBlendGroup(ObjectRef group);
void PostFreezeUndo(ObjectRef group, uint32_t* attachments, int32_t count);
uint8_t OnFreezeUndo(UndoRecord* record, void* word, uint32_t message, void* query);

}  // namespace lm::morphsteps
