// Attachments: host records that tie drawing objects together for the tool
// that owns them. An attachment has an owner code, an event mask, a key the
// owner chooses, a data block the owner keeps in it, and its members. When
// the host moves, copies, groups, deletes or transforms a member it sends
// the owner one attachment event per attachment whose mask has the event's
// bit; nobody else hears it.
//
// Attachments are references in the object number space (so -1 is none and
// a reference is never mistaken for an object's); the object operations
// GetPluginObjectData and SetObjectRecordSize reach an attachment's data.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm {

using AttachmentRef = int32_t;

// The host's record of an attachment (GetAttachmentRecord), read in place by
// its owner (it moves when members come and go). Members are object
// references; a member that no longer exists reads as -1.
struct AttachmentRecord {
  uint32_t owner;        // +0
  uint32_t eventMask;    // +4: the event bits the owner hears, class byte 0x06
  int16_t key;           // +8: the owner's key (FindRelatedObject)
  uint8_t suspended;     // +10: nonzero while SuspendAttachment holds
  uint8_t detached;      // +11: nonzero between DetachAttachment and ReattachAttachment
  uint8_t reserved12;    // +12
  uint8_t chainMarker;   // +13: 1 when the attachment carries the owner's data
  uint16_t reserved14;   // +14
  int32_t memberCount;   // +16
  uint32_t dataSize;     // +20: bytes of the owner's data (GetPluginObjectData)
  uint32_t reserved24;   // +24
  ObjectRef members[1];  // +28: memberCount references
};
inline constexpr uint32_t kAttachmentRecordHeader = 28;
static_assert(sizeof(AttachmentRecord) == kAttachmentRecordHeader + 4);

// --- events (TM_ATTACHMENT_EVENT: class 0x06, one bit each). An event
// without its record is not handled (EventDoor).
struct AttachmentEvent;
struct AttachmentCopyEvent;
struct AttachmentReplaceEvent;
inline constexpr uint32_t kAttachmentEventClass = 0x06000000;
inline constexpr uint32_t TM_ATTACHMENT_EVENT = kAttachmentEventClass;
inline constexpr uint32_t kAttachmentEventBits = 0x00FFFFFF;
constexpr bool IsAttachmentEvent(uint32_t code) {
  return (code & ~kAttachmentEventBits) == kAttachmentEventClass && (code & kAttachmentEventBits) != 0;
}

