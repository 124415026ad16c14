// The host's action recording and playback and its parameter descriptors.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sdk/services/action_service.h"

namespace lm {

struct HostProcs;
struct ActionStepRecord;

// One item; `value` holds the item's stored bytes (see descriptor_format.cpp).
struct DescriptorItem {
  uint32_t key;
  uint32_t type;
  std::vector<uint8_t> value;
  friend bool operator==(const DescriptorItem&, const DescriptorItem&) = default;
};

struct ActionDescriptor {
  std::vector<DescriptorItem> items;
};

}  // namespace lm

namespace lm::host {

class Host;
class ActionManager;

// Items of a fill or stroke of a module's kind hold what the kind's owner
// writes of it (TM_ACTION_WRITE_FILL_PARAMS, TM_ACTION_WRITE_PARAMS) as a
// nested descriptor in its stored form, and are read back through the owner
// (descriptor_format.h). Readers are told they are ink and stroke items.
inline constexpr uint32_t kTypeOwnerInk = 0x696e6b70;     // 'inkp'
inline constexpr uint32_t kTypeOwnerStroke = 0x73747270;  // 'strp'

// The stored form of a descriptor, byte-exact and little-endian.
std::vector<uint8_t> SerializeDescriptor(const ActionDescriptor& descriptor);
// Null when the bytes are not a whole descriptor.
std::unique_ptr<ActionDescriptor> ParseDescriptor(std::span<const uint8_t> bytes);
// True when `value` is exactly one stored value of item type `type` (the
// layouts of the descriptor's stored bytes); false for unknown types.
bool IsWholeValue(uint32_t type, std::span<const uint8_t> value);
// The stored bytes of one element of a list ('arry') of `type`; 0 for a type
// no list holds.
uint32_t StoredElementSize(uint32_t type);

// How file specifications become path text and back. The file-system theme
// installs it; without one, only empty specifications can be stored.
struct FileSpecResolver {
  std::function<bool(HostHandle32 spec, std::string& path)> pathOf;
  std::function<HostHandle32(const std::string& path)> specFor;  // 0 on failure
};

// One recorded step, kept with the module that recorded it: steps of one
// owner code can come from different modules.
struct RecordedStep {
  int16_t module = -1;  // for a filter step: the module that offers the filter
  uint32_t ownerCode = 0;
  uint32_t actionId = 0;
  int32_t dialogMode = kStepDialogNone;
  // Played through TM_ACTION_PLAY when `hasData` is false, else through
  // TM_ACTION_PERFORM with `data`.
  std::unique_ptr<ActionDescriptor> descriptor;
  bool hasData = false;
  std::vector<uint8_t> data;
  int32_t objectKind = 0;
  void* object = nullptr;  // named by SetActionObject; session only
};

// A filter run is recorded by the host, not by its module: the step's owner
// is kFilterStepOwner, its action the filter's PiPL id, its module the one
// that offers the filter, and its descriptor what the filter left. The host's
// filters play it back (SetFilterPlayer).
inline constexpr uint32_t kFilterStepOwner = 0x5069504c;  // 'PiPL'
// A palette's selection of an object is recorded by the host: the step's
// owner is kSelectionStepOwner, its action kSelectObjectStep or
// kDeselectObjectStep, its data the object's 32-bit reference; the host
// plays it back itself. The host's commands on the selected objects are
// steps of the same owner: kLockSelectionStep (data 1 locks, 0 unlocks) and
// kPrintableSelectionStep (data 1 printable, 0 not).
inline constexpr uint32_t kSelectionStepOwner = 0x4853656c;  // 'HSel'
inline constexpr uint32_t kSelectObjectStep = 1;
inline constexpr uint32_t kLockSelectionStep = 3;
inline constexpr uint32_t kPrintableSelectionStep = 4;
// A text command a module performed itself and told the host of
// (NotifyTextCommand) is recorded by the host: owner kTextCommandStepOwner,
// action the host's command code, data its 32-bit code; the host's text
// plays it back (SetTextCommandPlayer).
inline constexpr uint32_t kTextCommandStepOwner = 0x48547874;  // 'HTxt'
using TextCommandPlayer = std::function<int32_t(int32_t command)>;
inline constexpr uint32_t kDeselectObjectStep = 2;
// Plays a filter step: the filter's result, or the host's refusal.
using FilterStepPlayer = std::function<int32_t(RecordedStep& step, bool withDialog)>;

// The steps recorded in this run, in the order recorded. They are the action
// manager's own elements wherever they now are (the host's own sequence, or
// the sequence of a set the sequencer put them in), not copies: a step edited
// through the suite is played and written as edited, and one disposed of
// leaves the list.
class StepList {
 public:
  explicit StepList(ActionManager& manager) : manager_(&manager) {}
  size_t size() const;
  bool empty() const { return size() == 0; }
  RecordedStep& operator[](size_t index) const;
  RecordedStep& front() const { return (*this)[0]; }
  RecordedStep& back() const { return (*this)[size() - 1]; }
  // Forgets the run's steps: those only the host holds are freed, those in
  // a set's sequence stay there.
  void clear() const;

