// The planar arrangement of the segment pieces: vertices where pieces end or
// meet, nodes that unite coincident vertices, sub-edges between consecutive
// splits, and edges that unite sub-edges running between the same nodes.
// Every pass activates a subset of the edges and orders them around nodes.
#pragma once

#include <cstdint>

#include "combine_engine.h"

namespace lm::knife {

void BuildSubEdges(Engine& engine);
void MergeVertices(Engine& engine);
void BuildEdges(Engine& engine);

// The cubic of an edge from its nodes and its first sub-edge's tangents.
Bezier EdgeCurve(const Engine& engine, int32_t edge);
double ChordLength(const Bezier& curve);
// The signed area between a cubic and its chord.
double CurveBulge(const Bezier& curve);
// Summed along a closed loop of directed edges: the loop's signed area.
double EdgeAreaTerm(const Bezier& curve);

// Selector -1: every edge; -(k+1): edges path k runs along an odd number of
// times on closed pieces; k >= 1: an odd number of times; 0: the edges
// selected for the final pass.
void SelectPassEdges(Engine& engine, int32_t selector);
void SortNodeEdges(Engine& engine);

// The direction in which a curve leaves a small square of half-size d
// around its start (its end when reversed).
double ExitAngle(const Bezier& curve, bool reversed, double d);

// The edge's outgoing tangent at `node` (start tangent, or the negated end
// tangent at the end node).
Vec2 OutgoingTangent(const Engine& engine, int32_t edge, int32_t node);

}  // namespace lm::knife
