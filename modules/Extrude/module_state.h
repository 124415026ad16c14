// The extrude module's one module-wide record and its start and end: the
// palette record with the working settings, the document listener, the
// tool-data block, the two menu commands and the pair of object and bounds
// remembered across a resize.
#pragma once

#include <cstdint>

#include "extrusion_settings.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/messages_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::palettekit {
class ToolbarControl;
}

namespace lm::extrude {

struct ExtrudePalette {
  DialogWindow* window = nullptr;
  ObjectRef currentObject = 0;
  int16_t toolId = 0;
  ExtrusionSettings working = ExtrusionSettings::BuiltIn();
  uint8_t renderFlag = 0;
  Listener* paletteListener = nullptr;
  // The toolbar of item 108 while the palette is open.
  palettekit::ToolbarControl* toolbar = nullptr;
  // The frame's outer size when expanded and how much collapsing takes off,
  // in pixels, measured when the controls are set up.
  int16_t expandedWidth = 0;
  int16_t expandedHeight = 0;
  int16_t collapseAmount = 0;
};

struct ExtrudeModule {
  ExtrudePalette palette;
  Listener* documentListener = nullptr;
  MemBlock toolData = nullptr;
  ObjectRef rememberedObject = kNoObject;
  FixedRect rememberedBounds{};
  // Set while the module gives an object the frame its record projects, so
  // the host's resize messages for that change leave the record alone.
  bool settingOwnFrame = false;
  // Set around a drawing that asks for framed facets: every facet is then
  // drawn as an outline in a reset pen.
  uint8_t frameFacets = 0;
};

ExtrudeModule& Module();

// 0 when everything was made; otherwise what was made is released and the
// answer is -108 (memory) or -1 (a menu or the listener).
int32_t DoInitTool(int16_t toolId);
void QuitExtrudeTool();

void CreatePaletteForHost(CreatePaletteRecord& record);

void RememberObjectBounds(ObjectRef object);
void GetRememberedObject(ObjectRef* object, FixedRect* bounds);

}  // namespace lm::extrude
