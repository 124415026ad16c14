#include "coders/colour_reduction.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdlib>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <new>
#include <optional>

namespace lm::rasterport {
namespace {

// Distance tables, filled once per process; the first square holds -1 until then.
float gDistSquare[511] = {-1.0f};
float gDistSquare4[511];
float gDistHalfSum[511];

void InitColorDistanceTables() {
  if (gDistSquare[0] != -1.0f) return;
  for (int d = -255; d <= 255; ++d) {
    gDistSquare[d + 255] = float(d * d);
    gDistSquare4[d + 255] = float(4 * d * d);
  }
  for (int s = 0; s <= 510; ++s) gDistHalfSum[s] = float(s) / 512.0f;
}

int ChildIndex(int32_t r, int32_t g, int32_t b, uint32_t bit) {
  return ((uint32_t(r) & bit) ? 4 : 0) + ((uint32_t(g) & bit) ? 2 : 0) + ((uint32_t(b) & bit) ? 1 : 0);
}

int LevelsOf(uint8_t mask) {
  switch (mask) {
    case 0xF8: return 5;
    case 0xFC: return 6;
    case 0xFE: return 7;
    case 0xFF: return 8;
    default: return 0;
  }
}

int ZeroBitsOf(uint8_t mask) {
  int s = 0;
  while (s < 8 && !(mask & (1 << s))) ++s;
  return s;
}

uint8_t Component(const ColorEntry& e, int32_t axis) { return axis == 1 ? e.r : axis == 2 ? e.g : e.b; }

uint8_t MeanByte(double sum, double total) {
  const double mean = sum / total;
  uint8_t byte = uint8_t(mean);
  if (mean - byte > 0.5 && byte < 255) ++byte;
  return byte;
}

}  // namespace

// --- OctreeNode ------------------------------------------------------------

namespace {

// The blocks every tree's nodes are carved from: without a heap header a
// node, and handed back whole when no node is left.
struct NodePool {
  std::mutex mutex;
  std::pmr::unsynchronized_pool_resource blocks;
  size_t live = 0;
};
NodePool& Nodes() {
  static NodePool pool;
  return pool;
}

}  // namespace

void* OctreeNode::operator new(size_t size) {
  if (void* node = operator new(size, std::nothrow)) return node;
  throw std::bad_alloc();
}

void* OctreeNode::operator new(size_t size, const std::nothrow_t&) noexcept {
  NodePool& pool = Nodes();
  const std::lock_guard lock(pool.mutex);
  try {
    void* node = pool.blocks.allocate(size, alignof(OctreeNode));
    ++pool.live;
    return node;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void OctreeNode::operator delete(void* node, size_t size) noexcept {
  if (node == nullptr) return;
  NodePool& pool = Nodes();
  const std::lock_guard lock(pool.mutex);
  pool.blocks.deallocate(node, size, alignof(OctreeNode));
  if (--pool.live == 0) pool.blocks.release();
}

OctreeNode::OctreeNode(uint8_t m) : mask(m) {}

OctreeNode::~OctreeNode() { DeleteChildren(); }

void OctreeNode::DeleteChildren() {
  for (auto*& c : child) {
    delete c;
    c = nullptr;
  }
}

int32_t OctreeNode::AddColor(uint16_t* status, int32_t cr, int32_t cg, int32_t cb, uint32_t bit) {
  OctreeNode* node = this;
  for (bit &= node->mask; bit != 0; bit = (bit >> 1) & node->mask) {
    OctreeNode*& next = node->child[ChildIndex(cr, cg, cb, bit)];
    if (!next) {
      next = new (std::nothrow) OctreeNode(node->mask);
      if (!next) return kReductionNoMemory;
    }
    node = next;
  }
  *status = node->count == 0 ? 1 : 2;
  ++node->count;
  return kReductionOk;
}

void OctreeNode::CollectLeaves(std::vector<ColorEntry>* entries, int32_t pr, int32_t pg, int32_t pb) {
  if (count != 0) {
    const int s = ZeroBitsOf(mask);
    const int low = (~mask & 0xFF) >> 2;
    ColorEntry e;
    e.count = count;
    e.r = uint8_t((pr << s) + low);
    e.g = uint8_t((pg << s) + low);
    e.b = uint8_t((pb << s) + low);
    e.leaf = this;
    entries->push_back(e);
    return;
  }
  for (int i = 0; i < 8; ++i) {
    if (child[i]) child[i]->CollectLeaves(entries, pr * 2 + (i >> 2), pg * 2 + ((i >> 1) & 1), pb * 2 + (i & 1));
  }
}

void OctreeNode::SetColor(uint8_t i, uint8_t cr, uint8_t cg, uint8_t cb) {
  index = i;
  r = cr;
  g = cg;
  b = cb;
}

void OctreeNode::Lookup(int32_t what, uint8_t* outIndex, uint8_t* cr, uint8_t* cg, uint8_t* cb) const {
  const OctreeNode* node = this;
  const int levels = LevelsOf(mask);
  for (int k = 0; k < levels; ++k) node = node->child[ChildIndex(*cr, *cg, *cb, 0x80u >> k)];
  if (what == kLookupIndex) {
    *outIndex = node->index;
  } else if (what == kLookupColour) {
    *cr = node->r;
    *cg = node->g;
    *cb = node->b;
  }
}

// --- ReducedPalette chain --------------------------------------------------

ReducedPalette::~ReducedPalette() {
  if (keep) return;
  // Each following node once; marking it kept stops it from walking on itself.
  for (ReducedPalette* p = next; p;) {
    ReducedPalette* after = p->next;
    p->keep = 1;
    delete p;
    p = after;
  }
}

void ReducedPalette::Link(ReducedPalette* other, int32_t side) {
  if (keep) return;
  if (side == 1) {
    if (other == this) {
      if (previous) previous->next = this;
      return;
    }
    if (next == other) return;
    ReducedPalette* oldNext = next;
    next = other;
    if (oldNext) oldNext->previous = other;
    if (other) {
      other->previous = this;
      other->next = oldNext;
    }
  } else if (side == 2) {
    if (other == this) {
      if (next) next->previous = this;
      return;
    }
    if (previous == other) return;
    ReducedPalette* oldPrevious = previous;
    previous = other;
    if (oldPrevious) oldPrevious->next = other;
    if (other) {
      other->next = this;
      other->previous = oldPrevious;
    }
  }
}

ReducedPalette* ReducedPalette::RemoveAt(int32_t position) {
  ReducedPalette* node = this;
  for (int32_t p = position; node && p > 0; --p) node = node->next;
  if (!node || position < 0) return this;
  for (ReducedPalette* after = node->next; after; after = after->next) --after->index;
  ReducedPalette* oldNext = node->next;
  if (node->previous) node->previous->next = oldNext;
  if (oldNext) oldNext->previous = node->previous;
  node->keep = 1;
  delete node;
  return node == this ? oldNext : this;
}

void ReducedPalette::CountColors(uint32_t* count) const {
  for (const ReducedPalette* p = this; p; p = p->next) ++*count;
}

void ReducedPalette::CollectColors(std::vector<Rgb8>* list, uint8_t* planes) const {
  for (const ReducedPalette* p = this; p; p = p->next) {
    if (list) list->push_back(Rgb8{p->r, p->g, p->b});
    if (planes) {
      planes[p->index] = p->r;
      planes[256 + p->index] = p->g;
      planes[512 + p->index] = p->b;
    }
  }
}

void ReducedPalette::Emit(uint8_t* planes, std::vector<Rgb8>* list) const {
  if (planes) {
    planes[index] = r;
    planes[256 + index] = g;
    planes[512 + index] = b;
  }
  if (list) list->push_back(Rgb8{r, g, b});
}

namespace {

// Builds a fixed-size kind node by node: colour of the index, output, then
// the next node while more are due.
template <typename Kind, typename ColourOf>
int32_t BuildFixed(ReducedPalette* head, uint8_t* planes, std::vector<Rgb8>* list, uint32_t index, uint32_t total,
                   ReductionProgress* progress, ColourOf colourOf) {
  ReducedPalette* node = head;
  for (uint32_t i = index;; ++i) {
    node->index = uint8_t(i);
    const Rgb8 c = colourOf(i);
    node->r = c.r;
    node->g = c.g;
    node->b = c.b;
    if (planes) {
      planes[i] = c.r;
      planes[256 + i] = c.g;
      planes[512 + i] = c.b;
    }
    if (list) list->push_back(c);
    if (i + 1 >= total) return kReductionOk;
    auto* added = new (std::nothrow) Kind();
    if (!added) return kReductionNoMemory;
    node->Link(added, 1);
    if (progress) {
      if (int32_t e = progress->Step()) return e;
    }
    node = added;
  }
}

}  // namespace

int32_t WebPalette::Build(uint8_t* planes, std::vector<Rgb8>* list, uint32_t, uint32_t index,
                          ReductionProgress* progress) {
  return BuildFixed<WebPalette>(this, planes, list, index, 216, progress, [](uint32_t i) {
    return Rgb8{uint8_t(i / 36 * 51), uint8_t(i % 36 / 6 * 51), uint8_t(i % 6 * 51)};
  });
}

int32_t UniformPalette::Build(uint8_t* planes, std::vector<Rgb8>* list, uint32_t, uint32_t index,
                              ReductionProgress* progress) {
  auto level = [](uint32_t k) { return uint8_t(k * 64 - (k > 0 ? 1 : 0)); };
  return BuildFixed<UniformPalette>(this, planes, list, index, 125, progress, [&](uint32_t i) {
    return Rgb8{level(i / 25), level(i % 25 / 5), level(i % 5)};
  });
}

ExactColorsPalette::ExactColorsPalette(const ColorEntry* entries, uint32_t count)
    : entries_(entries), entryCount_(count) {}

int32_t ExactColorsPalette::Build(uint8_t* planes, std::vector<Rgb8>* list, uint32_t, uint32_t index,
                                  ReductionProgress* progress) {
  if (!entries_ || entryCount_ == 0 || entryCount_ > 256) return kReductionBadArgument;
  ReducedPalette* node = this;
  for (uint32_t i = index;; ++i) {
    const ColorEntry& e = entries_[i];
    node->index = uint8_t(i);
    node->r = e.r;
    node->g = e.g;
    node->b = e.b;
    node->Emit(planes, list);
    if (progress) {
      if (int32_t err = progress->Step()) return err;
    }
    if (i + 1 >= entryCount_) return kReductionOk;
    auto* added = new (std::nothrow) ExactColorsPalette(entries_, entryCount_);
    if (!added) return kReductionNoMemory;
    node->Link(added, 1);
    if (progress) {
      if (int32_t err = progress->Step()) return err;
    }
    node = added;
  }
}

// --- Adaptive (median cut) -------------------------------------------------

AdaptivePalette::AdaptivePalette(ColorEntry* e, uint32_t count) : entries(e), entryCount(count) {}

void AdaptivePalette::ComputeBounds() {
  boundsKnown = true;
  minR = minG = minB = 255;
  maxR = maxG = maxB = 0;
  pixelTotal = 0;
  for (uint32_t i = 0; i < entryCount; ++i) {
    const ColorEntry& e = entries[i];
    minR = std::min(minR, e.r);
    maxR = std::max(maxR, e.r);
    minG = std::min(minG, e.g);
    maxG = std::max(maxG, e.g);
    minB = std::min(minB, e.b);
    maxB = std::max(maxB, e.b);
    pixelTotal += e.count;
  }
}

int32_t AdaptivePalette::SplitPass(PassState* pass, uint32_t* colours) {
  // Down the chain: bounds of every box and the largest range per axis.
  std::vector<AdaptivePalette*> boxes;
  for (ReducedPalette* p = this; p; p = p->next) boxes.push_back(static_cast<AdaptivePalette*>(p));
  for (AdaptivePalette* box : boxes) {
    // Only a box made or cut by the last pass has other bounds than it had.
    if (!box->boundsKnown) box->ComputeBounds();
    const uint32_t ranges[3] = {uint8_t(box->maxR - box->minR), uint8_t(box->maxG - box->minG),
                                uint8_t(box->maxB - box->minB)};
    for (int a = 0; a < 3; ++a) {
      if (ranges[a] >= pass->maxRange[a]) {
        if (ranges[a] > pass->maxRange[a] || box->pixelTotal > pass->total[a]) pass->total[a] = box->pixelTotal;
        pass->maxRange[a] = ranges[a];
      }
    }
  }
  const uint32_t mr = pass->maxRange[0], mg = pass->maxRange[1], mb = pass->maxRange[2];
  pass->axis = (mg >= mr && mg >= mb) ? 2 : (mr >= mb && mr >= mg) ? 1 : 3;
  const int a = pass->axis - 1;

  // Back up the chain, last box first: the first box that matches splits.
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    AdaptivePalette* box = *it;
    const uint32_t range = a == 0   ? uint8_t(box->maxR - box->minR)
                           : a == 1 ? uint8_t(box->maxG - box->minG)
                                    : uint8_t(box->maxB - box->minB);
    if (*colours == 0 || range != pass->maxRange[a] || box->pixelTotal != pass->total[a] || box->entryCount < 2)
      continue;
    box->SortRange(pass->axis, 0, int32_t(box->entryCount) - 1, double(range / 2));
    const uint32_t half = box->entryCount / 2;
    auto* added = new (std::nothrow) AdaptivePalette(box->entries + half, box->entryCount - half);
    if (!added) return kReductionNoMemory;
    box->Link(added, 1);
    box->entryCount = half;
    box->boundsKnown = false;
    --*colours;
    pass->maxRange[a] = 256;
  }
  return kReductionOk;
}

void AdaptivePalette::SortRange(int32_t axis, int32_t lo, int32_t hi, double pivot) {
  auto value = [&](int32_t i) { return Component(entries[i], axis); };
  if (hi - lo == 1) {
    if (value(lo) > value(hi)) std::swap(entries[lo], entries[hi]);
    return;
  }
  int32_t i = lo, j = hi;
  uint8_t leftMin = 255, leftMax = 0, rightMin = 255, rightMax = 0;
  do {
    while (i <= hi && value(i) < pivot) {
      leftMin = std::min(leftMin, value(i));
      leftMax = std::max(leftMax, value(i));
      ++i;
    }
    while (j >= lo && value(j) >= pivot) {
      rightMin = std::min(rightMin, value(j));
      rightMax = std::max(rightMax, value(j));
      --j;
    }
    if (i <= j) std::swap(entries[i], entries[j]);
  } while (i <= j);
  if (lo < j && leftMin != leftMax) SortRange(axis, lo, j, (leftMin + leftMax) / 2.0);
  if (i < hi && rightMin != rightMax) SortRange(axis, i, hi, (rightMin + rightMax) / 2.0);
}

int32_t AdaptivePalette::Build(uint8_t* planes, std::vector<Rgb8>* list, uint32_t colours, uint32_t index,
                               ReductionProgress* progress) {
  if (!entries || entryCount == 0) return kReductionBadArgument;
  if (!previous) {
    uint32_t last = 0;
    while (colours != 0 && colours != last) {
      last = colours;
      PassState pass;
      if (int32_t e = SplitPass(&pass, &colours)) return e;
      if (progress) {
        if (int32_t e = progress->Step()) return e;
      }
    }
  }
  uint32_t i = index;
  for (ReducedPalette* p = this; p; p = p->next, ++i) {
    auto* box = static_cast<AdaptivePalette*>(p);
    double total = 0, sr = 0, sg = 0, sb = 0;
    for (uint32_t k = 0; k < box->entryCount; ++k) {
      const ColorEntry& e = box->entries[k];
      total += e.count;
      sr += double(e.count) * e.r;
      sg += double(e.count) * e.g;
      sb += double(e.count) * e.b;
    }
    if (total == 0) total = 1;
    box->r = MeanByte(sr, total);
    box->g = MeanByte(sg, total);
    box->b = MeanByte(sb, total);
    box->index = uint8_t(i);
    box->Emit(planes, list);
  }
  return kReductionOk;
}

// --- ColorHistogram --------------------------------------------------------

ColorHistogram::ColorHistogram() { InitColorDistanceTables(); }

void ColorHistogram::AddColor(uint8_t cr, uint8_t cg, uint8_t cb, uint8_t i) {
  r[count] = cr;
  g[count] = cg;
  b[count] = cb;
  index[count] = i;
  ++count;
}

void ResetColorHistogram(ColorHistogram* h, const ReducedPalette* palette) {
  std::fill(std::begin(h->uses), std::end(h->uses), 0u);
  h->count = 0;
  for (const ReducedPalette* p = palette; p; p = p->next) h->AddColor(p->r, p->g, p->b, p->index);
}

float ColourDistance(Rgb8 p, Rgb8 q) {
  InitColorDistanceTables();
  const float half = gDistHalfSum[p.r + q.r];
  return (2.0f + half) * gDistSquare[q.r - p.r + 255] + gDistSquare4[q.g - p.g + 255] +
         (2.99609375f - half) * gDistSquare[q.b - p.b + 255];
}

namespace {

// The position of the nearest colour in the histogram.
float DistanceAt(const ColorHistogram& h, int k, int qr, int qg, int qb);

int NearestPosition(const ColorHistogram& h, int qr, int qg, int qb) {
  int best = 0;
  float bestDistance = 0;
  for (int k = 0; k < h.count; ++k) {
    const float d = DistanceAt(h, k, qr, qg, qb);
    if (k == 0 || d < bestDistance) {
      best = k;
      bestDistance = d;
    }
  }
  return best;
}

float DistanceAt(const ColorHistogram& h, int k, int qr, int qg, int qb) {
  const float half = gDistHalfSum[h.r[k] + qr];
  return (2.0f + half) * gDistSquare[qr - h.r[k] + 255] + gDistSquare4[qg - h.g[k] + 255] +
         (2.99609375f - half) * gDistSquare[qb - h.b[k] + 255];
}

// The nearest position found without looking at every colour. The colour
// cube is cut into cells of 8 x 8 x 8; a cell's candidates, found on its
// first use, are the colours that can be nearest to some point of it: the
// distance's weights lie within 2 ... 3 for red and blue and are 4 for
// green, so a colour whose least distance to the cell passes the smallest
// greatest distance of any colour is never the nearest. Among the
// candidates, in position order, equal distances keep the earlier position
// as the full search does. Recently seen colours are remembered too, as a
// dithered photo repeats many of them.
class NearestCache {
 public:
  explicit NearestCache(const ColorHistogram& h)
      : h_(h), keys_(kSize, 0), positions_(kSize), cellStart_(kCells, -1), cellCount_(kCells, 0) {}
  int Position(uint8_t r, uint8_t g, uint8_t b) {
    const uint32_t key = (uint32_t(r) << 16 | uint32_t(g) << 8 | b) + 1;
    const uint32_t slot = (key * 2654435761u) >> (32 - kBits);
    if (keys_[slot] != key) {
      keys_[slot] = key;
      positions_[slot] = uint8_t(Search(r, g, b));
    }
    return positions_[slot];
  }

 private:
  int Search(int qr, int qg, int qb) {
    const size_t cell = size_t(qr >> 3) << 10 | size_t(qg >> 3) << 5 | size_t(qb >> 3);
    if (cellStart_[cell] < 0) FindCandidates(cell);
    int best = -1;
    float bestDistance = 0;
    const uint8_t* candidates = pool_.data() + cellStart_[cell];
    for (uint32_t i = 0; i < cellCount_[cell]; ++i) {
      const int k = candidates[i];
      const float d = DistanceAt(h_, k, qr, qg, qb);
      if (best < 0 || d < bestDistance) {
        best = k;
        bestDistance = d;
      }
    }
    return best < 0 ? 0 : best;
  }

  void FindCandidates(size_t cell) {
    const int lo[3] = {int(cell >> 10) << 3, int(cell >> 5 & 31) << 3, int(cell & 31) << 3};
    const int weightLeast[3] = {2, 4, 2}, weightMost[3] = {3, 4, 3};
    std::vector<int64_t> least(size_t(h_.count));
    int64_t smallestMost = INT64_MAX;
    for (int k = 0; k < h_.count; ++k) {
      const int value[3] = {h_.r[k], h_.g[k], h_.b[k]};
      int64_t nearSum = 0, farSum = 0;
      for (int c = 0; c < 3; ++c) {
        const int hi = lo[c] + 7;
        const int64_t near = value[c] < lo[c] ? lo[c] - value[c] : value[c] > hi ? value[c] - hi : 0;
        const int64_t far = std::max(std::abs(value[c] - lo[c]), std::abs(value[c] - hi));
        nearSum += weightLeast[c] * near * near;
        farSum += weightMost[c] * far * far;
      }
      least[size_t(k)] = nearSum;
      smallestMost = std::min(smallestMost, farSum);
    }
    cellStart_[cell] = int64_t(pool_.size());
    for (int k = 0; k < h_.count; ++k) {
      if (least[size_t(k)] <= smallestMost) pool_.push_back(uint8_t(k));
    }
    cellCount_[cell] = uint32_t(pool_.size() - size_t(cellStart_[cell]));
  }

  static constexpr int kBits = 16;
  static constexpr size_t kSize = size_t(1) << kBits;
  static constexpr size_t kCells = size_t(1) << 15;
  const ColorHistogram& h_;
  std::vector<uint32_t> keys_;
  std::vector<uint8_t> positions_;
  std::vector<int64_t> cellStart_;
  std::vector<uint32_t> cellCount_;
  std::vector<uint8_t> pool_;
};

// value + share when that stays a byte; else the value as it was.
uint8_t Pushed(uint8_t value, int32_t share) {
  const int32_t pushed = int32_t(value) + share;
  return pushed < 0 || pushed > 255 ? value : uint8_t(pushed);
}

}  // namespace

namespace {

// The first position of each palette colour. Every weight of the distance
// is positive, so a query that is a palette colour has distance 0 there and
// only there: its first position is what the full search finds, without
// the search. A small picture's palette holds each of its colours, and
// mapping them one by one through the full search cost count^2 distances.
class ExactPositions {
 public:
  explicit ExactPositions(const ColorHistogram& h) {
    keys_.reserve(h.count);
    for (int k = 0; k < h.count; ++k) keys_.push_back(Key(h.r[k], h.g[k], h.b[k]) << 8 | uint32_t(k));
    std::sort(keys_.begin(), keys_.end());
  }
  // The position of the colour, or -1 when the palette lacks it.
  int Find(uint8_t r, uint8_t g, uint8_t b) const {
    const uint32_t key = Key(r, g, b);
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key << 8);
    return at != keys_.end() && (*at >> 8) == key ? int(*at & 0xFF) : -1;
  }

 private:
  static uint32_t Key(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; }
  std::vector<uint32_t> keys_;
};

// Whether position k of the histogram holds the colour of entries[k], for
// every entry.
bool HoldsInOrder(const ColorHistogram& h, const std::vector<ColorEntry>& entries) {
  if (size_t(h.count) != entries.size()) return false;
  for (size_t k = 0; k < entries.size(); ++k)
    if (h.r[k] != entries[k].r || h.g[k] != entries[k].g || h.b[k] != entries[k].b) return false;
  return true;
}

// LookupNearestColor's index, a palette colour found through `exact`.
uint8_t NearestIndex(ColorHistogram* h, const ExactPositions& exact, uint8_t r, uint8_t g, uint8_t b) {
  int best = exact.Find(r, g, b);
  if (best < 0) best = NearestPosition(*h, r, g, b);
  ++h->uses[best];
  return h->index[best];
}

}  // namespace

void LookupNearestColor(ColorHistogram* h, int32_t what, uint8_t* outIndex, uint8_t* cr, uint8_t* cg, uint8_t* cb) {
  const int best = NearestPosition(*h, *cr, *cg, *cb);
  ++h->uses[best];
  if (what == kLookupIndex) {
    *outIndex = h->index[best];
  } else if (what == kLookupColour) {
    *cr = h->r[best];
    *cg = h->g[best];
    *cb = h->b[best];
  }
}

namespace {

// One row's pixels to their nearest palette entries, each pixel's error
// spread to its right neighbour and to the row below (null for the last).
void DiffuseRow(NearestCache& nearest, const ColorHistogram& table, uint32_t columns, uint8_t* row, uint8_t* below,
                float amount, uint8_t* indices) {
  for (uint32_t x = 0; x < columns; ++x) {
    uint8_t* p = row + size_t(x) * 3;
    const int k = nearest.Position(p[0], p[1], p[2]);
    if (indices) indices[x] = table.index[k];
    const uint8_t palette[3] = {table.r[k], table.g[k], table.b[k]};
    for (int c = 0; c < 3; ++c) {
      const int32_t e = int32_t(p[c]) - palette[c];
      if (e == 0) continue;
      // Arithmetic shifts: a negative error moves towards minus infinity,
      // so -1 still spreads; the scaled share is truncated towards zero.
      const auto half = int32_t(float(e >> 1) * amount), quarter = int32_t(float(e >> 2) * amount);
      if (x + 1 < columns) p[3 + c] = Pushed(p[3 + c], half);
      if (below) {
        uint8_t* under = below + size_t(x) * 3;
        if (x > 0) under[c - 3] = Pushed(under[c - 3], quarter);
        under[c] = Pushed(under[c], quarter);
      }
    }
  }
}

}  // namespace

int32_t DiffuseColorErrors(ColorHistogram* table, uint32_t rows, uint32_t columns, uint8_t* rgb, float amount,
                           uint8_t* indices, ReductionProgress* progress) {
  if (!table || table->count == 0 || !rgb) return kReductionBadArgument;
  NearestCache nearest(*table);
  const size_t rowBytes = size_t(columns) * 3;
  for (uint32_t y = 0; y < rows; ++y) {
    uint8_t* row = rgb + y * rowBytes;
    DiffuseRow(nearest, *table, columns, row, y + 1 < rows ? row + rowBytes : nullptr, amount,
               indices ? indices + size_t(y) * columns : nullptr);
    if (progress) {
      if (int32_t e = progress->Step()) return e;
    }
  }
  return kReductionOk;
}

std::vector<uint8_t> RemoveStrayPixels(const std::vector<uint8_t>& a, uint32_t width, uint32_t height) {
  std::vector<uint8_t> out(a);
  if (a.size() != size_t(width) * height) return out;
  const int64_t w = width, h = height;
  for (int64_t y = 0; y < h; ++y) {
    const uint8_t* row = a.data() + y * w;
    const bool inner = y > 0 && y < h - 1;
    for (int64_t x = 0; x < w; ++x) {
      const uint8_t c = row[x];
      const uint8_t up = inner ? row[x - w] : 0, down = inner ? row[x + w] : 0;
      uint8_t& to = out[size_t(y * w + x)];
      // A corner: the pixel leans out of an area of its left (or right) neighbour's index.
      if (inner && x > 0 && x < w - 2 && c != row[x + 2] && row[x - 1] != c && up == row[x - 1] && down == row[x - 1]) {
        to = row[x - 1];
      } else if (inner && x >= 2 && x < w - 1 && c != row[x - 2] && row[x + 1] != c && up == row[x + 1] &&
                 down == row[x + 1]) {
        to = row[x + 1];
      } else if (x > 0 && x < w - 1 && row[x - 1] == row[x + 1] && row[x - 1] != c) {
        to = row[x - 1];  // a spike between two equal neighbours
      } else if (inner && x >= 3 && x < w - 2 && !(up == c && down == c)) {
        // Beside an equal pair, unless it carries on a vertical run.
        if (row[x - 1] == row[x - 2] && row[x - 1] != c) {
          to = row[x - 1];
        } else if (row[x + 1] == row[x + 2] && row[x + 1] != c) {
          to = row[x + 1];
        }
      }
    }
  }
  return out;
}

void ReducePaletteColors(ColorHistogram* h, uint32_t keep, ReducedPalette** chain) {
  struct Use {
    uint32_t uses;
    uint8_t index;
  };
  Use pairs[256];
  for (int k = 0; k < 256; ++k) pairs[k] = Use{h->uses[k], h->index[k]};
  // Stable, most used first: equal counts keep their order.
  std::stable_sort(std::begin(pairs), std::end(pairs), [](const Use& a, const Use& b) { return a.uses > b.uses; });
  for (int k = 0; k < 256; ++k) {
    h->uses[k] = pairs[k].uses;
    h->index[k] = pairs[k].index;
  }
  for (uint32_t k = keep; k < h->count; ++k) {
    const uint8_t gone = h->index[k];
    if (*chain) *chain = (*chain)->RemoveAt(gone);
    for (int j = 0; j < 256; ++j) {
      if (h->index[j] > gone) --h->index[j];
    }
  }
}

// --- The palette builder ---------------------------------------------------

int32_t CountImageColors(OctreeNode* root, const uint8_t* rgb, uint32_t width, uint32_t height, size_t rowBytes,
                         uint32_t* added, ReductionProgress* progress) {
  if (!root || !rgb || !added || rowBytes < size_t(width) * 3) return kReductionBadArgument;
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* p = rgb + y * rowBytes;
    for (uint32_t x = 0; x < width; ++x, p += 3) {
      uint16_t status = 0;
      if (int32_t e = root->AddColor(&status, p[0], p[1], p[2], 0x80)) return e;
      if (status == 1) ++*added;
    }
    if (progress) {
      if (int32_t e = progress->Step()) return e;
    }
  }
  return kReductionOk;
}

