// What every toolbox tool of the module shares: its instance record, the
// list of the module's palette tools, the pointer mode in force, the
// settings store and the handlers that pass events on to the 'DROP' tool.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "paint_module_record.h"
#include "sdk/paint_records.h"
#include "sdk/procs/ui_types.h"
#include "tool_table.h"

namespace lm::brushwork {

// The private data of each of the module's palette tools.
struct PaintToolInstance {
  PaletteTool* tool = nullptr;
  const ToolSpec* spec = nullptr;
  int16_t moduleToolId = -1;
  PaintPlugIn* plugIn = nullptr;  // null for the Lasso, Marquee and Remote Mover
  MenuHandle modesMenu = nullptr;
  // The palette data the module gives the tool.
  uint8_t paletteFlags[2] = {0, 0};
  int16_t toolMenuId = 0;
  int32_t toolDialogId = 0;
  // What the Brushes palette asks of a painting tool.
  int32_t brushIndex = 1;
  int16_t brushValue = 0;
  int16_t blendMode = 1;
  std::vector<uint8_t> settings;  // the tool's stored settings bytes
};

// A new instance for a tool the host made; null when memory runs out.
PaintToolInstance* NewToolInstance(PaletteTool* tool);
// The palette data of the registration: the flag bytes 0 and `flag2`, the
// menu id and the tool's options dialog id.
void GiveRegisteredPaletteData(PaintToolInstance& instance, uint8_t flag2, int16_t menuId);
// The instance of one of the module's tools; null for any other tool.
PaintToolInstance* FindToolInstance(const PaletteTool* tool);
// Forgets every instance (the module is shutting down).
void DisposeToolInstances();

// Appends the tool to the record's tool list; the host's resize error.
int16_t AddLinkedTool(int16_t moduleToolId, PaletteTool* tool);
// The tool's keyboard shortcut through the paint utilities suite.
void AddToolToPaintUtils(PaletteTool* tool, char key);

// The pointer in force for the current tool.
int16_t GetPaintToolMode();
// 0 outline shown, 1 outline unavailable (standard pointer), 2 brush too
// small (precise pointer).
void SetPointerOverride(int16_t value);
int16_t PointerOverride();
void StoreBrushPointerMode(int32_t ignored, int16_t mode);
// Looks the 'DROP' tool's handler up.
void RefreshDropHandler(int16_t moduleToolId);

// A tool's settings bytes read as its record (the defaults while they are
// shorter), and written from it.
template <typename Record>
Record SettingsAs(const std::vector<uint8_t>& settings, const Record& defaults) {
  Record record = defaults;
  if (settings.size() >= sizeof record) std::memcpy(&record, settings.data(), sizeof record);
  return record;
}
template <typename Record>
void StoreSettings(std::vector<uint8_t>& settings, const Record& record) {
  settings.resize(sizeof record);
  std::memcpy(settings.data(), &record, sizeof record);
}

// The settings store: blocks ('pain', key) of a version word and the bytes.
int32_t LoadToolSettings(int32_t key, uint32_t version, void* out, uint32_t size);
int16_t SaveToolSettings(int32_t key, uint32_t version, const void* data, uint32_t size);

// TM_TOOL_GET_NAME: the name goes into the buffer only when it fits with its
// terminating zero; 1.
int32_t GiveToolName(const char* name, ToolNameRecord& record);
// TM_TOOL_GET_PLUGIN: the instance's plug-in record; 1.
int32_t GivePlugInRecord(const PaintToolInstance& instance, PaintFilterRecord& record);

// The shared handlers of the tools' callbacks: nonzero when the event went
// to the 'DROP' tool and that tool handled it.
int32_t PaintToolSetCursor(PaletteTool* tool, int16_t moduleToolId, const PaintToolPointEvent* event);
int32_t PaintToolHandleDrop(PaletteTool* tool, int16_t moduleToolId, const PaintToolKeyEvent* event);
int32_t PaintToolRefreshCursor(PaletteTool* tool, int16_t moduleToolId, const uint16_t* modifiers);
int32_t PaintToolTrackMouse(PaletteTool* tool, int16_t moduleToolId, const PaintToolPointEvent* event, int32_t asPopup);

}  // namespace lm::brushwork
