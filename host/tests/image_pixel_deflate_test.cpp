// A channel's pixels deflated in bands on several threads: one zlib stream
// that inflates to the pixels, the same bytes for any number of threads,
// zlib's own one-go stream for a channel of one band, and a sink that fails
// stops the threads.
#include "host/image_pixel_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <vector>

#include "host/image_channel.h"

namespace pixel_deflate_test {

using Bytes = std::vector<uint8_t>;

// Noise with flat stretches, so that both deflate's literals and its runs
// cross the bands' edges.
void Fill(lm::Channel& channel) {
  uint32_t seed = 12345;
  for (int32_t r = 0; r < channel.rows(); ++r) {
    for (int32_t c = 0; c < channel.columns(); ++c) {
      seed = seed * 1103515245u + 12345u;
      const bool flat = (r / 7 + c / 50) % 3 == 0;
      channel.Set(r, c, uint8_t(channel.depth() == 1 ? (flat ? 1 : (seed >> 16) & 1) : (flat ? 200 : seed >> 24)));
    }
  }
}

Bytes Pixels(const lm::Channel& channel) {
  Bytes out;
  for (int32_t r = 0; r < channel.rows(); ++r)
    for (int32_t c = 0; c < channel.columns(); ++c) out.push_back(channel.Get(r, c));
  return out;
}

Bytes Deflated(const lm::Channel& channel, int workers) {
  Bytes out;
  lm::host::DeflateChannelPixels(
      channel, [&out](const uint8_t* bytes, size_t size) { out.insert(out.end(), bytes, bytes + size); }, workers);
  return out;
}

Bytes Inflated(const Bytes& stream, size_t expected) {
  Bytes out(expected + 1);
  uLongf size = uLongf(out.size());
  EXPECT_EQ(uncompress(out.data(), &size, stream.data(), uLong(stream.size())), Z_OK);
  out.resize(size);
  return out;
}

// What zlib makes of the pixels in one go, at the same settings.
Bytes OneGo(const Bytes& pixels) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
  Bytes out(deflateBound(&stream, uLong(pixels.size())));
  stream.next_in = const_cast<uint8_t*>(pixels.data());
  stream.avail_in = uInt(pixels.size());
  stream.next_out = out.data();
  stream.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(out.size() - stream.avail_out);
  deflateEnd(&stream);
  return out;
}

TEST(PixelDeflate, InflatesToThePixelsWithTheSameBytesForAnyThreads) {
  struct Case {
    int32_t rows, columns, depth;
    bool oneBand;
  };
  const Case cases[] = {
      {1, 1, 8, true},        // one pixel
      {37, 300, 8, true},     // less than a band
      {1200, 700, 8, false},  // several bands, the last one short
      {260, 1009, 8, false},  // band edges inside tiles
      {600, 2000, 1, false},  // a mask: bytes of 0 and 1
      {3, 300000, 8, false},  // rows longer than a band: one row a band
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns << " at " << c.depth << " bits");
    lm::Channel channel(c.rows, c.columns, c.depth, 0);
    Fill(channel);
    const Bytes pixels = Pixels(channel);
    const Bytes alone = Deflated(channel, 0);
    EXPECT_EQ(Inflated(alone, pixels.size()), pixels);
    for (const int workers : {1, 3, -1}) EXPECT_EQ(Deflated(channel, workers), alone) << workers << " threads";
    if (c.oneBand) {
      EXPECT_EQ(alone, OneGo(pixels));
    }
  }
}

TEST(PixelDeflate, AFailingSinkStopsTheThreads) {
  lm::Channel channel(2000, 1000, 8, 0);
  Fill(channel);
  for (const int workers : {0, 3}) {
    int pieces = 0;
    EXPECT_THROW(lm::host::DeflateChannelPixels(
                     channel,
                     [&pieces](const uint8_t*, size_t) {
                       if (++pieces == 3) throw std::runtime_error("disk full");
                     },
                     workers),
                 std::runtime_error);
    EXPECT_EQ(pieces, 3);
  }
}

}  // namespace pixel_deflate_test
