// Custom properties of drawing objects: the messages a property's owner
// module answers and the text buffer property values cross the interface in.
#pragma once

#include <cstdint>

#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"

namespace lm {

// A text handed out into a buffer the caller owns: at most `capacity` bytes
// are written, the NUL included.
struct PropertyText {
  char* text;
  uint32_t capacity;
};

// To a property's owner: a field of a property changed (query 0), or may
// it change (query nonzero: the owner answers `allowed` and `status`).
inline constexpr uint32_t TM_PROPERTY_CHANGED = 0x0B000049;
// To a property's owner: the value of the property at a position.
inline constexpr uint32_t TM_GET_PROPERTY_VALUE = 0x0B00004A;
// To every module: set the property of this label to this value on each
// selected object, as the user's edit of it does; answered 1 by the module
// that keeps custom properties.
inline constexpr uint32_t TM_SET_SELECTION_PROPERTY = 0x0B000053;

struct PropertyChangeRecord {
  ObjectRef object;   // 0: the whole palette is to be refreshed
  uint32_t id;        // the property's id (0 in a refresh)
  uint32_t position;  // its place in the object's list
  uint32_t field;     // field code 1..8
  const void* value;  // the new text (NUL-terminated chars) or 32-bit word; null for field 8
  uint32_t query;     // 0: a notification; else the sender asks
  uint32_t allowed;   // answer of a query
  int32_t status;     // second answer word: a status
};

struct PropertyValueRecord {
  ObjectRef object;
  uint32_t id;  // not used by the owner
  uint32_t position;
  PropertyText* value;  // receives the value
  int32_t status;       // out
};

struct SelectionPropertyRecord {
  const char* label;
  const char* value;
  int32_t status;   // out: the edit's result
  int32_t handled;  // out: 1 from the module that keeps custom properties
};

template <>
struct MessageRecord<TM_PROPERTY_CHANGED> {
  using type = PropertyChangeRecord;
};
template <>
struct MessageRecord<TM_GET_PROPERTY_VALUE> {
  using type = PropertyValueRecord;
};
template <>
struct MessageRecord<TM_SET_SELECTION_PROPERTY> {
  using type = SelectionPropertyRecord;
};

}  // namespace lm
