// Words as the spelling check sees them: runs of one-byte word characters,
// which go on across the members of a chain.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::pathglyph {

struct CurveTextChar;

inline constexpr int32_t kMaxSpellWord = 255;

bool IsSpellWordChar(const CurveTextChar& entry);

// The word holding character `index` of the object (of its working copy
// while it is edited), walking back into the members before it and on into
// those after it: at most kMaxSpellWord bytes in `out`, then a 0. *first is
// the index of its first character, negative when the word starts in a
// member before. The word's length; 0 when the character is no word's.
int32_t SpellWordAround(ObjectRef object, int32_t index, char* out, int32_t* first);

}  // namespace lm::pathglyph
