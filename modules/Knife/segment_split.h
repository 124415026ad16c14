// Segment preparation: every cubic cut into pieces monotone in x and y that
// turn one way, every pair of pieces intersected, and for every piece the
// sorted list of parameters where it must be split.
#pragma once

#include <cstdint>

#include "combine_engine.h"

namespace lm::knife {

// Interval boundaries from 0 to 1 with one value per interval.
struct IntervalSigns {
  int32_t count = 0;  // intervals
  double bounds[5] = {};
  int32_t values[4] = {};
};

IntervalSigns CoordinateExtrema(const double c[4]);
IntervalSigns BendSigns(const double x[4], const double y[4]);

struct MonotoneSplit {
  int32_t n = 0;  // pieces; t[0] = 0, t[n] = 1
  double t[11] = {};
  int32_t xDirection[10] = {}, yDirection[10] = {}, bend[10] = {};
};
MonotoneSplit SplitSegmentMonotone(const double x[4], const double y[4]);

// Point and derivative of a segment at t.
void EvaluateSegment(const CombineSegment& segment, double t, Vec2* point, Vec2* derivative);

// Replaces piece `index` by the split's n pieces.
void SubdivideSegment(std::vector<CombineSegment>& table, int32_t index, const MonotoneSplit& split);

void AddSplit(std::vector<std::vector<SplitEntry>>& splits, int32_t piece, double t, int32_t other, double u);
void CompleteSplits(std::vector<std::vector<SplitEntry>>& splits);

// Cuts the engine's segments into monotone pieces and fills their split
// lists; failures go to the status word (201-204, 3xx).
void SplitAtIntersections(Engine& engine);

}  // namespace lm::knife
