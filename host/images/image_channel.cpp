// The tiled pixel store behind ChannelService.
#include "host/image_channel.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define LM_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define LM_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define LM_POOL_POISON(p, n) ((void)(p), (void)(n))
#define LM_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace lm {

namespace {

// Interleaved planes move one byte in every `step`. The common steps are
// spelled out as constants, and the copies are built for the byte shuffles of
// newer processors too, so the planes move many bytes per instruction; the
// loader picks the build the processor runs.
template <int32_t Step>
inline void GatherFixed(uint8_t* dst, const uint8_t* in, int32_t count) {
  for (int32_t i = 0; i < count; ++i) dst[i] = in[size_t(i) * Step];
}
template <int32_t Step>
inline void ScatterFixed(uint8_t* out, const uint8_t* src, int32_t count) {
  for (int32_t i = 0; i < count; ++i) out[size_t(i) * Step] = src[i];
}

// dst[i] = in[i x step] for i below count.
__attribute__((target_clones("avx2", "ssse3", "default"))) void Gather(uint8_t* dst, const uint8_t* in, int32_t count,
                                                                       int32_t step) {
  switch (step) {
    case 1: std::memcpy(dst, in, size_t(count)); return;
    case 2: GatherFixed<2>(dst, in, count); return;
    case 3: GatherFixed<3>(dst, in, count); return;
    case 4: GatherFixed<4>(dst, in, count); return;
    default:
      for (int32_t i = 0; i < count; ++i, in += step) dst[i] = *in;
  }
}

#if defined(__x86_64__)
// out[3i] = src[i] sixteen samples at a time: each 48 output bytes are read,
// the samples shuffled into their places and the bytes between kept (they
// hold the other planes of an interleaved row). The loop stops while the
// last byte it writes is still before the last sample's place, so nothing
// past the row's end is touched.
__attribute__((target("ssse3"))) int32_t ScatterThreeSsse3(uint8_t* out, const uint8_t* src, int32_t count) {
  const __m128i to0 = _mm_setr_epi8(0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1, -1, 5);
  const __m128i to1 = _mm_setr_epi8(-1, -1, 6, -1, -1, 7, -1, -1, 8, -1, -1, 9, -1, -1, 10, -1);
  const __m128i to2 = _mm_setr_epi8(-1, 11, -1, -1, 12, -1, -1, 13, -1, -1, 14, -1, -1, 15, -1, -1);
  const __m128i none = _mm_set1_epi8(-1);
  const __m128i mine0 = _mm_cmpeq_epi8(_mm_cmpeq_epi8(to0, none), _mm_setzero_si128());
  const __m128i mine1 = _mm_cmpeq_epi8(_mm_cmpeq_epi8(to1, none), _mm_setzero_si128());
  const __m128i mine2 = _mm_cmpeq_epi8(_mm_cmpeq_epi8(to2, none), _mm_setzero_si128());
  int32_t i = 0;
  for (; i + 17 <= count; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    auto* o = reinterpret_cast<__m128i*>(out + 3 * size_t(i));
    _mm_storeu_si128(o, _mm_or_si128(_mm_andnot_si128(mine0, _mm_loadu_si128(o)), _mm_shuffle_epi8(v, to0)));
    _mm_storeu_si128(o + 1, _mm_or_si128(_mm_andnot_si128(mine1, _mm_loadu_si128(o + 1)), _mm_shuffle_epi8(v, to1)));
    _mm_storeu_si128(o + 2, _mm_or_si128(_mm_andnot_si128(mine2, _mm_loadu_si128(o + 2)), _mm_shuffle_epi8(v, to2)));
  }
  return i;
}
#endif

void ScatterThree(uint8_t* out, const uint8_t* src, int32_t count) {
  int32_t done = 0;
#if defined(__x86_64__)
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) done = ScatterThreeSsse3(out, src, count);
#endif
  ScatterFixed<3>(out + 3 * size_t(done), src + done, count - done);
}

