// Types used by the undo operations of HostProcs.
//
// An undo record is made one of two ways, and the compiler keeps them apart:
// through UndoService (its procedure gets the codes 1-4, see
// sdk/services/undo_service.h) or through the plain operations, whose
// procedure gets the undo-record messages TM_UNDO ... TM_UNDO_CENSUS.
#pragma once

#include <cstdint>

#include "sdk/host_types.h"
#include "sdk/message_record.h"
#include "sdk/messages.h"

namespace lm {

// A record kept by the host's undo history; modules only hold its address.
struct UndoRecord;
// A list of drawing objects, made by the object operations.
struct ObjectList;

// Procedure of a plain undo record: (record, the handle's data word, message
// code TM_UNDO ... TM_UNDO_CENSUS, message data) -> 1 when it handled the code.
using UndoRecordProc = uint8_t (*)(UndoRecord* record, void* procData, uint32_t code, void* data);

// The data of TM_UNDO_CENSUS: use counters indexed by reference, to which
// each record adds one for every stroke and ink it keeps a reference to (a
// reference at or beyond a table's count is not counted).
struct UndoCensusTables {
  uint32_t* strokeCounts;
  uint32_t strokeCount;
  uint32_t* inkCounts;
  uint32_t inkCount;
};

// The procedure a plain undo record calls, with the word it is called with.
// The host copies it when the record is made, so the handle may go at once.
struct UndoProcHandle {
  UndoRecordProc proc;
  void* procData;
};

// Data of TM_UNDO_QUERY: does the record still refer to `object`? A handler
// that does sets `answer` nonzero (some write one byte, some 16 or 32 bits;
// the host clears the whole word first).
struct UndoQuery {
  uint32_t object;
  uint32_t answer;
};
static_assert(sizeof(UndoQuery) == 8);
template <>
struct MessageRecord<TM_UNDO_QUERY> {
  using type = UndoQuery;
};
// A record that cannot be asked does not refer to the object.
template <>
struct MessageDoor<TM_UNDO_QUERY> : EventDoor {};

// Kinds of object state that SaveUndoState keeps.
inline constexpr int16_t kFirstUndoStateKind = 2;
inline constexpr int16_t kLastUndoStateKind = 57;
// SaveUndoStateForObject: the object changes / goes away / was made.
inline constexpr int16_t kUndoStateObjectChanged = 2;
inline constexpr int16_t kUndoStateObjectRemoved = 4;
inline constexpr int16_t kUndoStateObjectMade = 5;

}  // namespace lm
