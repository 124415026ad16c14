// An easy shape's outline and the object data that keeps it with a copy of
// its template (little-endian, as documents store it):
//   double subpath count N, double record count T,
//   T records of two doubles: per subpath a header (number from N - 1 down
//   to 0, point count n) and n points (vertical, horizontal) in fractions of
//   the object's frame,
//   then the template's four words (word 0, shape type, name string id,
//   chunk count) and its chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "template_chunks.h"

namespace lm::shapekit {

// A point of an outline, fractions of the frame.
struct ShapePoint {
  double v = 0;
  double h = 0;
  friend bool operator==(const ShapePoint&, const ShapePoint&) = default;
};

// One subpath; `number` counts from the last subpath, which is 1.
struct Subpath {
  int32_t number = 0;
  std::vector<ShapePoint> points;
};

// The generated outline: the subpath count and the records as stored.
struct PathBlock {
  double subpathCount = 0;
  std::vector<ShapePoint> records;  // headers are (number, count) pairs
};

// A template as a palette tool or an object holds it.
struct EasyTemplate {
  uint32_t word0 = 0;
  uint32_t shapeType = 0;
  uint32_t nameStringId = 0;
  uint32_t chunkCount = 0;
  std::vector<uint8_t> chunkBytes;
  // The chunks of chunkBytes (they were checked when the template was read).
  TemplateChunks Chunks() const;
};

// The object data read and checked: every subpath lies within the records,
// every point count is a whole number of four-point segments, the chunks
// lie within the block and 'TxtP' and 'ShdP' name subpaths that exist.
struct EasyShape {
  std::vector<Subpath> subpaths;  // first subpath first (number N)
  EasyTemplate shapeTemplate;
  int32_t TextArea() const;                   // 'TxtP', 0 when none
  std::vector<uint32_t> ShadedPaths() const;  // 'ShdP'
  const Subpath* Numbered(int32_t number) const;
};

// The subpaths of a path block, or nullopt when its counts do not fit.
std::optional<std::vector<Subpath>> SplitPathBlock(double subpathCount, std::span<const ShapePoint> records);

// Whether the counts of a path's subpaths and the subpath numbers a
// template names hold together (the checks EasyShape promises).
bool TemplateNamesExist(const TemplateChunks& chunks, size_t subpaths);

std::vector<uint8_t> BuildEasyShapeData(const PathBlock& path, const EasyTemplate& shapeTemplate);
std::optional<EasyShape> ParseEasyShapeData(std::span<const uint8_t> data);

// Converts data written in the other byte order, in place; false (the data
// left partly converted) when a count runs past the block.
bool SwapEasyShapeData(std::span<uint8_t> data);

}  // namespace lm::shapekit
