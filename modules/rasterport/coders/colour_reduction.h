// GIF colour reduction: the distinct colours of an image (an octree), the
// palette kinds built from them (median cut, web, uniform, exact), and the
// nearest-colour search that maps image colours to palette indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace lm::rasterport {

inline constexpr int32_t kReductionOk = 0;
inline constexpr int32_t kReductionBadArgument = -1;
inline constexpr int32_t kReductionNoMemory = -108;
inline constexpr int32_t kReductionCancelled = -128;

// Palette choices of the GIF settings.
enum GifPaletteKind : uint32_t {
  kPaletteAdaptive = 1,
  kPaletteWeb216 = 2,
  kPaletteUniform = 3,
  kPaletteExact = 4,
};

// Lookup requests: store the palette index, or replace the colour by the palette's.
inline constexpr int32_t kLookupIndex = 2;
inline constexpr int32_t kLookupColour = 3;

struct Rgb8 {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

// The stages of a reduction, in the order ReduceImageColours runs them.
// The stages of a reduction, in their order: the image's colours counted,
// the palette built, the errors diffused and the diffused colours counted
// again (with a dither only), each colour given its palette index, and the
// index plane filled.
enum class ReductionStage { kCounting, kPalette, kDithering, kRecounting, kMapping, kIndexing };

// One step of a long build. Answers 0 to go on or kReductionCancelled; the
// export glue reports progress and polls for cancellation behind it. Each
// stage is announced with the number of steps it will take.
class ReductionProgress {
 public:
  virtual ~ReductionProgress() = default;
  virtual int32_t Step() = 0;
  virtual void Stage(ReductionStage /*stage*/, uint32_t /*steps*/) {}
};

class OctreeNode;

// One distinct colour of the image.
struct ColorEntry {
  uint32_t count = 0;
  uint8_t index = 0;
  uint8_t r = 0, g = 0, b = 0;
  OctreeNode* leaf = nullptr;
};

// Eight-level colour trie: one leaf per distinct colour (for mask 0xFF) with
// its pixel count and, once a palette exists, its palette index.
class OctreeNode {
 public:
  explicit OctreeNode(uint8_t mask);
  ~OctreeNode();
  OctreeNode(const OctreeNode&) = delete;
  OctreeNode& operator=(const OctreeNode&) = delete;

  void DeleteChildren();
  // Called on the root with bit 0x80. *status = 1 for a new colour, 2 for a
  // known one; kReductionNoMemory when a node cannot be made.
  int32_t AddColor(uint16_t* status, int32_t r, int32_t g, int32_t b, uint32_t bit);
  // Called on the root with r = g = b = 0: appends one entry per leaf, in
  // the order of the interleaved colour bits.
  void CollectLeaves(std::vector<ColorEntry>* entries, int32_t r, int32_t g, int32_t b);
  void SetColor(uint8_t index, uint8_t r, uint8_t g, uint8_t b);
  // The colour must have been added (the descent does not check).
  void Lookup(int32_t what, uint8_t* index, uint8_t* r, uint8_t* g, uint8_t* b) const;

  // Nodes come by the hundred thousand for a photo: they are carved from
  // large blocks shared by all trees, given back once the last node goes.
  static void* operator new(size_t size);
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* node, size_t size) noexcept;

  uint32_t count = 0;
  OctreeNode* child[8] = {};
  uint8_t index = 0;
  uint8_t r = 0, g = 0, b = 0;
  uint8_t mask;
};

// A palette: a doubly linked chain, one node per colour, built by its kind.
class ReducedPalette {
 public:
  virtual ~ReducedPalette();
  ReducedPalette(const ReducedPalette&) = delete;
  ReducedPalette& operator=(const ReducedPalette&) = delete;

  // Called on the head with index 0: builds the whole chain, writing each
  // colour into `planes` (768 bytes, planar) and `list` when given. `colours`
  // is the split budget of the adaptive kind.
  virtual int32_t Build(uint8_t* planes, std::vector<Rgb8>* list, uint32_t colours, uint32_t index,
                        ReductionProgress* progress) = 0;

  // side 1: other becomes the next node; side 2: the previous one.
  void Link(ReducedPalette* other, int32_t side);
  // Removes the node at `position` from this one; answers the new head.
  ReducedPalette* RemoveAt(int32_t position);
  void CountColors(uint32_t* count) const;
  void CollectColors(std::vector<Rgb8>* list, uint8_t* planes) const;

  ReducedPalette* next = nullptr;
  ReducedPalette* previous = nullptr;
  uint8_t r = 0, g = 0, b = 0;
  uint8_t index = 0;
  uint8_t keep = 0;

  // Writes this node's colour into the planes (at its index) and the list.
  void Emit(uint8_t* planes, std::vector<Rgb8>* list) const;

 protected:
  ReducedPalette() = default;
};

// Median cut over a run of the colour list.
class AdaptivePalette : public ReducedPalette {
 public:
  AdaptivePalette(ColorEntry* entries, uint32_t count);
  int32_t Build(uint8_t* planes, std::vector<Rgb8>* list, uint32_t colours, uint32_t index,
                ReductionProgress* progress) override;

  ColorEntry* entries;
  uint8_t minR = 255, maxR = 0, minG = 255, maxG = 0, minB = 255, maxB = 0;
  uint32_t entryCount;
  uint32_t pixelTotal = 0;
  bool boundsKnown = false;  // min/max and pixelTotal are those of the entries

