#include "rasterport_startup.h"

#include "camera_command.h"
#include "tiff_options_dialog.h"

#include "coders/gif_image_suite.h"
#include "coders/gif_suite_table.h"
#include "export_actions.h"
#include "export_commands.h"
#include "format_registration.h"
#include "format_tables.h"
#include "gif_frame_objects.h"
#include "image_errors.h"
#include "image_io_suite.h"
#include "import_commands.h"
#include "rasterport_ids.h"
#include "sdk/filter_records.h"
#include "sdk/host_services.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr uint32_t kOtherImageTool = 0x494D4751;  // 'IMGQ'
constexpr uint32_t kStartedFlag = 0x10000000;

// The suites the module holds from publication to shut-down. The import road
// acquires what it needs per call, so the table is empty for now.
SuiteTableEntry gSuiteTable[] = {{nullptr, 0, nullptr}};

bool OtherImageToolLoaded() { return ModuleHostProcs->FindToolByCode(kOtherImageTool) != -1; }

void AddCameraCommand() {
  const HostProcs& host = *ModuleHostProcs;
  CommandItemRecord record{};
  record.text = ToolString().FromResource(kStrCameraCommand).Text();
  record.owner = kOwner;
  record.number = kCameraCommand;
  MenuHandle item = host.NewCommandItem(&record);
  if (item != nullptr && host.AddToHostMenu(kImagesHostMenu, item) == 0) host.DisposeMenu(item);
}

bool IsImportCommand(int32_t command) { return command >= 101 && command <= 122; }
bool IsExportCommand(int32_t command) { return command >= 201 && command <= 211; }

// An export command writes the selection: one paint object, and for the
// ICON row one of 32 by 32 pixels.
bool ExportCommandEnabled(int32_t command) {
  const HostProcs& host = *ModuleHostProcs;
  const int32_t row = FindExportRowByCommand(command);
  SelectionService& selection = *ModuleHostGlobals->hostServices->selection;
  if (row < 0 || host.HasActiveDocument() == 0 || selection.GetSelectionCount() != 1) return false;
  SuiteBroker* broker = nullptr;
  void* table = nullptr;
  if (host.GetSuiteBroker(&broker) != 0 || broker->AcquireSuite(kPaintObjectSuiteName, 1, &table) != 0) return false;
  auto* paint = static_cast<PaintObjectSuite*>(table);
  const ObjectRef object = selection.GetSelectedObject(1);
  int32_t isPaint = 0;
  bool enabled = paint->IsPaintObject(object, &isPaint) == 0 && isPaint == 1;
  if (enabled && ExportFormatTable[row].formatCode == 17) {
    const ImageDoc* image = nullptr;
    enabled = paint->GetImageInfo(object, &image) == 0 && image != nullptr && image->width == 32 && image->height == 32;
  }
  broker->ReleaseSuite(kPaintObjectSuiteName, 1);
  return enabled;
}

}  // namespace

int32_t StartRasterModule(int16_t toolId) {
  const HostProcs& host = *ModuleHostProcs;
  ResetExportSettings();
  ResetTiffDefaults();
  SetCurrentExportOptions(nullptr);
  SuiteBroker* broker = nullptr;
  PaintProxySuite* proxy = nullptr;
  if (host.GetSuiteBroker(&broker) != 0 ||
      broker->AcquireSuite(kPaintProxySuiteName, 1, reinterpret_cast<void**>(&proxy)) != 0) {
    proxy = nullptr;
    ShowProxyHandlerFailure();
  }
  AddCameraCommand();
  int32_t result = 0;
  if (!OtherImageToolLoaded()) {
    for (int32_t row = 0; row < kAcquireRowCount && result == 0; ++row) result = RegisterAcquireFormat(row, proxy);
    for (int32_t row = 0; row < kExportRowCount && result == 0; ++row) result = RegisterExportFormat(row, proxy);
  }
  if (proxy != nullptr) broker->ReleaseSuite(kPaintProxySuiteName, 1);
  if (ToolRecord* record = host.GetToolRecord(toolId)) {
    record->flags = result == 0 ? record->flags | kStartedFlag : record->flags & ~kStartedFlag;
  }
  return result;
}

