// Where every object of a linked network goes when some of its objects are
// moved: rigid (Locked, Invisible) ties carry objects along, a line's end
// follows the object it is tied to, and Fixed Length and Fixed Angle lines
// keep their length or direction, pulling the object at their other end.
//
// The links come grouped by level from the moved objects outward; each link
// is taken once (rigid ones of a level before elastic ones), so a solve is
// linear in the network's size. A network whose ties cannot all hold (two
// Fixed Length lines pulled apart past their sum) has no solution.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/smart_line_records.h"

namespace lm::connector {

// An object's new rectangle; a smart line's is its (start, end) pair as
// top-left and bottom-right. States: 0 not placed, 10 placed.
struct NetworkEntry {
  ObjectRef object;
  FixedRect rect;
  int16_t startState;
  int16_t endState;
};

struct NetworkSolution {
  std::vector<NetworkEntry> entries;  // sorted by object
  bool solved = false;
  const NetworkEntry* Find(ObjectRef object) const;
};

// The moved objects at their new rectangles (placed), and the links the
// host collected around them.
NetworkSolution SolveNetwork(const std::vector<NetworkEntry>& moved, const NetworkLink* links, int32_t count);

// An object's present rectangle in the solver's terms.
FixedRect PresentRect(ObjectRef object);

}  // namespace lm::connector
