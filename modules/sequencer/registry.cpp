#include "registry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "palettekit/file_dialogs.h"
#include "platform/library.h"
#include "sdk/host_services.h"
#include "sdk/procs/keyed_blocks_types.h"
#include "sdk/services/action_manager_suite.h"
#include "sdk/services/action_service.h"
#include "sdk/services/file_system_service.h"
#include "sequencer_ids.h"
#include "sequencer_state.h"
#include "shell/module_globals.h"
#include "structure.h"

namespace lm::sequencer {
namespace {

constexpr uint32_t kIdOffset = kRegistryPathBytes;
constexpr uint32_t kChangedOffset = kRegistryPathBytes + 4;
constexpr int32_t kClosingPromptKind = 473;

const char* Text(uint32_t id) { return ToolString().FromResource(id).Text(); }

int32_t Load32(const uint8_t* at) {
  int32_t value = 0;
  std::memcpy(&value, at, 4);
  return value;
}
void Store32(uint8_t* at, int32_t value) { std::memcpy(at, &value, 4); }

// The registry block as it is stored, when its count agrees with its size.
struct Registry {
  PrefBlock block = 0;
  uint8_t* data = nullptr;
  int32_t count = 0;

  uint8_t* Entry(int32_t i) const { return data + 4 + uint32_t(i) * kRegistryEntryBytes; }
  // The entry of the set's identity number, -1 when there is none.
  int32_t Find(uint32_t id) const {
    for (int32_t i = 0; i < count; ++i) {
      if (uint32_t(Load32(Entry(i) + kIdOffset)) == id) return i;
    }
    return -1;
  }
};

bool Agrees(PrefBlock block, const uint8_t* data) {
  const int32_t size = Host().GetPrefBlockSize(block);
  if (data == nullptr || size < 4) return false;
  const int32_t count = Load32(data);
  return count >= 0 && int64_t(4) + int64_t(count) * kRegistryEntryBytes <= size;
}

// The registry, or one with no block when it is missing. A stored block
// whose count does not agree with its size is dropped (and said once).
Registry FindRegistry() {
  Registry registry;
  registry.block = Host().FindPrefBlock(kOwner, kRegistryBlockId, kAnyPrefBlockSize);
  if (registry.block == 0) return registry;
  registry.data = static_cast<uint8_t*>(Host().GetPrefBlockData(registry.block));
  if (!Agrees(registry.block, registry.data)) {
    std::fprintf(stderr, "Sequences Palette: the list of loaded sequence sets is damaged; the standard set is used\n");
    Host().DeletePrefBlock(registry.block);
    return Registry{};
  }
  registry.count = Load32(registry.data);
  return registry;
}

// A new registry holding the standard set's path under the program's folder.
int32_t CreateRegistry() {
  const PrefBlock block = Host().NewPrefBlock(kOwner, kRegistryBlockId);
  if (block == 0 || Host().SetPrefBlockSize(block, int32_t(kRegistryGrowth)) == 0) return kNoMemory;
  auto* data = static_cast<uint8_t*>(Host().LockPrefBlock(block));
  if (data == nullptr) return kNoMemory;
  std::memset(data, 0, kRegistryGrowth);
  char program[kRegistryPathBytes] = {};
  platform::GetModuleFileNameA(nullptr, program, sizeof program);
  std::string path = program;
  const size_t cut = path.find_last_of("\\/");
  path = (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)) + Text(kStrStandardSet);
  if (path.size() < kRegistryPathBytes) {
    Store32(data, 1);
    std::memcpy(data + 4, path.c_str(), path.size() + 1);
  }
  Host().UnlockPrefBlock(block);
  return 0;
}

// The path of the chosen file, empty when it has none.
std::string SpecPath(FileSpec file) {
  std::string path(2000, '\0');
  if (Services().fileSystem->GetFileSpecPath(file, path.data(), int32_t(path.size())) != 0) return "";
  path.resize(std::strlen(path.c_str()));
  return path;
}

// Recording stops for the time of a file operation and starts again after.
struct RecordingPause {
  RecordingPause() : wasOn(S().IsRecording() != 0) {
    if (wasOn) S().StopRecording();
  }
  ~RecordingPause() {
    if (wasOn) S().StartRecording();
  }
  bool wasOn;
};

int32_t WriteSet(FileSpec file, Set set) {
  FileSystemService& files = *Services().fileSystem;
  int32_t status = 0;
  files.FileExists(file, &status);
  if (status != 0 && status != kFileMissingStatus) return status;
  if (status == kFileMissingStatus) {
    if (const int32_t created = files.CreateFile(file, 8192); created != 0) return created;
  }
  // The registry keeps whole paths: one that does not fit is refused, not cut.
  const std::string path = SpecPath(file);
  if (path.size() >= kRegistryPathBytes) {
    Host().ShowAlert(Text(kStrPathTooLong), ToolString().FromResource(10004).Text(), "", "");
    return kNotFound;
  }
  RecordingPause pause;
  status = S().WriteSetFile(file, set);
  if (status != 0) return status;
  if (GetChangedState(set) == 2) {
    if (const int32_t added = AddRegistryEntry(set, path.c_str()); added != 0) return added;
  }
  SetRegistryEntry(set, 0, path.c_str());
  return 0;
}

}  // namespace

