// What one DXF export keeps between its sections: the layer the entities
// are written on, the flags of the object being drawn, the table that ties
// each group to its block, the port the hooks replaced and the sentence a
// failure is reported with. Reset at the start of every export.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/draw_port.h"
#include "sdk/procs/documents_types.h"

namespace lm::cadbridge {

// An insert names a group the BLOCKS section gave no block.
inline constexpr int16_t kStatusNoGroupBlock = -24681;
// The host refused an object step (a suite it lacks).
inline constexpr int16_t kStatusRefusedObject = -13579;
// The host would not let its drawing be redirected into the file.
inline constexpr int16_t kStatusNotCaptured = -24682;

// One block written for a group: the group and the block's name.
struct GroupBlockRecord {
  ObjectRef group = 0;
  char name[16] = {};
};

struct DxfExportState {
  // The layer being written: its DXF name and colour number, and whether
  // the layer overrides the colours of its objects.
  std::string layerName = "0";
  int16_t layerColor = 7;
  bool layerOverride = false;
  // The object being drawn: written as closed polylines (ellipses and
  // rounded rectangles).
  bool objectClosed = false;
  std::vector<GroupBlockRecord> groupBlocks;
  // The live port as it was before the hooks went in; calls handed back
  // to the host go through it.
  std::unique_ptr<DrawPortProcs> savedPort;
  DrawPortProcs* livePort = nullptr;
  // The one line a failed export is reported with, empty for a bare code.
  std::string failure;
};

DxfExportState& ExportState();
void ResetExportState();

// Keeps the first failure of the run as its error and answers `status`.
int16_t KeepExportError(int16_t status);
// Fails the run with `status` and the sentence that explains it.
int16_t FailExport(int16_t status, std::string sentence);

}  // namespace lm::cadbridge
