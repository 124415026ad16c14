#include "choose_file.h"

#include "macros_ids.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::macros {

int32_t ChooseFileToOpen(const char* extension, int32_t typeText, uint32_t fileType, char* path, int32_t size) {
  FileSystemService* files = Services().fileSystem;
  if (files == nullptr || size < 1) return kFileParamError;
  ToolString typeName = Text(typeText);
  FileDialogRequest request{};
  request.ownerWindow = Host().GetMainWindow();
  request.defaultExtension = extension;
  request.filterText = typeName.Text();
  request.fileTypes[0] = fileType;
  request.defaultName = "";
  FileSpec chosen = 0;
  const int32_t status = files->OpenFileDialog(&request, &chosen);
  if (status != 0) return status;
  const int32_t named = files->GetFileSpecName(chosen, path, size);
  files->DisposeFileSpec(chosen);
  return named;
}

}  // namespace lm::macros