namespace {

// The distinct colours of a picture, one bit each over every 24-bit colour,
// ordered by the colour's interleaved bits (red, green and blue from the top
// bit down), which is the order the octree's leaves are collected in: the
// colour list, and so the palette, come out the same. Three megabytes
// whatever the picture, where a tree of a photo's colours takes more than
// twice the picture itself.
class DistinctColours {
 public:
  // Counts the picture's pixels into `entries` (count and colour, no leaf).
  int32_t Count(const uint8_t* rgb, uint32_t width, uint32_t height, size_t rowBytes,
                std::vector<ColorEntry>* entries) {
    if (uint64_t(width) * height <= kFewPixels) return CountFew(rgb, width, height, rowBytes, entries);
    try {
      bits_.assign(kWords, 0);
      ranks_.assign(kWords, 0);
      ForEachPixel(rgb, width, height, rowBytes,
                   [&](uint32_t code) { bits_[code >> 6] |= uint64_t(1) << (code & 63); });
      uint32_t total = 0;
      for (size_t w = 0; w < kWords; ++w) {
        ranks_[w] = total;
        total += uint32_t(std::popcount(bits_[w]));
      }
      entries->assign(total, ColorEntry{});
    } catch (const std::bad_alloc&) {
      return kReductionNoMemory;
    }
    ColorEntry* list = entries->data();
    ForEachPixel(rgb, width, height, rowBytes, [&](uint32_t code) { ++list[Rank(code)].count; });
    size_t at = 0;
    for (size_t w = 0; w < kWords; ++w)
      for (uint64_t word = bits_[w]; word != 0; word &= word - 1)
        SetColour(list[at++], uint32_t(w << 6) + uint32_t(std::countr_zero(word)));
    return kReductionOk;
  }

