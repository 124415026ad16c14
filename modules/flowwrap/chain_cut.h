// Cutting a chain after a frame (the Text Unlink tool): the frames after it
// become a chain of their own, emptied, while the first part keeps all the
// text with a new holder off the page; one undo step joins the two again.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// A linked text frame whose next frame is not the last one of its chain
// (the holder), or a curve text whose chain goes on two objects further.
bool CanUnlink(ObjectRef object);
// Cuts the chain after the frame; 0, or nonzero when nothing was cut.
int32_t UnlinkAfter(ObjectRef frame);
// The frames after `frame`, in chain order; each met once.
std::vector<ObjectRef> FramesAfter(ObjectRef frame);
// A chain attachment ('TexU', key 1) of the head and every frame after it.
void RebuildChainAttachment(ObjectRef head);
// Pulls the text of every frame after `frame` back into it, as far as its
// capacity allows.
void PullChainInto(ObjectRef frame);

uint8_t UnlinkUndoProc(UndoRecord* record, void* word, uint32_t code, void* data);

}  // namespace lm::flowwrap
