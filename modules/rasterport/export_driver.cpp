#include "export_driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "export_handler.h"
#include "export_options.h"
#include "exportkit/option_text.h"
#include "format_tables.h"
#include "icon_file.h"
#include "image_errors.h"
#include "imaging/imaging.h"
#include "module_state.h"
#include "platform/staged_file.h"
#include "platform/strings.h"
#include "rasterport_ids.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/pixel_order.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/status_service.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "tiff_channel_writer.h"
#include "tiff_options_dialog.h"
#include "working_memory.h"

namespace lm::rasterport {

std::optional<std::string> BatchCompresValue(const FormatRow& row) {
  if (row.filterTextId == 0) return std::nullopt;
  char extension[32] = {};
  platform::LoadStringA(ModuleInstance, uint32_t(row.filterTextId + 1), extension, sizeof extension);
  const std::string text = exportkit::BatchOptionText(extension);
  const char* value = text.empty() ? nullptr : exportkit::FindOptionValue("compres", text.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

namespace {

constexpr double kPixelsPerMeterAt72 = 2834.0;

// The image as the library's rows: what the begin and row callbacks hand out.
struct WriteContext {
  ExportImageRecord* record = nullptr;
  ExportRequest* request = nullptr;
  int32_t bitCount = 0;
  // The picture's transparency, written beside its colours where the format
  // stores one (PNG); null when the picture has none.
  const Channel* transparency = nullptr;
  // Rows handed out so far: the progress, whichever order the writer asks in.
  int32_t rowsHanded = 0;
  // The band of rows read from the image last, [bandTop, bandBottom), at
  // `band` with `bandRowBytes` a row.
  int32_t bandTop = 0, bandBottom = 0;
  uint8_t* band = nullptr;
  int32_t bandRowBytes = 0;
};

// Rows are read from the image a band at a time: the host's tiles are then
// read in long runs rather than one short row of every tile a call.
constexpr int32_t kBandRows = 128;

// Formats that keep a picture's transparency beside its colours.
bool StoresTransparency(int32_t format) { return format == imaging::kFormatPng; }

// The formats the imaging library writes; the other rows need their own writers.
bool LibraryWrites(int32_t format) {
  switch (format) {
    case imaging::kFormatBmp:
    case imaging::kFormatDcx:
    case imaging::kFormatPcx:
    case imaging::kFormatPng:
    case imaging::kFormatTga:
    case imaging::kFormatTiff:
    case imaging::kFormatJpeg:
    case imaging::kFormatGif: return true;
    default: return false;
  }
}

// Bits per pixel the image is written with, or 0 when the library cannot take
// the mode as it is. A GIF holds palette images only: an RGB image is refused
// here rather than written as nothing.
int32_t BitCountFor(int16_t mode, int32_t format) {
  switch (mode) {
    case kModeBitmap: return format == imaging::kFormatJpeg ? 0 : 1;
    case kModeGray:
    case kModeIndexed: return 8;
    case kModeRGB:
    case kModeCMYK:
    case kModeLab: return format == imaging::kFormatGif ? 0 : 24;
    default: return 0;
  }
}

int32_t BeginWrite(void* opaque, platform::BITMAPINFOHEADER* header, platform::RGBQUAD* palette) {
  auto& context = *static_cast<WriteContext*>(opaque);
  const ImageDoc& image = *context.request->document;
  header->biWidth = image.width;
  header->biHeight = image.height;
  header->biBitCount = uint16_t(context.bitCount);
  header->biXPelsPerMeter = int32_t(FixedToDouble(image.horizontalResolution) / 72.0 * kPixelsPerMeterAt72 + 0.5);
  header->biYPelsPerMeter = int32_t(FixedToDouble(image.verticalResolution) / 72.0 * kPixelsPerMeterAt72 + 0.5);
  if (image.mode == kModeBitmap) {
    // A set bit is black in the host's bitmap images.
    palette[0] = {255, 255, 255, 0};
    palette[1] = {0, 0, 0, 0};
    header->biClrUsed = 2;
  } else if (image.mode == kModeGray) {
    for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    header->biClrUsed = 256;
  } else if (image.mode == kModeIndexed) {
    const uint8_t* table = image.colorTable;
    for (int i = 0; i < 256; ++i) {
      palette[i] = table != nullptr ? platform::RGBQUAD{table[512 + i], table[256 + i], table[i], 0}
                                    : platform::RGBQUAD{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    }
    header->biClrUsed = 256;
  }
  return 0;
}

int32_t WriteRow(void* opaque, uint8_t* row, int32_t rowNumber, int32_t wantsTransparency) {
  auto& context = *static_cast<WriteContext*>(opaque);
  ExportImageRecord& record = *context.record;
  ExportRequest& request = *context.request;
  const ImageDoc& image = *request.document;
  if (wantsTransparency != 0) {
    const Rect32 rect{rowNumber, 0, rowNumber + 1, image.width};
    return Services().channel->ReadChannelRect(context.transparency, &rect, row, image.width, 1) != 0 ? kStatusBadImage
                                                                                                      : 0;
  }
  // About a hundred reports a pass, a cancel polled right after each.
  const int32_t every = std::max(1, image.height / 100);
  const int32_t handed = context.rowsHanded++;
  if (request.progress != nullptr && handed % every == 0) {
    request.progress->SetProgress(handed, image.height);
    if (CancelPollingEnabled && request.progress->IsCancelled() != 0) {
      imaging::ErrorRecord("rasterport/export", __LINE__, imaging::kErrCancelled, 0, 0);
      return imaging::kErrCancelled;
    }
  }
  const bool colour = context.bitCount == 24;
  const int16_t planes = colour ? ModuleHostProcs->GetModeChannelCount(image.mode) : int16_t(1);
  if (rowNumber < context.bandTop || rowNumber >= context.bandBottom) {
    const int32_t top = rowNumber / kBandRows * kBandRows;
    record.rect = Rect32{top, 0, std::min(image.height, top + kBandRows), image.width};
    record.loPlane = 0;
    record.hiPlane = int16_t(planes - 1);
    const int32_t fetched = request.rowSource(record, request);
    context.bandTop = record.rect.top;
    context.bandBottom = fetched == 0 ? record.rect.bottom : record.rect.top;
    record.rect = Rect32{};
    if (fetched != 0) return fetched;
    context.band = record.data;
    context.bandRowBytes = record.rowBytes;
  }
  uint8_t* samples = context.band + size_t(rowNumber - context.bandTop) * size_t(context.bandRowBytes);
  if (!colour) {
    std::memcpy(row, samples, size_t(context.bandRowBytes));
    return 0;
  }
  if (image.mode == kModeRGB) {
    // Library rows are blue, green, red.
    SwapOuterBytes(samples, row, size_t(image.width));
    return 0;
  }
  // CMYK and Lab rows leave as RGB, converted by the host.
  PixelMap from{1, {0, 0, 1, image.width}, image.mode, context.bandRowBytes, planes, 1, samples, {}};
  PixelMap to{1, {0, 0, 1, image.width}, kModeRGB, image.width * 3, 3, -1, row + 2, {}};
  return ModuleHostProcs->ConvertPixelsToRGB(&from, &to, nullptr, nullptr) != 0 ? kStatusBadImage : 0;
}

// "This image will be exported as an RGB image!" with OK and Cancel: 0 or a cancel.
int32_t ConfirmRgb() {
  const int16_t answer =
      ModuleHostProcs->ShowAlertOfKind(ToolString().FromResource(kStrExportedAsRgb), ToolString().FromResource(kStrOk),
                                       ToolString().FromResource(kStrCancel), ToolString(""), 475);
  return answer == 1 ? 0 : kStatusCancelled;
}

// All of the bytes at the descriptor's position.
bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n, size -= size_t(n);
  }
  return true;
}

// The compression a batch run's option text gives with "compres": for TIFF
// "RLE" packs bits, "LZW" is LZW and "none" none; 0 outside a batch. Any
// other word is refused (false, with the reason) rather than written as an
// uncompressed file the user did not ask for.
bool BatchCompression(const FormatRow& row, uint32_t* compression) {
  *compression = 0;
  if (row.formatCode != uint32_t(imaging::kFormatTiff)) return true;
  const std::optional<std::string> value = BatchCompresValue(row);
  if (!value) return true;
  if (strcasecmp(value->c_str(), "RLE") == 0) {
    *compression = imaging::kTiffPackBits;
  } else if (strcasecmp(value->c_str(), "LZW") == 0) {
    *compression = imaging::kTiffLzw;
  } else if (strcasecmp(value->c_str(), "none") == 0) {
    *compression = imaging::kTiffNone;
  } else {
    SetErrorDetail("compres takes RLE, LZW or none for TIFF, not \"" + *value + "\"");
    return false;
  }
  return true;
}

bool IsWrittenTiffCompression(uint32_t compression) {
  for (const uint32_t written : {imaging::kTiffNone, imaging::kTiffPackBits, imaging::kTiffCcittRle,
                                 imaging::kTiffGroup3, imaging::kTiffGroup4, imaging::kTiffLzw})
    if (compression == written) return true;
  return false;
}

// The compression to write with: the batch's, else what the row's options
// dialog chose (a TIFF's strips too); a cancelled dialog cancels the export.
int32_t ChooseCompression(const ExportRequest& request, const FormatRow& row, const ImageDoc& document,
                          uint32_t* compression, int32_t* stripMode) {
  if (!BatchCompression(row, compression)) return kStatusBadOption;
  const bool bmp = row.formatCode == uint32_t(imaging::kFormatBmp);
  if (bmp && !request.askOptions) {
    // A replayed step writes as it was recorded, where the mode allows it.
    const int32_t replayed = ReplayedBmpCompression();
    if (replayed > 0 && (document.mode == kModeGray || document.mode == kModeIndexed))
      *compression = uint32_t(replayed);
    return 0;
  }
  ExportFormatInfo info{row.formatCode, 0, 0};
  // A replayed TIFF export writes as it was recorded.
  if (row.options == &RunTiffExportOptions && !request.askOptions && ReplayedTiffOptions(&info)) {
    *compression = info.compression;
    *stripMode = info.stripLayout;
    return 0;
  }
  if (*compression != 0 || row.options == nullptr || !request.askOptions || request.mode == kExportForTool) return 0;
  if (!row.options(info, document)) return kStatusCancelled;
  *compression = info.compression;
  if (row.options == &RunTiffExportOptions) *stripMode = info.stripLayout;
  if (bmp) SetChosenBmpCompression(info.compression);
  return 0;
}

// The library's strip options for one write of the TIFF options' strip
// mode (-1: the library's own strips), cleared again afterwards.
class StripOptions {
 public:
  explicit StripOptions(int32_t mode) : set_(mode >= 0) {
    if (mode == kStripSingle) imaging::SetSaveOption(imaging::kOptionSingleStrip, 1);
    if (mode == kStripBuffered) {
      imaging::SetSaveOption(imaging::kOptionStripsBySize, 1);
      imaging::SetSaveOption(imaging::kOptionStripBytes, 8192);
    }
    if (mode == kStripPerRow) imaging::SetSaveOption(imaging::kOptionRowsPerStrip, 1);
  }
  ~StripOptions() {
    if (!set_) return;
    for (int32_t option : {imaging::kOptionSingleStrip, imaging::kOptionStripsBySize, imaging::kOptionStripBytes,
                           imaging::kOptionRowsPerStrip})
      imaging::SetSaveOption(option, 0);
  }
  StripOptions(const StripOptions&) = delete;
  StripOptions& operator=(const StripOptions&) = delete;

 private:
  bool set_;
};

// Asks the library for each row's transparency during one save.
class TransparencyOption {
 public:
  explicit TransparencyOption(bool on) : on_(on) {
    if (on_) imaging::SetSaveOption(imaging::kOptionTransparencyRows, 1);
  }
  ~TransparencyOption() {
    if (on_) imaging::SetSaveOption(imaging::kOptionTransparencyRows, 0);
  }
  TransparencyOption(const TransparencyOption&) = delete;
  TransparencyOption& operator=(const TransparencyOption&) = delete;

 private:
  bool on_;
};

// Stages `target`'s replacement: the file appears under its name once whole.
int32_t OpenStaged(FileSpec file, platform::StagedFile* staged) {
  char target[1024] = {};
  if (Services().fileSystem->GetFileSpecPath(file, target, sizeof target) != 0 || target[0] == '\0')
    return kStatusBadImage;
  if (!staged->Create(target)) return FileWriteStatus(staged->error());
  return 0;
}

// An icon is checked for its size before any file is made.
int32_t WriteIcon(const ExportRequest& request, const ImageDoc& document) {
  if (int32_t e = PrepareIconExport(document)) return e;
  std::vector<uint8_t> bytes;
  if (int32_t e = EncodeIcon(document, request.transparencyChannel, &bytes)) return e;
  platform::StagedFile staged;
  if (int32_t e = OpenStaged(request.file, &staged)) return e;
  if (!WriteAll(staged.fd(), bytes.data(), bytes.size())) return FileWriteStatus(errno);
  if (!staged.Commit()) return FileWriteStatus(staged.error());
  return 0;
}

// The start selector of the rows the library writes: the whole file, its
// rows pulled through the row source.
int32_t WriteWithLibrary(ExportImageRecord& record, ExportRequest& request) {
  ImageDoc* document = request.document;
  const FormatRow& row = ExportFormatTable[request.formatIndex];
  const int32_t format = int32_t(row.formatCode);
  if (!LibraryWrites(format)) {
    SetErrorDetail(FormatName(row));
    return kStatusFormatNotSupported;
  }
  // A CMYK TIFF keeps its inks, an RGB or grey one its further channels; the
  // library writes everything else.
  const bool ownTiff = format == imaging::kFormatTiff && WritesOwnTiff(*document);
  WriteContext context;
  context.record = &record;
  context.request = &request;
  context.bitCount = BitCountFor(document->mode, format);
  // The export image hands only a transparency of the picture's own size.
  if (context.bitCount == 24 && StoresTransparency(format)) context.transparency = request.transparencyChannel;
  if (!ownTiff && (context.bitCount == 0 || (document->mode != kModeBitmap && document->depth != 8)))
    return kStatusModeNotWritable;
  const int16_t needed = ownTiff                  ? ModuleHostProcs->GetModeChannelCount(document->mode)
                         : context.bitCount == 24 ? ModuleHostProcs->GetModeChannelCount(document->mode)
                                                  : 1;
  if (document->channelCount < needed) return kStatusBadImage;
  if (!ownTiff && (document->mode == kModeCMYK || document->mode == kModeLab)) {
    if (int32_t e = ConfirmRgb()) return e;
  }
  // The library takes a copy of the picture in its own rows before writing.
  if (!ownTiff) {
    const int64_t pixels = int64_t(document->width) * document->height;
    const uint64_t picture =
        document->mode == kModeBitmap ? uint64_t(pixels + 7) / 8 : uint64_t(pixels) * uint64_t(document->channelCount);
    if (int32_t e = ClaimWrite(document->width, document->height, picture, uint64_t(pixels) * context.bitCount / 8))
      return e;
  }
  uint32_t compression = 0;
  int32_t stripMode = -1;  // the library's own strips
  if (int32_t e = ChooseCompression(request, row, *document, &compression, &stripMode)) return e;
  // A replayed step may name a compression no TIFF here is written with:
  // refused, naming it, before a file is begun.
  if (row.formatCode == uint32_t(imaging::kFormatTiff) && !IsWrittenTiffCompression(compression)) {
    SetErrorDetail("TIFF compression " + std::to_string(compression));
    return kStatusCompressionNotSupported;
  }

  // An appended image goes behind what the open file holds; any other file
  // takes its name in one step, so a reader sees the old file or the new
  // one, never half of either.
  const bool append = request.mode == kExportAppend;
  platform::StagedFile staged;
  int fd = -1;
  if (append) {
    fd = int(request.fileHandle);
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0 || end > off_t(UINT32_MAX)) return kStatusLibraryFailure;
    request.appendPosition = uint32_t(end);
  } else {
    if (int32_t e = OpenStaged(request.file, &staged)) return e;
    fd = staged.fd();
  }
  int32_t status = 0;
  if (ownTiff) {
    const auto fetch = [&](const Rect32& rect, int16_t planes, uint8_t** rows) {
      record.rect = rect;
      record.loPlane = 0;
      record.hiPlane = int16_t(planes - 1);
      const int32_t fetched = request.rowSource(record, request);
      record.rect = Rect32{};
      *rows = record.data;
      return fetched;
    };
    status = WriteOwnTiff(
        *document, [fd](const uint8_t* bytes, size_t size) { return WriteAll(fd, bytes, size); }, fetch,
        request.progress);
  } else {
    imaging::ErrorClear();
    const StripOptions strips(stripMode);
    const TransparencyOption keeps(context.transparency != nullptr);
    const int32_t errors = imaging::SaveWithCallbacks(fd, append ? 0 : 1, 0, imaging::FormatWord(format, compression),
                                                      &WriteRow, &BeginWrite, &context);
    status = LibraryErrorToStatus(errors);
  }
  if (status == 0 && !append && !staged.Commit()) status = FileWriteStatus(staged.error());
  record.rect = Rect32{};
  record.data = nullptr;
  return status;
}

// Selectors 0, 2 and 3 have nothing to do for a handler that writes the
// whole file on start.
int32_t AnswerSelector(int16_t selector, ExportImageRecord& record) {
  switch (selector) {
    case kSelectAbout:
    case kSelectContinue:
    case kSelectFinish: return 0;
    case kSelectPrepare: record.availableMemory = kHandlerMemory; return 0;
    default: return kStatusUnknownSelector;
  }
}

}  // namespace

int32_t GenericExportHandler(int16_t selector, ExportImageRecord& record, ExportRequest& request) {
  return selector == kSelectStart ? WriteWithLibrary(record, request) : AnswerSelector(selector, record);
}

int32_t IconExportHandler(int16_t selector, ExportImageRecord& record, ExportRequest& request) {
  return selector == kSelectStart ? WriteIcon(request, *request.document) : AnswerSelector(selector, record);
}

int32_t WriteImageThroughHandler(ExportRequest& request, ImageDoc* document) {
  if (request.formatIndex >= uint32_t(kExportRowCount)) return kStatusNoRow;
  if (document == nullptr) return kStatusBadImage;
  request.document = document;
  const FormatRow& row = ExportFormatTable[request.formatIndex];
  const ExportHandler handler =
      int32_t(row.formatCode) == imaging::kFormatIcon ? &IconExportHandler : &GenericExportHandler;

  // "Writing "name"..." while the file is written; "Appending image" behind
  // another module's data.
  char text[512] = {};
  if (request.mode == kExportAppend) {
    std::snprintf(text, sizeof text, "%s", ToolString().FromResource(kStrAppendingImage).Text());
  } else {
    char name[260] = {};
    Services().fileSystem->GetFileSpecDisplayName(request.file, name, sizeof name);
    std::snprintf(text, sizeof text, ToolString().FromResource(kStrWriting).Text(), name);
  }
  HeldSuite<ProgressSuite> progress("QZ Progress Suite", 1);
  if (progress.get() != nullptr) {
    Services().status->BeginProgressText(text);
    request.progress = progress.get();
  }
  // The row buffer starts small and grows with the rows a fetch asks for.
  if (ModuleHostProcs->NewMemBlock(&request.rowBuffer, kRowBufferStart) != 0 || request.rowBuffer == nullptr)
    return kStatusNoMemory;
  request.rowBufferSize = kRowBufferStart;
  request.rowSource = &FetchExportRows;
  ExportImageRecord record;
  InitExportImageRecord(record, request);
  const int32_t status = RunExportHandler(handler, record, request);
  if (request.progress != nullptr) request.progress->End();
  request.progress = nullptr;
  ModuleHostProcs->FreeMemBlock(request.rowBuffer);
  request.rowBuffer = nullptr;
  request.rowBufferSize = 0;
  return status;
}

int32_t AppendTiffImage(intptr_t fileHandle, ImageDoc* document, int32_t row, uint32_t* appendPosition) {
  ExportRequest request;
  request.mode = kExportAppend;
  request.formatIndex = uint32_t(row);
  request.fileHandle = fileHandle;
  const int32_t status = row < 0 ? -1 : WriteImageThroughHandler(request, document);
  if (status == 0) *appendPosition = request.appendPosition;
  return status;
}

bool TiffWithoutCompression(ExportFormatInfo& info, const ImageDoc&) {
  info.compression = imaging::kTiffNone;
  return true;
}

bool TiffWithLzw(ExportFormatInfo& info, const ImageDoc&) {
  info.compression = imaging::kTiffLzw;
  return true;
}

}  // namespace lm::rasterport
