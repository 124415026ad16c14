#include "psd_acquire.h"

#include <algorithm>
#include <string>

#include "psd_import.h"
#include "psd_paths.h"
#include "psd_state.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

constexpr int32_t kStringFileFilter = 26394, kStringChooseTitle = 26393, kStringAcquireTitle = 26384;
constexpr Fixed kCascadeStep = 15 << 16;

// One file's read: its layers, paths and final options.
struct FileRead {
  PsdLayerSet layers;
  PsdPathList paths;
  PsdImportOptions options;
};

std::string DisplayName(FileSpec file) {
  char name[256] = {};
  Services().fileSystem->GetFileSpecDisplayName(file, name, sizeof name);
  return name;
}

void ShowFailure(int16_t status, FileSpec file, const char* refusal) {
  if (status == kStatusCancelled || status == 0) return;
  const std::string detail = "\"" + DisplayName(file) + "\": " + PsdFailureReason(status, refusal);
  const std::string operation = ToolString().FromResource(kStringAcquireTitle).Text();
  Host().ShowErrorAlert(status, operation.c_str(), detail.c_str());
}

// The files the user chose: -128 when none.
int16_t ChooseFiles(std::vector<PsdAcquireFile>& files) {
  FileSystemService& fs = *Services().fileSystem;
  FileList* list = nullptr;
  if (int32_t e = fs.NewFileList(&list)) return int16_t(e);
  int32_t count = 0;
  const std::string filter = ToolString().FromResource(kStringFileFilter).Text();
  const std::string title = ToolString().FromResource(kStringChooseTitle).Text();
  int32_t status = fs.ChooseFiles(nullptr, list, "PSD", filter.c_str(), 1, &count, title.c_str());
  if (status == 0 && fs.GetFileListCount(list) < 1) status = kStatusCancelled;
  for (int32_t i = 1; status == 0 && i <= fs.GetFileListCount(list); ++i) {
    FileSpec copy = 0;
    status = fs.CopyFileSpec(fs.GetFileListItem(list, i), &copy);
    if (status == 0) files.push_back({copy, kLayersAsObjects, kPathsIgnored});
  }
  fs.DisposeFileList(list);
  return int16_t(status);
}

int16_t AcquireInUndoGroup(const std::vector<PsdAcquireFile>& files, bool replaying) {
  std::vector<FileRead> reads(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    FileRead& read = reads[i];
    read.options.layerChoice = files[i].layerChoice;
    read.options.pathChoice = files[i].pathChoice;
    const char* refusal = nullptr;
    const int16_t status =
        ReadPhotoshopLayers(read.layers, files[i].file, read.options, read.paths, replaying, &refusal);
    if (status != 0) {
      ShowFailure(status, files[i].file, refusal);
      return status;
    }
  }
  if (Services().action->IsRecording() != 0) {
    std::vector<PsdAcquireFile> chosen = files;
    for (size_t i = 0; i < files.size(); ++i) {
      chosen[i].layerChoice = reads[i].options.layerChoice;
      chosen[i].pathChoice = reads[i].options.pathChoice;
    }
    RecordPhotoshopImport(chosen);
  }
  std::vector<ObjectRef> objects;
  for (size_t i = 0; i < files.size(); ++i) {
    ObjectRef made = kNoObject;
    const int16_t status = PlaceFileLayers(reads[i].layers, reads[i].options, reads[i].paths, false, &made);
    if (status != 0) {
      ShowFailure(status, files[i].file, nullptr);
      return status;
    }
    if (made != kNoObject) objects.push_back(made);
  }
  return PlaceAcquiredObjects(objects);
}

}  // namespace

int16_t PlaceAcquiredObjects(const std::vector<ObjectRef>& objects) {
  if (objects.empty()) return 0;
  HostProcs& host = Host();
  SelectionService& selection = *Services().selection;
  selection.DeselectAll();
  std::vector<FixedRect> frames(objects.size());
  FixedRect bounds{};
  for (size_t i = 0; i < objects.size(); ++i) {
    if (int32_t e = host.GetObjectFrame(objects[i], &frames[i])) return int16_t(e);
    const Fixed at = Fixed(i) * kCascadeStep;
    const FixedRect moved{at, at, at + frames[i].bottom - frames[i].top, at + frames[i].right - frames[i].left};
    if (i == 0) {
      bounds = moved;
    } else {
      host.UnionFixedRect(&bounds, &moved, &bounds);
    }
  }
  Rect16 viewPixels{};
  host.GetViewRect(&viewPixels);
  FixedRect view{};
  host.ViewRectToDocRect(&viewPixels, &view);
  const Fixed top = view.top + ((view.bottom - view.top - (bounds.bottom - bounds.top)) >> 1);
  const Fixed left = view.left + ((view.right - view.left - (bounds.right - bounds.left)) >> 1);
  for (size_t i = 0; i < objects.size(); ++i) {
    const Fixed at = Fixed(i) * kCascadeStep;
    if (int32_t e = host.OffsetObject(objects[i], left + at - frames[i].left, top + at - frames[i].top))
      return int16_t(e);
    selection.SelectObject(objects[i], nullptr, 0, 0);
  }
  selection.UpdateSelection();
  return 0;
}

