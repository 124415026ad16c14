// The object commands of the host's menus (Edit > Clear, Edit > Duplicate,
// Arrange > Group), each one undo step that the owners of attachments hear
// as the operations they are made of.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::host {

struct Document;

// Deletes the selected objects; an owner of an attachment may keep a member
// (it answers 0 to TM_ATTACHMENT_DELETED), which then stays.
int32_t ClearSelection();
// Copies of the selection above the originals, moved by (h, v), selected;
// the attachments hear every pair of the copy at once.
int32_t DuplicateSelection(Fixed h, Fixed v);
// One group of the selected objects (of one layer), selected.
int32_t GroupSelection();
// Each selected group gives way to its members, which are then selected;
// the owners of the groups' attachments hear each group go. One undo step.
int32_t UngroupSelection();
// Has every selected plug-in object whose owner can convert it converted
// into objects of the host's, one undo step; refused when none could be.
int32_t ConvertSelection();
// The owners of the plug-in objects among `targets` hear that the user gave
// them a pen ink, a fill ink or a stroke (`code`, the object as its value),
// after the host changed their headers.
void TellOwnersOfAttribute(const std::vector<ObjectRef>& targets, uint32_t code);
// Asks the owner of the text chains for the chain check `code`, from the
// document's layer `firstLayer` (counted from 1 over all pages) where the
// code takes one.
void AskForChainCheck(uint32_t code, int32_t firstLayer = 0);
// The owner of the text chains repairs the chains of each frame of the
// document, just read, that names a neighbour which does not name it back.
void AskForOneSidedLinkRepairs(const Document& document);
// Whether any of `objects`, or of their members, is a text object.
bool HoldsText(const std::vector<ObjectRef>& objects);

}  // namespace lm::host
