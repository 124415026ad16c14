#include "exportkit/image_cache.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "exportkit/filter_file.h"
#include "exportkit/host_access.h"
#include "exportkit/record_array.h"
#include "exportkit/suites.h"
#include "sdk/image_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"

namespace lm::exportkit {
namespace {

uint32_t gCrcTable[256];
bool gCrcTableMade = false;

RecordArray* gCache = nullptr;
// The cache's records by what two equal images share besides their pixels
// (size, layout, source, encoding), in the order they were cached: an
// image is compared with the few of its kind, not with every image of a
// page of thousands.
std::unordered_map<uint64_t, std::vector<uint32_t>>* gCacheIndex = nullptr;

RecordArray* Cache() {
  if (gCache == nullptr) gCache = new RecordArray(sizeof(CachedImage), 10, 10);
  if (gCacheIndex == nullptr) gCacheIndex = new std::unordered_map<uint64_t, std::vector<uint32_t>>();
  return gCache;
}

uint64_t KindOf(const CachedImage& image) {
  uint64_t key = image.encoded != 0 ? 1 : 0;
  for (int32_t word : {image.width, image.height, image.identity[0], image.identity[1], image.identity[2],
                       image.identity[3], image.source})
    key = key * 0x100000001b3ull ^ uint32_t(word);
  return key;
}

constexpr int32_t kRawWriteMode = 2178;  // the file service's open for writing

PixelMap ToPixelMap(const PixelMapRecord& record) {
  PixelMap map{};
  map.version = 1;
  map.bounds = Rect32{record.top, record.left, record.bottom, record.right};
  map.imageMode = record.mode;
  map.rowBytes = record.rowBytes;
  map.colBytes = record.pixelStep;
  map.planeBytes = record.planeStep;
  map.baseAddr = const_cast<uint8_t*>(record.baseAddr);
  return map;
}

}  // namespace

void MakeCrc32Table() {
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    gCrcTable[n] = c;
  }
  gCrcTableMade = true;
}

uint32_t Crc32Update(const void* data, size_t length, const void* second, size_t secondLength) {
  if (data == nullptr) return 0xFFFFFFFFu;
  // zlib's CRC is the same register inverted on the way in and out: its
  // complement is the register without the final inversion.
  uLong crc = crc32_z(0, static_cast<const Bytef*>(data), length);
  if (second != nullptr) crc = crc32_z(crc, static_cast<const Bytef*>(second), secondLength);
  return ~static_cast<uint32_t>(crc);
}

int32_t ImageModeChannels(int32_t mode) {
  static constexpr int32_t kChannels[12] = {1, 1, 1, 3, 4, 3, 3, 1, 1, 3, 2, 6};
  return mode >= 0 && mode < 12 ? kChannels[mode] : 1;
}

int16_t ColorSpaceToMode(uint32_t modelCode) {
  switch (modelCode) {
    case FourCC("cmyk"):
    case FourCC("sepp"):
    case FourCC("toyo"):
    case FourCC("trum"): return 2;
    case FourCC("Lab "):
    case FourCC("pton"): return 3;
    case FourCC("gray"): return 4;
    default: return 1;
  }
}

// --- images

LmImage::~LmImage() = default;

const uint8_t* LmImage::LockPixels() {
  if (descriptor_.baseAddr != nullptr) return descriptor_.baseAddr;
  if (own_.Size() == 0) return nullptr;
  return static_cast<const uint8_t*>(own_.Lock());
}

void LmImage::UnlockPixels() {
  if (descriptor_.baseAddr == nullptr) own_.Unlock();
}

void* LmImage::DetachPixels() {
  if (own_.Size() == 0) {
    if (descriptor_.baseAddr == nullptr || own_.Resize(byteSize_, false) == nullptr) return nullptr;
    std::memcpy(own_.Data(), descriptor_.baseAddr, byteSize_);
  }
  void* block = HandleAlloc(own_.Size());
  if (block != nullptr) std::memcpy(block, own_.Data(), own_.Size());
  own_.Free();
  own_.Resize(0, false);
  return block;
}

