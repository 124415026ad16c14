// The neon module's one global record: the palette's current settings, its
// preview and nib-editor state, and the flags of the module's lifetime.
#pragma once

#include <cstdint>
#include <set>

#include "sdk/geometry.h"
#include "sdk/host_types.h"
#include "sdk/procs/documents_types.h"

namespace lm::neon {

inline constexpr int32_t kNibPointCount = 26;

struct NeonState {
  int16_t toolId = -1;
  int32_t styleHandle = 0;    // the host's stroke style
  MemBlock record = nullptr;  // the current NeonRecord block
  Fixed zoom = 1 << 16;
  bool calligraphic = true;
  FixedPoint nib[kNibPointCount]{};
  FixedPoint nibWorking[kNibPointCount]{};
  double lastDistance = 0;
  double lastAngle = 0;
  bool dragStarted = false;
  int32_t dragHandle = 0;  // the nib handle being dragged, 0 none
  double grabH = 0, grabV = 0;
  FixedPoint sample[8]{};
  bool drawingPreviews = false;
  bool started = false;                // the defaults are made once
  std::set<StrokeRef> refusedStrokes;  // strokes whose unreadable record was told once
};

NeonState& CurrentNeonState();
// On the first start only: the default record, the sample curve, the nib.
void NeonInit();
// Frees the current record.
void NeonQuit();
// `record` (a block the module owns) becomes the current one.
void ReplaceCurrentRecord(MemBlock record);

}  // namespace lm::neon
