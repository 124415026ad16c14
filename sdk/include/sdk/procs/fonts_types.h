// Types used by the fonts operations of HostProcs.
#pragma once

#include <cstdint>

#include "sdk/font_records.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"

namespace lm {

// What GetFontTechnology answers.
enum FontTechnologyCode : int16_t {
  kFontTechnologyNone = 0,
  kFontTechnologyType1 = 1,
  kFontTechnologyTrueType = 2,
};

// Text style bits of the measuring and naming operations.
enum TextStyleBits : int16_t {
  kTextBold = 0x1,
  kTextItalic = 0x2,
};

// Sent to every tool when a font is added to the list.
inline constexpr uint32_t TM_FONT_LIST_CHANGED = 270;

// A font handle of the platform's GDI layer (an HFONT).
using FontHandle = void*;

// Called once per font with its length-prefixed name; a nonzero answer stops
// the walk.
using ForEachFontProc = int32_t (*)(const uint8_t* name, void* data);

// The font, style, size and tracking a run of text is measured with.
struct TextRunStyle {
  int16_t fontNumber;
  int16_t style;       // TextStyleBits
  Fixed size;          // points
  Fixed tracking = 0;  // points added to every character's advance (TextStyle::kerning)
};

}  // namespace lm
