// A channel's pixels, one byte each, row after row, as one zlib stream
// (RFC 1950) deflated in bands of rows on several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lm {

struct Channel;

namespace host {
namespace pixel_deflate {
class BandPipeline;
}

// Where the stream goes, piece by piece, in order.
using DeflatedSink = std::function<void(const uint8_t* bytes, size_t size)>;

// Deflates the channel's pixels (a 1-bit channel's as bytes of 0 and 1)
// with `workers` threads beside the caller's (none: the caller alone; -1:
// as many as the processors this process may run on allow). The bytes do
// not depend on the number of threads. Throws what the sink throws, or
// std::bad_alloc.
void DeflateChannelPixels(const Channel& channel, const DeflatedSink& sink, int workers = -1);

// The streams of several channels, each the one DeflateChannelPixels makes,
// deflated as one run of bands: while the caller hands on the last bands of
// a channel, the threads go on to the next one's first. The threads start
// with the first stream asked for and end after the last. A channel asked
// for out of its order, or after a stream that failed, is deflated on its
// own. The channels stay unchanged until the last stream is written.
class ChannelsDeflater {
 public:
  explicit ChannelsDeflater(std::vector<const Channel*> channels, int workers = -1);
  ~ChannelsDeflater();
  ChannelsDeflater(const ChannelsDeflater&) = delete;
  ChannelsDeflater& operator=(const ChannelsDeflater&) = delete;

  // Channel `index`'s stream through `sink`; throws as DeflateChannelPixels.
  void Write(size_t index, const DeflatedSink& sink);

 private:
  const std::vector<const Channel*> channels_;
  const int workers_;
  std::unique_ptr<pixel_deflate::BandPipeline> pipeline_;
  size_t next_ = 0;
  bool broken_ = false;
};

}  // namespace host
}  // namespace lm
