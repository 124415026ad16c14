#include "editing_commands.h"

#include <cstdio>
#include <cstring>

#include "item_refs.h"
#include "name_dialogs.h"
#include "outline_state.h"
#include "registry.h"
#include "row_table.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"
#include "structure.h"

namespace lm::sequencer {
namespace {

void SelectNew(DialogWindow* palette, const ItemPath& path) {
  EnsureOutlineNode(palette, path);
  ClearSelection(palette);
  SelectPath(palette, path);
  RebuildRows(palette);
  Host().UpdateDialogItem(palette, kListItem);
}

}  // namespace

int32_t NewSetCommand(DialogWindow* palette) {
  char name[256] = {};
  std::snprintf(name, sizeof name, "%s", ToolString().FromResource(kStrNewSetName).Text());
  uint32_t ok = 0;
  RunSetNameDialog(name, &ok);
  if (ok != 1) return kUserCancelled;
  uint32_t position = 1;
  if (CountSelected(palette) > 0) {
    ItemPath first{};
    ItemRef ref{};
    int32_t status = GetSelectedPath(palette, 0, &first);
    if (status == 0) status = MakeItemRef(&ref, first);
    if (status != 0) return status;
    position = uint32_t(S().CountSets()) + 1;
  }
  Set set = nullptr;
  if (const int32_t status = CreateSetAt(position, &set); status != 0) return status;
  if (const int32_t status = S().SetSetName(set, name); status != 0) {
    // No unnamed set is left behind.
    DeleteSet(set);
    RowsChanged(palette);
    return status;
  }
  SelectNew(palette, ItemPath{position, 0, 0, 0, 0});
  return 0;
}

int32_t NewSequenceCommand(DialogWindow* palette) {
  if (CountSelected(palette) == 0) {
    if (const int32_t status = NewSetCommand(palette); status != 0) return status;
  }
  ItemPath first{};
  if (GetSelectedPath(palette, 0, &first) != 0) return kUserCancelled;
  UserSequenceSettings settings{};
  std::snprintf(settings.name, sizeof settings.name, "%s", ToolString().FromResource(kStrNewSequenceName).Text());
  settings.setIndex = first.set;
  uint32_t ok = 0;
  RunUserSequenceDialog(&settings, &ok);
  if (ok != 1) return kUserCancelled;
  ItemRef ref{};
  if (const int32_t status = MakeItemRef(&ref, ItemPath{settings.setIndex, 0, 0, 0, 0}); status != 0) return status;
  const uint32_t position = uint32_t(S().CountSequences(ref.set)) + 1;
  Sequence sequence = nullptr;
  if (const int32_t status = CreateSequenceAt(ref.set, position, &sequence); status != 0) return status;
  if (const int32_t status = S().SetSequenceName(sequence, settings.name); status != 0) {
    DetachSequence(sequence, ref.set, nullptr);
    S().DisposeSequence(sequence);
    RowsChanged(palette);
    return status;
  }
  SetRegistryEntry(ref.set, 1, nullptr);
  uint32_t setPosition = 0;
  if (const int32_t status = FindSetIndex(ref.set, &setPosition); status != 0) return status;
  SelectNew(palette, ItemPath{setPosition, position, 0, 0, 0});
  return 0;
}

}  // namespace lm::sequencer

namespace lm::sequencer {

int32_t RenameSet(DialogWindow* palette, Set set) {
  char name[256] = {};
  S().GetSetName(set, 255, name);
  uint32_t ok = 0;
  RunSetNameDialog(name, &ok);
  if (ok != 1) return kUserCancelled;
  const int32_t status = S().SetSetName(set, name);
  RowsChanged(palette);
  return status;
}

int32_t EditSequence(DialogWindow* palette, const ItemRef& ref, const ItemPath& path) {
  UserSequenceSettings settings{};
  S().GetSequenceName(ref.sequence, 255, settings.name);
  settings.setIndex = path.set;
  uint32_t ok = 0;
  RunUserSequenceDialog(&settings, &ok);
  if (ok != 1) return kUserCancelled;
  int32_t status = S().SetSequenceName(ref.sequence, settings.name);
  if (status == 0) SetRegistryEntry(ref.set, 1, nullptr);
  Set to = settings.setIndex != path.set ? S().GetSetAt(settings.setIndex) : nullptr;
  // A sequence given another set goes to that set's end.
  if (status == 0 && to != nullptr) {
    RemoveOutlineNode(palette, path);
    status = MoveSequenceTo(ref.sequence, ref.set, to, uint32_t(S().CountSequences(to)) + 1);
    uint32_t position = 0;
    if (status == 0 && FindSequenceIndex(ref.sequence, to, &position) == 0)
      AddSequenceNodes(palette, ItemPath{settings.setIndex, position, 0, 0, 0}, ref.sequence);
  }
  RowsChanged(palette);
  return status;
}

}  // namespace lm::sequencer
