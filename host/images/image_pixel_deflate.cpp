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
// the caller hands to the sink in order, deflating bands itself while the
// next is not ready; no band is taken more than `slots` ahead of the one
// being handed on, so memory stays bounded. The channels of one picture run
// as one sequence of bands, each channel's stream still its own.
#include "host/image_pixel_deflate.h"

#include <libdeflate.h>
#include <sched.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "host/image_channel.h"

namespace lm::host {
// Named, not anonymous: the public ChannelsDeflater holds a BandPipeline.
namespace pixel_deflate {

constexpr size_t kBandBytes = size_t(1) << 17;
// Six threads beside the caller: with processors to spare, a 36 MB
// picture's save is 13-15 % faster than with four; on a busy machine the
// caller takes the bands the threads have not reached.
constexpr int kMostWorkers = 6;

struct Band {
  std::vector<uint8_t> bytes;
  uLong adler = 1;
  size_t size = 0;  // pixels in the band
  bool ready = false;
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

int ProcessorsAllowed() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

// The bands of a list of channels in one run: a channel's bands, then the
// next channel's, so that the threads go on to the next channel while the
// caller hands on the last bands of this one.
class BandPipeline {
 public:
  BandPipeline(std::vector<const Channel*> channels, int workers) : channels_(std::move(channels)) {
    size_t bandBytes = 0;
    for (const Channel* channel : channels_) {
      const size_t columns = size_t(std::max(1, channel->columns()));
      const int32_t rows = std::max<int32_t>(1, int32_t(kBandBytes / columns));
      bandRows_.push_back(rows);
      first_.push_back(bands_);
      bands_ += (channel->rows() + rows - 1) / rows;
      bandBytes = std::max(bandBytes, size_t(rows) * columns);
    }
    first_.push_back(bands_);
    workers = std::max(0, std::min(workers, bands_ - 1));
    // Two bands a thread ahead: while the caller deflates a band itself,
    // the threads go on with the ones after instead of waiting for a slot.
    slots_.resize(size_t(2 * workers + 2));
    for (Band& slot : slots_) slot.bytes.reserve(compressBound(uLong(bandBytes)) + 16);
    // One for each thread and the last for the caller.
    for (int i = 0; i <= workers; ++i) deflaters_.push_back(std::make_unique<BandDeflater>(bandBytes));
    try {
      for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { Work(*deflaters_[size_t(i)]); });
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~BandPipeline() { Stop(); }
  BandPipeline(const BandPipeline&) = delete;
  BandPipeline& operator=(const BandPipeline&) = delete;

  // Channel `index`'s stream; the channels are asked in their order.
  void Run(size_t index, const DeflatedSink& sink) {
    static constexpr uint8_t kHeader[2] = {0x78, 0x01};
    sink(kHeader, sizeof kHeader);
    uLong adler = 1;
    if (first_[index] == first_[index + 1]) {
      // No pixels: the empty final block.
      Band empty;
      deflaters_.back()->Deflate(*channels_[index], 0, 0, true, empty);
      sink(empty.bytes.data(), empty.bytes.size());
    }
    const int32_t slots = int32_t(slots_.size());
    for (int32_t global = first_[index]; global < first_[index + 1]; ++global) {
      Band& band = slots_[size_t(global % slots)];
      std::unique_lock lock(mutex_);
      while (!band.ready) {
        if (failure_ != nullptr) std::rethrow_exception(failure_);
        // Rather than wait, the caller deflates the next band nobody has
        // taken: on a busy machine the threads may get no processor soon.
        if (taken_ < bands_ && taken_ < handedOn_ + slots) {
          const int32_t mine = taken_++;
          lock.unlock();
          Band& taken = slots_[size_t(mine % slots)];
          DeflateBand(*deflaters_.back(), mine, taken);
          lock.lock();
          taken.ready = true;
          continue;
        }
        changed_.wait(lock);
      }
      lock.unlock();
      sink(band.bytes.data(), band.bytes.size());
      adler = adler32_combine(adler, band.adler, z_off_t(band.size));
      lock.lock();
      band.ready = false;
      ++handedOn_;
      changed_.notify_all();
    }
    const uint8_t trailer[4] = {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)};
    sink(trailer, sizeof trailer);
  }

 private:
  void DeflateBand(BandDeflater& deflater, int32_t global, Band& band) {
    const size_t index = size_t(std::upper_bound(first_.begin(), first_.end(), global) - first_.begin()) - 1;
    const Channel& channel = *channels_[index];
    const int32_t top = (global - first_[index]) * bandRows_[index];
    deflater.Deflate(channel, top, std::min(bandRows_[index], channel.rows() - top), global + 1 == first_[index + 1],
                     band);
  }

  void Work(BandDeflater& deflater) {
    try {
      for (;;) {
        int32_t index;
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock, [&] { return stop_ || taken_ >= bands_ || taken_ < handedOn_ + int32_t(slots_.size()); });
          if (stop_ || taken_ >= bands_) return;
          index = taken_++;
        }
        Band& band = slots_[size_t(index) % slots_.size()];
        DeflateBand(deflater, index, band);
        std::lock_guard lock(mutex_);
        band.ready = true;
        changed_.notify_all();
      }
    } catch (...) {
      std::lock_guard lock(mutex_);
      if (failure_ == nullptr) failure_ = std::current_exception();
      stop_ = true;
      changed_.notify_all();
    }
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      changed_.notify_all();
    }
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

  const std::vector<const Channel*> channels_;
  std::vector<int32_t> bandRows_;  // of each channel
  std::vector<int32_t> first_;     // each channel's first band, then the count of all
  int32_t bands_ = 0;
  std::vector<Band> slots_;
  std::vector<std::unique_ptr<BandDeflater>> deflaters_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int32_t taken_ = 0, handedOn_ = 0;
  bool stop_ = false;
  std::exception_ptr failure_;
};

int WorkersFor(int workers) { return workers < 0 ? std::min(kMostWorkers, ProcessorsAllowed() - 1) : workers; }

}  // namespace pixel_deflate

using pixel_deflate::BandPipeline;
using pixel_deflate::WorkersFor;

void DeflateChannelPixels(const Channel& channel, const DeflatedSink& sink, int workers) {
  BandPipeline({&channel}, WorkersFor(workers)).Run(0, sink);
}

ChannelsDeflater::ChannelsDeflater(std::vector<const Channel*> channels, int workers)
    : channels_(std::move(channels)), workers_(workers) {}

ChannelsDeflater::~ChannelsDeflater() = default;

void ChannelsDeflater::Write(size_t index, const DeflatedSink& sink) {
  if (index != next_ || broken_) {
    DeflateChannelPixels(*channels_.at(index), sink, workers_);
    return;
  }
  try {
    if (pipeline_ == nullptr) pipeline_ = std::make_unique<BandPipeline>(channels_, WorkersFor(workers_));
    pipeline_->Run(index, sink);
  } catch (...) {
    // What was taken of the bands is lost: the channels asked after this
    // are deflated on their own.
    broken_ = true;
    pipeline_.reset();
    throw;
  }
  ++next_;
  if (next_ == channels_.size()) pipeline_.reset();
}

}  // namespace lm::host