// out[i x step] = src[i] for i below count.
__attribute__((target_clones("avx2", "ssse3", "default"))) void Scatter(uint8_t* out, const uint8_t* src, int32_t count,
                                                                        int32_t step) {
  switch (step) {
    case 1: std::memcpy(out, src, size_t(count)); return;
    case 2: ScatterFixed<2>(out, src, count); return;
    case 3: ScatterThree(out, src, count); return;
    case 4: ScatterFixed<4>(out, src, count); return;
    default:
      for (int32_t i = 0; i < count; ++i, out += step) *out = src[i];
  }
}

// Buffers of a whole 8-bit tile, kept when their last holder lets go and
// handed out again. An edit that gives many tiles new buffers, and the undo
// step that frees as many when it drops out of the history, then cost no
// allocator calls and touch no fresh pages. A kept buffer is poisoned for
// the address sanitizer, so a use after its release is still caught.
class TilePool {
 public:
  static constexpr size_t kBytes = size_t(kTileSize) * size_t(kTileSize);

  // Never destroyed: channels that outlive static destruction still give
  // their buffers back.
  static TilePool& Get() {
    static TilePool* const pool = new TilePool;
    return *pool;
  }

  std::shared_ptr<uint8_t[]> Take() {
    uint8_t* buffer = nullptr;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (!kept_.empty()) {
        buffer = kept_.back();
        kept_.pop_back();
      }
    }
    if (buffer != nullptr) {
      LM_POOL_UNPOISON(buffer, kBytes);
    } else {
      buffer = new uint8_t[kBytes];
    }
    return std::shared_ptr<uint8_t[]>(buffer, [](uint8_t* released) { Get().Give(released); });
  }

 private:
  // At most this many buffers (64 MB) wait to be reused; more go back to the
  // allocator.
  static constexpr size_t kMostKept = 4096;

  // Room for every kept buffer up front: giving one back never allocates.
  TilePool() { kept_.reserve(kMostKept); }

  void Give(uint8_t* buffer) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (kept_.size() < kMostKept) {
        LM_POOL_POISON(buffer, kBytes);
        kept_.push_back(buffer);
        return;
      }
    }
    delete[] buffer;
  }

  std::mutex mutex_;
  std::vector<uint8_t*> kept_;
};

}  // namespace

Channel::Channel(int32_t rows, int32_t columns, int32_t depth, uint32_t owner)
    : rows_(rows),
      columns_(columns),
      depth_(depth),
      owner_(owner),
      across_((columns + kTileSize - 1) / kTileSize),
      down_((rows + kTileSize - 1) / kTileSize),
      tiles_(size_t(across_) * size_t(down_)) {}

Rect32 Channel::TileRect(int32_t tile) const {
  const int32_t index = tile - 1;
  const int32_t top = index / across_ * kTileSize, left = index % across_ * kTileSize;
  return {top, left, std::min(top + kTileSize, rows_), std::min(left + kTileSize, columns_)};
}

int32_t Channel::TileAt(int32_t row, int32_t column) const {
  if (row < 0 || column < 0 || row >= rows_ || column >= columns_) return 0;
  return row / kTileSize * across_ + column / kTileSize + 1;
}

bool Channel::Contains(const Rect32& r) const {
  return r.top >= 0 && r.left >= 0 && r.top <= r.bottom && r.left <= r.right && r.bottom <= rows_ &&
         r.right <= columns_;
}

bool Channel::AnyLocked() const {
  return std::any_of(tiles_.begin(), tiles_.end(), [](const Tile& t) { return t.locks > 0; });
}

Channel::Tile& Channel::TileFor(int32_t row, int32_t column, int32_t* tileTop, int32_t* tileLeft) {
  *tileTop = row / kTileSize * kTileSize;
  *tileLeft = column / kTileSize * kTileSize;
  return tiles_[size_t(row / kTileSize) * size_t(across_) + size_t(column / kTileSize)];
}

const Channel::Tile& Channel::TileFor(int32_t row, int32_t column, int32_t* tileTop, int32_t* tileLeft) const {
  return const_cast<Channel*>(this)->TileFor(row, column, tileTop, tileLeft);
}