// A member starts to move: `rect` is its bounds before the move.
inline constexpr uint32_t TM_ATTACHMENT_MOVE_BEGIN = 0x06000001;
template <>
struct MessageRecord<TM_ATTACHMENT_MOVE_BEGIN> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_MOVE_BEGIN> : EventDoor {};
// The move goes on (interactive drags): `rect` the bounds reached.
inline constexpr uint32_t TM_ATTACHMENT_MOVE_STEP = 0x06000002;
template <>
struct MessageRecord<TM_ATTACHMENT_MOVE_STEP> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_MOVE_STEP> : EventDoor {};
// The move ends: `rect` the bounds after it (its top left is the new place).
inline constexpr uint32_t TM_ATTACHMENT_MOVE_END = 0x06000004;
template <>
struct MessageRecord<TM_ATTACHMENT_MOVE_END> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_MOVE_END> : EventDoor {};
// Members were copied: AttachmentCopyEvent with every pair of the copy.
inline constexpr uint32_t TM_ATTACHMENT_COPIED = 0x06000008;
template <>
struct MessageRecord<TM_ATTACHMENT_COPIED> {
  using type = AttachmentCopyEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_COPIED> : EventDoor {};
// A handle drag of a member starts, goes on, ends: `rect` its bounds.
inline constexpr uint32_t TM_ATTACHMENT_RESHAPE_BEGIN = 0x06000010;
template <>
struct MessageRecord<TM_ATTACHMENT_RESHAPE_BEGIN> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_RESHAPE_BEGIN> : EventDoor {};
inline constexpr uint32_t TM_ATTACHMENT_RESHAPE_STEP = 0x06000020;
template <>
struct MessageRecord<TM_ATTACHMENT_RESHAPE_STEP> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_RESHAPE_STEP> : EventDoor {};
inline constexpr uint32_t TM_ATTACHMENT_RESHAPE_END = 0x06000040;
template <>
struct MessageRecord<TM_ATTACHMENT_RESHAPE_END> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_RESHAPE_END> : EventDoor {};
// A move or transformation of members is complete.
inline constexpr uint32_t TM_ATTACHMENT_SETTLED = 0x06000080;
template <>
struct MessageRecord<TM_ATTACHMENT_SETTLED> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_SETTLED> : EventDoor {};
// A member joined a group (`object` the group, `value` 1) or left its group
// (`object` the member, `value` 0; also when it is deleted from a group).
inline constexpr uint32_t TM_ATTACHMENT_GROUPED = 0x06000100;
template <>
struct MessageRecord<TM_ATTACHMENT_GROUPED> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_GROUPED> : EventDoor {};
// A member was taken out of the document; `value` comes in as 1 and the
// owner may set it to 0 when it keeps the object for itself (the host then
// leaves it in the document); `value2` is 1 when every live member of the
// attachment goes in the same deletion, else 0.
inline constexpr uint32_t TM_ATTACHMENT_DELETED = 0x06000200;
template <>
struct MessageRecord<TM_ATTACHMENT_DELETED> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_DELETED> : EventDoor {};
// A member was transformed: `value` the TransformKind.
inline constexpr uint32_t TM_ATTACHMENT_TRANSFORMED = 0x06000400;
template <>
struct MessageRecord<TM_ATTACHMENT_TRANSFORMED> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_TRANSFORMED> : EventDoor {};
// A member's inks changed: `value` the InkChange bits.
inline constexpr uint32_t TM_ATTACHMENT_INKS_CHANGED = 0x06000800;
template <>
struct MessageRecord<TM_ATTACHMENT_INKS_CHANGED> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_INKS_CHANGED> : EventDoor {};
// ObjectService::BeginObjectEdit / EndObjectEdit of a member.
inline constexpr uint32_t TM_ATTACHMENT_EDIT_BEGIN = 0x06001000;
template <>
struct MessageRecord<TM_ATTACHMENT_EDIT_BEGIN> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_EDIT_BEGIN> : EventDoor {};
inline constexpr uint32_t TM_ATTACHMENT_EDIT_END = 0x06002000;
template <>
struct MessageRecord<TM_ATTACHMENT_EDIT_END> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_EDIT_END> : EventDoor {};
// A member was selected (`value` 0, `value2` 1), or a group member was
// dissolved (`value` 1, `value2` 0).
inline constexpr uint32_t TM_ATTACHMENT_SELECTED = 0x06010000;
template <>
struct MessageRecord<TM_ATTACHMENT_SELECTED> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_SELECTED> : EventDoor {};
// Notifications to listeners (not to owners): members moved with a group,
// and the moves are over.
inline constexpr uint32_t TM_NOTIFY_MEMBERS_MOVED = 0x06040000;
inline constexpr uint32_t TM_NOTIFY_MEMBERS_SETTLED = 0x06080000;
// How the members were moved (flags of MembersMovedNotice).
inline constexpr uint32_t kMembersDragged = 0x1;         // by a drag of the selection
inline constexpr uint32_t kMembersMovedByCommand = 0x2;  // by a move command
struct MembersMovedNotice {
  uint32_t flags;
  uint32_t count;  // the selected objects moved
};
template <>
struct MessageRecord<TM_NOTIFY_MEMBERS_MOVED> {
  using type = MembersMovedNotice;
};
template <>
struct MessageRecord<TM_NOTIFY_MEMBERS_SETTLED> {
  using type = MembersMovedNotice;
};
// A member's points changed (SetObjectPoints).
inline constexpr uint32_t TM_ATTACHMENT_POINTS_CHANGED = 0x06100000;
template <>
struct MessageRecord<TM_ATTACHMENT_POINTS_CHANGED> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_POINTS_CHANGED> : EventDoor {};
// An object replaced a member: AttachmentReplaceEvent.
inline constexpr uint32_t TM_ATTACHMENT_REPLACED = 0x06400000;
template <>
struct MessageRecord<TM_ATTACHMENT_REPLACED> {
  using type = AttachmentReplaceEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_REPLACED> : EventDoor {};

// `value` of TM_ATTACHMENT_TRANSFORMED.
enum TransformKind : int32_t {
  kTransformMatrix = 1,  // TransformObject, SetObjectTransform
  kTransformScale = 2,
  kTransformRotate = 3,
  kTransformFrame = 6,   // SetObjectFrame
  kTransformPoints = 7,  // SetObjectPoints
};

// `value` of TM_ATTACHMENT_INKS_CHANGED.
enum InkChange : int32_t {
  kInkChangeFill = 1,
  kInkChangePen = 2,
  kInkChangeStroke = 4,
};

// The record of every event but the copy and the replacement. `phase` is 0
// when the host sends the event; the owner acts only then. `object` is the
// member concerned, or 1 when the selection moved as one.
struct AttachmentEvent {
  AttachmentRef attachment;  // +0
  int16_t phase;             // +4
  uint8_t extra;             // +6: nonzero asks for an undo record of a split
  uint8_t pad7;
  ObjectRef object;  // +8
  // +12: the event's word: the bounds of the move and reshape events, the
  // value of the others (see each event).
  union {
    const FixedRect* rect;
    int32_t value;
  };
  int32_t value2;  // +16
};

struct AttachmentCopyEvent {
  AttachmentRef attachment;    // +0
  int16_t kind;                // +4: 1, a copy of objects
  int32_t count;               // +8
  const ObjectRefPair* pairs;  // {source, copy} of every object copied
};

struct AttachmentReplaceEvent {
  AttachmentRef attachment;  // +0
  int32_t kind;              // +4: kReplacedMember or kReplacedLinkedText
  ObjectRef replacement;     // +8
  ObjectRef replaced;        // +12
};
// `kind` of AttachmentReplaceEvent: a member reference; a linked text frame's
// references to itself and from its neighbours.
inline constexpr int32_t kReplacedMember = 0;
inline constexpr int32_t kReplacedLinkedText = 1;

// TM_OBJECTS_DUPLICATED (TM_REMAP_OBJECT_REFS) sent to an attachment's owner
// by the document file: `object` is the attachment, and the owner maps the
// references its data holds through the map. Phase 0 maps the file's
// references to the live ones after reading; phase 2 maps live references to
// the file's on a copy of the data that is written; phase 1 is not used by
// the host.
inline constexpr uint32_t kRemapAfterRead = 0;
inline constexpr uint32_t kRemapForWrite = 2;
// The owner's answer after a read when its data cannot be used (a record of
// another size, a reference to no object of the file): the document does
// not load.
inline constexpr int32_t kRemapDataRefused = 2;

// Byte swapping of an attachment's data read from a file of the other byte
// order: TM_SWAP_TOOL_DATA with the data, messageData2 its size.
// The record is the owner's own; the host reads no answer.
inline constexpr uint32_t TM_SWAP_TOOL_DATA = 228;
template <>
struct MessageDoor<TM_SWAP_TOOL_DATA> {
  static constexpr int32_t refused = 0;
  static constexpr bool sizeInData2 = true;
};

// A repelling object keeps text clear of its area grown by its stand-offs:
// it is a member of the document's repel set (GetRepelAttachment) and of a
// related attachment of owner kRepelOwner and key kRepelKey whose data is
// this record.
struct RepelRecord {
  int32_t standoffTop;     // +0 points; a negative one pulls the area in
  int32_t standoffBottom;  // +4
  int32_t standoffLeft;    // +8
  int32_t standoffRight;   // +12
  int32_t byteOrderMark;   // +16 2 in native order
  int32_t reserved[5];     // +20
};
static_assert(sizeof(RepelRecord) == 40);
inline constexpr int32_t kNativeOrderMark = 2;
inline constexpr uint32_t kRepelOwner = 0x54455854;  // 'TEXT'
inline constexpr int32_t kRepelKey = 3;
// The key of the document's one attachment of repelling objects.
inline constexpr int32_t kRepelSetKey = 4;

// The user selected an attachment itself (value 1) or deselected it (value
// 0): its owner selects or deselects the members that go with it. A request
// about the attachment, not an event of a member, so the owner hears it
// whatever its mask. `object` is -1.
inline constexpr uint32_t TM_ATTACHMENT_MEMBERS_SELECTED = 0x06008000;
template <>
struct MessageRecord<TM_ATTACHMENT_MEMBERS_SELECTED> {
  using type = AttachmentEvent;
};
template <>
struct MessageDoor<TM_ATTACHMENT_MEMBERS_SELECTED> : EventDoor {};

}  // namespace lm
