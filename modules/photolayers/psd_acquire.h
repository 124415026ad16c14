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

// The recorded step's descriptor: a word (100), the file count, a flag (and
// a value when it is set), then per file its path, layer choice and path
// choice.
inline constexpr uint32_t kKeyAcquireCount = 25021, kKeyAcquireFlag = 25254, kKeyAcquireValue = 25255;
inline constexpr uint32_t kKeyAcquirePath = 25253, kKeyAcquireChoice = 25256;
int32_t RecordPhotoshopImport(const std::vector<PsdAcquireFile>& files);
// Reads the step's files (new specs the caller disposes); -1 when the items
// are not of that form or fewer files follow than the count says.
int32_t ReadPhotoshopImport(ActionDescriptor* descriptor, std::vector<PsdAcquireFile>& files);
// The replay of the step: with dialogs allowed the user chooses the files
// again, else the recorded files are acquired with their recorded choices.
int32_t ReplayPhotoshopImport(ActionDescriptor* descriptor, int32_t context);

// The cascade: object i (from 0) at i x 15 points down and right of the
// first, the whole centred in the view, every object selected.
int16_t PlaceAcquiredObjects(const std::vector<ObjectRef>& objects);

}  // namespace lm::photolayers
