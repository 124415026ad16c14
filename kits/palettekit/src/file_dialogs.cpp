#include "palettekit/file_dialogs.h"

#include <cstring>
#include <iterator>

#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::palettekit {
namespace {

constexpr int32_t kBadName = -37;

bool GoodExtension(const char* extension) {
  const size_t length = extension != nullptr ? std::strlen(extension) : 0;
  return length >= 1 && length <= 3;
}

FileDialogRequest& Prepare(FileDialogRequest* given, FileDialogRequest& local, void* parent, const char* extension,
                           const char* filter, const char* title) {
  FileDialogRequest& request = given != nullptr ? *given : local;
  request = FileDialogRequest{};
  request.ownerWindow = parent;
  request.defaultExtension = extension;
  request.filterText = filter;
  request.prompt = title;
  return request;
}

}  // namespace

int32_t AskFileToSave(FileSpec* file, FileDialogRequest* given, void* parent, const char* extension, const char* filter,
                      const char* title, const char* defaultName, uint32_t fileType, uint32_t creator) {
  if (!GoodExtension(extension)) return kBadName;
  FileDialogRequest local{};
  FileDialogRequest& request = Prepare(given, local, parent, extension, filter, title);
  request.defaultName = defaultName;
  request.fileTypes[0] = fileType;
  request.creator = creator;
  return Services().fileSystem->SaveFileDialog(&request, file);
}

int32_t AskFileToOpen(FileSpec* file, FileDialogRequest* given, void* parent, const char* extension, const char* filter,
                      const uint32_t (&types)[10], const char* title) {
  if (!GoodExtension(extension)) return kBadName;
  FileDialogRequest local{};
  FileDialogRequest& request = Prepare(given, local, parent, extension, filter, title);
  for (size_t i = 0; i < std::size(request.fileTypes); ++i) request.fileTypes[i] = types[i];
  return Services().fileSystem->OpenFileDialog(&request, file);
}

}  // namespace lm::palettekit
