// 260: the host asks the owner of a plug-in object for the colours and fonts
// the object needs in output; the owner calls the host's procedures of the
// record's table, one call per colour, per font and per picture the object
// shows, and stops at the first nonzero answer. It answers 1 when every call
// answered 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/records.h"

namespace lm {

inline constexpr uint32_t TM_LIST_OBJECT_RESOURCES = 260;
struct ObjectResourcesRecord;
template <>
struct MessageRecord<TM_LIST_OBJECT_RESOURCES> {
  using type = ObjectResourcesRecord;
};

// A font the object uses: 1856 bytes, zero but for these fields.
struct FontResourceRecord {
  int16_t number;
  int16_t style;  // its two low bits
  uint8_t reserved4[8];
  uint8_t marks[32];  // 0xFF
  char name[256];     // +44
  uint8_t reserved300[1556];
};
static_assert(sizeof(FontResourceRecord) == 1856);
static_assert(offsetof(FontResourceRecord, name) == 44);

using ResourceColorProc = int32_t (*)(void* context, const ColorRecord* color, const char* name);
using ResourceFontProc = int32_t (*)(void* context, const FontResourceRecord* font);

// A flattened picture the object shows (a macro instance's picture): the host
// lists the colours and fonts of the objects it holds as it does the page's.
using ResourcePictureProc = int32_t (*)(void* context, const void* picture);

// The host's procedures: the fifth is told of colours, the ninth of pictures,
// the eleventh of fonts.
struct ObjectResourceProcs {
  void* reserved0[4];
  ResourceColorProc color;
  void* reserved5[3];
  ResourcePictureProc picture;
  void* reserved9;
  ResourceFontProc font;
};

struct ObjectResourcesRecord {
  uint32_t word0;
  ObjectRef object;
  const ObjectResourceProcs* procs;
  void* context;
};

}  // namespace lm
