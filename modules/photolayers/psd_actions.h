// The export as a recorded step (26925): the file-export step with the
// resolution, image mode and two option words, recorded, performed and
// replayed.
#pragma once

#include <cstdint>

#include "fileactionkit/file_export_action.h"
#include "psd_state.h"
#include "sdk/services/action_service.h"

namespace lm::photolayers {

inline constexpr uint32_t kExportActionId = 26925;
inline constexpr uint32_t kImportActionId = 26099;
// The data of TM_ACTION_PERFORM: a FileRecord and the four option words.
inline constexpr uint32_t kPerformDataSize = 316;

inline constexpr uint32_t kKeyResolution = 36511, kKeyImageMode = 36512;
inline constexpr uint32_t kKeyOption1 = 36513, kKeyOption1Default = 36514;
inline constexpr uint32_t kKeyOption2 = 36515, kKeyOption2Default = 36516;

class PhotoshopExportAction : public fileaction::FileExportAction {
 public:
  PhotoshopExportAction();
  PhotoshopExportAction(const FileRecord& record, const ExportOptions& options);
  int32_t OnRun() override;

  int16_t resolution = 72;
  int32_t imageMode = kModeRGB;
  int32_t option1 = 0;
  int32_t option2 = 0;

 protected:
  uint32_t StepId() const override { return kExportActionId; }
  int32_t WriteItems(ActionService& actions, ActionWriter* writer) override;
  int32_t ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) override;
  const uint32_t* RequiredKeys() const override { return nullptr; }
  void ResetOptions() override;
};

// The stored codes of the option words and back.
uint32_t ImageModeCode(int32_t mode);
int32_t ImageModeOfCode(uint32_t code);
uint32_t Option1Code(int32_t value);
int32_t Option1OfCode(uint32_t code);
uint32_t Option2Code(int32_t value);
int32_t Option2OfCode(uint32_t code);

int32_t PerformExportAction(const FileRecord& record, const ExportOptions& options, int32_t context);
// Records an export with the current settings.
int32_t RecordPhotoshopExport(const FileRecord& record);
void PlayActionMessage(ActionPlayRecord& request);
void PerformActionMessage(const ActionPerformRecord& request);

}  // namespace lm::photolayers
