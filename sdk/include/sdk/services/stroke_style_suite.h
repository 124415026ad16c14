// The host's stroke styles: stroke effects that modules register under
// their tool code, which the pen settings list by name. The host asks a
// style's procedure (a HostProc, whose proc record keeps the style handle as
// its data) with the TM_STROKE_STYLE_ messages.
//
//   "QZX LM Stroke Style Suite" version 1     StrokeStyleSuite
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/message_record.h"
#include "sdk/procs/messages_types.h"
#include "sdk/procs/ui_types.h"

namespace lm {

inline constexpr char kStrokeStyleSuiteName[] = "QZX LM Stroke Style Suite";
inline constexpr int32_t kStrokeStyleSuiteVersion = 1;

// What the host keeps of a style and shows in its list.
struct StrokeStyleRecord {
  int32_t kind;  // 1: a stroke effect
  int32_t word4;
  int32_t toolId;
  char name[40];
  InstanceHandle instance;
  int32_t word52;
  uint32_t owner;  // the tool code
  int32_t word60;
  int32_t index;  // StrokeStyleIndex
};

// The style's procedure is asked, with the handle in its record's data:
// the dialog the host shows for the style {instance, dialog id, DialogProc},
inline constexpr uint32_t TM_STROKE_STYLE_DIALOG = 0x0D000001;
struct StrokeStyleDialogRecord {
  InstanceHandle instance;
  int32_t dialogId;
  DialogProc proc;
};
// its metrics (four 16-bit values the host lays its list out by),
inline constexpr uint32_t TM_STROKE_STYLE_METRICS = 0x0D000002;
struct StrokeStyleMetrics {
  int16_t values[4];
};
// to fill its StrokeStyleRecord (GetStrokeStyleRecord),
inline constexpr uint32_t TM_STROKE_STYLE_DESCRIBE = 0x0D000003;
// and for its name: at most 40 bytes into the buffer given.
inline constexpr uint32_t TM_STROKE_STYLE_NAME = 0x0D000004;
template <>
struct MessageRecord<TM_STROKE_STYLE_DIALOG> {
  using type = StrokeStyleDialogRecord;
};
template <>
struct MessageRecord<TM_STROKE_STYLE_METRICS> {
  using type = StrokeStyleMetrics;
};
template <>
struct MessageRecord<TM_STROKE_STYLE_DESCRIBE> {
  using type = StrokeStyleRecord;
};
template <>
struct MessageRecord<TM_STROKE_STYLE_NAME> {
  using type = char;  // the first of the buffer's 40 bytes
};
// A style asked without its record answers nothing (0).
template <>
struct MessageDoor<TM_STROKE_STYLE_DIALOG> : EventDoor {};
template <>
struct MessageDoor<TM_STROKE_STYLE_METRICS> : EventDoor {};
template <>
struct MessageDoor<TM_STROKE_STYLE_DESCRIBE> : EventDoor {};
template <>
struct MessageDoor<TM_STROKE_STYLE_NAME> : EventDoor {};

struct StrokeStyleSuite {
  // A style for the tool `code`, asked through `proc`; its handle (from 1),
  // 0 when it cannot be had. A second registration of a code keeps the first.
  int32_t (*RegisterStrokeStyle)(HostProc proc, uint32_t code);
  // The host's record of the style (`which` 0), null for no such style.
  StrokeStyleRecord* (*GetStrokeStyleRecord)(int32_t handle, int32_t which);
  // The style's place in the list (from 1), 0 when the code has none.
  int32_t (*StrokeStyleIndex)(uint32_t code, int32_t handle);
  // The host's handling of a style dialog's events.
  int32_t (*StrokeStyleDialogDefault)(DialogWindow* window, int32_t item, uint32_t code, void* extra);
  // The list: how many styles, and the record of the one at `index` (from 1),
  // filled by its procedure.
  int32_t (*CountStrokeStyles)();
  const StrokeStyleRecord* (*DescribeStrokeStyle)(int32_t index);
};

}  // namespace lm
