#include "server_aliases.h"

#include <cstdio>
#include <cstring>

#include "linkmarks_ids.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/file_system_service.h"
#include "sdk/tool_string.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "url_assignment.h"
#include "url_palette.h"
#include "url_text.h"

namespace lm::linkmarks {
namespace {

constexpr int16_t kAliasDialogId = 3030;
constexpr int32_t kAliasOk = 1, kAliasCancel = 2, kAliasRootUrlItem = 3, kAliasRootItem = 4, kAliasBrowseRoot = 5,
                  kAliasDestinationItem = 6, kAliasBrowseDestination = 7, kAliasAbsoluteItem = 8;
constexpr uint32_t kOptionAbsolute = 1;
constexpr int32_t kAliasOkText = 10004;
constexpr int32_t kAliasBrowseCancelled = -128;

UrlToolData* AliasToolData() { return static_cast<UrlToolData*>(Host().GetToolDataBlock(ModuleToolId)); }
FileSystemService& AliasFiles() { return *Services().fileSystem; }

void TellAliasProblem(int32_t text) {
  Host().ShowAlert(ToolString().FromResource(text), ToolString().FromResource(kAliasOkText), ToolString(""),
                   ToolString(""));
}

void SetAbsoluteOption(bool on) {
  if (UrlToolData* data = AliasToolData()) data->options = on ? data->options | 1 : data->options & ~1;
}

// A text block holding `text`; null when it cannot be made.
MemBlock AliasTextBlock(const std::string& text) {
  MemBlock block = nullptr;
  if (Host().NewMemBlock(&block, uint32_t(text.size() + 1)) != 0) return nullptr;
  std::memcpy(block, text.c_str(), text.size() + 1);
  return block;
}

// A folder a link can be made from: a drive ("X:/") or the file system's
// root in front.
bool IsAbsoluteFolder(const std::string& path) {
  if (!path.empty() && path[0] == '/') return true;
  return path.size() >= 3 && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':' && path[2] == '/';
}

// A typed folder or address as the settings keep it: no control
// characters, '/' separators and a '/' at its end.
std::string SettingText(DialogWindow* dialog, int32_t item) {
  char text[kAliasTextBytes] = {};
  Host().GetDialogItemText(dialog, item, text, sizeof text);
  StripControlChars(text);
  // Turned before the slash is added, so a folder typed with a closing
  // backslash does not end in two.
  BackslashesToSlashes(text);
  AppendSlash(text);
  return text;
}

struct AliasDialogData {
  std::string texts[3];
  int16_t result;
};

int32_t InitAliasDialog(AliasDialogData& data, DialogWindow* dialog, int32_t) {
  Host().InitCheckBoxItem(dialog, kAliasAbsoluteItem);
  for (const int32_t item : {kAliasDestinationItem, kAliasRootItem, kAliasRootUrlItem}) {
    EditItemSetup setup{};
    setup.maximum = int32_t(kAliasTextBytes) << 16;
    setup.kind = kEditKindText;
    setup.itemId = int16_t(item);
    Host().InitEditItem(dialog, &setup);
  }
  Host().SetDialogItemValue(dialog, kAliasAbsoluteItem, AbsoluteUrlsOn() ? 1.0 : 0.0);
  Host().SetDialogItemText(dialog, kAliasDestinationItem, data.texts[kDestinationFolder].c_str());
  Host().SetDialogItemText(dialog, kAliasRootItem, data.texts[kEquivalentRoot].c_str());
  Host().SetDialogItemText(dialog, kAliasRootUrlItem, data.texts[kRootUrl].c_str());
  return 1;
}

int32_t AcceptAliasDialog(AliasDialogData& data, DialogWindow* dialog) {
  const bool absolute = Host().GetDialogItemValue(dialog, kAliasAbsoluteItem) != 0;
  const std::string destination = SettingText(dialog, kAliasDestinationItem);
  const std::string root = SettingText(dialog, kAliasRootItem);
  const std::string rootUrl = SettingText(dialog, kAliasRootUrlItem);
  if (absolute && rootUrl.empty()) {
    TellAliasProblem(kStrNoRootUrl);
    return 1;
  }
  // Links are made from these folders: each is a whole path from a drive or
  // the root, or the dialog says which is missing.
  if (root.empty() || !IsAbsoluteFolder(root)) {
    TellAliasProblem(kStrNoEquivalentRoot);
    return 1;
  }
  if (!destination.empty()) {
    int32_t difference = 0, position = 0;
    CommonPathDepth(root.c_str(), destination.c_str(), &difference, &position);
    if (difference < 0 || !IsAbsoluteFolder(destination)) {
      TellAliasProblem(kStrDestinationAboveRoot);
      return 1;
    }
  }
  data.texts[kDestinationFolder] = destination;
  data.texts[kEquivalentRoot] = root;
  data.texts[kRootUrl] = rootUrl;
  data.result = 1;
  Host().CloseDialog(dialog, 1);
  return 1;
}

void BrowseAliasFolder(DialogWindow* dialog, int32_t field) {
  char path[kAliasTextBytes] = {};
  int32_t status = AliasFiles().ChooseFolderDialog(dialog, "", path, sizeof path);
  if (status == 0) {
    BackslashesToSlashes(path);
    const size_t length = std::strlen(path);
    if (length == 0 || path[length - 1] != '/') {
      if (length < kAliasTextBytes - 1) {
        path[length] = '/';
        path[length + 1] = 0;
      } else {
        status = -1;
      }
    }
    if (status == 0) Host().SetDialogItemText(dialog, field, path);
  }
  if (status != 0 && status != kAliasBrowseCancelled)
    Host().ShowErrorAlert(int16_t(status), ToolString().FromResource(kStrCompleteBrowse), ToolString(""));
}

int32_t AliasItemHit(AliasDialogData& data, DialogWindow* dialog, int32_t item) {
  switch (item) {
    case kAliasOk: return AcceptAliasDialog(data, dialog);
    case kAliasCancel:
      data.result = 2;
      Host().CloseDialog(dialog, 0);
      return 0;
    case kAliasBrowseRoot: BrowseAliasFolder(dialog, kAliasRootItem); return 1;
    case kAliasBrowseDestination: BrowseAliasFolder(dialog, kAliasDestinationItem); return 1;
    // The option changes at once, also when the dialog is cancelled.
    case kAliasAbsoluteItem: SetAbsoluteOption(Host().GetDialogItemValue(dialog, kAliasAbsoluteItem) != 0); return 1;
    default: return 0;
  }
}

const DialogTable<AliasDialogData> kAliasEvents =
    DialogTable<AliasDialogData>{}.On<TM_DIALOG_INIT>(&InitAliasDialog).On<TM_DIALOG_ITEM_HIT>(&AliasItemHit);

int32_t AliasDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kAliasEvents.Dispatch(window, item, code, extra);
}

// Replaces a text of the settings; false when its block cannot grow.
bool StoreAliasText(ServerAliasRecord& record, int which, const std::string& text) {
  MemBlock block = record.texts[which];
  if (block == nullptr) {
    record.texts[which] = AliasTextBlock(text);
    return record.texts[which] != nullptr;
  }
  if (Host().ResizeMemBlock(&block, uint32_t(text.size() + 1)) != 0) return false;
  std::memcpy(block, text.c_str(), text.size() + 1);
  record.texts[which] = block;
  return true;
}

// All three settings are there, or the first one missing is shown.
bool AliasesComplete() {
  static constexpr struct {
    int which;
    int32_t text;
  } kNeeded[] = {
      {kDestinationFolder, kStrNoDestination}, {kEquivalentRoot, kStrNoEquivalentRoot}, {kRootUrl, kStrNoRootUrl}};
  for (const auto& needed : kNeeded) {
    if (AliasText(static_cast<enum AliasText>(needed.which)).empty()) {
      TellAliasProblem(needed.text);
      return false;
    }
  }
  return true;
}

}  // namespace

