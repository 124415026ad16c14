// HTML exports as recordable steps: after a successful export while the host
// records, the export is handed to the host as an ExportAction holding the
// output file's record and the options used; performing or replaying the
// step runs the export again with those options and without the dialog.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exportkit/export_action.h"
#include "html_options.h"
#include "sdk/records.h"
#include "sdk/services/action_service.h"

namespace lm::webpage {

inline constexpr uint32_t kHtmlActionOwner = lm::exportkit::kExportActionOwner;
inline constexpr uint32_t kHtmlActionStep = lm::exportkit::kExportActionStep;
// The framework's export action ids; this module's export is the HTML one.
inline constexpr uint32_t kFirstExportActionId = lm::exportkit::kFirstExportActionId;
inline constexpr uint32_t kHtmlExportActionId = 26907;
inline constexpr uint32_t kLastExportActionId = lm::exportkit::kLastExportActionId;

// The options of a recorded export, as stored after the file record.
struct HtmlActionOptions {
  uint8_t createFolder = 1;
  uint8_t imageFolder = 1;
  uint8_t separatePages = 1;
  uint8_t navigationFile = 1;
  uint8_t externalStyles = 0;
  uint8_t reserved5 = 0;
  uint16_t fileFormat = 1;     // 1 HTML 4, 2 XHTML 1
  uint16_t exportMode = 1;     // 1 table, 2 CSS layout, 3 centred table
  uint16_t textRendering = 2;  // 1 automatically, 2 never, 3 always as images
  uint16_t imageFormat = 1;    // 1 automatic, 2 JPEG, 3 GIF
  uint16_t reserved14 = 0;
  uint32_t qualityCode = 1;       // 0 best ... 3 draft
  uint32_t antialiasingCode = 3;  // 4 finest ... 0 none
  friend bool operator==(const HtmlActionOptions&, const HtmlActionOptions&) = default;
};
inline constexpr size_t kHtmlActionOptionsSize = 24;
// The stored data of a step: the 300-byte file record, then the options.
inline constexpr size_t kHtmlActionDataSize = sizeof(lm::FileRecord) + kHtmlActionOptionsSize;
static_assert(kHtmlActionDataSize == 324);

HtmlActionOptions ActionOptionsFromRecord(const HtmlOptionsRecord& record);
// The record a replay hands to the export: no check byte, line ending 0.
HtmlOptionsRecord RecordFromActionOptions(const HtmlActionOptions& options);
// The stored form (little-endian, field by field) and back; false when
// `size` is not kHtmlActionOptionsSize.
void StoreActionOptions(const HtmlActionOptions& options, uint8_t* out);
bool LoadActionOptions(const uint8_t* bytes, size_t size, HtmlActionOptions* options);

// The options last accepted by the options step, from which a recorded
// export takes its options; all zero until the first accepted options.
void SetActionDefaults(const HtmlOptionsRecord& record);
const HtmlOptionsRecord& ActionDefaults();

class ExportAction : public lm::exportkit::RecordedExportAction {
 public:
  ExportAction() : RecordedExportAction(kHtmlExportActionId) {}
  ExportAction(const lm::FileRecord& record, const HtmlActionOptions& options);

  int32_t OnWriteParameters(lm::ActionDescriptor** holder) override;
  int32_t OnReadParameters(lm::ActionDescriptor* descriptor) override;
  // The export with the action's record and options; the export's result.
  int32_t OnRun() override;

  HtmlActionOptions options;
};

// Builds the action (null options: from the saved options) and hands it to
// ActionService::PerformAction with `context`.
int32_t PerformExportAction(const lm::FileRecord& record, const HtmlActionOptions* options, int32_t context);
// TM_ACTION_PLAY: the replay's result, or -1 for an id that is not the
// framework's.
int32_t ReplayExportAction(lm::ActionDescriptor** descriptor, int32_t mode);
// TM_ACTION_PERFORM of the stored data of an HTML export step; -1 when the
// data is not one.
int32_t PerformStoredExportAction(const lm::ActionPerformRecord& request);

}  // namespace lm::webpage
