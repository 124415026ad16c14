#include "export_commands.h"

#include <strings.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "animated_gif.h"
#include "export_driver.h"
#include "export_image.h"
#include "export_options.h"
#include "export_preview_dialog.h"
#include "format_registration.h"
#include "format_tables.h"
#include "image_errors.h"
#include "image_io_suite.h"
#include "platform/strings.h"
#include "rasterport_ids.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/action_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "shell/file_request.h"
#include "shell/module_globals.h"
#include "web_settings.h"

namespace lm::rasterport {
namespace {

// True when the file's name ends in a JPEG extension.
bool NamesJpeg(FileSpec file) {
  char path[1024] = {};
  if (file == 0 || Services().fileSystem->GetFileSpecPath(file, path, sizeof path) != 0) return false;
  const char* dot = std::strrchr(path, '.');
  if (dot == nullptr || std::strchr(dot, '/') != nullptr) return false;
  for (const char* extension : {".jpg", ".jpe", ".jpeg"})
    if (strcasecmp(dot, extension) == 0) return true;
  return false;
}

// A batch run's JPEG quality from "compres" in the row's option text, 1 to
// 100; `quality` when the text names none. A value out of that range is
// refused before (BatchQualityRefused), not written as another quality.
float BatchJpegQuality(const FormatRow& row, float quality) {
  const std::optional<std::string> value = BatchCompresValue(row);
  if (!value) return quality;
  const long number = std::strtol(value->c_str(), nullptr, 10);
  return float(std::clamp(number, 1L, 100L)) / 100.0f;
}

// Whether the batch's "compres" is no whole number from 1 to 100; the
// reason then goes into the failure's detail.
bool BatchQualityRefused(const FormatRow& row) {
  const std::optional<std::string> value = BatchCompresValue(row);
  if (!value) return false;
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(value->c_str(), &end, 10);
  if (end != value->c_str() && *end == '\0' && errno == 0 && number >= 1 && number <= 100) return false;
  SetErrorDetail("compres takes a whole number from 1 to 100, not \"" + *value + "\"");
  return true;
}

// The settings of a web row's export: what a replayed action put into the
// current export options, else the row's defaults. Without the preview
// dialog, where the user picks GIF or JPEG, the GIF/JPEG row writes a JPEG
// when the chosen file's name asks for one.
WebSettings* WebSettingsFor(const FormatRow& row, FileSpec file) {
  const auto code = int32_t(row.formatCode);
  const ExportFormatOptions* current = GetCurrentExportOptions();
  const bool replayed = current != nullptr && current->state() == -1 && current->block() != nullptr;
  if (replayed && current->formatCode() == kCodeGif) {
    const auto& options = *static_cast<const GifExportOptions*>(current->block());
    auto* gif = new (std::nothrow) GifSettings;
    if (gif == nullptr) return nullptr;
    gif->SetMaxColors(options.maxColors);
    gif->palette = options.palette >= 1 && options.palette <= 3 ? options.palette : 4;
    gif->ditherAmount = float(options.ditherAmount / 100.0);
    gif->optimized = options.optimized;
    gif->dither = options.dither;
    gif->interlaced = options.interlaced;
    return gif;
  }
  if (replayed && current->formatCode() == kCodeJpeg) {
    const auto& options = *static_cast<const JpegExportOptions*>(current->block());
    auto* jpeg = new (std::nothrow) JpegSettings;
    if (jpeg == nullptr) return nullptr;
    jpeg->quality = float(options.quality) / 100.0f;
    jpeg->smoothing = options.smoothing;
    jpeg->progressive = options.progressive;
    jpeg->downsampling = options.downsampling;
    jpeg->optimized = options.optimized;
    return jpeg;
  }
  if (code == kCodeHiddenJpeg || (code == kCodeWebImage && NamesJpeg(file))) {
    auto* jpeg = new (std::nothrow) JpegSettings;
    if (jpeg != nullptr) jpeg->quality = BatchJpegQuality(row, jpeg->quality);
    return jpeg;
  }
  auto* gif = new (std::nothrow) GifSettings;
  if (gif != nullptr && code == kCodeGifAnimation && replayed && current->formatCode() == kCodeGifAnimation)
    gif->interlaced = static_cast<const GifAnimationOptions*>(current->block())->flags[2];
  return gif;
}

// After a successful web export while recording, the settings used go into
// the current export options so that the recorded step replays them.
void StoreWebSettingsForRecording(const WebSettings& settings, const ImageDoc& image) {
  ExportFormatOptions* current = GetCurrentExportOptions();
  if (current == nullptr || Services().action->IsRecording() == 0) return;
  const int16_t resolution = int16_t(std::lround(FixedToDouble(image.horizontalResolution)));
  const RasterExportSettings& raster = *GetExportSettings();
  if (settings.Kind() == kGifSettingsKind) {
    const auto& gif = static_cast<const GifSettings&>(settings);
    auto* options = static_cast<GifExportOptions*>(current->Options(kCodeGif));
    options->resolution = resolution;
    options->optionA = raster.optionA;
    options->maxColors = int16_t(gif.MaxColors());
    options->optimized = uint8_t(gif.optimized != 0);
    options->dither = uint8_t(gif.dither != 0);
    options->ditherAmount = double(gif.ditherAmount) * 100.0;
    options->interlaced = uint8_t(gif.interlaced != 0);
    options->palette = gif.palette >= 1 && gif.palette <= 3 ? gif.palette : 4;
  } else {
    const auto& jpeg = static_cast<const JpegSettings&>(settings);
    auto* options = static_cast<JpegExportOptions*>(current->Options(kCodeJpeg));
    options->imageMode = image.mode;
    options->resolution = resolution;
    options->optionA = raster.optionA;
    options->quality = int16_t(jpeg.quality * 100.0f);
    options->smoothing = int16_t(jpeg.smoothing);
    options->progressive = uint8_t(jpeg.progressive != 0);
    options->downsampling = uint8_t(jpeg.downsampling != 0);
    options->optimized = uint8_t(jpeg.optimized != 0);
  }
}

bool IsWebCode(uint32_t code) { return code == kCodeWebImage || code == kCodeHiddenJpeg || code == kCodeGifAnimation; }

// The GIF/JPEG rows go through the module's own coders. The user picks the
// settings in the Export Preview, which starts from the row's; a replayed
// action writes with its own settings and asks nothing.
int32_t WriteWebRow(int32_t row, ImageDoc* image, FileSpec file, bool preview) {
  const uint32_t code = ExportFormatTable[row].formatCode;
  const bool jpeg = code == kCodeHiddenJpeg || (code == kCodeWebImage && NamesJpeg(file));
  if (jpeg && BatchQualityRefused(ExportFormatTable[row])) return kStatusBadOption;
  WebSettings* settings = WebSettingsFor(ExportFormatTable[row], file);
  if (settings == nullptr) return -108;
  const ExportFormatOptions* current = GetCurrentExportOptions();
  const bool replayed = current != nullptr && current->state() == -1 && current->block() != nullptr;
  ExportPreviewRequest request;
  if (preview && !replayed && ExportFormatTable[row].formatCode == kCodeWebImage) {
    request.kind = settings->Kind();
    request.settings = settings;
    request.source = image;
    const bool exported = RunExportPreviewDialog(&request) != 0;
    settings = static_cast<WebSettings*>(request.settings);
    if (!exported) {
      delete settings;
      delete request.encoder;
      return kStatusCancelled;
    }
  }
  int32_t error = ExportWebImage(image, &settings, file, nullptr, kImageIoWriteFile | kImageIoShowProgress, 1, nullptr,
                                 request.encoder);
  if (error == 0) StoreWebSettingsForRecording(*settings, *image);
  delete request.encoder;
  delete settings;
  return error;
}

// A row of the general writer: the image through the export driver.
int32_t WriteDriverRow(uint32_t mode, int32_t row, ImageDoc* image, FileSpec file, uint32_t keepContents,
                       bool askOptions, Channel* transparency = nullptr) {
  ExportRequest request;
  request.mode = mode;
  request.askOptions = askOptions;
  request.formatIndex = uint32_t(row);
  request.file = file;
  request.keepContents = keepContents;
  request.transparencyChannel = transparency;
  return WriteImageThroughHandler(request, image);
}

bool ValidRow(int32_t row) { return row >= 0 && row < kExportRowCount; }

// A made image is disposed on every way out.
class ExportImage {
 public:
  ExportImage() = default;
  explicit ExportImage(ImageDoc* given) : image_(given) {}
  ~ExportImage() {
    if (made_ && image_ != nullptr) Services().imageDoc->DisposeImageDoc(image_);
  }
  ExportImage(const ExportImage&) = delete;
  ExportImage& operator=(const ExportImage&) = delete;
  int32_t Make(uint32_t kind, int32_t row, HostHandle32 list = 0) {
    return MakeExportImage(kind, row, &image_, &made_, &transparency_, list);
  }
  ImageDoc* get() const { return image_; }
  Channel* transparency() const { return transparency_; }

