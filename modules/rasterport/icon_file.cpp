// Icon files: a 6-byte header (reserved 0, type 1, count), 16-byte directory
// entries, and per image a DIB of 40-byte header, palette, XOR rows and a
// 1-bit AND mask (1 = transparent), rows bottom-up and padded to 4 bytes.
//
// The reader checks every size it is given against the file before it
// touches a byte (sizes in 64 bits, entry past the end, cut masks), so a
// damaged file is refused with kStatusFormatMismatch and a detail saying why.
#include "icon_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "image_errors.h"
#include "import_driver.h"
#include "sdk/byte_order.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

constexpr size_t kHeaderBytes = 6, kEntryBytes = 16, kInfoBytes = 40;
constexpr int32_t kIconResolution = 96;

// Bytes of a row of `width` pixels of `bits` each, padded to 4 bytes.
constexpr uint64_t DibRowBytes(uint64_t width, uint64_t bits) { return ((width * bits + 31) & ~uint64_t(31)) / 8; }

int32_t Refuse(const char* why) {
  SetErrorDetail(why);
  return kStatusFormatMismatch;
}

// ---------------------------------------------------------------- reading

struct IconEntry {
  uint32_t byteCount = 0;
  uint32_t offset = 0;
};

struct DibInfo {
  uint32_t size = 0;
  int32_t width = 0;
  int32_t height = 0;  // XOR rows plus AND rows
  uint16_t bitCount = 0;
  uint32_t compression = 0;
  uint32_t colorsUsed = 0;
};

int32_t ReadWholeFile(const ImportRequest& request, std::vector<uint8_t>* bytes) {
  FileSystemService& files = *Services().fileSystem;
  int32_t length = 0;
  if (int32_t e = files.GetFileLength(request.fileRef, &length)) return e;
  if (length < 0) return kStatusBadImage;
  bytes->resize(size_t(length));
  int32_t count = length;
  files.SetFilePosition(request.fileRef, kFileFromStart, 0, nullptr);
  if (int32_t e = files.ReadFile(request.fileRef, &count, bytes->data())) return e;
  return count == length ? 0 : kStatusTruncated;
}

// The directory entry of image `number` (from 1), checked against the file.
int32_t FindEntry(const std::vector<uint8_t>& file, uint32_t number, IconEntry* entry) {
  if (file.size() < kHeaderBytes) return Refuse("the file is too short for an icon's header");
  if (LoadLE16(file.data()) != 0 || LoadLE16(file.data() + 2) != 1) return Refuse("the file is not an icon");
  const uint16_t count = LoadLE16(file.data() + 4);
  if (count == 0) return Refuse("the icon holds no image");
  if (number < 1 || number > count) return Refuse("the icon has no image of that number");
  if (file.size() < kHeaderBytes + kEntryBytes * size_t(count)) return Refuse("the icon's directory is cut");
  const uint8_t* e = file.data() + kHeaderBytes + kEntryBytes * size_t(number - 1);
  entry->byteCount = LoadLE32(e + 8);
  entry->offset = LoadLE32(e + 12);
  if (uint64_t(entry->offset) + entry->byteCount > file.size()) return Refuse("the icon's image runs past the file");
  return 0;
}

bool IsPngEntry(const uint8_t* data, uint32_t size) {
  return size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
}

// Turns every bit of the first `width` bits of each row over.
void InvertBitRange(int32_t rows, int32_t width, uint8_t* data, size_t rowBytes) {
  for (int32_t r = 0; r < rows; ++r) {
    uint8_t* row = data + size_t(r) * rowBytes;
    for (int32_t x = 0; x < width / 8; ++x) row[x] = uint8_t(~row[x]);
    if (width % 8 != 0) row[width / 8] ^= uint8_t(0xFF << (8 - width % 8));
  }
}

// The image's pixels top row first, in the row sink's layout: packed bits for
// a bitmap, one byte a pixel for palette images, red, green, blue for 24 and
// 32 bits; `alpha` gets a 32-bit entry's alpha bytes.
struct DecodedIcon {
  int16_t mode = 0;
  int32_t width = 0, rows = 0;
  size_t rowBytes = 0;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t> alpha;
  std::vector<uint8_t> mask;  // one byte a pixel: 0 transparent, 255 opaque
  bool masked = false;
};

