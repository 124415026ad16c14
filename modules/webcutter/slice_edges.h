// The slice edge lists (the sorted edge coordinates of a page's slices) and
// the snapping of dragged points and edges to them, with the host's own
// snapping behind and whole screen pixels in every case.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/pointer_types.h"

namespace lm::webcutter {

inline constexpr Fixed kSnapTolerance = 0x30000;
inline constexpr int32_t kHostSnapMode = 0x61;

enum class Axis { kX, kY };

void RebuildSliceEdgeLists(bool withoutSelected);
void FreeSliceEdgeLists();
void AddRectToEdgeLists(const FixedRect& rect);
// The values of a list, for checks; empty when it is missing.
std::vector<Fixed> EdgeValues(Axis axis);

// True when the coordinate snapped (to a slice edge or the host's snapping).
bool SnapToEdgeList(Fixed& c, Axis axis);
void SnapPointToEdges(FixedPoint& point);
// Per axis (x first) whether the group of moving edges snapped; the point
// and the edges move by the winning edge's distance.
struct SnappedAxes {
  bool x = false;
  bool y = false;
};
SnappedAxes SnapMovedEdges(FixedPoint& point, std::vector<Fixed>& xEdges, std::vector<Fixed>& yEdges);
void SnapMouseState(MouseState& state);

}  // namespace lm::webcutter
