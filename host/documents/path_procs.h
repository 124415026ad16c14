// How the path operations' source files fill HostProcs.
#pragma once

#include "sdk/host_procs.h"

namespace lm::host {

void InstallObjectPathProcs(HostProcs& procs);
// GetObjectArea and GetObjectPerimeter (object_measures.cpp).
void InstallObjectMeasureProcs(HostProcs& procs);
// TrackToBezierPath (path_track.cpp).
void InstallTrackProcs(HostProcs& procs);
// MakeRoundRectPath, MakeArcPath and NewPolygonFromPoints (path_shapes.cpp).
void InstallShapePathProcs(HostProcs& procs);
// SimplifyPointList (path_simplify.cpp).
void InstallSimplifyProcs(HostProcs& procs);
// Lengths, points and positions along Bezier paths (path_lengths.cpp).
void InstallPathLengthProcs(HostProcs& procs);

}  // namespace lm::host
