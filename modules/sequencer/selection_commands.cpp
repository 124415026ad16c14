#include "selection_commands.h"

#include <string>

#include "item_refs.h"
#include "outline_state.h"
#include "palette_state.h"
#include "recording.h"
#include "registry.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"
#include "structure.h"

namespace lm::sequencer {
namespace {

constexpr int32_t kHostOk = 10004, kHostCancel = 10003;

bool Asked(uint32_t message, const char* ok, const char* cancel) {
  const std::string text = ToolString().FromResource(message).Text();
  const std::string yes = ok, no = cancel;
  return Host().ShowAlert(text.c_str(), yes.c_str(), no.c_str(), "") == 1;
}

bool RecordsInto(DialogWindow* palette, const ItemRef& ref) {
  const PaletteState* state = GetPaletteState(palette);
  if (state == nullptr || S().IsRecording() == 0) return false;
  return ref.sequence != nullptr ? state->target.sequence == ref.sequence : state->target.set == ref.set;
}

int32_t DeleteItem(DialogWindow* palette, const ItemRef& ref, ItemLevel level) {
  ItemPath path{};
  if (const int32_t status = MakeItemPath(ref, &path); status != 0) return status;
  if ((level == LevelSet || level == LevelSequence) && RecordsInto(palette, ref)) StopRecordingCommand(palette);
  int32_t status = kNotFound;
  if (level == LevelSet) {
    RemoveRegistryEntry(ref.set);
    status = DeleteSet(ref.set);
  } else if (level == LevelSequence) {
    status = DeleteSequence(ref.sequence, ref.set);
  } else if (level == LevelStep) {
    status = DeleteStep(ref.step, ref.sequence);
  }
  // A node of a set never opened has no place in the outline: nothing to remove.
  if (status == 0) RemoveOutlineNode(palette, path);
  return status;
}

}  // namespace

int32_t DeleteSelectionCommand(DialogWindow* palette) {
  RecordArray<ItemRef> refs;
  if (const int32_t status = GetSelectedRefs(palette, &refs); status != 0) return status;
  if (GetCommonLevel(refs) == LevelNone) return kNotFound;
  const std::string ok = ToolString().FromResource(kHostOk).Text();
  const std::string cancel = ToolString().FromResource(kHostCancel).Text();
  if (!Asked(kStrDeleteQuestion, ok.c_str(), cancel.c_str())) return kUserCancelled;
  return DeleteSelection(palette);
}

int32_t DeleteSelection(DialogWindow* palette) {
  RecordArray<ItemRef> refs;
  if (const int32_t status = GetSelectedRefs(palette, &refs); status != 0) return status;
  const ItemLevel level = GetCommonLevel(refs);
  if (level != LevelSet && level != LevelSequence && level != LevelStep) return kNotFound;
  ClearSelection(palette);
  int32_t status = 0;
  // Positions are found again from the references for every item.
  for (size_t i = 0; i < refs.size() && status == 0; ++i) status = DeleteItem(palette, refs[i], level);
  RowsChanged(palette);
  return status;
}

int32_t ClearAllCommand(DialogWindow* palette) {
  const auto sets = uint32_t(S().CountSets());
  if (sets == 0) return 0;
  const std::string ok = ToolString().FromResource(kStrOk).Text();
  const std::string cancel = ToolString().FromResource(kStrCancel).Text();
  if (!Asked(kStrClearAllQuestion, ok.c_str(), cancel.c_str())) return kUserCancelled;
  ClearSelection(palette);
  for (uint32_t i = 1; i <= sets; ++i) SelectPath(palette, ItemPath{i, 0, 0, 0, 0});
  return DeleteSelection(palette);
}

void AddItemNodes(DialogWindow* palette, const ItemPath& path, const ItemRef& item) {
  switch (GetItemLevel(item)) {
    case LevelSet: AddSetNode(palette, path); break;
    case LevelSequence: AddSequenceNodes(palette, path, item.sequence); break;
    case LevelStep: AddStepNodes(palette, path, item.step); break;
    default: break;
  }
}

int32_t CopyItems(DialogWindow* palette, const RecordArray<ItemRef>& items, const ItemRef& parent, uint32_t position,
                  RecordArray<ItemPath>* copies) {
  int32_t status = 0;
  for (size_t i = 0; i < items.size() && status == 0; ++i, ++position) {
    const ItemRef& item = items[i];
    ItemRef made = parent;
    // The source's place in the outline, before the copy shifts it.
    ItemPath source{};
    const bool placed = MakeItemPath(item, &source) == 0;
    switch (GetItemLevel(item)) {
      case LevelSet: status = DuplicateSetTo(item.set, position, &made.set); break;
      case LevelSequence:
        status = DuplicateSequenceTo(item.sequence, parent.set, position, &made.sequence);
        if (status == 0) SetRegistryEntry(parent.set, 1, nullptr);
        break;
      case LevelStep:
        status = DuplicateStepTo(item.step, parent.sequence, position, &made.step);
        if (status == 0) SetRegistryEntry(parent.set, 1, nullptr);
        break;
      default: status = kNotFound; break;
    }
    ItemPath path{};
    if (status == 0) status = MakeItemPath(made, &path);
    if (status != 0) break;
    if (GetItemLevel(made) == LevelSet && placed) {
      CopySetNode(palette, source, path);
    } else {
      AddItemNodes(palette, path, made);
    }
    copies->push_back(path);
  }
  return status;
}

int32_t DuplicateCommand(DialogWindow* palette) {
  RecordArray<ItemRef> refs;
  if (const int32_t status = GetSelectedRefs(palette, &refs); status != 0) return status;
  const ItemLevel level = GetCommonLevel(refs);
  if (level != LevelSet && level != LevelSequence && level != LevelStep) return kNotFound;
  RecordArray<ItemPath> copies;
  int32_t status = 0;
  for (size_t i = 0; i < refs.size() && status == 0; ++i) {
    ItemRef parent{};
    GetParentRef(refs[i], &parent);
    const int32_t siblings = level == LevelSet        ? S().CountSets()
                             : level == LevelSequence ? S().CountSequences(parent.set)
                                                      : S().CountSteps(parent.sequence);
    status = CopyItems(palette, RecordArray<ItemRef>{refs[i]}, parent, uint32_t(siblings) + 1, &copies);
  }
  ClearSelection(palette);
  for (const ItemPath& copy : copies) SelectPath(palette, copy);
  RowsChanged(palette);
  return status;
}

namespace {

// A row's new state applied to its set's, sequence's or own steps; the rows
// are rebuilt when it all went well.
template <typename OnSet, typename OnSequence, typename OnStep>
int32_t ApplyToRow(DialogWindow* palette, const ItemRef& ref, OnSet onSet, OnSequence onSequence, OnStep onStep) {
  int32_t status = kNotFound;
  switch (GetItemLevel(ref)) {
    case LevelSet: status = onSet(ref.set); break;
    case LevelSequence: status = onSequence(ref.sequence); break;
    case LevelStep: status = onStep(ref.step); break;
    default: break;
  }
  if (status == 0) RowsChanged(palette);
  return status;
}

}  // namespace

int32_t ToggleDialogState(DialogWindow* palette, const SequenceRow& row) {
  if (row.dialogState == kStateNone) return 0;
  const int32_t mode = row.dialogState == kStateAllOff ? kStepDialogShown : kStepDialogHidden;
  return ApplyToRow(
      palette, row.ref, [&](Set set) { return SetSetDialogMode(set, mode); },
      [&](Sequence sequence) { return SetSequenceDialogMode(sequence, mode); },
      [&](Step step) { return S().SetStepDialogMode(step, mode); });
}

int32_t ToggleEnabledState(DialogWindow* palette, const SequenceRow& row) {
  if (row.enableState == kStateNone) return 0;
  const uint32_t state = row.enableState == kStateAllOff ? kStateAllOn : kStateAllOff;
  return ApplyToRow(
      palette, row.ref, [&](Set set) { return SetSetEnableState(set, state); },
      [&](Sequence sequence) { return SetSequenceEnableState(sequence, state); },
      [&](Step step) { return SetStepEnableState(step, state); });
}

}  // namespace lm::sequencer
