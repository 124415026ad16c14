#include "twain_acquire.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "image_errors.h"
#include "imaging/imaging.h"
#include "imaging/twain.h"

namespace lm::rasterport {
namespace {

constexpr int32_t kTwainIdentityValue = 17;
constexpr char kTwainProductName[] = "Lumaro";

int16_t SelectTwainSource() {
  const int32_t errors = imaging::TwainSelectSource(nullptr, 0);
  return errors > 0 ? int16_t(LibraryErrorToStatus(errors)) : 0;
}

int16_t AcquireTwainImage(ImportImageRecord& record, ImportRequest& request) {
  imaging::ImageHandle image = 0;
  int32_t errors = imaging::TwainAcquire(nullptr, 1, &image);
  const platform::BITMAPINFOHEADER* dib = nullptr;
  uint32_t size = 0;
  if (errors == 0) errors = imaging::GetImageDib(image, &dib);
  if (errors == 0 && dib != nullptr && dib->biCompression == imaging::kPackedDib) {
    errors = imaging::ConvertToPlainDib(image);
    if (errors == 0) errors = imaging::GetImageDib(image, &dib);
  }
  if (errors == 0) errors = imaging::GetImageDibSize(image, &size);
  int16_t result = 0;
  if (errors != 0) {
    result = int16_t(LibraryErrorToStatus(errors));
  } else if (dib == nullptr) {
    result = int16_t(kStatusCorrupt);
  } else {
    result = DeliverDib(record, *dib, size, request);
  }
  if (image != 0) imaging::DeleteImage(image);
  record.data = nullptr;
  return result;
}

}  // namespace

int16_t DeliverDib(ImportImageRecord& record, const platform::BITMAPINFOHEADER& dib, uint32_t size,
                   ImportRequest& request) {
  const int32_t bits = dib.biBitCount;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24) return int16_t(kStatusDepthNotSupported);
  if (dib.biCompression != 0) return int16_t(kStatusCompressionNotSupported);
  // Sizes the import can make, checked before any row is touched.
  const int64_t width = dib.biWidth, height = std::llabs(int64_t(dib.biHeight));
  if (width <= 0 || height <= 0) return int16_t(kStatusCorrupt);
  if (width > kMostImageSide || height > kMostImageSide) return int16_t(kStatusTooLarge);
  const int64_t rowSize = ((width * bits + 31) & ~int64_t(31)) / 8;
  const int64_t paletteEntries = bits < 24 ? int64_t(1) << bits : 0;
  if (dib.biSize < sizeof dib || int64_t(dib.biSize) + paletteEntries * 4 + rowSize * height > int64_t(size))
    return int16_t(kStatusCorrupt);
  const bool bottomUp = dib.biHeight > 0;
  record.dirty = 0;
  record.depth = bits == 1 ? 1 : 8;
  if (bits <= 8) {
    record.planes = 1, record.planeBytes = 1, record.hiPlane = 0, record.colBytes = 1;
  } else {
    record.planes = 3, record.planeBytes = -1, record.hiPlane = 2, record.colBytes = 3;
  }
  record.loPlane = 0;
  record.rowBytes = int32_t(bottomUp ? -rowSize : rowSize);
  record.imageMode = bits == 1 ? 0 : bits <= 8 ? 2 : 3;
  record.width = int16_t(width);
  record.height = int16_t(height);
  if (dib.biXPelsPerMeter > 0 || dib.biYPelsPerMeter > 0) {
    record.horizontalResolution = Fixed(double(dib.biXPelsPerMeter) * 0.0254 * 65536.0);
    record.verticalResolution = Fixed(double(dib.biYPelsPerMeter) * 0.0254 * 65536.0);
  } else {
    record.horizontalResolution = record.verticalResolution = 0x480000;
  }
  const auto* header = reinterpret_cast<const uint8_t*>(&dib);
  const auto* palette = reinterpret_cast<const platform::RGBQUAD*>(header + dib.biSize);
  const int32_t entries = bits < 24 ? 1 << bits : 0;
  bool grey = entries > 2;
  for (int32_t i = 0; i < entries; ++i) {
    record.redTable[i] = palette[i].rgbRed;
    record.greenTable[i] = palette[i].rgbGreen;
    record.blueTable[i] = palette[i].rgbBlue;
    grey = grey && palette[i].rgbRed == i && palette[i].rgbGreen == i && palette[i].rgbBlue == i;
  }
  if (grey) record.imageMode = 1;
  record.rect[0] = 0, record.rect[1] = 0, record.rect[2] = int16_t(height), record.rect[3] = int16_t(width);
  // The top row, whichever way the rows are stored.
  const uint8_t* pixels = header + dib.biSize + size_t(entries) * sizeof(platform::RGBQUAD);
  const uint8_t* top = bottomUp ? pixels + (height - 1) * rowSize : pixels;
  if (bits == 24) top += 2;  // red first, with the planes running backwards
  record.data = top;
  if (bits == 1) {
    // Top row first, the host's set bits black.
    const bool invert = palette[0].rgbRed < 255;
    std::vector<uint8_t> rows(static_cast<size_t>(rowSize * height));
    for (int64_t r = 0; r < height; ++r) {
      const uint8_t* from = top + r * record.rowBytes;
      uint8_t* to = rows.data() + r * rowSize;
      for (int64_t k = 0; k < rowSize; ++k) to[k] = invert ? uint8_t(~from[k]) : from[k];
    }
    record.data = rows.data();
    record.rowBytes = int32_t(rowSize);
    return request.rowSink(&record, &request);
  }
  if (bits == 2 || bits == 4) {
    // One byte a pixel, a row at a time, in a buffer the row's width needs.
    std::vector<uint8_t> row(static_cast<size_t>(width));
    const int32_t step = record.rowBytes;
    record.rowBytes = int32_t(width);
    for (int64_t r = 0; r < height; ++r) {
      const uint8_t* from = top + r * step;
      for (int64_t x = 0; x < width; ++x)
        row[size_t(x)] = bits == 4 ? uint8_t((from[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15)
                                   : uint8_t((from[x / 4] >> (6 - 2 * (x % 4))) & 3);
      record.data = row.data();
      record.rect[0] = int16_t(r), record.rect[2] = int16_t(r + 1);
      if (int16_t e = request.rowSink(&record, &request)) return e;
    }
    return 0;
  }
  return request.rowSink(&record, &request);
}

int16_t TwainSelectSourceHandler(int16_t selector, ImportImageRecord*, ImportRequest*) {
  switch (selector) {
    case kSelectAbout:
    case kSelectContinue:
    case kSelectFinish:
    case kSelectEnd:
    case kSelectPrepare: return 0;
    case kSelectStart: return SelectTwainSource();
    default: return kUnknownImportSelector;
  }
}

int16_t TwainAcquireHandler(int16_t selector, ImportImageRecord* record, ImportRequest* request) {
  switch (selector) {
    case kSelectAbout:
    case kSelectContinue:
    case kSelectFinish:
    case kSelectEnd: return 0;
    case kSelectPrepare: imaging::TwainSetIdentity(kTwainIdentityValue, kTwainProductName); return 0;
    case kSelectStart: return AcquireTwainImage(*record, *request);
    default: return kUnknownImportSelector;
  }
}

}  // namespace lm::rasterport
