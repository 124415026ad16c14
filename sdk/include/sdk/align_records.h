// The align requests between the align module and the host: while a
// tool-event hook runs, the module hands its settings to the host instead of
// moving objects, and the host tells it whether its Apply button may run.
#pragma once

#include <cstdint>

#include "sdk/byte_order.h"
#include "sdk/procs/ui_types.h"

namespace lm {

// Sent to the host (SendHostMessage) with an AlignRequestBytes record; the
// host answers nonzero when a running tool-event hook took the request, 0
// when the module is to move the objects itself.
inline constexpr uint32_t TM_ALIGN_REQUEST = 0x030000DA;
// Sent to the align palette's listener: data a 32-bit flag, nonzero enables
// its Apply button.
inline constexpr uint32_t TM_ALIGN_ENABLE = 0x0B000030;
// Broadcast when the host builds its object menu: data {menu}, to which
// listeners add their items (commands of the object menu come back as
// TM_OBJECT_COMMAND).
inline constexpr uint32_t TM_BUILD_OBJECT_MENU = 0x0B00002D;
struct ObjectMenuRecord;
template <>
struct MessageRecord<TM_BUILD_OBJECT_MENU> {
  using type = ObjectMenuRecord;
};
template <>
struct MessageDoor<TM_BUILD_OBJECT_MENU> : EventDoor {};

// Sent to a module to bring one of its menu entries up to date: the message
// data is the entry's index into the table given as the second data word.
inline constexpr uint32_t TM_MENU_ENTRY_UPDATE = 18;
struct MenuEntryRecord {
  uint32_t word;
  MenuHandle menu;
  uint16_t reserved;
  uint16_t position;  // the entry's place in `menu`, from 1
};

// One align run's settings as the request carries them: 16 bytes,
// little-endian: horizontal mode, vertical mode, horizontal kind, vertical
// kind, reference, sort flag (16-bit each), then the stroke flag (32-bit).
struct AlignRequest {
  int16_t horizontalMode = 0;
  int16_t verticalMode = 0;
  int16_t horizontalKind = 0;
  int16_t verticalKind = 0;
  int16_t reference = 1;
  int16_t sortForDistribute = 1;
  int32_t outsideStroke = 1;
};
inline constexpr size_t kAlignRequestSize = 16;

inline void WriteAlignRequest(const AlignRequest& request, uint8_t* bytes) {
  StoreLE16(bytes, uint16_t(request.horizontalMode));
  StoreLE16(bytes + 2, uint16_t(request.verticalMode));
  StoreLE16(bytes + 4, uint16_t(request.horizontalKind));
  StoreLE16(bytes + 6, uint16_t(request.verticalKind));
  StoreLE16(bytes + 8, uint16_t(request.reference));
  StoreLE16(bytes + 10, uint16_t(request.sortForDistribute));
  StoreLE32(bytes + 12, uint32_t(request.outsideStroke));
}

inline AlignRequest ReadAlignRequest(const uint8_t* bytes) {
  AlignRequest request;
  request.horizontalMode = int16_t(LoadLE16(bytes));
  request.verticalMode = int16_t(LoadLE16(bytes + 2));
  request.horizontalKind = int16_t(LoadLE16(bytes + 4));
  request.verticalKind = int16_t(LoadLE16(bytes + 6));
  request.reference = int16_t(LoadLE16(bytes + 8));
  request.sortForDistribute = int16_t(LoadLE16(bytes + 10));
  request.outsideStroke = int32_t(LoadLE32(bytes + 12));
  return request;
}

}  // namespace lm
