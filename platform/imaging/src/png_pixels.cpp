#include "png_pixels.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "platform/ordered_bands.h"
#include "sdk/byte_order.h"

namespace imaging::detail {
namespace {

// libpng's output buffer, and so the size of each IDAT but the last.
constexpr size_t kChunkBytes = 8192;
// Rows of about this many bytes make a band.
constexpr size_t kBandBytes = size_t(1) << 17;
// Filtering is several times faster than deflating: two threads keep ahead.
constexpr int kMostWorkers = 2;
constexpr int32_t kSlots = 8;

// A filtered byte's weight in the choice of filter: its distance from zero
// as a signed byte.
inline uint32_t Weight(uint8_t v) { return uint32_t(std::abs(int(int8_t(v)))); }

inline int Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Filter `type`'s byte for sample x with left a, above b, above-left c.
inline uint8_t Filtered(int type, int x, int a, int b, int c) {
  switch (type) {
    case 1: return uint8_t(x - a);
    case 2: return uint8_t(x - b);
    case 3: return uint8_t(x - (a + b) / 2);
    case 4: return uint8_t(x - Paeth(a, b, c));
    default: return uint8_t(x);
  }
}

// Filter `type` over samples [from, to) of a row: the sum of the weights,
// or the filtered bytes into `out`. Samples of the first pixel have zeroes on
// their left (`from` 0, `to` bpp); the others have their neighbours.
template <int type, bool first, bool store>
uint32_t FilterSpan(const uint8_t* row, const uint8_t* above, size_t from, size_t to, size_t bpp, uint8_t* out) {
  uint32_t sum = 0;
  for (size_t i = from; i < to; ++i) {
    const int a = first ? 0 : row[i - bpp], c = first ? 0 : above[i - bpp];
    const uint8_t v = Filtered(type, row[i], a, above[i], c);
    if constexpr (store) {
      out[i] = v;
    } else {
      sum += Weight(v);
    }
  }
  return sum;
}

template <int type, bool store>
uint32_t FilterAs(const uint8_t* row, const uint8_t* above, size_t bytes, size_t bpp, uint8_t* out) {
  const size_t lead = std::min(bpp, bytes);
  return FilterSpan<type, true, store>(row, above, 0, lead, bpp, out) +
         FilterSpan<type, false, store>(row, above, lead, bytes, bpp, out);
}

using FilterFunction = uint32_t (*)(const uint8_t*, const uint8_t*, size_t, size_t, uint8_t*);
constexpr FilterFunction kSums[5] = {FilterAs<0, false>, FilterAs<1, false>, FilterAs<2, false>, FilterAs<3, false>,
                                     FilterAs<4, false>};
constexpr FilterFunction kStores[5] = {FilterAs<0, true>, FilterAs<1, true>, FilterAs<2, true>, FilterAs<3, true>,
                                       FilterAs<4, true>};

// A row of blue, green, red as libpng takes it: R, G, B (and alpha, when
// the picture has it).
void SampleRow(const uint8_t* bgr, const uint8_t* alpha, size_t width, uint8_t* out) {
  if (alpha == nullptr) {
    for (size_t x = 0; x < width; ++x) {
      out[3 * x] = bgr[3 * x + 2];
      out[3 * x + 1] = bgr[3 * x + 1];
      out[3 * x + 2] = bgr[3 * x];
    }
    return;
  }
  for (size_t x = 0; x < width; ++x) {
    out[4 * x] = bgr[3 * x + 2];
    out[4 * x + 1] = bgr[3 * x + 1];
    out[4 * x + 2] = bgr[3 * x];
    out[4 * x + 3] = alpha[x];
  }
}
// The rows of a picture that a source hands on as the file needs them,
// taken on the caller's thread a band at a time into a ring of places, one
// a band, for the threads that filter them. A place holds its band's rows
// after a copy of the row above the first, so that a band is filtered from
// its place alone, and is taken again only for the band that comes a ring
// later, once this band is written.
class SourceBands {
 public:
  struct Stopped {};  // the source answered an error (`error`)
  SourceBands(RowSource& source, const Raster& header, int32_t bandRows, int32_t slots)
      : source_(source),
        stride_(header.Stride()),
        height_(header.height),
        bandRows_(bandRows),
        places_(size_t(slots), std::vector<uint8_t>((size_t(bandRows) + 1) * header.Stride())) {}
  void Fetch(int32_t band) {
    std::vector<uint8_t>& place = places_[size_t(band) % places_.size()];
    if (band > 0) std::memcpy(place.data(), last_, stride_);
    const int32_t top = band * bandRows_, end = std::min(height_, top + bandRows_);
    for (int32_t y = top; y < end; ++y) {
      uint8_t* row = place.data() + size_t(y - top + 1) * stride_;
      std::memset(row, 0, stride_);
      if ((error = source_.Fill(y, row)) != 0) throw Stopped{};
      last_ = row;
    }
  }
  // Row `y` of `band`, or the row above its first.
  const uint8_t* Row(int32_t band, int32_t y) const {
    return places_[size_t(band) % places_.size()].data() + size_t(y - band * bandRows_ + 1) * stride_;
  }
  int32_t error = 0;

