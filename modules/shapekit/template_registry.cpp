#include "template_registry.h"

#include <array>
#include <cstring>
#include <string>

#include "easy_shape_tool.h"
#include "outline_generators.h"
#include "platform/resources.h"
#include "sdk/byte_order.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shapekit_ids.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tool_events.h"

namespace lm::shapekit {
namespace {

constexpr size_t kTemplateHeaderWords = 6;
constexpr uint32_t kLastIndex = 255;
constexpr int32_t kStandardPointer = 5;

struct Category {
  char letter;
  int32_t nameId;  // 0: straight into "Easy Shapes"
};
constexpr std::array<Category, 8> kCategories = {
    {{0, 0}, {'B', 1389}, {'E', 0}, {'F', 1391}, {'R', 1392}, {'C', 1390}, {'P', 1393}, {'M', 1394}}};

std::vector<RegisteredTemplate> gTemplates;
std::array<bool, 8> gGroupMade{};
int16_t gToolId = 0;

uint32_t GroupCode(uint32_t category) {
  if (kCategories[category].nameId == 0) return kEasyShapesGroup;
  return (FourCC("TG  ") & 0xFFFF00FFu) | uint32_t(uint8_t(kCategories[category].letter)) << 8;
}

std::string ModuleText(int32_t id) { return ToolString().FromResource(id).Text(); }

// The category's sub-group under "Easy Shapes", made on first use.
bool MakeGroup(uint32_t category) {
  if (kCategories[category].nameId == 0 || gGroupMade[category]) return true;
  const std::string name = ModuleText(kCategories[category].nameId);
  gGroupMade[category] = Host().AddPaletteToolGroup(GroupCode(category), kEasyShapesGroup, name.c_str()) == 0;
  return gGroupMade[category];
}

struct Enumeration {
  int32_t result = -1;
  int32_t damaged = 0;
};

int32_t RegisterOne(std::span<const uint8_t> bytes, Enumeration& walk) {
  TemplateReading reading = ReadTemplateResource(bytes);
  if (reading.damaged) ++walk.damaged;
  if (!reading.entry || !MakeGroup(reading.category)) return -1;
  RegisteredTemplate& entry = *reading.entry;
  PaletteTool* tool = Host().RegisterPaletteTool(0, 0, int32_t(entry.bitmap & 0xFFFF), kObjectKindEasyShape, gToolId,
                                                 entry.toolCode, GroupCode(reading.category),
                                                 int32_t(gTemplates.size()) + 1, Guarded<&EasyShapeToolProc>);
  // A second template of one type names no tool of its own.
  if (tool == nullptr) return -1;
  gTemplates.push_back(std::move(entry));
  return 0;
}

platform::BOOL OnTemplate(platform::HINSTANCE instance, const char* type, uint32_t id, platform::LONG_PTR param) {
  auto& walk = *reinterpret_cast<Enumeration*>(param);
  platform::HRSRC found = platform::FindResourceA(instance, id, type);
  platform::HGLOBAL loaded = platform::LoadResource(instance, found);
  const auto* bytes = static_cast<const uint8_t*>(platform::LockResource(loaded));
  walk.result = bytes == nullptr ? -1 : RegisterOne({bytes, platform::SizeofResource(instance, found)}, walk);
  platform::FreeResource(loaded);
  return platform::TRUE;
}

void SetStatus(PaletteTool* tool, int32_t field) {
  const RegisteredTemplate* entry = TemplateOfTool(tool);
  const std::string name =
      ModuleText(entry != nullptr ? int32_t(entry->shapeTemplate.nameStringId) : kStrEasyShapeTool);
  Host().SetStatusText(name.c_str(), field, 1);
}

const ContextMessageTable<PaletteTool*> kEasyShapeToolEvents =
    ContextMessageTable<PaletteTool*>{}
        .On<TM_TOOL_PREPARE>([] { return 1; })
        .On<TM_TOOL_SET_CURSOR>([] {
          Host().SetStandardCursor(kStandardPointer);
          return 1;
        })
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>([](PaletteTool* tool, const ToolMouseEvent& event) {
          CreateEasyShapeAt(tool, &event);
          return 1;
        })
        .On<TM_TOOL_SHOW_TIP>([](PaletteTool* tool) {
          SetStatus(tool, 3);
          return 1;
        })
        .On<TM_TOOL_STATUS>([](PaletteTool* tool) {
          SetStatus(tool, 1);
          Host().SetStatusText("", 2, 1);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>([](PaletteTool* tool, ToolNameRecord& record) {
          const RegisteredTemplate* entry = TemplateOfTool(tool);
          if (entry == nullptr || entry->shapeTemplate.nameStringId == 0) return 1;
          GiveToolName(ModuleText(int32_t(entry->shapeTemplate.nameStringId)), record);
          return 1;
        });

}  // namespace

uint32_t ToolCodeOfType(uint32_t shapeType) {
  const uint32_t index = shapeType & 0xFF;
  for (uint32_t category = 1; category < kCategories.size(); ++category) {
    if (ShapeTypeOf(category, 0) != (shapeType & ~0xFFu)) continue;
    return uint32_t('T') << 24 | uint32_t(uint8_t(kCategories[category].letter)) << 16 |
           uint32_t('0' + index / 10) << 8 | uint32_t('0' + index % 10);
  }
  return 0;
}

TemplateReading ReadTemplateResource(std::span<const uint8_t> bytes) {
  TemplateReading out;
  if (bytes.size() < 4 * kTemplateHeaderWords) {
    out.damaged = true;
    return out;
  }
  std::array<uint32_t, kTemplateHeaderWords> header{};
  for (size_t i = 0; i < header.size(); ++i) header[i] = LoadLE32(bytes.data() + 4 * i);
  const std::optional<TemplateChunks> chunks = TemplateChunks::Read(bytes.subspan(4 * kTemplateHeaderWords), header[5]);
  if (!chunks) {
    out.damaged = true;
    return out;
  }
  const std::optional<std::vector<uint32_t>> kind = chunks->Words(kTagKind);
  const uint32_t category = kind && !kind->empty() ? (*kind)[0] : 0;
  const uint32_t index = header[1];
  const uint32_t type = ShapeTypeOf(category, index);
  if (type == 0 || index > kLastIndex) return out;
  // The outline the template gives must read back whole from a shape.
  const OutlineGenerator generate = GeneratorForType(type);
  const std::optional<GeneratedOutline> outline = generate != nullptr ? generate(*chunks) : std::nullopt;
  const std::optional<std::vector<Subpath>> subpaths =
      outline ? SplitPathBlock(outline->path.subpathCount, outline->path.records) : std::nullopt;
  if (!subpaths || !TemplateNamesExist(*chunks, subpaths->size())) {
    out.damaged = true;
    return out;
  }
  RegisteredTemplate entry;
  entry.toolCode = ToolCodeOfType(type);
  entry.bitmap = header[2];
  entry.shapeTemplate.word0 = header[0];
  entry.shapeTemplate.shapeType = type;
  entry.shapeTemplate.nameStringId = header[4] + 1;
  entry.shapeTemplate.chunkCount = header[5];
  const auto first = bytes.begin() + long(4 * kTemplateHeaderWords);
  entry.shapeTemplate.chunkBytes.assign(first, first + long(chunks->ByteSize()));
  out.entry = std::move(entry);
  out.category = category;
  return out;
}

int32_t RegisterEasyShapeTemplates(int16_t toolId) {
  ForgetEasyShapeTemplates();
  gToolId = toolId;
  const std::string title = ModuleText(kStrEasyShapes);
  if (Host().AddPaletteToolGroup(kEasyShapesGroup, kHostObjectGroup, title.c_str()) != 0) return -1;
  Enumeration walk;
  if (platform::EnumResourceNamesA(ModuleInstance, kTemplateResourceTypeName, &OnTemplate,
                                   reinterpret_cast<platform::LONG_PTR>(&walk)) == 0)
    return -1;
  if (walk.damaged > 0) {
    const std::string note = ModuleText(kStrTemplateSkipped);
    Host().ShowAlert(ToolString(note.c_str()), ToolString("OK"), ToolString(""), ToolString(""));
  }
  return walk.result;
}

void ForgetEasyShapeTemplates() {
  gTemplates.clear();
  gGroupMade = {};
}

const RegisteredTemplate* TemplateOfTool(PaletteTool* tool) {
  const PaletteToolData* data = tool != nullptr ? Host().GetPaletteToolData(tool) : nullptr;
  if (data == nullptr) return nullptr;
  for (const RegisteredTemplate& entry : gTemplates) {
    if (entry.toolCode == data->code) return &entry;
  }
  return nullptr;
}

const RegisteredTemplate* TemplateOfType(uint32_t shapeType) {
  for (const RegisteredTemplate& entry : gTemplates) {
    if (entry.shapeTemplate.shapeType == shapeType) return &entry;
  }
  return nullptr;
}

int32_t EasyShapeToolProc(PaletteTool* tool, uint32_t code, void* data) {
  return kEasyShapeToolEvents.Dispatch(code, data, 0, tool);
}

}  // namespace lm::shapekit
