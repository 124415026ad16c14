// Design: the connected region is a segment-stack scan-line seed fill. A
// segment (row, left, right, direction) says that columns left..right of
// row are filled and row + direction is still to be scanned over them. The
// image is read in bands of tile-high rows, the listed channels of a pixel
// interleaved, and the band's mask rows are written back whenever the fill
// leaves the band. The stack is a host memory block that grows when a
// ragged region needs it: a region is never cut short silently.
#include "region_mask.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pixelkit/mask_bits.h"
#include "sdk/host_procs.h"
#include "sdk/services/channel_service.h"
#include "shell/module_globals.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kMaxSide = 32767;
constexpr int32_t kFirstStackSegments = 10000;

const ChannelService& RegionChannels() { return *Services().channel; }

struct Segment {
  int32_t row, left, right, direction;
};

// A host memory block of segments that doubles when full, up to `limit`.
class SegmentStack {
 public:
  explicit SegmentStack(int64_t limit) : limit_(std::max<int64_t>(limit, 1)) {}
  ~SegmentStack() {
    if (block_ != nullptr) Host().FreeMemBlock(block_);
  }
  SegmentStack(const SegmentStack&) = delete;
  SegmentStack& operator=(const SegmentStack&) = delete;

  int16_t Make() {
    capacity_ = std::min<int64_t>(kFirstStackSegments, limit_);
    return Host().NewMemBlock(&block_, uint32_t(capacity_ * int64_t(sizeof(Segment))));
  }
  // 0, or the host's error when the stack cannot grow.
  int16_t Push(int32_t row, int32_t left, int32_t right, int32_t direction) {
    if (size_ == capacity_) {
      if (capacity_ >= limit_) return int16_t(kResultOutOfMemory);
      const int64_t grown = std::min<int64_t>(capacity_ * 2, limit_);
      if (const int16_t error = Host().ResizeMemBlock(&block_, uint32_t(grown * int64_t(sizeof(Segment)))); error != 0)
        return error;
      capacity_ = grown;
    }
    static_cast<Segment*>(block_)[size_++] = {row, left, right, direction};
    return 0;
  }
  bool Empty() const { return size_ == 0; }
  Segment Pop() { return static_cast<Segment*>(block_)[--size_]; }

 private:
  MemBlock block_ = nullptr;
  int64_t size_ = 0, capacity_ = 0, limit_;
};

// The loops are built for AVX2 as well as the baseline, chosen at load.
#define LM_REGION_CLONES __attribute__((target_clones("avx2", "default")))
// g++ 12 takes the address of a cloned function for the address of a local
// (its resolver's) and warns; the address is the dispatched function's.
#pragma GCC diagnostic ignored "-Wdangling-pointer"

// near[x] = 1 where the summed difference of the N planes' pixels from the
// reference is within the limit, else 0.
template <int N>
LM_REGION_CLONES void MarkNear(const uint8_t* planes, int32_t planeBytes, int32_t columns, const uint8_t* reference,
                               int32_t limit, uint8_t* near) {
  for (int32_t x = 0; x < columns; ++x) {
    int32_t sum = 0;
    for (int32_t c = 0; c < N; ++c) sum += std::abs(int32_t(reference[c]) - int32_t(planes[c * planeBytes + x]));
    near[x] = sum <= limit ? 1 : 0;
  }
}

void MarkNearRow(int32_t count, const uint8_t* planes, int32_t planeBytes, int32_t columns, const uint8_t* reference,
                 int32_t limit, uint8_t* near) {
  switch (count) {
    case 1: MarkNear<1>(planes, planeBytes, columns, reference, limit, near); break;
    case 2: MarkNear<2>(planes, planeBytes, columns, reference, limit, near); break;
    case 3: MarkNear<3>(planes, planeBytes, columns, reference, limit, near); break;
    default: MarkNear<4>(planes, planeBytes, columns, reference, limit, near); break;
  }
}

// The colour test alone decides when a pixel joins: its summed difference
// from the seed within the limit, at most this many channels.
constexpr int32_t kMaxNearChannels = 4;

