// The records the module keeps on objects for text wrap: the data of a wrap
// attachment (and of its undo copies), and the stand-offs of a repelling
// object. Both may come from a document of the other byte order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// The data of a wrap attachment: this header, memberCount object references
// (members[0] the text, the others the shapes or repelling objects; -1 a
// member the host lost), memberCount `active` bytes, then 8 spare bytes.
struct WrapRecord {
  int32_t memberCount;    // +0
  uint8_t hadAttachment;  // +4 undo copies: the text had a wrap attachment
  uint8_t undoFlags;      // +5 undo copies: 0x80 linked; 0..6 the slant corner
  int16_t mode;           // +6 0 wrap inside; other: wrap around (repel)
  int16_t shapeKind;      // +8 undo copies: the shape block's kind before
  int16_t reserved10;     // +10
  Fixed slantAmount;      // +12 undo copies
  FixedRect frameBounds;  // +16 undo copies: the text's bounds before
};
static_assert(sizeof(WrapRecord) == 32 && offsetof(WrapRecord, frameBounds) == 16);

inline constexpr uint32_t kWrapAttachmentKey = 0;
inline constexpr uint32_t kChainAttachmentKey = 1;
// The attachment events a chain attachment hears: members leaving a group
// or the document, and replaced references.
inline constexpr uint32_t kChainEventMask = 0x06400300;
inline constexpr uint32_t kWrapInsideEvents = 0x0651078D;
inline constexpr uint32_t kWrapAroundEvents = 0x06400000;
// What a wrap around this module makes hears: besides replaced references,
// its members copied, settling after a move, being deleted, transformed or
// reshaped, so that the text is wrapped again around them.
inline constexpr uint32_t kWrapAroundHeardEvents = 0x06500688;
inline constexpr uint32_t kChainEvents = 0x06400100;

// The bytes a record of `members` members takes.
constexpr uint32_t WrapRecordSize(int32_t members) { return uint32_t(members) * 5 + 40; }
inline ObjectRef* WrapMembers(WrapRecord* record) { return reinterpret_cast<ObjectRef*>(record + 1); }
inline uint8_t* WrapActive(WrapRecord* record) {
  return reinterpret_cast<uint8_t*>(WrapMembers(record) + record->memberCount);
}

// The record in a block of `size` bytes when its member count fits the
// block (at least one member), else null.
WrapRecord* CheckedWrapRecord(void* data, uint32_t size);
// The wrap record of an attachment, checked against its data's size.
WrapRecord* WrapRecordOf(AttachmentRef attachment);

// Repairs a record of `size` bytes from the other byte order in place: the
// header by the host's template, then each member reference. A count that,
// swapped, does not fit the block leaves the members alone; false then.
bool SwapWrapRecord(WrapRecord* record, uint32_t size);

// The references of a wrap attachment's record mapped through `map` (file
// references to live ones after a read, live ones to the file's before a
// write, originals to copies): an inactive member becomes -1, an active one
// its mapped reference, or inactive when the map has none. With
// `disposeLost`, an attachment whose text is lost goes. False when the
// record cannot be read.
bool RemapWrapMembers(AttachmentRef attachment, const ObjectRefMap& map, bool disposeLost);

// The stand-offs a repelling object keeps are the host's record.
using lm::kNativeOrderMark;
using lm::kRepelKey;
using lm::kRepelOwner;
using lm::RepelRecord;
// The change the host is told of when objects start repelling text again:
// the text around them.
inline constexpr int32_t kChangedTextAround = 6;

// The repel record of the related 'TEXT' object `related`, repaired to the
// native byte order the first time it is read; null when it has none.
RepelRecord* GetRepelRecord(ObjectRef related);

}  // namespace lm::flowwrap
