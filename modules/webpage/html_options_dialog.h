// The "HTML Options" dialog and the three ways an export gets its options:
// the host's option text, a record handed over by the caller, or the dialog.
#pragma once

#include <cstddef>
#include <cstdint>

#include "exportkit/ex_dialog.h"
#include "exportkit/message_text.h"
#include "html_options.h"
#include "sdk/dialog_template.h"

namespace lm::webpage {

enum HtmlDialogItem : int32_t {
  kItemCreateFolder = 0x4002,
  kItemImageFolder = 0x4003,
  kItemSeparatePages = 0x4004,
  kItemGenerateMainFile = 0x4005,
  kItemExternalStyles = 0x400C,
  kItemTextRendering = 0x801,
  kItemImageFormat = 0x802,
  kItemImageQuality = 0x803,
  kItemAntialiasing = 0x804,
  kItemExportMode = 0x805,
  kItemFileFormat = 0x806,
  kItemQualityLabel = 0x6103,
};

// Dialog flags.
inline constexpr uint32_t kHtmlDialogHandedOver = 1;
inline constexpr uint32_t kHtmlDialogCurrentPage = 2;

const lm::DialogTemplate& HtmlOptionsDialogTemplate();
// The dialog's texts for the module's message table.
const lm::exportkit::MessageRecord* HtmlOptionsMessages(size_t* count);

class HtmlOptionsDialog : public lm::exportkit::ExOptionsDialog {
 public:
  // `noFolder`: the target cannot take a new folder, so the folder boxes are off.
  explicit HtmlOptionsDialog(uint32_t flags, bool noFolder = false);

  uint32_t GetOwnerCode() const override { return kHtmlCode; }
  int16_t GetDialogId() const override { return int16_t(kHtmlDialogId); }
  uint32_t GetMessageBase() const override { return 0x20000; }
  uint8_t GetRecordVersion() const override { return kHtmlRecordVersion; }
  const lm::exportkit::ControlDescription* GetControlDescription() const override;
  const lm::exportkit::ItemHandlerEntry* GetItemHandlers() const override;
  const lm::exportkit::MenuDescription* GetMenuDescription() const override;
  void UpdateControls() override;
  int32_t ValidateRecord(uint8_t* record) override;

  static void OnSeparatePages(lm::exportkit::ExDialog& dialog, int32_t value);
  static void EnableItems(lm::exportkit::ExDialog& dialog, int32_t value);
  static void OnExportMode(lm::exportkit::ExDialog& dialog, int32_t value);

 private:
  bool noFolder_;
};

// The options of one export into `options.keys`: 1 to go on, 0 when the user
// cancelled (error 3 pushed). `handedOver` (21 bytes or null) is a record
// the caller gives; it is resolved and validated without showing the dialog.
int32_t RunHtmlOptionsDialog(HtmlOptions& options, const uint8_t* handedOver, bool noFolder = false);

}  // namespace lm::webpage