  // The position in the colour list of a counted colour.
  size_t Rank(uint32_t code) const {
    if (!codes_.empty()) return size_t(std::lower_bound(codes_.begin(), codes_.end(), code) - codes_.begin());
    const uint64_t below = bits_[code >> 6] & ((uint64_t(1) << (code & 63)) - 1);
    return ranks_[code >> 6] + size_t(std::popcount(below));
  }

  // Visits each pixel's rank in the colour list, in ForEachPixel's order.
  template <typename Visit>
  void ForEachRank(const uint8_t* rgb, uint32_t width, uint32_t height, size_t rowBytes, Visit visit) const {
    if (!pixelRanks_.empty()) {
      for (const uint32_t rank : pixelRanks_) visit(rank);
      return;
    }
    ForEachPixel(rgb, width, height, rowBytes, [&](uint32_t code) { visit(Rank(code)); });
  }

  template <typename Visit>
  static void ForEachPixel(const uint8_t* rgb, uint32_t width, uint32_t height, size_t rowBytes, Visit visit) {
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* p = rgb + y * rowBytes;
      for (uint32_t x = 0; x < width; ++x, p += 3) visit(Code(p[0], p[1], p[2]));
    }
  }

  static uint32_t Code(uint8_t r, uint8_t g, uint8_t b) { return kSpread[r] << 2 | kSpread[g] << 1 | kSpread[b]; }