// A nearness byte: a pixel too far from the seed (and the frame around the
// bounds), one to be filled, one filled, one of the fringe, and one of a
// tile the fill has not reached yet (its nearness not worked out).
enum : uint8_t { kNearFar = 0, kNearCandidate = 1, kNearFilled = 2, kNearFringe = 3, kNearUnknown = 4 };
// Filled or of the fringe: the fill is done with the pixel.
inline bool NearMarked(uint8_t near) { return (near & ~1) == kNearFilled; }

// One band of rows in memory: the mask and the listed channels interleaved
// or, when only the summed difference from the seed decides, one nearness
// byte a pixel that also holds the fill's marks (read and written tile by
// tile through a small buffer, so neither the channels nor the mask are
// copied whole). The nearness of a tile is worked out when the fill first
// reaches it, and only tiles it reached are written back: pixels the region
// never comes near are not read at all.
class Band {
 public:
  Band(const ToleranceRegionRequest& r, Channel* const* list, int32_t count, bool bits, int32_t bandRows)
      : r_(r), list_(list), count_(count), bits_(bits), bandRows_(bandRows), width_(r.bounds.right - r.bounds.left) {}
  // The band keeps only whether each pixel is within `limit` of `reference`.
  void KeepNearness(const uint8_t* reference, int32_t limit, int32_t tileWidth, int32_t tileHeight) {
    nearness_ = true;
    reference_ = reference;
    limit_ = limit;
    tileWidth_ = std::max(1, tileWidth);
    tileHeight_ = std::max(1, tileHeight);
  }
  bool KeepsNearness() const { return nearness_; }
  ~Band() {
    if (block_ != nullptr) Host().FreeMemBlock(block_);
  }
  Band(const Band&) = delete;
  Band& operator=(const Band&) = delete;

  int16_t Make() {
    const int64_t packed = bits_ ? int64_t((width_ + 7) / 8) * bandRows_ : 0;
    const int64_t size =
        nearness_ ? int64_t(width_ + 2) * bandRows_ : int64_t(width_) * bandRows_ * (count_ + 1) + packed;
    if (size > INT32_MAX) return int16_t(kResultOutOfMemory);
    if (const int16_t error = Host().NewMemBlock(&block_, uint32_t(size)); error != 0) return error;
    if (nearness_) {
      image_ = static_cast<uint8_t*>(block_);
      return 0;
    }
    mask_ = static_cast<uint8_t*>(block_);
    image_ = mask_ + int64_t(width_) * bandRows_;
    packed_ = image_ + int64_t(width_) * bandRows_ * count_;
    return 0;
  }
  bool Holds(int32_t row) const { return loaded_ && row >= rect_.top && row < rect_.bottom; }
  // The band holding `row`, cut to the bounds: its pixels, then its mask rows.
  int16_t Read(int32_t row) {
    const int32_t top = row / bandRows_ * bandRows_;
    rect_ = {std::max(top, r_.bounds.top), r_.bounds.left, std::min(top + bandRows_, r_.bounds.bottom),
             r_.bounds.right};
    loaded_ = false;
    if (nearness_) return ReadNearness();
    const int32_t stride = width_ * count_;
    for (int32_t c = 0; !nearness_ && c < count_; ++c) {
      int32_t status = 0;
      if (!bits_) {
        status = RegionChannels().ReadChannelRect(list_[c], &rect_, image_ + c, stride, count_);
      } else {
        const int32_t packedStride = (width_ + 7) / 8;
        status = RegionChannels().GetChannelArea(list_[c], &rect_, packed_, packedStride, 0);
        if (status == 0)
          pixelkit::ExpandMaskBitsToBytes(rect_.bottom - rect_.top, width_, packed_, packedStride, image_ + c, stride,
                                          0);
      }
      if (status != 0) return int16_t(status);
    }
    loaded_ = true;
    // The mask was cleared before the fill: a band read for the first time
    // holds no marks yet.
    const size_t index = size_t(top / bandRows_);
    if (index >= visited_.size()) visited_.resize(index + 1, false);
    if (!visited_[index]) {
      visited_[index] = true;
      std::memset(mask_, 0, size_t(width_) * size_t(rect_.bottom - rect_.top));
      return 0;
    }
    return int16_t(RegionChannels().ReadChannelRect(r_.mask, &rect_, mask_, width_, 1));
  }
  int16_t Write() {
    if (!nearness_) return int16_t(RegionChannels().WriteChannelRect(r_.mask, &rect_, mask_, width_, 1));
    const uint8_t values[4] = {0, 0, r_.fill, kFringeValue};
    return ForPieces([&](const Rect32& piece, uint8_t* scratch) {
      if (!tileLoaded_[TileIndex(piece.top, piece.left)]) return int16_t(0);
      for (int32_t y = piece.top; y < piece.bottom; ++y) {
        const uint8_t* near = NearRow(y);
        uint8_t* marks = scratch + (y - piece.top) * tileWidth_ - piece.left;
        for (int32_t x = piece.left; x < piece.right; ++x) marks[x] = values[near[x] & 3];
      }
      return int16_t(RegionChannels().WriteChannelRect(r_.mask, &piece, scratch, tileWidth_, 1));
    });
  }

