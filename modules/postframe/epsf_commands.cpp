#include "epsf_commands.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "eps_file.h"
#include "eps_import.h"
#include "epsf_frame.h"
#include "epsf_ids.h"
#include "epsf_object.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/selection_service.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

constexpr uint32_t kEpsfCommandsImportTool = FourCC("ioft");
constexpr size_t kPathLimit = 259;  // characters of a record's path

FileSystemService& EpsfCommandsFiles() { return *Services().fileSystem; }

// A file spec for the span of one task.
class ScopedSpec {
 public:
  explicit ScopedSpec(const char* path) {
    if (EpsfCommandsFiles().NewFileSpec(&spec_) == 0 && EpsfCommandsFiles().SetFileSpecPath(spec_, path) != 0) Reset();
  }
  ~ScopedSpec() { Reset(); }
  ScopedSpec(const ScopedSpec&) = delete;
  ScopedSpec& operator=(const ScopedSpec&) = delete;
  FileSpec get() const { return spec_; }
  bool Exists() const {
    int32_t status = 0;
    return spec_ != 0 && EpsfCommandsFiles().FileExists(spec_, &status) == 1;
  }

 private:
  void Reset() {
    if (spec_ != 0) EpsfCommandsFiles().DisposeFileSpec(spec_);
    spec_ = 0;
  }
  FileSpec spec_ = 0;
};

std::string RecordPath(const EpsfRecord& record) {
  return std::string(record.path, strnlen(record.path, sizeof record.path));
}

// The open dialog of the info dialog's File... button: the chosen path, or
// empty when the user cancelled or chose a path longer than a record keeps.
std::string ChooseEpsFile(void* owner, const std::string& present) {
  FileDialogRequest request{};
  request.ownerWindow = owner;
  request.defaultExtension = ".eps";
  request.filterText = "EPSF (*.eps)";
  request.fileTypes[0] = FourCC("EPSF");
  request.creator = FourCC("TEXT");
  request.defaultName = present.c_str();
  request.flags = 1;
  FileSpec chosen = 0;
  if (EpsfCommandsFiles().OpenFileDialog(&request, &chosen) != 0 || chosen == 0) return {};
  char path[kPathLimit + 1] = {};
  EpsfCommandsFiles().GetFileSpecName(chosen, path, int32_t(sizeof path));
  EpsfCommandsFiles().DisposeFileSpec(chosen);
  return path;
}

// The command's record is the one the host's object menu sends its owners.
const MessageTable kCommandListenerEvents =
    MessageTable{}.On<TM_OBJECT_COMMAND>([](ObjectCommandRecord& record) { return RunObjectCommand(record) ? 1 : 0; });

int32_t CommandListener(ProcRecord*, int32_t, uint32_t code, void* data) {
  return kCommandListenerEvents.Dispatch(code, data);
}

// False when nothing was converted; the user was told why.
bool ConvertReference(ObjectRef object) {
  HostProcs& host = Host();
  if (QueryEpsConversion() == 0) {
    host.ShowAlert(LoadEpsfString(kStringNoFilter - kEpsfStringBase).c_str(), "OK", "", "");
    return false;
  }
  const EpsfRecord* record = CheckEpsfObject(object);
  if (record == nullptr) return false;
  const std::string path = RecordPath(*record);
  const ScopedSpec spec(path.c_str());
  if (!spec.Exists()) {
    const std::string text = LoadEpsfString(kStringNotFound - kEpsfStringBase) + path;
    host.ShowAlert(text.c_str(), "OK", "", "");
    return false;
  }
  ImportEpsFlatRecord request{};
  request.object = object;
  request.status = -1;
  std::memcpy(request.path, path.data(), std::min(path.size(), kPathLimit));
  host.SendToolMessage(host.FindToolByCode(kEpsfCommandsImportTool), 0, TM_IMPORT_EPS_FLAT, &request);
  if (request.status == 0) return true;
  // The importer's reason, when it gave one, is what the user reads.
  const std::string why(request.text, strnlen(request.text, sizeof request.text));
  if (request.status != 2 && !why.empty()) host.ShowAlert(why.c_str(), "OK", "", "");
  return false;
}

struct InfoState {
  ObjectRef object;
  std::string path;  // as shown; the record takes it with OK
};

void ShowLocation(DialogWindow* window, const std::string& path) {
  const ScopedSpec spec(path.c_str());
  const int32_t id = spec.Exists() ? kStringFound : kStringNotFound;
  Host().SetDialogItemText(window, kItemLocationText, LoadEpsfString(id - kEpsfStringBase).c_str());
  Host().SetDialogItemText(window, kItemPath, path.c_str());
}

