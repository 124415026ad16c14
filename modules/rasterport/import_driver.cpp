#include "import_driver.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "camera_data.h"
#include "coders/gif_image_suite.h"
#include "format_tables.h"
#include "gear_read.h"
#include "gif_screen.h"
#include "image_errors.h"
#include "imaging/imaging.h"
#include "rasterport_ids.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/status_service.h"
#include "sdk/suite_broker.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"
#include "tga_fault.h"
#include "working_memory.h"

namespace lm::rasterport {
namespace {

constexpr uint32_t kGemFormat = 13;
constexpr uint32_t kGifFormat = 14;
constexpr uint32_t kJpegFormat = 21;
constexpr uint32_t kMacPaintFormat = 24;
constexpr uint32_t kTargaFormat = 39;
constexpr uint32_t kImportDriverTiffFormat = 40;
constexpr int32_t kOpenForImport = 133;
constexpr Fixed kMaxResolution = 2400 << 16;
constexpr uint32_t kMacPaintMaxLength = 53073;
constexpr int32_t kMacPaintRows = 720, kMacPaintColumns = 576, kMacPaintRowBytes = 72;

bool FilePath(FileSpec file, char* path, int32_t size) {
  return Services().fileSystem->GetFileSpecPath(file, path, size) == 0;
}

void BuildReadingText(const ImportRequest& request, char* text, size_t size) {
  char name[260] = {};
  Services().fileSystem->GetFileSpecDisplayName(request.file, name, sizeof name);
  if (request.imageCount <= 1) {
    std::snprintf(text, size, ToolString().FromResource(kStrReading).Text(), name);
  } else {
    std::snprintf(text, size, ToolString().FromResource(kStrReadingImage).Text(), name, int(request.currentImage),
                  int(request.imageCount));
  }
}

// The format that nothing here reads, by its name, as the failure's detail.
void NameFormat(int32_t format) {
  const int32_t row = FindAcquireRowByFormat(uint32_t(format & 0xFF));
  if (row < 0) return;
  const std::string name = FormatName(AcquireFormatTable[row]);
  // What the library said of the file (its samples' depth) follows the name.
  if (!name.empty()) AddErrorDetail(name);
}

// The GEM header must be version 1 with 8 or 9 words, and one plane.
int32_t PrepareGemImport(ImportRequest& request) {
  const HostProcs& host = Host();
  InputPipe* pipe = nullptr;
  if (host.OpenFileInputPipe(request.file, &pipe) != 0) return -1;
  host.SetInputPipeByteOrder(pipe, kPipeBigEndian);
  uint16_t words[9] = {};
  int16_t status = 0;
  for (int i = 0; i < 8 && status == 0; ++i) status = host.ReadPipeShort(pipe, &words[i]);
  const bool known = status == 0 && words[0] == 1 && (words[1] == 8 || words[1] == 9);
  if (known && words[1] == 9) status = host.ReadPipeShort(pipe, &words[8]);
  host.CloseInputPipe(pipe);
  if (!known || status != 0) return -1;
  const uint16_t planes = words[1] == 9 ? words[8] : words[2];
  if (planes > 1) {
    host.ShowErrorAlert(-1, ToolString().FromResource(kStrOpenTheFile), ToolString().FromResource(kStrUnsupportedMode));
    return kStatusCancelled;
  }
  return 0;
}

int32_t PackBitsRow(const uint8_t*& source, const uint8_t* end, uint8_t* row, int32_t count) {
  int32_t written = 0;
  while (written < count) {
    if (source >= end) return -1;
    const int8_t control = int8_t(*source++);
    if (control >= 0) {
      const int32_t n = std::min<int32_t>(control + 1, count - written);
      if (end - source < control + 1) return -1;
      std::memcpy(row + written, source, size_t(n));
      source += control + 1;
      written += n;
    } else if (control != -128) {
      if (source >= end) return -1;
      const int32_t n = std::min<int32_t>(1 - control, count - written);
      std::memset(row + written, *source++, size_t(n));
      written += n;
    }
  }
  return 0;
}

int32_t ReadMacPaint(ImportImageRecord& record, ImportRequest& request) {
  const HostProcs& host = Host();
  FileSystemService& files = *Services().fileSystem;
  int32_t length = 0;
  if (files.GetFileLength(request.fileRef, &length) != 0 || length < 512 || uint32_t(length) >= kMacPaintMaxLength) {
    return -1;
  }
  auto bytes = std::make_unique<uint8_t[]>(size_t(length) + kMacPaintColumns);
  int32_t count = length;
  files.SetFilePosition(request.fileRef, kFileFromStart, 0, nullptr);
  if (files.ReadFile(request.fileRef, &count, bytes.get()) != 0 || count != length || bytes[0] != 0) return -1;
  ImageDoc* document = nullptr;
  if (int32_t e = request.imageDocService->NewImageDoc(kModeBitmap, kMacPaintRows, kMacPaintColumns, &document))
    return e;
  request.document = document;
  Channel* channel = nullptr;
  request.imageDocService->GetImageChannel(document, 0, &channel);
  const uint8_t* source = bytes.get() + 512;
  const uint8_t* end = bytes.get() + length;
  uint8_t row[kMacPaintRowBytes];
  for (int32_t r = 0; r < kMacPaintRows; ++r) {
    if (PackBitsRow(source, end, row, kMacPaintRowBytes) != 0) return -1;
    const Rect32 rect{r, 0, r + 1, kMacPaintColumns};
    if (int32_t e = request.channelService->WriteBitmapRect(channel, &rect, row, kMacPaintRowBytes, 0)) return e;
  }
  (void)host;
  record.imageMode = kModeBitmap;
  record.horizontalResolution = record.verticalResolution = IntToFixed(72);
  record.depth = 1;
  record.planes = 1;
  record.rect[0] = 0, record.rect[1] = 0, record.rect[2] = kMacPaintRows, record.rect[3] = kMacPaintColumns;
  record.loPlane = record.hiPlane = 1;
  record.height = kMacPaintRows;
  record.width = kMacPaintColumns;
  request.pieceHeight = kMacPaintRows;
  request.pieceWidth = kMacPaintColumns;
  return 0;
}

int32_t LoadImageTiles(GearReadContext& context, ImportRequest& request) {
  uint32_t across = 0, down = 0;
  imaging::CountTiles(request.fileHandle, request.fileOffset, request.currentImage, &across, &down);
  int32_t errors = 0;
  if (across != 0 && down != 0) {
    request.tiled = 1;
    request.tileCount = across * down;
    request.tileTop = 0;
    uint32_t tile = 1;
    for (uint32_t y = 0; y < down && errors == 0; ++y) {
      request.tileLeft = 0;
      for (uint32_t x = 0; x < across && errors == 0; ++x, ++tile) {
        context.rowsDelivered = 0;
        errors = imaging::LoadWithCallbacks(request.fileHandle, request.fileOffset, request.currentImage, tile,
                                            &ImportImageRow, &BeginImportImage, &context);
        if (context.rowBuffer != nullptr) {
          Host().FreeMemBlock(context.rowBuffer);
          context.rowBuffer = nullptr;
        }
        request.tileLeft += request.pieceWidth;
      }
      request.tileTop += request.pieceHeight;
    }
  } else {
    request.tiled = 0;
    errors = imaging::LoadWithCallbacks(request.fileHandle, request.fileOffset, request.currentImage, 0,
                                        &ImportImageRow, &BeginImportImage, &context);
  }
  return LibraryErrorToStatus(errors);
}

int32_t ReadWithLibrary(ImportImageRecord& record, ImportRequest& request) {
  GearReadContext context;
  context.record = &record;
  context.request = &request;
  const FormatRow& row = AcquireFormatTable[request.formatIndex];
  int32_t status = row.formatCode == kMacPaintFormat ? ReadMacPaint(record, request) : LoadImageTiles(context, request);
  if (status == 0) ReadCameraData(row.formatCode, request);
  if (status == 0 && (row.formatCode == kGifFormat || row.formatCode == kTargaFormat)) {
    record.horizontalResolution = record.verticalResolution = IntToFixed(Host().GetScreenResolution());
  }
  if (context.rowBuffer != nullptr) Host().FreeMemBlock(context.rowBuffer);
  if (status == -3) status = 0;
  if (status == -18) status = kStatusCancelled;
  record.data = nullptr;
  return status;
}

// The GIF frame's transparent colour as a mask, and the frame laid on its screen.
int32_t FinishGifImport(ImportRequest& request) {
  HeldSuite<GifImageSuite> gif(kGifImageSuiteName, kGifImageSuiteVersion);
  if (gif.get() == nullptr) return gif.status();
  char path[1024];
  if (!FilePath(request.file, path, sizeof path)) return -1;
  const GifFrameOptions options{kGifFrameNoData, request.currentImage, request.currentImage, 1};
  GifImage* image = nullptr;
  int32_t status = gif.get()->GetFrameImage(path, &options, &image);
  GifFrameInfo frame{};
  if (status == 0) status = gif.get()->GetFrameInfo(image, 1, &frame);
  if (status == 0) {
    request.verticalOffset = IntToFixed(frame.top);
    request.horizontalOffset = IntToFixed(frame.left);
  }
  if (status == 0 && (frame.controlFlags & kGifControlTransparent) && request.document != nullptr) {
    ImageDoc& document = *request.document;
    if (document.mode == kModeBitmap) {
      document.imageFlags |= kImageHasTransparency;
    } else if (document.mode == kModeGray || document.mode == kModeIndexed) {
      ChannelService& channels = *request.channelService;
      Channel* mask = nullptr;
      status = channels.NewChannel(document.height, document.width, 8, &mask);
      std::unique_ptr<uint8_t[]> line(new uint8_t[size_t(document.width)]);
      for (int32_t r = 0; r < document.height && status == 0; ++r) {
        const Rect32 rect{r, 0, r + 1, document.width};
        status = channels.ReadChannelRect(document.channels[0].channel, &rect, line.get(), document.width, 1);
        for (int32_t c = 0; c < document.width; ++c) line[c] = line[c] == frame.transparentIndex ? 0 : 255;
        if (status == 0) status = channels.WriteChannelRect(mask, &rect, line.get(), document.width, 1);
      }
      if (status != 0 && mask != nullptr) {
        channels.DisposeChannel(mask);
        mask = nullptr;
      }
      request.transparencyChannel = mask;
    }
  }
  // The first frame is the file's picture; later ones stand on their own, at their offsets.
  if (status == 0 && request.currentImage <= 1 && request.frameAlone == 0)
    status = PlaceGifFrameOnScreen(request, frame, gif.get()->GetWidth(image), gif.get()->GetHeight(image));
  if (image != nullptr) gif.get()->DisposeGifImage(image, 0);
  return status;
}

// The transparency the file stores beside its colours (an alpha channel, a
// PNG's tRNS, a TGA's or BMP's alpha bits), as the picture's mask.
int32_t FinishStoredTransparency(ImportRequest& request) {
  if (request.document == nullptr || request.document->mode == kModeBitmap) return 0;
  std::vector<uint8_t> alpha;
  imaging::LoadTransparency(request.fileHandle, request.fileOffset, request.currentImage, &alpha);
  const ImageDoc& document = *request.document;
  if (alpha.size() != size_t(document.width) * size_t(document.height)) return 0;
  ChannelService& channels = *request.channelService;
  Channel* mask = nullptr;
  if (int32_t e = channels.NewChannel(document.height, document.width, 8, &mask)) return e;
  const Rect32 all{0, 0, document.height, document.width};
  if (int32_t e = channels.WriteChannelRect(mask, &all, alpha.data(), document.width, 1)) {
    channels.DisposeChannel(mask);
    return e;
  }
  request.transparencyChannel = mask;
  return 0;
}

}  // namespace

int32_t InspectRasterFile(intptr_t fileHandle, int32_t* format, int32_t* width, int32_t* height) {
  int32_t compression = 0;
  imaging::FileInfo info{};
  const int32_t errors = imaging::InspectFile(fileHandle, 0, 1, format, &compression, &info);
  if (width) *width = info.width;
  if (height) *height = info.height;
  return LibraryErrorToStatus(errors);
}

int16_t GenericImportHandler(int16_t selector, ImportImageRecord* record, ImportRequest* request) {
  switch (selector) {
    case kSelectAbout:
    case kSelectContinue:
    case kSelectEnd: return 0;
    case kSelectStart: return int16_t(ReadWithLibrary(*record, *request));
    case kSelectFinish:
      return AcquireFormatTable[request->formatIndex].formatCode == kGifFormat
                 ? int16_t(FinishGifImport(*request))
                 : int16_t(FinishStoredTransparency(*request));
    case kSelectPrepare:
      record->availableMemory = 65536;
      return AcquireFormatTable[request->formatIndex].formatCode == kGemFormat ? int16_t(PrepareGemImport(*request))
                                                                               : 0;
    default: return kUnknownImportSelector;
  }
}

int32_t MakeImportDocument(ImportImageRecord& record, ImportRequest& request) {
  int16_t mode = record.imageMode == kModeDuotone ? int16_t(kModeGray) : record.imageMode;
  const bool accepted = (mode == kModeBitmap && record.depth == 1) ||
                        (record.depth == 8 && (mode == kModeGray || mode == kModeIndexed || mode == kModeRGB ||
                                               mode == kModeCMYK || mode == kModeMultichannel || mode == kModeLab));
  if (!accepted) return kStatusBadImage;
  if (record.height < 1 || record.height > kMostImageSide || record.width < 1 || record.width > kMostImageSide)
    return kStatusBadImage;
  auto resolutionOk = [](Fixed r) { return r >= kFixedOne && r <= kMaxResolution; };
  if (!resolutionOk(record.horizontalResolution) || !resolutionOk(record.verticalResolution)) return kStatusBadImage;
  const bool tiled = request.tiled != 0;
  const uint32_t rows = tiled ? request.fullHeight : uint32_t(record.height);
  const uint32_t columns = tiled ? request.fullWidth : uint32_t(record.width);
  if (rows < 1 || rows > kMostImageSide || columns < 1 || columns > kMostImageSide) return kStatusBadImage;
  ImageDoc* document = nullptr;
  if (int32_t e = request.imageDocService->NewImageDoc(mode, int32_t(rows), int32_t(columns), &document)) return e;
  int32_t status = 0;
  for (int32_t number = document->channelCount + 1; number <= record.planes && status == 0; ++number) {
    if (number > kMaxImageChannels) {
      status = kStatusBadImage;
      break;
    }
    Channel* channel = nullptr;
    status = request.channelService->NewChannel(int32_t(rows), int32_t(columns), record.depth, &channel);
    if (status != 0) break;
    ChannelEntry& entry = document->channels[number - 1];
    entry.channel = channel;
    entry.channelNumber = document->nextChannelNumber++;
    document->channelCount = int16_t(number);
  }
  if (status != 0) {
    request.imageDocService->DisposeImageDoc(document);
    return status;
  }
  request.document = document;
  request.pieceHeight = uint32_t(record.height);
  request.pieceWidth = uint32_t(record.width);
  return 0;
}

int16_t StoreImportRows(ImportImageRecord* record, ImportRequest* request) {
  if (request->document == nullptr) {
    if (int32_t e = MakeImportDocument(*record, *request)) return int16_t(e);
  }
  const int16_t* r = record->rect;
  if (record->data == nullptr || r[1] >= r[3] || r[0] >= r[2]) return 0;
  ImageDoc& document = *request->document;
  const bool bits = document.mode == kModeBitmap;
  const int32_t tileTop = request->tiled ? int32_t(request->tileTop) : 0;
  const int32_t tileLeft = request->tiled ? int32_t(request->tileLeft) : 0;
  for (int16_t p = record->loPlane; p <= record->hiPlane; ++p) {
    Channel* channel = nullptr;
    if (int32_t e = request->imageDocService->GetImageChannel(&document, record->planeMap[p], &channel))
      return int16_t(e);
    int32_t status = 0;
    if (!bits) {
      Rect32 clipped{std::max<int32_t>(r[0], 0), std::max<int32_t>(r[1], 0), std::min<int32_t>(r[2], record->height),
                     std::min<int32_t>(r[3], record->width)};
      if (clipped.top >= clipped.bottom || clipped.left >= clipped.right) continue;
      const uint8_t* source = record->data + (clipped.top - r[0]) * record->rowBytes +
                              (clipped.left - r[1]) * record->colBytes + (p - record->loPlane) * record->planeBytes;
      Rect32 target{clipped.top + tileTop, clipped.left + tileLeft, clipped.bottom + tileTop, clipped.right + tileLeft};
      // A tile may reach past the image's edge: the document keeps only its part.
      target.bottom = std::min(target.bottom, document.height);
      target.right = std::min(target.right, document.width);
      if (target.top >= target.bottom || target.left >= target.right) continue;
      status = request->channelService->WriteChannelRect(channel, &target, source, record->rowBytes, record->colBytes);
    } else {
      Rect32 target{r[0] + tileTop, r[1] + tileLeft, r[2] + tileTop, r[3] + tileLeft};
      target.bottom = std::min(target.bottom, document.height);
      target.right = std::min(target.right, document.width);
      if (target.top >= target.bottom || target.left >= target.right) continue;
      status = request->channelService->WriteBitmapRect(channel, &target, record->data, record->rowBytes,
                                                        target.left - tileLeft);
    }
    if (status != 0) return int16_t(status);
  }
  return 0;
}

int32_t ReadImageThroughHandler(ImportRequest& request) {
  const FormatRow& row = AcquireFormatTable[request.formatIndex];
  HeldSuite<ProgressSuite> progress("QZ Progress Suite", 1);
  if (progress.get() == nullptr) return progress.status();
  if (row.handler == nullptr) return -1;
  // The images of one file count together against the working memory.
  if (request.currentImage <= request.firstImage) StartWorkingMemory();
  char text[512];
  BuildReadingText(request, text, sizeof text);
  StatusService& status = *Services().status;
  if (request.imageCount > 0 && request.currentImage == request.firstImage) {
    status.BeginProgressText(text);
  } else {
    status.SetProgressText(text);
  }
  request.imageDocService = Services().imageDoc;
  request.channelService = Services().channel;
  request.progressSuite = progress.get();
  request.rowSink = &StoreImportRows;
  request.pieceHeight = request.pieceWidth = 0;
  request.document = nullptr;
  auto record = std::make_unique<ImportImageRecord>();
  FilePath(request.file, record->fileName, sizeof record->fileName);
  int32_t result = row.handler(kSelectPrepare, record.get(), &request);
  if (result == 0) result = row.handler(kSelectStart, record.get(), &request);
  const bool selectOnly = row.commandId == kTwainSelectCommand;
  if (result == 0 && !selectOnly) {
    if (request.document == nullptr) result = MakeImportDocument(*record, request);
    while (result == 0 && record->data != nullptr) {
      result = StoreImportRows(record.get(), &request);
      if (result == 0) result = row.handler(kSelectContinue, record.get(), &request);
    }
    if (result == 0) row.handler(kSelectFinish, record.get(), &request);
  }
  if (result == 0 && !selectOnly && request.document != nullptr) {
    ImageDoc& document = *request.document;
    if (record->imageMode == kModeIndexed) {
      uint8_t table[kColorTableSize];
      std::memcpy(table, record->redTable, 256);
      std::memcpy(table + 256, record->greenTable, 256);
      std::memcpy(table + 512, record->blueTable, 256);
      result = request.imageDocService->SetColorTable(&document, table);
    }
    document.depth = record->depth;
    document.horizontalResolution = document.resolution = record->horizontalResolution;
    document.verticalResolution = record->verticalResolution;
  }
  if (result != 0 && request.document != nullptr) {
    request.imageDocService->DisposeImageDoc(request.document);
    request.document = nullptr;
  }
  if (result != 0 && request.transparencyChannel != nullptr) {
    request.channelService->DisposeChannel(request.transparencyChannel);
    request.transparencyChannel = nullptr;
  }
  if (result != 0 || (request.imageCount > 0 && request.currentImage == request.lastImage)) progress.get()->End();
  return result;
}

int32_t ReadRequestedImage(ImportRequest& request, int32_t* format) {
  FileSystemService& files = *Services().fileSystem;
  const FormatRow& row = AcquireFormatTable[request.formatIndex];
  FileRef file = 0;
  if (int32_t e = files.OpenFile(request.file, kOpenForImport, &file)) return e;
  const intptr_t handle = files.GetNativeFileHandle(file);
  *format = int32_t(row.formatCode);
  int32_t status = 0;
  if (row.formatCode != 0 && row.formatCode != kMacPaintFormat) {
    int32_t width = 0, height = 0;
    status = InspectRasterFile(handle, format, &width, &height);
    if (status == 0 && *format == int32_t(kImportDriverTiffFormat)) {
      int32_t compression = 0;
      imaging::FileInfo info{};
      if (imaging::InspectFile(handle, 0, request.currentImage, format, &compression, &info) != 0) {
        status = kStatusLibraryFailure;
      } else {
        request.fullHeight = uint32_t(info.height);
        request.fullWidth = uint32_t(info.width);
      }
    }
  }
  // A TGA file nothing here recognises has a damaged header: the fault is
  // named. Any other such file is named by the format it was opened as.
  if (status == kStatusFormatNotSupported && row.formatCode == kTargaFormat) {
    uint8_t header[18] = {};
    const ssize_t got = ::pread(int(handle), header, sizeof header, 0);
    const std::string fault = TgaHeaderFault(header, got > 0 ? size_t(got) : 0);
    if (!fault.empty()) {
      status = kStatusCorrupt;
      SetErrorDetail(fault);
    }
  }
  if (status == kStatusFormatNotSupported) NameFormat((*format & 0xFF) != 0 ? *format : int32_t(row.formatCode));
  if (status == 0 && row.formatCode != kMacPaintFormat && uint32_t(*format & 0xFF) != row.formatCode)
    status = kStatusFormatMismatch;
  if (status == 0) {
    request.fileHandle = handle;
    request.fileRef = file;
    status = ReadImageThroughHandler(request);
  }
  files.CloseFile(file);
  return status;
}

}  // namespace lm::rasterport
