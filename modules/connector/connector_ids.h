// The connector's numbers: its shared slots, strings and tool codes.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"

namespace lm::connector {

// Shared slots of owner 'OLnk' holding the current document's link storage.
inline constexpr int32_t kSlotPrimaryTable = 0;
inline constexpr int32_t kSlotSecondaryTable = 1;
inline constexpr int32_t kSlotAttachment = 2;

// The attachment's events: moves, copies, regrouping, deletion,
// transformation and replacement of linked objects.
inline constexpr uint32_t kAttachmentEventMask = 0x0640077F;

// The kind of the notes the module shows (ShowAlertOfKind).
inline constexpr uint32_t kAlertNote = 475;

// The host's pointer cursor, shown where no target is.
inline constexpr int32_t kHostPointerCursor = 5;

inline constexpr int32_t kSmartLineToolCount = 5;
inline constexpr uint32_t kSmartLineGroup = FourCC("OLnk");
inline constexpr uint32_t kHostLineToolsGroup = FourCC("line");
// Tool n (1..5) has the code 'OLn0' + n.
inline constexpr uint32_t SmartLineToolCode(int32_t n) { return FourCC("OLn0") + uint32_t(n); }

inline constexpr int32_t kStrGroupName = 1520;       // "Smart Lines"
inline constexpr int32_t kStrToolNameBase = 1529;    // + kind: "Basic Smart Line tool" ...
inline constexpr int32_t kStrObjectNameBase = 1540;  // + kind: "Smart Lines: Basic" ...
inline constexpr int32_t kStrRotatedDocument = 1550;
inline constexpr int32_t kStrOk = 1551;

}  // namespace lm::connector
