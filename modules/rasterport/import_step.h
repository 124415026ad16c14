// The import as a recordable step: an acquire that succeeds while the host
// records becomes step 26099, whose descriptor names the acquire command and
// the files, and which replays the acquire with those files.
#pragma once

#include <cstdint>

#include "sdk/services/action_service.h"
#include "sdk/services/file_system_service.h"

namespace lm::rasterport {

inline constexpr uint32_t kImportStepOwner = 0x67656172;  // 'gear'
inline constexpr uint32_t kKeyImportCount = 25021;        // command id, then file count
inline constexpr uint32_t kKeyImportProxyFlag = 25254, kKeyImportProxyWord = 25255, kKeyImportFile = 25253;
inline constexpr int32_t kImportModeAsk = 1, kImportModeSilent = 4;

struct ImportStepParams {
  FileList* files = nullptr;
  int32_t commandId = 0;  // the acquire command that did the import, 0 for none
  uint8_t proxyFlag = 0;
  uint32_t proxyWord = 64;              // recorded only with the flag set
  int32_t mode = kImportModeSilent;     // kImportModeAsk: the user chooses the files
  ActionDescriptor** target = nullptr;  // where collected parameters go
  uint8_t collecting = 0;
};

// Records the step while the host records (or hands the descriptor to the
// params' target while parameters are collected).
void RecordImportStep(const ImportStepParams& params);
int32_t WriteImportParameters(const ImportStepParams& params, ActionDescriptor** target);
// Adds the named files to params.files (made when null); items of other keys
// are passed over.
int32_t ReadImportParameters(ActionDescriptor* descriptor, ImportStepParams& params);
// TM_ACTION_PLAY of step 26099.
int32_t ReplayImportStep(ActionDescriptor** step, int32_t mode);

}  // namespace lm::rasterport
