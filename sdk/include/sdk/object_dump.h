// The readable dump of a plug-in object's record, for debugging: the host
// hands the owner its printing procedures, and the owner prints each line
// as a label, a value and a line end.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/message_record.h"
#include "sdk/procs/documents_types.h"

namespace lm {

// To the owner of a plug-in object; the record is an ObjectDumpPrinter.
inline constexpr uint32_t TM_DEBUG_DUMP_OBJECT = 235;
struct ObjectDumpPrinter;
template <>
struct MessageRecord<TM_DEBUG_DUMP_OBJECT> {
  using type = ObjectDumpPrinter;
};

struct ObjectDumpPrinter {
  ObjectRef object;  // +0: the object to dump
  void* context;     // handed back to every procedure
  void (*printText)(void* context, const char* text);
  void (*endLine)(void* context);
  void (*printWord)(void* context, int16_t value);
  // A 32-bit value or a Fixed.
  void (*printLong)(void* context, int32_t value);
  // An ink or stroke reference, or a stored index.
  void (*printReference)(void* context, int32_t value);
  // `count` bytes from `bytes` in hexadecimal.
  void (*printHex)(void* context, const void* bytes, int32_t count);
  void (*printBits)(void* context, uint32_t bits);
  void (*printRect)(void* context, const FixedRect* rect);
};

}  // namespace lm