 private:
  ImageDoc* image_ = nullptr;
  bool made_ = false;
  Channel* transparency_ = nullptr;
};

}  // namespace

int32_t HandleFileExport(FileRecord& record, ImageDoc* given, int32_t fromAction) {
  record.status = -1;
  ClearErrorDetail();
  const int32_t row = int32_t(record.formatRow);
  int32_t error = row < 0 || row >= kExportRowCount ? kStatusNoRow : 0;
  ExportImage image(given);
  // The animation renders every page itself and needs no image.
  const bool animation = error == 0 && ExportFormatTable[row].formatCode == kCodeGifAnimation;
  if (error == 0 && given == nullptr && !animation) error = image.Make(record.kind, row, record.dataBlock);
  if (animation) {
    error = ExportAnimatedGif(record.fileSpec);
  } else if (error == 0 && IsWebCode(ExportFormatTable[row].formatCode)) {
    error = WriteWebRow(row, image.get(), record.fileSpec, fromAction == 0);
  } else if (error == 0) {
    // A replayed step writes with the defaults, asking nothing.
    error = WriteDriverRow(kExportHost, row, image.get(), record.fileSpec, record.keepContents, fromAction == 0,
                           image.transparency());
  }
  if (error == 0) {
    record.errorWord = 0;
    record.status = kFileDone;
  } else if (error == kStatusCancelled) {
    FailFileRequest(record, kFileCancelled, {}, int16_t(error));
  } else {
    FailFileRequest(record, kFileFailed, FailureSentence(ToolString().FromResource(230).Text(), int16_t(error)),
                    int16_t(error));
  }
  ClearErrorDetail();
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
  ExportImage image;
  int32_t error = image.Make(kFileExportSelection, row);
  if (error == 0 && IsWebCode(ExportFormatTable[row].formatCode)) {
    error = WriteWebRow(row, image.get(), file, true);
  } else if (error == 0) {
    error = WriteDriverRow(kExportCommand, row, image.get(), file, 0, true, image.transparency());
  }
  // A recorded command replays to the file it wrote.
  ExportFormatOptions* current = GetCurrentExportOptions();
  if (current != nullptr && current->state() == 1 && current->file == 0) {
    current->file = file;
  } else {
    files.DisposeFileSpec(file);
  }
  return error;
}

int32_t ExportByPath(const char* path, int32_t row) {
  if (!ValidRow(row)) return kStatusNoRow;
  FileSystemService& files = *Services().fileSystem;
  FileSpec file = 0;
  if (int32_t e = files.NewFileSpec(&file)) return e;
  int32_t error = files.SetFileSpecPath(file, path);
  ExportImage image;
  const bool animation = ExportFormatTable[row].formatCode == kCodeGifAnimation;
  if (error == 0 && !animation) error = image.Make(kFileExportOrdinary, row);
  if (error == 0 && animation) {
    // A write by path shows no options dialog.
    error = ExportAnimatedGif(file, false);
  } else if (error == 0 && ExportFormatTable[row].formatCode == kCodeWebImage) {
    // No dialog and no file name to choose by: a GIF with the defaults.
    WebSettings* settings = new (std::nothrow) GifSettings;
    error = settings != nullptr ? ExportWebImage(image.get(), &settings, file, nullptr, kImageIoWriteFile, 1, nullptr)
                                : -108;
    delete settings;
  } else if (error == 0 && IsWebCode(ExportFormatTable[row].formatCode)) {
    error = WriteWebRow(row, image.get(), file, false);
  } else if (error == 0) {
    error = WriteDriverRow(kExportHost, row, image.get(), file, 0, false, image.transparency());
  }
  files.DisposeFileSpec(file);
  return error;
}

int16_t WriteImageForTool(int32_t row, FileSpec file, ImageDoc* image, uint32_t keepContents) {
  if (!ValidRow(row)) return int16_t(kStatusNoRow);
  if (image == nullptr || file == 0) return -50;
  if (ExportFormatTable[row].formatCode == kCodeHiddenJpeg) {
    WebSettings* settings = new (std::nothrow) JpegSettings;
    if (settings == nullptr) return -108;
    const int32_t error =
        ExportWebImage(image, &settings, file, nullptr, kImageIoWriteFile | kImageIoShowProgress, 1, nullptr);
    delete settings;
    return int16_t(error);
  }
  return int16_t(WriteDriverRow(kExportForTool, row, image, file, keepContents, false));
}

}  // namespace lm::rasterport
