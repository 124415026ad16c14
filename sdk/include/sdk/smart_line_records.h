// Smart lines: the stored private data of a smart-line object, the link
// record the connector hands to the host's link tables, and the requests
// other modules send to the connector.
//
// SmartLineRecord is stored in documents byte for byte in the writer's byte
// order; a reader of the other order turns offsets 0..51 with
// kSmartLineSwapTemplate and then the kind parameter by kind.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/message_record.h"
#include "sdk/procs/byte_order_types.h"

namespace lm {

// Owner code of smart lines, the connector's tool code.
inline constexpr uint32_t kSmartLineOwner = FourCC("OLnk");

enum SmartLineKind : int32_t {
  kSmartLineBasic = 1,
  kSmartLineFixedLength = 2,
  kSmartLineFixedAngle = 3,
  kSmartLineLocked = 4,
  kSmartLineKinked = 5,
  kSmartLineInvisible = 6,
};

struct SmartLineRecord {
  FixedPoint start;     // +0
  FixedPoint end;       // +8
  FixedRect bounds;     // +16
  int32_t self;         // +32
  int32_t startObject;  // +36 0 or less: the start is free
  int32_t endObject;    // +40
  int16_t startSite;    // +44
  int16_t endSite;      // +46
  int32_t kind;         // +48 SmartLineKind
  // +52: the length (kind 2), the direction in 0..pi (kind 3), two 16-bit
  // vertical flags at +52 and +54 (kind 5), else 0.
  int32_t parameter;
};
static_assert(sizeof(SmartLineRecord) == 56 && offsetof(SmartLineRecord, kind) == 48 &&
              offsetof(SmartLineRecord, parameter) == 52);

// Offsets 0..51 of a SmartLineRecord: {type, count, 0} entries, type 2 for
// 32-bit values and 9 for 16-bit ones.
inline constexpr SwapTemplateEntry kSmartLineSwapTemplate[] = {
    {2, 2, 0}, {2, 2, 0}, {2, 4, 0}, {2, 3, 0}, {9, 2, 0}, {2, 1, 0}, {kSwapEndAlt, 0, 0},
};

// What the connector hands to the host's AddLink: a tie between a site of
// the first object and a site of the second.
struct LinkRecord {
  int16_t firstSite;
  int16_t secondSite;
  int16_t elastic;  // 1: the line stretches with the object; 0: rigid
  int16_t spare;
  int32_t first;
  int32_t second;
};
static_assert(sizeof(LinkRecord) == 16);

// One link of a network the host collects around moved objects: the link
// turned so that `first` is the side reached first and `second` the side to
// place, and how many links away from the moved objects it lies (1: it
// touches one of them).
struct NetworkLink {
  LinkRecord link;
  int32_t level;
};
static_assert(sizeof(NetworkLink) == 20);

// Modes of CollectLinkNetwork.
inline constexpr int32_t kNetworkMoving = 0;
inline constexpr int32_t kNetworkReplacing = 1;

// Broadcast by the old-version document module to have an imported smart
// line tied again to its objects.
inline constexpr uint32_t TM_RELINK_SMART_LINE = 0x0B00001B;
struct RelinkSmartLineRequest;
template <>
struct MessageRecord<TM_RELINK_SMART_LINE> {
  using type = RelinkSmartLineRequest;
};
template <>
struct MessageDoor<TM_RELINK_SMART_LINE> : EventDoor {};
struct RelinkSmartLineRequest {
  int32_t line;
  int32_t startObject;  // 1 or less: none
  int32_t endObject;    // 1 or less: none
  uint8_t linked;       // out: 1 when the line was tied
};

// Whether an object (a group: every member) takes part in no link; answered
// by the modules that keep links, which leave `unlinked` alone when they
// keep none.
inline constexpr uint32_t TM_QUERY_UNLINKED = 0x0B00002F;
struct QueryUnlinkedRequest;
template <>
struct MessageRecord<TM_QUERY_UNLINKED> {
  using type = QueryUnlinkedRequest;
};
template <>
struct MessageDoor<TM_QUERY_UNLINKED> : EventDoor {};
struct QueryUnlinkedRequest {
  int32_t object;
  int32_t* unlinked;  // out: 1 when the object is in no link
};

// Sent to the listeners of an attachment's owner just before the host
// disposes of it; the data is the AttachmentRef (an int32_t).
inline constexpr uint32_t TM_ATTACHMENT_DISPOSING = 0x2C000040;
template <>
struct MessageRecord<TM_ATTACHMENT_DISPOSING> {
  using type = int32_t;
};
template <>
struct MessageDoor<TM_ATTACHMENT_DISPOSING> : EventDoor {};

}  // namespace lm
