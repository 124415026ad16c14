// Plain pixel buffers the JPEG coder reads and the preview decode writes.
//
// Channels are 8-bit planes kept whole; the sample buffers still walk them in
// tiles of at most 128 x 128 pixels aligned on multiples of 128, which is the
// geometry the sample planes and the block routines address modulo 128.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace lm::rasterport::jpeg {

enum class JpegImageMode : int32_t { kGrey = 1, kIndexed = 2, kRgb = 3, kFourChannel = 4, kMultichannel = 9 };

inline constexpr uint32_t kTileSize = 128;

// One 8-bit channel, row-major with the given stride. The pixels may hold
// only a window of its rows, the first of them `firstRow`.
struct JpegChannel {
  const uint8_t* pixels = nullptr;  // read by the coding side
  uint8_t* writable = nullptr;      // written by the decoding side, may be null
  uint32_t width = 0;
  uint32_t height = 0;
  size_t stride = 0;
  uint32_t firstRow = 0;
  const uint8_t* Row(uint32_t y) const { return pixels + size_t(y - firstRow) * stride; }
};

// Fills rows [top, top + count) of channel `channel`, `width` bytes a row one
// after another, into `out`; nonzero is the error that ends the coding.
using JpegRowReader = std::function<int32_t(size_t channel, uint32_t top, uint32_t count, uint8_t* out)>;

struct JpegImage {
  JpegImageMode mode = JpegImageMode::kRgb;
  uint32_t width = 0;
  uint32_t height = 0;
  // Resolution in dots per inch as 16.16 fixed point; the integer part is the
  // density written in JFIF.
  uint32_t xResolution = 72u << 16;
  uint32_t yResolution = 72u << 16;
  std::vector<std::vector<uint8_t>> channels;  // each width * height bytes
  // When set, the channels stay empty and the coder reads a few rows at a
  // time through it, so that the image is not held twice.
  JpegRowReader rows;
  // Indexed images: 256 reds, then 256 greens, then 256 blues.
  std::array<uint8_t, 768> palette{};

  static size_t ChannelCount(JpegImageMode mode);
  static JpegImage Make(JpegImageMode mode, uint32_t width, uint32_t height);
  JpegChannel Channel(size_t index) const;
  JpegChannel WritableChannel(size_t index);
};

}  // namespace lm::rasterport::jpeg