 private:
  struct PassState {
    uint32_t maxRange[3] = {};  // red, green, blue
    uint32_t total[3] = {};
    int32_t axis = 0;  // 1 red, 2 green, 3 blue
  };
  void ComputeBounds();
  int32_t SplitPass(PassState* pass, uint32_t* colours);
  void SortRange(int32_t axis, int32_t lo, int32_t hi, double pivot);
};

// 6 x 6 x 6 levels 0, 51, ..., 255 (216 colours).
class WebPalette : public ReducedPalette {
 public:
  int32_t Build(uint8_t* planes, std::vector<Rgb8>* list, uint32_t colours, uint32_t index,
                ReductionProgress* progress) override;
};

// 5 x 5 x 5 levels 0, 63, 127, 191, 255 (125 colours).
class UniformPalette : public ReducedPalette {
 public:
  int32_t Build(uint8_t* planes, std::vector<Rgb8>* list, uint32_t colours, uint32_t index,
                ReductionProgress* progress) override;
};

// Every colour of the list, in list order.
class ExactColorsPalette : public ReducedPalette {
 public:
  ExactColorsPalette(const ColorEntry* entries, uint32_t count);
  int32_t Build(uint8_t* planes, std::vector<Rgb8>* list, uint32_t colours, uint32_t index,
                ReductionProgress* progress) override;

 private:
  const ColorEntry* entries_;
  uint32_t entryCount_;
};

// A flat copy of a palette with a use counter per entry. Constructing one
// fills the process-wide distance tables on first use.
struct ColorHistogram {
  ColorHistogram();
  void AddColor(uint8_t r, uint8_t g, uint8_t b, uint8_t index);

  uint16_t count = 0;
  uint8_t r[256] = {};
  uint8_t g[256] = {};
  uint8_t b[256] = {};
  uint8_t index[256] = {};
  uint32_t uses[256] = {};
};

void ResetColorHistogram(ColorHistogram* h, const ReducedPalette* palette);
// The nearest palette colour by a distance weighted with the mean red; ties
// keep the earlier position. Requires count >= 1.
void LookupNearestColor(ColorHistogram* h, int32_t what, uint8_t* index, uint8_t* r, uint8_t* g, uint8_t* b);
// The weighted distance between a palette colour and a query.
float ColourDistance(Rgb8 palette, Rgb8 query);
// Keeps the `keep` most-used colours in *chain and renumbers the histogram's
// indices; refill the histogram before the next lookup.
void ReducePaletteColors(ColorHistogram* h, uint32_t keep, ReducedPalette** chain);

// An image reduced to palette indices.
struct IndexedImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> indices;  // width * height, rows top first
  std::vector<Rgb8> palette;     // at most 256 colours
};

// A coverage (alpha) value from which a pixel stays visible in a GIF.
inline constexpr uint8_t kGifVisibleAlpha = 101;

// One more palette entry (white) after the colours for the pixels whose
// coverage is below `visibleFrom`, when the palette has room for it: its
// index, else -1 and nothing changes. `coverage` has one byte per pixel.
int32_t AddTransparentEntry(const std::vector<uint8_t>& coverage, IndexedImage* image, uint8_t visibleFrom = 1);

// Spreads each pixel's distance to its nearest palette colour over the pixel
// to its right (half) and the two below it (a quarter each), scaled by
// `amount`, row by row in place on interleaved 8-bit RGB (width * 3 bytes a
// row). A neighbour the share would push outside 0 ... 255 is left as it is.
// With `indices` each pixel's palette index (of the value it holds when its
// turn comes) is written there.
int32_t DiffuseColorErrors(ColorHistogram* table, uint32_t rows, uint32_t columns, uint8_t* rgb, float amount,
                           uint8_t* indices = nullptr, ReductionProgress* progress = nullptr);

// The optimized road's clean-up of stray pixels in an index plane: a pixel
// takes a neighbour's index when it stands alone at a corner, between two
// equal neighbours on its row, or beside an equal pair on its row without
// being the middle of a vertical run. Reads `in`, answers the new plane.
std::vector<uint8_t> RemoveStrayPixels(const std::vector<uint8_t>& in, uint32_t width, uint32_t height);

// Adds every pixel of an interleaved 8-bit RGB image (rowBytes apart) to
// `root` (made with mask 0xFF); *added counts the colours it had not seen.
int32_t CountImageColors(OctreeNode* root, const uint8_t* rgb, uint32_t width, uint32_t height, size_t rowBytes,
                         uint32_t* added, ReductionProgress* progress = nullptr);

// Reduces an interleaved 8-bit RGB image (rowBytes apart) to at most
// maxColors (1 ... 256) colours of the given palette kind; with a dither
// amount above 0 the errors are diffused before the pixels are mapped. A
// `histogram` given holds the image's colours already (CountImageColors) and
// is used instead of counting them again; its leaves take this palette's
// indices.
int32_t ReduceImageColours(const uint8_t* rgb, uint32_t width, uint32_t height, size_t rowBytes, uint32_t kind,
                           uint32_t maxColors, IndexedImage* out, ReductionProgress* progress = nullptr,
                           float ditherAmount = 0.0f, OctreeNode* histogram = nullptr);

}  // namespace lm::rasterport
