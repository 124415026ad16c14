// A document's object styles in the document file: one block of bytes
// (little-endian): the count (32 bits), then per style the name's length
// (one byte, at most 31), its bytes, and the pen ink, fill ink, stroke,
// attributes and deleted flag (32 bits each). A damaged block is refused
// whole, so that no style of it reaches the document half read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/object_style_records.h"

namespace lm::host {

std::string EncodeObjectStyles(const std::vector<ObjectStyleRecord>& styles);
// The styles of `block`, or nothing with the reason in `why` when a count or
// a name runs past the block, a name is longer than its field, attribute
// bits are unknown or none are set, or bytes are left over.
std::optional<std::vector<ObjectStyleRecord>> DecodeObjectStyles(std::string_view block, std::string& why);

// True when no listed (not deleted) style other than `except` has `name`,
// compared byte for byte (names differing in case are different names).
bool IsObjectStyleNameFree(const std::vector<ObjectStyleRecord>& styles, std::string_view name, size_t except);
// Gives the style at `index` the first free name with a one-character suffix
// "1" .. "y", cutting the name so that name and suffix fit the name field;
// false, and the name as it was, when none of them is free.
bool FreeObjectStyleName(std::vector<ObjectStyleRecord>& styles, size_t index);

}  // namespace lm::host
