// The colour manager's messages and records: the named-colour lookup that
// other modules ask of it, the host's modal colour picker, and its
// preference block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/byte_order.h"
#include "sdk/fourcc.h"
#include "sdk/message_record.h"
#include "sdk/records.h"

namespace lm {

// A colour record stored field by field.
inline void ReadColorRecord(ByteReader& in, ColorRecord& color) {
  color.flags = in.U32();
  in.Bytes(color.libraryData, sizeof color.libraryData);
  color.tint = in.U16();
  for (uint16_t& c : color.components) c = in.U16();
  color.model = in.U32();
}

inline void WriteColorRecord(ByteWriter& out, const ColorRecord& color) {
  out.U32(color.flags).Bytes(color.libraryData, sizeof color.libraryData).U16(color.tint);
  for (uint16_t c : color.components) out.U16(c);
  out.U32(color.model);
}

inline constexpr uint32_t kColorManagerCode = FourCC("clrM");

// The host runs the colour picker on one colour record.
inline constexpr uint32_t TM_RUN_COLOR_PICKER = 240;
struct ColorPickerRequest;
template <>
struct MessageRecord<TM_RUN_COLOR_PICKER> {
  using type = ColorPickerRequest;
};
// A library colour by its stored name ("PANTONE " and the library's name).
inline constexpr uint32_t TM_FIND_LIBRARY_COLOR = 0x0B000022;
struct LibraryColorRequest;
template <>
struct MessageRecord<TM_FIND_LIBRARY_COLOR> {
  using type = LibraryColorRequest;
};

inline constexpr size_t kLibraryColorNameSize = 256;
struct LibraryColorRequest {
  char name[kLibraryColorNameSize];  // in: NUL-terminated; never changed
  ColorRecord color;                 // out: written only when found
  uint8_t found;                     // out: 1 found, 0 not
};
static_assert(offsetof(LibraryColorRequest, color) == 256);
static_assert(offsetof(LibraryColorRequest, found) == 280);
static_assert(sizeof(LibraryColorRequest) == 284);

// A picked colour's name holds at most 30 characters and a NUL.
inline constexpr size_t kColorNameLength = 30;
struct ColorPickerRequest {
  uint8_t result;  // out: 0 OK, 1 cancelled
  uint8_t pad[3];
  ColorRecord color;  // in/out
  char name[256];     // out: NUL-terminated, at most kColorNameLength characters
  uint32_t options;   // passed on to the host's frame
};
static_assert(offsetof(ColorPickerRequest, color) == 4);
static_assert(offsetof(ColorPickerRequest, name) == 28);
static_assert(offsetof(ColorPickerRequest, options) == 284);
static_assert(sizeof(ColorPickerRequest) == 288);

// The preference block ('clrM', 0).
inline constexpr int32_t kColorPrefsId = 0;
inline constexpr int32_t kColorPrefsSize = 36;
inline constexpr size_t kColorPrefsPaneOffset = 24;

}  // namespace lm
