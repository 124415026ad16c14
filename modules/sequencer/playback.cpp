#include "playback.h"

#include <cmath>
#include <string>

#include "outline_state.h"
#include "palette_state.h"
#include "row_table.h"
#include "sdk/services/action_service.h"
#include "sdk/services/undo_service.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"
#include "step_description.h"
#include "structure.h"

namespace lm::sequencer {
namespace {

uint16_t gStopPosition = 0;

bool Stopped(DialogWindow* palette) {
  PaletteState* state = GetPaletteState(palette);
  if (state != nullptr && StopRequested()) state->stopRequested = 1;
  return StopRequested() || (state != nullptr && state->stopRequested != 0);
}

void ClearStop(DialogWindow* palette) {
  SetStopRequested(false);
  if (PaletteState* state = GetPaletteState(palette)) state->stopRequested = 0;
}

void RedrawPlayButton(DialogWindow* palette) {
  if (palette == nullptr) return;
  Host().InvalidateDialogItem(palette, kPlayButton);
  Host().UpdateDialogItem(palette, kPlayButton);
}

// Shows the row as being played while it plays, unless it was selected.
class PlayingMark {
 public:
  PlayingMark(DialogWindow* palette, const ItemPath& path) : palette_(palette) {
    if (palette_ == nullptr || FindRowOfPath(palette_, path, &row_) != 0) return;
    SequenceRow record{};
    if (GetRow(palette_, row_, &record) != 0 || !ItemPathEquals(record.path, path) || record.selected != 0) return;
    MarkRowSelected(palette_, row_);
    marked_ = true;
  }
  ~PlayingMark() {
    if (marked_) MarkRowUnselected(palette_, row_);
  }
  PlayingMark(const PlayingMark&) = delete;
  PlayingMark& operator=(const PlayingMark&) = delete;

