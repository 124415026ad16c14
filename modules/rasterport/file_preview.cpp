#include "file_preview.h"

#include <cmath>

#include "coders/tiff_reader.h"
#include "format_tables.h"
#include "image_errors.h"
#include "image_limits.h"
#include "imaging/imaging.h"
#include "import_records.h"
#include "platform/gdi.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"
#include "tiff_channels.h"

namespace lm::rasterport {
namespace {

constexpr uint32_t kTiffRowStandIn = 1000, kIffRowStandIn = 1001;
constexpr int32_t kPreviewTiffFormat = 40, kPreviewIffFormat = 18;
// Formats previewed though no import row names them.
constexpr int32_t kUnlistedFormats[] = {17, 26};

// Draws the loaded image into the request's rectangle; nothing when a
// device context, bitmap or the image's rectangle cannot be had.
void DrawFitted(imaging::ImageHandle image, void* context, const int16_t rect[4], bool enlarge) {
  using namespace platform;
  HDC target = static_cast<HDC>(context);
  const int32_t width = rect[3] - rect[1], height = rect[2] - rect[0];
  if (target == nullptr || width <= 0 || height <= 0) return;
  HDC memory = CreateCompatibleDC(target);
  if (memory == nullptr) return;
  HBITMAP bitmap = nullptr;
  RECT bounds{};
  if (imaging::CreateDeviceBitmap(image, width, height, &bitmap, 0) == 0 &&
      imaging::GetImageRect(image, &bounds) == 0 && bitmap != nullptr) {
    const PreviewPlace place = FitPreview(bounds.right - bounds.left, bounds.bottom - bounds.top, rect, enlarge);
    HGDIOBJ old = SelectObject(memory, bitmap);
    const int32_t x = place.x - rect[1], y = place.y - rect[0];
    const RECT drawn{x, y, x + place.width, y + place.height};
    imaging::SetDrawRect(image, &drawn);
    imaging::DrawImage(image, memory);
    BitBlt(target, place.x, place.y, place.width, place.height, memory, x, y, SRCCOPY);
    SelectObject(memory, old);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  DeleteDC(memory);
}

bool KnownFormat(int32_t format) {
  if (format == 0) return false;
  if (FindAcquireRowByFormat(uint32_t(format)) >= 0) return true;
  for (int32_t unlisted : kUnlistedFormats)
    if (format == unlisted) return true;
  return false;
}

int32_t DrawFilePreview(FilePreviewRecord& record) {
  FileSystemService& files = *Services().fileSystem;
  char path[1024] = {};
  if (files.GetFileSpecPath(record.fileSpec, path, sizeof path) != 0) return kStatusLibraryFailure;
  FileRef file = 0;
  if (files.OpenFile(record.fileSpec, kOpenRead, &file) != 0) return kStatusLibraryFailure;
  int32_t format = 0, compression = 0;
  imaging::FileInfo info{};
  imaging::ErrorClear();
  const int32_t inspected = imaging::InspectFile(files.GetNativeFileHandle(file), 0, 1, &format, &compression, &info);
  bool refused = inspected != 0 || !KnownFormat(format);
  // A picture larger than the imaging layer decodes is not loaded at all.
  if (!refused && (info.width <= 0 || info.height <= 0 || info.width > kMostImageSide || info.height > kMostImageSide ||
                   uint64_t(info.width) * uint64_t(info.height) * 4 > kMostImageBytes))
    refused = true;
  if (!refused && format == kPreviewTiffFormat) {
    FileTiffSource source(file);
    TiffReader reader;
    reader.ReadDirectory(source, 1, 0);
    const TiffDirectory* first = reader.Directory(1);
    if (first != nullptr && (first->BitsPerSample() == 16 || first->BitsPerSample() == 0)) refused = true;
  }
  files.CloseFile(file);
  if (refused) return inspected != 0 ? LibraryErrorToStatus(inspected) : kStatusFormatNotSupported;
  imaging::ImageHandle image = 0;
  const int32_t errors = imaging::LoadFile(path, &image);
  if (errors == 0) DrawFitted(image, record.deviceContext, record.rect, false);
  if (image != 0) imaging::DeleteImage(image);
  return errors != 0 ? LibraryErrorToStatus(errors) : 0;
}

}  // namespace

PreviewPlace FitPreview(int32_t width, int32_t height, const int16_t rect[4], bool enlarge) {
  PreviewPlace place;
  const int32_t targetWidth = rect[3] - rect[1], targetHeight = rect[2] - rect[0];
  if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return place;
  const float sy = float(targetHeight) / float(height), sx = float(targetWidth) / float(width);
  const float smaller = std::min(sy, sx);
  const float scale = enlarge || smaller < 1.0f ? smaller : 1.0f;
  place.width = int32_t(float(width) * scale);
  place.height = int32_t(float(height) * scale);
  place.x = rect[1] + (targetWidth - place.width) / 2;
  place.y = rect[0] + (targetHeight - place.height) / 2;
  return place;
}

int32_t RunFilePreview(FilePreviewRecord& record) {
  int32_t row = int32_t(record.formatId);
  if (record.formatId == kTiffRowStandIn) row = FindAcquireRowByFormat(kPreviewTiffFormat);
  if (record.formatId == kIffRowStandIn) row = FindAcquireRowByFormat(kPreviewIffFormat);
  if (row < 0 || row >= kAcquireRowCount) return -1;
  record.formatId = uint32_t(row);
  return DrawFilePreview(record);
}

int32_t DrawImageThumbnail(DrawImageThumbnailRequest& request) {
  imaging::ImageHandle image = 0;
  imaging::ErrorClear();
  const int32_t errors = imaging::LoadFromMemory(request.data, request.size, request.imageNumber, 0, &image);
  if (errors == 0) DrawFitted(image, request.deviceContext, request.rect, true);
  if (image != 0) imaging::DeleteImage(image);
  return errors != 0 ? LibraryErrorToStatus(errors) : 0;
}

}  // namespace lm::rasterport