int32_t InfoDialogProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  HostProcs& host = Host();
  auto& state = *static_cast<InfoState*>(host.GetDialogUserData(window));
  if (code == TM_DIALOG_INIT) {
    host.InitPushButtonItem(window, kItemFile);
    host.InitPushButtonItem(window, kItemCancel);
    host.InitPushButtonItem(window, kItemOk);
    host.InitGroupBoxItem(window, kItemGroup);
    ShowLocation(window, state.path);
    host.SetDialogItemFocus(window, kItemOk);
    return 1;
  }
  if (code != TM_DIALOG_ITEM_HIT) return 0;
  switch (item) {
    case kItemOk: {
      char text[kPathLimit + 1] = {};
      host.GetDialogItemText(window, kItemPath, text, int32_t(sizeof text));
      if (EpsfRecord* record = CheckEpsfObject(state.object)) {
        std::memset(record->path, 0, sizeof record->path);
        std::memcpy(record->path, text, strnlen(text, kPathLimit));
      }
      return 0;
    }
    case kItemCancel: return 0;
    case kItemFile: {
      const std::string chosen = ChooseEpsFile(window, state.path);
      if (!chosen.empty()) {
        state.path = chosen.substr(0, kPathLimit);
        ShowLocation(window, state.path);
      }
      return 1;
    }
    default: return 0;
  }
}

}  // namespace

void StartObjectCommands() {
  HostProcs& host = Host();
  Listener* listener = host.NewListener();
  if (listener == nullptr) return;
  const ProcHandle handle = host.NewProcHandle(&CommandListener);
  if (handle == nullptr) {
    host.DisposeProcRecord(listener);
    return;
  }
  host.SetListenerProc(listener, handle);
  host.ListenForMessage(TM_OBJECT_COMMAND, listener);
}

void AddObjectMenuItems(const ObjectMenuRecord& record) {
  const EpsfRecord* epsf = CheckEpsfObject(record.object);
  if (record.menu == nullptr || epsf == nullptr || epsf->tag != kEpsfReference) return;
  HostProcs& host = Host();
  MenuHandle separator = host.NewMenuItem("-", 0, 0);
  if (separator == nullptr || host.InsertItemIntoMenu(record.menu, separator, 0) == 0) return;
  host.DisableMenuItem(separator);
  const std::pair<int32_t, int32_t> commands[] = {
      {kStringEmbed, kCommandEmbed}, {kStringConvert, kCommandConvert}, {kStringInfo, kCommandInfo}};
  for (const auto& [text, command] : commands) {
    MenuHandle item = host.NewMenuItem(LoadEpsfString(text - kEpsfStringBase).c_str(), int32_t(kEpsfOwner), command);
    if (item == nullptr || host.InsertItemIntoMenu(record.menu, item, 0) == 0) return;
  }
}

bool RunObjectCommand(ObjectCommandRecord& record) {
  if (record.owner != kEpsfOwner) return false;
  const ObjectRef object = Services().selection->GetSelectedObject(1);
  if (object == -1) return false;
  HostProcs& host = Host();
  switch (record.command) {
    case kCommandEmbed: {
      host.SetProgressRange(0, 100);
      const int32_t busy = host.BeginBusyCursor();
      EmbedEpsfReference(object);
      host.EndBusyCursor(busy);
      host.EndProgress();
      break;
    }
    case kCommandConvert:
      if (!ConvertReference(object)) {
        record.handled = kObjectCommandNotDone;
        return true;
      }
      break;
    case kCommandInfo: RunEpsfInfoDialog(object); break;
    default: return false;
  }
  record.handled = 1;
  return true;
}

int16_t EmbedEpsfReference(ObjectRef object) {
  const EpsfRecord* record = CheckEpsfObject(object);
  if (record == nullptr || record->tag != kEpsfReference) return int16_t(kResultRefused);
  std::string path = RecordPath(*record);
  const uint32_t start = record->postScriptSize;
  if (!ScopedSpec(path.c_str()).Exists()) {
    path = ChooseEpsFile(nullptr, path);
    if (path.empty()) return int16_t(kResultCancelled);
  }
  const ScopedSpec spec(path.c_str());
  EpsFile file;
  if (const int32_t status = file.Open(spec.get()); status != 0) return int16_t(status);
  int32_t fileLength = 0;
  if (const int32_t status = file.Length(fileLength); status != 0) return int16_t(status);
  if (uint32_t(fileLength) < start) return int16_t(kFileEndOfFile);
  const uint32_t length = uint32_t(fileLength) - start;
  const auto size = uint32_t(Host().GetObjectField(object, kFieldDataSize));
  if (uint64_t(size) + length > 0x7FFFFFFF) return int16_t(kResultOutOfMemory);
  if (const int32_t status = Host().SizeObjectData(object, size + length); status != 0) return int16_t(status);
  auto* grown = static_cast<EpsfRecord*>(Host().LockObject(object));
  if (grown == nullptr) return int16_t(kResultOutOfMemory);
  int32_t status = file.Seek(int32_t(start));
  if (status == 0) status = file.ReadAll(reinterpret_cast<uint8_t*>(grown) + size, int32_t(length));
  if (status == 0) {
    grown->postScriptOffset = size;
    grown->postScriptSize = length;
    grown->tag = kEpsfEmbedded;
  }
  Host().UnlockObject(object);
  // A failed read leaves the object a reference, its data as it was.
  if (status != 0) Host().SizeObjectData(object, size);
  return int16_t(status);
}

void RunEpsfInfoDialog(ObjectRef object) {
  const EpsfRecord* record = CheckEpsfObject(object);
  if (record == nullptr) return;
  InfoState state{object, RecordPath(*record)};
  RunEpsfDialog(kInfoDialog, &InfoDialogProc, &state, kStringInfo);
}

}  // namespace lm::postframe
