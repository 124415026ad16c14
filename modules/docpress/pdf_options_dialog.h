// The "PDF Options" dialog: the settings record's fields as controls, the
// three rules that enable controls, and the defaults it starts from.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exportkit/ex_dialog.h"
#include "exportkit/message_text.h"
#include "pdf/pdf_settings.h"
#include "sdk/dialog_template.h"

namespace lm::docpress {

enum PdfDialogItem : int32_t {
  kPdfItemEmbedSubsets = 16387,
  kPdfItemHalftone = 16392,
  kPdfItemShapeLabel = 16393,
  kPdfItemLpiLabel = 16394,
  kPdfItemCompress = 16395,
  kPdfItemAscii = 16396,
  kPdfItemConvertColors = 16398,
  kPdfItemCompressionLabel = 16399,
  kPdfItemColorModeLabel = 16404,
  kPdfItemRenderModeLabel = 16405,
  kPdfItemOptimizeText = 16409,
  kPdfItemResolution = 2049,
  kPdfItemShape = 2050,
  kPdfItemLpi = 2051,
  kPdfItemAngle = 2052,
  kPdfItemColorTarget = 2053,
  kPdfItemCompression = 2054,
  kPdfItemJpegQuality = 2055,
  kPdfItemColorMode = 2056,
  kPdfItemRenderMode = 2057,
  kPdfItemJpegQualityLabel = 24835,
};

inline constexpr int16_t kPdfDialogId = 16385;

const lm::DialogTemplate& PdfOptionsDialogTemplate();
// The module's message table: the dialog's texts and the font embedding
// question.
const exportkit::MessageRecord* PdfOptionsMessages(size_t* count);

class PdfOptionsDialog : public exportkit::ExOptionsDialog {
 public:
  // `screenResolution` stands in for a resolution outside 72 to 1200.
  explicit PdfOptionsDialog(int32_t screenResolution);

  uint32_t GetOwnerCode() const override;
  int16_t GetDialogId() const override { return kPdfDialogId; }
  uint32_t GetMessageBase() const override { return 0x10000; }
  uint8_t GetRecordVersion() const override { return 1; }
  const exportkit::ControlDescription* GetControlDescription() const override;
  const exportkit::ItemHandlerEntry* GetItemHandlers() const override;
  const exportkit::MenuDescription* GetMenuDescription() const override;
  void Init() override;
  int32_t BuildMenus() override;
  void UpdateControls() override;
  // The record's checks and repairs: header, byte order, checksum, the
  // bound values' ranges, then resolution, LPI and angle brought in range.
  int32_t ValidateRecord(uint8_t* record) override;
  // The static defaults with the screen's resolution.
  void GetBuiltInDefaults(uint8_t* record) const override;

  static void OnHalftone(exportkit::ExDialog& dialog, int32_t value);
  static void OnCompression(exportkit::ExDialog& dialog, int32_t value);
  static void OnConvertColors(exportkit::ExDialog& dialog, int32_t value);

 private:
  int32_t screenResolution_;
};

// The settings of one export without handed settings: the dialog (headless
// under the command line, answered by its item values), 1 when accepted.
// `settings` starts from and takes the dialog's record; 0 (error 3 pushed,
// `settings` unchanged) when cancelled.
int32_t RunPdfOptionsDialog(PdfDialogSettings& settings, int32_t screenResolution);

}  // namespace lm::docpress
