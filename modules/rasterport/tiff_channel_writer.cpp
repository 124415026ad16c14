// The file: the header, one directory, the values that do not fit an entry
// (bits per sample, the two resolutions, the extra samples' kinds, the
// Photoshop resources), then the pixels, rows from the top. Every number is
// big-endian.
#include "tiff_channel_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image_errors.h"
#include "module_state.h"
#include "sdk/byte_order.h"
#include "sdk/fixed.h"
#include "sdk/services/status_service.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

enum FieldType : uint16_t { kByte = 1, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };

constexpr uint32_t kDirectory = 8;
// Rows go out in chunks of about this many bytes.
constexpr size_t kChunkBytes = 16384;

int ColourSamples(int16_t mode) { return mode == kModeCMYK ? 4 : mode == kModeRGB ? 3 : 1; }

// The Photoshop resources of the extra channels: their names (1006) and
// their overlays (1007: colour space 0, the colour, opacity 0..100, kind).
std::vector<uint8_t> ChannelResources(const ImageDoc& image, int first) {
  ByteWriter names(ByteOrder::Big), display(ByteOrder::Big);
  for (int i = first; i < image.channelCount; ++i) {
    const ChannelEntry& e = image.channels[i];
    const size_t length = strnlen(e.name, sizeof e.name);
    names.U8(uint8_t(length));
    for (size_t k = 0; k < length; ++k) names.U8(uint8_t(e.name[k]));
    display.U16(0).U16(uint16_t(e.overlayRed * 257)).U16(uint16_t(e.overlayGreen * 257));
    display.U16(uint16_t(e.overlayBlue * 257)).U16(0);
    display.U16(uint16_t((e.overlayOpacity * 100 + 254) / 255)).U8(e.showsMaskedAreas != 0 ? 1 : 0).U8(0);
  }
  ByteWriter out(ByteOrder::Big);
  for (const auto& [id, bytes] : {std::pair{uint16_t(1006), names.Take()}, std::pair{uint16_t(1007), display.Take()}}) {
    out.U8('8').U8('B').U8('I').U8('M').U16(id).U16(0).U32(uint32_t(bytes.size()));
    for (uint8_t b : bytes) out.U8(b);
    if (bytes.size() % 2) out.U8(0);
  }
  return out.Take();
}

}  // namespace

bool WritesOwnTiff(const ImageDoc& image) {
  if (image.mode == kModeCMYK) return true;
  return (image.mode == kModeRGB || image.mode == kModeGray) && image.depth == 8 &&
         image.channelCount > ColourSamples(image.mode);
}

