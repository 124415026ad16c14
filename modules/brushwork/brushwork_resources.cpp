// The module's resources: its tool-list entry, texts, the menus it loads
// and the PiPL resources of its nineteen toolbox tools.
#include <vector>

#include "paint_module_record.h"
#include "sdk/menu_template.h"
#include "sdk/module_resources.h"
#include "sdk/pipl.h"
#include "tool_table.h"

namespace {

using lm::brushwork::ToolSpec;

constexpr lm::StringResource kStrings[] = {
    {5105, "Grow"},
    {5106, "Similar"},
    {5111, "Select the border of the current selection"},
    {5112, "Smooth the current selection"},
    {5113, "Expand the current selection by a specified number of pixels"},
    {5114, "Contract the current selection by a specified number of pixels"},
    {5115, "Grow the selection by including adjacent pixels similar to those in the current selection"},
    {5116, "Select all pixles similar to those in the current selection"},
    {5117, "Modify the current selection"},
    {5118, "Create a channel mask from the selection."},
    {17501, "Undo Airbrush"},
    {17502, "Redo Airbrush"},
    {17503, "Undo Blend"},
    {17504, "Redo Blend"},
    {17505, "Undo Blur"},
    {17506, "Redo Blur"},
    {17507, "Undo Bucket"},
    {17508, "Redo Bucket"},
    {17509, "Undo Burn"},
    {17510, "Redo Burn"},
    {17511, "Undo Dodge"},
    {17512, "Redo Dodge"},
    {17513, "Undo Eraser"},
    {17514, "Redo Eraser"},
    {17515, "Undo Lasso"},
    {17516, "Redo Lasso"},
    {17517, "Undo Marker"},
    {17518, "Redo Marker"},
    {17519, "Undo Marquee"},
    {17520, "Redo Marquee"},
    {17521, "Undo Remote Mover"},
    {17522, "Redo Remote Mover"},
    {17523, "Undo Neon"},
    {17524, "Redo Neon"},
    {17525, "Undo Pencil"},
    {17526, "Redo Pencil"},
    {17527, "Undo Paintbrush"},
    {17528, "Redo Paintbrush"},
    {17529, "Undo Sharpen"},
    {17530, "Redo Sharpen"},
    {17531, "Undo Smudge"},
    {17532, "Redo Smudge"},
    {17533, "Undo Sponge"},
    {17534, "Redo Sponge"},
    {17535, "Undo Rubber Stamp"},
    {17536, "Redo Rubber Stamp"},
    {17537, "Undo Wand"},
    {17538, "Redo Wand"},
    {18018, "Lasso"},
    {18022, "Marquee"},
    {18045, "Pressure"},
};

constexpr lm::MenuItemTemplate kModifyItems[] = {
    {111, "Border..."}, {112, "Smooth..."}, {113, "Expand..."}, {114, "Contract..."}};
constexpr lm::MenuTemplate kModifyMenu = {8100, "&Modify", lm::ResourceList(kModifyItems)};

// The blend modes the painting tools offer, by their numbers.
constexpr lm::MenuItemTemplate kModeItems[] = {
    {1, "Normal"},     {3, "Dissolve"},    {4, "Multiply"}, {5, "Screen"},     {6, "Overlay"},
    {7, "Soft Light"}, {8, "Hard Light"},  {9, "Darken"},   {10, "Lighten"},   {11, "Difference"},
    {12, "Hue"},       {13, "Saturation"}, {14, "Color"},   {15, "Luminosity"}};
constexpr lm::MenuTemplate kModeMenus[] = {
    {5200, "Mode", lm::ResourceList(kModeItems)}, {5210, "Mode", lm::ResourceList(kModeItems)},
    {5220, "Mode", lm::ResourceList(kModeItems)}, {5230, "Mode", lm::ResourceList(kModeItems)},
    {5240, "Mode", lm::ResourceList(kModeItems)}, {5250, "Mode", lm::ResourceList(kModeItems)},
    {5280, "Mode", lm::ResourceList(kModeItems)}, {5340, "Mode", lm::ResourceList(kModeItems)},
    {5350, "Mode", lm::ResourceList(kModeItems)}, {5360, "Mode", lm::ResourceList(kModeItems)},
    {5370, "Mode", lm::ResourceList(kModeItems)}, {5380, "Mode", lm::ResourceList(kModeItems)},
};

// kind, name, undo, redo, vers, mode, fici (the Eraser names itself after
// its undo texts).
std::vector<uint8_t> ToolPipl(const ToolSpec& tool) {
  constexpr uint8_t kFici[28] = {1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0};
  lm::PiplWriter pipl;
  pipl.Kind(lm::kPiplKindPaintTool);
  const auto texts = [&] {
    pipl.Word(lm::kPiplVendorStandard, lm::FourCC("undo"), uint32_t(tool.undoText));
    pipl.Word(lm::kPiplVendorStandard, lm::FourCC("redo"), uint32_t(tool.undoText + 1));
  };
  if (tool.piplId == 16060) texts();
  pipl.Name(tool.name);
  if (tool.piplId != 16060) texts();
  pipl.Version().Modes(tool.modes).Raw(lm::kPiplVendorStandard, lm::kPiplFilterInfo, kFici, sizeof kFici);
  return pipl.Take();
}

const std::vector<std::vector<uint8_t>> gPipls = [] {
  std::vector<std::vector<uint8_t>> pipls;
  for (const ToolSpec& tool : lm::brushwork::ToolSpecs()) pipls.push_back(ToolPipl(tool));
  return pipls;
}();

const std::vector<lm::BlobResource> gBlobs = [] {
  std::vector<lm::BlobResource> blobs;
  const auto tools = lm::brushwork::ToolSpecs();
  for (size_t i = 0; i < tools.size(); ++i)
    blobs.push_back({lm::kPiplResourceType, uint32_t(tools[i].piplId), gPipls[i].data(), gPipls[i].size()});
  blobs.push_back(lm::MenuBlob(kModifyMenu));
  for (const lm::MenuTemplate& menu : kModeMenus) blobs.push_back(lm::MenuBlob(menu));
  return blobs;
}();

}  // namespace

LM_MODULE_RESOURCES({
    .name = LUMARO_MODULE_NAME,
    .toolList = lm::ModuleTool(lm::brushwork::kPaintCode),
    .strings = lm::ResourceList(kStrings),
    .blobs = {gBlobs.data(), gBlobs.size()},
});
