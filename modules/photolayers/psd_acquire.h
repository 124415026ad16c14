// The acquire command: several files chosen at once, each read with its own
// import options, each file's objects in a group, the groups laid in a
// cascade in the middle of the view and selected; recorded as one step with
// the files and their options, and replayed from it.
#pragma once

#include <cstdint>
#include <vector>

#include "psd_layers.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/action_service.h"

namespace lm::photolayers {

struct PsdAcquireFile {
  FileSpec file = 0;
  int32_t layerChoice = kLayersAsObjects;
  int32_t pathChoice = kPathsIgnored;
};

// With no replay the user chooses the files and each file's options; with
// one the given files are read with their given options. The command is one
// undo step: on failure the document is as before and the host's error
// alert names the file.
int16_t AcquirePhotoshopFiles(const std::vector<PsdAcquireFile>* replay);

// The recorded step's descriptor: per file its spec, layer choice and path
// choice, in file order.
inline constexpr uint32_t kKeyAcquireFile = 36540, kKeyAcquireLayers = 36541, kKeyAcquirePaths = 36542;
int32_t RecordPhotoshopImport(const std::vector<PsdAcquireFile>& files);
// Reads the step's files; -1 when a file lacks its options or an item is unknown.
int32_t ReadPhotoshopImport(ActionDescriptor* descriptor, std::vector<PsdAcquireFile>& files);

// The cascade: object i (from 0) at i x 15 points down and right of the
// first, the whole centred in the view, every object selected.
int16_t PlaceAcquiredObjects(const std::vector<ObjectRef>& objects);

}  // namespace lm::photolayers
