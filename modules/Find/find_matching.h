// Matching the find text and the find attributes in one searchable object.
#pragma once

#include <cstdint>
#include <string>

#include "find_records.h"
#include "sdk/sdk.h"

namespace lm::find {

// The find text with its caret codes expanded: ^^ a caret, ^p a return,
// ^t a tab, ^l a soft line break, ^h a soft hyphen.
std::string ExpandSpecialCharacters(const char* text, bool doubleByte);
// The pattern with the case of a..z and A..Z swapped (a copy with matchCase).
std::string MakeCaseVariant(const std::string& pattern, bool matchCase);
bool IsWordCharacter(uint8_t c);

// The first accepted match at or after `start`, -1 for none.
int32_t FindPattern(const char* chars, int32_t start, int32_t length, const std::string& pattern,
                    const FindTextSpec& spec);
// The same in a searchable object's characters (the text in edit while an
// object is in edit); -1 for anything that is not text.
int32_t FindTextInObject(ObjectRef object, int32_t start, const std::string& pattern, const FindTextSpec& spec);

// mask 1 font, 2 style bits, 4 size.
bool StyleMatches(uint16_t mask, const TextStyle& style, const FindTextSpec& spec);
bool FoundTextHasStyle(ObjectRef object, int32_t position, bool editPass, const FindTextSpec& spec);
// The next stretch of runs that carry the find attributes and start after
// `after`: *start (-1 for none) and *end.
void FindStyleRunInObject(ObjectRef object, int32_t after, int32_t* start, int32_t* end, const FindTextSpec& spec);

bool IsCurveTextOrTable(ObjectRef object);
bool IsSearchableText(ObjectRef object);

}  // namespace lm::find
