// The stored bytes of descriptor items, shared by the writer, the reader and
// the stored form. Every value is little-endian, written field by field:
//
//   'long' 'enum' 'fixd'   i32
//   'shrt'                 i16
//   'byte' 'bool'          u8
//   'doub'                 f64 (IEEE bits as u64)
//   'fpnt'                 i32 v, i32 h
//   'frct'                 i32 top, left, bottom, right
//   'TEXT'                 text = u32 length, bytes (no NUL)
//   'colr'                 u32 flags, 6 library bytes, u16 tint, 4 x u16 components, u32 model
//   'fspc'                 u32 count, per record: text path, then the FileRecord fields in
//                          order without fileSpec and dataBlock (session handles)
//   'data'                 block = u32 size, bytes
//   'arry'                 u32 element type, u32 element key, u32 count, elements (each as its type)
//   'fpth'                 u32 size, then size / 4 words (i32)
//   'page' 'layo'          i32 value, text
//   'layr'                 i32 first, i32 second, text name, text text
//   'ink '                 i32 ink type, block data, text name, i32 flag
//   'efct' 'strk'          i32 code, block 1, u8 inline flag, [64 inline bytes], block 2, block 3
//   'inkp'                 i32 ink type, text name, i32 flag, block = the owner's descriptor, stored
//   'strp'                 i32 code, block = the owner's descriptor, stored
//   'iref'                 i32 item id
//   'lref'                 i32 page id, i32 layer id
//   'ptrn'                 i32 kind, 3 x i16 settings, 2 fill bytes
//
// Ink data, effect blocks and path words are kept as the module gave them:
// their inner layouts belong to the document themes. Item and layer
// references are ids that the host resolves when documents exist.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "sdk/byte_order.h"
#include "sdk/services/action_service.h"

namespace lm::host {

// Bytes of one array element of a fixed-size scalar type; 0 for other types.
inline uint32_t ArrayElementSize(uint32_t type) {
  switch (type) {
    case kTypeByte:
    case kTypeBoolean: return 1;
    case kTypeShort: return 2;
    case kTypeInteger:
    case kTypeEnumerated:
    case kTypeFixed: return 4;
    case kTypeDouble:
    case kTypeStructure: return 8;
    case kTypeRect: return 16;
    default: return 0;
  }
}

// Elements are stored word by word: the size of one word of an element.
inline uint32_t ArrayWordSize(uint32_t type) {
  switch (type) {
    case kTypeByte:
    case kTypeBoolean: return 1;
    case kTypeShort: return 2;
    case kTypeDouble: return 8;
    default: return 4;
  }
}

// A word of a module's in-memory record, in the machine's order.
template <typename T>
inline T LoadNative(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

template <typename T>
inline void StoreNative(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

inline void WriteText(ByteWriter& w, std::string_view text) {
  w.U32(uint32_t(text.size()));
  w.Bytes(text.data(), text.size());
}

inline std::string ReadTextField(ByteReader& r) {
  const uint32_t size = r.U32();
  const auto bytes = r.Span(size);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace lm::host
