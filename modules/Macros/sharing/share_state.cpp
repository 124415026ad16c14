#include "sharing/share_state.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "macros_ids.h"
#include "palettekit/dialogs.h"
#include "platform/system.h"
#include "platform/user_data.h"
#include "search_type_popup.h"
#include "sharing/share_confine.h"
#include "sharing/share_ids.h"
#include "sharing/share_link.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

// The option items the "Natural language" choice greys.
void EnableSearchChoices(DialogWindow* dialog, bool enabled) {
  for (const int32_t item : {kOptionAllWords, kOptionSearchType}) {
    if (enabled) {
      Host().EnableDialogItem(dialog, item);
    } else {
      Host().DisableDialogItem(dialog, item);
    }
  }
}

void InitSearchOptions(DialogWindow* dialog, const ShareState& share) {
  HostProcs& host = Host();
  EditItemSetup results{};
  results.minimum = 10 << 16;
  results.maximum = 255 << 16;
  results.step = 1 << 16;
  results.kind = kEditKindNumber;
  results.itemId = int16_t(kOptionMaxResults);
  host.InitEditItem(dialog, &results);
  host.InitCheckBoxItem(dialog, kOptionAllWords);
  InitSearchTypePopup(dialog, kOptionSearchType);
  host.SetDialogItemValue(dialog, kOptionAllWords, share.searchAllWords != 0 ? 1 : 0);
  host.SetDialogItemValue(dialog, kOptionSearchType, share.shareSearchType + 1);
  host.SetDialogItemValue(dialog, kOptionMaxResults, share.maxResults);
  host.InitCheckBoxItem(dialog, kOptionNaturalLanguage);
  host.SetDialogItemValue(dialog, kOptionNaturalLanguage, share.naturalLanguage != 0 ? 1 : 0);
  if (share.naturalLanguage != 0) EnableSearchChoices(dialog, false);
  host.InitCheckBoxItem(dialog, kOptionRankResults);
  host.SetDialogItemValue(dialog, kOptionRankResults, share.rankResults != 0 ? 1 : 0);
}

}  // namespace

ShareState* GetShareGlobals() {
  PaletteGlobals* globals = ModuleGlobals();
  return globals != nullptr ? &globals->share : nullptr;
}

std::string ShareDataFolder() { return platform::UserDataFolder(); }

void InitShareSettings(PaletteGlobals& globals) {
  ShareState& share = globals.share;
  // The folders go into the user's data folder: the program's own folder is
  // no place to write to here.
  const std::string folder = ShareDataFolder();
  if (!folder.empty()) {
    SetText(share.sharedFolder, folder + "/Shared");
    SetText(share.downloadFolder, folder + "/Downloads");
  }
  share.maxResults = 20;
  share.searchIdLow = 1;
  share.searchIdHigh = 0;
  share.searchAllWords = 0;
  share.reserved2072 = 0;
  share.shareSearchType = 1;
  globals.folderPasswords = nullptr;
  share.listingRequests = 0;
  share.maxUploads = 8;
  share.soundsEnabled = 1;
  share.chatEnabled = 1;
  share.maxDownloads = 8;
  share.fileTypeMask = 0xFFFFFFFFu;
  share.naturalLanguage = 0;
  share.rankResults = 0;
  globals.serverStartThread = nullptr;
  globals.serverStartState = -1;
  globals.serverCheckPending = 0;
  globals.paneRequested = 0;
  globals.savedResults = nullptr;
  globals.chatSequence = 1000;
  SetText(share.serverName, kDefaultGatewayName);
  globals.browseText[0] = '\0';
  InitShareServerLink();
}

bool EnsureShareFolders(const ShareState& share) {
  bool made = true;
  // The folders the server shares from and downloads into are the user's
  // alone, and so is the data folder they lie in.
  const std::string data = ShareDataFolder();
  for (const char* folder : {share.sharedFolder, share.downloadFolder}) {
    const size_t length = strnlen(folder, sizeof share.sharedFolder);
    if (length == 0 || length == sizeof share.sharedFolder) return false;
    const std::string path(folder, length);
    if (!data.empty() && path.rfind(data + "/", 0) == 0) platform::MakePrivateFolder(data);
    made = platform::MakePrivateFolder(path) && made;
  }
  return made;
}

int32_t ShareSearchOptionsProc(DialogWindow* dialog, int32_t item, uint32_t code, void*) {
  ShareState* share = GetShareGlobals();
  if (share == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    InitSearchOptions(dialog, *share);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  // Each choice is taken at once: the dialog has no Cancel.
  const double value = Host().GetDialogItemValue(dialog, item);
  switch (item) {
    case kOptionSearchType: share->shareSearchType = int32_t(value) - 1; break;
    case kOptionAllWords: share->searchAllWords = value != 0.0 ? 1 : 0; break;
    case kOptionMaxResults: share->maxResults = int32_t(value); break;
    case kOptionNaturalLanguage:
      share->naturalLanguage = value != 0.0 ? 1 : 0;
      EnableSearchChoices(dialog, share->naturalLanguage == 0);
      break;
    case kOptionRankResults: share->rankResults = value != 0.0 ? 1 : 0; break;
    default: Host().CloseDialog(dialog, 1); break;
  }
  return 1;
}

int32_t RunShareSearchOptions() {
  return palettekit::RunToolDialog(kMacrosOwner, kSearchOptionsDialog, &ShareSearchOptionsProc, nullptr,
                                   Text(kStrSearchOptionsTitle).Text());
}

void GetFriendsFilePath(char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return;
  std::memset(buffer, 0, size);
  const std::string folder = ShareDataFolder();
  if (folder.empty()) return;
  CopyFixedText(buffer, size, (folder + "/lmcomprofile.ini").c_str());
}

}  // namespace lm::macros
