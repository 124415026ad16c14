#include "sharing/share_options.h"

#include <cstring>
#include <string>

#include "macro_paths.h"
#include "macros_ids.h"
#include "palettekit/dialogs.h"
#include "sdk/services/file_system_service.h"
#include "sharing/share_file_types.h"
#include "sharing/share_ids.h"
#include "sharing/share_launch.h"
#include "sharing/share_link.h"
#include "sharing/share_pane.h"
#include "sharing/share_rows.h"
#include "sharing/share_state.h"
#include "sharing/share_texts.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

constexpr int32_t kFolderTextLength = 260;

// The shared folder as the dialog opened with it, to see whether it changed.
char gSavedSharedFolder[1024];

struct NumberItem {
  int32_t item;
  int32_t minimum;
  int32_t maximum;
  int32_t ShareState::*field;
};
constexpr NumberItem kNumbers[] = {
    {kOptionMaxUploads, 0, 100, &ShareState::maxUploads},
    {kOptionMaxDownloads, 0, 100, &ShareState::maxDownloads},
    {kOptionServerPort, 0, 32250, &ShareState::serverPort},
    {kOptionSmallPreviewSize, 120, 240, &ShareState::smallPreviewSize},
    {kOptionSmallPreviewQuality, 20, 100, &ShareState::smallPreviewQuality},
    {kOptionBigPreviewSize, 320, 800, &ShareState::bigPreviewSize},
    {kOptionBigPreviewQuality, 20, 100, &ShareState::bigPreviewQuality},
};

struct SwitchItem {
  int32_t item;
  int32_t ShareState::*field;
};
constexpr SwitchItem kSwitches[] = {
    {kOptionDisableSharing, &ShareState::sharingDisabled},
    {kOptionSounds, &ShareState::soundsEnabled},
    {kOptionChat, &ShareState::chatEnabled},
    {kOptionExitServer, &ShareState::exitServerOnQuit},
    {kOptionBrowserAccess, &ShareState::allowBrowserAccess},
};

int32_t* RestartFlag(DialogWindow* dialog) { return static_cast<int32_t*>(Host().GetDialogUserData(dialog)); }

void SetRestart(DialogWindow* dialog) {
  if (int32_t* flag = RestartFlag(dialog)) *flag = 1;
}

void InitText(DialogWindow* dialog, int32_t item, int32_t length) {
  EditItemSetup setup{};
  setup.kind = kEditKindText;
  setup.minimum = 1 << 16;
  setup.maximum = length << 16;
  setup.itemId = int16_t(item);
  Host().InitEditItem(dialog, &setup);
}

void InitNumber(DialogWindow* dialog, const NumberItem& number) {
  EditItemSetup setup{};
  setup.kind = kEditKindNumber;
  setup.minimum = number.minimum << 16;
  setup.maximum = number.maximum << 16;
  setup.step = 1 << 16;
  setup.itemId = int16_t(number.item);
  Host().InitEditItem(dialog, &setup);
}

// The folder field's text, when it names a folder that exists.
bool ShowFolderWhenThere(DialogWindow* dialog, int32_t item, const char (&folder)[1024]) {
  char path[1024];
  CopyFixedText(path, sizeof path, folder);
  if (PathExists(path) == 0) return false;
  Host().SetDialogItemText(dialog, item, path);
  return true;
}

// Preview values and the port as the server can take them; the state keeps
// the repaired values even when the dialog is cancelled.
void RepairPreviewSettings(ShareState& share) {
  if (share.bigPreviewSize < 320 || share.bigPreviewSize > 800) share.bigPreviewSize = 640;
  if (share.smallPreviewSize < 120 || share.smallPreviewSize > 240) share.smallPreviewSize = 180;
  if (share.bigPreviewQuality < 20 || share.bigPreviewQuality > 100) share.bigPreviewQuality = 60;
  if (share.smallPreviewQuality < 20 || share.smallPreviewQuality > 100) share.smallPreviewQuality = 75;
  if (share.serverPort > 32767) share.serverPort = 80;
}

