// An object's points as the document file's JSON text, made straight from
// the points rather than through a JSON value of each: a large drawing has
// millions of them. The text is the one the JSON dump gives for the same
// values ([h, v] pairs of 16.16 numbers), byte for byte.
#pragma once

#include <cstddef>
#include <vector>

#include "host/document_file_format.h"
#include "sdk/geometry.h"

namespace lm::host::docfile {

// Room for any number's text.
inline constexpr size_t kJsonNumberRoom = 64;

// The JSON dump's text of a number, written at `out`; answers its end.
char* JsonNumberText(char* out, double value);

// The points as a JSON array laid out for `place`.
void WritePointsJson(const std::vector<FixedPoint>& points, const JsonPlace& place, const TextSink& sink);

}  // namespace lm::host::docfile
