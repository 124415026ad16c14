// The action manager's tree: making, copying and freeing sets, sequences and
// steps. The pools own every element; lists only point into them.
#include "host/action_manager.h"

#include <algorithm>

namespace lm::host {
namespace {

template <typename T>
T* Adopt(std::unordered_map<const void*, std::unique_ptr<T>>& pool, std::unique_ptr<T> element) {
  T* raw = element.get();
  pool.emplace(raw, std::move(element));
  return raw;
}

template <typename List, typename T>
bool HasElement(const List& list, const T* element) {
  return std::find(list.begin(), list.end(), element) != list.end();
}

}  // namespace

RecordedStep CopyRecordedStep(const RecordedStep& step) {
  RecordedStep copy;
  copy.module = step.module;
  copy.ownerCode = step.ownerCode;
  copy.actionId = step.actionId;
  copy.dialogMode = step.dialogMode;
  if (step.descriptor) copy.descriptor = std::make_unique<ActionDescriptor>(*step.descriptor);
  copy.hasData = step.hasData;
  copy.data = step.data;
  return copy;
}

ActionManager::ActionManager() : hostSequence_(NewSequence()) {}

ActionSet ActionManager::NewSet() { return Adopt(setPool_, std::make_unique<ActionSetRecord>()); }
ActionSequence ActionManager::NewSequence() { return Adopt(sequencePool_, std::make_unique<ActionSequenceRecord>()); }

ActionStep ActionManager::NewStep(RecordedStep step) {
  auto element = std::make_unique<ActionStepRecord>();
  element->step = std::move(step);
  return Adopt(stepPool_, std::move(element));
}

bool ActionManager::Owns(const void* element) const {
  return setPool_.contains(element) || sequencePool_.contains(element) || stepPool_.contains(element);
}

bool ActionManager::Listed(ActionSet set) const { return HasElement(sets_, set); }

bool ActionManager::Listed(ActionSequence sequence) const {
  for (const auto& [key, set] : setPool_) {
    if (HasElement(set->sequences, sequence)) return true;
  }
  return false;
}

bool ActionManager::Listed(ActionStep step) const {
  for (const auto& [key, sequence] : sequencePool_) {
    if (HasElement(sequence->steps, step)) return true;
  }
  return false;
}

void ActionManager::Dispose(ActionStep step) {
  if (!stepPool_.contains(step) || Listed(step)) return;
  std::erase(recorded_, step);
  stepPool_.erase(step);
}

void ActionManager::Dispose(ActionSequence sequence) {
  if (sequence == hostSequence_ || !sequencePool_.contains(sequence) || Listed(sequence)) return;
  std::vector<ActionStep> steps = std::move(sequence->steps);
  sequencePool_.erase(sequence);
  for (ActionStep step : steps) Dispose(step);
}

void ActionManager::Dispose(ActionSet set) {
  if (!setPool_.contains(set) || Listed(set)) return;
  std::vector<ActionSequence> sequences = std::move(set->sequences);
  setPool_.erase(set);
  for (ActionSequence sequence : sequences) Dispose(sequence);
}

void ActionManager::ForgetRecorded() {
  std::vector<ActionStep> held = std::move(hostSequence_->steps);
  hostSequence_->steps.clear();
  recorded_.clear();
  for (ActionStep step : held) Dispose(step);
}

ActionStep ActionManager::Duplicate(ActionStep step) {
  ActionStep copy = NewStep(CopyRecordedStep(step->step));
  copy->enabled = step->enabled;
  return copy;
}

ActionSequence ActionManager::Duplicate(ActionSequence sequence) {
  ActionSequence copy = NewSequence();
  copy->name = sequence->name;
  copy->info = sequence->info;
  for (ActionStep step : sequence->steps) copy->steps.push_back(Duplicate(step));
  return copy;
}

ActionSet ActionManager::Duplicate(ActionSet set) {
  ActionSet copy = NewSet();
  copy->name = set->name;
  copy->id = set->id;
  for (ActionSequence sequence : set->sequences) copy->sequences.push_back(Duplicate(sequence));
  return copy;
}

}  // namespace lm::host
