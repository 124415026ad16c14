// The seventeen dimension tools in the host's toolbox: their registration,
// their palette events, the tool hook that keeps the prompt beside the
// cursor while a tool is chosen, the tracking hook that turns a press into
// a new dimension object routed to its family's click code, and finishing a
// dimension as one undoable step.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/fourcc.h"
#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::calipers {

inline constexpr int16_t kDimToolCount = 17;
// The toolbox group of the tools, and the host's group that shows it.
inline constexpr uint32_t kDimToolGroup = FourCC("DIMN");
inline constexpr uint32_t kObjectToolsGroup = FourCC("xobj");

// What the module keeps of each palette tool (and copies into its tool hook).
struct DimPaletteToolData {
  PaletteTool* paletteTool;
  int32_t toolNumber;  // 1..17
  int32_t promptVisible;
  int32_t promptPending;
  uint32_t promptPoint;  // packed window point
  uint32_t cursorPoint;
};

// The toolbox code of tool n ('Dm01' .. 'Dm17').
uint32_t DimToolCode(int16_t n);

// Adds the group and the seventeen tools; false when the group could not be
// made (no tool is registered then).
bool RegisterDimTools(int16_t toolId);

int32_t DimPaletteToolProc(PaletteTool* tool, uint32_t code, void* data);

// The hooks in the host's tool-event dispatch while they exist.
DimPaletteToolData* GetToolHook();
void* GetTrackingHook();
int32_t DimToolHookProc(uint32_t code, void* data);
int32_t DimTrackingHookProc(uint32_t code, void* data);

// Makes the new dimension object of a press and routes it to the tool's
// click code (its result, kClickFailed when the host is busy or without
// tool data).
int32_t RouteToolClick(ObjectRef object, const FixedPoint& point, int16_t tool);
void FinishDimension(bool commit, int32_t tool, bool record);
void RemoveHooks();

// The module's string resource `id` ("" when it has none).
std::string ModuleString(int32_t id);

// The current palette tool's number, 0 without one of ours.
int16_t CurrentToolNumber();
// Installs the tool hook of the chosen tool.
void ToolSelected(PaletteTool* tool);

}  // namespace lm::calipers
