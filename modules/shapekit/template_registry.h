// The easy-shape templates as palette tools: each DTPL resource that reads
// whole becomes one tool under "Easy Shapes" and its category's sub-group,
// and the module keeps the tool's template for the shapes it makes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "easy_shape_data.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::shapekit {

struct RegisteredTemplate {
  uint32_t toolCode = 0;
  uint32_t bitmap = 0;
  EasyTemplate shapeTemplate;
};

// The category of a template and its tool, read from a DTPL resource;
// `reason` says why a template was left out (empty for a kind outside
// 1..7 or an index of 256 or more, which are no fault).
struct TemplateReading {
  std::optional<RegisteredTemplate> entry;
  uint32_t category = 0;
  bool damaged = false;
};
TemplateReading ReadTemplateResource(std::span<const uint8_t> bytes);

// The palette code of a shape type's tool ('T', a category letter, the
// index in two characters); 0 for a type of no category.
uint32_t ToolCodeOfType(uint32_t shapeType);

// TM_INIT: the groups and one tool per template; 0 or -1 as the result of
// the last template.
int32_t RegisterEasyShapeTemplates(int16_t toolId);
void ForgetEasyShapeTemplates();

// The template of a palette tool of ours (null for another tool).
const RegisteredTemplate* TemplateOfTool(PaletteTool* tool);
const RegisteredTemplate* TemplateOfType(uint32_t shapeType);

int32_t EasyShapeToolProc(PaletteTool* tool, uint32_t code, void* data);

}  // namespace lm::shapekit