void InitOptions(DialogWindow* dialog, ShareState& share) {
  HostProcs& host = Host();
  if (int32_t* flag = RestartFlag(dialog)) *flag = 0;
  for (const int32_t group : {kOptionUserFolders, kOptionServerGroup}) host.InitGroupBoxItem(dialog, group);
  InitText(dialog, kOptionDownloadFolder, kFolderTextLength);
  InitText(dialog, kOptionSharedFolder, kFolderTextLength);
  for (const int32_t button : {kOptionChooseDownload, kOptionChooseShared, kOptionSupportedFiles}) {
    host.InitPushButtonItem(dialog, button);
  }
  for (const NumberItem& number : kNumbers) InitNumber(dialog, number);
  for (const SwitchItem& check : kSwitches) host.InitCheckBoxItem(dialog, check.item);
  ShowFolderWhenThere(dialog, kOptionDownloadFolder, share.downloadFolder);
  gSavedSharedFolder[0] = '\0';
  if (ShowFolderWhenThere(dialog, kOptionSharedFolder, share.sharedFolder)) {
    CopyFixedText(gSavedSharedFolder, sizeof gSavedSharedFolder, share.sharedFolder);
  }
  RepairPreviewSettings(share);
  for (const SwitchItem& check : kSwitches) host.SetDialogItemValue(dialog, check.item, share.*check.field != 0);
  for (const NumberItem& number : kNumbers) host.SetDialogItemValue(dialog, number.item, share.*number.field);
}

std::string ItemText(DialogWindow* dialog, int32_t item) {
  char text[kFolderTextLength + 1] = {};
  Host().GetDialogItemText(dialog, item, text, sizeof text);
  return text;
}

void ChooseFolderFor(DialogWindow* dialog, int32_t entry, int32_t prompt) {
  FileSystemService* files = Services().fileSystem;
  if (files == nullptr) return;
  char chosen[kFolderTextLength + 1] = {};
  CopyFixedText(chosen, sizeof chosen, ItemText(dialog, entry).c_str());
  if (files->ChooseFolderDialog(Host().GetMainWindow(), Text(prompt).Text(), chosen, sizeof chosen) != 0) return;
  Host().SetDialogItemText(dialog, entry, chosen);
  SetRestart(dialog);
}

void RunFileTypesFromOptions() {
  ShareState* share = GetShareGlobals();
  uint32_t mask = share->fileTypeMask;
  if (RunSupportedFilesDialog(&mask) == 1) share->fileTypeMask = mask;
}

// Takes a typed folder only when it exists; the old one stays otherwise.
void TakeFolder(DialogWindow* dialog, int32_t item, char (&folder)[1024]) {
  std::string typed = ItemText(dialog, item);
  if (typed.empty() || typed.size() + 1 > sizeof folder) return;
  if (PathExists(typed.data()) == 0) return;
  CopyFixedText(folder, sizeof folder, typed.c_str());
}

}  // namespace

bool ApplyOptions(DialogWindow* dialog) {
  ShareState& share = *GetShareGlobals();
  HostProcs& host = Host();
  TakeFolder(dialog, kOptionDownloadFolder, share.downloadFolder);
  TakeFolder(dialog, kOptionSharedFolder, share.sharedFolder);
  const auto number = [&](int32_t item) { return int32_t(host.GetDialogItemValue(dialog, item)); };
  const auto takeIfChanged = [&](int32_t item, int32_t& field) {
    const int32_t value = number(item);
    if (value == field) return;
    field = value;
    SetRestart(dialog);
  };
  takeIfChanged(kOptionMaxUploads, share.maxUploads);
  takeIfChanged(kOptionMaxDownloads, share.maxDownloads);
  for (const int32_t item : {kOptionChat, kOptionExitServer, kOptionSounds, kOptionDisableSharing}) {
    for (const SwitchItem& check : kSwitches) {
      if (check.item == item) share.*check.field = number(item) != 0 ? 1 : 0;
    }
  }
  if (std::strncmp(share.sharedFolder, gSavedSharedFolder, sizeof gSavedSharedFolder) != 0) {
    SetRestart(dialog);
    if (PaletteGlobals* globals = ModuleGlobals()) globals->serverCheckPending = 1;
  }
  const int32_t browser = number(kOptionBrowserAccess) != 0 ? 1 : 0;
  if (browser != share.allowBrowserAccess) {
    share.allowBrowserAccess = browser;
    SetRestart(dialog);
  }
  takeIfChanged(kOptionServerPort, share.serverPort);
  takeIfChanged(kOptionBigPreviewSize, share.bigPreviewSize);
  takeIfChanged(kOptionBigPreviewQuality, share.bigPreviewQuality);
  takeIfChanged(kOptionSmallPreviewSize, share.smallPreviewSize);
  takeIfChanged(kOptionSmallPreviewQuality, share.smallPreviewQuality);
  return true;
}

