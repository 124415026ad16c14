// The tool-parameter entry: a drawing tool that takes typed values (a
// position, a size) offers up to four fields and two buttons; the host
// tells every module when the entry begins, changes and ends
// (TM_TOOL_PARAMETERS), and a module that shows it sends the typed values
// back (TM_HOOK_TOOL_PARAMETERS) when one of its buttons is pressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "sdk/message_record.h"

namespace lm {

struct ToolParamField {
  double value;  // document units; fields 0 and 1 are the horizontal and vertical position
  char label[40];
  double minimum;
  double maximum;
  uint8_t enabled;
  uint8_t hidden;
  uint8_t reserved1[2];
  int32_t reserved2;
};
static_assert(sizeof(ToolParamField) == 72 && offsetof(ToolParamField, minimum) == 48 &&
              offsetof(ToolParamField, enabled) == 64);

struct ToolParamButton {
  uint8_t present;
  char caption[200];
  uint8_t enabled;
  uint8_t hidden;
  uint8_t reserved1;
  int32_t reserved2;
};
static_assert(sizeof(ToolParamButton) == 208 && offsetof(ToolParamButton, enabled) == 201);

// The events of an entry, in `ToolParamRecord::event`.
enum ToolParamEvent : int16_t {
  kToolParamBegin = 50,
  kToolParamUpdate = 51,
  kToolParamButton = 52,  // the record sent back by the module
  kToolParamEnd = 53,
};
// `subCode` of an update that is to be shown, and of the two buttons.
inline constexpr int32_t kToolParamShow = 30;
inline constexpr int32_t kToolParamFirstButton = 14;
inline constexpr int32_t kToolParamSecondButton = 19;

struct ToolParamRecord {
  char title[200];
  ToolParamField fields[4];
  ToolParamButton buttons[2];
  int16_t event;
  uint8_t reserved1[2];
  int32_t subCode;
  uint8_t reserved2[8];
};
static_assert(sizeof(ToolParamRecord) == 920 && offsetof(ToolParamRecord, fields) == 200 &&
              offsetof(ToolParamRecord, buttons) == 488 && offsetof(ToolParamRecord, event) == 904 &&
              offsetof(ToolParamRecord, subCode) == 908);

// A fresh record: open fields of -30000 to 30000, no buttons.
inline void InitToolParamRecord(ToolParamRecord& record) {
  std::memset(&record, 0, sizeof record);
  for (ToolParamField& field : record.fields) {
    field.minimum = -30000.0;
    field.maximum = 30000.0;
    field.enabled = 1;
  }
  for (ToolParamButton& button : record.buttons) {
    button.enabled = 1;
    button.hidden = 1;
  }
}

// To every module: an entry begins, changes or ends (its `event`). The
// second word is the record's size: a shorter record is refused with the
// memory error.
inline constexpr uint32_t TM_TOOL_PARAMETERS = 189;
template <>
struct MessageRecord<TM_TOOL_PARAMETERS> {
  using type = ToolParamRecord;
};
template <>
struct MessageDoor<TM_TOOL_PARAMETERS> {
  static constexpr int32_t refused = -108;  // kResultOutOfMemory
  static constexpr bool sizeInData2 = true;
};

// To the host (SendHostMessage), with the address of a pointer to the
// record: a button of the entry was pressed. The tool-event hooks hear it
// first, then the current tool.
inline constexpr uint32_t TM_HOOK_TOOL_PARAMETERS = 0x0300005C;
template <>
struct MessageRecord<TM_HOOK_TOOL_PARAMETERS> {
  using type = ToolParamRecord*;
};
template <>
struct MessageDoor<TM_HOOK_TOOL_PARAMETERS> : EventDoor {};

}  // namespace lm
