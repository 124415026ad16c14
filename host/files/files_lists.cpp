// File lists of FileSystemService: numbered from 1, holding copies of the
// specifications added, which go with the list.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "host/files.h"
#include "host/host.h"
#include "sdk/services/file_system_service.h"

namespace lm {

struct FileList {
  std::vector<FileSpec> specs;
};

}  // namespace lm

namespace lm::host {
namespace {

int32_t NewFileList(FileList** list) {
  if (list == nullptr) return kFileParamError;
  *list = new FileList;
  return 0;
}

void DisposeFileList(FileList* list) {
  if (list == nullptr) return;
  for (FileSpec spec : list->specs) CurrentFiles().DisposeSpec(spec);
  delete list;
}

int32_t AddToFileList(FileList** list, FileSpec spec) {
  if (list == nullptr) return kFileParamError;
  const std::string* path = CurrentFiles().SpecPath(spec);
  if (path == nullptr) return kFileParamError;
  if (*list == nullptr) *list = new FileList;
  const FileSpec copy = CurrentFiles().NewSpec(*path);
  if (copy == 0) return kResultOutOfMemory;
  (*list)->specs.push_back(copy);
  return 0;
}

int32_t GetFileListCount(FileList* list) { return list == nullptr ? 0 : int32_t(list->specs.size()); }

FileSpec GetFileListItem(FileList* list, int32_t index) {
  if (list == nullptr || index < 1 || size_t(index) > list->specs.size()) return 0;
  return list->specs[size_t(index - 1)];
}

int32_t RemoveFromFileList(FileList* list, int32_t index) {
  if (list == nullptr || index < 1 || size_t(index) > list->specs.size()) return kFileParamError;
  CurrentFiles().DisposeSpec(list->specs[size_t(index - 1)]);
  list->specs.erase(list->specs.begin() + (index - 1));
  return 0;
}

int32_t FindInFileList(FileSpec spec) {
  const std::string* path = CurrentFiles().SpecPath(spec);
  std::error_code error;
  return path != nullptr && std::filesystem::is_regular_file(*path, error) ? 1 : 0;
}

}  // namespace

void FillFileListOperations(FileSystemService& table) {
  table.NewFileList = &NewFileList;
  table.DisposeFileList = &DisposeFileList;
  table.AddToFileList = &AddToFileList;
  table.GetFileListCount = &GetFileListCount;
  table.GetFileListItem = &GetFileListItem;
  table.RemoveFromFileList = &RemoveFromFileList;
  table.FindInFileList = &FindInFileList;
}

}  // namespace lm::host
