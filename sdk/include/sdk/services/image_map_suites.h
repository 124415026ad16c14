// The host's image-map suites:
//
//   "QZX Image Map Polygon Render" version 1       ImageMapPolygonRenderSuite
//   "QZX Image Map Bitmap Operations" version 1    ImageMapBitmapOpsSuite
//
// Every member answers 0 or a nonzero error unless it says otherwise.
#pragma once

#include <cstdint>

#include "sdk/image_records.h"
#include "sdk/suite_broker.h"

namespace lm {

inline constexpr char kPolygonRenderSuiteName[] = "QZX Image Map Polygon Render";
inline constexpr char kBitmapOpsSuiteName[] = "QZX Image Map Bitmap Operations";

// A polygon vertex: horizontal, then vertical, in pixels (the anti-aliased
// member: in 1 / 2^subPixelBits pixels). Pixel (r, c) is the square from
// (c, r) to (c + 1, r + 1).
struct PolygonPoint {
  int32_t h;
  int32_t v;
};
static_assert(sizeof(PolygonPoint) == 8);

// Where the pixels go: the clip rectangle's top-left pixel at `pixels`.
struct PolygonDestination {
  uint8_t* pixels;
  int32_t rowBytes;
  int32_t step;  // bytes from one pixel to the next (1)
};

// Results besides 0: kPolygonBadArguments for counts that do not add up,
// an empty clip, a missing destination or more than 8 sub-pixel bits.
inline constexpr int32_t kPolygonBadArguments = -50;

// Polygons are filled by the non-zero winding rule; the edge from each
// polygon's last point back to its first closes it. `pointCounts` holds
// `polygonCount` counts whose sum is `totalPoints`, and `pointsEnd` is
// `points` + `totalPoints`.
struct ImageMapPolygonRenderSuite {
  // The pixels of the clip rectangle whose centres the polygons cover
  // take *value; the others stay.
  int32_t (*RenderPolygons)(const Rect32* clip, int32_t polygonCount, const int32_t* pointCounts, int32_t totalPoints,
                            const PolygonPoint* points, int32_t reserved1, const uint8_t* value,
                            const PolygonDestination* destination, int32_t reserved2, const PolygonPoint* pointsEnd);
  // The pixels the polygons cover take *value in proportion to the area
  // covered (sampled on 2^subPixelBits rows a pixel, at 1 / 2^subPixelBits
  // of a pixel across); uncovered pixels stay. `scratch` (512 bytes) is not
  // needed by this host.
  int32_t (*RenderPolygonsAntialiased)(const Rect32* clip, int32_t polygonCount, const int32_t* pointCounts,
                                       int32_t totalPoints, const PolygonPoint* points, int32_t reserved1,
                                       const uint8_t* value, const PolygonDestination* destination, int32_t reserved2,
                                       const PolygonPoint* pointsEnd, int32_t subPixelBits, void* scratch);
};

// The one-bit mask routines of the image-map library, in their table order,
// each with the library routine's own arguments (pixelkit/mask_bits.h and
// pixelkit/mask_selectors.h); none answers a result.
struct ImageMapBitmapOpsSuite {
  SuiteProc ExpandMaskBitsToBytes;           // 0
  SuiteProc PackBytesToMaskBits;             // 1
  SuiteProc MergeBytesIntoMaskBits;          // 2
  SuiteProc MergeInvertedBytesIntoMaskBits;  // 3
  SuiteProc ClearMaskBits;                   // 4
  SuiteProc SetMaskBits;                     // 5
  SuiteProc ExtractMaskOutline;              // 6
  SuiteProc SetMaskBitsAboveThreshold;       // 7
  SuiteProc ScaleBytesToMaskBits;            // 8
  SuiteProc CopyMaskBitsBelowSelector;       // 9
  SuiteProc CopyMaskBitsAboveSelector;       // 10
  SuiteProc FillMaskBits;                    // 11
  SuiteProc CopyMaskBits;                    // 12
  SuiteProc MergeMaskBitsBySelector;         // 13
  SuiteProc InvertMaskBits;                  // 14
  SuiteProc CopyMaskBitsWithStep;            // 15
  SuiteProc DissolveMergeMaskBits;           // 16
  SuiteProc DissolveFillMaskBits;            // 17
  SuiteProc DissolveCopyMaskBits;            // 18
  SuiteProc DissolveCopyMaskBitsOpacity;     // 19
  SuiteProc MarkBytesFromMaskBits;           // 20
  SuiteProc WriteValueUnderMaskBits;         // 21
};
static_assert(sizeof(ImageMapBitmapOpsSuite) / sizeof(SuiteProc) == 22);

}  // namespace lm
