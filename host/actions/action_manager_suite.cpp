// The members of the "QZX Action Manager Suite" over the host's action
// manager, and the announcement that the host is closing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "host/action_manager.h"
#include "host/broker.h"
#include "host/host.h"
#include "host/messages.h"
#include "platform/staged_file.h"
#include "sdk/messages.h"

namespace lm::host {
namespace {

Actions& Recorder() { return CurrentHost().actions(); }
ActionManager& Tree() { return Recorder().manager(); }

constexpr int32_t kNotDone = -1;

template <typename List>
typename List::value_type At(const List& list, uint32_t position) {
  return position >= 1 && position <= list.size() ? list[position - 1] : nullptr;
}

// Inserting at count + 1 (or 0) appends; a position beyond that is refused.
template <typename List>
int32_t InsertInto(List& list, uint32_t position, typename List::value_type element) {
  if (position == 0) position = uint32_t(list.size() + 1);
  if (position > list.size() + 1) return kNotDone;
  list.insert(list.begin() + (position - 1), element);
  return 0;
}

template <typename List>
int32_t RemoveFrom(List& list, uint32_t position) {
  if (position < 1 || position > list.size()) return kNotDone;
  list.erase(list.begin() + (position - 1));
  return 0;
}

void CopyOut(const std::string& text, int32_t maxLength, char* out) {
  if (out == nullptr || maxLength <= 0) return;
  const size_t n = std::min(text.size(), size_t(maxLength - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

bool Known(const void* element) { return element != nullptr && Tree().Owns(element); }

int32_t CountSets() { return int32_t(Tree().sets().size()); }
ActionSet GetSetAt(uint32_t position) { return At(Tree().sets(), position); }
int32_t CountSequences(ActionSet set) { return Known(set) ? int32_t(set->sequences.size()) : 0; }
ActionSequence GetSequenceAt(ActionSet set, uint32_t position) {
  return Known(set) ? At(set->sequences, position) : nullptr;
}
int32_t CountSteps(ActionSequence sequence) { return Known(sequence) ? int32_t(sequence->steps.size()) : 0; }
ActionStep GetStepAt(ActionSequence sequence, uint32_t position) {
  return Known(sequence) ? At(sequence->steps, position) : nullptr;
}

int32_t NewSet(ActionSet* out) {
  if (out == nullptr) return kNotDone;
  *out = Tree().NewSet();
  return 0;
}
int32_t NewSequence(ActionSequence* out) {
  if (out == nullptr) return kNotDone;
  *out = Tree().NewSequence();
  return 0;
}

int32_t InsertSet(uint32_t position, ActionSet set) {
  if (!Known(set) || Tree().Listed(set)) return kNotDone;
  return InsertInto(Tree().sets(), position, set);
}
int32_t InsertSequence(ActionSet set, uint32_t position, ActionSequence sequence) {
  if (!Known(set) || !Known(sequence) || Tree().Listed(sequence)) return kNotDone;
  return InsertInto(set->sequences, position, sequence);
}
int32_t InsertStep(ActionSequence sequence, uint32_t position, ActionStep step) {
  if (!Known(sequence) || !Known(step) || Tree().Listed(step)) return kNotDone;
  return InsertInto(sequence->steps, position, step);
}

int32_t RemoveSetAt(uint32_t position) { return RemoveFrom(Tree().sets(), position); }
int32_t RemoveSequenceAt(ActionSet set, uint32_t position) {
  return Known(set) ? RemoveFrom(set->sequences, position) : kNotDone;
}
int32_t RemoveStepAt(ActionSequence sequence, uint32_t position) {
  return Known(sequence) ? RemoveFrom(sequence->steps, position) : kNotDone;
}

void DisposeSet(ActionSet set) { Tree().Dispose(set); }
void DisposeSequence(ActionSequence sequence) { Tree().Dispose(sequence); }
void DisposeStep(ActionStep step) { Tree().Dispose(step); }

template <typename T>
int32_t DuplicateElement(T element, T* out) {
  if (!Known(element) || out == nullptr) return kNotDone;
  *out = Tree().Duplicate(element);
  return 0;
}
int32_t DuplicateSet(ActionSet set, ActionSet* out) { return DuplicateElement(set, out); }
int32_t DuplicateSequence(ActionSequence sequence, ActionSequence* out) { return DuplicateElement(sequence, out); }
int32_t DuplicateStep(ActionStep step, ActionStep* out) { return DuplicateElement(step, out); }

void GetSetName(ActionSet set, int32_t maxLength, char* text) { CopyOut(Known(set) ? set->name : "", maxLength, text); }
void GetSequenceName(ActionSequence sequence, int32_t maxLength, char* text) {
  CopyOut(Known(sequence) ? sequence->name : "", maxLength, text);
}
// A step is named by its owner's code and action id.
void GetStepName(ActionStep step, int32_t maxLength, char* text) {
  std::string name;
  if (Known(step)) {
    for (int shift = 24; shift >= 0; shift -= 8) name += char((step->step.ownerCode >> shift) & 0xFF);
    name += " " + std::to_string(step->step.actionId);
  }
  CopyOut(name, maxLength, text);
}

int32_t SetLimitedText(std::string* field, const char* text, size_t limit) {
  if (field == nullptr || text == nullptr || std::strlen(text) > limit) return kNotDone;
  *field = text;
  return 0;
}
int32_t SetSetName(ActionSet set, const char* text) {
  return SetLimitedText(Known(set) ? &set->name : nullptr, text, kMaxSetNameBytes);
}
int32_t SetSequenceName(ActionSequence sequence, const char* text) {
  return SetLimitedText(Known(sequence) ? &sequence->name : nullptr, text, kMaxSetNameBytes);
}
void GetSequenceInfo(ActionSequence sequence, int32_t maxLength, char* text) {
  CopyOut(Known(sequence) ? sequence->info : "", maxLength, text);
}
int32_t SetSequenceInfo(ActionSequence sequence, const char* text) {
  return SetLimitedText(Known(sequence) ? &sequence->info : nullptr, text, kMaxSequenceInfoBytes);
}

uint32_t GetSetId(ActionSet set) { return Known(set) ? set->id : 0; }
void SetSetId(ActionSet set, uint32_t id) {
  if (Known(set)) set->id = id;
}
uint32_t GetStepToolCode(ActionStep step) { return Known(step) ? step->step.ownerCode : 0; }
uint32_t GetStepActionId(ActionStep step) { return Known(step) ? step->step.actionId : 0; }
ActionDescriptor* GetStepDescriptor(ActionStep step) { return Known(step) ? step->step.descriptor.get() : nullptr; }
int32_t SetStepDescriptor(ActionStep step, ActionDescriptor* descriptor) {
  if (!Known(step)) return kNotDone;
  // The caller frees the old descriptor.
  static_cast<void>(step->step.descriptor.release());
  step->step.descriptor.reset(descriptor);
  return 0;
}
int32_t IsStepEnabled(ActionStep step) { return Known(step) && step->enabled ? 1 : 0; }
int32_t SetStepEnabled(ActionStep step, int32_t enabled) {
  if (!Known(step)) return kNotDone;
  step->enabled = enabled != 0;
  return 0;
}
int32_t GetStepDialogMode(ActionStep step) { return Known(step) ? step->step.dialogMode : kStepDialogNone; }
int32_t SetStepDialogMode(ActionStep step, int32_t mode) {
  if (!Known(step) || (mode != kStepDialogShown && mode != kStepDialogHidden)) return kNotDone;
  step->step.dialogMode = mode;
  return 0;
}

void StartRecording() { Recorder().StartRecording(); }
void StopRecording() { Recorder().StopRecording(); }
int32_t IsSequenceRecording() { return Recorder().IsRecording() ? 1 : 0; }
int32_t PlayStep(ActionStep step) { return Known(step) ? Recorder().PlayStep(step->step, true) : kNotDone; }

std::string PathOf(FileSpec file) {
  std::string path;
  const FileSpecResolver& resolver = Recorder().resolver();
  if (!resolver.pathOf || !resolver.pathOf(file, path)) return "";
  return path;
}

int32_t ReadSetFile(FileSpec file, ActionSet* out) {
  if (out == nullptr) return kNotDone;
  *out = nullptr;
  const std::string path = PathOf(file);
  std::ifstream in(path, std::ios::binary);
  if (path.empty() || !in) return kNotDone;
  std::string text;
  text.resize(kMaxSetFileBytes + 1);
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  if (text.size() > kMaxSetFileBytes) return kNotDone;
  std::string problem;
  *out = ReadSetFileText(CurrentHost(), Tree(), text, problem);
  return *out != nullptr ? 0 : kNotDone;
}

int32_t WriteSetFile(FileSpec file, ActionSet set) {
  if (!Known(set)) return kNotDone;
  const std::string path = PathOf(file);
  if (path.empty()) return kNotDone;
  const std::string text = SetFileText(CurrentHost(), *set);
  // A failed write leaves the old file.
  return platform::WriteWholeFile(path, text) == 0 ? 0 : kNotDone;
}

ActionManagerSuite gSuite{
    &CountSets,
    &GetSetAt,
    &CountSequences,
    &GetSequenceAt,
    &CountSteps,
    &GetStepAt,
    &NewSet,
    &NewSequence,
    &InsertSet,
    &InsertSequence,
    &InsertStep,
    &RemoveSetAt,
    &RemoveSequenceAt,
    &RemoveStepAt,
    &DisposeSet,
    &DisposeSequence,
    &DisposeStep,
    &DuplicateSet,
    &DuplicateSequence,
    &DuplicateStep,
    &GetSetName,
    &GetSequenceName,
    &GetStepName,
    &SetSetName,
    &SetSequenceName,
    &GetSequenceInfo,
    &SetSequenceInfo,
    &GetSetId,
    &SetSetId,
    &GetStepToolCode,
    &GetStepActionId,
    &GetStepDescriptor,
    &SetStepDescriptor,
    &IsStepEnabled,
    &SetStepEnabled,
    &GetStepDialogMode,
    &SetStepDialogMode,
    &StartRecording,
    &StopRecording,
    &IsSequenceRecording,
    &PlayStep,
    &ReadSetFile,
    &WriteSetFile,
};

}  // namespace

void PublishActionManagerSuite(Host& host) {
  host.broker().PublishHostSuite(kActionManagerSuiteName, kActionManagerSuiteVersion, &gSuite,
                                 sizeof gSuite / sizeof(SuiteProc));
}

bool AnnounceClosing(Host& host) {
  ApplicationClosingRecord record{0};
  host.messages().Broadcast(TM_APPLICATION_CLOSING, &record);
  if (record.cancel != 0) return false;
  host.actions().SetClosed();
  return true;
}

}  // namespace lm::host
