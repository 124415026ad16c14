// The host's undo history: steps of undo records and saved object states,
// with a redo list, a depth, and the records' owners counted.
//
// A step is built between the outermost BeginUndoGroup / BeginUndoStep and
// its end; a record posted outside any group is a step of its own. Undoing
// runs a step's entries from last to first, redoing from first to last. A
// record leaves the history when the depth pushes its step out, when a new
// step clears the redo list, when its group is cancelled, or when the tools
// quit; its procedure is then told whether its change was in effect.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdk/procs/undo_types.h"
#include "sdk/services/undo_service.h"

namespace lm::host {

class Host;

// A saved object state of SaveUndoState, kept by the theme that owns the
// objects. `Discard` is told whether the state's change is in effect.
class UndoState {
 public:
  virtual ~UndoState() = default;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual void Discard(bool changeInEffect) = 0;
};
// Saves the state of the objects of `list` (null: the selection) before a
// change of `kind`; null when there is nothing to keep.
using UndoStateSaver = std::function<std::unique_ptr<UndoState>(int16_t kind, ObjectList* list)>;

inline constexpr size_t kDefaultUndoDepth = 32;

class Undo {
 public:
  explicit Undo(Host& host);
  ~Undo();
  Undo(const Undo&) = delete;
  Undo& operator=(const Undo&) = delete;

  // --- the history, for the host's commands and tests
  bool CanUndo() const { return !done_.empty() && !InGroup(); }
  bool CanRedo() const { return !redo_.empty() && !InGroup(); }
  // Takes the last step back / puts the last undone step in effect again.
  // 0 when done (the first error of a procedure otherwise), -1 when there is
  // no such step or a group is open.
  int32_t UndoStep();
  int32_t RedoStep();
  // The texts of the step UndoStep / RedoStep would run ("" when none).
  std::string UndoText() const;
  std::string RedoText() const;
  size_t UndoStepCount() const { return done_.size(); }
  size_t RedoStepCount() const { return redo_.size(); }
  // Counts every change the history was given, so that a caller can tell
  // whether anything was kept while it worked.
  uint64_t entriesAdded() const { return entriesAdded_; }
  // How many steps can be undone; older steps are dropped.
  void SetDepth(size_t depth);
  size_t depth() const { return depth_; }
  // Drops the redo list.
  void DiscardRedo();
  // Drops every step (and an open group) while the tools can still be told.
  void Clear();
  bool InGroup() const { return !groupStarts_.empty(); }
  // The step being made (the open group), else the last one done; 0 when
  // there is none (also while a step is undone or redone). A step keeps its
  // id through undo and redo.
  uint32_t CurrentStepId() const;
  // Opens step `id` again as the open group when it is the last one done
  // and no group is open, so that what follows until the group ends joins
  // it; false (nothing opened) otherwise.
  bool ReopenStep(uint32_t id);
  // How many groups are open, the innermost counted last.
  size_t GroupDepth() const { return groupStarts_.size(); }

  // --- records
  // Records that exist (made, in the history, or not yet discarded), by owner.
  size_t LiveRecords() const { return records_.size(); }
  size_t LiveRecords(uint32_t owner) const;
  // Asks every plain record of the history whether it refers to `object`.
  bool AnyRecordRefersTo(uint32_t object);
  // Sends TM_UNDO_CENSUS with `tables` to every plain record of the history.
  void Census(void* tables);

  // --- object changes (the selection theme shows and hides its feedback)
  bool inObjectChanges() const { return objectChanges_; }
  int32_t objectChangeCount() const { return objectChangeCount_; }

  void SetStateSaver(UndoStateSaver saver) { saver_ = std::move(saver); }

  // --- the operations behind HostProcs and UndoService
  int32_t BeginGroup();
  int32_t EndGroup(int32_t status);
  int32_t SetTexts(const char* undoText, const char* redoText);
  UndoRecord* NewServiceRecord(UndoServiceProc proc, uint32_t size, uint32_t owner);
  UndoRecord* NewPlainRecord(const UndoProcHandle& proc, uint32_t owner);
  bool IsLive(UndoRecord* record) const;
  void* Data(UndoRecord* record);
  uint32_t DataSize(UndoRecord* record);
  bool Resize(UndoRecord* record, uint32_t size);
  void Lock(UndoRecord* record);
  void Unlock(UndoRecord* record);
  void HandOver(UndoRecord* record, MemBlock block);
  // Plain path: 0 when the record is in the history; otherwise the caller
  // keeps it (to discard it).
  int32_t Post(UndoRecord* record);
  // Service path: status 0 puts the record into the history; otherwise, or
  // when nothing is recorded, the record is dropped and told.
  int32_t PostWithStatus(UndoRecord* record, int32_t status);
  // A record the caller gives up: unposted records are freed silently,
  // records of the history leave it and are told.
  void Discard(UndoRecord* record);
  int32_t SaveState(int16_t kind, ObjectList* list);
  // Puts a state that the theme owning the objects saved itself into the
  // history, as SaveState does; nothing while recording is off.
  int32_t AddState(std::unique_ptr<UndoState> state);
  // False while undo replays or the host globals turn recording off: a
  // change made then is not taken into the history.
  bool recording() const;
  void BeginObjectChanges();
  void EndObjectChanges();

 private:
  struct Entry {
    UndoRecord* record = nullptr;  // or
    std::unique_ptr<UndoState> state;
  };
  struct Step {
    std::string undoText, redoText;
    bool named = false;
    uint32_t id = 0;
    std::vector<Entry> entries;
  };

  void AddEntry(Entry entry);
  void Commit(Step step);
  void RunUndo(Entry& entry, int32_t& status);
  void RunRedo(Entry& entry, int32_t& status);
  void DiscardEntry(Entry& entry, bool changeInEffect);
  void DiscardStep(Step& step, bool changeInEffect);
  void FreeRecord(UndoRecord* record);
  int32_t Replay(bool undo);

  Host& host_;
  std::unordered_map<UndoRecord*, std::unique_ptr<UndoRecord>> records_;
  std::map<uint32_t, size_t> liveByOwner_;
  std::optional<Step> open_;
  uint64_t entriesAdded_ = 0;
  uint32_t lastStepId_ = 0;
  std::vector<size_t> groupStarts_;  // entry index where each open group began
  std::deque<Step> done_;            // oldest first
  std::vector<Step> redo_;           // the next to redo last
  std::optional<std::pair<std::string, std::string>> pendingTexts_;
  size_t depth_ = kDefaultUndoDepth;
  bool replaying_ = false;
  bool objectChanges_ = false;
  int32_t objectChangeCount_ = 0;
  UndoStateSaver saver_;
};

}  // namespace lm::host
