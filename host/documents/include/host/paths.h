// Paths of the document model: the outlines of drawing objects as cubic
// segments, the path operations of HostProcs, and the host tool 'COMB' that
// combines path blocks (TM_COMBINE_PATHS).
#pragma once

#include <vector>

#include "host/document_model.h"
#include "host/path_geometry.h"
#include "sdk/sdk.h"

namespace lm::host {

class Tools;

// Fills the path operations of HostProcs.
void InstallPathProcs(HostProcs& procs);
// Makes 'COMB' a host tool of `tools`.
void RegisterCombineTool(Tools& tools);

// The outline of an object as Bezier subpaths, members of groups and
// composites included; with `transformed`, through the objects' own
// transformations. Empty when the object has no outline of its own (text,
// plug-in and paint objects).
std::vector<Subpath> ObjectSubpaths(const DrawingObject& object, bool transformed);

// Path blocks in host memory: a new block of the points (null when memory
// runs out), and the points of a block that holds what its header says
// (false for a missing block, a count below 0 or past the block's end).
MemBlock NewPointBlock(const std::vector<FixedPoint>& points);
bool ReadPointBlock(const void* block, std::vector<FixedPoint>& points);

}  // namespace lm::host
