// The raster module's dispatcher: every host message it answers, handed to
// the start-up, command and import code.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "camera_command.h"
#include "export_actions.h"
#include "export_commands.h"
#include "export_driver.h"
#include "export_image.h"
#include "file_preview.h"
#include "format_tables.h"
#include "image_errors.h"
#include "import_commands.h"
#include "import_step.h"
#include "module_state.h"
#include "rasterport_ids.h"
#include "rasterport_startup.h"
#include "saved_settings.h"
#include "sdk/file_messages.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/records.h"
#include "shell/file_request.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "tiff_channels.h"

namespace lm::rasterport {
namespace {

constexpr uint32_t kRasterportModuleTiffFormat = 40;

int32_t QueryFilter(QueryImportFilter& query) {
  query.row = 0;
  if (query.kind == 2) {
    if (query.direction == 1) query.row = FindAcquireRowByFormat(kRasterportModuleTiffFormat);
    if (query.direction == 2) query.row = FindExportRowByFormat(kRasterportModuleTiffFormat);
  }
  return 0;
}

// A failed import tells the user why the file could not be opened.
int32_t FileImport(FileRecord& record) {
  ClearErrorDetail();
  const int32_t error = HandleFileImport(record);
  if (error == -128) {
    FailFileRequest(record, kFileCancelled);
  } else if (error == 0) {
    record.status = kFileDone;
  } else {
    const int16_t code = int16_t(error);
    const std::string start =
        std::string("Could not ") + ToolString().FromResource(kStrOpenTheFile).Text() + " because";
    FailFileRequest(record, kFileFailed, FailureSentence(start, code), code);
  }
  ClearErrorDetail();
  return error;
}

int32_t PlaceRaster(PlaceRasterFile& request) {
  NoCancelPolling noPolling;
  // The TIFF row reads TIFF alone: any other picture the import side reads
  // is read by its own format's row, so that Place takes every one of them.
  const int32_t row = AcquireRowOfFile(request.file, FindAcquireRowByCommand(118));
  int32_t error = 0;
  if (request.maximumSize != nullptr) {
    int16_t size[2] = {};
    if (ReadRasterFileSize(request.file, row, size) &&
        (size[0] > request.maximumSize[0] || size[1] > request.maximumSize[1])) {
      error = 1;
    }
  }
  if (error == 0) error = ReadFirstImage(&request.image, request.file, row);
  request.error = int16_t(error);
  request.status = error != 0 ? -1 : 0;
  return error;
}

int32_t FileByPath(FileByPathRequest& request) {
  ExportingByPath = 1;
  int32_t result = 0;
  if (request.kind == kFileByPathExport && request.path != nullptr) {
    const PathExportRecord& byPath = *request.path;
    // The path is used only up to the end of its field.
    const std::string path(byPath.path, strnlen(byPath.path, sizeof byPath.path));
    result = ExportByPath(path.c_str(), byPath.exportRow);
    request.result = result;
    if (result == 0) request.done = 1;
  }
  ExportingByPath = 0;
  return result;
}

bool RasterportModuleRecording() { return ModuleHostGlobals->hostServices->action->IsRecording() != 0; }

// The host's save in a raster format; a successful one is recorded as a step
// while the host records.
int32_t FileExport(FileRecord& record) {
  ExportFormatOptions options(-1);
  const int32_t error = HandleFileExport(record);
  if (error == 0 && RasterportModuleRecording()) PerformExportForRecord(record);
  return error;
}

int32_t MenuCommand(const MenuCommandRecord& record) {
  ExportFormatOptions options(-1);
  return HandleMenuCommand(record.command);
}

int32_t PlayStep(ActionPlayRecord& request) {
  ExportFormatOptions options(ExportActionFormatCode(request.actionId));
  if (request.actionId == kImportStep) {
    request.result = ReplayImportStep(request.descriptor, request.context);
  } else {
    PlayExportStep(request);
  }
  return 1;
}

int32_t PerformStep(const ActionPerformRecord& request) {
  ExportFormatOptions options(ExportActionFormatCode(request.actionId));
  PerformExportStep(request);
  return 1;
}

void AcquireProxy(AcquireTiffProxyRequest& request) {
  request.result = AcquireTiffProxy(request.source, request.offset, request.length, &request.image);
}

int32_t WriteImage(WriteImageRequest& request) {
  NoCancelPolling noPolling;
  return WriteImageForTool(request.row, request.file, request.image, request.keepContents);
}

// Another module's preview: the image as a TIFF behind its own data.
int32_t ExportTiffVariant(ExportTiffVariantRequest& request) {
  NoCancelPolling noPolling;
  const int32_t row = FindExportRowByCommand(request.lzw != 0 ? 222 : 221);
  const int32_t error = AppendTiffImage(request.fileHandle, request.document, row, &request.appendPosition);
  request.error = int16_t(error);
  request.status = error != 0 ? -1 : 0;
  return error;
}

// Another module's TIFF file placed as objects, or the extra samples of a
// TIFF page it read added to its image.
int32_t ReadTiff(ReadTiffFileRequest& request) {
  ClearErrorDetail();
  request.status = ReadTiffFile(request.file, request.asProxy, request.proxyWord, uint32_t(request.fileNumber),
                                uint32_t(request.fileCount), request.fileType);
  return 0;
}

int32_t ReadTiffChannels(ReadTiffChannelsRequest& request) {
  request.result = request.directory <= 0 ? -1
                                          : ReadTiffExtraChannels(request.file, uint32_t(request.dataOffset),
                                                                  uint32_t(request.directory), request.image);
  return 0;
}

// The open dialog's picture of a file, and another module's thumbnail.
int32_t PreviewFile(FilePreviewRecord& record) {
  const int32_t answer = RunFilePreview(record);
  record.drawn = answer == 0 ? 1 : 0;
  return answer;
}

int32_t DrawThumbnail(DrawImageThumbnailRequest& request) {
  const int32_t answer = DrawImageThumbnail(request);
  request.drawn = answer == 0 ? 1 : 0;
  return answer;
}

int32_t ShowCamera(ShowCameraDataRequest& request) {
  request.result = request.image == nullptr ? -1 : ShowCameraData(*request.image);
  return 0;
}

int32_t ReadImage(ReadImageRequest& request) {
  NoCancelPolling noPolling;
  return ReadFirstImage(&request.image, request.file, request.row);
}

// The saved export settings in the host's preference stream: only block 100
// is ours; a write or read of another block is left unhandled.
int32_t PrefsSize(SettingsStreamRecord& record) {
  if (record.id == kSavedSettingsBlockId) {
    if (const uint32_t size = SavedSettingsStreamSize(); size != 0) record.size = size;
  }
  return 0;
}

int32_t WritePrefs(SettingsStreamRecord& record) {
  record.handled =
      record.id == kSavedSettingsBlockId && Host().FindPrefBlock(kOwner, record.id, kAnyPrefBlockSize) != 0 ? 1 : 0;
  record.ok = 1;
  if (record.handled != 0 && WriteSavedSettingsStream(record.output) != 0) record.ok = 0;
  return 0;
}

int32_t ReadPrefs(SettingsStreamRecord& record) {
  record.handled = record.id == kSavedSettingsBlockId ? 1 : 0;
  record.ok = 1;
  if (record.handled != 0 && ReadSavedSettingsStream(record.input) != 0) record.ok = 0;
  return 0;
}

const MessageTable kMessages =
    MessageTable{}
        .On<TM_INIT>([] { return StartRasterModule(CurrentToolParams->toolId); })
        .On<TM_QUIT>(&QuitRasterModule)
        .On<TM_PUBLISH_SUITES>(&PublishRasterSuites)
        .On<TM_RESTORE_SUITES>(&RestoreRasterSuites)
        .On<TM_QUERY_IMPORT_FILTER>(&QueryFilter)
        .On<TM_MENU_COMMAND>(&MenuCommand)
        .On<TM_MENU_ENABLE>([](const MenuCommandRecord& record) { HandleMenuEnable(record.item, record.command); })
        .On<TM_MENU_HELP>([](const MenuCommandRecord& record) { HandleMenuHelp(record.command); })
        .On<TM_FILE_FORMAT_LEVEL>([](uint8_t& level) { level = 10; })
        .On<TM_FILE_HAS_EXPORTABLE>([](uint8_t& has) { has = DocumentHasObjects(); })
        .On<TM_FILE_IMPORT>(&FileImport)
        .On<TM_FILE_EXPORT>(&FileExport)
        .On<TM_ACTION_PLAY>(&PlayStep)
        .On<TM_ACTION_PERFORM>(&PerformStep)
        .On<TM_PLACE_RASTER_FILE>(&PlaceRaster)
        .On<TM_ACQUIRE_TIFF_PROXY>(&AcquireProxy)
        .On<TM_FILE_BY_PATH>(&FileByPath)
        .On<TM_ACQUIRE_IMAGE>(&WriteImage)
        .On<TM_EXPORT_TIFF_VARIANT>(&ExportTiffVariant)
        .On<TM_EXPORT_IMAGE>(&ReadImage)
        .On<TM_READ_TIFF_FILE>(&ReadTiff)
        .On<TM_READ_TIFF_CHANNELS>(&ReadTiffChannels)
        .On<TM_FILE_PREVIEW>(&PreviewFile)
        .On<TM_DRAW_IMAGE_THUMBNAIL>(&DrawThumbnail)
        .On<TM_SHOW_CAMERA_DATA>(&ShowCamera)
        .On<TM_PREFS_SIZE>(&PrefsSize)
        .On<TM_PREFS_WRITE>(&WritePrefs)
        .On<TM_PREFS_READ>(&ReadPrefs);

}  // namespace
}  // namespace lm::rasterport

int32_t ToolDispatch() { return lm::rasterport::kMessages.Dispatch(*lm::CurrentToolParams); }