 private:
  // A small picture's colours, found through a small hash table instead of
  // marked: clearing and ranking the bit set costs as much for a picture of
  // a few hundred pixels as for a photo, and a page may have thousands of
  // small pictures. Each pixel keeps its colour's rank, so that mapping the
  // pixels needs no search. The list and its order are the bit set's.
  int32_t CountFew(const uint8_t* rgb, uint32_t width, uint32_t height, size_t rowBytes,
                   std::vector<ColorEntry>* entries) {
    try {
      const size_t pixels = size_t(width) * height;
      int bits = 6;
      while ((size_t(1) << bits) < pixels * 2) ++bits;
      const uint32_t slotMask = (uint32_t(1) << bits) - 1;
      std::vector<uint32_t> slotCodes(size_t(slotMask) + 1, kNoCode);
      std::vector<uint32_t> slotSeen(size_t(slotMask) + 1);
      // The colours in the order the pixels show them first, with counts.
      std::vector<uint32_t> seenCodes;
      std::vector<uint32_t> seenCounts;
      pixelRanks_.resize(pixels);
      uint32_t* rank = pixelRanks_.data();
      uint32_t previous = kNoCode, previousSeen = 0;
      ForEachPixel(rgb, width, height, rowBytes, [&](uint32_t code) {
        if (code != previous) {
          uint32_t slot = (code * 2654435761u) >> (32 - bits);
          while (slotCodes[slot] != code && slotCodes[slot] != kNoCode) slot = (slot + 1) & slotMask;
          if (slotCodes[slot] == kNoCode) {
            slotCodes[slot] = code;
            slotSeen[slot] = uint32_t(seenCodes.size());
            seenCodes.push_back(code);
            seenCounts.push_back(0);
          }
          previous = code;
          previousSeen = slotSeen[slot];
        }
        ++seenCounts[previousSeen];
        *rank++ = previousSeen;
      });
      // Colour code above, first-seen position below: sorting orders the
      // colours as the bit set does.
      std::vector<uint64_t> order(seenCodes.size());
      for (size_t k = 0; k < order.size(); ++k) order[k] = uint64_t(seenCodes[k]) << 32 | k;
      std::sort(order.begin(), order.end());
      std::vector<uint32_t> rankOfSeen(order.size());
      entries->assign(order.size(), ColorEntry{});
      codes_.resize(order.size());
      for (size_t r = 0; r < order.size(); ++r) {
        const auto seen = uint32_t(order[r]);
        rankOfSeen[seen] = uint32_t(r);
        codes_[r] = seenCodes[seen];
        (*entries)[r].count = seenCounts[seen];
        SetColour((*entries)[r], seenCodes[seen]);
      }
      for (uint32_t& r : pixelRanks_) r = rankOfSeen[r];
    } catch (const std::bad_alloc&) {
      return kReductionNoMemory;
    }
    return kReductionOk;
  }

