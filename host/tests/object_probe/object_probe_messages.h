// What the object probe module offers the tests: plug-in objects of its own
// on a protected layer of its own, tied by an attachment, and a log of every
// owner message and attachment event that reaches it.
//
// The probe's objects are hit only inside the ellipse their frame bounds
// (so a point in a corner of the frame misses them), have one handle, at the
// bottom right corner of the frame (code kHandle), whose drag the probe
// tracks and applies as the new corner, and keep an 8-byte record
// {kRecordMark, index}. The attachment's data is the two members'
// references, which the probe maps when the host asks. When a member's move
// ends, the probe moves the other member by as much (kFollowMoves). Asked to
// expand an object (TM_OBJECT_EXPAND), it makes a closed path over the
// frame with the object's fill, unless the record's index is odd: then it
// declines.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace objectprobe {

inline constexpr uint32_t kCode = lm::FourCC("OPRB");
inline constexpr uint32_t kRecordMark = 0x4F505242;  // "OPRB" read big-endian
inline constexpr int16_t kHandle = 7;
inline constexpr int32_t kMenuCommand = 9;

enum Message : uint32_t {
  kSetUp = 0x7E000101,        // SetUp: the layer, the two objects and their attachment
  kTakeLog = 0x7E000102,      // std::vector<Heard>*: what came since the last take
  kFollowMoves = 0x7E000103,  // messageData2 nonzero: a member's move moves the other one
  kTakeClicks = 0x7E000104,   // messageData2 nonzero: TM_OBJECT_CLICK_MARK is taken
  kEditOwn = 0x7E000105,      // messageData2 an object: moves it by one point as its owner; answers the status
  kKeepDeleted = 0x7E000106,  // messageData2 nonzero: a deleted member is kept (TM_ATTACHMENT_DELETED answered 0)
};

struct SetUp {
  lm::FixedRect frames[2];   // in
  lm::LayerRef layer;        // out
  lm::ObjectRef objects[2];  // out
  int32_t attachment;        // out
};

// One message the probe heard, with what it carried.
struct Heard {
  uint32_t code;
  int32_t target;      // the object or attachment of the message
  int32_t object;      // attachment events: the object concerned
  int32_t value;       // the event's value; the handle; the shown word; the size handed over
  lm::FixedRect rect;  // the event's rectangle when it has one
  int32_t count;       // copies: the pairs; remaps: the phase
};

}  // namespace objectprobe
