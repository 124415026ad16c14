// "QZX Action Manager Suite" version 1: the host's recorder and player of
// actions and the owner of every set of sequences, their sequences and steps.
// Positions count from 1; a lookup past the end answers 0; statuses are 0
// when done. Elements taken out of a list are not freed: the caller inserts
// them again or disposes of them.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"
#include "sdk/messages.h"
#include "sdk/procs/files_types.h"

namespace lm {

inline constexpr const char* kActionManagerSuiteName = "QZX Action Manager Suite";
inline constexpr int32_t kActionManagerSuiteVersion = 1;

struct ActionSetRecord;
struct ActionSequenceRecord;
struct ActionStepRecord;
struct ActionDescriptor;
using ActionSet = ActionSetRecord*;
using ActionSequence = ActionSequenceRecord*;
using ActionStep = ActionStepRecord*;

struct ActionManagerSuite {
  int32_t (*CountSets)();
  ActionSet (*GetSetAt)(uint32_t position);
  int32_t (*CountSequences)(ActionSet set);
  ActionSequence (*GetSequenceAt)(ActionSet set, uint32_t position);
  int32_t (*CountSteps)(ActionSequence sequence);
  ActionStep (*GetStepAt)(ActionSequence sequence, uint32_t position);
  int32_t (*NewSet)(ActionSet* out);
  int32_t (*NewSequence)(ActionSequence* out);
  int32_t (*InsertSet)(uint32_t position, ActionSet set);
  int32_t (*InsertSequence)(ActionSet set, uint32_t position, ActionSequence sequence);
  int32_t (*InsertStep)(ActionSequence sequence, uint32_t position, ActionStep step);
  int32_t (*RemoveSetAt)(uint32_t position);
  int32_t (*RemoveSequenceAt)(ActionSet set, uint32_t position);
  int32_t (*RemoveStepAt)(ActionSequence sequence, uint32_t position);
  void (*DisposeSet)(ActionSet set);
  void (*DisposeSequence)(ActionSequence sequence);
  void (*DisposeStep)(ActionStep step);
  int32_t (*DuplicateSet)(ActionSet set, ActionSet* out);
  int32_t (*DuplicateSequence)(ActionSequence sequence, ActionSequence* out);
  int32_t (*DuplicateStep)(ActionStep step, ActionStep* out);
  // At most maxLength - 1 characters and a NUL.
  void (*GetSetName)(ActionSet set, int32_t maxLength, char* text);
  void (*GetSequenceName)(ActionSequence sequence, int32_t maxLength, char* text);
  void (*GetStepName)(ActionStep step, int32_t maxLength, char* text);
  int32_t (*SetSetName)(ActionSet set, const char* text);
  int32_t (*SetSequenceName)(ActionSequence sequence, const char* text);
  void (*GetSequenceInfo)(ActionSequence sequence, int32_t maxLength, char* text);
  int32_t (*SetSequenceInfo)(ActionSequence sequence, const char* text);
  uint32_t (*GetSetId)(ActionSet set);
  void (*SetSetId)(ActionSet set, uint32_t id);
  uint32_t (*GetStepToolCode)(ActionStep step);
  uint32_t (*GetStepActionId)(ActionStep step);
  // The descriptor the step keeps, or null; SetStepDescriptor hands the old
  // one back to the caller, who frees it (ActionService::DisposeDescriptor).
  ActionDescriptor* (*GetStepDescriptor)(ActionStep step);
  int32_t (*SetStepDescriptor)(ActionStep step, ActionDescriptor* descriptor);
  int32_t (*IsStepEnabled)(ActionStep step);
  int32_t (*SetStepEnabled)(ActionStep step, int32_t enabled);
  // 1 shown, 3 hidden, 4 none (ActionService's kStepDialog...).
  int32_t (*GetStepDialogMode)(ActionStep step);
  int32_t (*SetStepDialogMode)(ActionStep step, int32_t mode);
  // While recording, each recorded step is sent to the sequencer ('ActP') as
  // TM_STEP_RECORDED.
  void (*StartRecording)();
  void (*StopRecording)();
  int32_t (*IsRecording)();
  int32_t (*PlayStep)(ActionStep step);
  // The set read is in no list.
  int32_t (*ReadSetFile)(FileSpec file, ActionSet* out);
  int32_t (*WriteSetFile)(FileSpec file, ActionSet set);
};

// TM_STEP_RECORDED: a step the user just recorded. The sequencer takes it
// (inserts or frees it) and says so in `taken`; a step not taken stays the
// host's, which frees it.
struct StepRecordedRecord {
  ActionStep step;
  int32_t taken;  // out
};
template <>
struct MessageRecord<TM_STEP_RECORDED> {
  using type = StepRecordedRecord;
};

inline constexpr uint32_t TM_APPLICATION_CLOSING = 0x1D000029;
// TM_APPLICATION_CLOSING, to listeners before the host quits: a listener
// that stores 1 in `cancel` asks the host not to quit.
struct ApplicationClosingRecord {
  int32_t cancel;
};

}  // namespace lm
