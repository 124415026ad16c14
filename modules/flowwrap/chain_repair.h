// Chain repair and frame creation, as the text flow calls them. A chain
// lives in three places that repair keeps in step: the link data of each
// frame's shape block (previous, next, and the reference the frame knows
// itself by), the chain attachment ('TexU', key 1) of its frames, and the
// host's object link. Copies of frames still name their originals by that
// self reference, which is how a repair finds the copies of one chain.
#pragma once

#include <cstdint>

#include "flow_chain.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/sdk.h"

namespace lm::flowwrap {

// Collects and repairs the chains of copied frames on every layer from
// `firstLayer` on, twice in a row.
void CheckAllChains(int16_t firstLayer);
// Collects and repairs the chains that involve one object.
void CheckChainsOf(ObjectRef object);
void CutChainFromEnd(ObjectRef last, int32_t amount);
void DistributeText(int32_t target, int32_t newLength, int32_t oldLength);
// A frame of a chain is deleted (the attachment event naming it): its text
// moves on, its neighbours are linked to each other, all undoably.
void RepairChainMembers(const AttachmentEvent& event);

// The pieces of a repair, in the order a check uses them: the chain list is
// made, every object of interest collected (a group member by member; with
// `copiesOnly` only frames that are not their own self reference), and the
// collected chains repaired, which disposes of the list.
void CollectChainItems(ItemList* list, ObjectRef object, int16_t copiesOnly);
void RepairCollectedChains(ItemList* list);

// A linked frame's previous, next and self (the frame itself) are rewritten;
// `flags` -1 clears its flow flags, 0 keeps them, any other value sets them.
void SetFrameLinks(const PrevNext& links, ObjectRef object, int32_t flags);
// The frame stops being a frame of any chain: its block loses the link kind,
// its link data is cleared and its 'TexU' tag removed.
void ClearLinkOf(ObjectRef object);
// A drop cap whose characters no longer make a style run of their own is switched off.
void ClearStaleDropCap(ObjectRef object);

// The record takes the paragraph format at the end of `from`'s text as the
// format of its insertion point.
void TakeLastParagraphFormat(TextRecord** record, ObjectRef from);
// Marks the frame as one the module manages ('TexU', selector 32), or clears the mark.
void TagFrame(ObjectRef object, bool on);

// The text rectangle (grown by a point on each side) is drawn again.
void InvalidateTextRect(const Rect16* rect);

}  // namespace lm::flowwrap