ServerAliasRecord* CurrentAliases() {
  const UrlToolData* data = AliasToolData();
  return data && data->serverAliasSlot
             ? static_cast<ServerAliasRecord*>(Host().GetSharedSlotValue(data->serverAliasSlot))
             : nullptr;
}

void DisposeAliasRecord(ServerAliasRecord* record) {
  if (record == nullptr) return;
  for (MemBlock text : record->texts) {
    if (text != nullptr) Host().FreeMemBlock(text);
  }
  Host().FreeMemBlock(record);
}

ServerAliasRecord* EnsureAliases() {
  if (ServerAliasRecord* current = CurrentAliases()) return current;
  const UrlToolData* data = AliasToolData();
  if (data == nullptr || data->serverAliasSlot == 0) return nullptr;
  ServerAliasRecord* made = nullptr;
  if (Host().NewMemBlock(reinterpret_cast<MemBlock*>(&made), sizeof(ServerAliasRecord)) != 0) return nullptr;
  *made = ServerAliasRecord{};
  for (MemBlock& text : made->texts) {
    if ((text = AliasTextBlock("")) == nullptr) {
      DisposeAliasRecord(made);
      return nullptr;
    }
  }
  Host().SetSharedSlotValue(data->serverAliasSlot, made);
  if (Host().FindDocBlock(kOwner, kServerAliasStream) == 0) Host().NewDocBlock(kOwner, kServerAliasStream);
  return made;
}

std::string AliasText(enum AliasText which) {
  const ServerAliasRecord* record = CurrentAliases();
  const MemBlock block = record != nullptr ? record->texts[which] : nullptr;
  if (block == nullptr) return "";
  const char* text = static_cast<const char*>(block);
  return std::string(text, strnlen(text, Host().GetBlockSize(block)));
}

