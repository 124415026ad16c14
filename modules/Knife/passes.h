// The passes of each combination mode over the arrangement, and the result
// emission that follows them.
#pragma once

#include <cstdint>

#include "combine_engine.h"

namespace lm::knife {

// Emission modes: the operation's mode, except that the outline emits 1.
enum EmissionMode : int32_t {
  kEmitFaces = 0,
  kEmitOutline = 1,
  kEmitIntersect = 2,
  kEmitUnion = 3,
  kEmitExclusive = 4,
  kEmitKnifeCut = 5,
};

void RunFacesPass(Engine& engine);
void RunBooleanPasses(Engine& engine, int32_t mode);
void RunKnifePasses(Engine& engine);
void RunExclusivePasses(Engine& engine);

// Builds the results of the passes into engine.results. Answers 0, or the
// status with which the emission stopped (6 nothing to emit, 4, 404).
int32_t EmitResults(Engine& engine, int32_t mode);

// Shared by the exclusive steps and the emission.
bool IsRegionFilled(const Engine& engine, size_t region);
bool IsFreeDoubledEdge(const Engine& engine, int32_t edge, int32_t mode);
void AppendRegion(Engine& engine, size_t region, ResultPath& result);
void AppendFreeEdge(Engine& engine, int32_t edge, ResultPath& result);

}  // namespace lm::knife
