// The host's action manager: the sets of recorded sequences, their sequences
// and steps, behind the "QZX Action Manager Suite". Every element the manager
// makes stays its until disposed of, whether or not it is in a list, so that
// elements taken out of a list are not lost and nothing leaks at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/actions.h"
#include "sdk/services/action_manager_suite.h"

namespace lm {

struct ActionStepRecord {
  host::RecordedStep step;
  bool enabled = true;
};

struct ActionSequenceRecord {
  std::string name;
  std::string info;
  std::vector<ActionStepRecord*> steps;
};

struct ActionSetRecord {
  std::string name;
  uint32_t id = 0;
  std::vector<ActionSequenceRecord*> sequences;
};

}  // namespace lm

namespace lm::host {

// Limits of a set: the file reader refuses what goes beyond them.
inline constexpr size_t kMaxSetNameBytes = 255;
inline constexpr size_t kMaxSequenceInfoBytes = 500;
inline constexpr size_t kMaxSetFileSteps = 10000;
inline constexpr size_t kMaxSetFileBytes = 16u << 20;

class ActionManager {
 public:
  ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  std::vector<ActionSet>& sets() { return sets_; }
  ActionSet NewSet();
  ActionSequence NewSequence();
  ActionStep NewStep(RecordedStep step);
  // Frees an element and its children; elements still in a list are refused.
  void Dispose(ActionSet set);
  void Dispose(ActionSequence sequence);
  void Dispose(ActionStep step);
  ActionSet Duplicate(ActionSet set);
  ActionSequence Duplicate(ActionSequence sequence);
  ActionStep Duplicate(ActionStep step);
  bool Owns(const void* element) const;
  // True when the element is in a list of the tree.
  bool Listed(ActionSet set) const;
  bool Listed(ActionSequence sequence) const;
  bool Listed(ActionStep step) const;

  // The host's own sequence, in no set and never disposed of: where a
  // recorded step goes that the sequencer does not take.
  ActionSequence hostSequence() const { return hostSequence_; }
  // The steps recorded in this run, in order; a step disposed of leaves it.
  const std::vector<ActionStep>& recorded() const { return recorded_; }
  void AddRecorded(ActionStep step) { recorded_.push_back(step); }
  // Empties the run's list, freeing the steps the host's own sequence holds.
  void ForgetRecorded();

 private:
  std::vector<ActionSet> sets_;
  std::unordered_map<const void*, std::unique_ptr<ActionSetRecord>> setPool_;
  std::unordered_map<const void*, std::unique_ptr<ActionSequenceRecord>> sequencePool_;
  std::unordered_map<const void*, std::unique_ptr<ActionStepRecord>> stepPool_;
  ActionSequence hostSequence_ = nullptr;
  std::vector<ActionStep> recorded_;
};

// A copy of a recorded step with its own descriptor (the session-only
// object it named is not copied).
RecordedStep CopyRecordedStep(const RecordedStep& step);

// The set files (set_file.cpp): UTF-8 JSON, one object per sequence and per
// step, each step's descriptor as its items in the stored form, in hex.
// Reading answers null and `problem` when the text is not a whole set.
std::string SetFileText(Host& host, const ActionSetRecord& set);
ActionSet ReadSetFileText(Host& host, ActionManager& manager, const std::string& text, std::string& problem);
// The steps of a set file to play, for {"replay": FILE}: every enabled step
// of every sequence in order. False and `problem` when it is not a set file;
// `isSetFile` says whether the text claims to be one.
bool IsSetFileText(const std::string& text);
std::vector<RecordedStep> SetFileSteps(Host& host, const std::string& text, std::string& problem);

// Sends TM_APPLICATION_CLOSING to its listeners: true, and the host closed,
// when none cancelled.
bool AnnounceClosing(Host& host);

void PublishActionManagerSuite(Host& host);

}  // namespace lm::host