 private:
  RowSource& source_;
  size_t stride_;
  int32_t height_, bandRows_;
  std::vector<std::vector<uint8_t>> places_;
  const uint8_t* last_ = nullptr;  // the last row taken
};
// One thread's two rows of samples.
struct SampleRows {
  std::vector<uint8_t> above, row;
};

// The zlib stream of the filtered rows, cut into IDAT chunks as it grows,
// each put to the sink whole as it is made. After a chunk the sink refused,
// it takes nothing more.
class IdatWriter {
 public:
  explicit IdatWriter(ByteSink& sink) : sink_(sink) {
    // libpng's defaults for a filtered picture.
    if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK) throw std::bad_alloc();
    stream_.next_out = chunk_ + 8;
    stream_.avail_out = kChunkBytes;
  }
  ~IdatWriter() { deflateEnd(&stream_); }
  IdatWriter(const IdatWriter&) = delete;
  IdatWriter& operator=(const IdatWriter&) = delete;

  // One filtered row, as libpng hands each to zlib.
  void Row(const uint8_t* data, size_t size) {
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = uInt(size);
    while (stream_.avail_in > 0 && !failed_) {
      if (deflate(&stream_, Z_NO_FLUSH) != Z_OK) throw std::bad_alloc();
      if (stream_.avail_out == 0) Chunk();
    }
  }

  // False when the sink refused a chunk.
  bool Finish() {
    while (!failed_) {
      const int status = deflate(&stream_, Z_FINISH);
      if (status != Z_OK && status != Z_STREAM_END) throw std::bad_alloc();
      if (stream_.avail_out == 0) Chunk();
      if (status == Z_STREAM_END) break;
    }
    if (!failed_ && stream_.avail_out < kChunkBytes) Chunk();
    static constexpr uint8_t kEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    return !failed_ && sink_.Put(kEnd, sizeof kEnd);
  }

 private:
  void Chunk() {
    const size_t size = kChunkBytes - stream_.avail_out;
    lm::StoreBE32(chunk_, uint32_t(size));
    std::memcpy(chunk_ + 4, "IDAT", 4);
    lm::StoreBE32(chunk_ + 8 + size, uint32_t(crc32_z(0, chunk_ + 4, 4 + size)));
    failed_ = !sink_.Put(chunk_, 8 + size + 4);
    stream_.next_out = chunk_ + 8;
    stream_.avail_out = kChunkBytes;
  }

  ByteSink& sink_;
  bool failed_ = false;
  z_stream stream_{};
  uint8_t chunk_[8 + kChunkBytes + 4];  // length, type, data, CRC
};

}  // namespace

uint32_t PngFilterTypes(int32_t width, int32_t height) {
  uint32_t types = 0x1F;
  // Nothing above or left of the pixels to predict from.
  if (height == 1) types &= ~((1u << 2) | (1u << 3) | (1u << 4));
  if (width == 1) types &= ~((1u << 1) | (1u << 3) | (1u << 4));
  return types;
}

void FilterPngRow(const uint8_t* row, const uint8_t* above, size_t bytes, size_t bpp, uint32_t types, uint8_t* out) {
  int best = 0;
  uint32_t least = kSums[0](row, above, bytes, bpp, nullptr);
  for (int type = 1; type < 5; ++type) {
    if ((types >> type & 1) == 0) continue;
    const uint32_t sum = kSums[type](row, above, bytes, bpp, nullptr);
    if (sum < least) least = sum, best = type;
  }
  out[0] = uint8_t(best);
  kStores[best](row, above, bytes, bpp, out + 1);
}

