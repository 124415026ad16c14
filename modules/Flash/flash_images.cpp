#include "flash_images.h"

#include <zlib.h>

#include <cmath>
#include <cstring>

#include "exportkit/image_cache.h"
#include "flash_paths.h"
#include "sdk/image_records.h"
#include "swfkit/basic_records.h"
#include "swfkit/bitmaps.h"
#include "swfkit/display_tags.h"
#include "swfkit/movie.h"
#include "swfkit/shape_records.h"
#include "swfkit/shapes.h"

namespace lm::flash {
namespace {

using lm::exportkit::LmImage;

// The settings words the raster module's JPEG export reads after the kind
// and the tag: the record version, its date stamp, the quality, baseline.
constexpr int32_t kJpegRecordVersion = 1, kJpegRecordStamp = 0x10262000;

bool Sound(const PixelMapRecord& image, const uint8_t* colorTable) {
  const int64_t width = int64_t(image.right) - image.left, height = int64_t(image.bottom) - image.top;
  if (image.baseAddr == nullptr || width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  if (image.mode < 0 || image.mode >= kImageModeCount || image.mode == kModeBitmap) return false;
  if (image.mode == kModeIndexed && colorTable == nullptr) return false;
  const int64_t channels = lm::exportkit::ImageModeChannels(image.mode);
  if (image.pixelStep < 1 || image.planeStep < 1 || image.rowBytes < 1) return false;
  // A row holds its pixels; the pixels of one row do not run into the next
  // unless the channels are planes of their own.
  const int64_t lastInRow =
      (width - 1) * image.pixelStep + (image.planeStep < image.rowBytes ? (channels - 1) * image.planeStep : 0);
  return lastInRow < image.rowBytes;
}

lm::swf::SwfMatrix* PlacementMatrix(const Matrix* t) {
  if (t == nullptr) return nullptr;
  const double* m = t->m;
  if (m[0] == 1 && m[1] == 0 && m[3] == 0 && m[4] == 1 && m[6] == 0 && m[7] == 0) return nullptr;
  auto fixed = [](double v) { return static_cast<int32_t>(std::lround(v * 65536.0)); };
  const bool rotated = m[1] != 0 || m[3] != 0;
  return new lm::swf::SwfMatrix(1, fixed(m[0]), fixed(m[4]), rotated ? 1 : 0, fixed(m[1]), fixed(m[3]),
                                RoundTwips(m[6]), RoundTwips(m[7]));
}

}  // namespace

struct ImageList::Bitmap {
  int32_t width = 0, height = 0;
  bool jpeg = false;
  uint32_t quality = 0;
  uint16_t id = 0;
  // The JPEG bytes, which the tag refers to until the movie is written.
  std::vector<uint8_t> jpegBytes;
  // A JPEG picture's pixels, deflated fast: the proof that a picture of the
  // same key is the same picture.
  std::vector<uint8_t> jpegSource;
  // The lossless tag (the movie's): its deflated pixels are the proof that a
  // picture of the same key is the same picture.
  const lm::swf::SwfLosslessBitmap* lossless = nullptr;
};

uint32_t JpegQualityForOption(uint8_t option) {
  switch (option) {
    case 1: return 100;
    case 2: return 80;
    case 3: return 50;
    case 4: return 20;
    default: return 80;
  }
}

uint16_t BuildBitmapShape(lm::swf::SwfMovie& movie, uint16_t bitmapId, double x, double y, int32_t width,
                          int32_t height) {
  using namespace lm::swf;
  const int32_t left = RoundTwips(x), top = RoundTwips(y);
  const int32_t right = RoundTwips(x + width), bottom = RoundTwips(y + height);
  auto* shape = new SwfDefineShape(new SwfRect(left, top, right, bottom));
  if (shape == nullptr) return 0;
  // One pixel is 20 twips, a point.
  const uint32_t fill = shape->AddFillStyle(
      new SwfBitmapFillStyle(0, bitmapId, new SwfMatrix(1, 20 << 16, 20 << 16, 0, 0, 0, left, top)));
  shape->Finish();
  const int32_t w = RoundTwips(width), h = RoundTwips(height);
  shape->AddShapeRecord(new SwfStyleChangeRecord(0, 1, 1, 0, 1, right, bottom, 0, fill, 0, nullptr, nullptr));
  shape->AddShapeRecord(new SwfStraightEdgeRecord(-w, 0));
  shape->AddShapeRecord(new SwfStraightEdgeRecord(0, -h));
  shape->AddShapeRecord(new SwfStraightEdgeRecord(w, 0));
  shape->AddShapeRecord(new SwfStraightEdgeRecord(0, h));
  shape->AddShapeRecord(new SwfEndShapeRecord);
  const uint16_t id = shape->GetCharacterId();
  movie.AddTag(shape);
  return id;
}

ImageList::ImageList() = default;
ImageList::~ImageList() = default;

void ImageList::Clear() { bitmaps_.clear(); }

void PrepareColorMappedPixels(const PixelMapRecord& record, const uint8_t* colorTable, const PixelMapRecord* mask,
                              std::vector<uint8_t>& pixels, std::vector<uint8_t>& palette) {
  const int32_t w = record.right - record.left, h = record.bottom - record.top;
  const size_t stride = (size_t(w) + 3) / 4 * 4;
  pixels.assign(stride * size_t(h), 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      pixels[size_t(y) * stride + size_t(x)] =
          record.baseAddr[ptrdiff_t(y) * record.rowBytes + ptrdiff_t(x) * record.pixelStep];
  // The transparent index: the value of the first pixel the mask leaves out.
  int32_t transparent = -1;
  const int32_t mw = mask != nullptr ? mask->right - mask->left : 0,
                mh = mask != nullptr ? mask->bottom - mask->top : 0;
  if (mask != nullptr && mask->baseAddr != nullptr && mw == w && mh == h) {
    for (int32_t y = 0; y < h && transparent < 0; ++y)
      for (int32_t x = 0; x < w && transparent < 0; ++x)
        if (mask->baseAddr[ptrdiff_t(y) * mask->rowBytes + ptrdiff_t(x) * mask->pixelStep] == 0)
          transparent = pixels[size_t(y) * stride + size_t(x)];
  }
  palette.resize(256 * 4);
  for (int32_t i = 0; i < 256; ++i) {
    palette[size_t(i) * 4] = colorTable[i];
    palette[size_t(i) * 4 + 1] = colorTable[256 + i];
    palette[size_t(i) * 4 + 2] = colorTable[512 + i];
    palette[size_t(i) * 4 + 3] = i == transparent ? 0 : 255;
  }
}

uint16_t ImageList::MakeBitmap(lm::swf::SwfMovie& movie, const PixelMapRecord& record, const uint8_t* colorTable,
                               const PixelMapRecord* mask, int16_t drawMode, int32_t* width, int32_t* height) {
  if (!jpeg && record.mode == kModeIndexed)
    return MakeColorMappedBitmap(movie, record, colorTable, mask, width, height);
  LmImage image;
  if (image.InitFromRecord(record, 0, 0, drawMode, colorTable, nullptr) == 0 || image.ConvertMode(kModeRGB) == 0)
    return 0;
  const int32_t w = image.width(), h = image.height();
  *width = w;
  *height = h;
  const uint8_t* base = image.LockPixels();
  if (base == nullptr) return 0;
  const PixelMapRecord& d = image.descriptor();
  // Four bytes a pixel: 0, red, green, blue.
  std::vector<uint8_t> argb(static_cast<size_t>(w) * h * 4);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* row = base + static_cast<ptrdiff_t>(y) * d.rowBytes;
    uint8_t* out = argb.data() + static_cast<size_t>(y) * w * 4;
    for (int32_t x = 0; x < w; ++x, out += 4) {
      const uint8_t* p = row + static_cast<ptrdiff_t>(x) * d.pixelStep;
      out[0] = 0;
      out[1] = p[0];
      out[2] = p[d.planeStep];
      out[3] = p[2 * d.planeStep];
    }
  }
  const uint32_t key = lm::exportkit::Crc32Update(argb.data(), argb.size(), nullptr, 0);
  auto candidates = bitmaps_.equal_range(key);
  const uint16_t idsBefore = lm::swf::GetCharacterIdCounter();
  if (!jpeg) {
    auto* tag =
        new lm::swf::SwfDefineBitsLossless(lm::swf::kSwfRgb32, uint32_t(w), uint32_t(h), 0, nullptr, argb.data());
    image.UnlockPixels();
    if (tag == nullptr || !tag->Valid()) {
      delete tag;
      return 0;
    }
    return KeepLossless(movie, tag, key, w, h, idsBefore);
  }
  image.UnlockPixels();
  std::vector<uint8_t> source(compressBound(uLong(argb.size())));
  uLongf sourceLength = uLongf(source.size());
  if (compress2(source.data(), &sourceLength, argb.data(), uLong(argb.size()), 1) != Z_OK) return 0;
  source.resize(sourceLength);
  for (auto it = candidates.first; it != candidates.second; ++it) {
    const Bitmap& b = *it->second;
    if (b.jpeg && b.width == w && b.height == h && b.quality == quality && b.jpegSource == source) return b.id;
  }
  int32_t settings[lm::exportkit::kImageSettingWords] = {kJpegRecordVersion, kJpegRecordStamp, int32_t(quality), 1, 0};
  if (image.EncodeToMemory(settings) == 0 || image.encoded() == 0) return 0;
  const uint8_t* bytes = image.LockPixels();
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->width = w, bitmap->height = h, bitmap->jpeg = true, bitmap->quality = quality;
  bitmap->jpegSource = std::move(source);
  bitmap->jpegBytes.assign(bytes, bytes + image.byteSize());
  image.UnlockPixels();
  auto* tag = new lm::swf::SwfDefineBitsJpeg2(bitmap->jpegBytes.data(), uint32_t(bitmap->jpegBytes.size()));
  if (tag == nullptr) return 0;
  bitmap->id = tag->GetCharacterId();
  const uint16_t id = bitmap->id;
  movie.AddTag(tag);
  bitmaps_.emplace(key, std::move(bitmap));
  return id;
}

uint16_t ImageList::KeepLossless(lm::swf::SwfMovie& movie, lm::swf::SwfLosslessBitmap* tag, uint32_t key, int32_t w,
                                 int32_t h, uint16_t idsBefore) {
  auto candidates = bitmaps_.equal_range(key);
  for (auto it = candidates.first; it != candidates.second; ++it) {
    const Bitmap& b = *it->second;
    if (b.jpeg || b.width != w || b.height != h || b.lossless == nullptr) continue;
    if (b.lossless->CompressedLength() == tag->CompressedLength() &&
        std::memcmp(b.lossless->CompressedData(), tag->CompressedData(), tag->CompressedLength()) == 0) {
      delete tag;
      // The candidate's id is given back: ids stay dense.
      lm::swf::SetCharacterIdCounter(idsBefore);
      return b.id;
    }
  }
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->width = w, bitmap->height = h, bitmap->id = tag->GetCharacterId(), bitmap->lossless = tag;
  const uint16_t id = bitmap->id;
  movie.AddTag(tag);
  bitmaps_.emplace(key, std::move(bitmap));
  return id;
}

uint16_t ImageList::MakeColorMappedBitmap(lm::swf::SwfMovie& movie, const PixelMapRecord& record,
                                          const uint8_t* colorTable, const PixelMapRecord* mask, int32_t* width,
                                          int32_t* height) {
  const int32_t w = record.right - record.left, h = record.bottom - record.top;
  *width = w;
  *height = h;
  std::vector<uint8_t> pixels, palette;
  PrepareColorMappedPixels(record, colorTable, mask, pixels, palette);
  const uint32_t key = lm::exportkit::Crc32Update(pixels.data(), pixels.size(), palette.data(), palette.size());
  const uint16_t idsBefore = lm::swf::GetCharacterIdCounter();
  auto* tag = new lm::swf::SwfDefineBitsLossless2(lm::swf::kSwfColourMapped8, uint32_t(w), uint32_t(h), 256,
                                                  palette.data(), pixels.data());
  if (tag == nullptr || !tag->Valid()) {
    delete tag;
    return 0;
  }
  return KeepLossless(movie, tag, key, w, h, idsBefore);
}

ImageList::Result ImageList::AddImage(lm::swf::SwfMovie& movie, ShapeContext& shapes, const PixelMapRecord& image,
                                      const uint8_t* colorTable, const PixelMapRecord* mask, int16_t drawMode, double x,
                                      double y, const Matrix* transform, const PlacementTarget& place) {
  if (!Sound(image, colorTable)) return kBadPixelMap;
  int32_t width = 0, height = 0;
  const uint16_t bitmap = MakeBitmap(movie, image, colorTable, mask, drawMode, &width, &height);
  if (bitmap == 0) return kNotConverted;
  const uint16_t shape = BuildBitmapShape(movie, bitmap, x, y, width, height);
  if (shape == 0) return kNotConverted;
  auto* placement = new lm::swf::SwfPlaceObject2(0, 0, 1, 0, shapes.nextDepth++, shape, PlacementMatrix(transform),
                                                 nullptr, 0, nullptr, 0);
  if (place)
    place(placement);
  else
    movie.AddTag(placement);
  return kPlaced;
}

uint16_t ImageList::AddStateImage(lm::swf::SwfMovie& movie, const PixelMapRecord* image, double x, double y) {
  constexpr uint16_t kNone = 0xFFFF;
  if (image == nullptr || !Sound(*image, nullptr)) return kNone;
  int32_t width = 0, height = 0;
  const uint16_t bitmap = MakeBitmap(movie, *image, nullptr, nullptr, 0, &width, &height);
  if (bitmap == 0) return kNone;
  const uint16_t shape = BuildBitmapShape(movie, bitmap, x, y, width, height);
  return shape != 0 ? shape : kNone;
}

}  // namespace lm::flash