int32_t ReadAliasStream(SettingsStreamRecord& record) {
  uint32_t version = 0;
  int16_t e = Host().ReadPipeLong(record.input, &version);
  if (e == 0 && version != 1) e = int16_t(kResultRefused);
  std::string texts[3];
  uint32_t remaining = record.storedSize >= 4 ? record.storedSize - 4 : 0;
  for (std::string& text : texts) {
    if (e != 0) break;
    uint32_t size = 0;
    e = Host().ReadPipeLong(record.input, &size);
    if (e == 0 && (remaining < 4 || size == 0 || size > remaining - 4 || size > kAliasTextBytes))
      e = int16_t(kResultRefused);
    char bytes[kAliasTextBytes];
    if (e == 0) e = Host().ReadPipeBytes(record.input, bytes, size);
    if (e == 0 && bytes[size - 1] != 0) e = int16_t(kResultRefused);
    if (e == 0) text = bytes;
    remaining -= e == 0 ? 4 + size : 0;
  }
  if (e != 0) {
    std::fprintf(stderr, "linkmarks: the document's server alias settings do not read whole; they are emptied\n");
    for (std::string& text : texts) text.clear();
  }
  ServerAliasRecord* made = nullptr;
  if (Host().NewMemBlock(reinterpret_cast<MemBlock*>(&made), sizeof(ServerAliasRecord)) != 0) return kResultOutOfMemory;
  *made = ServerAliasRecord{};
  for (int which = 0; which < 3; ++which) {
    if (!StoreAliasText(*made, which, texts[which])) {
      DisposeAliasRecord(made);
      return kResultOutOfMemory;
    }
  }
  DisposeAliasRecord(CurrentAliases());
  Host().SetSharedSlotValue(AliasToolData()->serverAliasSlot, made);
  return 0;
}

bool AbsoluteUrlsOn() {
  const UrlToolData* data = AliasToolData();
  return data != nullptr && (uint32_t(data->options) & kOptionAbsolute) != 0;
}

int32_t RunServerAliasDialog() {
  ServerAliasRecord* record = EnsureAliases();
  if (record == nullptr) return kResultOutOfMemory;
  AliasDialogData data{{AliasText(kDestinationFolder), AliasText(kEquivalentRoot), AliasText(kRootUrl)}, 0};
  DialogRecord dialog = ModuleDialogRecord(kAliasDialogId, Guarded<&AliasDialogProc>, &data,
                                           ToolString().FromResource(kStrAliasDialogTitle).Text());
  dialog.flags[0] = 1;
  Host().RunModalDialog(&dialog);
  if (data.result != 1) return 0;
  // A text whose block cannot grow ends the storing; those after it stay.
  for (int which = 0; which < 3; ++which) {
    if (!StoreAliasText(*record, which, data.texts[which])) break;
  }
  Host().SetSharedSlotValue(AliasToolData()->serverAliasSlot, record);
  return 0;
}

int32_t BrowseForUrlFile(DialogWindow* palette) {
  if (EnsureAliases() == nullptr) return kResultOutOfMemory;
  const std::string filter = ToolString().FromResource(kStrPageFilter).Text();
  FileDialogRequest request{};
  request.ownerWindow = palette;
  request.defaultExtension = filter.c_str();
  request.filterText = filter.c_str();
  FileSpec spec = 0;
  int32_t status = AliasFiles().OpenFileDialog(&request, &spec);
  if (status != 0) return status;
  char path[kAliasTextBytes] = {};
  status = AliasFiles().GetFileSpecName(spec, path, sizeof path);
  AliasFiles().DisposeFileSpec(spec);
  if (status != 0) return status;
  const std::string root = AliasText(kEquivalentRoot);
  if (root.empty()) {
    TellAliasProblem(kStrNoEquivalentRoot);
    return 0;
  }
  BackslashesToSlashes(path);
  int32_t difference = 0, position = 0;
  CommonPathDepth(root.c_str(), path, &difference, &position);
  // A file outside the equivalent root has no link below the server's root.
  if (difference < 0) {
    TellAliasProblem(kStrPathAboveRoot);
    return 0;
  }
  std::string link;
  if (!AbsoluteUrlsOn()) {
    const std::string destination = AliasText(kDestinationFolder);
    if (destination.empty()) {
      TellAliasProblem(kStrNoDestination);
      return 0;
    }
    link = MakeRelativePath(destination.c_str(), path);
  } else {
    link = AliasText(kRootUrl) + std::string(path).substr(root.size());
  }
  if (link.size() > kMaxFieldUrl) link.resize(kMaxFieldUrl);
  Host().SetDialogItemText(palette, kUrlFieldItem, link.c_str());
  return 0;
}

std::string JoinAbsoluteUrl(const std::string& url, const std::string& destination, const std::string& root,
                            const std::string& rootUrl) {
  return rootUrl + (destination.size() > root.size() ? destination.substr(root.size()) : "") + url;
}

int32_t MakeAbsoluteUrl(char* url, uint32_t size) {
  if (HasNoColon(url) == 0 || !AbsoluteUrlsOn()) return 0;
  if (!AliasesComplete()) return kAliasesIncomplete;
  const std::string joined =
      JoinAbsoluteUrl(url, AliasText(kDestinationFolder), AliasText(kEquivalentRoot), AliasText(kRootUrl));
  const size_t length = joined.size() < size - 1 ? joined.size() : size - 1;
  std::memcpy(url, joined.c_str(), length);
  url[length] = 0;
  return 0;
}

}  // namespace lm::linkmarks
