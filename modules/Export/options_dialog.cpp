#include "options_dialog.h"

#include <cstring>

#include "checks.h"
#include "export_ids.h"
#include "insofilt.h"
#include "options.h"
#include "sdk/procs/ui_types.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::exporter {
namespace {

constexpr int16_t kVersionButtons[] = {kItemVersion55, kItemVersion6, kItemVersion7, kItemVersion8};
constexpr uint16_t kVersions[] = {5, 6, 7, 8};

void AppendMenuItem(MenuHandle menu, const char* text, uint32_t command) {
  CommandItemRecord record{};
  record.appInstance = ModuleInstance;
  record.text = text;
  record.number = command;
  record.one = 1;
  Host().InsertItemIntoMenu(menu, Host().NewCommandItem(&record), 0);
}

// The position (from 1) of the item whose command is `command`; 0 when none.
int32_t FindMenuItemByCommand(MenuHandle menu, int32_t command) {
  const int32_t count = Host().CountMenuItems(menu);
  for (int32_t position = 1; position <= count; ++position)
    if (Host().GetMenuItemCommand(Host().GetMenuItem(menu, position)) == command) return position;
  return 0;
}

int32_t ChosenCommand(DialogWindow* window, int32_t item) {
  MenuHandle menu = Host().GetDialogItemMenu(window, item);
  const auto position = int32_t(Host().GetDialogItemValue(window, item));
  MenuHandle chosen = menu != nullptr ? Host().GetMenuItem(menu, position) : nullptr;
  return chosen != nullptr ? Host().GetMenuItemCommand(chosen) : 0;
}

void AttachPopup(DialogWindow* window, int32_t item, const char* name,
                 std::initializer_list<std::pair<const char*, uint32_t>> entries, int32_t selected) {
  MenuHandle menu = Host().NewMenu(name, 0, 0);
  for (const auto& [text, command] : entries) AppendMenuItem(menu, text, command);
  ItemSource source{};
  source.menu = menu;
  source.itemId = item;
  Host().InitPopupItem(window, item, &source);
  Host().SetDialogItemValue(window, item, FindMenuItemByCommand(menu, selected));
}

void InitOptionsDialog(DialogWindow* window, const InsoExportOptions& options) {
  HostProcs& host = Host();
  for (int16_t item : kVersionButtons) host.InitRadioButtonItem(window, item);
  host.InitGroupBoxItem(window, kItemVersionGroup);
  host.InitCheckBoxItem(window, kItemIgnoreTransparency);
  host.InitCheckBoxItem(window, kItemBasicStrokeOnly);
  host.InitGroupBoxItem(window, kItemAttributesGroup);
  host.InitPushButtonItem(window, 2);
  host.InitPushButtonItem(window, 1);
  // The dialog opens at the options in force.
  AttachPopup(window, kItemResolution, "kPrecisionMenu", {{"72", 1}, {"150", 2}, {"300", 3}, {"600", 4}},
              options.resolution);
  const std::string none = ToolString().FromResource(kStringPreviewNone).Text();
  const std::string tiff = ToolString().FromResource(kStringPreviewTiff).Text();
  AttachPopup(window, kItemPreview, "kPreviewMenu", {{none.c_str(), 0}, {tiff.c_str(), 2}}, options.preview);
  host.SetDialogItemValue(window, kItemBasicStrokeOnly, options.basicStrokeOnly != 0 ? 1 : 0);
  host.SetDialogItemValue(window, kItemIgnoreTransparency, options.ignoreTransparency != 0 ? 1 : 0);
  // Both check boxes stay disabled, as the dialog was designed.
  host.DisableDialogItem(window, kItemIgnoreTransparency);
  host.DisableDialogItem(window, kItemBasicStrokeOnly);
  for (size_t i = 0; i < std::size(kVersions); ++i)
    host.SetDialogItemValue(window, kVersionButtons[i], kVersions[i] == options.version ? 1 : 0);
  host.SetDialogItemFocus(window, 1);
}

void ReadOptions(DialogWindow* window, InsoExportOptions& options) {
  options.resolution = uint16_t(ChosenCommand(window, kItemResolution));
  options.preview = uint16_t(ChosenCommand(window, kItemPreview));
  options.ignoreTransparency = Host().GetDialogItemValue(window, kItemIgnoreTransparency) != 0.0 ? 1 : 0;
  options.basicStrokeOnly = Host().GetDialogItemValue(window, kItemBasicStrokeOnly) != 0.0 ? 1 : 0;
  options.version = 8;
  for (size_t i = 0; i + 1 < std::size(kVersions); ++i) {
    if (Host().GetDialogItemValue(window, kVersionButtons[i]) != 0.0) {
      options.version = kVersions[i];
      break;
    }
  }
}

// OK (1) and Cancel (2) are left to the host, OK after taking the options in;
// a version button turns the others off.
int32_t OptionsButtonHit(InsoExportOptions& options, DialogWindow* window, int32_t item) {
  if (item == 1) {
    ReadOptions(window, options);
    return 0;
  }
  if (item == 2) return 0;
  if (item >= kItemVersion55 && item <= kItemVersion8) {
    for (int16_t button : kVersionButtons) Host().SetDialogItemValue(window, button, button == item ? 1 : 0);
  }
  return 1;
}

const DialogTable<InsoExportOptions> kOptionsEvents =
    DialogTable<InsoExportOptions>{}
        .On<TM_DIALOG_INIT>([](InsoExportOptions& options, DialogWindow* window, int32_t) {
          InitOptionsDialog(window, options);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>(&OptionsButtonHit)
        .On<TM_DIALOG_CHANGED>(&OptionsButtonHit)
        .On<TM_DIALOG_CLOSING>([](InsoExportOptions&, DialogWindow* window, int32_t) {
          Host().DisposeMenu(Host().GetDialogItemMenu(window, kItemResolution));
          Host().DisposeMenu(Host().GetDialogItemMenu(window, kItemPreview));
          return 1;
        });

int32_t OptionsDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kOptionsEvents.Dispatch(window, item, code, extra);
}

}  // namespace

int32_t RunOptionsDialog(InsoExportOptions* options) {
  EXPORT_CHECK(options != nullptr, "pExportOptions");
  DialogRecord record = ModuleDialogRecord(kOptionsDialog, Guarded<&OptionsDialogProc>, options,
                                           ToolString().FromResource(kTitleOptions).Text());
  EXPORT_CHECK(record.title[0] != '\0', "dialogData.windowname[0]");
  record.flags[0] = 1;
  return Host().RunModalDialog(&record);
}

int32_t CExInsoFilt::PromptForOptions() { return RunOptionsDialog(&options); }

}  // namespace lm::exporter
