// The file dialogs, headless: each takes the next answer of the host's
// script (a path or a cancel) and records what the user would have seen.
#include <algorithm>
#include <cstring>
#include <string>

#include "host/files.h"
#include "host/host.h"
#include "sdk/services/file_system_service.h"

namespace lm::host {
namespace {

std::string PlainPath(std::string text) {
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

int32_t RunFileDialog(FileDialogKind kind, FileDialogRequest* request, FileSpec* chosen) {
  if (chosen == nullptr) return kFileParamError;
  *chosen = 0;
  const FileDialogAnswer answer = CurrentFiles().TakeDialogAnswer(kind, request ? request->prompt : nullptr,
                                                                  request ? request->defaultName : nullptr);
  if (answer.status != 0) return answer.status;
  *chosen = CurrentFiles().NewSpec(PlainPath(answer.path));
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
    CurrentFiles().SetCreatorAndType(*CurrentFiles().SpecPath(*chosen), request->creator, request->fileTypes[0]);
  }
  return status;
}

int32_t ChooseFolderDialog(void*, const char* title, char* buffer, int32_t size) {
  const FileDialogAnswer answer = CurrentFiles().TakeDialogAnswer(FileDialogKind::Folder, title, nullptr);
  if (answer.status != 0) return answer.status;
  const std::string folder = PlainPath(answer.path);
  if (buffer == nullptr || size <= 0 || folder.size() + 1 > size_t(size)) return kFileBadName;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return 0;
}

// One answer of the script may name several files, one a line.
int32_t AddAnswerToList(const FileDialogAnswer& answer, FileList* list, int32_t multiple, int32_t* count) {
  FileSystemService& service = *CurrentHost().services().fileSystem;
  size_t start = 0;
  int32_t added = 0;
  while (start <= answer.path.size()) {
    const size_t end = std::min(answer.path.find('\n', start), answer.path.size());
    const std::string path = PlainPath(answer.path.substr(start, end - start));
    start = end + 1;
    if (path.empty()) continue;
    const FileSpec spec = CurrentFiles().NewSpec(path);
    if (spec == 0) return kResultOutOfMemory;
    const int32_t status = service.AddToFileList(&list, spec);
    CurrentFiles().DisposeSpec(spec);
    if (status != 0) return status;
    ++added;
    if (multiple == 0) break;
  }
  if (count != nullptr) *count = added;
  return 0;
}

int32_t ChooseFilesFrom(void*, FileList* list, const char*, const char*, int32_t multiple, int32_t* count,
                        const char* title, const char* folder) {
  if (count != nullptr) *count = 0;
  if (list == nullptr) return kFileParamError;
  const FileDialogAnswer answer = CurrentFiles().TakeDialogAnswer(FileDialogKind::Open, title, folder);
  if (answer.status != 0) return answer.status;
  return AddAnswerToList(answer, list, multiple, count);
}

int32_t OpenFilesDialog(void*, FileList* list, const char*, const char*, int32_t multiple, uint32_t, const char* prompt,
                        uint8_t* option) {
  if (list == nullptr) return kFileParamError;
  const FileDialogAnswer answer = CurrentFiles().TakeDialogAnswer(FileDialogKind::Open, prompt, nullptr);
  if (answer.status != 0) return answer.status;
  if (option != nullptr && answer.option >= 0) *option = uint8_t(answer.option);
  return AddAnswerToList(answer, list, multiple, nullptr);
}

int32_t ChooseFiles(void* owner, FileList* list, const char* extension, const char* filter, int32_t multiple,
                    int32_t* count, const char* title) {
  return ChooseFilesFrom(owner, list, extension, filter, multiple, count, title, nullptr);
}

}  // namespace

void FillFileDialogOperations(FileSystemService& table) {
  table.OpenFileDialog = &OpenFileDialog;
  table.SaveFileDialog = &SaveFileDialog;
  table.ChooseFolderDialog = &ChooseFolderDialog;
  table.ChooseFiles = &ChooseFiles;
  table.ChooseFilesFrom = &ChooseFilesFrom;
  table.OpenFilesDialog = &OpenFilesDialog;
}

}  // namespace lm::host