int32_t LmImage::InitFromRecord(const PixelMapRecord& descriptor, int32_t x, int32_t y, int16_t drawMode,
                                const uint8_t* colorTable, const PixelMapRecord* second) {
  descriptor_ = descriptor;
  identity_[0] = descriptor.mode;
  identity_[1] = descriptor.rowBytes;
  identity_[2] = descriptor.pixelStep;
  identity_[3] = descriptor.planeStep;
  x_ = x;
  y_ = y;
  drawMode_ = drawMode;
  colorTable_ = colorTable;
  if (second != nullptr) second_ = *second;
  width_ = descriptor.right - descriptor.left;
  height_ = descriptor.bottom - descriptor.top;
  descriptor_.top = descriptor_.left = 0;
  descriptor_.bottom = height_;
  descriptor_.right = width_;
  interleaved_ = descriptor.pixelStep != 1;
  int64_t size;
  if (descriptor.planeStep < 2) {
    size = static_cast<int64_t>(descriptor.rowBytes) * height_;
  } else {
    size = static_cast<int64_t>(ImageModeChannels(descriptor.mode)) * descriptor.planeStep;
    if (descriptor.mode == 0) size = (size + 7) / 8;
  }
  if (size <= 0 || width_ <= 0 || height_ <= 0) return 0;
  byteSize_ = static_cast<uint32_t>(size);
  AddToCache();
  return 1;
}

int32_t ObjectImage::InitFromHost(const int32_t* record, const uint8_t* data, const int32_t bounds[4]) {
  std::memcpy(record_, record, sizeof record_);
  data_ = data;
  y_ = bounds[0];
  x_ = bounds[1];
  height_ = bounds[2] - bounds[0];
  width_ = bounds[3] - bounds[1];
  byteSize_ = static_cast<uint32_t>(record[1]);
  identity_[0] = -1;
  identity_[1] = record[22];
  identity_[2] = record[23];
  identity_[3] = record[25];
  descriptor_.source = record[0];
  AddToCache();
  return 1;
}

CachedImage LmImage::Identity() const {
  CachedImage record{};
  record.checksum = checksum_;
  record.encoded = IsEncodedData();
  record.width = width_;
  record.height = height_;
  std::memcpy(record.identity, identity_, sizeof identity_);
  record.source = descriptor_.source;
  record.mode = descriptor_.mode;
  record.byteSize = byteSize_;
  record.ownerTag = ownerTag_;
  record.ownerData = ownerData_;
  return record;
}

int32_t LmImage::SameImage(const CachedImage& a, const CachedImage& b) {
  if ((a.encoded != 0) != (b.encoded != 0)) return 0;
  if (a.checksum != 0 && b.checksum != 0 && a.checksum != b.checksum) return 0;
  return a.width == b.width && a.height == b.height && std::memcmp(a.identity, b.identity, sizeof a.identity) == 0 &&
         a.source == b.source;
}

int32_t LmImage::AddToCache() {
  cacheIndex_ = -1;
  const uint8_t* pixels = PixelPointer();
  checksum_ = Crc32Update(pixels, pixels != nullptr ? byteSize_ : 0, colorTable_, 768);
  RecordArray* cache = Cache();
  const CachedImage self = Identity();
  const auto kind = gCacheIndex->find(KindOf(self));
  if (kind == gCacheIndex->end()) return 0;
  for (const uint32_t i : kind->second) {
    const auto* record = i < cache->count() ? static_cast<const CachedImage*>(cache->GetAt(i)) : nullptr;
    if (record != nullptr && SameImage(*record, self)) {
      byteSize_ = record->byteSize;
      ownerTag_ = record->ownerTag;
      ownerData_ = record->ownerData;
      cacheIndex_ = static_cast<int32_t>(i);
      return 1;
    }
  }
  return 0;
}

void LmImage::CacheImage() {
  const CachedImage record = Identity();
  if (Cache()->Add(&record) == nullptr) return;
  cacheIndex_ = static_cast<int32_t>(Cache()->count() - 1);
  (*gCacheIndex)[KindOf(record)].push_back(uint32_t(cacheIndex_));
}

void LmImage::SetOwner(uint32_t tag) {
  ownerTag_ = tag;
  if (const CachedImage* record = GetCachedImage(*this)) const_cast<CachedImage*>(record)->ownerTag = tag;
}

void LmImage::SetOwnerData(uint32_t data) {
  ownerData_ = data;
  if (const CachedImage* record = GetCachedImage(*this)) const_cast<CachedImage*>(record)->ownerData = data;
}

void LmImage::BoundsFixed(int32_t out[4]) const {
  // Shifted as unsigned: a negative place keeps its 16.16 bits.
  auto fixed = [](int32_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 16); };
  out[0] = fixed(y_);
  out[1] = fixed(x_);
  out[2] = fixed(y_ + height_);
  out[3] = fixed(x_ + width_);
}

