// The file dialogs, headless: each takes the next answer of the host's
// script (a path or a cancel) and records what the user would have seen.
#include <cstring>
#include <string>

#include "host/files.h"
#include "host/host.h"
#include "sdk/services/file_system_service.h"

namespace lm::host {
namespace {

Files& TheFiles() { return CurrentHost().files(); }

std::string PlainPath(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

int32_t RunFileDialog(FileDialogKind kind, FileDialogRequest* request, FileSpec* chosen) {
  if (chosen == nullptr) return kFileParamError;
  *chosen = 0;
  const FileDialogAnswer answer =
      TheFiles().TakeDialogAnswer(kind, request ? request->prompt : nullptr, request ? request->defaultName : nullptr);
  if (answer.status != 0) return answer.status;
  *chosen = TheFiles().NewSpec(PlainPath(answer.path));
  if (*chosen == 0) return kResultOutOfMemory;
  if (request != nullptr) {
    if (kind == FileDialogKind::Open) request->chosenType = answer.chosenType;
    if (kind == FileDialogKind::Save) request->outputWord = 0;
  }
  return 0;
}

int32_t OpenFileDialog(FileDialogRequest* request, FileSpec* chosen) {
  return RunFileDialog(FileDialogKind::Open, request, chosen);
}

int32_t SaveFileDialog(FileDialogRequest* request, FileSpec* chosen) {
  const int32_t status = RunFileDialog(FileDialogKind::Save, request, chosen);
  if (status == 0 && request != nullptr && request->creator != 0 && request->fileTypes[0] != 0) {
    TheFiles().SetCreatorAndType(*TheFiles().SpecPath(*chosen), request->creator, request->fileTypes[0]);
  }
  return status;
}

int32_t ChooseFolderDialog(void*, const char* title, char* buffer, int32_t size) {
  const FileDialogAnswer answer = TheFiles().TakeDialogAnswer(FileDialogKind::Folder, title, nullptr);
  if (answer.status != 0) return answer.status;
  const std::string folder = PlainPath(answer.path);
  if (buffer == nullptr || size <= 0 || folder.size() + 1 > size_t(size)) return kFileBadName;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return 0;
}

}  // namespace

void FillFileDialogOperations(FileSystemService& table) {
  table.OpenFileDialog = &OpenFileDialog;
  table.SaveFileDialog = &SaveFileDialog;
  table.ChooseFolderDialog = &ChooseFolderDialog;
}

}  // namespace lm::host
