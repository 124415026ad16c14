// The host's own paint records, read the same way by the operations that
// take them from modules, the document file and the raster port: 8 x 8
// patterns ('PATS' ink data) and arrowhead pictures. Every reader checks the
// sizes before it looks inside, and none reads past what it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/procs/documents_types.h"

namespace lm::host {

// --- patterns

// The pattern of a 'PATS' ink's data; nothing unless it is a whole 8 x 8
// PatternInk with bits at least one point on each side.
std::optional<PatternInk> ReadPatternInk(const void* data, size_t size, std::string* problem = nullptr);

// The host's flag in a pattern's last word (+30): the 0 bits are left
// unpainted, as the gaps of a hatch drawn over a transparent background.
inline constexpr int16_t kPatternClearZeros = 1;

// A pattern as it paints: the bits (1 = foreground) after the transfer
// mode acted, and two opaque colours. Mode 9 paints the 0 bits white, 10
// paints black on white, 11 the background on white; 12 to 15 invert the
// bits first and act as 8 to 11. With `clearZeros` the 0 bits (after the
// mode) are not painted at all.
struct ResolvedPattern {
  uint8_t rows[8];
  RGBColor16 fore, back;
  double cellH, cellV;  // points a bit covers
  bool clearZeros;
};
ResolvedPattern ResolvePattern(const PatternInk& pattern);

// Swaps the 16-bit fields of a pattern record that came in the other byte order.
void SwapPatternInk(void* data, size_t size);

// --- arrowhead pictures

struct PictureShapeData {
  int32_t flags = 0;  // PathFlag bits, kPictureCurves
  std::vector<FixedPoint> points;
};

// The shapes of a picture of drawn shapes (PictureShape records, each
// followed by its points); nothing, with a one-line reason, when a shape
// runs past the end or has a bad point count. Writing puts them back in the
// same layout, into as many bytes as they were read from.
std::optional<std::vector<PictureShapeData>> ReadPictureShapes(const void* bytes, size_t size,
                                                               std::string* problem = nullptr);
void WritePictureShapes(const std::vector<PictureShapeData>& shapes, void* bytes);

// The shapes of an arrowhead block (ArrowheadPicture and its picture);
// nothing, with a one-line reason, when the block is short, its stated size
// is not the block's, or a shape runs past the end.
std::optional<std::vector<PictureShapeData>> ReadArrowheadPicture(const void* block, size_t size,
                                                                  ArrowheadPicture* header = nullptr,
                                                                  std::string* problem = nullptr);

}  // namespace lm::host