  uint8_t& Mask(int32_t row, int32_t column) {
    return mask_[int64_t(row - rect_.top) * width_ + (column - rect_.left)];
  }
  const uint8_t* Pixel(int32_t row, int32_t column) const {
    return image_ + (int64_t(row - rect_.top) * width_ + (column - rect_.left)) * count_;
  }
  // Rows indexed by the image's columns; the nearness row has kNearFar on
  // either side of the bounds.
  uint8_t* MaskRow(int32_t row) { return mask_ + int64_t(row - rect_.top) * width_ - rect_.left; }
  uint8_t* NearRow(int32_t row) { return image_ + int64_t(row - rect_.top) * (width_ + 2) + 1 - rect_.left; }
  // The nearness of the tile holding the pixel, with the marks the fill
  // made there before the band was last written back.
  int16_t LoadTile(int32_t row, int32_t column) {
    const int32_t top = std::max(row / tileHeight_ * tileHeight_, rect_.top);
    const int32_t left = std::max(column / tileWidth_ * tileWidth_, rect_.left);
    const Rect32 piece{top, left, std::min((row / tileHeight_ + 1) * tileHeight_, rect_.bottom),
                       std::min((column / tileWidth_ + 1) * tileWidth_, rect_.right)};
    const int32_t pieceBytes = tileWidth_ * tileHeight_;
    scratch_.resize(size_t(pieceBytes) * size_t(count_));
    uint8_t* planes = scratch_.data();
    for (int32_t c = 0; c < count_; ++c) {
      const int32_t status = RegionChannels().ReadChannelRect(list_[c], &piece, planes + c * pieceBytes, tileWidth_, 1);
      if (status != 0) return int16_t(status);
    }
    for (int32_t y = piece.top; y < piece.bottom; ++y)
      MarkNearRow(count_, planes + (y - piece.top) * tileWidth_, pieceBytes, piece.right - piece.left, reference_,
                  limit_, NearRow(y) + piece.left);
    const size_t index = TileIndex(top, left);
    tileLoaded_[index] = true;
    if (!tileMarked_[index]) {
      tileMarked_[index] = true;
      return 0;
    }
    // The marks already made come back into the nearness bytes.
    if (const int32_t status = RegionChannels().ReadChannelRect(r_.mask, &piece, planes, tileWidth_, 1); status != 0)
      return int16_t(status);
    for (int32_t y = piece.top; y < piece.bottom; ++y) {
      const uint8_t* marks = planes + (y - piece.top) * tileWidth_ - piece.left;
      uint8_t* near = NearRow(y);
      for (int32_t x = piece.left; x < piece.right; ++x)
        if (marks[x] != 0) near[x] = marks[x] == r_.fill ? kNearFilled : kNearFringe;
    }
    return 0;
  }

