// The Neon's paint entry: a glowing tube. The stroke's coverage rises
// toward full under every dab; each batch is composited through one colour
// ramp per image plane, from the background colour at weak coverage to the
// foreground colour at full, shaped by the glow.
#pragma once

#include <cstdint>
#include <vector>

#include "stroke_dabs.h"

namespace lm::brushwork {

struct NeonStroke : BrushStroke {
  uint8_t glow = 200;
  std::vector<uint8_t> ramps;  // 256 bytes a plane, by coverage
  uint8_t coverageMap[256] = {};
};

// t / ((1/a - 2)(1 - t) + 1): 0 at t = 0, 1 at t = 1; a below 1/2 bends it
// down (a slow rise), a = 1 makes every t above 0 give 1, a = 0 every t below 1 give 0.
double BiasCurve(double a, double t);
// The ramps of the planes for the stroke's glow and the record's colours;
// planes past the fourth run from 255 (glow) to 0 (core).
void BuildGlowRamps(const FilterRecord& record, NeonStroke& stroke);

void NeonEntry(int16_t selector, FilterRecord* record, intptr_t* data, int16_t* result);
int16_t NeonStrokeBegin(FilterRecord& record, NeonStroke& stroke);
int16_t NeonStrokeStep(FilterRecord& record, NeonStroke& stroke);
// Composites what is left; its error is the answer.
int16_t NeonStrokeEnd(FilterRecord& record, NeonStroke& stroke);
int16_t NeonFlush(FilterRecord& record, NeonStroke& stroke);
// One tile of the image through the ramps; the error of its last advanceState.
int16_t CompositeNeonTile(FilterRecord& record, NeonStroke& stroke, const Rect16& tile);

}  // namespace lm::brushwork
