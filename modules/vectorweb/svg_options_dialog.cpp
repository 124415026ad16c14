#include "svg_options_dialog.h"

#include <cstring>
#include <iterator>

#include "exportkit/errors.h"
#include "exportkit/host_access.h"
#include "exportkit/options_dialog.h"
#include "sdk/services/page_service.h"

namespace lm::vectorweb {

using namespace lm::exportkit;
// The kit's message text, not the sdk's record of a message code.
using lm::exportkit::MessageRecord;
using Kind = lm::DialogItemKind;

namespace {

const SvgRecord kBuiltIn = DefaultSvgRecord();

constexpr lm::DialogItemTemplate kItems[] = {
    {Kind::kGroupBox, 0x7100, lm::ItemPlace(5, 5, 231, 88), " General options "},
    {Kind::kCheckBox, kSvgItemCreateFolder, lm::ItemPlace(13, 25, 215, 16), "Create new folder"},
    {Kind::kCheckBox, kSvgItemImageFolder, lm::ItemPlace(13, 45, 215, 16), "Put images in subfolder"},
    {Kind::kCheckBox, kSvgItemSeparatePages, lm::ItemPlace(13, 65, 215, 16), "Separate pages"},
    {Kind::kGroupBox, 0x5005, lm::ItemPlace(5, 98, 231, 90), " Image options "},
    {Kind::kText, 0x610E, lm::ItemPlace(13, 120, 92, 16), "Image format:"},
    {Kind::kPopup, kSvgItemImageFormat, lm::ItemPlace(108, 118, 120, 54), ""},
    {Kind::kText, kSvgItemQualityLabel, lm::ItemPlace(13, 142, 92, 16), "JPEG quality:"},
    {Kind::kPopup, kSvgItemImageQuality, lm::ItemPlace(108, 140, 120, 72), ""},
    {Kind::kText, 0x6108, lm::ItemPlace(13, 164, 92, 16), "Anti-aliasing:"},
    {Kind::kPopup, kSvgItemAntialiasing, lm::ItemPlace(108, 162, 120, 72), ""},
    {Kind::kCheckBox, kItemSaveAsDefault, lm::ItemPlace(5, 197, 231, 16), "Save these settings as default"},
    {Kind::kButton, kItemDefault, lm::ItemPlace(5, 221, 50, 18), "Default"},
    {Kind::kButton, kItemCancel, lm::ItemPlace(132, 221, 50, 18), "Cancel"},
    {Kind::kButton, kItemOk, lm::ItemPlace(186, 221, 50, 18), "OK"},
};
constexpr lm::DialogTemplate kTemplate = {kSvgDialogId,     "SVG Options",       241, 244, lm::ResourceList(kItems),
                                          int16_t(kItemOk), int16_t(kItemCancel)};

const MessageRecord kMessages[] = {
    {0x54001, "SVG Options"},    {0x54002, "Create new folder"}, {0x54003, "Put images in subfolder"},
    {0x54004, "Separate pages"}, {0x55005, " Image options "},
};

ControlDescription Entry(uint32_t id, size_t byte, uint32_t flags) {
  return {id, kValueUInt8, 1, const_cast<uint8_t*>(&kBuiltIn[byte]), flags};
}

const ControlDescription kControls[] = {
    Entry(kSvgItemCreateFolder, kCreateFolder, kBindCheckBox),
    Entry(kSvgItemImageFolder, kImageFolder, kBindCheckBox),
    Entry(kSvgItemSeparatePages, kSeparatePages, kBindCheckBox),
    Entry(kSvgItemImageFormat, kImageFormat, kBindPopUp | 3),
    Entry(kSvgItemImageQuality, kImageQuality, kBindPopUp | 4),
    Entry(kSvgItemAntialiasing, kAntialiasing, kBindPopUp | 5),
    Entry(0, kLineEnding, 0),
    {kNoControl, kValueNone, 0, nullptr, 0},
};

const ItemHandlerEntry kHandlers[] = {
    {kSvgItemImageFormat, &SvgOptionsDialog::OnImageFormat},
    {0, nullptr},
};

const MenuDescription kMenus[] = {
    {kSvgItemImageFormat, kImageFormatMenu, 3},
    {kSvgItemImageQuality, kJpegQualityMenu, 4},
    {kSvgItemAntialiasing, kAntialiasingMenu, 5},
    {0, nullptr, 0},
};

}  // namespace

const lm::DialogTemplate& SvgOptionsDialogTemplate() { return kTemplate; }

const MessageRecord* SvgOptionsMessages(size_t* count) {
  *count = std::size(kMessages);
  return kMessages;
}

SvgOptionsDialog::SvgOptionsDialog(uint32_t flags, bool noFolder)
    : ExOptionsDialog(kBuiltIn.data(), kSvgRecordSize), noFolder_(noFolder) {
  setFlags(flags);
}

const ControlDescription* SvgOptionsDialog::GetControlDescription() const { return kControls; }
const ItemHandlerEntry* SvgOptionsDialog::GetItemHandlers() const { return kHandlers; }
const MenuDescription* SvgOptionsDialog::GetMenuDescription() const { return kMenus; }

void SvgOptionsDialog::UpdateControls() {
  const int32_t pages = (flags() & kSvgDialogCurrentPage) != 0 ? 1 : Services().page->GetPageCount();
  EnableControl(kSvgItemSeparatePages, pages > 1);
  OnImageFormat(*this, int32_t(GetControlNumber(kSvgItemImageFormat)));
  if (noFolder_) {
    DisableControl(kSvgItemCreateFolder);
    DisableControl(kSvgItemImageFolder);
  }
}

void SvgOptionsDialog::OnImageFormat(ExDialog& dialog, int32_t value) {
  dialog.EnableControl(kSvgItemImageQuality, value != 3);
  dialog.EnableControl(kSvgItemQualityLabel, value != 3);
}

int32_t SvgOptionsDialog::ValidateRecord(uint8_t* record) {
  if (ExOptionsDialog::ValidateRecord(record) == 0) return 0;
  if ((flags() & kSvgDialogCurrentPage) != 0) record[kSeparatePages] = 0;
  return 1;
}

int32_t RunSvgOptionsDialog(SvgRecord& record, const uint8_t* handedOver, bool currentPage, bool noFolder) {
  const uint32_t flags = (handedOver != nullptr ? kSvgDialogHandedOver : 0) | (currentPage ? kSvgDialogCurrentPage : 0);
  SvgOptionsDialog dialog(flags, noFolder);
  int32_t accepted = 1;
  if (handedOver != nullptr) {
    std::memcpy(dialog.record(), handedOver, kSvgRecordSize);
    dialog.BuildBindings();
    dialog.LoadSavedOptions();
    accepted = dialog.ValidateRecord(dialog.record());
  } else {
    accepted = dialog.RunModal();
  }
  if (accepted == 0) {
    PushError(3, nullptr);
    return 0;
  }
  std::memcpy(record.data(), dialog.record(), kSvgRecordSize);
  return 1;
}

}  // namespace lm::vectorweb