 private:
  // f(piece, scratch) for each tile-sized piece of the band, with a buffer
  // of the listed channels' pieces (tileWidth_ bytes a row); its first error.
  template <typename F>
  int16_t ForPieces(F f) {
    const int32_t pieceBytes = tileWidth_ * tileHeight_;
    std::vector<uint8_t> scratch(size_t(pieceBytes) * size_t(count_));
    for (int32_t top = rect_.top; top < rect_.bottom;) {
      const int32_t bottom = std::min((top / tileHeight_ + 1) * tileHeight_, rect_.bottom);
      for (int32_t left = rect_.left; left < rect_.right;) {
        const int32_t right = std::min((left / tileWidth_ + 1) * tileWidth_, rect_.right);
        if (const int16_t error = f(Rect32{top, left, bottom, right}, scratch.data()); error != 0) return error;
        left = right;
      }
      top = bottom;
    }
    return 0;
  }
  // The tile of the bounds' tiles (numbered along the rows) holding the pixel.
  size_t TileIndex(int32_t row, int32_t column) const {
    const int32_t across = (r_.bounds.right - 1) / tileWidth_ - r_.bounds.left / tileWidth_ + 1;
    return size_t(row / tileHeight_ - r_.bounds.top / tileHeight_) * size_t(across) +
           size_t(column / tileWidth_ - r_.bounds.left / tileWidth_);
  }
  // The band's rows, every tile still unknown, framed by far pixels.
  int16_t ReadNearness() {
    const size_t tiles = TileIndex(r_.bounds.bottom - 1, r_.bounds.right - 1) + 1;
    tileLoaded_.assign(tiles, false);
    if (tileMarked_.size() != tiles) tileMarked_.assign(tiles, false);
    for (int32_t y = rect_.top; y < rect_.bottom; ++y) {
      uint8_t* near = NearRow(y);
      std::memset(near + rect_.left, kNearUnknown, size_t(width_));
      near[rect_.left - 1] = near[rect_.right] = kNearFar;
    }
    loaded_ = true;
    return 0;
  }

  const ToleranceRegionRequest& r_;
  Channel* const* list_;
  int32_t count_;
  bool bits_;
  int32_t bandRows_, width_;
  MemBlock block_ = nullptr;
  uint8_t *mask_ = nullptr, *image_ = nullptr, *packed_ = nullptr;
  Rect32 rect_{};
  bool loaded_ = false;
  std::vector<bool> visited_;
  bool nearness_ = false;
  // Of the bounds' tiles: whose nearness the band holds now; which the
  // fill has reached (so the mask may hold its marks there).
  std::vector<bool> tileLoaded_, tileMarked_;
  std::vector<uint8_t> scratch_;
  const uint8_t* reference_ = nullptr;
  int32_t limit_ = 0, tileWidth_ = 1, tileHeight_ = 1;
};

// Why a pixel cannot be filled.
enum class Test { kFillable, kBounds, kMarked, kStop, kColour };

class SeedFill {
 public:
  SeedFill(const ToleranceRegionRequest& r, Band& band, SegmentStack& stack, int32_t count, int32_t limit, bool stops)
      : r_(r), band_(band), stack_(stack), count_(count), limit_(limit), stops_(stops) {}

  void TakeReference(const uint8_t* reference) { std::memcpy(reference_, reference, size_t(count_)); }
  void TakeReference() { TakeReference(band_.Pixel(r_.seedRow, r_.seedColumn)); }

  int16_t Run() {
    const int32_t seedRow = r_.seedRow, seedColumn = r_.seedColumn;
    if (InRows(seedRow + 1)) status_ = stack_.Push(seedRow, seedColumn, seedColumn, 1);
    if (status_ == 0 && InRows(seedRow)) status_ = stack_.Push(seedRow + 1, seedColumn, seedColumn, -1);
    top_ = bottom_ = seedRow;
    left_ = right_ = seedColumn;
    *r_.region = Region();
    if (band_.KeepsNearness())
      Walk<true>();
    else
      Walk<false>();
    if (status_ == 0) status_ = band_.Write();
    if (status_ != 0) return status_;
    ++bottom_;
    ++right_;
    *r_.region = Region();
    return 0;
  }

 private:
  bool InRows(int32_t row) const { return row >= r_.bounds.top && row < r_.bounds.bottom; }
  Rect16 Region() const { return {int16_t(top_), int16_t(left_), int16_t(bottom_), int16_t(right_)}; }

