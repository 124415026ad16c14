// The Arrow Manager's state, the module's tool data: one host memory block
// made at start-up that lives for the rest of the run (the panel window
// comes and goes with the host's stroke window).
#pragma once

#include <cstdint>

#include "linecaps_ids.h"
#include "sdk/fixed.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::linecaps {

struct ArrowPaletteState {
  MemBlock currentPicture;  // the picture being edited, 0 when none
  MemBlock startArrowhead;  // the start well's record, 0 when empty
  MemBlock endArrowhead;    // the end well's
  int32_t panelMode;        // kModeStartOnly, kModeEndOnly, else both
  uint16_t selectedWell;    // low byte 161 or 162; kMirrorBit while Mirror is on
  int32_t mirror;
  int32_t useInk;
  int32_t useSize;
  int32_t onSegments;
  int32_t boxRect[4];   // left 0, top 0, right = width, bottom = height
  FixedRect editFrame;  // the picture's rectangle in the edit box, 16.16 pixels
  FixedRect baseFrame;  // the frame when the picture was placed
  FixedPoint handlePoints[6];
  Fixed axis;  // horizontal position of the axis line in the edit box
  Fixed axisOffsetShown;
  Fixed penScale;
  Fixed magnification;
  Fixed stretchX;
  Fixed stretchY;
  FixedPoint lastMouse;
  int32_t dragHit;              // the handle a press in the edit box took (ArrowHandleHit), 0 none
  int32_t ignoreNextSelection;  // set by a drop of objects onto the panel
  int32_t heldButton;           // the Center or Flip button held down, 0 none
  DialogWindow* panel;          // the panel while the stroke window shows it
};

// The state block (made by StartArrowState); every message refreshes it
// from the tool data word.
ArrowPaletteState& State();
void AttachArrowState(uintptr_t toolData);
// Makes and sets up the block: the end well selected, magnification 2.0,
// pen scale and stretch 1.0. Null when it cannot be made.
ArrowPaletteState* StartArrowState();

// The well the selection names, and the other one.
bool StartSelected(const ArrowPaletteState& state);
MemBlock& SelectedRecord(ArrowPaletteState& state);
MemBlock& OtherRecord(ArrowPaletteState& state);
void SelectWell(ArrowPaletteState& state, int32_t well);

// The path's end point in the edit box: its centre.
inline double BoxCenterH(const ArrowPaletteState& s) { return (s.boxRect[0] + s.boxRect[2]) / 2.0; }
inline double BoxCenterV(const ArrowPaletteState& s) { return (s.boxRect[1] + s.boxRect[3]) / 2.0; }

}  // namespace lm::linecaps
