// The chains of linked text frames: linking a text record into a chain,
// reading a frame's links (a text frame's TextLinkData, or a chained curve
// text's links), the walks along a chain, and the text information of a
// frame wherever its text is open. Every walk stops at a frame it met
// before, so a damaged chain never loops.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// Makes the record's text one frame of a chain: its shape block gets the
// link data `initial` (its self reference set to `object`). 0, or -108 when
// the block cannot be made.
int16_t LinkTextRecord(TextRecord* record, ObjectRef object, const TextLinkData* initial);

// The link data of the frame `object`: of a linked text object, or what the
// Curve Flow suite gives for a chained curve text. False when there is none.
bool GetLinkDataOf(ObjectRef object, TextLinkData* link);
// The first frame of the object's chain (the object itself when unlinked).
ObjectRef ChainHead(ObjectRef object);

struct PrevNext {
  ObjectRef previous = 0;
  ObjectRef next = 0;
};
// The neighbours of a linked text frame (kind 2, or 102 in the undo
// history) and, in *self, the reference it knows itself by; (0, 0) else.
PrevNext GetPrevNext(ObjectRef object, ObjectRef* self);
// True when the object's text cannot be read, is not linked, or is empty.
bool IsEmptyOrUnlinked(ObjectRef object);
// From `object` along the next links: the first linked frame with text.
bool FindFrameWithText(ObjectRef object, ObjectRef* found);

// The text information of a frame: from the record of the object in edit,
// from a record open for it, or from the object itself. 0 on success.
int16_t GetTextInfoAny(ObjectRef object, TextObjectInfo* info);
// Sets or clears the linked flag of a text object's stored data.
void SetStoredLinkFlag(ObjectRef object, bool on);
// A frame that waited in the undo history (kind 102) goes for good.
void DisposeRemovedFrame(ObjectRef object);
// The capacity of a chain's holder: no limit the text reaches.
inline constexpr int16_t kHolderCapacity = 30000;
// The characters the text object keeps (0 for any other object).
int32_t StoredTextLength(ObjectRef object);
// The link data of a linked text frame as its object keeps it, written in
// place; null for any other object.
TextLinkData* StoredFrameLink(ObjectRef object);
// The frame's link data in its information record, or null.
const TextLinkData* InfoLink(const TextObjectInfo& info);

// The chain check's list of 16-byte items, looked up by self reference.
struct ChainItem {
  ObjectRef object;
  ObjectRef self;
  ObjectRef partner;
  int32_t state;
};
static_assert(sizeof(ChainItem) == 16);
// Equality procedures of FindListItem: the second words, the first words.
uint8_t SameObjectAt4(const void* item, const void* key);
uint8_t SameFirstWord(const void* item, const void* key);
// The index of the item with the same self reference; the item is appended
// and 0 answered when there is none.
int32_t RememberChainObject(ItemList* list, const ChainItem& item);

// The object in edit's record takes its object's stored link data and flags.
void RefreshActiveLinkBlock();

}  // namespace lm::flowwrap