  Test Check(int32_t row, int32_t x) {
    if (x < r_.bounds.left || x >= r_.bounds.right) return Test::kBounds;
    if (band_.KeepsNearness()) {
      const uint8_t near = Near(row, x, band_.NearRow(row));
      return NearMarked(near) ? Test::kMarked : near == kNearCandidate ? Test::kFillable : Test::kColour;
    }
    if (band_.Mask(row, x) != 0) return Test::kMarked;
    const uint8_t* p = band_.Pixel(row, x);
    if (stops_ && p[0] == 0) return Test::kStop;
    if (r_.ranges != nullptr) {
      for (int32_t c = 0; c < count_; ++c) {
        if (p[c] < r_.ranges[c][0] || p[c] > r_.ranges[c][1]) return Test::kColour;
      }
      return Test::kFillable;
    }
    int32_t sum = 0;
    for (int32_t c = 0; c < count_; ++c) sum += std::abs(int32_t(reference_[c]) - int32_t(p[c]));
    return sum <= limit_ ? Test::kFillable : Test::kColour;
  }
  // The pixel that stopped a run joins the fringe when its colour stopped it.
  void Fringe(int32_t row, int32_t x) {
    if (!r_.antiAlias || Check(row, x) != Test::kColour) return;
    if (band_.KeepsNearness())
      band_.NearRow(row)[x] = kNearFringe;
    else
      band_.Mask(row, x) = kFringeValue;
  }
  void Push(int32_t row, int32_t left, int32_t right, int32_t direction) {
    if (status_ == 0 && InRows(row + direction)) status_ = stack_.Push(row, left, right, direction);
  }

  template <bool Nearness>
  void Walk() {
    while (status_ == 0 && !stack_.Empty()) {
      const Segment s = stack_.Pop();
      Scan<Nearness>(s.row + s.direction, s.left, s.right, s.direction);
    }
  }

  // The nearness byte of the pixel in `marks` (its row), its tile's
  // nearness worked out first when the fill had not reached it; an error
  // ends the fill and reads as far.
  uint8_t Near(int32_t row, int32_t x, const uint8_t* marks) {
    if (marks[x] != kNearUnknown) return marks[x];
    if (status_ == 0) status_ = band_.LoadTile(row, x);
    return status_ == 0 ? marks[x] : uint8_t(kNearFar);
  }

  // Fills the pixel when Check(row, x) == kFillable; with `Nearness` the
  // band's nearness row decides alone and takes the mark.
  template <bool Nearness>
  bool Filled(int32_t row, int32_t x, uint8_t* marks) {
    if constexpr (Nearness) {
      if (marks[x] != kNearCandidate && (marks[x] != kNearUnknown || Near(row, x, marks) != kNearCandidate))
        return false;
      marks[x] = kNearFilled;
    } else {
      if (Check(row, x) != Test::kFillable) return false;
      marks[x] = fill_;
    }
    return true;
  }

  template <bool Nearness>
  void Scan(int32_t row, int32_t left, int32_t right, int32_t direction) {
    if (!band_.Holds(row)) {
      if ((status_ = band_.Write()) != 0 || (status_ = band_.Read(row)) != 0) return;
    }
    top_ = std::min(top_, row);
    bottom_ = std::max(bottom_, row);
    uint8_t* marks = Nearness ? band_.NearRow(row) : band_.MaskRow(row);
    int32_t x = left;
    while (Filled<Nearness>(row, x, marks)) --x;
    Fringe(row, x);
    left_ = std::min(left_, x + 1);
    int32_t start = x + 1;
    bool skip = x == left;
    if (!skip) {
      if (start < left) Push(row, start, left - 1, -direction);
      x = left + 1;
    }
    for (;;) {
      if (!skip) {
        while (Filled<Nearness>(row, x, marks)) ++x;
        Fringe(row, x);
        right_ = std::max(right_, x - 1);
        if (start <= x - 1) Push(row, start, x - 1, direction);
        if (x > right + 1) Push(row, right + 1, x - 1, -direction);
      }
      skip = false;
      // Past pixels already marked, stops and colours out of range, to the
      // next pixel still 0: the right scan fills it or marks its fringe.
      if (++x <= right) {
        if constexpr (Nearness) {
          while (x <= right && NearMarked(marks[x])) ++x;
        } else {
          const void* unmarked = std::memchr(marks + x, 0, size_t(right - x + 1));
          x = unmarked != nullptr ? int32_t(static_cast<const uint8_t*>(unmarked) - marks) : right + 1;
        }
      }
      start = x;
      if (x > right || status_ != 0) return;
    }
  }

  const ToleranceRegionRequest& r_;
  Band& band_;
  SegmentStack& stack_;
  int32_t count_, limit_;
  bool stops_;
  uint8_t reference_[kMaxRegionChannels]{};
  const uint8_t fill_ = r_.fill;
  int32_t top_ = 0, left_ = 0, bottom_ = 0, right_ = 0;
  int16_t status_ = 0;
};

}  // namespace

