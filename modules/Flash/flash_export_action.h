// A Flash export as a recordable step: after a successful export while the
// host records, the export is handed to the host with the output file's
// record and the five options used; performing or replaying the step runs
// the export again with those options and without the dialog.
#pragma once

#include <cstdint>

#include "exportkit/export_action.h"
#include "flash_settings.h"
#include "sdk/records.h"
#include "sdk/services/action_service.h"

namespace lm::flash {

inline constexpr uint32_t kFlashExportActionId = 26908;

// The options of a recorded export.
struct SwfActionOptions {
  uint16_t imageFormat = 1;   // 1 JPEG, any other lossless
  uint32_t qualityIndex = 1;  // 0 best .. 3 draft
  uint16_t pageExport = 1;    // 1 one file with frames, 2 a file per page
  uint16_t exportMode = 1;    // 1 players, 2 editors
  uint8_t accurateStrokes = 0;
  friend bool operator==(const SwfActionOptions&, const SwfActionOptions&) = default;
};

// The settings record a replayed export runs with, in place of the dialog.
FlashSettings SettingsFromActionOptions(const SwfActionOptions& options);
// The options of the settings the options dialog last accepted.
SwfActionOptions ActionOptionsFromSettings(const FlashSettings& settings);

class SwfExportAction : public lm::exportkit::RecordedExportAction {
 public:
  SwfExportAction() : RecordedExportAction(kFlashExportActionId) {}
  SwfExportAction(const lm::FileRecord& record, const SwfActionOptions& options);

  int32_t OnWriteParameters(lm::ActionDescriptor** holder) override;
  // A descriptor is taken whole or not at all: -1 for one whose head is not
  // the export's, that lacks a key, holds an unknown one or one twice, and
  // the action is then as it was.
  int32_t OnReadParameters(lm::ActionDescriptor* descriptor) override;
  int32_t OnRun() override;

  SwfActionOptions options;

 private:
  int32_t ReadInto(lm::ActionDescriptor* descriptor);
};

// Records the export (null options: those the dialog last accepted) through
// ActionService::PerformAction with `context`.
int32_t PerformExportAction(const lm::FileRecord& record, const SwfActionOptions* options, int32_t context);
// TM_ACTION_PLAY: the replay's result.
int32_t ReplayExportAction(lm::ActionDescriptor** descriptor, int32_t mode);

}  // namespace lm::flash
