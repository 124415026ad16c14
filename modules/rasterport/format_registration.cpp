#include "format_registration.h"

#include <cstdio>
#include <cstring>

#include "format_tables.h"
#include "platform/strings.h"
#include "rasterport_ids.h"
#include "sdk/host_globals.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

#include "sdk/byte_order.h"

namespace lm::rasterport {
namespace {

constexpr const char* kExportOptionText = "reso=72, anti=yes, imgm=rgb";

void CopyText(char* out, size_t size, const char* text) { CopyFixedText(out, size, text); }

void LoadExtension(int32_t filterTextId, char* out, size_t size) {
  char text[256] = {};
  platform::LoadStringA(ModuleInstance, uint32_t(filterTextId + 1), text, sizeof text);
  CopyText(out, size, text);
}

int32_t RegisterProxy(const FormatRow& row, int32_t number, uint32_t kind, const FileTypeRecord& type,
                      const PaintProxySuite* suite) {
  if (suite == nullptr || row.fileType == 0) return 0;
  ProxyFormatRecord proxy{};
  proxy.owner = kOwner;
  proxy.modeMask = row.modeMask;
  proxy.patternWord = uint32_t(type.version);
  proxy.formatNumber = uint32_t(number);
  proxy.kind = kind;
  proxy.fileType = row.fileType;
  CopyText(proxy.typeName, sizeof proxy.typeName, type.name);
  CopyText(proxy.extension, sizeof proxy.extension, type.extension);
  return suite->RegisterProxyFormat(&proxy);
}

}  // namespace

bool LoadFilterText(int32_t textId, FilterText& out) {
  out = {};
  if (textId == 0) return false;
  char text[512] = {};
  if (platform::LoadStringA(ModuleInstance, uint32_t(textId), text, sizeof text) == 0) return false;
  // The resource holds the name and the pattern with a bar between them.
  const char* bar = std::strchr(text, '|');
  const size_t nameLength = bar ? size_t(bar - text) : std::strlen(text);
  std::snprintf(out.name, sizeof out.name, "%.*s", int(nameLength), text);
  CopyText(out.pattern, sizeof out.pattern, bar ? bar + 1 : "");
  return true;
}

int32_t RegisterAcquireFormat(int32_t number, const PaintProxySuite* proxySuite) {
  const HostProcs& host = *ModuleHostProcs;
  const FormatRow& row = AcquireFormatTable[number];
  if ((row.flags & kRowNeedsFeatureLevel) && ModuleHostGlobals->hostFeatureLevel < kFeatureLevelForRow) return 0;
  if ((row.flags & kRowNoFileType) && (row.flags & kRowNoMenuCommand)) return 0;
  FilterText filter;
  char extension[256] = {};
  const bool named = LoadFilterText(row.filterTextId, filter);
  if (named) LoadExtension(row.filterTextId, extension, sizeof extension);
  FileTypeRecord type = MakeFileTypeRecord({
      .owner = kOwner,
      .version = int16_t(named ? 1 : 0),
      .pattern = filter.pattern,
      .formatId = uint32_t(number),
      .name = filter.name,
      .extension = extension,
      .flags = row.namesPreview ? kFileTypeHasPreview : 0,
  });
  if (!(row.flags & kRowNoFileType) && AcquireRowIsRead(row) && host.RegisterImportFileType(&type) == 0) return 1;
  if (!(row.flags & kRowNoMenuCommand)) {
    host.AddAcquireMenuCommand(ToolString().FromResource(row.menuTextId).Text(), kOwner, row.commandId, row.helpId);
  }
  return RegisterProxy(row, number, kProxyImport, type, proxySuite);
}

int32_t RegisterExportFormat(int32_t number, const PaintProxySuite* proxySuite) {
  const HostProcs& host = *ModuleHostProcs;
  const FormatRow& row = ExportFormatTable[number];
  if ((row.flags & kRowNoFileType) && (row.flags & kRowNoMenuCommand) && row.fileType == 0) return 0;
  FilterText filter;
  char extension[256] = {};
  if (LoadFilterText(row.filterTextId, filter)) LoadExtension(row.filterTextId, extension, sizeof extension);
  // Export types take three letters of the extension.
  FileTypeRecord type = MakeFileTypeRecord({
      .owner = kOwner,
      .version = 0,
      .pattern = filter.pattern,
      .formatId = uint32_t(number),
      .name = filter.name,
      .extension = std::string_view(extension).substr(0, 3),
      .optionText = kExportOptionText,
  });
  if (!(row.flags & kRowNoFileType) && ExportRowIsWritten(row) && host.RegisterExportFileType(&type) == 0) return 1;
  if (!(row.flags & kRowNoMenuCommand)) {
    host.AddExportMenuCommand(ToolString().FromResource(row.menuTextId).Text(), kOwner, row.commandId, row.helpId);
  }
  return RegisterProxy(row, number, kProxyExport, type, proxySuite);
}

int32_t ChooseAcquireFiles(FileList** out, int32_t number, const char* startFolder) {
  *out = nullptr;
  FileSystemService& files = *ModuleHostGlobals->hostServices->fileSystem;
  FileList* list = nullptr;
  if (int32_t e = files.NewFileList(&list)) return e;
  const FormatRow& row = AcquireFormatTable[number];
  char filter[512] = {};
  char extension[256] = {};
  if (row.filterTextId != 0) {
    platform::LoadStringA(ModuleInstance, uint32_t(row.filterTextId), filter, sizeof filter);
    LoadExtension(row.filterTextId, extension, sizeof extension);
  }
  const char* title = ToolString().FromResource(kStrSelectFiles).Text();
  int32_t count = 0;
  const int32_t status = row.fileType != 0 && startFolder != nullptr
                             ? files.ChooseFilesFrom(nullptr, list, extension, filter, 1, &count, title, startFolder)
                             : files.ChooseFiles(nullptr, list, extension, filter, 1, &count, title);
  if (status != 0) {
    files.DisposeFileList(list);
    return status;
  }
  *out = list;
  return 0;
}

void ShowProxyHandlerFailure() {
  char message[512];
  CopyText(message, sizeof message, ToolString().FromResource(kStrProxyFailure).Text());
  ModuleHostProcs->ShowAlert(message, ToolString().FromResource(kStrOk), "", "");
}

}  // namespace lm::rasterport