int32_t DecodeDib(const uint8_t* data, uint32_t size, ImportImageRecord& record, DecodedIcon* out) {
  if (size < kInfoBytes) return Refuse("the icon's image header is cut");
  ByteReader in(data, size);
  DibInfo info;
  info.size = in.U32();
  info.width = in.I32();
  info.height = in.I32();
  in.Skip(2);
  info.bitCount = in.U16();
  info.compression = in.U32();
  in.Skip(12);
  info.colorsUsed = in.U32();
  const uint16_t bits = info.bitCount;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    return Refuse("the icon's image has a bit count other than 1, 2, 4, 8, 24 and 32");
  if (info.compression != 0) return Refuse("the icon's image is compressed");
  if (info.size < kInfoBytes || info.size > size) return Refuse("the icon's image header is cut");
  const int64_t rows = (info.height < 0 ? -int64_t(info.height) : int64_t(info.height)) / 2;
  if (info.width < 1 || info.width > 256 || rows < 1 || rows > 256)
    return Refuse("the icon's image size is not 1 to 256");
  const bool bottomUp = info.height > 0;
  const uint64_t paletteEntries = bits > 8                                                ? 0
                                  : info.colorsUsed > 0 && info.colorsUsed < (1u << bits) ? info.colorsUsed
                                                                                          : (1u << bits);
  const uint64_t xorRowBytes = DibRowBytes(uint64_t(info.width), bits);
  const uint64_t andRowBytes = DibRowBytes(uint64_t(info.width), 1);
  const uint64_t pixelStart = uint64_t(info.size) + 4 * paletteEntries;
  // Writers of 32-bit entries may leave the AND mask out: their alpha is the
  // mask then. Every other entry needs its mask whole.
  const bool hasMask = pixelStart + (xorRowBytes + andRowBytes) * uint64_t(rows) <= size;
  if (pixelStart + xorRowBytes * uint64_t(rows) > size || (!hasMask && bits != 32))
    return Refuse("the icon's image is cut: its rows or mask run past its byte count");

  const uint8_t* palette = data + info.size;
  for (uint64_t i = 0; i < paletteEntries; ++i) {
    record.blueTable[i] = palette[4 * i];
    record.greenTable[i] = palette[4 * i + 1];
    record.redTable[i] = palette[4 * i + 2];
  }
  const int32_t width = info.width;
  out->width = width;
  out->rows = int32_t(rows);
  out->mode = bits == 1 ? kModeBitmap : bits <= 8 ? kModeIndexed : kModeRGB;
  out->rowBytes = bits == 1 ? size_t(width + 7) / 8 : bits <= 8 ? size_t(width) : size_t(width) * 3;
  out->pixels.assign(out->rowBytes * size_t(rows), 0);
  if (bits == 32) out->alpha.assign(size_t(width) * size_t(rows), 0);
  const uint8_t* xorRows = data + pixelStart;
  const uint8_t* andRows = xorRows + xorRowBytes * uint64_t(rows);
  // File row of the image's row r.
  auto fileRow = [&](int32_t r) { return size_t(bottomUp ? rows - 1 - r : r); };
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* from = xorRows + fileRow(r) * xorRowBytes;
    uint8_t* to = out->pixels.data() + size_t(r) * out->rowBytes;
    switch (bits) {
      case 1: std::memcpy(to, from, out->rowBytes); break;
      case 2:
        for (int32_t x = 0; x < width; ++x) to[x] = uint8_t((from[x / 4] >> (6 - 2 * (x % 4))) & 3);
        break;
      case 4:
        for (int32_t x = 0; x < width; ++x) to[x] = uint8_t((from[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 15);
        break;
      case 8: std::memcpy(to, from, size_t(width)); break;
      default: {
        const int32_t step = bits / 8;
        for (int32_t x = 0; x < width; ++x) {
          const uint8_t* p = from + size_t(x) * size_t(step);
          to[3 * x] = p[2], to[3 * x + 1] = p[1], to[3 * x + 2] = p[0];
          if (bits == 32) out->alpha[size_t(r) * size_t(width) + size_t(x)] = p[3];
        }
      }
    }
  }
  // The host's bitmaps have 1 for black: a file whose colour 0 is black
  // stores black as 0.
  if (bits == 1 && (palette[0] | palette[1] | palette[2]) == 0)
    InvertBitRange(out->rows, width, out->pixels.data(), out->rowBytes);

  // A 32-bit entry's alpha rules when it holds any; else the AND mask does.
  const bool alphaUsed = std::any_of(out->alpha.begin(), out->alpha.end(), [](uint8_t a) { return a != 0; });
  out->mask.assign(size_t(width) * size_t(rows), 255);
  if (alphaUsed) {
    out->mask = out->alpha;
    out->masked = std::any_of(out->mask.begin(), out->mask.end(), [](uint8_t a) { return a != 255; });
    return 0;
  }
  if (!hasMask) return 0;
  for (int32_t r = 0; r < rows; ++r) {
    // The mask runs bottom-up whatever the header's sign says.
    const uint8_t* from = andRows + size_t(rows - 1 - r) * andRowBytes;
    for (int32_t x = 0; x < width; ++x) {
      if ((from[x / 8] >> (7 - x % 8)) & 1) {
        out->mask[size_t(r) * size_t(width) + size_t(x)] = 0;
        out->masked = true;
      }
    }
  }
  return 0;
}

int32_t ReadIconFile(ImportImageRecord& record, ImportRequest& request) {
  std::vector<uint8_t> file;
  if (int32_t e = ReadWholeFile(request, &file)) return e;
  IconEntry entry;
  if (int32_t e = FindEntry(file, request.currentImage, &entry)) return e;
  const uint8_t* data = file.data() + entry.offset;
  if (IsPngEntry(data, entry.byteCount)) {
    // A PNG entry's alpha is the picture's transparency, as a PNG file's is.
    const int16_t status = GenericImportHandler(kSelectStart, &record, &request);
    return status != 0 ? status : GenericImportHandler(kSelectFinish, &record, &request);
  }
  DecodedIcon icon;
  if (int32_t e = DecodeDib(data, entry.byteCount, record, &icon)) return e;

  record.imageMode = icon.mode;
  record.width = int16_t(icon.width);
  record.height = int16_t(icon.rows);
  record.depth = icon.mode == kModeBitmap ? 1 : 8;
  record.planes = icon.mode == kModeRGB ? 3 : 1;
  record.horizontalResolution = record.verticalResolution = IntToFixed(kIconResolution);
  record.data = icon.pixels.data();
  record.rect[0] = 0, record.rect[1] = 0, record.rect[2] = int16_t(icon.rows), record.rect[3] = int16_t(icon.width);
  record.loPlane = 0;
  record.hiPlane = icon.mode == kModeRGB ? 2 : 0;
  record.colBytes = icon.mode == kModeRGB ? 3 : 1;
  record.rowBytes = int32_t(icon.rowBytes);
  record.planeBytes = 1;
  int32_t status = request.rowSink(&record, &request);
  record.data = nullptr;
  if (status != 0 || !icon.masked) return status;

  ChannelService& channels = *request.channelService;
  Channel* mask = nullptr;
  status = channels.NewChannel(icon.rows, icon.width, 8, &mask);
  if (status == 0) {
    const Rect32 rect{0, 0, icon.rows, icon.width};
    status = channels.WriteChannelRect(mask, &rect, icon.mask.data(), icon.width, 1);
  }
  if (status != 0 && mask != nullptr) {
    channels.DisposeChannel(mask);
    mask = nullptr;
  }
  request.transparencyChannel = mask;
  return status;
}

// ---------------------------------------------------------------- writing

int32_t BitCountOf(int16_t mode) {
  switch (mode) {
    case kModeBitmap: return 1;
    case kModeGray:
    case kModeIndexed: return 8;
    case kModeRGB: return 24;
    default: return 0;
  }
}

// The mask as one byte a pixel (0 transparent), or empty when there is none.
int32_t ReadMask(const ImageDoc& image, const Channel* given, std::vector<uint8_t>* mask) {
  const int16_t colour = image.mode == kModeRGB ? 3 : 1;
  const Channel* channel = given;
  if ((image.imageFlags & kImageHasTransparency) != 0 && image.channelCount > colour)
    channel = image.channels[image.channelCount - 1].channel;
  if (channel == nullptr) return 0;
  ChannelService& channels = *Services().channel;
  if (channels.GetChannelDepth(channel) != 8) return kStatusBadImage;
  mask->resize(size_t(image.width) * size_t(image.height));
  const Rect32 rect{0, 0, image.height, image.width};
  return channels.ReadChannelRect(channel, &rect, mask->data(), image.width, 1);
}

}  // namespace