int16_t ToleranceRegionMask(const ToleranceRegionRequest& r) {
  const ChannelService& channels = RegionChannels();
  if (r.mask == nullptr || r.region == nullptr || r.channels == nullptr || r.count < 1 || r.count > kMaxRegionChannels)
    return int16_t(kImageBadArgument);
  const int32_t height = channels.GetChannelDataSize(r.mask), width = channels.GetChannelRowBytes(r.mask);
  const Rect32& b = r.bounds;
  // 16-bit region rectangles and segments: nothing larger is filled.
  if (height > kMaxSide || width > kMaxSide || b.top < 0 || b.left < 0 || b.bottom > height || b.right > width ||
      b.top >= b.bottom || b.left >= b.right)
    return kOutsideFillableArea;
  if (r.seedRow < b.top || r.seedRow >= b.bottom || r.seedColumn < b.left || r.seedColumn >= b.right)
    return kOutsideFillableArea;

  const bool bits = channels.GetChannelDepth(r.channels[0]) != 8;
  Channel* const* list = r.channels;
  int32_t count = bits ? 1 : r.count;
  int32_t limit = int32_t(r.tolerance) * count;
  bool stops = false;
  if (r.hasTransparency && !bits) {
    const Rect32 seed{r.seedRow, r.seedColumn, r.seedRow + 1, r.seedColumn + 1};
    uint8_t alpha = 0;
    if (const int32_t status = channels.ReadChannelRect(r.channels[0], &seed, &alpha, 1, 1); status != 0)
      return int16_t(status);
    if (alpha == 0 && !r.transparencyEditable) return 0;
    if (alpha == 0) {
      count = 1;
      limit = 1;
    } else if (r.transparencyEditable) {
      stops = true;
    } else if (count > 1) {
      ++list;
      --count;
      limit = int32_t(r.tolerance) * count;
    }
  }

  const bool nearness = !bits && !stops && r.ranges == nullptr && count <= kMaxNearChannels;
  int32_t tileWidth = 0, tileHeight = 0;
  channels.GetTileSize(r.mask, &tileWidth, &tileHeight);
  // A ragged region sends the fill back and forth across the image; with
  // tile-high bands each crossing writes a band back and reads another, so
  // an area within the budget is held as one band, read and written once.
  const int64_t wholeBytes = int64_t(height) * (b.right - b.left) * (nearness ? 2 : count + 1);
  const int32_t bandRows =
      wholeBytes <= r.wholeAreaBudget ? std::max(1, height) : std::max(1, std::min(tileHeight, height));
  // Every segment stands for a run the fill made, and a run pushes at most
  // three: the area bounds the stack.
  SegmentStack stack(int64_t(b.bottom - b.top) * (b.right - b.left) * 3 + 2);
  if (const int16_t error = stack.Make(); error != 0) return error;
  Band band(r, list, count, bits, bandRows);
  // Without stops or ranges only the summed difference from the seed
  // decides: the band keeps that answer alone.
  uint8_t reference[kMaxRegionChannels]{};
  if (nearness) {
    const Rect32 seed{r.seedRow, r.seedColumn, r.seedRow + 1, r.seedColumn + 1};
    for (int32_t c = 0; c < count; ++c) {
      if (const int32_t status = channels.ReadChannelRect(list[c], &seed, &reference[c], 1, 1); status != 0)
        return int16_t(status);
    }
    band.KeepNearness(reference, limit, tileWidth, tileHeight);
  }
  if (const int16_t error = band.Make(); error != 0) return error;
  int32_t status = channels.FillChannel(r.mask, 0);
  // A region marked 0 could not be told from pixels not yet visited: it is empty.
  if (status == 0 && r.fill == 0) {
    *r.region = {int16_t(r.seedRow), int16_t(r.seedColumn), int16_t(r.seedRow), int16_t(r.seedColumn)};
    return 0;
  }
  if (status == 0) status = band.Read(r.seedRow);
  if (status != 0) return int16_t(status);
  SeedFill fill(r, band, stack, count, limit, stops);
  if (nearness)
    fill.TakeReference(reference);
  else
    fill.TakeReference();
  return fill.Run();
}

}  // namespace lm::brushwork