 private:
  DialogWindow* palette_;
  uint32_t row_ = 0;
  bool marked_ = false;
};

void Feedback(DialogWindow* palette) {
  const PaletteState* state = GetPaletteState(palette);
  if (state == nullptr) return;
  if (state->feedbackMode == kFeedbackRefresh || state->feedbackMode == kFeedbackPause) Host().RedrawNow();
  if (state->feedbackMode == kFeedbackPause) WaitSeconds(double(state->pauseSeconds));
}

bool IsUpdatingSettings() { return Services().action->IsCollectingParameters() != 0; }

int32_t PlayStepRow(DialogWindow* palette, const ItemPath& path, Step step) {
  if (S().IsStepEnabled(step) == 0) return 0;
  PlayingMark mark(palette, path);
  // While the host updates the steps' settings a replay may change the
  // step's parameters: its item rows are made again, open where they were.
  const bool updating = palette != nullptr && IsUpdatingSettings();
  ItemStateList states;
  if (updating) SaveItemStates(palette, &states, step, path);
  const int32_t status = S().PlayStep(step);
  if (status == 0) Feedback(palette);
  if (status == 0 && updating) {
    RemoveOutlineNode(palette, path);
    AddStepNodes(palette, path, step);
    RestoreItemStates(palette, &states, step, path);
    ReleaseDescriptionCache();
    RebuildRows(palette);
  }
  return status;
}

// One undo group named for the sequence; `steps` plays inside it.
template <typename Steps>
int32_t InUndoGroup(Steps steps) {
  UndoService& undo = *Services().undo;
  if (const int32_t status = undo.BeginUndoGroup(); status != 0) return status;
  const int32_t status = steps();
  if (status == 0) {
    const std::string undoText = ToolString().FromResource(kStrUndoSequence).Text();
    const std::string redoText = ToolString().FromResource(kStrRedoSequence).Text();
    undo.SetUndoText(undoText.c_str(), redoText.c_str());
  }
  return undo.EndUndoGroup(status);
}

int32_t PlaySequenceRow(DialogWindow* palette, const ItemPath& path, const ItemRef& ref) {
  uint32_t enabled = kStateNone;
  GetSequenceEnableState(ref.sequence, &enabled);
  if (enabled != kStateAllOn && enabled != kStateMixed) return 0;
  PlayingMark mark(palette, path);
  return InUndoGroup([&] {
    ActionService& actions = *Services().action;
    const uint32_t steps = uint32_t(S().CountSteps(ref.sequence));
    const bool begun = actions.BeginPlayback() == 0;
    for (uint32_t i = 1; begun && i <= steps && !Stopped(palette); ++i) {
      // A step that fails ends its sequence only; the playback's end is the
      // sequence's status, so the rest of the selection goes on.
      if (PlayRow(palette, ItemPath{path.set, path.sequence, i, 0, 0}) != 0) break;
      if (Stopped(palette) && i < steps) gStopPosition = uint16_t(i);
    }
    return actions.EndPlayback();
  });
}

int32_t PlaySetRow(DialogWindow* palette, const ItemPath& path, const ItemRef& ref) {
  uint32_t enabled = kStateNone;
  GetSetEnableState(ref.set, &enabled);
  if (enabled != kStateAllOn && enabled != kStateMixed) return 0;
  PlayingMark mark(palette, path);
  int32_t status = 0;
  const uint32_t sequences = uint32_t(S().CountSequences(ref.set));
  for (uint32_t i = 1; i <= sequences && status == 0 && !Stopped(palette); ++i) {
    status = PlayRow(palette, ItemPath{path.set, i, 0, 0, 0});
    if (status == 0 && Stopped(palette)) gStopPosition = uint16_t(i);
  }
  return status;
}

// After a stop the step after it is selected, so that Play goes on from there.
void SelectAfterStop(DialogWindow* palette, const ItemPath& played) {
  ClearSelection(palette);
  ItemPath sequence = played;
  sequence.step = 0;
  uint32_t row = 0;
  if (FindRowOfPath(palette, sequence, &row) == 0) MarkRowUnselected(palette, row);
  ItemPath next = played;
  next.step = gStopPosition + 1 + played.step;
  if (FindRowOfPath(palette, next, &row) == 0) MarkRowSelected(palette, row);
  SelectPath(palette, next);
}

}  // namespace

uint16_t StopPosition() { return gStopPosition; }

void WaitSeconds(double seconds) {
  const double start = Host().GetTimeSeconds();
  for (double passed = 0; passed < seconds; passed = Host().GetTimeSeconds() - start) {
    // The host's clock moves on by what is asked for (a script's clock at once).
    Host().WaitMilliseconds(uint32_t(std::ceil((seconds - passed) * 1000.0)));
  }
}

int32_t PlayRow(DialogWindow* palette, const ItemPath& path) {
  if (Suite() == nullptr || Stopped(palette)) return 0;
  ItemRef ref{};
  if (const int32_t status = MakeItemRef(&ref, path); status != 0) return status;
  const uint32_t level = GetPathDepth(&path) + 1;
  // A path whose set, sequence or step is not there plays nothing.
  if (level <= LevelStep && GetItemLevel(ref) != level) return kNotFound;
  switch (level) {
    case LevelSet: return PlaySetRow(palette, path, ref);
    case LevelSequence: return PlaySequenceRow(palette, path, ref);
    case LevelStep: return PlayStepRow(palette, path, ref.step);
    default: return 0;
  }
}

int32_t PlaySelection(DialogWindow* palette) {
  PaletteState* state = GetPaletteState(palette);
  if (state == nullptr || Suite() == nullptr) return kNotFound;
  const bool stoppedBefore = Stopped(palette);
  state->activity = kActivityPlaying;
  RedrawPlayButton(palette);
  RecordArray<ItemPath> paths;
  RecordArray<ItemRef> refs;
  int32_t status = CopySelection(palette, &paths);
  if (status == 0) status = MakeItemRefs(&refs, paths);
  if (status == 0 && paths.size() == 1 && GetPathDepth(&paths[0]) + 1 == LevelStep) {
    const uint32_t steps = uint32_t(S().CountSteps(refs[0].sequence));
    for (uint32_t k = paths[0].step + 1; k <= steps; ++k)
      paths.push_back(ItemPath{paths[0].set, paths[0].sequence, k, 0, 0});
  }
  gStopPosition = 0;
  for (size_t i = 0; i < paths.size() && status == 0 && !stoppedBefore; ++i) {
    status = PlayRow(palette, paths[i]);
    if (status == 0 && Stopped(palette)) {
      SelectAfterStop(palette, paths[i]);
      break;
    }
  }
  // Whatever happened, the palette is idle again and the stop forgotten.
  ClearStop(palette);
  state->activity = kActivityIdle;
  RedrawPlayButton(palette);
  RebuildRows(palette);
  return status;
}

int32_t PlayButtonSequence(Sequence sequence) {
  if (Suite() == nullptr || sequence == nullptr) return kNotFound;
  return InUndoGroup([&] {
    int32_t status = 0;
    const uint32_t steps = uint32_t(S().CountSteps(sequence));
    for (uint32_t i = 1; i <= steps; ++i) status = S().PlayStep(S().GetStepAt(sequence, i));
    // Button Mode plays through Stop steps; their request is not kept for the next Play.
    SetStopRequested(false);
    return status;
  });
}

int32_t PlayStepShowingDialog(DialogWindow* palette, Step step, const ItemPath& path) {
  if (Suite() == nullptr || step == nullptr) return kNotFound;
  const bool hidden = S().GetStepDialogMode(step) == kStepDialogHidden;
  if (hidden) S().SetStepDialogMode(step, kStepDialogShown);
  const int32_t status = PlayRow(palette, path);
  if (status == 0 && hidden) S().SetStepDialogMode(step, kStepDialogHidden);
  if (status == 0) RebuildRows(palette);
  return status;
}

}  // namespace lm::sequencer
