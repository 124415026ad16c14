#include "export_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "export_driver.h"
#include "format_registration.h"
#include "format_tables.h"
#include "image_errors.h"
#include "platform/strings.h"
#include "rasterport_ids.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

HostServices& Services() { return *ModuleHostGlobals->hostServices; }

// The objects an export of `kind` covers.
std::vector<ObjectRef> ExportableObjects(uint32_t kind) {
  std::vector<ObjectRef> objects;
  if (kind == kFileExportSelection) {
    SelectionService& selection = *Services().selection;
    const int32_t count = selection.GetSelectionCount();
    for (int32_t i = 1; i <= count; ++i) objects.push_back(selection.GetSelectedObject(i));
  } else {
    PageService& pages = *Services().page;
    const PageRef page = pages.GetCurrentPage();
    const int32_t layers = page != kNoRef ? pages.GetLayerCount(page) : 0;
    for (int32_t l = 1; l <= layers; ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      if (pages.GetLayerVisible(page, layer) == 0 || pages.IsLayerRestricted(layer) != 0 ||
          pages.IsLayerSpecial(layer) != 0)
        continue;
      const int32_t count = pages.GetObjectCount(layer);
      for (int32_t i = 1; i <= count; ++i) objects.push_back(pages.GetObjectByIndex(layer, i));
    }
  }
  return objects;
}

// The image to write: the single paint object's own image when the row takes
// its mode. Anything else would need the host to draw the objects into an
// image, which this host does not offer; that is refused, not written empty.
int32_t MakeExportImage(uint32_t kind, int32_t row, ImageDoc** out) {
  *out = nullptr;
  // The record's 32-bit data block cannot name host objects here.
  if (kind == kFileExportObjectList) return -1;
  const std::vector<ObjectRef> objects = ExportableObjects(kind);
  if (objects.empty()) {
    const HostProcs& host = *ModuleHostProcs;
    host.ShowAlertOfKind(ToolString().FromResource(kStrNoExportableObjects), ToolString().FromResource(kStrOk),
                         ToolString(""), ToolString(""), 474);
    return kStatusCancelled;
  }
  if (objects.size() != 1) return kStatusModeNotWritable;
  SuiteBroker* broker = nullptr;
  ModuleHostProcs->GetSuiteBroker(&broker);
  void* table = nullptr;
  if (broker == nullptr || broker->AcquireSuite(kPaintObjectSuiteName, 1, &table) != 0) return -1;
  auto* paint = static_cast<PaintObjectSuite*>(table);
  int32_t isPaint = 0;
  const ImageDoc* image = nullptr;
  int32_t status = kStatusModeNotWritable;
  if (paint->IsPaintObject(objects.front(), &isPaint) == 0 && isPaint == 1 &&
      paint->GetImageInfo(objects.front(), &image) == 0 && image != nullptr) {
    int16_t mode = 0;
    Services().imageDoc->GetImageMode(image, &mode);
    if ((ExportFormatTable[row].modeMask >> mode) & 1) {
      *out = const_cast<ImageDoc*>(image);
      status = 0;
    }
  }
  broker->ReleaseSuite(kPaintObjectSuiteName, 1);
  return status;
}

}  // namespace

int32_t HandleFileExport(FileRecord& record) {
  record.status = -1;
  const int32_t row = int32_t(record.formatRow);
  int32_t error = row < 0 || row >= kExportRowCount ? kStatusNoRow : 0;
  ImageDoc* image = nullptr;
  if (error == 0) error = MakeExportImage(record.kind, row, &image);
  if (error == 0) {
    ExportRequest request;
    request.mode = kExportHost;
    request.formatIndex = uint32_t(row);
    request.file = record.fileSpec;
    request.keepContents = record.keepContents;
    error = WriteImageThroughHandler(request, image);
  }
  record.errorWord = int16_t(error);
  if (error == 0) {
    record.status = 0;
  } else if (error == kStatusCancelled) {
    record.status = 2;
  } else {
    char reason[512] = {};
    ImageErrorText(int16_t(error), reason);
    const std::string message = std::string(ToolString().FromResource(230).Text()) + reason;
    const size_t length = std::min(message.size(), sizeof record.text - 1);
    std::memcpy(record.text, message.data(), length);
    record.text[length] = '\0';
    record.status = -3;
  }
  return error;
}

int32_t ExportSelectionCommand(int32_t row) {
  FileSystemService& files = *Services().fileSystem;
  FilterText filter;
  LoadFilterText(ExportFormatTable[row].filterTextId, filter);
  char extension[256] = {};
  platform::LoadStringA(ModuleInstance, uint32_t(ExportFormatTable[row].filterTextId + 1), extension, sizeof extension);
  char name[300] = {};
  std::snprintf(name, sizeof name, "%s.%s", ToolString().FromResource(kStrUntitled).Text(), extension);
  FileDialogRequest dialog{};
  dialog.defaultExtension = extension;
  dialog.filterText = filter.name;
  dialog.defaultName = name;
  dialog.prompt = ToolString().FromResource(kStrExportImage).Text();
  FileSpec file = 0;
  if (int32_t e = files.SaveFileDialog(&dialog, &file)) return e == -129 ? kStatusCancelled : e;
  ImageDoc* image = nullptr;
  int32_t error = MakeExportImage(kFileExportSelection, row, &image);
  if (error == 0) {
    ExportRequest request;
    request.mode = kExportCommand;
    request.formatIndex = uint32_t(row);
    request.file = file;
    error = WriteImageThroughHandler(request, image);
  }
  files.DisposeFileSpec(file);
  return error;
}

}  // namespace lm::rasterport
