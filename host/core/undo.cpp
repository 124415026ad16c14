// The undo history: groups, steps, replay and the end of records.
#include "host/undo.h"

#include <utility>

#include "host/host.h"
#include "undo_record.h"

namespace lm::host {

void FillUndoOperations(Host& host);  // undo_ops.cpp

Undo::Undo(Host& host) : host_(host) { FillUndoOperations(host); }

Undo::~Undo() {
  Clear();
  // Records never posted nor discarded: their modules are gone, so they are
  // freed without being told.
  while (!records_.empty()) FreeRecord(records_.begin()->first);
}

size_t Undo::LiveRecords(uint32_t owner) const {
  auto it = liveByOwner_.find(owner);
  return it == liveByOwner_.end() ? 0 : it->second;
}

bool Undo::IsLive(UndoRecord* record) const { return record != nullptr && records_.count(record) != 0; }

// --- groups and steps

int32_t Undo::BeginGroup() {
  if (!open_) {
    open_.emplace();
    open_->id = ++lastStepId_;
    if (pendingTexts_) {
      std::tie(open_->undoText, open_->redoText) = *pendingTexts_;
      open_->named = true;
      pendingTexts_.reset();
    }
  }
  groupStarts_.push_back(open_->entries.size());
  return kResultOk;
}

int32_t Undo::EndGroup(int32_t status) {
  if (groupStarts_.empty()) return status;
  const size_t start = groupStarts_.back();
  groupStarts_.pop_back();
  if (status != kResultOk) {
    // The change failed or was cancelled: what the group did is taken back,
    // last first, and forgotten.
    auto& entries = open_->entries;
    int32_t ignored = kResultOk;
    const bool wasReplaying = std::exchange(replaying_, true);
    for (size_t i = entries.size(); i > start; --i) RunUndo(entries[i - 1], ignored);
    replaying_ = wasReplaying;
    for (size_t i = entries.size(); i > start; --i) DiscardEntry(entries[i - 1], false);
    entries.resize(start);
  }
  if (groupStarts_.empty()) {
    Step step = std::move(*open_);
    open_.reset();
    if (!step.entries.empty()) Commit(std::move(step));
  }
  return status;
}

int32_t Undo::SetTexts(const char* undoText, const char* redoText) {
  std::string undo = undoText != nullptr ? undoText : "";
  std::string redo = redoText != nullptr ? redoText : "";
  Step* step = open_ ? &*open_ : nullptr;
  // Outside a group the texts name the step just made by a lone record, or
  // else the next step.
  if (step == nullptr && !done_.empty() && !done_.back().named) step = &done_.back();
  if (step == nullptr) {
    pendingTexts_.emplace(std::move(undo), std::move(redo));
    return kResultOk;
  }
  step->undoText = std::move(undo);
  step->redoText = std::move(redo);
  step->named = true;
  return kResultOk;
}

void Undo::AddEntry(Entry entry) {
  ++entriesAdded_;
  if (open_) {
    open_->entries.push_back(std::move(entry));
    return;
  }
  Step step;
  if (pendingTexts_) {
    std::tie(step.undoText, step.redoText) = *pendingTexts_;
    step.named = true;
    pendingTexts_.reset();
  }
  step.entries.push_back(std::move(entry));
  Commit(std::move(step));
}

uint32_t Undo::CurrentStepId() const {
  // What an undo or redo sets off is no part of the step it replays nor of
  // the one before.
  if (replaying_) return 0;
  if (open_) return open_->id;
  return done_.empty() ? 0 : done_.back().id;
}

bool Undo::ReopenStep(uint32_t id) {
  if (id == 0 || InGroup() || replaying_ || done_.empty() || done_.back().id != id) return false;
  open_ = std::move(done_.back());
  done_.pop_back();
  groupStarts_.push_back(open_->entries.size());
  return true;
}

void Undo::Commit(Step step) {
  if (step.id == 0) step.id = ++lastStepId_;
  DiscardRedo();
  for (Entry& entry : step.entries) {
    if (entry.record != nullptr) entry.record->state = UndoRecord::State::Done;
  }
  done_.push_back(std::move(step));
  while (done_.size() > depth_) {
    Step oldest = std::move(done_.front());
    done_.pop_front();
    DiscardStep(oldest, true);
  }
}

void Undo::SetDepth(size_t depth) {
  depth_ = depth;
  while (done_.size() > depth_) {
    Step oldest = std::move(done_.front());
    done_.pop_front();
    DiscardStep(oldest, true);
  }
}

void Undo::DiscardRedo() {
  // Newest first, so a step is told before the steps it was built on.
  while (!redo_.empty()) {
    Step step = std::move(redo_.front());
    redo_.erase(redo_.begin());
    DiscardStep(step, false);
  }
}

void Undo::Clear() {
  if (open_) {
    Step step = std::move(*open_);
    open_.reset();
    groupStarts_.clear();
    DiscardStep(step, true);
  }
  DiscardRedo();
  while (!done_.empty()) {
    Step step = std::move(done_.back());
    done_.pop_back();
    DiscardStep(step, true);
  }
  pendingTexts_.reset();
}

// --- replay

int32_t Undo::UndoStep() { return Replay(true); }
int32_t Undo::RedoStep() { return Replay(false); }

int32_t Undo::Replay(bool undo) {
  if (InGroup() || replaying_) return kResultRefused;
  if (undo ? done_.empty() : redo_.empty()) return kResultRefused;
  Step step;
  if (undo) {
    step = std::move(done_.back());
    done_.pop_back();
  } else {
    step = std::move(redo_.back());
    redo_.pop_back();
  }
  int32_t status = kResultOk;
  replaying_ = true;
  const int16_t recordingWas = std::exchange(host_.globals().undoRecordingOff, int16_t(1));
  if (undo) {
    for (size_t i = step.entries.size(); i > 0; --i) RunUndo(step.entries[i - 1], status);
  } else {
    for (Entry& entry : step.entries) RunRedo(entry, status);
  }
  host_.globals().undoRecordingOff = recordingWas;
  replaying_ = false;
  if (undo) {
    redo_.push_back(std::move(step));
  } else {
    done_.push_back(std::move(step));
  }
  return status;
}

void Undo::RunUndo(Entry& entry, int32_t& status) {
  if (entry.state) {
    entry.state->Undo();
    return;
  }
  UndoRecord* record = entry.record;
  if (record->path == UndoRecord::Path::Service) {
    const int32_t result = record->serviceProc(record, kUndoCodeUndo, record->data());
    if (status == kResultOk) status = result;
  } else {
    record->plainProc.proc(record, record->plainProc.procData, TM_UNDO, record->data());
  }
  record->state = UndoRecord::State::Undone;
}

void Undo::RunRedo(Entry& entry, int32_t& status) {
  if (entry.state) {
    entry.state->Redo();
    return;
  }
  UndoRecord* record = entry.record;
  if (record->path == UndoRecord::Path::Service) {
    const int32_t result = record->serviceProc(record, kUndoCodeRedo, record->data());
    if (status == kResultOk) status = result;
  } else {
    record->plainProc.proc(record, record->plainProc.procData, TM_REDO, record->data());
  }
  record->state = UndoRecord::State::Done;
}

std::string Undo::UndoText() const { return done_.empty() ? "" : done_.back().undoText; }
std::string Undo::RedoText() const { return redo_.empty() ? "" : redo_.back().redoText; }

// --- the end of records

void Undo::DiscardEntry(Entry& entry, bool changeInEffect) {
  if (entry.state) {
    entry.state->Discard(changeInEffect);
    entry.state.reset();
    return;
  }
  UndoRecord* record = entry.record;
  entry.record = nullptr;
  // What a procedure does while it lets go is not recorded.
  const bool wasReplaying = std::exchange(replaying_, true);
  if (record->path == UndoRecord::Path::Service) {
    record->serviceProc(record, changeInEffect ? kUndoCodeDiscardedDone : kUndoCodeDiscardedUndone, record->data());
  } else {
    record->plainProc.proc(record, record->plainProc.procData,
                           changeInEffect ? TM_UNDO_FREED_DONE : TM_UNDO_FREED_UNDONE, record->data());
  }
  replaying_ = wasReplaying;
  FreeRecord(record);
}

void Undo::DiscardStep(Step& step, bool changeInEffect) {
  for (size_t i = step.entries.size(); i > 0; --i) DiscardEntry(step.entries[i - 1], changeInEffect);
  step.entries.clear();
}

void Undo::FreeRecord(UndoRecord* record) {
  auto it = records_.find(record);
  if (it == records_.end()) return;
  std::unique_ptr<UndoRecord> owned = std::move(it->second);
  records_.erase(it);
  auto count = liveByOwner_.find(owned->owner);
  if (count != liveByOwner_.end() && --count->second == 0) liveByOwner_.erase(count);
  if (owned->handedOver != nullptr) host_.procs().FreeMemBlock(owned->handedOver);
}

// --- queries of plain records

bool Undo::AnyRecordRefersTo(uint32_t object) {
  auto asks = [object](const Step& step) {
    for (const Entry& entry : step.entries) {
      UndoRecord* record = entry.record;
      if (record == nullptr || record->path != UndoRecord::Path::Plain) continue;
      UndoQuery query{object, 0};
      record->plainProc.proc(record, record->plainProc.procData, TM_UNDO_QUERY, &query);
      if (query.answer != 0) return true;
    }
    return false;
  };
  for (const Step& step : done_) {
    if (asks(step)) return true;
  }
  for (const Step& step : redo_) {
    if (asks(step)) return true;
  }
  return open_ && asks(*open_);
}

void Undo::Census(void* tables) {
  auto counts = [tables](const Step& step) {
    for (const Entry& entry : step.entries) {
      UndoRecord* record = entry.record;
      if (record == nullptr || record->path != UndoRecord::Path::Plain) continue;
      record->plainProc.proc(record, record->plainProc.procData, TM_UNDO_CENSUS, tables);
    }
  };
  for (const Step& step : done_) counts(step);
  for (const Step& step : redo_) counts(step);
  if (open_) counts(*open_);
}

}  // namespace lm::host
