// Faces, regions and edge labels of one pass: connected components, the
// faces traced around them, the nesting of components into regions, and the
// orientation of the boundary edges so that the filled side of the pass is
// always on the same side. After the per-path passes every other edge is
// classified as inside or outside each path.
#pragma once

#include <cstdint>

#include "combine_engine.h"

namespace lm::knife {

// Labels in the per-edge path table.
inline constexpr int8_t kLabelAllEdges = 1;
inline constexpr int8_t kLabelEvenOpen = 3;
inline constexpr int8_t kLabelEvenClosed = 5;
inline constexpr int8_t kLabelNotOnPath = 10;

void LabelComponents(Engine& engine);
void TraceFaces(Engine& engine);
void BuildRegions(Engine& engine);
void CompactRegions(Engine& engine);
void LabelEdges(Engine& engine, int32_t pass);
int32_t CountOddNodes(const Engine& engine);
void ClassifyEdges(Engine& engine);
void FreeFacesAndRegions(Engine& engine);

// Whether the start vertex of sub-edge `subEdge` lies inside face `face`.
bool IsInsideFace(const Engine& engine, int32_t subEdge, int32_t face);

// The nearest crossing of a ray from `from` (rightward on axis 0, upward on
// axis 1) with a curve: its distance, or -1 for none and -2 when the curve
// lies on the ray's line; `parameter` gets the crossing's parameter.
double RayHit(int32_t axis, Vec2 from, const Bezier& curve, double* parameter);

}  // namespace lm::knife
