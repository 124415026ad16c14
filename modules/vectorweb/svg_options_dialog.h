// The "SVG Options" dialog: the folder, page and picture settings of an SVG
// export, over the framework's options dialog, and the ways an export gets
// its record (a record handed over, or the dialog).
#pragma once

#include <cstddef>
#include <cstdint>

#include "exportkit/ex_dialog.h"
#include "exportkit/message_text.h"
#include "sdk/dialog_template.h"
#include "svg_options.h"

namespace lm::vectorweb {

inline constexpr int16_t kSvgDialogId = 16385;

enum SvgDialogItem : int32_t {
  kSvgItemCreateFolder = 0x4002,
  kSvgItemImageFolder = 0x4003,
  kSvgItemSeparatePages = 0x4004,
  kSvgItemImageFormat = 0x802,
  kSvgItemImageQuality = 0x803,
  kSvgItemAntialiasing = 0x804,
  kSvgItemQualityLabel = 0x6103,
};

// Dialog flags.
inline constexpr uint32_t kSvgDialogHandedOver = 1;
inline constexpr uint32_t kSvgDialogCurrentPage = 2;

const lm::DialogTemplate& SvgOptionsDialogTemplate();
// The dialog's texts for the module's message table.
const lm::exportkit::MessageRecord* SvgOptionsMessages(size_t* count);

class SvgOptionsDialog : public lm::exportkit::ExOptionsDialog {
 public:
  // `noFolder`: the target cannot take a new folder, so the folder boxes are off.
  explicit SvgOptionsDialog(uint32_t flags, bool noFolder = false);

  uint32_t GetOwnerCode() const override { return kSvgCode; }
  int16_t GetDialogId() const override { return kSvgDialogId; }
  uint32_t GetMessageBase() const override { return 0x50000; }
  uint8_t GetRecordVersion() const override { return kSvgRecordVersion; }
  const lm::exportkit::ControlDescription* GetControlDescription() const override;
  const lm::exportkit::ItemHandlerEntry* GetItemHandlers() const override;
  const lm::exportkit::MenuDescription* GetMenuDescription() const override;
  void UpdateControls() override;
  int32_t ValidateRecord(uint8_t* record) override;

  // The JPEG quality and its label are off while GIF is chosen.
  static void OnImageFormat(lm::exportkit::ExDialog& dialog, int32_t value);

 private:
  bool noFolder_;
};

// The record of one export into `record`: 1 to go on, 0 when the user
// cancelled (error 3 pushed). `handedOver` (16 bytes or null) is a record the
// caller gives; it is validated without showing the dialog.
int32_t RunSvgOptionsDialog(SvgRecord& record, const uint8_t* handedOver, bool currentPage, bool noFolder);

}  // namespace lm::vectorweb
