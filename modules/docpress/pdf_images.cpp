#include "pdf_images.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "exportkit/errors.h"
#include "pdf/pdf_content.h"
#include "pdf/pdf_errors.h"
#include "pdf/pdf_page.h"

namespace lm::docpress {

namespace {

constexpr uint32_t kOpDrawXObject = 512;
constexpr int32_t kLastHostMode = 11;

// Samples up to this size are copied out whole; larger ones are read as
// their stream is written.
constexpr size_t kCopiedSamples = size_t(1) << 20;

// Channels of a mode an XObject takes the pixels of.
int32_t SampleChannels(int32_t mode) { return mode == kPdfImageRgb ? 3 : mode == kPdfImageCmyk ? 4 : 1; }

}  // namespace

std::array<int32_t, exportkit::kImageSettingWords> PdfJpegSettings(int32_t quality) {
  std::array<int32_t, exportkit::kImageSettingWords> words{};
  words[0] = 1;
  words[1] = 0x10262000;
  words[2] = quality;
  words[6] = quality > 89 ? 1 : 0;
  return words;
}

const char* PdfPixelMapFault(const PixelMapRecord& map) {
  const int64_t width = int64_t(map.right) - map.left, height = int64_t(map.bottom) - map.top;
  if (map.mode < 0 || map.mode > kLastHostMode) return "unknown image mode";
  if (width < 1 || height < 1) return "empty image";
  if (map.baseAddr == nullptr) return "image without pixels";
  if (map.mode == kPdfImageBitmap) return map.rowBytes >= (width + 7) / 8 ? nullptr : "row bytes too short";
  if (map.pixelStep < 1 || map.planeStep < 1) return "bad pixel step";
  const int64_t channels = exportkit::ImageModeChannels(map.mode);
  if (map.planeStep < 2) {
    // Interleaved: a row holds every channel of its last pixel.
    return map.rowBytes >= (width - 1) * map.pixelStep + channels ? nullptr : "row bytes too short";
  }
  // Planar: each plane holds every row.
  if (map.rowBytes < (width - 1) * map.pixelStep + 1) return "row bytes too short";
  return map.planeStep >= int64_t(map.rowBytes) * height ? nullptr : "planes too short";
}

std::array<double, 6> PdfImageMatrix(int32_t width, int32_t height, double left, double top, const Matrix* t) {
  // The unit square's (u, v) is pixel (left + u w, top + (1 - v) h).
  const double w = width, h = height;
  if (t == nullptr) return {w, 0, 0, -h, left, top + h};
  const double* m = t->m;
  // "+ 0.0" writes a zero as 0, never -0.
  return {m[0] * w + 0.0,
          m[1] * w + 0.0,
          -m[3] * h + 0.0,
          -m[4] * h + 0.0,
          m[0] * left + m[3] * (top + h) + m[6],
          m[1] * left + m[4] * (top + h) + m[7]};
}

void PdfPicture::Prepare(const PdfImageOptions& options) {
  const int32_t mode = descriptor_.mode;
  if (mode != kPdfImageGrey && options.conversionTarget != 0)
    ConvertMode(options.conversionTarget == 2 ? kPdfImageCmyk : kPdfImageRgb);
  if (descriptor_.mode != kPdfImageBitmap && descriptor_.mode != kPdfImageGrey && descriptor_.mode != kPdfImageRgb &&
      descriptor_.mode != kPdfImageCmyk)
    ConvertMode(kPdfImageRgb);
  if (options.jpegQuality != 0 && descriptor_.mode != kPdfImageBitmap) {
    const auto settings = PdfJpegSettings(options.jpegQuality);
    EncodeToMemory(settings.data());
  }
}

bool PdfPicture::Samples(PdfImageData* data) {
  const int32_t mode = descriptor_.mode;
  data->width = width_;
  data->height = height_;
  data->mode = mode;
  data->jpeg = encoded_ != 0;
  const uint8_t* pixels = LockPixels();
  if (pixels == nullptr) return false;
  if (data->jpeg) {
    data->bytes.assign(reinterpret_cast<const char*>(pixels), byteSize_);
    UnlockPixels();
    return true;
  }
  const size_t row = PdfImageRowBytes(mode, width_);
  if (row == 0) {
    UnlockPixels();
    exportkit::PushError(kPdfErrBadOperands, "image mode");
    return false;
  }
  const auto rows = static_cast<size_t>(height_);
  const int32_t step = std::max(descriptor_.pixelStep, 1);
  const int32_t plane = descriptor_.planeStep > 1 ? descriptor_.planeStep : 1;
  auto sample = [&](size_t y, size_t x, int32_t c) {
    return pixels[y * size_t(descriptor_.rowBytes) + x * size_t(step) + size_t(c) * size_t(plane)];
  };
  bool twoLevels = mode == kPdfImageGrey;
  for (size_t y = 0; twoLevels && y < rows; ++y)
    for (size_t x = 0; twoLevels && x < size_t(width_); ++x) twoLevels = sample(y, x, 0) == 0 || sample(y, x, 0) == 255;
  std::string& out = data->bytes;
  if (mode == kPdfImageBitmap || twoLevels) {
    // A set bit is white in the XObject; the host's bitmaps set black.
    data->mode = kPdfImageBitmap;
    const size_t packed = PdfImageRowBytes(kPdfImageBitmap, width_);
    out.assign(packed * rows, '\0');
    for (size_t y = 0; y < rows; ++y) {
      auto* to = reinterpret_cast<uint8_t*>(out.data()) + y * packed;
      if (mode == kPdfImageBitmap) {
        const uint8_t* from = pixels + y * size_t(descriptor_.rowBytes);
        for (size_t i = 0; i < packed; ++i) to[i] = uint8_t(~from[i]);
      } else {
        for (size_t x = 0; x < size_t(width_); ++x)
          if (sample(y, x, 0) == 255) to[x / 8] |= uint8_t(0x80u >> (x % 8));
      }
    }
    UnlockPixels();
    return true;
  }
  const int32_t channels = SampleChannels(mode);
  const size_t width = size_t(width_);
  // One packed row of the samples (the host keeps 255 - ink in a CMYK byte).
  const size_t rowBytes = size_t(descriptor_.rowBytes), pixelStep = size_t(step), planeStep = size_t(plane);
  // Copies of what it reads: it outlives this call when the rows are read later.
  // Rows whose samples lie packed already are copied whole.
  const bool packed = mode != kPdfImageCmyk && pixelStep == size_t(channels) && (channels == 1 || planeStep == 1);
  auto pack = [=](size_t y, uint8_t* to) {
    if (packed) {
      std::memcpy(to, pixels + y * rowBytes, width * size_t(channels));
      return;
    }
    for (size_t x = 0; x < width; ++x)
      for (int32_t c = 0; c < channels; ++c) {
        const uint8_t v = pixels[y * rowBytes + x * pixelStep + size_t(c) * planeStep];
        *to++ = mode == kPdfImageCmyk ? uint8_t(255 - v) : v;
      }
  };
  if (row * rows < kCopiedSamples) {
    out.resize(row * rows);
    for (size_t y = 0; y < rows; ++y) pack(y, reinterpret_cast<uint8_t*>(out.data()) + y * row);
    UnlockPixels();
    return true;
  }
  // A large picture's rows are packed as the stream is written, a row at a
  // time, while its pixels stay locked.
  struct Rows {
    PdfPicture* picture;
    std::string row;
    size_t next = 0, at = 0;
    ~Rows() { picture->UnlockPixels(); }
  };
  // Made in place: a temporary moved in would unlock the pixels as it goes.
  auto state = std::make_shared<Rows>(this, std::string(row, '\0'));
  state->at = row;
  data->readSize = row * rows;
  data->read = [state, pack, rows](void* buffer, size_t size) {
    auto* to = static_cast<uint8_t*>(buffer);
    size_t given = 0;
    while (given < size) {
      if (state->at == state->row.size()) {
        if (state->next == rows) break;
        // A whole row that fits goes straight where it is asked for.
        if (size - given >= state->row.size()) {
          pack(state->next++, to + given);
          given += state->row.size();
          continue;
        }
        pack(state->next++, reinterpret_cast<uint8_t*>(state->row.data()));
        state->at = 0;
      }
      const size_t n = std::min(size - given, state->row.size() - state->at);
      std::memcpy(to + given, state->row.data() + state->at, n);
      given += n;
      state->at += n;
    }
    return given;
  };
  return true;
}

PdfImageKey PdfPicture::Key() const {
  const exportkit::CachedImage* twin = exportkit::GetCachedImage(*this);
  if (twin == nullptr || twin->ownerData == 0) return {};
  return PdfImageKey{twin->ownerTag, twin->ownerData, twin->mode};
}

void PdfPicture::Remember(const PdfImageKey& key) {
  CacheImage();
  SetOwner(key.name);
  SetOwnerData(key.number);
}

int32_t PdfPlacePicture(PdfPicture& picture, const std::array<double, 6>& matrix, const PdfImageOptions& options,
                        PdfPageNode& page, PdfContentWriter& writer) {
  PdfImageKey key = picture.Key();
  const bool known = key.number != 0;
  // A twin's XObject is written already: its pixels need no preparing.
  if (!known) picture.Prepare(options);
  PdfReference* reference = page.AddImageResource(
      key, [&picture](PdfImageData* data) { return picture.Samples(data); }, options.ascii);
  if (reference == nullptr) return 0;
  if (!known) picture.Remember(key);
  PdfOperandValues name;
  name.kind = 1;
  name.integers[0] = static_cast<int32_t>(key.name);
  const auto& m = matrix;
  const int32_t pushed = writer.PushMatrix(m[0], m[1], m[2], m[3], m[4], m[5]);
  const int32_t drawn = pushed != 0 && writer.Write(kOpDrawXObject, &name) != 0;
  const int32_t popped = writer.PopMatrix();
  return pushed != 0 && drawn != 0 && popped != 0 ? 1 : 0;
}

}  // namespace lm::docpress
