// The module's state: the current gradient and its name, the tool id, and
// the words the fill drawing, the suite and the tools share.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/messages_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::gradient {

struct ModuleState {
  MemBlock currentGradient = nullptr;  // GradientInkData of two stops, null when it could not be had
  std::string currentGradientName;
  int16_t toolId = -1;
  ProcHandle collectCallback = nullptr;  // the Vector Gradient tool's collect procedure
  Listener* toolListener = nullptr;      // the Vector Gradient tool's collect subscriptions
  Listener* notifyListener = nullptr;    // selection and current-ink notifications
  bool editSessionOpen = false;
  ObjectRef editSessionObject = -1;
  // Nonzero while a suite call draws a gradient for an object.
  int32_t suiteDrawRequest[8]{};
  int32_t stepCount = 256;  // of the last fill drawn
  bool flipHorizontal = false, flipVertical = false;
  int32_t currentStopIndex = 0;
  // The drawing's separation flags: 1 while separations are output, 8 added
  // while a spot colour's second pass is drawn.
  uint32_t separationFlags = 0;
  // The edit session's shown start and end points.
  FixedPoint sessionShownStart{}, sessionShownEnd{};
  // The open gradient panel, null while it is closed.
  DialogWindow* editorDialog = nullptr;
  // The panel's colour item edits this copy of the selected stop's colour.
  ColorRecord currentStopColor{};
};

ModuleState& State();

inline bool SuiteDrawRequestActive() { return State().suiteDrawRequest[0] != 0; }

}  // namespace lm::gradient