bool LmImage::KeepsCachedFile(int32_t mode) {
  const CachedImage* record = GetCachedImage(*this);
  if (record != nullptr && record->mode != mode) {
    cacheIndex_ = -1;
    record = nullptr;
  }
  return record != nullptr;
}

int32_t LmImage::ExpandToRgb() {
  const uint8_t* source = LockPixels();
  if (source == nullptr) return 0;
  const size_t size = static_cast<size_t>(width_) * 3 * static_cast<size_t>(height_);
  // Expanded into a block of its own, which becomes the image's only when
  // it is complete: a failure leaves the image as it was.
  MemBlock expanded(size);
  if (expanded.Size() != size) {
    UnlockPixels();
    return 0;
  }
  auto* out = static_cast<uint8_t*>(expanded.Data());
  const int32_t mode = descriptor_.mode;
  for (int32_t row = 0; row < height_; ++row) {
    const uint8_t* in = source + static_cast<size_t>(row) * descriptor_.rowBytes;
    uint8_t* to = out + static_cast<size_t>(row) * width_ * 3;
    for (int32_t col = 0; col < width_; ++col, in += descriptor_.pixelStep, to += 3) {
      const uint8_t v = *in;
      if (mode == 1 || colorTable_ == nullptr) {
        to[0] = to[1] = to[2] = v;
      } else {
        to[0] = colorTable_[v];
        to[1] = colorTable_[256 + v];
        to[2] = colorTable_[512 + v];
      }
    }
  }
  UnlockPixels();
  own_.Swap(expanded);
  return 1;
}

int32_t LmImage::ConvertMode(int32_t target) {
  if (KeepsCachedFile(target) || descriptor_.mode == target) return 1;
  if (target != 3 && target != 4) return 0;
  const int32_t mode = descriptor_.mode;
  const int32_t channels = target == 3 ? 3 : 4;
  if (target == 3 && (mode == 1 || mode == 2 || mode == 8)) {
    if (ExpandToRgb() == 0) return 0;
  } else {
    const size_t size = static_cast<size_t>(width_) * channels * static_cast<size_t>(height_);
    MemBlock converted(size);
    if (converted.Size() != size) return 0;
    PixelMap source = ToPixelMap(descriptor_);
    if (source.baseAddr == nullptr) {
      // Pixels of the image's own block: all of them must be there.
      if (own_.Data() == nullptr || own_.Size() < byteSize_) return 0;
      source.baseAddr = own_.Data();
    }
    PixelMap destination = source;
    destination.imageMode = target;
    destination.rowBytes = channels * width_;
    destination.colBytes = channels;
    destination.planeBytes = 1;
    destination.baseAddr = converted.Data();
    auto convert = target == 3 ? Host().ConvertPixelsToRGB : Host().ConvertPixelsToCMYK;
    if (convert(&source, &destination, colorTable_, colorTable_) != 0) return 0;
    // The converted pixels become the image's own block only now: nothing
    // is allocated after the conversion, so block, mode and descriptor
    // change together or not at all.
    own_.Swap(converted);
  }
  descriptor_.mode = target;
  descriptor_.baseAddr = nullptr;
  descriptor_.planeStep = 1;
  descriptor_.pixelStep = channels;
  descriptor_.rowBytes = channels * width_;
  descriptor_.top = descriptor_.left = 0;
  descriptor_.bottom = height_;
  descriptor_.right = width_;
  std::fill(std::begin(descriptor_.reserved), std::end(descriptor_.reserved), 0);
  byteSize_ = static_cast<uint32_t>(own_.Size());
  interleaved_ = 1;
  return 1;
}