  struct iterator {
    const StepList* list;
    size_t index;
    RecordedStep& operator*() const { return (*list)[index]; }
    iterator& operator++() {
      ++index;
      return *this;
    }
    bool operator==(const iterator&) const = default;
  };
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, size()}; }

 private:
  ActionManager* manager_;
};

class Actions {
 public:
  explicit Actions(Host& host);
  ~Actions();
  Actions(const Actions&) = delete;
  Actions& operator=(const Actions&) = delete;

  // Recording, for tests and the command line.
  void StartRecording();
  void StopRecording();
  bool recording() const { return recording_; }
  // True when a step would be recorded now.
  bool IsRecording() const { return recording_ && suspended_ == 0 && playing_ == 0; }
  // A module could not make a step while recording: the recording no longer
  // replays what the user did and stays incomplete until the next one
  // starts. True for the first such step of a recording (the one the user is
  // told of); false when not recording.
  bool MarkIncomplete();
  bool incomplete() const { return incomplete_; }
  StepList steps() const { return StepList(*manager_); }
  void ClearSteps() { steps().clear(); }
  // Plays every step in order, each to the module that recorded it; stops at
  // the first nonzero result and answers it. `withDialogs` lets steps whose
  // dialog is shown show it.
  int32_t Play(bool withDialogs = false);
  // Plays `steps` (the recorded ones or others, such as those of a file) in
  // order in the same way; `stoppedAt` gets the place of the step that
  // answered nonzero.
  int32_t PlaySteps(std::vector<RecordedStep>& steps, bool withDialogs, size_t* stoppedAt = nullptr);
  int32_t PlaySteps(const StepList& steps, bool withDialogs, size_t* stoppedAt = nullptr);
  // Plays one step; answers the module's result (-1 when it is not running).
  int32_t PlayStep(RecordedStep& step, bool withDialogs = false);

  // Makes the step an element of the action manager and offers it to the
  // sequencer ('ActP') as TM_STEP_RECORDED when it runs; a step the sequencer
  // does not take goes into the host's own sequence. Either way it joins the
  // run's steps(), unless the sequencer freed it.
  void Record(RecordedStep step);
  // The sets, sequences and steps of the "QZX Action Manager Suite".
  ActionManager& manager() { return *manager_; }
  void Suspend() { ++suspended_; }
  void Resume() {
    if (suspended_ > 0) --suspended_;
  }
  bool collecting() const { return collecting_; }
  void SetCollecting(bool collecting) { collecting_ = collecting; }
  bool playing() const { return playing_ > 0; }
  // Set once TM_APPLICATION_CLOSING went out and no listener cancelled.
  bool closed() const { return closed_; }
  void SetClosed() { closed_ = true; }

  void SetFileSpecResolver(FileSpecResolver resolver) { resolver_ = std::move(resolver); }
  void SetFilterPlayer(FilterStepPlayer player) { filterPlayer_ = std::move(player); }
  void SetTextCommandPlayer(TextCommandPlayer player) { textCommandPlayer_ = std::move(player); }
  const FileSpecResolver& resolver() const { return resolver_; }

  // A played step (the sequencer's Stop step) asks the replay in progress to
  // end after it; PlaySteps then answers 0 with the later steps not played.
  void RequestEndOfPlayback() { endRequested_ = true; }
  // A module plays several steps as one playback (a sequence): from the
  // beginning to its end nothing is recorded, neither the played steps nor
  // what the module does between them. Playbacks nest; an end without a
  // beginning answers false.
  void BeginPlayback() {
    ++playing_;
    ++playbacks_;
  }
  bool EndPlayback() {
    if (playbacks_ == 0) return false;
    --playbacks_;
    --playing_;
    return true;
  }

 private:
  template <typename List>
  int32_t PlayList(List& steps, bool withDialogs, size_t* stoppedAt);
  int32_t PlaySelectionStep(const RecordedStep& step);

  Host& host_;
  ActionService service_{};
  bool recording_ = false;
  bool incomplete_ = false;
  int suspended_ = 0;
  int playing_ = 0;
  bool collecting_ = false;
  bool closed_ = false;
  std::unique_ptr<ActionManager> manager_;
  FileSpecResolver resolver_;
  FilterStepPlayer filterPlayer_;
  TextCommandPlayer textCommandPlayer_;
  bool endRequested_ = false;
  int playbacks_ = 0;
};

// The service members, by theme (actions_service.cpp, descriptor_writer.cpp,
// descriptor_reader.cpp).
void FillActionService(ActionService& service);
void FillDescriptorWriter(ActionService& service);
void FillDescriptorReader(ActionService& service);
// Step descriptions and their display lines (step_description.cpp).
void FillStepDescription(ActionService& service);
// The recording of a palette's object selection (selection_steps.cpp).
void InstallSelectionStepProcs(HostProcs& procs);
// Plays a lock or printability step of the selection (selection_steps.cpp).
int32_t PlaySelectionCommand(uint32_t actionId, int32_t value);

}  // namespace lm::host
