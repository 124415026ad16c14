// PDF exports as recordable steps: after a successful export while the host
// records, the export goes to the host as a step holding the output file's
// record and the options used; replaying the step runs the export again
// with those options and without the options dialog.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "exportkit/export_action.h"
#include "pdf/pdf_settings.h"

namespace lm::docpress {

inline constexpr uint32_t kPdfExportActionId = exportkit::kFirstExportActionId;

// The options of a recorded export, 40 bytes little-endian as stored after
// the file record.
struct PdfActionOptions {
  uint8_t compress = 1;
  uint8_t ascii = 0;
  uint8_t embedSubsets = 1;
  uint16_t resolution = 72;
  uint32_t colorTarget = 3;  // image mode: 3 RGB, 4 CMYK
  uint32_t compression = 1;  // 1 lossless, 2 JPEG
  uint32_t quality = 1;      // 0 best ... 3 draft
  uint32_t shape = 0;        // 2 to 9; simple dot 0 (or 1)
  uint16_t lpi = 85;
  int16_t angle = 45;
  uint8_t convertColors = 0;
  uint8_t optimizeText = 0;
  uint32_t colorMode = 3;   // image mode: 3 RGB, 4 CMYK
  uint32_t renderMode = 1;  // 1 smallest area, 2 complete area, 3 entire page
  friend bool operator==(const PdfActionOptions&, const PdfActionOptions&) = default;
};
inline constexpr size_t kPdfActionOptionsSize = 40;
inline constexpr size_t kPdfActionDataSize = sizeof(FileRecord) + kPdfActionOptionsSize;
static_assert(kPdfActionDataSize == 340);

std::array<uint8_t, kPdfActionOptionsSize> StoreActionOptions(const PdfActionOptions& options);
PdfActionOptions LoadActionOptions(const uint8_t* bytes);
PdfActionOptions ActionOptionsFromSettings(const PdfDialogSettings& settings);
// The settings record a replay hands to the export (no checksum); the
// halftone switch, which the options do not hold, from `defaults`.
std::array<uint8_t, kPdfSettingsSize> SettingsRecordFromActionOptions(const PdfActionOptions& options,
                                                                      const PdfDialogSettings& defaults);

// The settings last accepted, which a recorded export takes its options from.
void SetActionDefaults(const PdfDialogSettings& settings);
const PdfDialogSettings& ActionDefaults();

class PdfExportAction : public exportkit::RecordedExportAction {
 public:
  PdfExportAction() : RecordedExportAction(kPdfExportActionId) {}
  PdfExportAction(const FileRecord& record, const PdfActionOptions& options);

  int32_t OnWriteParameters(ActionDescriptor** holder) override;
  int32_t OnReadParameters(ActionDescriptor* descriptor) override;
  int32_t OnRun() override;

  PdfActionOptions options;
};

// Builds the step (null options: from the defaults) and hands it to the host.
int32_t PerformExportAction(const FileRecord& record, const PdfActionOptions* options, int32_t context);
int32_t ReplayExportAction(ActionDescriptor** descriptor, int32_t mode);
// The stored data of a PDF step (340 bytes); -1 when it is not one.
int32_t PerformStoredExportAction(const ActionPerformRecord& request);

}  // namespace lm::docpress