void ScanRegistryIds(uint32_t id, bool* taken, uint32_t* largest) {
  const Registry registry = FindRegistry();
  for (int32_t i = 0; i < registry.count; ++i) {
    const uint32_t stored = uint32_t(Load32(registry.Entry(i) + kIdOffset));
    *taken = *taken || stored == id;
    if (stored > *largest) *largest = stored;
  }
}

int32_t GetChangedState(Set set) {
  const Registry registry = FindRegistry();
  const int32_t entry = registry.block != 0 ? registry.Find(S().GetSetId(set)) : -1;
  return entry < 0 ? 2 : Load32(registry.Entry(entry) + kChangedOffset);
}

void SetRegistryEntry(Set set, int32_t changed, const char* path) {
  const Registry registry = FindRegistry();
  const int32_t entry = registry.block != 0 ? registry.Find(S().GetSetId(set)) : -1;
  if (entry < 0) return;
  Store32(registry.Entry(entry) + kChangedOffset, changed);
  if (path != nullptr && std::strlen(path) < kRegistryPathBytes)
    std::memcpy(registry.Entry(entry), path, std::strlen(path) + 1);
}

void RemoveRegistryEntry(Set set) {
  const Registry registry = FindRegistry();
  const int32_t entry = registry.block != 0 ? registry.Find(S().GetSetId(set)) : -1;
  if (entry < 0) return;
  std::memmove(registry.Entry(entry), registry.Entry(entry + 1),
               size_t(registry.count - entry - 1) * kRegistryEntryBytes);
  Store32(registry.data, registry.count - 1);
}

int32_t AddRegistryEntry(Set set, const char* path) {
  Registry registry = FindRegistry();
  if (registry.block == 0) return 0;
  if (path == nullptr || std::strlen(path) >= kRegistryPathBytes) return kNotFound;
  if (Host().SetPrefBlockSize(registry.block, int32_t((registry.count + 1) * kRegistryGrowth)) == 0) return kNoMemory;
  registry.data = static_cast<uint8_t*>(Host().GetPrefBlockData(registry.block));
  const uint32_t id = NewSetId();
  uint8_t* entry = registry.Entry(registry.count);
  std::memset(entry, 0, kRegistryEntryBytes);
  std::memcpy(entry, path, std::strlen(path) + 1);
  Store32(entry + kIdOffset, int32_t(id));
  Store32(registry.data, registry.count + 1);
  S().SetSetId(set, id);
  return 0;
}

int32_t SaveSequenceSet(DialogWindow* parent, Set set) {
  char name[261] = {};
  S().GetSetName(set, sizeof name, name);
  FileSpec file = 0;
  FileDialogRequest request{};
  const int32_t status = palettekit::AskFileToSave(&file, &request, parent, kSetExtension, kSetFilter,
                                                   Text(kStrSaveTitle), name, kSetFileType, kSetCreator);
  if (status != 0) return status;
  const int32_t written = WriteSet(file, set);
  Services().fileSystem->DisposeFileSpec(file);
  return written;
}