std::shared_ptr<uint8_t[]> Channel::NewBuffer(int32_t rows) const {
  if (Bytes(rows) == TilePool::kBytes) return TilePool::Get().Take();
  return std::shared_ptr<uint8_t[]>(std::make_unique_for_overwrite<uint8_t[]>(Bytes(rows)));
}

void Channel::Materialise(Tile& tile, int32_t rows) {
  const bool shared = tile.data && tile.data.use_count() > 1;
  if (tile.data && tile.rows >= rows && !shared) return;
  rows = std::max(rows, tile.data ? tile.rows : 0);
  auto data = NewBuffer(rows);
  const size_t kept = tile.data ? Bytes(tile.rows) : 0;
  if (kept != 0) std::memcpy(data.get(), tile.data.get(), kept);
  std::memset(data.get() + kept, tile.data || tile.value < 0 ? 0 : tile.value, Bytes(rows) - kept);
  if (!tile.data) tile.written = false;
  tile.data = std::move(data);
  tile.rows = rows;
}

uint8_t Channel::Get(int32_t row, int32_t column) const {
  int32_t top, left;
  const Tile& tile = TileFor(row, column, &top, &left);
  const int32_t y = row - top, x = column - left;
  if (depth_ == 8) {
    if (!tile.data) return uint8_t(tile.value < 0 ? 0 : tile.value);
    return tile.data[size_t(y) * kTileSize + size_t(x)];
  }
  const uint8_t byte =
      tile.data ? tile.data[size_t(y) * (kTileSize / 8) + size_t(x / 8)] : uint8_t(tile.value < 0 ? 0 : tile.value);
  return (byte >> (7 - x % 8)) & 1;
}

void Channel::Set(int32_t row, int32_t column, uint8_t value) {
  int32_t top, left;
  Tile& tile = TileFor(row, column, &top, &left);
  Materialise(tile, RowsFrom(top));
  tile.written = true;
  const int32_t y = row - top, x = column - left;
  if (depth_ == 8) {
    tile.data[size_t(y) * kTileSize + size_t(x)] = value;
    return;
  }
  uint8_t& byte = tile.data[size_t(y) * (kTileSize / 8) + size_t(x / 8)];
  const uint8_t bit = uint8_t(0x80 >> (x % 8));
  byte = value ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
}

Channel::ConstRun Channel::RunAt(int32_t row, int32_t column) const {
  int32_t tileTop, tileLeft;
  const Tile& tile = TileFor(row, column, &tileTop, &tileLeft);
  const int32_t end = std::min(columns_, tileLeft + kTileSize);
  if (!tile.data) return {nullptr, uint8_t(tile.value < 0 ? 0 : tile.value), end};
  return {tile.data.get() + size_t(row - tileTop) * kTileSize + size_t(column - tileLeft), 0, end};
}

uint8_t* Channel::WritableRunAt(int32_t row, int32_t column, int32_t* end) {
  int32_t tileTop, tileLeft;
  Tile& tile = TileFor(row, column, &tileTop, &tileLeft);
  Materialise(tile, RowsFrom(tileTop));
  tile.written = true;
  *end = std::min(columns_, tileLeft + kTileSize);
  return tile.data.get() + size_t(row - tileTop) * kTileSize + size_t(column - tileLeft);
}

void Channel::ReadSegment(int32_t row, int32_t left, int32_t right, uint8_t* out, int32_t step) const {
  for (int32_t c = left; c < right;) {
    const ConstRun run = RunAt(row, c);
    const int32_t count = std::min(right, run.end) - c;
    if (run.data) {
      Scatter(out, run.data, count, step);
    } else if (step == 1) {
      std::memset(out, run.value, size_t(count));
    } else {
      for (int32_t i = 0; i < count; ++i) out[intptr_t(i) * step] = run.value;
    }
    out += intptr_t(count) * step;
    c += count;
  }
}

void Channel::WriteSegment(int32_t row, int32_t left, int32_t right, const uint8_t* in, int32_t step) {
  for (int32_t c = left; c < right;) {
    int32_t end;
    uint8_t* dst = WritableRunAt(row, c, &end);
    const int32_t count = std::min(right, end) - c;
    Gather(dst, in, count, step);
    in += intptr_t(count) * step;
    c += count;
  }
}

