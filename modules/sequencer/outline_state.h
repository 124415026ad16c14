// The palette's outline kept in step with the model: a set's node alone
// until its first expansion, then its sequences, steps and the steps'
// displayed parameter items and lines; expand states set by path.
#pragma once

#include <cstdint>

#include "item_refs.h"
#include "sdk/procs/ui_types.h"

namespace lm::sequencer {

class OutlineNode;

// Sets the node's state; a set opened for the first time gets its content.
// A set whose content failed half-way is built again at its next opening.
int32_t SetExpandState(DialogWindow* dialog, const ItemPath& path, uint32_t state);
// Makes the node of the path (a step's node from the step) and inserts it.
int32_t EnsureOutlineNode(DialogWindow* dialog, const ItemPath& path);
// A set's node whose sequences are made on its first expansion.
int32_t AddSetNode(DialogWindow* dialog, const ItemPath& path);
// The node of a copied set: a copy of the node at `from`, its open and
// closed rows as they are, put in at `to`; a set without a node gets a new one.
int32_t CopySetNode(DialogWindow* dialog, const ItemPath& from, const ItemPath& to);
int32_t AddSequenceNodes(DialogWindow* dialog, const ItemPath& path, Sequence sequence);
// The step's node and those of its displayed items and their lines.
int32_t AddStepNodes(DialogWindow* dialog, const ItemPath& path, Step step);
int32_t RemoveOutlineNode(DialogWindow* dialog, const ItemPath& path);
// A node taken out with its subtree (its open rows), null when there is
// none, and put in at another path; a node with no place there is freed.
OutlineNode* TakeOutlineNode(DialogWindow* dialog, const ItemPath& path);
void PlaceOutlineNode(DialogWindow* dialog, const ItemPath& path, OutlineNode* node);
// The expand states of a step's items, kept by key and type across a replay
// that may change its parameters.
struct ItemState {
  uint32_t key, type, state;
};
struct ItemStateList {
  uint32_t stepState = 0;
  RecordArray<ItemState> items;
};
int32_t SaveItemStates(DialogWindow* dialog, ItemStateList* list, Step step, const ItemPath& path);
// Each item takes the first saved state of its key and type, which is used
// up; new items and those whose type changed keep theirs.
int32_t RestoreItemStates(DialogWindow* dialog, ItemStateList* list, Step step, const ItemPath& path);
// Writes the outline's stream into preference block ('ActP', 110).
int32_t SaveOutlineState(DialogWindow* dialog);

}  // namespace lm::sequencer
