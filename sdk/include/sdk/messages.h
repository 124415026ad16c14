// Message codes the host sends to modules and modules send to each other.
// The high byte of a code is its class. Where two names mean one message,
// both are kept as aliases of one value.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"

namespace lm {

// Class 0: initialisation, shutdown, suites, palettes, byte swapping.
inline constexpr uint32_t TM_INIT = 7;
inline constexpr uint32_t TM_QUIT = 8;
inline constexpr uint32_t TM_RELEASE = 55;
inline constexpr uint32_t TM_DEFERRED_TASK = 198;
inline constexpr uint32_t TM_RESTORE_PALETTES = 199;
inline constexpr uint32_t TM_SAVE_PALETTES = 234;
inline constexpr uint32_t TM_PUBLISH_SUITES = 232;

// 0x02: tool bookkeeping.
inline constexpr uint32_t TM_TOOL_DISPOSE = 0x02001389;
inline constexpr uint32_t TM_TOOL_REMOVED = TM_TOOL_DISPOSE;
inline constexpr uint32_t PM_NOTIFY = TM_TOOL_DISPOSE;

// 0x08: the idle tick.
inline constexpr uint32_t TM_NOTIFY_IDLE = 0x08000001;
inline constexpr uint32_t TM_TICK = TM_NOTIFY_IDLE;
inline constexpr uint32_t TM_NOTIFY_WINDOW_UPDATE = TM_NOTIFY_IDLE;

// 0x09: undo-record events of plain undo records.
inline constexpr uint32_t TM_UNDO = 0x09000000;
inline constexpr uint32_t TM_REDO = 0x09000001;
// The record leaves the history while its change is taken back / in effect.
inline constexpr uint32_t TM_UNDO_FREED_UNDONE = 0x09000002;
inline constexpr uint32_t TM_UNDO_FREED_DONE = 0x09000003;
inline constexpr uint32_t TM_UNDO_QUERY = 0x09000004;
inline constexpr uint32_t TM_UNDO_CENSUS = 0x09000005;

// 0x0A: menu commands, dialog and palette events.
inline constexpr uint32_t TM_DIALOG_INIT = 0x0A000001;
inline constexpr uint32_t TM_DIALOG_ITEM_HIT = 0x0A000003;
inline constexpr uint32_t TM_MENU_COMMAND = 0x0A000028;
struct MenuCommandRecord;
template <>
struct MessageRecord<TM_MENU_COMMAND> {
  using type = MenuCommandRecord;
};
inline constexpr uint32_t TM_MENU_ENABLE = 0x0A000029;
template <>
struct MessageRecord<TM_MENU_ENABLE> {
  using type = MenuCommandRecord;
};
inline constexpr uint32_t TM_MENU_HELP = 0x0A00002A;
template <>
struct MessageRecord<TM_MENU_HELP> {
  using type = MenuCommandRecord;
};

// 0x0B: requests between tools, suites and action replay.
inline constexpr uint32_t TM_RESTORE_SUITES = 0x0B000024;
inline constexpr uint32_t TM_WITHDRAW_SUITES = 0x0B000025;
// The paint tools ask the filter module to run Color Range / Feather with their dialogs.
inline constexpr uint32_t TM_COLOR_RANGE_RUN = 0x0B00000D;
inline constexpr uint32_t TM_FEATHER_RUN = 0x0B00000E;
inline constexpr uint32_t TM_ACTION_PLAY = 0x0B00003C;
struct ActionPlayRecord;
template <>
struct MessageRecord<TM_ACTION_PLAY> {
  using type = ActionPlayRecord;
};
// A tool asks another for the palette tool that takes the events it passes on
// (ToolTargetRecord).
inline constexpr uint32_t TM_GET_TOOL_TARGET = 0x0B000009;
inline constexpr uint32_t TM_STEP_RECORDED = 0x0B00003D;
// To listeners just before the host stops recording, while it still records:
// a module that gathers the user's changes into fewer steps records what it
// has gathered so far (no record).
inline constexpr uint32_t TM_NOTIFY_RECORDING_STOPPING = 0x0B00003E;
inline constexpr uint32_t TM_ACTION_RECORD = 0x0B000041;
inline constexpr uint32_t TM_ACTION_WRITE_PARAMS = 0x0B000045;
inline constexpr uint32_t TM_ACTION_READ_PARAMS = 0x0B000046;
inline constexpr uint32_t TM_ACTION_PERFORM = 0x0B000048;
struct ActionPerformRecord;
template <>
struct MessageRecord<TM_ACTION_PERFORM> {
  using type = ActionPerformRecord;
};

// 0x29: file import, export and preview.
inline constexpr uint32_t TM_FILE_IMPORT = 0x29000002;
struct FileRecord;
template <>
struct MessageRecord<TM_FILE_IMPORT> {
  using type = FileRecord;
};
inline constexpr uint32_t TM_FILE_EXPORT = 0x29000003;
template <>
struct MessageRecord<TM_FILE_EXPORT> {
  using type = FileRecord;
};
inline constexpr uint32_t TM_FILE_PREVIEW = 0x29000005;
struct FilePreviewRecord;
template <>
struct MessageRecord<TM_FILE_PREVIEW> {
  using type = FilePreviewRecord;
};

// 0x2C: notifications.
inline constexpr uint32_t TM_NOTIFY_SELECTION_CHANGED = 0x2C000003;
inline constexpr uint32_t TM_NOTIFY_DOCUMENT_OPENED = 0x2C000008;
// Notifications 0x2C00000A to 0x2C00000C are answered 1 (nothing to do) by
// modules that listen to none of them.
inline constexpr uint32_t TM_NOTIFY_FIRST_QUIET = 0x2C00000A;
inline constexpr uint32_t TM_NOTIFY_LAST_QUIET = 0x2C00000C;
inline constexpr uint32_t TM_NOTIFY_DOCUMENT_CLOSING = 0x2C000011;
// Text attributes changed (the defaults, the selection's styles): palettes read them again.
inline constexpr uint32_t TM_NOTIFY_ATTRIBUTES_CHANGED = 0x2C000014;
inline constexpr uint32_t TM_NOTIFY_DOCUMENT_ACTIVATED = 0x2C00001A;
// The current document window showed or hid its own rulers; the data
// points to a byte, nonzero when they are shown now.
inline constexpr uint32_t TM_NOTIFY_RULERS_CHANGED = 0x2C000021;
// An object was locked or unlocked by the user; data: a pointer to its
// reference.
inline constexpr uint32_t TM_NOTIFY_OBJECT_LOCKED = 0x2C00002E;
inline constexpr uint32_t TM_NOTIFY_ITEM_LOCKED = TM_NOTIFY_OBJECT_LOCKED;
inline constexpr uint32_t TM_NOTIFY_OBJECT_UNLOCKED = 0x2C00002F;
inline constexpr uint32_t TM_NOTIFY_ITEM_UNLOCKED = TM_NOTIFY_OBJECT_UNLOCKED;
// Host messages to listeners: the selection of the current document changed
// (after TM_NOTIFY_SELECTION_CHANGED); a document was closed, so lists made
// from documents start again.
inline constexpr uint32_t TM_HOST_SELECTION_CHANGED = 248;
inline constexpr uint32_t TM_HOST_DOCUMENT_CLOSED = 253;

// The class of a message code.
constexpr uint8_t MessageClass(uint32_t code) { return uint8_t(code >> 24); }

// Results common to every message.
inline constexpr int32_t kResultOk = 0;
inline constexpr int32_t kResultRefused = -1;
inline constexpr int32_t kResultOutOfMemory = -108;
inline constexpr int32_t kResultCancelled = -128;

}  // namespace lm