  // The colour of an interleaved code.
  static void SetColour(ColorEntry& e, uint32_t code) {
    for (int k = 0; k < 8; ++k) {
      e.r = uint8_t(e.r | (((code >> (3 * k + 2)) & 1) << k));
      e.g = uint8_t(e.g | (((code >> (3 * k + 1)) & 1) << k));
      e.b = uint8_t(e.b | (((code >> (3 * k)) & 1) << k));
    }
  }

  // A byte's bits three places apart.
  static constexpr std::array<uint32_t, 256> kSpread = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t v = 0; v < 256; ++v)
      for (int k = 0; k < 8; ++k) t[v] |= ((v >> k) & 1) << (3 * k);
    return t;
  }();
  static constexpr size_t kWords = (size_t(1) << 24) / 64;
  // Below this the hash table beats clearing and ranking the set.
  static constexpr uint64_t kFewPixels = 1 << 16;
  std::vector<uint64_t> bits_;
  std::vector<uint32_t> ranks_;
  // A small picture's colour codes, in order, and each of its pixels' rank;
  // empty for the bit set.
  std::vector<uint32_t> codes_;
  std::vector<uint32_t> pixelRanks_;
  // No colour: codes have 24 bits.
  static constexpr uint32_t kNoCode = UINT32_MAX;
};

}  // namespace

