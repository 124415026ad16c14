// The links of an exported object as the URL engine answers them: one entry
// per hot area, each with the link text and the area's polygon, which the
// movie turns into buttons that open the link.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::flash {

struct UrlEntry {
  virtual ~UrlEntry() = default;
  // As stored: no scheme added, no case changed.
  std::string url;
  // Host Fixed points, vertical first; empty when the area has no points.
  std::vector<lm::FixedPoint> hotArea;
};

// Code 1: the URL engine is not loaded. Code 0: it did not answer, refused,
// or answered a record that cannot be read.
struct UrlError {
  int32_t code = 0;
  int16_t hostError = 0;
};

// The longest link a button's GetURL action carries: its record holds the
// link and an empty target, each ending at a NUL, in 16 bits of length.
inline constexpr size_t kMaxUrlLength = 65533;

// Reads an answer: `count` areas, each a {word, n} header and n points in
// `areas`, and the link texts one after another in `texts`. An object's one
// link serves all its areas when the texts end before the areas do. False
// (and `out` unchanged) when a block ends inside a record or a link is
// longer than a button can carry.
bool ParseObjectUrls(const char* texts, uint32_t textsSize, const void* areas, uint32_t areasSize, int32_t count,
                     std::vector<UrlEntry>& out);

// Asks the URL engine for `object`'s links and appends them to `out` in the
// engine's order. False with `error` set on failure; `out` is then unchanged.
bool GetObjectUrls(lm::ObjectRef object, std::vector<UrlEntry>& out, UrlError* error);

}  // namespace lm::flash
