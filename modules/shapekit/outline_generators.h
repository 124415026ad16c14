// The two generators of an easy shape's outline, chosen by the shape type's
// category prefix: the template's own outline copied and mirrored by its
// symmetry, or a block arrow built from its direction and symmetry.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "easy_shape_data.h"
#include "template_chunks.h"

namespace lm::shapekit {

struct GeneratedOutline {
  PathBlock path;
  bool takesText = false;
};

using OutlineGenerator = std::optional<GeneratedOutline> (*)(const TemplateChunks& chunks);

std::optional<GeneratedOutline> GenerateTemplatePath(const TemplateChunks& chunks);
std::optional<GeneratedOutline> GenerateBlockArrowPath(const TemplateChunks& chunks);
// The directions of a block arrow's arms in drawing order (1 down, 2 left,
// 3 up, 4 right), from its first direction and its 'Symm' word; each arm is
// 28 point records of the outline.
std::vector<uint32_t> BlockArrowArms(uint32_t symmetry, uint32_t direction);

// The generator of a shape type (type / 256 names the category), or null.
OutlineGenerator GeneratorForType(uint32_t shapeType);

// The shape type of a template's category and index; 0 for a category
// outside 1..7.
uint32_t ShapeTypeOf(uint32_t category, uint32_t index);

}  // namespace lm::shapekit