int32_t WriteOwnTiff(const ImageDoc& image, const std::function<bool(const uint8_t*, size_t)>& write,
                     const TiffRowSource& rows, ProgressSuite* progress) {
  const uint32_t width = uint32_t(image.width), height = uint32_t(image.height);
  const int colours = ColourSamples(image.mode);
  const bool cmyk = image.mode == kModeCMYK;
  // CMYK images keep their inks only, as they always have.
  const int samples = cmyk ? 4 : std::min<int>(image.channelCount, kMaxImageChannels);
  const int extras = samples - colours;
  const std::vector<uint8_t> resources = extras > 0 ? ChannelResources(image, colours) : std::vector<uint8_t>{};
  const uint16_t entries = uint16_t(15 - (cmyk ? 0 : 1) + (extras > 0 ? 2 : 0));
  // The values behind the directory, each on an even offset.
  const uint32_t bits = kDirectory + 2 + 12u * entries + 4;
  const uint32_t xResolution = bits + 2u * uint32_t(samples) + (samples % 2 ? 2 : 0);
  const uint32_t kinds = xResolution + 16;
  const uint32_t photoshop = kinds + 2u * uint32_t(extras) + (extras % 2 ? 2 : 0);
  const uint32_t pixels = photoshop + uint32_t(resources.size());
  const auto entry = [](ByteWriter& w, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    w.U16(tag).U16(type).U32(count);
    // A single SHORT stands in the field's first two bytes; so do two BYTEs.
    w.U32((type == kShort && count == 1) ? value << 16 : value);
  };
  const auto size = [&](ByteWriter& w, uint16_t tag, int32_t value) {
    entry(w, tag, value <= 0xFFFF ? kShort : kLong, 1, uint32_t(value));
  };
  ByteWriter w(ByteOrder::Big);
  w.U8('M').U8('M').U16(42).U32(kDirectory);
  w.U16(entries);
  entry(w, 254, kLong, 1, 0);  // NewSubfileType
  size(w, 256, image.width);
  size(w, 257, image.height);
  if (samples == 1) {
    entry(w, 258, kShort, 1, 8);
  } else if (samples == 2) {
    entry(w, 258, kShort, 2, 0x00080008);
  } else {
    entry(w, 258, kShort, uint32_t(samples), bits);
  }
  entry(w, 259, kShort, 1, 1);                                             // no compression
  entry(w, 262, kShort, 1, cmyk ? 5u : image.mode == kModeRGB ? 2u : 1u);  // separated, RGB or black is zero
  entry(w, 273, kLong, 1, pixels);                                         // StripOffsets
  entry(w, 277, kShort, 1, uint32_t(samples));
  size(w, 278, image.height);  // RowsPerStrip
  entry(w, 279, kLong, 1, width * height * uint32_t(samples));
  entry(w, 282, kRational, 1, xResolution);
  entry(w, 283, kRational, 1, xResolution + 8);
  entry(w, 284, kShort, 1, 1);                    // chunky
  entry(w, 296, kShort, 1, 2);                    // inch
  if (cmyk) entry(w, 336, kByte, 2, 0x00FF0000);  // DotRange 0, 255
  if (extras > 0) {
    // Unspecified extra samples: channels of their own, not a transparency.
    if (extras == 1) {
      entry(w, 338, kShort, 1, 0);
    } else if (extras == 2) {
      entry(w, 338, kShort, 2, 0);
    } else {
      entry(w, 338, kShort, uint32_t(extras), kinds);
    }
    entry(w, 34377, kUndefined, uint32_t(resources.size()), photoshop);
  }
  w.U32(0);
  for (int s = 0; s < samples; ++s) w.U16(8);
  if (samples % 2) w.U16(0);
  w.U32(uint32_t(image.horizontalResolution >> 16) * 10000).U32(10000);
  w.U32(uint32_t(image.verticalResolution >> 16) * 10000).U32(10000);
  for (int s = 0; s < extras; ++s) w.U16(0);
  if (extras % 2) w.U16(0);
  for (uint8_t b : resources) w.U8(b);
  const std::vector<uint8_t> header = w.Take();
  if (!write(header.data(), header.size())) return kStatusLibraryFailure;

  const size_t pixelBytes = size_t(samples);
  const uint32_t chunkRows = uint32_t(std::max<size_t>(1, kChunkBytes / (size_t(width) * pixelBytes)));
  for (uint32_t top = 0; top < height; top += chunkRows) {
    const uint32_t count = std::min(chunkRows, height - top);
    if (progress != nullptr) {
      if (CancelPollingEnabled && progress->IsCancelled() != 0) return kStatusCancelled;
      progress->SetProgress(double(top + count), double(height));
    }
    const Rect32 rect{int32_t(top), 0, int32_t(top + count), int32_t(width)};
    uint8_t* chunk = nullptr;
    if (int32_t e = rows(rect, int16_t(samples), &chunk)) return e;
    const size_t bytes = size_t(count) * width * pixelBytes;
    // The channels hold 255 - ink; the file holds the ink.
    if (cmyk)
      for (size_t i = 0; i < bytes; ++i) chunk[i] = uint8_t(255 - chunk[i]);
    if (!write(chunk, bytes)) return kStatusLibraryFailure;
  }
  return 0;
}

}  // namespace lm::rasterport