int32_t PrepareIconExport(const ImageDoc& image) {
  return image.width == kIconSide && image.height == kIconSide ? 0 : kStatusIconSize;
}

int32_t EncodeIcon(const ImageDoc& image, const Channel* transparency, std::vector<uint8_t>* out) {
  if (int32_t e = PrepareIconExport(image)) return e;
  const int32_t bits = BitCountOf(image.mode);
  if (bits == 0) return kStatusDepthNotSupported;
  const int16_t planes = bits == 24 ? 3 : 1;
  if (image.channelCount < planes) return kStatusBadImage;
  std::vector<uint8_t> mask;
  if (int32_t e = ReadMask(image, transparency, &mask)) return e;

  const int32_t width = image.width, height = image.height;
  const uint32_t xorRowBytes = uint32_t(DibRowBytes(uint32_t(width), uint32_t(bits)));
  const uint32_t andRowBytes = uint32_t(DibRowBytes(uint32_t(width), 1));
  const uint32_t paletteBytes = bits <= 8 ? 4u << bits : 0;
  const uint32_t byteCount = uint32_t(kInfoBytes) + (xorRowBytes + andRowBytes) * uint32_t(height) + paletteBytes;

  ByteWriter file;
  file.U16(0).U16(1).U16(1);
  file.U8(uint8_t(width)).U8(uint8_t(height)).U8(bits == 1 ? 2 : 0).U8(0);
  file.U16(1).U16(uint16_t(bits)).U32(byteCount).U32(uint32_t(kHeaderBytes + kEntryBytes));
  file.U32(uint32_t(kInfoBytes)).I32(width).I32(2 * height).U16(1).U16(uint16_t(bits)).U32(0);
  file.U32(byteCount - uint32_t(kInfoBytes)).Zeros(16);
  if (bits == 1) {
    file.U32(0).U32(0x00FFFFFF);
  } else if (bits == 8) {
    const uint8_t* table = image.mode == kModeIndexed ? image.colorTable : nullptr;
    for (int i = 0; i < 256; ++i) {
      if (table != nullptr) {
        file.U8(table[512 + i]).U8(table[256 + i]).U8(table[i]).U8(0);
      } else {
        file.U8(uint8_t(i)).U8(uint8_t(i)).U8(uint8_t(i)).U8(0);
      }
    }
  }

  ChannelService& channels = *Services().channel;
  std::vector<uint8_t> row(xorRowBytes);
  for (int32_t r = height - 1; r >= 0; --r) {
    std::fill(row.begin(), row.end(), 0);
    const Rect32 rect{r, 0, r + 1, width};
    if (bits == 1) {
      if (int32_t e = channels.GetChannelArea(image.channels[0].channel, &rect, row.data(), int32_t(xorRowBytes), 0))
        return e;
      // The host's black (1) is the palette's colour 0.
      InvertBitRange(1, width, row.data(), xorRowBytes);
    } else {
      // An RGB row leaves as blue, green, red.
      for (int16_t p = 0; p < planes; ++p) {
        if (int32_t e = channels.ReadChannelRect(image.channels[p].channel, &rect, row.data() + (planes - 1 - p),
                                                 int32_t(xorRowBytes), planes))
          return e;
      }
    }
    file.Bytes(row.data(), row.size());
  }
  for (int32_t r = height - 1; r >= 0; --r) {
    std::vector<uint8_t> bitsRow(andRowBytes, 0);
    for (int32_t x = 0; x < width && !mask.empty(); ++x) {
      if (mask[size_t(r) * size_t(width) + size_t(x)] == 0) bitsRow[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
    file.Bytes(bitsRow.data(), bitsRow.size());
  }
  *out = file.Take();
  return 0;
}

int16_t IconImportHandler(int16_t selector, ImportImageRecord* record, ImportRequest* request) {
  switch (selector) {
    case kSelectStart: return int16_t(ReadIconFile(*record, *request));
    case kSelectAbout:
    case kSelectContinue:
    case kSelectPrepare: return GenericImportHandler(selector, record, request);
    case kSelectFinish:
    case kSelectEnd: return 0;
    default: return kUnknownImportSelector;
  }
}

}  // namespace lm::rasterport