int32_t LmImage::FitsIn256Colors() {
  // One channel of at most 8 bits (bits, grey, indices, ink levels) has at
  // most 256 values; only pixels of more channels are counted.
  const int32_t channels = std::min(ImageModeChannels(descriptor_.mode), 3);
  if (descriptor_.mode == kModeBitmap || channels == 1) return 1;
  const uint8_t* pixels = LockPixels();
  if (pixels == nullptr) return 0;
  // A fixed hash set, four slots for each colour it has to tell: no
  // allocation, no sorted insertion, and the walk stops at the 257th colour.
  // Colours have at most 24 bits, so no colour is the free slot's mark.
  constexpr int kSlotBits = 10;
  constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
  constexpr uint32_t kFree = UINT32_MAX;
  uint32_t slots[kSlotMask + 1];
  std::fill(std::begin(slots), std::end(slots), kFree);
  uint32_t count = 0;
  const int32_t plane = std::max(descriptor_.planeStep, 1);
  const int32_t step = std::max(descriptor_.pixelStep, 1);
  // The last byte the walk reads must lie in the block the image has.
  const int64_t last =
      int64_t(height_ - 1) * descriptor_.rowBytes + int64_t(width_ - 1) * step + int64_t(channels - 1) * plane;
  if (descriptor_.rowBytes < 0 || last >= int64_t(byteSize_)) {
    UnlockPixels();
    return 0;
  }
  bool havePrevious = false;
  uint32_t previous = 0;
  for (int32_t row = 0; row < height_ && count <= 256; ++row) {
    const uint8_t* p = pixels + static_cast<size_t>(row) * descriptor_.rowBytes;
    for (int32_t col = 0; col < width_ && count <= 256; ++col, p += step) {
      uint32_t color = 0;
      for (int32_t c = 0; c < channels; ++c) color = (color << 8) | p[ptrdiff_t(c) * plane];
      if (havePrevious && color == previous) continue;
      havePrevious = true;
      previous = color;
      uint32_t slot = (color * 2654435761u) >> (32 - kSlotBits);
      while (slots[slot] != kFree && slots[slot] != color) slot = (slot + 1) & kSlotMask;
      if (slots[slot] == color) continue;
      slots[slot] = color;
      ++count;
    }
  }
  UnlockPixels();
  return count <= 256;
}

namespace {

// The suite writes image documents: the pixels (grey or interleaved RGB)
// become the channels of a new one, which the caller disposes of.
ImageDoc* MakeImageDoc(const PixelMapRecord& map, const uint8_t* pixels, int32_t width, int32_t height) {
  ImageDocService& images = *Services().imageDoc;
  ChannelService& channels = *Services().channel;
  const int16_t mode = map.mode == 1 ? 1 : 3;
  ImageDoc* image = nullptr;
  if (pixels == nullptr || images.NewImageDoc(mode, height, width, &image) != 0 || image == nullptr) return nullptr;
  const Rect32 rect{0, 0, height, width};
  const int32_t step = std::max(map.pixelStep, 1);
  const int32_t plane = map.planeStep > 1 ? map.planeStep : 1;
  for (int16_t c = 0; c < (mode == 1 ? 1 : 3); ++c) {
    Channel* channel = nullptr;
    if (images.GetImageChannel(image, c, &channel) != 0 || channel == nullptr ||
        channels.WriteChannelRect(channel, &rect, pixels + static_cast<size_t>(c) * plane, map.rowBytes, step) != 0) {
      images.DisposeImageDoc(image);
      return nullptr;
    }
  }
  return image;
}

ImageInOutSuite* ImageSuite() {
  auto* suite = static_cast<ImageInOutSuite*>(GetSuite(kSuiteImageIO));
  if (suite == nullptr || suite->ExportImage == nullptr) {
    PushError(kErrorNoSuite, "LMRasterPortSuite");
    return nullptr;
  }
  return suite;
}

}  // namespace

int32_t LmImage::ExportWithSuite(FileSpec file, lm::MemBlock* memory, WebImageOptions& options, uint32_t* length) {
  ImageInOutSuite* suite = ImageSuite();
  if (suite == nullptr) return -1;
  if (descriptor_.mode != 1 && ConvertMode(3) == 0) return -1;
  const uint8_t* pixels = LockPixels();
  ImageDoc* image = MakeImageDoc(descriptor_, pixels, width_, height_);
  UnlockPixels();
  if (image == nullptr) {
    PushError(kErrorNoMemory);
    return -1;
  }
  int32_t recognized = 0;
  const uint32_t flags = memory != nullptr ? kImageIoWriteMemory : kImageIoWriteFile;
  const int32_t status = suite->ExportImage(&image, &options, file, memory, flags, &recognized, length);
  Services().imageDoc->DisposeImageDoc(image);
  return status;
}

