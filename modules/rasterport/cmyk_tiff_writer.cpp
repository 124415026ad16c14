// The file: the header, one directory of 15 entries, the values that do not
// fit an entry (bits per sample, the two resolutions), then the pixels, rows
// from the top. Every number is big-endian.
#include "cmyk_tiff_writer.h"

#include <algorithm>
#include <vector>

#include "image_errors.h"
#include "sdk/byte_order.h"
#include "sdk/fixed.h"
#include "sdk/host_services.h"
#include "sdk/services/channel_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

enum FieldType : uint16_t { kByte = 1, kShort = 3, kLong = 4, kRational = 5 };

constexpr uint16_t kEntries = 15;
constexpr uint32_t kDirectory = 8;
constexpr uint32_t kValues = kDirectory + 2 + 12 * kEntries + 4;  // bits per sample, then the resolutions
constexpr uint32_t kPixels = kValues + 8 + 8 + 8;
// Rows go out in chunks of about this many bytes.
constexpr size_t kChunkBytes = 16384;

void Entry(ByteWriter& w, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
  w.U16(tag).U16(type).U32(count);
  // A single SHORT stands in the field's first two bytes.
  w.U32(type == kShort && count == 1 ? value << 16 : value);
}

// A size as SHORT when it fits, else LONG.
void Size(ByteWriter& w, uint16_t tag, int32_t value) {
  Entry(w, tag, value <= 0xFFFF ? kShort : kLong, 1, uint32_t(value));
}

}  // namespace

int32_t WriteCmykTiff(const ImageDoc& image, const std::function<bool(const uint8_t*, size_t)>& write) {
  const uint32_t width = uint32_t(image.width), height = uint32_t(image.height);
  ByteWriter w(ByteOrder::Big);
  w.U8('M').U8('M').U16(42).U32(kDirectory);
  w.U16(kEntries);
  Entry(w, 254, kLong, 1, 0);  // NewSubfileType
  Size(w, 256, image.width);
  Size(w, 257, image.height);
  Entry(w, 258, kShort, 4, kValues);  // BitsPerSample
  Entry(w, 259, kShort, 1, 1);        // no compression
  Entry(w, 262, kShort, 1, 5);        // separated
  Entry(w, 273, kLong, 1, kPixels);   // StripOffsets
  Entry(w, 277, kShort, 1, 4);        // SamplesPerPixel
  Size(w, 278, image.height);         // RowsPerStrip
  Entry(w, 279, kLong, 1, width * height * 4);
  Entry(w, 282, kRational, 1, kValues + 8);
  Entry(w, 283, kRational, 1, kValues + 16);
  Entry(w, 284, kShort, 1, 1);          // chunky
  Entry(w, 296, kShort, 1, 2);          // inch
  Entry(w, 336, kByte, 2, 0x00FF0000);  // DotRange 0, 255
  w.U32(0);
  w.U16(8).U16(8).U16(8).U16(8);
  w.U32(uint32_t(image.horizontalResolution >> 16) * 10000).U32(10000);
  w.U32(uint32_t(image.verticalResolution >> 16) * 10000).U32(10000);
  const std::vector<uint8_t> header = w.Take();
  if (!write(header.data(), header.size())) return kStatusLibraryFailure;

  ChannelService& channels = *ModuleHostGlobals->hostServices->channel;
  const uint32_t rows = uint32_t(std::max<size_t>(1, kChunkBytes / (size_t(width) * 4)));
  std::vector<uint8_t> chunk(size_t(rows) * width * 4);
  for (uint32_t top = 0; top < height; top += rows) {
    const uint32_t count = std::min(rows, height - top);
    const Rect32 rect{int32_t(top), 0, int32_t(top + count), int32_t(width)};
    for (int32_t c = 0; c < 4; ++c) {
      if (int32_t e =
              channels.ReadChannelRect(image.channels[c].channel, &rect, chunk.data() + c, int32_t(width) * 4, 4))
        return e;
    }
    // The channels hold 255 - ink; the file holds the ink.
    const size_t bytes = size_t(count) * width * 4;
    for (size_t i = 0; i < bytes; ++i) chunk[i] = uint8_t(255 - chunk[i]);
    if (!write(chunk.data(), bytes)) return kStatusLibraryFailure;
  }
  return 0;
}

}  // namespace lm::rasterport