int32_t ReduceImageColours(const uint8_t* rgb, uint32_t width, uint32_t height, size_t rowBytes, uint32_t kind,
                           uint32_t maxColors, IndexedImage* out, ReductionProgress* progress, float ditherAmount,
                           OctreeNode* histogram) {
  if (!rgb || !out || width == 0 || height == 0 || maxColors < 1 || maxColors > 256 || rowBytes < size_t(width) * 3 ||
      (histogram && histogram->mask != 0xFF))
    return kReductionBadArgument;

  // (1) Every pixel counted, unless the caller's tree holds them; (2) the
  // colour list, in the tree's leaf order either way.
  std::vector<ColorEntry> entries;
  std::unique_ptr<DistinctColours> counted;
  if (histogram) {
    histogram->CollectLeaves(&entries, 0, 0, 0);
  } else {
    if (progress) progress->Stage(ReductionStage::kCounting, 1);
    counted = std::make_unique<DistinctColours>();
    if (int32_t e = counted->Count(rgb, width, height, rowBytes, &entries)) return e;
    if (progress) {
      if (int32_t e = progress->Step()) return e;
    }
  }

  // (3) The palette kind; exact cannot hold more than 256 colours.
  if (kind == kPaletteExact && entries.size() > 256) kind = kPaletteAdaptive;
  std::unique_ptr<ReducedPalette> head;
  switch (kind) {
    case kPaletteAdaptive:
      head.reset(new (std::nothrow) AdaptivePalette(entries.data(), uint32_t(entries.size())));
      break;
    case kPaletteUniform: head.reset(new (std::nothrow) UniformPalette()); break;
    case kPaletteExact:
      head.reset(new (std::nothrow) ExactColorsPalette(entries.data(), uint32_t(entries.size())));
      break;
    default: head.reset(new (std::nothrow) WebPalette()); break;
  }
  if (!head) return kReductionNoMemory;
  uint8_t planes[768] = {};
  if (progress) progress->Stage(ReductionStage::kPalette, maxColors);
  if (int32_t e = head->Build(planes, nullptr, maxColors - 1, 0, progress)) return e;

  // (4) The histogram; (5) too many colours: drop the least used ones.
  ColorHistogram h;
  ResetColorHistogram(&h, head.get());
  uint32_t chainColours = 0;
  head->CountColors(&chainColours);
  if (chainColours > maxColors) {
    const ExactPositions exact(h);
    for (ColorEntry& e : entries) NearestIndex(&h, exact, e.r, e.g, e.b);
    ReducedPalette* chain = head.release();
    ReducePaletteColors(&h, maxColors, &chain);
    head.reset(chain);
    ResetColorHistogram(&h, head.get());
  }

  out->width = width;
  out->height = height;
  out->palette.clear();
  head->CollectColors(&out->palette, planes);
  // The diffused values are new colours: they are diffused in a copy of the
  // picture, counted again, and mapped as the picture's own colours are.
  std::vector<uint8_t> dithered;
  if (ditherAmount > 0.0f) {
    if (h.count == 0) return kReductionBadArgument;
    std::vector<ColorEntry>().swap(entries);
    counted.reset();
    const size_t bytes = size_t(width) * 3;
    try {
      dithered.resize(bytes * height);
    } catch (const std::bad_alloc&) {
      return kReductionNoMemory;
    }
    for (uint32_t y = 0; y < height; ++y) std::copy_n(rgb + y * rowBytes, bytes, dithered.data() + y * bytes);
    if (progress) progress->Stage(ReductionStage::kDithering, height);
    if (int32_t e = DiffuseColorErrors(&h, height, width, dithered.data(), ditherAmount, nullptr, progress)) return e;
    rgb = dithered.data();
    rowBytes = bytes;
    histogram = nullptr;  // it holds the colours before the diffusion
    if (progress) progress->Stage(ReductionStage::kRecounting, 1);
    counted = std::make_unique<DistinctColours>();
    if (int32_t e = counted->Count(rgb, width, height, rowBytes, &entries)) return e;
    if (progress) {
      if (int32_t e = progress->Step()) return e;
    }
  }
  out->indices.resize(size_t(width) * height);

  // (6) Each distinct colour's index (into its leaf, when a tree holds them),
  // a step every thousandth of the colours; (7) each pixel takes its colour's.
  const size_t every = std::max<size_t>(1, entries.size() / 1000);
  if (progress) progress->Stage(ReductionStage::kMapping, uint32_t(entries.size() / every));
  // A palette that lists the distinct colours themselves in their order (an
  // exact one) holds each colour at its own position only: its entry is
  // that position, found without a search.
  const bool ownPositions = HoldsInOrder(h, entries);
  // The diffused colours are many and seldom the palette's own: they are
  // searched among the candidates of their colour cell.
  std::optional<ExactPositions> exact;
  std::optional<NearestCache> diffused;
  if (!ownPositions && dithered.empty()) exact.emplace(h);
  if (!ownPositions && !dithered.empty()) diffused.emplace(h);
  for (size_t n = 0; n < entries.size(); ++n) {
    ColorEntry& e = entries[n];
    if (ownPositions) {
      ++h.uses[n];
      e.index = h.index[n];
    } else if (diffused) {
      const int k = diffused->Position(e.r, e.g, e.b);
      ++h.uses[k];
      e.index = h.index[k];
    } else {
      e.index = NearestIndex(&h, *exact, e.r, e.g, e.b);
    }
    if (e.leaf) e.leaf->SetColor(e.index, h.r[e.index], h.g[e.index], h.b[e.index]);
    if (progress && (n + 1) % every == 0) {
      if (int32_t err = progress->Step()) return err;
    }
  }
  if (progress) progress->Stage(ReductionStage::kIndexing, 1);
  uint8_t* dst = out->indices.data();
  if (counted) {
    // The median cut has reordered the list: the indices by rank first.
    std::vector<uint8_t> byRank(entries.size());
    for (const ColorEntry& e : entries) byRank[counted->Rank(DistinctColours::Code(e.r, e.g, e.b))] = e.index;
    counted->ForEachRank(rgb, width, height, rowBytes, [&](size_t rank) { *dst++ = byRank[rank]; });
    return kReductionOk;
  }
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* p = rgb + y * rowBytes;
    for (uint32_t x = 0; x < width; ++x, p += 3) {
      uint8_t r = p[0], g = p[1], b = p[2];
      histogram->Lookup(kLookupIndex, dst++, &r, &g, &b);
    }
  }
  return kReductionOk;
}

int32_t AddTransparentEntry(const std::vector<uint8_t>& coverage, IndexedImage* image, uint8_t visibleFrom) {
  if (image->palette.size() >= 256 || coverage.size() != image->indices.size()) return -1;
  const auto entry = uint8_t(image->palette.size());
  image->palette.push_back({255, 255, 255});
  for (size_t i = 0; i < coverage.size(); ++i)
    if (coverage[i] < visibleFrom) image->indices[i] = entry;
  return entry;
}

}  // namespace lm::rasterport