int32_t SaveSelectedSet(DialogWindow* palette, const RecordArray<ItemRef>& selection) {
  if (selection.size() != 1 || GetCommonLevel(selection) != LevelSet) return 0;
  const int32_t status = SaveSequenceSet(palette, selection.front().set);
  if (status != 0) Host().ShowErrorAlert(int16_t(status), Text(kStrSaveOperation), "");
  return status;
}

int32_t LoadSequenceSet(DialogWindow* palette) {
  FileSpec file = 0;
  FileDialogRequest request{};
  const uint32_t types[10] = {kSetFileType};
  int32_t status =
      palettekit::AskFileToOpen(&file, &request, palette, kSetExtension, kSetFilter, types, Text(kStrLoadTitle));
  if (status == 0) {
    RecordingPause pause;
    Set set = nullptr;
    status = S().ReadSetFile(file, &set);
    if (status == 0) {
      status = S().InsertSet(uint32_t(S().CountSets() + 1), set);
      if (status != 0) S().DisposeSet(set);
    }
    if (status == 0) status = AddRegistryEntry(set, SpecPath(file).c_str());
    Services().fileSystem->DisposeFileSpec(file);
  }
  if (status != 0) Host().ShowErrorAlert(int16_t(status), Text(kStrLoadOperation), "");
  return status;
}

int32_t LoadRegisteredSets(int16_t) {
  int32_t status = 0;
  if (FindRegistry().block == 0) status = CreateRegistry();
  if (status != 0) return status;
  const Registry registry = FindRegistry();
  if (registry.block == 0) return kNotFound;
  Host().LockPrefBlock(registry.block);
  // Numbers no loaded set has: each entry's set gets one of its own.
  const uint32_t start = NewSetId();
  FileSystemService& files = *Services().fileSystem;
  for (int32_t i = 0; i < registry.count; ++i) {
    uint8_t* entry = registry.Entry(i);
    const uint32_t id = start + uint32_t(i);
    Store32(entry + kIdOffset, int32_t(id));
    entry[kRegistryPathBytes - 1] = 0;
    FileSpec file = 0;
    if (files.NewFileSpec(&file) != 0) continue;
    Set set = nullptr;
    if (files.SetFileSpecPath(file, reinterpret_cast<const char*>(entry)) == 0 &&
        files.FileExists(file, nullptr) != 0 && S().ReadSetFile(file, &set) == 0) {
      status = S().InsertSet(uint32_t(S().CountSets() + 1), set);
      if (status == 0) {
        Store32(entry + kChangedOffset, 0);
        S().SetSetId(set, id);
      } else {
        S().DisposeSet(set);
      }
    }
    files.DisposeFileSpec(file);
  }
  Host().UnlockPrefBlock(registry.block);
  return status;
}

int32_t AskSaveChangedSets(ProcRecord*, int32_t, uint32_t code, void* record) {
  if (code != TM_APPLICATION_CLOSING || Suite() == nullptr) return 0;
  if (S().IsRecording() != 0) S().StopRecording();
  const uint32_t count = uint32_t(S().CountSets());
  for (uint32_t i = 1; i <= count; ++i) {
    Set set = S().GetSetAt(i);
    if (GetChangedState(set) == 0) continue;
    char name[2000] = {};
    S().GetSetName(set, sizeof name, name);
    const std::string message = std::string(Text(kStrSaveChanges)) + name;
    const std::string yes = Text(kStrYes), no = Text(kStrNo);
    if (Host().ShowAlertOfKind(message.c_str(), yes.c_str(), no.c_str(), "", kClosingPromptKind) != 1) continue;
    if (SaveSequenceSet(nullptr, set) == kUserCancelled && record != nullptr)
      static_cast<ApplicationClosingRecord*>(record)->cancel = 1;
  }
  return 1;
}

}  // namespace lm::sequencer
