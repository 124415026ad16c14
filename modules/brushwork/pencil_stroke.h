// The Pencil's paint entry: every pointer position of a stroke gives the
// pixel under it full coverage, composited in Normal with the foreground
// colour in small batches; a stroke that starts on the foreground colour
// paints with the background colour.
#pragma once

#include <cstdint>

#include "sdk/filter_records.h"
#include "sdk/geometry.h"
#include "stroke_renderer.h"

namespace lm::brushwork {

struct PencilStroke {
  PaintSession head;
  Rect16 pending{};  // pixels not composited yet; all 0 for none
  uint32_t lastCompositingTick = 0;
  int32_t lastPointerV = -1;
  int32_t lastPointerH = -1;
};

void PencilEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
int16_t PencilStrokeBegin(FilterRecord& record, PencilStroke& stroke);
int16_t PencilStrokeStep(FilterRecord& record, PencilStroke& stroke);
int16_t PencilStrokeEnd(FilterRecord& record, PencilStroke& stroke);

}  // namespace lm::brushwork