void Channel::ReadRect(const Rect32& rect, uint8_t* out, intptr_t rowBytes, int32_t step) const {
  // A tile's rows lie one after the other: its part of a band is read down
  // in the order it is stored, where a row at a time would take a short run
  // from every tile across the picture (128 bytes from each of 32 for a
  // 4000-pixel row) and look each tile up again.
  for (int32_t top = rect.top; top < rect.bottom;) {
    const int32_t tileTop = top / kTileSize * kTileSize;
    const int32_t bottom = std::min(rect.bottom, tileTop + kTileSize);
    for (int32_t left = rect.left; left < rect.right;) {
      const int32_t tileLeft = left / kTileSize * kTileSize;
      const int32_t right = std::min(rect.right, tileLeft + kTileSize);
      const int32_t count = right - left;
      const Tile& tile = tiles_[size_t(TileAt(top, left) - 1)];
      uint8_t* to = out + intptr_t(top - rect.top) * rowBytes + intptr_t(left - rect.left) * step;
      const uint8_t* from =
          tile.data ? tile.data.get() + size_t(top - tileTop) * kTileSize + size_t(left - tileLeft) : nullptr;
      const uint8_t value = uint8_t(tile.value < 0 ? 0 : tile.value);
      for (int32_t r = top; r < bottom; ++r, to += rowBytes) {
        if (from != nullptr) {
          Scatter(to, from, count, step);
          from += kTileSize;
        } else if (step == 1) {
          std::memset(to, value, size_t(count));
        } else {
          for (int32_t i = 0; i < count; ++i) to[intptr_t(i) * step] = value;
        }
      }
      left = right;
    }
    top = bottom;
  }
}

void Channel::WriteRect(const Rect32& rect, const uint8_t* in, intptr_t rowBytes, int32_t step) {
  std::vector<uint8_t*> runs;  // per tile of the band: where the rect's first row starts
  for (int32_t top = rect.top; top < rect.bottom;) {
    const int32_t tileTop = top / kTileSize * kTileSize;
    const int32_t bottom = std::min(rect.bottom, tileTop + kTileSize);
    runs.clear();
    for (int32_t left = rect.left; left < rect.right;) {
      const int32_t tileLeft = left / kTileSize * kTileSize;
      const int32_t right = std::min(rect.right, tileLeft + kTileSize);
      const int32_t t = TileAt(top, left);
      const Rect32 whole = TileRect(t);
      Tile& tile = tiles_[size_t(t - 1)];
      if (top == whole.top && bottom == whole.bottom && left == whole.left && right == whole.right) {
        // Every pixel is about to be written: skip filling the new buffer.
        ClaimTileForOverwrite(t);
      } else {
        Materialise(tile, RowsFrom(tileTop));
        tile.written = true;
      }
      runs.push_back(tile.data.get() + size_t(top - tileTop) * kTileSize + size_t(left - tileLeft));
      left = right;
    }
    // Row by row across the band, so the source is read in order.
    for (int32_t r = top; r < bottom; ++r) {
      const uint8_t* source = in + intptr_t(r - rect.top) * rowBytes;
      const size_t down = size_t(r - top) * kTileSize;
      int32_t left = rect.left;
      for (uint8_t* run : runs) {
        const int32_t right = std::min(rect.right, left / kTileSize * kTileSize + kTileSize);
        Gather(run + down, source, right - left, step);
        source += intptr_t(right - left) * step;
        left = right;
      }
    }
    top = bottom;
  }
}

int32_t Channel::TileState(int32_t t) const {
  const Tile& tile = tiles_[size_t(t - 1)];
  if (!tile.data) return tile.value;
  const Rect32 r = TileRect(t);
  const uint8_t first = Get(r.top, r.left);
  if (depth_ == 8) {
    // The buffer's rows read in place: a pixel lookup each would cost most
    // of what a fill spends settling its tiles.
    const size_t columns = size_t(r.right - r.left);
    for (int32_t row = 0; row < r.bottom - r.top; ++row) {
      const uint8_t* line = tile.data.get() + size_t(row) * kTileSize;
      if (line[0] != first || (columns > 1 && std::memcmp(line, line + 1, columns - 1) != 0)) return kTileVarying;
    }
    return first;
  }
  for (int32_t row = r.top; row < r.bottom; ++row)
    for (int32_t c = r.left; c < r.right; ++c)
      if (Get(row, c) != first) return kTileVarying;
  return first ? 0xFF : 0x00;
}

