// A channel's pixels as one zlib stream, deflated a band of rows at a time
// on several threads (image_pixel_deflate.h).
//
// The stream: the zlib header of a fast deflate (78 01); each band of about
// kBandBytes, deflated raw on its own (level 1, run-length strategy, no
// history from the band before), every band but the last ended by a sync
// flush so that the next band's blocks start on a byte; the last ended as
// the final block; the Adler-32 of all the pixels. Any inflater reads it as
// one stream. The run-length strategy looks back one byte only, so cutting
// the history at a band's start costs a run at most. A channel of one band
// is the stream zlib makes of it in one go.
//
// Threads take bands in order and put their bytes in a ring of slots, which
// the caller hands to the sink in order (platform/ordered_bands.h), so
// memory stays bounded.
#include "host/image_pixel_deflate.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "host/image_channel.h"
#include "platform/ordered_bands.h"

namespace lm::host {
namespace {

constexpr size_t kBandBytes = size_t(1) << 17;
// Six threads beside the caller: with processors to spare, a 36 MB
// picture's save is 13-15 % faster than with four; on a busy machine the
// caller takes the bands the threads have not reached.
constexpr int kMostWorkers = 6;

struct Band {
  std::vector<uint8_t> bytes;
  uLong adler = 1;
  size_t size = 0;  // pixels in the band
};

// One thread's deflater, reset for each band. Made by the calling thread
// with room for a band, so that its memory comes from the heap the caller
// has, not from a heap of the thread's own that would stay after it.
class BandDeflater {
 public:
  explicit BandDeflater(size_t bandBytes) {
    if (deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) throw std::bad_alloc();
    pixels_.reserve(bandBytes);
  }
  ~BandDeflater() { deflateEnd(&stream_); }
  BandDeflater(const BandDeflater&) = delete;
  BandDeflater& operator=(const BandDeflater&) = delete;

  void Deflate(const Channel& channel, int32_t top, int32_t rows, bool last, Band& band) {
    const int32_t columns = channel.columns();
    pixels_.resize(size_t(rows) * size_t(columns));
    for (int32_t r = 0; r < rows; ++r) {
      uint8_t* row = pixels_.data() + size_t(r) * size_t(columns);
      if (channel.depth() == 8) {
        channel.ReadSegment(top + r, 0, columns, row, 1);
      } else {
        for (int32_t c = 0; c < columns; ++c) row[c] = channel.Get(top + r, c);
      }
    }
    band.size = pixels_.size();
    // The same sum as zlib's, several times faster (vector instructions).
    band.adler = libdeflate_adler32(1, pixels_.data(), pixels_.size());
    deflateReset(&stream_);
    // Room for the band whole, its flush marker and a little over.
    band.bytes.resize(compressBound(uLong(pixels_.size())) + 16);
    stream_.next_in = pixels_.data();
    stream_.avail_in = uInt(pixels_.size());
    stream_.next_out = band.bytes.data();
    stream_.avail_out = uInt(band.bytes.size());
    const int flush = last ? Z_FINISH : Z_SYNC_FLUSH;
    int status = deflate(&stream_, flush);
    while ((last && status == Z_OK) || (!last && stream_.avail_out == 0)) {
      const size_t used = band.bytes.size() - stream_.avail_out;
      band.bytes.resize(band.bytes.size() * 2);
      stream_.next_out = band.bytes.data() + used;
      stream_.avail_out = uInt(band.bytes.size() - used);
      status = deflate(&stream_, flush);
    }
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) throw std::bad_alloc();
    band.bytes.resize(band.bytes.size() - stream_.avail_out);
  }

 private:
  z_stream stream_{};
  std::vector<uint8_t> pixels_;
};

// The bands of a channel made on the threads of platform::RunOrderedBands,
// each maker with its own deflater.
class BandPipeline {
 public:
  BandPipeline(const Channel& channel, int workers)
      : channel_(channel),
        bandRows_(std::max<int32_t>(1, int32_t(kBandBytes / size_t(std::max(1, channel.columns()))))),
        bands_((channel.rows() + bandRows_ - 1) / bandRows_),
        workers_(std::max(0, std::min(workers, bands_ - 1))) {
    const size_t bandBytes = size_t(bandRows_) * size_t(std::max(1, channel.columns()));
    // Two bands a thread ahead: while the caller deflates a band itself,
    // the threads go on with the ones after instead of waiting for a slot.
    slots_.resize(size_t(2 * workers_ + 2));
    for (Band& slot : slots_) slot.bytes.reserve(compressBound(uLong(bandBytes)) + 16);
    // One for each thread and the last for the caller.
    for (int i = 0; i <= workers_; ++i) deflaters_.push_back(std::make_unique<BandDeflater>(bandBytes));
  }

  void Run(const DeflatedSink& sink) {
    static constexpr uint8_t kHeader[2] = {0x78, 0x01};
    sink(kHeader, sizeof kHeader);
    uLong adler = 1;
    if (bands_ == 0) {
      // No pixels: the empty final block.
      Band empty;
      deflaters_.front()->Deflate(channel_, 0, 0, true, empty);
      sink(empty.bytes.data(), empty.bytes.size());
    }
    platform::BandWork work;
    work.bands = bands_;
    work.slots = int32_t(slots_.size());
    work.workers = workers_;
    work.make = [&](int32_t index, int32_t slot, int maker) {
      const int32_t top = index * bandRows_;
      deflaters_[size_t(maker)]->Deflate(channel_, top, std::min(bandRows_, channel_.rows() - top), index + 1 == bands_,
                                         slots_[size_t(slot)]);
    };
    work.take = [&](int32_t, int32_t slot) {
      const Band& band = slots_[size_t(slot)];
      sink(band.bytes.data(), band.bytes.size());
      adler = adler32_combine(adler, band.adler, z_off_t(band.size));
    };
    platform::RunOrderedBands(work);
    const uint8_t trailer[4] = {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)};
    sink(trailer, sizeof trailer);
  }

 private:
  const Channel& channel_;
  const int32_t bandRows_;
  const int32_t bands_;
  const int workers_;
  std::vector<Band> slots_;
  std::vector<std::unique_ptr<BandDeflater>> deflaters_;
};

}  // namespace

void DeflateChannelPixels(const Channel& channel, const DeflatedSink& sink, int workers) {
  if (workers < 0) workers = std::min(kMostWorkers, platform::ProcessorsAllowed() - 1);
  BandPipeline(channel, std::max(0, workers)).Run(sink);
}

}  // namespace lm::host
