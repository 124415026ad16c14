#include "html_options_dialog.h"

#include <cstring>
#include <iterator>

#include "exportkit/errors.h"
#include "exportkit/host_access.h"
#include "exportkit/options_dialog.h"
#include "sdk/services/page_service.h"

namespace lm::webpage {

using namespace lm::exportkit;
// The kit's message text, not the sdk's record of a message code.
using lm::exportkit::MessageRecord;
using Kind = lm::DialogItemKind;

namespace {

const HtmlOptionsRecord kBuiltIn = DefaultHtmlRecord();

constexpr lm::DialogItemTemplate kItems[] = {
    {Kind::kGroupBox, 0x7100, lm::ItemPlace(5, 5, 231, 146), " General options "},
    {Kind::kCheckBox, kItemCreateFolder, lm::ItemPlace(13, 25, 215, 16), "Create new folder"},
    {Kind::kCheckBox, kItemImageFolder, lm::ItemPlace(13, 45, 215, 16), "Put images in subfolder"},
    {Kind::kCheckBox, kItemSeparatePages, lm::ItemPlace(13, 65, 215, 16), "Separate pages"},
    {Kind::kCheckBox, kItemGenerateMainFile, lm::ItemPlace(13, 85, 215, 16), "Generate navigation file"},
    {Kind::kCheckBox, kItemExternalStyles, lm::ItemPlace(13, 105, 215, 16), "Use external style sheet"},
    {Kind::kPopup, kItemFileFormat, lm::ItemPlace(13, 125, 70, 36), ""},
    {Kind::kPopup, kItemExportMode, lm::ItemPlace(83, 125, 145, 36), ""},
    {Kind::kGroupBox, 0x5006, lm::ItemPlace(5, 156, 231, 46), " Text options "},
    {Kind::kText, 0x4007, lm::ItemPlace(13, 178, 92, 16), "Render text:"},
    {Kind::kPopup, kItemTextRendering, lm::ItemPlace(108, 176, 120, 54), ""},
    {Kind::kGroupBox, 0x500B, lm::ItemPlace(5, 207, 231, 90), " Image options "},
    {Kind::kText, 0x610E, lm::ItemPlace(13, 229, 92, 16), "Image format:"},
    {Kind::kPopup, kItemImageFormat, lm::ItemPlace(108, 227, 120, 54), ""},
    {Kind::kText, kItemQualityLabel, lm::ItemPlace(13, 251, 92, 16), "JPEG quality:"},
    {Kind::kPopup, kItemImageQuality, lm::ItemPlace(108, 249, 120, 72), ""},
    {Kind::kText, 0x6108, lm::ItemPlace(13, 273, 92, 16), "Anti-aliasing:"},
    {Kind::kPopup, kItemAntialiasing, lm::ItemPlace(108, 271, 120, 72), ""},
    {Kind::kCheckBox, kItemSaveAsDefault, lm::ItemPlace(5, 306, 231, 16), "Save these settings as default"},
    {Kind::kButton, kItemDefault, lm::ItemPlace(5, 330, 50, 18), "Default"},
    {Kind::kButton, kItemCancel, lm::ItemPlace(132, 330, 50, 18), "Cancel"},
    {Kind::kButton, kItemOk, lm::ItemPlace(186, 330, 50, 18), "OK"},
};
constexpr lm::DialogTemplate kTemplate = {
    int16_t(kHtmlDialogId), "HTML Options", 241, 353, lm::ResourceList(kItems), int16_t(kItemOk), int16_t(kItemCancel)};

const MessageRecord kMessages[] = {
    {0x24001, "HTML Options"},
    {0x24008, "Automatically"},
    {0x2400A, "Never"},
    {0x24009, "Always"},
    {0x2400E, "Table Layout"},
    {0x2400D, "CSS2 Layout"},
    {0x2400F, "Centered Table "},
    // The question before writing a file whose name has a character outside
    // ASCII (the filter's kAskNonAscii).
    {131122,
     "You have used some non-ascii character(s)\nin the file name. Such file might not be\naccessible from some "
     "Internet browsers.\n\nDo you want to continue?"},
};

ControlDescription Entry(uint32_t id, size_t byte, uint32_t flags) {
  return {id, kValueUInt8, 1, const_cast<uint8_t*>(&kBuiltIn[byte]), flags};
}

const ControlDescription kControls[] = {
    Entry(kItemCreateFolder, kHtmlCreateFolder, kBindCheckBox),
    Entry(kItemImageFolder, kHtmlImageFolder, kBindCheckBox),
    Entry(kItemSeparatePages, kHtmlSeparatePages, kBindCheckBox),
    Entry(kItemGenerateMainFile, kHtmlGenerateMainFile, kBindCheckBox),
    Entry(kItemExternalStyles, kHtmlExternalStyles, kBindCheckBox),
    Entry(kItemTextRendering, kHtmlTextRendering, kBindPopUp | 3),
    Entry(kItemImageFormat, kHtmlImageFormat, kBindPopUp | 3),
    Entry(kItemImageQuality, kHtmlImageQuality, kBindPopUp | 4),
    Entry(kItemAntialiasing, kHtmlAntialiasing, kBindPopUp | 5),
    Entry(kItemExportMode, kHtmlExportMode, kBindPopUp | 3),
    Entry(kItemFileFormat, kHtmlFileFormat, kBindPopUp | 2),
    Entry(0, kHtmlLineEnding, 0),
    {kNoControl, kValueNone, 0, nullptr, 0},
};

const ItemHandlerEntry kHandlers[] = {
    {kItemSeparatePages, &HtmlOptionsDialog::OnSeparatePages},
    {kItemImageFormat, &HtmlOptionsDialog::EnableItems},
    {kItemExportMode, &HtmlOptionsDialog::OnExportMode},
    {0, nullptr},
};

const MenuEntry kRendering[] = {{0x24008, "Automatically"}, {0x2400A, "Never"}, {0x24009, "Always"}};
const MenuEntry kModes[] = {{0x2400E, "Table Layout"}, {0x2400D, "CSS2 Layout"}, {0x2400F, "Centered Table "}};
const MenuEntry kFileFormats[] = {{0, "HTML 4"}, {0, "XHTML 1"}};
const MenuDescription kMenus[] = {
    {kItemTextRendering, kRendering, 3},
    {kItemImageFormat, kImageFormatMenu, 3},
    {kItemImageQuality, kJpegQualityMenu, 4},
    {kItemAntialiasing, kAntialiasingMenu, 5},
    {kItemExportMode, kModes, 3},
    {kItemFileFormat, kFileFormats, 2},
    {0, nullptr, 0},
};

}  // namespace

const lm::DialogTemplate& HtmlOptionsDialogTemplate() { return kTemplate; }

const MessageRecord* HtmlOptionsMessages(size_t* count) {
  *count = std::size(kMessages);
  return kMessages;
}

HtmlOptionsDialog::HtmlOptionsDialog(uint32_t flags, bool noFolder)
    : ExOptionsDialog(kBuiltIn.data(), kHtmlRecordSize), noFolder_(noFolder) {
  setFlags(flags);
}

const ControlDescription* HtmlOptionsDialog::GetControlDescription() const { return kControls; }
const ItemHandlerEntry* HtmlOptionsDialog::GetItemHandlers() const { return kHandlers; }
const MenuDescription* HtmlOptionsDialog::GetMenuDescription() const { return kMenus; }

void HtmlOptionsDialog::UpdateControls() {
  const int32_t pages = (flags() & kHtmlDialogCurrentPage) != 0 ? 1 : Services().page->GetPageCount();
  EnableControl(kItemSeparatePages, pages > 1);
  EnableControl(kItemGenerateMainFile, IsControlEnabled(kItemSeparatePages) && IsControlOn(kItemSeparatePages));
  if (GetControlNumber(kItemExportMode) == 2.0) {
    EnableControl(kItemExternalStyles, 1);
  } else {
    SetControlNumber(kItemExternalStyles, 0);
    DisableControl(kItemExternalStyles);
  }
  EnableItems(*this, int32_t(GetControlNumber(kItemImageFormat)));
  if (noFolder_) {
    DisableControl(kItemCreateFolder);
    DisableControl(kItemImageFolder);
  }
}

void HtmlOptionsDialog::OnSeparatePages(ExDialog& dialog, int32_t value) {
  dialog.EnableControl(kItemGenerateMainFile, value != 0);
}

void HtmlOptionsDialog::EnableItems(ExDialog& dialog, int32_t value) {
  dialog.EnableControl(kItemImageQuality, value != 3);
  dialog.EnableControl(kItemQualityLabel, value != 3);
}

void HtmlOptionsDialog::OnExportMode(ExDialog& dialog, int32_t value) {
  if (value == 2) {
    dialog.EnableControl(kItemExternalStyles, 1);
    dialog.SetControlNumber(kItemExternalStyles, 1);
  } else {
    dialog.SetControlNumber(kItemExternalStyles, 0);
    dialog.DisableControl(kItemExternalStyles);
  }
}

int32_t HtmlOptionsDialog::ValidateRecord(uint8_t* record) {
  if (ExOptionsDialog::ValidateRecord(record) == 0) return 0;
  if ((flags() & kHtmlDialogCurrentPage) != 0) {
    record[kHtmlSeparatePages] = 0;
    record[kHtmlGenerateMainFile] = 0;
  }
  return 1;
}

int32_t RunHtmlOptionsDialog(HtmlOptions& options, const uint8_t* handedOver, bool noFolder) {
  int32_t accepted = 1;
  if (ParseHtmlOptionString(options.keys) == 0) {
    uint32_t flags = 0;
    if (handedOver != nullptr) {
      std::memcpy(options.keys.data(), handedOver, kHtmlRecordSize);
      flags |= kHtmlDialogHandedOver;
    }
    if (options.header.singlePage != 0) flags |= kHtmlDialogCurrentPage;
    HtmlOptionsDialog dialog(flags, noFolder);
    if (handedOver != nullptr) {
      std::memcpy(dialog.record(), options.keys.data(), kHtmlRecordSize);
      dialog.BuildBindings();
      dialog.LoadSavedOptions();
      accepted = dialog.ValidateRecord(dialog.record());
    } else {
      accepted = dialog.RunModal();
    }
    if (accepted != 0) {
      std::memcpy(options.keys.data(), dialog.record(), kHtmlRecordSize);
    } else {
      PushError(3, nullptr);
    }
  }
  if (accepted != 0) ApplyHtmlOptions(options);
  if (noFolder) {
    options.keys[kHtmlCreateFolder] = 0;
    options.keys[kHtmlImageFolder] = 0;
  }
  return accepted;
}

}  // namespace lm::webpage