int32_t LmImage::ExportToFile(FileSpec file, int32_t* options) {
  // The suite writes the file whole through the host's write road, which
  // replaces the target only once the picture is complete: no empty file is
  // made first, and a failed write leaves whatever was there.
  WebImageOptions record{};
  for (int i = 0; i < 31; ++i) record.words[i] = static_cast<uint32_t>(options[i]);
  uint32_t length = 0;
  const int32_t status = ExportWithSuite(file, nullptr, record, &length);
  for (int i = 0; i < 31; ++i) options[i] = static_cast<int32_t>(record.words[i]);
  if (status != 0) {
    // The picture's file and why it could not be written, for the export's
    // own message (a full disk, a folder gone).
    char path[1024] = {};
    Services().fileSystem->GetFileSpecPath(file, path, int32_t(sizeof path));
    PushError(kErrorFileCannotWrite, DescribeFileProblem(path, status).c_str());
    return 0;
  }
  return 1;
}

namespace {
void FillOptions(int32_t (&options)[31], int32_t format, const int32_t* settings) {
  options[0] = format;
  options[1] = kImageOptionsTag;
  for (int i = 0; i < kImageSettingWords; ++i) options[2 + i] = settings != nullptr ? settings[i] : 0;
}
}  // namespace

int32_t LmImage::ExportFormat1(FileSpec file, const int32_t* settings) {
  int32_t options[31];
  FillOptions(options, kImageFormatJpeg, settings);
  return ExportToFile(file, options);
}

int32_t LmImage::ExportFormat2(FileSpec file, const int32_t* settings) {
  int32_t options[31];
  FillOptions(options, kImageFormatGif, settings);
  return ExportToFile(file, options);
}

int32_t LmImage::EncodeToMemory(const int32_t* settings) {
  if (GetCachedImage(*this) != nullptr) return 1;
  std::vector<uint8_t> bytes;
  if (EncodeFile(kImageFormatJpeg, settings, &bytes) == 0) return 0;
  own_.Free();
  if (own_.Resize(bytes.size(), false) == nullptr) return 0;
  std::memcpy(own_.Data(), bytes.data(), bytes.size());
  descriptor_.baseAddr = nullptr;
  byteSize_ = static_cast<uint32_t>(bytes.size());
  encoded_ = 1;
  return 1;
}

int32_t LmImage::EncodeFile(int32_t format, const int32_t* settings, std::vector<uint8_t>* bytes) {
  int32_t words[31];
  FillOptions(words, format, settings);
  WebImageOptions options{};
  for (int i = 0; i < 31; ++i) options.words[i] = static_cast<uint32_t>(words[i]);
  lm::MemBlock block = nullptr;
  uint32_t length = 0;
  const int32_t status = ExportWithSuite(0, &block, options, &length);
  const bool ok = status == 0 && block != nullptr && length > 0;
  // The suite hands out a host memory block, whose value is its data address.
  if (ok) bytes->assign(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + length);
  if (block != nullptr) Host().FreeMemBlock(block);
  return ok ? 1 : 0;
}

int32_t LmImage::WriteRawData(FileSpec file) {
  FileSystemService& fs = *Services().fileSystem;
  if (fs.CreateFile(file, kCreateFileReplace) != 0) return 0;
  FileRef ref = 0;
  if (fs.OpenFile(file, kRawWriteMode, &ref) != 0) {
    fs.DeleteFile(file);
    return 0;
  }
  int32_t count = static_cast<int32_t>(byteSize_);
  const uint8_t* bytes = LockPixels();
  const int32_t written = bytes != nullptr ? fs.WriteFile(ref, &count, bytes) : -1;
  UnlockPixels();
  const int32_t closed = fs.CloseFile(ref);
  if (written != 0 || closed != 0 || count != static_cast<int32_t>(byteSize_)) {
    fs.DeleteFile(file);
    return 0;
  }
  return 1;
}

const CachedImage* GetCachedImage(const LmImage& image) {
  if (gCache == nullptr || image.cacheIndex() < 0 || static_cast<uint32_t>(image.cacheIndex()) >= gCache->count())
    return nullptr;
  return static_cast<const CachedImage*>(gCache->GetAt(static_cast<uint32_t>(image.cacheIndex())));
}

int32_t IsCachedImage(const LmImage& image) { return GetCachedImage(image) != nullptr; }

uint32_t CachedImageCount() { return gCache != nullptr ? gCache->count() : 0; }

void FreeImageCache() {
  delete gCache;
  gCache = nullptr;
  delete gCacheIndex;
  gCacheIndex = nullptr;
}

}  // namespace lm::exportkit
