// Where a text object keeps its stored text data (the flag word at +8 names
// vertical text, 0x400, and a suppressed wrap, 0x2000): behind the header of
// a text object's record when the record has one, else where the host keeps it.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "sdk/text_records.h"

namespace lm::palettekit {

// The tag of a text object's record (its 16-bit word at +14) that says the
// text data follows a header of variable length.
inline constexpr uint16_t kTextRecordTag = 0x7071;

// The text data behind a tagged record's header: record + 40, plus 1 when
// the length at +20 is odd, plus the lengths at +20, +28, +36 and +32.
const void* TextDataBehindHeader(const void* record);

// The object's stored text data. A record with the tag has it behind its
// header; the host keeps it apart for any other text object; another
// object's record is answered as it is.
TextObjectData* GetTextObjectData(ObjectRef object);

}  // namespace lm::palettekit
