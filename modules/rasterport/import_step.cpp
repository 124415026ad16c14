#include "import_step.h"

#include <cstring>

#include "format_tables.h"
#include "image_errors.h"
#include "import_commands.h"
#include "sdk/host_services.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

ActionService& ImportStepActions() { return *ModuleHostGlobals->hostServices->action; }
FileSystemService& Files() { return *ModuleHostGlobals->hostServices->fileSystem; }

constexpr int32_t kNameLength = 255;

void EmptyList(FileList* list) {
  if (list == nullptr) return;
  while (Files().GetFileListCount(list) != 0) Files().RemoveFromFileList(list, 1);
}

// A path read twice names one file: the acquire would place it twice.
bool Listed(FileList* list, const char* path) {
  if (list == nullptr) return false;
  char held[kNameLength + 1];
  for (int32_t i = 1; i <= Files().GetFileListCount(list); ++i) {
    if (Files().GetFileSpecName(Files().GetFileListItem(list, i), held, sizeof held) == 0 &&
        std::strcmp(held, path) == 0)
      return true;
  }
  return false;
}

}  // namespace

void RecordImportStep(const ImportStepParams& params) {
  if (ImportStepActions().IsRecording() == 0 && params.collecting == 0) return;
  ActionDescriptor* local = nullptr;
  ActionDescriptor** target = params.collecting != 0 && params.target != nullptr ? params.target : &local;
  if (WriteImportParameters(params, target) != 0 || target != &local) return;
  // The host takes the descriptor whatever it answers.
  ImportStepActions().RecordAction(kImportStepOwner, 26099, local, kStepDialogHidden);
}

int32_t WriteImportParameters(const ImportStepParams& params, ActionDescriptor** target) {
  ActionService& actions = ImportStepActions();
  ActionWriter* writer = actions.NewWriter();
  if (writer == nullptr) return -1;
  const int32_t count = params.files != nullptr ? Files().GetFileListCount(params.files) : 0;
  int32_t status = actions.PutInteger(writer, kKeyImportCount, params.commandId);
  if (status == 0) status = actions.PutInteger(writer, kKeyImportCount, count);
  if (status == 0) status = actions.PutBoolean(writer, kKeyImportProxyFlag, params.proxyFlag != 0 ? 1 : 0);
  if (status == 0 && params.proxyFlag != 0)
    status = actions.PutInteger(writer, kKeyImportProxyWord, int32_t(params.proxyWord));
  for (int32_t i = 1; status == 0 && i <= count; ++i) {
    char name[kNameLength + 1] = {};
    status = Files().GetFileSpecName(Files().GetFileListItem(params.files, i), name, kNameLength);
    if (status == 0) status = actions.PutText(writer, kKeyImportFile, name);
  }
  return actions.CloseWriter(status, writer, target);
}

int32_t ReadImportParameters(ActionDescriptor* descriptor, ImportStepParams& params) {
  ActionService& actions = ImportStepActions();
  uint32_t required[] = {kKeyImportCount, kKeyImportCount, kKeyImportFile, 0};
  ActionReader* reader = actions.OpenReader(descriptor, required);
  if (reader == nullptr) return 0;
  uint32_t key = 0, type = 0;
  // Each field is read from the next item only when that item has its key.
  auto next = [&](uint32_t wanted) { return actions.GetNextKey(reader, &key, &type) != 0 && key == wanted; };
  int32_t status = 0, fileCount = 0;
  if (next(kKeyImportCount)) status = actions.ReadInteger(reader, &params.commandId);
  if (status == 0 && next(kKeyImportCount)) status = actions.ReadInteger(reader, &fileCount);
  if (status == 0 && next(kKeyImportProxyFlag)) {
    uint8_t flag = 0;
    status = actions.ReadBoolean(reader, &flag);
    params.proxyFlag = flag != 0 ? 1 : 0;
  }
  if (status == 0 && params.proxyFlag != 0 && next(kKeyImportProxyWord)) {
    int32_t word = 0;
    status = actions.ReadInteger(reader, &word);
    if (status == 0) params.proxyWord = uint32_t(word);
  }
  for (int32_t i = 0; status == 0 && i < fileCount; ++i) {
    if (!next(kKeyImportFile)) continue;
    char path[kNameLength + 1] = {};
    status = actions.ReadText(reader, sizeof path, path);
    if (status != 0 || Listed(params.files, path)) continue;
    FileSpec spec = 0;
    status = Files().NewFileSpec(&spec);
    if (status == 0) status = Files().SetFileSpecPath(spec, path);
    if (status == 0) status = Files().AddToFileList(&params.files, spec);
    // The list keeps its own copy.
    if (spec != 0) Files().DisposeFileSpec(spec);
  }
  return actions.CloseReader(status, reader);
}

int32_t ReplayImportStep(ActionDescriptor** step, int32_t mode) {
  ImportStepParams params;
  if (int32_t e = Files().NewFileList(&params.files)) return e;
  int32_t status = ReadImportParameters(step != nullptr ? *step : nullptr, params);
  if (status != 0 || mode == kImportModeAsk) {
    // The user chooses the files again; collected choices replace the step's.
    EmptyList(params.files);
    params.mode = kImportModeAsk;
    params.target = step;
    status = 0;
  }
  const int32_t row = FindAcquireRowByCommand(params.commandId);
  if (row < 0) {
    status = kStatusNoRow;
  } else {
    status = AcquireImagesCommand(row, &params);
  }
  EmptyList(params.files);
  Files().DisposeFileList(params.files);
  return status;
}

}  // namespace lm::rasterport
