// Vector paths as the documents keep them: image resources of 26-byte
// records whose points are fractions of the image size (24 fraction bits,
// vertical first). Read into cubic segments in document points; written
// back from a host object's path measured against its bounds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"

namespace lm::photolayers {

inline constexpr int32_t kPathRecordSize = 26;
// Record selectors.
inline constexpr uint16_t kPathClosedLength = 0, kPathClosedLinked = 1, kPathClosedUnlinked = 2;
inline constexpr uint16_t kPathOpenLength = 3, kPathOpenLinked = 4, kPathOpenUnlinked = 5;
inline constexpr uint16_t kPathFillRule = 6;

// A point as fractions of the image height and width (0x01000000 = all of it).
struct PsdFraction {
  int32_t v;
  int32_t h;
  friend bool operator==(const PsdFraction&, const PsdFraction&) = default;
};

struct PsdKnot {
  PsdFraction preceding, anchor, leaving;
  friend bool operator==(const PsdKnot&, const PsdKnot&) = default;
};

struct PsdSubpath {
  std::vector<PsdKnot> knots;
  uint8_t closed = 0;
};

struct PsdPathRecord {
  char name[256] = {};
  // Four points per cubic segment, in document points.
  std::vector<FixedPoint> points;
  // Points of each subpath (four per knot).
  std::vector<uint32_t> subpathPoints;
  ObjectRef object = kNoObject;
  // Knots to write.
  std::vector<PsdSubpath> subpaths;
};

struct PsdPathList {
  uint32_t word = 0;
  std::vector<std::unique_ptr<PsdPathRecord>> paths;
  // The clipping path's name as a counted string, NUL after it.
  uint8_t clipName[257] = {};
};

// Decodes one path resource of `size` bytes and appends its path (if it has
// knots) to `list`. A length record whose knot count runs past the resource
// ends the walk there: the subpaths before it are kept.
void PsdReadPathResource(const uint8_t* data, const uint8_t* pascalName, int32_t size, PsdPathList& list,
                         int16_t heightPoints, int16_t widthPoints);

// The knots of a path given as cubic segments (four points each: anchor,
// first control, second control, end anchor) per subpath, as fractions of
// `bounds`, clamped to the range a record can hold.
std::vector<PsdSubpath> SegmentsToSubpaths(const FixedPoint* points, const int32_t* subpathPoints, int32_t subpathCount,
                                           const FixedRect& bounds);

// The outline of a host object (its transformation applied) as subpaths
// measured against `bounds`; none for -1 or an object without an outline.
std::vector<PsdSubpath> ObjectPathToSubpaths(ObjectRef object, const FixedRect& bounds);

// The resource of `subpaths`: a fill-rule record, then per subpath its length
// record and its knots. Empty when there is nothing to write.
int32_t PsdPathResourceSize(int32_t knots, int32_t subpaths);
std::vector<uint8_t> PsdPathResourceBytes(const std::vector<PsdSubpath>& subpaths);

// True when the record's name is the list's clipping path name.
bool PsdPathIsClipping(const PsdPathRecord& path, const PsdPathList& list);

// The host path object of a record (unplaced, closed, unfilled, in the
// default colour, with a thin pen when `stroked`), kept in path.object.
bool CreatePathObject(PsdPathRecord& path, bool stroked);
// Puts the record's object at the end of `group`; 0 when it has none.
int32_t GroupPathObject(const PsdPathRecord& path, ObjectRef group);
// Places the record's object on top of the current layer.
bool PlacePathObject(const PsdPathRecord& path);

// a x b / c rounded to the nearest, halves away from zero; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

}  // namespace lm::photolayers