int32_t RecordPhotoshopImport(const std::vector<PsdAcquireFile>& files) {
  ActionService& actions = *Services().action;
  ActionWriter* writer = actions.NewWriter();
  if (writer == nullptr) return -1;
  int32_t status = actions.PutInteger(writer, kKeyAcquireCount, 100);
  if (status == 0) status = actions.PutInteger(writer, kKeyAcquireCount, int32_t(files.size()));
  if (status == 0) status = actions.PutBoolean(writer, kKeyAcquireFlag, 0);
  for (const PsdAcquireFile& file : files) {
    char path[256] = {};
    Services().fileSystem->GetFileSpecPath(file.file, path, sizeof path);
    if (status == 0) status = actions.PutText(writer, kKeyAcquirePath, path);
    if (status == 0) status = actions.PutEnumerated(writer, kKeyAcquireChoice, uint32_t(file.layerChoice));
    if (status == 0) status = actions.PutEnumerated(writer, kKeyAcquireChoice, uint32_t(file.pathChoice));
  }
  ActionDescriptor* descriptor = nullptr;
  status = actions.CloseWriter(status, writer, &descriptor);
  if (status == 0) status = actions.RecordAction(FourCC(LUMARO_MODULE_CODE), 26099, descriptor, kStepDialogHidden);
  return status;
}

int32_t ReadPhotoshopImport(ActionDescriptor* descriptor, std::vector<PsdAcquireFile>& files) {
  ActionService& actions = *Services().action;
  ActionReader* reader = actions.OpenReader(descriptor, nullptr);
  if (reader == nullptr) return -1;
  uint32_t key = 0, type = 0;
  // The next item must have this key; then it is read by `read`.
  auto next = [&](uint32_t want, auto read) {
    return actions.GetNextKey(reader, &key, &type) != 0 && key == want ? read() : -1;
  };
  int32_t word = 0, count = 0;
  uint8_t flag = 0;
  int32_t status = next(kKeyAcquireCount, [&] { return actions.ReadInteger(reader, &word); });
  if (status == 0) status = next(kKeyAcquireCount, [&] { return actions.ReadInteger(reader, &count); });
  if (status == 0) status = next(kKeyAcquireFlag, [&] { return actions.ReadBoolean(reader, &flag); });
  int32_t value = 0;
  if (status == 0 && flag != 0) status = next(kKeyAcquireValue, [&] { return actions.ReadInteger(reader, &value); });
  if (status == 0 && (count < 1 || count > 4096)) status = -1;
  for (int32_t i = 0; status == 0 && i < count; ++i) {
    char path[256] = {};
    uint32_t layers = 0, paths = 0;
    status = next(kKeyAcquirePath, [&] { return actions.ReadText(reader, 255, path); });
    if (status == 0) status = next(kKeyAcquireChoice, [&] { return actions.ReadEnumerated(reader, &layers); });
    if (status == 0) status = next(kKeyAcquireChoice, [&] { return actions.ReadEnumerated(reader, &paths); });
    if (status == 0 && (layers > uint32_t(kLayersAsLayers) || paths > uint32_t(kPathsIgnored))) status = -1;
    FileSpec spec = 0;
    if (status == 0) status = Services().fileSystem->NewFileSpecFromPath(path, &spec);
    if (status == 0) files.push_back({spec, int32_t(layers), int32_t(paths)});
  }
  return actions.CloseReader(status, reader);
}

int32_t ReplayPhotoshopImport(ActionDescriptor* descriptor, int32_t context) {
  if (context != kReplayNoDialogs) return AcquirePhotoshopFiles(nullptr);
  std::vector<PsdAcquireFile> files;
  int32_t status = descriptor != nullptr ? ReadPhotoshopImport(descriptor, files) : -1;
  if (status == 0) status = AcquirePhotoshopFiles(&files);
  for (const PsdAcquireFile& file : files) Services().fileSystem->DisposeFileSpec(file.file);
  return status;
}

int16_t AcquirePhotoshopFiles(const std::vector<PsdAcquireFile>* replay) {
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return -1;
  std::vector<PsdAcquireFile> chosen;
  int16_t status = 0;
  if (replay == nullptr) status = ChooseFiles(chosen);
  const std::vector<PsdAcquireFile>& files = replay != nullptr ? *replay : chosen;
  if (status == 0) status = AcquireInUndoGroup(files, replay != nullptr);
  for (const PsdAcquireFile& file : chosen) Services().fileSystem->DisposeFileSpec(file.file);
  // A failure takes back every object the command made.
  return int16_t(undo.EndUndoGroup(status));
}

}  // namespace lm::photolayers