void Channel::FillTile(int32_t t, int32_t value) {
  Tile& tile = tiles_[size_t(t - 1)];
  if (tile.locks > 0) {
    // The holder of the lock keeps its buffer.
    std::memset(tile.data.get(), value < 0 ? 0 : value, Bytes(tile.rows));
    tile.written = true;
    return;
  }
  tile.data.reset();
  tile.rows = 0;
  tile.value = int16_t(value < 0 ? kTileEmpty : value);
  tile.written = false;
}

void Channel::CopyTileFrom(const Channel& source, int32_t t) {
  const Tile& from = source.tiles_[size_t(t - 1)];
  Tile& to = tiles_[size_t(t - 1)];
  if (!from.data) {
    FillTile(t, from.value);
    return;
  }
  to.written = true;
  // A locked buffer stays where its holder has it, and a locked source may
  // still be written through its lock: both are copied.
  if (to.locks == 0 && from.locks == 0) {
    to.data = from.data;
    to.rows = from.rows;
    return;
  }
  if (!to.data || to.rows < from.rows || to.data.use_count() > 1) {
    to.data = NewBuffer(std::max(from.rows, to.locks > 0 ? to.rows : 0));
    to.rows = std::max(from.rows, to.locks > 0 ? to.rows : 0);
  }
  std::memcpy(to.data.get(), from.data.get(), Bytes(from.rows));
}

TileData Channel::Lock(int32_t t, int32_t mode) {
  Tile& tile = tiles_[size_t(t - 1)];
  // A lock hands out the whole tile, rows past the channel's edge included.
  Materialise(tile, kTileSize);
  ++tile.locks;
  if (mode & kTileWrite) tile.written = true;
  return {tile.data.get(), tileRowBytes()};
}

bool Channel::Unlock(int32_t t) {
  Tile& tile = tiles_[size_t(t - 1)];
  if (tile.locks <= 0) return false;
  // A tile that was only read goes back to what it was, so reading never
  // turns an empty or uniform tile into storage.
  if (--tile.locks == 0 && !tile.written) {
    tile.data.reset();
    tile.rows = 0;
  }
  return true;
}

void Channel::TakeTiles(Channel& source) {
  tiles_.swap(source.tiles_);
  for (Tile& tile : source.tiles_) tile = Tile{};
}

bool Channel::TradeTiles(Channel& other) {
  if (other.rows_ != rows_ || other.columns_ != columns_ || other.depth_ != depth_ || AnyLocked() || other.AnyLocked())
    return false;
  tiles_.swap(other.tiles_);
  return true;
}

void Channel::TakeTile(Channel& source, int32_t t) {
  tiles_[size_t(t - 1)] = std::move(source.tiles_[size_t(t - 1)]);
  source.tiles_[size_t(t - 1)] = Tile{};
}

void Channel::ClaimTileForOverwrite(int32_t t) {
  Tile& tile = tiles_[size_t(t - 1)];
  const int32_t rows = RowsFrom(TileRect(t).top);
  if (!tile.data || tile.rows < rows || tile.data.use_count() > 1) {
    tile.data = NewBuffer(rows);
    tile.rows = rows;
    // The bytes past the channel's right edge stay defined.
    const int32_t width = TileRect(t).right - TileRect(t).left;
    if (depth_ == 8 && width < kTileSize)
      for (int32_t r = 0; r < rows; ++r)
        std::memset(tile.data.get() + size_t(r) * kTileSize + size_t(width), 0, size_t(kTileSize - width));
  }
  tile.written = true;
}

bool Channel::SharesTile(int32_t t) const {
  const Tile& tile = tiles_[size_t(t - 1)];
  return tile.data && tile.data.use_count() > 1;
}

}  // namespace lm