bool PngPixelsByBands(const Raster& r, bool withAlpha) {
  const uint64_t rowBytes = uint64_t(r.width) * (withAlpha ? 4 : 3);
  return r.bitCount == 24 && r.width > 0 && uint64_t(r.height) * (rowBytes + 1) > 16384;
}

size_t PngPixelsRoom(const Raster& r, bool withAlpha) {
  const size_t filteredBytes = size_t(r.width) * (withAlpha ? 4 : 3) + 1;
  return size_t(r.height) * filteredBytes + size_t(r.height) * filteredBytes / 256 + 4096;
}

void AppendPngPixels(const Raster& r, bool withAlpha, std::vector<uint8_t>* out, int workers) {
  // Room for the file whole: the pages nobody writes cost nothing, and the
  // file is never moved while it grows.
  out->reserve(out->size() + PngPixelsRoom(r, withAlpha));
  AppendSink append(out);
  WritePngPixels(r, withAlpha, append, workers);
}

bool WritePngPixels(const Raster& r, bool withAlpha, ByteSink& sink, int workers, RowSource* source,
                    int32_t* sourceError) {
  const size_t bpp = withAlpha ? 4 : 3;
  const size_t rowBytes = size_t(r.width) * bpp, filteredBytes = rowBytes + 1;
  const int32_t bandRows = int32_t(std::clamp<size_t>(kBandBytes / filteredBytes, 1, size_t(r.height)));
  if (workers < 0) workers = std::min(kMostWorkers, platform::ProcessorsAllowed() - 1);
  workers = std::max(0, workers);
  const uint32_t types = PngFilterTypes(r.width, r.height);
  std::vector<std::vector<uint8_t>> slots(kSlots, std::vector<uint8_t>(size_t(bandRows) * filteredBytes));
  std::vector<SampleRows> makers(size_t(workers) + 1);
  for (SampleRows& rows : makers) {
    rows.above.resize(rowBytes);
    rows.row.resize(rowBytes);
  }
  IdatWriter idat(sink);
  platform::BandWork work;
  work.bands = (r.height + bandRows - 1) / bandRows;
  work.slots = kSlots;
  work.workers = workers;
  std::optional<SourceBands> fetched;
  if (source != nullptr) fetched.emplace(*source, r, bandRows, kSlots);
  const auto sample = [&](int32_t band, int32_t y, uint8_t* out) {
    const uint8_t* alpha = withAlpha ? r.alpha.data() + size_t(y) * size_t(r.width) : nullptr;
    SampleRow(fetched ? fetched->Row(band, y) : r.Row(y), alpha, size_t(r.width), out);
  };
  auto rowsOf = [&](int32_t band) { return std::min(bandRows, r.height - band * bandRows); };
  work.make = [&](int32_t band, int32_t slot, int maker) {
    SampleRows& rows = makers[size_t(maker)];
    const int32_t top = band * bandRows;
    if (top > 0) {
      sample(band, top - 1, rows.above.data());
    } else {
      std::fill(rows.above.begin(), rows.above.end(), uint8_t(0));
    }
    uint8_t* filtered = slots[size_t(slot)].data();
    for (int32_t y = top; y < top + rowsOf(band); ++y, filtered += filteredBytes) {
      sample(band, y, rows.row.data());
      FilterPngRow(rows.row.data(), rows.above.data(), rowBytes, bpp, types, filtered);
      std::swap(rows.row, rows.above);
    }
  };
  work.take = [&](int32_t band, int32_t slot) {
    const uint8_t* filtered = slots[size_t(slot)].data();
    for (int32_t i = 0; i < rowsOf(band); ++i) idat.Row(filtered + size_t(i) * filteredBytes, filteredBytes);
    // Its place is free for the band a ring later, which no thread makes
    // before this one is taken.
    if (fetched && band + kSlots < work.bands) fetched->Fetch(band + kSlots);
  };
  try {
    for (int32_t band = 0; fetched && band < std::min(kSlots, work.bands); ++band) fetched->Fetch(band);
    platform::RunOrderedBands(work);
  } catch (const SourceBands::Stopped&) {
    *sourceError = fetched->error;
    return true;
  }
  return idat.Finish();
}

}  // namespace imaging::detail
