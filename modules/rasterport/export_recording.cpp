// How export steps reach the host's action recording: performed from stored
// data, replayed from descriptors, and recorded after interactive exports.
#include <cstring>

#include "export_actions.h"
#include "format_tables.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

ActionService& Actions() { return *ModuleHostGlobals->hostServices->action; }

constexpr uint32_t kGenericDataSize = 316, kTiffDataSize = 320, kGifDataSize = 336, kJpegDataSize = 320,
                   kGifAnimationDataSize = 312;
constexpr uint32_t kGifBlockOffset = 304;  // the GIF block starts on an 8-byte boundary

template <typename T>
T LoadBlock(const uint8_t* bytes) {
  T value{};
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

template <typename ActionT, typename Options>
int32_t PerformWith(const FileRecord& record, const Options& options, int32_t context) {
  ActionT action(record, options);
  return Actions().PerformAction(&action, context);
}

// The record and block an options-less perform works on: a copy of the
// record that takes over the current options' file, and their block.
template <typename Options>
bool TakeCurrent(const FileRecord& record, int32_t code, FileRecord* copy, Options* options, bool takeFile,
                 FileSpec* taken) {
  ExportFormatOptions* current = GetCurrentExportOptions();
  if (current == nullptr) return false;
  *copy = record;
  if (takeFile && current->file != 0) {
    copy->fileSpec = current->file;
    *taken = current->file;
    current->file = 0;
  }
  if (const void* block = current->Options(code)) std::memcpy(options, block, sizeof *options);
  return true;
}

// The action keeps its own copy of a file taken over from the options.
template <typename ActionT, typename Options>
int32_t PerformTaken(const FileRecord& copy, const Options& options, int32_t context, FileSpec taken) {
  const int32_t status = PerformWith<ActionT>(copy, options, context);
  if (taken != 0) ModuleHostGlobals->hostServices->fileSystem->DisposeFileSpec(taken);
  return status;
}

template <typename ActionT>
int32_t ReplayWith(ActionDescriptor** step, int32_t mode) {
  ActionT action;
  return Actions().ReplayAction(&action, step, mode);
}

}  // namespace

int32_t PerformGenericExport(const FileRecord& record, const ExportOptions& options, uint32_t actionId,
                             int32_t context) {
  ExportAction action(record, options, actionId);
  return Actions().PerformAction(&action, context);
}

int32_t PerformTiffExport(const FileRecord& record, const TiffExportOptions* options, int32_t context) {
  if (options != nullptr) return PerformWith<TiffExportAction>(record, *options, context);
  FileRecord copy{};
  TiffExportOptions held{};
  FileSpec taken = 0;
  if (!TakeCurrent(record, kCodeTiff, &copy, &held, true, &taken)) return 0;
  const RasterExportSettings& settings = *GetExportSettings();
  TiffExportOptions built = kDefaultTiffOptions;
  built.resolution = int16_t(settings.resolution);
  built.imageMode = settings.imageMode;
  built.optionA = settings.optionA;
  built.compression = held.compression;
  built.stripLayout = held.stripLayout;
  return PerformTaken<TiffExportAction>(copy, built, context, taken);
}

int32_t PerformGifExport(const FileRecord& record, const GifExportOptions* options, int32_t context) {
  if (options != nullptr) return PerformWith<GifExportAction>(record, *options, context);
  FileRecord copy{};
  GifExportOptions held = kDefaultGifOptions;
  FileSpec taken = 0;
  if (!TakeCurrent(record, kCodeGif, &copy, &held, true, &taken)) return 0;
  return PerformTaken<GifExportAction>(copy, held, context, taken);
}

int32_t PerformJpegExport(const FileRecord& record, const JpegExportOptions* options, int32_t context) {
  if (options != nullptr) return PerformWith<JpegExportAction>(record, *options, context);
  FileRecord copy{};
  JpegExportOptions held = kDefaultJpegOptions;
  FileSpec taken = 0;
  if (!TakeCurrent(record, kCodeJpeg, &copy, &held, true, &taken)) return 0;
  return PerformTaken<JpegExportAction>(copy, held, context, taken);
}