int32_t ShareOptionsProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  ShareState* share = GetShareGlobals();
  if (share == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    InitOptions(dialog, *share);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  switch (item) {
    case kOptionChooseDownload: ChooseFolderFor(dialog, kOptionDownloadFolder, kStrDownloadsFolderPrompt); break;
    case kOptionChooseShared: ChooseFolderFor(dialog, kOptionSharedFolder, kStrSharedFolderPrompt); break;
    case kOptionChat: SetRestart(dialog); break;
    case kOptionSupportedFiles: RunFileTypesFromOptions(); break;
    case 2: Host().CloseDialog(dialog, 0); break;
    case 1:
      if (Host().GetDialogItemValue(dialog, kOptionDisableSharing) != 0) {
        // Only the switch is taken: the caller stops the server.
        share->sharingDisabled = 1;
        if (int32_t* flag = RestartFlag(dialog)) *flag = 0;
        Host().CloseDialog(dialog, 0);
      } else {
        ApplyOptions(dialog);
        Host().CloseDialog(dialog, 1);
      }
      break;
    default: break;
  }
  return 1;
}

int32_t RunOptionsDialog(int32_t* restart) {
  int32_t flag = 0;
  const int32_t result = palettekit::RunToolDialog(kMacrosOwner, kShareOptionsDialog, &ShareOptionsProc, &flag,
                                                   Text(kStrOptionsTitle).Text());
  gSavedSharedFolder[0] = '\0';
  if (restart != nullptr) *restart = flag;
  return result;
}

void SyncFileTypeChecks(DialogWindow* dialog, bool firstTime) {
  const uint32_t mask = *static_cast<uint32_t*>(Host().GetDialogUserData(dialog));
  for (int32_t row = 0; row < kSupportedFileTypeCount; ++row) {
    const int32_t item = kSupportedFileTypes[row].checkItem;
    if (firstTime) Host().InitCheckBoxItem(dialog, item);
    Host().SetDialogItemValue(dialog, item, (mask >> row) & 1u);
  }
}

int32_t SupportedFilesProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  auto* mask = static_cast<uint32_t*>(Host().GetDialogUserData(dialog));
  if (mask == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    Host().InitGroupBoxItem(dialog, kSupportedFilesGroup);
    SyncFileTypeChecks(dialog, true);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  const int32_t row = item - kSupportedFileTypes[0].checkItem;
  if (row >= 0 && row < kSupportedFileTypeCount) {
    if (Host().GetDialogItemValue(dialog, item) != 0) {
      *mask |= 1u << row;
    } else {
      *mask &= ~(1u << row);
    }
    return 1;
  }
  switch (item) {
    case kSupportedFilesAll:
      *mask = 0xFFFFFFFFu;
      SyncFileTypeChecks(dialog, false);
      break;
    case kSupportedFilesNone:
      *mask = 0;
      SyncFileTypeChecks(dialog, false);
      break;
    case 1: Host().CloseDialog(dialog, 1); break;
    case 2: Host().CloseDialog(dialog, 0); break;
    default: break;
  }
  return 1;
}

int32_t RunSupportedFilesDialog(uint32_t* mask) {
  return palettekit::RunToolDialog(kMacrosOwner, kSupportedFilesDialog, &SupportedFilesProc, mask,
                                   Text(kStrSupportedFilesTitle).Text());
}

void RunShareSettings() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  ShareState& share = globals->share;
  int32_t changed = 0;
  RunOptionsDialog(&changed);
  if (changed != 0 && share.sharingDisabled == 0) {
    // The types chosen in the dialog's Supported Files are the ones offered:
    // a type switched off there stays off.
    if (share.fileTypeMask != 0) {
      if (share.sharingPalette != nullptr) {
        ClearShareList(share.sharingPalette, kSharedGrid);
        Host().SetListRowCount(share.sharingPalette, kSharedGrid, 0);
      }
      globals->serverCheckPending = 1;
    }
    RestartShareServer();
  }
  if (share.sharingDisabled != 0) {
    StopShareServer();
    if (share.sharingPalette != nullptr) Host().ClosePalette(share.sharingPalette);
  }
}

}  // namespace lm::macros
