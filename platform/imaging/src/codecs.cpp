// Recognising a format from its first bytes, and the table of codecs.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "error_list_internal.h"
#include "raster.h"

namespace imaging::detail {
namespace {

bool StartsWith(ByteView d, const char* magic, size_t n) { return d.size >= n && std::memcmp(d.data, magic, n) == 0; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Formats that are recognised but that nothing here decodes have no functions.
const Codec kCodecs[] = {
    {kFormatBmp, DescribeBmp, DecodeBmp, EncodeBmp, WriteBmp, StreamBmp, WriteBmpRows},
    {kFormatPcx, DescribePcx, DecodePcx, EncodePcx, nullptr, nullptr, nullptr},
    {kFormatDcx, DescribeDcx, DecodeDcx, EncodeDcx, nullptr, nullptr, nullptr},
    {kFormatTga, DescribeTga, DecodeTga, EncodeTga, nullptr, nullptr, nullptr},
    {kFormatIcon, DescribeIcon, DecodeIcon, nullptr, nullptr, nullptr, nullptr},
    {kFormatPng, DescribePng, DecodePng, EncodePng, WritePng, StreamPng, WritePngRows},
    {kFormatJpeg, DescribeJpeg, DecodeJpeg, EncodeJpeg, nullptr, StreamJpeg, nullptr},
    {kFormatGif, DescribeGif, DecodeGif, EncodeGif, nullptr, nullptr, nullptr},
    {kFormatTiff, DescribeTiff, DecodeTiff, EncodeTiff, WriteTiff, StreamTiff, WriteTiffRows},
    {kFormatCals, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {kFormatGem, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {kFormatIff, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {kFormatMsp, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

int32_t DetectFormat(ByteView d) {
  if (StartsWith(d, "BM", 2) && d.size >= 26) return kFormatBmp;
  if (StartsWith(d, "\x89PNG\r\n\x1a\n", 8)) return kFormatPng;
  if (StartsWith(d, "\xFF\xD8\xFF", 3)) return kFormatJpeg;
  if (StartsWith(d, "GIF87a", 6) || StartsWith(d, "GIF89a", 6)) return kFormatGif;
  if (StartsWith(d, "II*\0", 4) || StartsWith(d, "MM\0*", 4) || StartsWith(d, "II+\0", 4) || StartsWith(d, "MM\0+", 4))
    return kFormatTiff;
  if (StartsWith(d, "\xB1\x68\xDE\x3A", 4)) return kFormatDcx;
  if (d.size >= 128 && d.data[0] == 0x0A && d.data[1] <= 5 && d.data[2] == 1) return kFormatPcx;
  if (d.size >= 22 && StartsWith(d, "\0\0\1\0", 4) && Le16(d.data + 4) > 0) return kFormatIcon;
  if (StartsWith(d, "FORM", 4) && d.size >= 12 &&
      (std::memcmp(d.data + 8, "ILBM", 4) == 0 || std::memcmp(d.data + 8, "PBM ", 4) == 0))
    return kFormatIff;
  if (StartsWith(d, "DanM", 4) || StartsWith(d, "LinS", 4)) return kFormatMsp;
  if (StartsWith(d, "srcdocid:", 9) || StartsWith(d, "rtype:", 6)) return kFormatCals;
  // A GEM raster header: version 1, 8 or 9 header words, 1 to 8 planes, a
  // pattern of 1 to 8 bytes.
  if (d.size >= 16 && Be16(d.data) == 1 && (Be16(d.data + 2) == 8 || Be16(d.data + 2) == 9) && Be16(d.data + 4) >= 1 &&
      Be16(d.data + 4) <= 8 && Be16(d.data + 6) >= 1 && Be16(d.data + 6) <= 8)
    return kFormatGem;
  if (LooksLikeTga(d)) return kFormatTga;
  return kFormatUnknown;
}

const Codec* FindCodec(int32_t format) {
  for (const Codec& c : kCodecs)
    if (c.format == format) return &c;
  return nullptr;
}

}  // namespace imaging::detail

namespace imaging {

bool ReadsFormat(int32_t format) {
  const detail::Codec* codec = detail::FindCodec(format);
  return codec != nullptr && codec->decode != nullptr;
}

bool WritesFormat(int32_t format) {
  const detail::Codec* codec = detail::FindCodec(format);
  return codec != nullptr && codec->encode != nullptr;
}

}  // namespace imaging

namespace imaging::detail {

FileView::~FileView() { Release(); }

void FileView::Release() {
  if (map_ != nullptr) ::munmap(map_, mapSize_);
  map_ = nullptr;
  mapSize_ = 0;
  copy_ = {};
  view_ = {};
}

void FileView::ReleaseResident() const {
  if (map_ != nullptr) ::madvise(map_, mapSize_, MADV_DONTNEED);
}

int32_t FileView::Open(FileHandle file, uint32_t offset) {
  Release();
  struct stat info {};
  if (file < 0 || ::fstat(int(file), &info) != 0 || !S_ISREG(info.st_mode)) return IMAGING_FAIL(kErrFileRead);
  if (uint64_t(info.st_size) < offset) return IMAGING_FAIL(kErrTruncated);
  const uint64_t size = uint64_t(info.st_size) - offset;
  if (size > kMostFileBytes) return IMAGING_FAIL(kErrTooLarge);
  if (size == 0) return 0;
  void* map = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, int(file), 0);
  if (map != MAP_FAILED) {
    map_ = map;
    mapSize_ = size_t(info.st_size);
    view_ = ByteView{static_cast<const uint8_t*>(map) + offset, size_t(size)};
    return 0;
  }
  try {
    copy_.resize(size_t(size));
  } catch (const std::bad_alloc&) {
    return IMAGING_FAIL(kErrNoMemory);
  }
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(int(file), copy_.data() + done, size - done, off_t(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Release(), IMAGING_FAIL(kErrFileRead);
    done += size_t(n);
  }
  view_ = ByteView{copy_.data(), copy_.size()};
  return 0;
}

int32_t DecodeAny(ByteView data, uint32_t image, uint32_t tile, Raster* out, int32_t* format) {
  const int32_t code = DetectFormat(data);
  if (format != nullptr) *format = code;
  const Codec* codec = FindCodec(code);
  if (codec == nullptr || codec->decode == nullptr) return IMAGING_FAIL(kErrFormatNotSupported);
  if (image == 0) image = 1;
  return codec->decode(data, image, tile, out);
}

}  // namespace imaging::detail
