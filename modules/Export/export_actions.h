// Kit exports as recordable steps: the host's file-export step carrying the
// export's file record, the format by its action id and, for the
// Illustrator format, the option block; how the writer records one after
// an interactive export, performs one from stored data and replays one.
#pragma once

#include <cstdint>

#include "fileactionkit/file_export_action.h"
#include "sdk/records.h"
#include "sdk/services/action_service.h"

namespace lm::exporter {

class MessageFilter;

inline constexpr uint32_t kActionIllustrator = 26901;
inline constexpr uint32_t kActionDraw = 26902;
inline constexpr uint32_t kActionWordPerfect = 26903;
inline constexpr uint32_t kActionHpgl = 26904;
inline constexpr uint32_t kActionIges = 26905;

// The Illustrator items after the head.
inline constexpr uint32_t kKeyPreview = 36502, kKeyIgnoreTransparency = 36503, kKeyBasicStrokeOnly = 36504;
inline constexpr uint32_t kKeyVersion = 36506, kKeyDpi = 36507;
inline constexpr uint32_t kPreviewNone = 36508, kPreviewOne = 36509, kPreviewTiff = 36510;

// TM_ACTION_PERFORM's data: the file record, and the option block after it
// for the Illustrator format.
inline constexpr uint32_t kPerformRecordSize = sizeof(FileRecord);
inline constexpr uint32_t kPerformIllustratorSize = kPerformRecordSize + 8;

// The format id of an action id, 0 for an id that is not a kit export's;
// the action id of a format id, 0 for a format without one.
int32_t ActionIdToFormat(uint32_t actionId);
uint32_t FormatToActionId(int32_t formatId);

// True while a step runs its export (which the writer then does not record).
bool RunningStep();

// One kit format's export step. `filter` runs the export when the step is
// performed or replayed; an action built only to be recorded has none.
class KitExportAction : public fileaction::FileExportAction {
 public:
  // For a replay: the format's default record, run by `filter`.
  KitExportAction(int32_t formatId, MessageFilter* filter);
  // For recording: a copy of `record` under the format's id.
  KitExportAction(int32_t formatId, const FileRecord& record);

  int32_t OnRun() override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;

  MessageFilter* filter = nullptr;

 protected:
  uint32_t StepId() const override { return FormatToActionId(int32_t(record_.formatRow)); }
  void TakeActionId(uint32_t id) override { readActionId_ = id; }
  int32_t WriteItems(ActionService&, ActionWriter*) override { return 0; }
  int32_t ReadItem(ActionService&, ActionReader*, uint32_t) override;
  const uint32_t* RequiredKeys() const override;
  void SetRow(int32_t status) override;
  void ReportReadCheck(const char* text) override;
  void ResetOptions() override { record_.formatRow = uint32_t(formatId_); }
  // What a failed read puts back besides the record.
  virtual void KeepOptions() {}
  virtual void RestoreOptions() {}

  int32_t formatId_;
  uint32_t readActionId_ = 0;
};

// The Illustrator step: also the 8-byte option block, which a replay runs
// the export with, so no options dialog is shown.
class IllustratorExportAction : public KitExportAction {
 public:
  explicit IllustratorExportAction(MessageFilter* filter);
  IllustratorExportAction(const FileRecord& record, const uint8_t block[8]);

  int32_t OnRun() override;
  uint8_t block[8] = {};

 protected:
  int32_t WriteItems(ActionService& actions, ActionWriter* writer) override;
  int32_t ReadItem(ActionService& actions, ActionReader* reader, uint32_t key) override;
  const uint32_t* RequiredKeys() const override;
  void KeepOptions() override;
  void RestoreOptions() override;

 private:
  uint8_t kept_[8] = {};
};

// Builds the format's step from a copy of `record` (its format id set to the
// format's) and hands it to ActionService::PerformAction; `block` is the
// Illustrator format's option block. `runner` carries the export out when
// the host performs the step (null for a step that is only recorded).
int32_t PerformFormatExport(int32_t formatId, const FileRecord& record, const uint8_t* block, int32_t context,
                            MessageFilter* runner = nullptr);
// Replays the format's recorded step through `filter`.
int32_t ReplayFormatExport(int32_t formatId, MessageFilter* filter, ActionDescriptor** descriptor, int32_t mode);

}  // namespace lm::exporter