void QuitRasterModule() {
  if (!OtherImageToolLoaded()) ReleaseSuiteTable(*ModuleHostProcs, gSuiteTable);
}

int32_t PublishRasterSuites() {
  if (OtherImageToolLoaded()) return 0;
  InstallGifFrameObjects();
  int32_t status = PublishGifImageSuite(*ModuleHostProcs);
  if (status == 0) status = PublishImageInOutSuite();
  if (status == 0) status = AcquireSuiteTable(*ModuleHostProcs, gSuiteTable);
  return status;
}

int32_t RestoreRasterSuites() {
  SetCurrentExportOptions(nullptr);
  return RestoreGifImageSuite(*ModuleHostProcs);
}

int32_t HandleMenuCommand(int32_t command) {
  int32_t error = 0;
  const bool import = IsImportCommand(command);
  if (import) {
    const int32_t row = FindAcquireRowByCommand(command);
    const bool twain = row >= 0 && AcquireFormatTable[row].formatCode == 0;
    error = row < 0 ? kStatusNoRow : twain ? TwainCommand(row) : AcquireImagesCommand(row);
  } else if (IsExportCommand(command)) {
    const int32_t row = FindExportRowByCommand(command);
    error = row < 0 ? kStatusNoRow : ExportSelectionCommand(row);
    if (error == 0 && ModuleHostGlobals->hostServices->action->IsRecording() != 0) RecordExportCommand(command);
  } else if (command == kCameraCommand) {
    error = CameraCommand();
    // A dialog that is not there has said so itself.
    if (error == kFilterNotAvailable) return error;
    if (error != 0) {
      ModuleHostProcs->ShowErrorAlert(int16_t(error), ToolString().FromResource(kStrShowCameraData),
                                      ToolString().FromResource(kStrImportUnknown));
      return error;
    }
  }
  if (error != 0 && error != kStatusCancelled && error != 1) {
    const HostProcs& host = *ModuleHostProcs;
    if (import) {
      host.ShowErrorAlert(int16_t(error), ToolString().FromResource(kStrOpenTheFile),
                          ToolString().FromResource(kStrImportUnknown));
    } else {
      host.ShowErrorAlert(int16_t(error), ToolString().FromResource(kStrWriteToTheFile),
                          ToolString().FromResource(error == 10032 ? kStrAlreadyOpen : kStrExportUnknown));
    }
  }
  return error;
}

void HandleMenuEnable(MenuHandle item, int32_t command) {
  const HostProcs& host = *ModuleHostProcs;
  bool enabled = false;
  if (IsImportCommand(command)) {
    const PageService& pages = *ModuleHostGlobals->hostServices->page;
    const DocumentService& documents = *ModuleHostGlobals->hostServices->document;
    DocumentRef document = kNoRef;
    if (host.HasActiveDocument() != 0 && documents.GetCurrentDocument(&document) == 0 && document != kNoRef) {
      const LayerRef layer = pages.GetCurrentLayer();
      enabled = layer != kNoRef && pages.GetLayerLocked(layer) == 0;
    }
  } else if (IsExportCommand(command)) {
    enabled = ExportCommandEnabled(command);
  } else if (command == kCameraCommand) {
    enabled = CameraCommandEnabled();
  }
  if (enabled) {
    host.SetMenuItemEnabled(item, 1);
  } else {
    host.DisableMenuItem(item);
  }
}

void HandleMenuHelp(int32_t command) {
  int32_t textId = 0;
  if (IsImportCommand(command)) {
    const int32_t row = FindAcquireRowByCommand(command);
    if (row >= 0) textId = AcquireFormatTable[row].helpTextId;
  } else if (IsExportCommand(command)) {
    const int32_t row = FindExportRowByCommand(command);
    if (row >= 0) textId = ExportFormatTable[row].helpTextId;
  } else if (command == kCameraCommand) {
    textId = kStrCameraHelp;
  }
  if (textId != 0) ModuleHostProcs->SetStatusText(ToolString().FromResource(textId).Text(), 1, 1);
}

}  // namespace lm::rasterport