int32_t PerformGifAnimationExport(const FileRecord& record, const GifAnimationOptions* options, int32_t context) {
  if (options != nullptr) return PerformWith<GifAnimationExportAction>(record, *options, context);
  FileRecord copy{};
  GifAnimationOptions held{};
  FileSpec taken = 0;
  if (!TakeCurrent(record, kCodeGifAnimation, &copy, &held, false, &taken)) return 0;
  return PerformWith<GifAnimationExportAction>(copy, held, context);
}

int32_t PerformExportForRecord(const FileRecord& record) {
  const int32_t row = int32_t(record.formatRow);
  if (row < 0 || row >= kExportRowCount) return 0;
  switch (ExportFormatTable[row].formatCode) {
    case 2:
    case 4:
    case 8:
    case 17:
    case 18:
    case 31:
    case 33:
    case 39:
      return PerformGenericExport(record, ExportSettingsToOptions(), ExportActionIdForRow(row),
                                  kActionContextRecordOnly);
    case kCodeTiff: return PerformTiffExport(record, nullptr, kActionContextRecordOnly);
    case kCodeGifAnimation: return PerformGifAnimationExport(record, nullptr, kActionContextRecordOnly);
    case kCodeWebImage: {
      const ExportFormatOptions* current = GetCurrentExportOptions();
      if (current == nullptr) return 0;
      return current->formatCode() == kCodeGif ? PerformGifExport(record, nullptr, kActionContextRecordOnly)
                                               : PerformJpegExport(record, nullptr, kActionContextRecordOnly);
    }
    default: return 0;
  }
}

int32_t RecordExportCommand(int32_t commandId) {
  FileRecord record{};
  const ExportFormatOptions* current = GetCurrentExportOptions();
  record.fileSpec = current != nullptr ? current->file : 0;
  const int32_t row = FindExportRowByCommand(commandId);
  record.formatRow = row < 0 ? 0 : uint32_t(row);
  record.kind = kFileExportSelection;
  record.keepContents = 1;
  return PerformExportForRecord(record);
}

void PlayExportStep(ActionPlayRecord& request) {
  ActionDescriptor** step = request.descriptor;
  const int32_t mode = request.context;
  const uint32_t id = request.actionId;
  if (id >= kFirstGenericExport && id <= kLastGenericExport) {
    request.result = ReplayWith<ExportAction>(step, mode);
  } else if (id == kTiffExportStep) {
    request.result = ReplayWith<TiffExportAction>(step, mode);
  } else if (id == kGifExportStep) {
    request.result = ReplayWith<GifExportAction>(step, mode);
  } else if (id == kJpegExportStep) {
    request.result = ReplayWith<JpegExportAction>(step, mode);
  } else if (id == kGifAnimationStep) {
    request.result = ReplayWith<GifAnimationExportAction>(step, mode);
  } else {
    request.result = -1;
  }
}

void PerformExportStep(const ActionPerformRecord& request) {
  if (request.data == nullptr) return;
  const auto* data = static_cast<const uint8_t*>(request.data);
  const FileRecord record = LoadBlock<FileRecord>(data);
  const uint32_t id = request.actionId, size = request.size;
  const uint8_t* block = data + sizeof(FileRecord);
  if (id >= kFirstGenericExport && id <= kLastGenericExport && size == kGenericDataSize) {
    PerformGenericExport(record, LoadBlock<ExportOptions>(block), id, request.context);
  } else if (id == kTiffExportStep && size == kTiffDataSize) {
    const TiffExportOptions options = LoadBlock<TiffExportOptions>(block);
    PerformTiffExport(record, &options, request.context);
  } else if (id == kGifExportStep && size == kGifDataSize) {
    const GifExportOptions options = LoadBlock<GifExportOptions>(data + kGifBlockOffset);
    PerformGifExport(record, &options, request.context);
  } else if (id == kJpegExportStep && size == kJpegDataSize) {
    const JpegExportOptions options = LoadBlock<JpegExportOptions>(block);
    PerformJpegExport(record, &options, request.context);
  } else if (id == kGifAnimationStep && size == kGifAnimationDataSize) {
    const GifAnimationOptions options = LoadBlock<GifAnimationOptions>(block);
    PerformGifAnimationExport(record, &options, request.context);
  }
}

}  // namespace lm::rasterport
