// Inspection, and decoding and encoding through the caller's callbacks.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "error_list_internal.h"
#include "raster.h"

namespace imaging {
namespace {

using detail::ByteView;

int32_t Describe(FileHandle file, uint32_t offset, uint32_t image, int32_t* format, detail::Description* out) {
  std::vector<uint8_t> bytes;
  if (detail::ReadFileFrom(file, offset, &bytes) != 0) return 1;
  const ByteView data{bytes.data(), bytes.size()};
  const int32_t code = detail::DetectFormat(data);
  if (format != nullptr) *format = code;
  const detail::Codec* codec = detail::FindCodec(code);
  if (codec == nullptr || codec->describe == nullptr) return IMAGING_FAIL(kErrFormatNotSupported);
  return codec->describe(data, image == 0 ? 1 : image, out);
}

// Writes all of `bytes` at the handle's position.
int32_t WriteAll(FileHandle file, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(int(file), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return IMAGING_FAIL(kErrFileWrite);
    done += size_t(n);
  }
  return 0;
}

std::map<int32_t, int32_t>& Options() {
  static std::map<int32_t, int32_t> options;
  return options;
}
int32_t heldSetting = 0;

}  // namespace

int32_t InspectFile(FileHandle file, uint32_t fileOffset, uint32_t imageNumber, int32_t* format, int32_t* compression,
                    FileInfo* info) {
  ErrorClear();
  detail::Description d;
  if (format != nullptr) *format = kFormatUnknown;
  Describe(file, fileOffset, imageNumber, format, &d);
  if (compression != nullptr) *compression = d.compression;
  if (info != nullptr) *info = FileInfo{d.bitsPerPixel, d.width, d.height, d.compression};
  return detail::Finish();
}

int32_t CountImages(FileHandle file, uint32_t fileOffset, uint32_t* count) {
  ErrorClear();
  detail::Description d;
  d.imageCount = 0;
  Describe(file, fileOffset, 1, nullptr, &d);
  if (count != nullptr) *count = ErrorCount() == 0 ? d.imageCount : 0;
  return detail::Finish();
}

int32_t CountTiles(FileHandle file, uint32_t fileOffset, uint32_t imageNumber, uint32_t* across, uint32_t* down) {
  ErrorClear();
  detail::Description d;
  Describe(file, fileOffset, imageNumber, nullptr, &d);
  if (across != nullptr) *across = d.tilesAcross;
  if (down != nullptr) *down = d.tilesDown;
  return detail::Finish();
}

int32_t LoadWithCallbacks(FileHandle file, uint32_t fileOffset, uint32_t imageNumber, uint32_t tileNumber,
                          RowCallback row, BeginCallback begin, void* context) {
  ErrorClear();
  if (row == nullptr || begin == nullptr) return IMAGING_FAIL(kErrBadArgument), detail::Finish();
  std::vector<uint8_t> bytes;
  if (detail::ReadFileFrom(file, fileOffset, &bytes) != 0) return detail::Finish();
  detail::Raster raster;
  if (detail::DecodeAny(ByteView{bytes.data(), bytes.size()}, imageNumber, tileNumber, &raster, nullptr) != 0)
    return detail::Finish();
  bytes.clear();
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = raster.width;
  header.biHeight = raster.height;
  header.biPlanes = 1;
  header.biBitCount = uint16_t(raster.bitCount);
  header.biXPelsPerMeter = raster.xPelsPerMeter;
  header.biYPelsPerMeter = raster.yPelsPerMeter;
  RGBQUAD palette[256] = {};
  if (raster.bitCount <= 8) {
    const size_t n = size_t(1) << raster.bitCount;
    for (size_t i = 0; i < n && i < raster.palette.size(); ++i) palette[i] = raster.palette[i];
    header.biClrUsed = uint32_t(n);
  }
  int32_t before = ErrorCount();
  if (const int32_t e = begin(context, &header, palette)) return detail::CallbackFailed(e, before), detail::Finish();
  for (int32_t y = 0; y < raster.height; ++y) {
    before = ErrorCount();
    if (const int32_t e = row(context, raster.Row(y), y, 0)) return detail::CallbackFailed(e, before), detail::Finish();
  }
  return detail::Finish();
}

int32_t SaveWithCallbacks(FileHandle file, int32_t fromStart, int32_t, uint32_t formatWord, RowCallback row,
                          BeginCallback begin, void* context) {
  ErrorClear();
  if (row == nullptr || begin == nullptr) return IMAGING_FAIL(kErrBadArgument), detail::Finish();
  const auto format = int32_t(formatWord & 0xFFFF);
  const uint32_t compression = formatWord >> 16;
  const detail::Codec* codec = detail::FindCodec(format);
  if (codec == nullptr || codec->encode == nullptr) return IMAGING_FAIL(kErrFormatNotSupported), detail::Finish();
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  RGBQUAD palette[256] = {};
  int32_t before = ErrorCount();
  if (const int32_t e = begin(context, &header, palette)) return detail::CallbackFailed(e, before), detail::Finish();
  const int32_t bits = header.biBitCount;
  if (bits != 1 && bits != 8 && bits != 24) return IMAGING_FAIL(kErrDepthNotSupported), detail::Finish();
  detail::Raster raster;
  const int64_t height = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
  if (detail::Allocate(&raster, header.biWidth, height, bits) != 0) return detail::Finish();
  raster.xPelsPerMeter = header.biXPelsPerMeter;
  raster.yPelsPerMeter = header.biYPelsPerMeter;
  if (bits <= 8) {
    const size_t n = size_t(1) << bits;
    const size_t used = header.biClrUsed == 0 || header.biClrUsed > n ? n : header.biClrUsed;
    raster.palette.assign(palette, palette + n);
    for (size_t i = used; i < n; ++i) raster.palette[i] = RGBQUAD{0, 0, 0, 0};
  }
  for (int32_t y = 0; y < raster.height; ++y) {
    before = ErrorCount();
    if (const int32_t e = row(context, raster.Row(y), y, 0)) return detail::CallbackFailed(e, before), detail::Finish();
  }
  std::vector<uint8_t> encoded;
  if (codec->encode(raster, compression, &encoded) != 0) return detail::Finish();
  if (fromStart != 0) {
    if (::lseek(int(file), 0, SEEK_SET) != 0 || ::ftruncate(int(file), 0) != 0)
      return IMAGING_FAIL(kErrFileWrite), detail::Finish();
  }
  WriteAll(file, encoded);
  return detail::Finish();
}

int32_t SetSaveOption(int32_t id, int32_t value) {
  ErrorClear();
  Options()[id] = value;
  return 0;
}

int32_t SaveOption(int32_t id) {
  const auto it = Options().find(id);
  return it != Options().end() ? it->second : 0;
}

int32_t ResetSaveSetting(int32_t, int32_t, int32_t) {
  ErrorClear();
  heldSetting = 0;
  return 0;
}

int32_t PutSaveSetting(int32_t value) {
  ErrorClear();
  heldSetting = value;
  return 0;
}

int32_t SaveSetting() { return heldSetting; }

}  // namespace imaging
