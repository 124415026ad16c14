// The characters of curve-text objects and their selection and replacement,
// reached only while the curve-text module publishes its Curve Flow suite:
// without it curve text takes no part in Find. The suite is held for each
// use and every entry is tested before it is called, since a withdrawn
// suite keeps its table with null entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/sdk.h"

namespace lm::find {

// The character bytes of a curve-text object in index order, read from its
// record; none while the suite is not published, or when the record's
// counts run past its data.
std::optional<std::string> CurveTextCharacters(ObjectRef object);
// Makes characters first .. first + count - 1 the curve-text tool's
// selection; false when the suite cannot do it.
bool SelectCurveTextRange(ObjectRef object, int32_t first, int32_t count);
// Replaces count characters from first by the text, one undo step of the
// host; false when the suite cannot do it.
bool ReplaceCurveTextRange(ObjectRef object, const std::string& text, int32_t first, int32_t count);

// The curve-text match the last Find step selected, kept until the search
// leaves the curve-text tool's editing.
struct ShownCurveMatch {
  ObjectRef object = -1;
  int32_t first = 0;
  int32_t count = 0;
};
ShownCurveMatch& LastCurveMatch();

}  // namespace lm::find
