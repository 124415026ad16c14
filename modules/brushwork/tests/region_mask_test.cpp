// The colour-tolerance regions on the host's channels, against a plain
// breadth-first model of the same rules: a pixel joins when it is
// four-connected to the seed, its mask byte is 0, it is not a transparent
// stop and its summed difference from the seed is within tolerance x count;
// the fringe is every pixel still 0 beside the region that failed on colour.
#include <deque>
#include <random>
#include <vector>

#include "brushwork_fixture.h"
#include "region_mask.h"
#include "sdk/services/channel_service.h"

namespace lm::brushwork {
namespace {

using Plane = std::vector<uint8_t>;

class RegionMaskTest : public BrushworkTest {
 protected:
  RegionMaskTest() { Start(); }
  ~RegionMaskTest() override {
    for (Channel* c : made_) {
      Ch().DisposeChannel(c);
    }
  }
  const ChannelService& Ch() { return *host().services().channel; }
  Channel* Make(int32_t rows, int32_t columns, const Plane& pixels) {
    Channel* c = nullptr;
    EXPECT_EQ(Ch().NewChannel(rows, columns, 8, &c), 0);
    made_.push_back(c);
    const Rect32 all{0, 0, rows, columns};
    if (!pixels.empty()) {
      EXPECT_EQ(Ch().WriteChannelRect(c, &all, pixels.data(), columns, 1), 0);
    }
    return c;
  }
  Plane Read(Channel* c, int32_t rows, int32_t columns) {
    Plane out(size_t(rows * columns));
    const Rect32 all{0, 0, rows, columns};
    EXPECT_EQ(Ch().ReadChannelRect(c, &all, out.data(), columns, 1), 0);
    return out;
  }
  std::vector<Channel*> made_;
};

struct Model {
  int32_t rows, columns;
  std::vector<Plane> planes;  // transparency first when `alphaStops`
  Rect32 bounds;
  int32_t seedRow, seedColumn, limit;
  bool alphaStops, antiAlias;
  uint8_t fill;

  Plane Run() const {
    Plane mask(size_t(rows * columns), 0);
    std::vector<uint8_t> ref;
    for (const Plane& p : planes) ref.push_back(p[size_t(seedRow * columns + seedColumn)]);
    const auto in = [&](int32_t r, int32_t c) {
      return r >= bounds.top && r < bounds.bottom && c >= bounds.left && c < bounds.right;
    };
    const auto colourOk = [&](size_t i) {
      int32_t sum = 0;
      for (size_t k = 0; k < planes.size(); ++k) sum += std::abs(int32_t(ref[k]) - int32_t(planes[k][i]));
      return sum <= limit;
    };
    const auto stop = [&](size_t i) { return alphaStops && planes[0][i] == 0; };
    std::deque<std::pair<int32_t, int32_t>> queue{{seedRow, seedColumn}};
    std::vector<bool> seen(mask.size(), false);
    seen[size_t(seedRow * columns + seedColumn)] = true;
    while (!queue.empty()) {
      const auto [r, c] = queue.front();
      queue.pop_front();
      const size_t i = size_t(r * columns + c);
      if (stop(i) || !colourOk(i)) continue;
      mask[i] = fill;
      const int32_t dr[] = {1, -1, 0, 0}, dc[] = {0, 0, 1, -1};
      for (int k = 0; k < 4; ++k) {
        const int32_t nr = r + dr[k], nc = c + dc[k];
        if (in(nr, nc) && !seen[size_t(nr * columns + nc)]) {
          seen[size_t(nr * columns + nc)] = true;
          queue.push_back({nr, nc});
        }
      }
    }
    if (!antiAlias) return mask;
    Plane out = mask;
    for (int32_t r = bounds.top; r < bounds.bottom; ++r) {
      for (int32_t c = bounds.left; c < bounds.right; ++c) {
        const size_t i = size_t(r * columns + c);
        if (mask[i] != 0 || stop(i) || colourOk(i)) continue;
        const bool beside = (r > 0 && mask[i - size_t(columns)] != 0) ||
                            (r + 1 < rows && mask[i + size_t(columns)] != 0) || (c > 0 && mask[i - 1] != 0) ||
                            (c + 1 < columns && mask[i + 1] != 0);
        if (beside) out[i] = kFringeValue;
      }
    }
    return out;
  }
};

TEST_F(RegionMaskTest, RaggedRegionsMatchTheFourConnectedModel) {
  // Three-level noise gives ragged regions, holes and long detours; every
  // combination of tolerance, anti-aliasing and bounds is checked.
  const int32_t rows = 150, columns = 290;  // more than one band and one tile column
  std::mt19937 random(7);
  std::vector<Plane> planes(3, Plane(size_t(rows * columns)));
  for (size_t i = 0; i < planes[0].size(); ++i) {
    const uint8_t level = uint8_t(random() % 3 * 40);
    planes[0][i] = level;
    planes[1][i] = uint8_t(level / 2 + random() % 4);
    planes[2][i] = 90;
  }
  std::vector<Channel*> list;
  for (const Plane& p : planes) list.push_back(Make(rows, columns, p));
  const struct {
    int16_t tolerance;
    bool antiAlias;
    Rect32 bounds;
    uint8_t fill;
  } cases[] = {
      {0, false, {0, 0, rows, columns}, 255},  {2, true, {0, 0, rows, columns}, 200},
      {14, false, {0, 0, rows, columns}, 255}, {14, true, {10, 20, 140, 270}, 128},
      {3, true, {70, 0, 71, columns}, 255},    // one row high: only the seed row
      {30, true, {0, 0, rows, columns}, 255},  // everything within reach
  };
  // Held whole, and read band by band (a budget of nothing).
  for (const int64_t budget : {int64_t(128) << 20, int64_t(0)})
    for (const auto& c : cases) {
      Channel* mask = Make(rows, columns, Plane(size_t(rows * columns), 7));  // cleared by the fill
      Rect16 region{-1, -1, -1, -1};
      ToleranceRegionRequest request;
      request.bounds = c.bounds;
      request.seedColumn = 145;
      request.seedRow = 70;
      request.count = 3;
      request.channels = list.data();
      request.mask = mask;
      request.tolerance = c.tolerance;
      request.antiAlias = c.antiAlias;
      request.region = &region;
      request.fill = c.fill;
      request.wholeAreaBudget = budget;
      ASSERT_EQ(ToleranceRegionMask(request), 0);
      const Model model{rows, columns, planes, c.bounds, 70, 145, c.tolerance * 3, false, c.antiAlias, c.fill};
      const Plane expected = model.Run();
      const Plane got = Read(mask, rows, columns);
      ASSERT_EQ(got, expected) << "tolerance " << c.tolerance << " anti-alias " << c.antiAlias << " budget " << budget;
      // The region holds every filled pixel and at most a row of scan around them.
      int32_t top = rows, bottom = -1, left = columns, right = -1;
      for (int32_t r = 0; r < rows; ++r) {
        for (int32_t x = 0; x < columns; ++x) {
          if (got[size_t(r * columns + x)] != c.fill) continue;
          top = std::min(top, r), bottom = std::max(bottom, r), left = std::min(left, x), right = std::max(right, x);
        }
      }
      EXPECT_EQ(region.left, left);
      EXPECT_EQ(region.right, right + 1);
      EXPECT_LE(region.top, top);
      EXPECT_GE(region.top, top - 1);
      EXPECT_GE(region.bottom, bottom + 1);
      EXPECT_LE(region.bottom, bottom + 2);
      if (c.bounds.bottom - c.bounds.top == 1) {
        EXPECT_EQ(region.bottom - region.top, 1);
      }
    }
}

TEST_F(RegionMaskTest, SumOfChannelsAgainstEachChannelAlone) {
  // A pixel 30 off in one of three channels: within 10 x 3 for the region,
  // outside 10 for the wand, which compares every channel alone.
  const int32_t rows = 4, columns = 6;
  Plane red(size_t(rows * columns), 100), green = red, blue = red;
  red[size_t(1 * columns + 3)] = 130;
  green[size_t(2 * columns + 4)] = 111;
  std::vector<Channel*> list{Make(rows, columns, red), Make(rows, columns, green), Make(rows, columns, blue)};
  Channel* mask = Make(rows, columns, {});
  Rect16 region{};
  ToleranceRegionRequest request;
  request.bounds = {0, 0, rows, columns};
  request.count = 3;
  request.channels = list.data();
  request.mask = mask;
  request.tolerance = 10;
  request.region = &region;
  ASSERT_EQ(ToleranceRegionMask(request), 0);
  EXPECT_EQ(Read(mask, rows, columns)[size_t(1 * columns + 3)], 255);
  ASSERT_EQ(ToleranceRegionMaskWand(0, 0, 3, list.data(), mask, 10, nullptr), 0);
  const Plane wand = Read(mask, rows, columns);
  EXPECT_EQ(wand[size_t(1 * columns + 3)], 0);
  EXPECT_EQ(wand[size_t(2 * columns + 4)], 0);  // 11 off
  EXPECT_EQ(wand[0], 255);
  EXPECT_EQ(std::count(wand.begin(), wand.end(), 255), rows * columns - 2);
}

TEST_F(RegionMaskTest, TransparentSeedsAndStops) {
  // Transparency first: a clear band down column 2 splits the image; the
  // colour under it differs everywhere.
  const int32_t rows = 3, columns = 6;
  Plane alpha(size_t(rows * columns), 255), grey(size_t(rows * columns), 50);
  for (int32_t r = 0; r < rows; ++r) {
    alpha[size_t(r * columns + 2)] = 0;
    alpha[size_t(r * columns + 3)] = 1;
    grey[size_t(r * columns + 2)] = uint8_t(r * 80);
  }
  grey[size_t(1 * columns + 1)] = 200;  // a colour fringe
  std::vector<Channel*> list{Make(rows, columns, alpha), Make(rows, columns, grey)};
  const struct {
    int32_t seedColumn;
    bool editable;
    const char* expected;  // row by row: . 0, # filled, f fringe, x untouched (7)
  } cases[] = {
      // Opaque seed, editable: the clear column stops the fill and is never marked.
      {0, true,
       "##...."
       "#f...."
       "##...."},
      // Clear seed, editable: the connected pixels of transparency 0 or 1.
      // Their neighbours fail on colour alone: a fringe.
      {2, true,
       ".f##f."
       ".f##f."
       ".f##f."},
      // Clear seed, not editable: nothing, and the mask is not even cleared.
      {2, false, "xxxxxxxxxxxxxxxxxx"},
      // Opaque seed, not editable: the colours alone decide, and the clear
      // column's greys are a fringe where they touch the region.
      {0, false,
       "##f..."
       "#f...."
       "##f..."},
  };
  for (const auto& c : cases) {
    Channel* mask = Make(rows, columns, Plane(size_t(rows * columns), 7));
    Rect16 region{1, 2, 3, 4};
    ToleranceRegionRequest request;
    request.bounds = {0, 0, rows, columns};
    request.seedColumn = c.seedColumn;
    request.count = 2;
    request.channels = list.data();
    request.hasTransparency = true;
    request.transparencyEditable = c.editable;
    request.mask = mask;
    request.tolerance = 0;
    request.antiAlias = true;
    request.region = &region;
    ASSERT_EQ(ToleranceRegionMask(request), 0);
    const Plane got = Read(mask, rows, columns);
    std::string shown;
    for (uint8_t v : got) shown += v == 255 ? '#' : v == kFringeValue ? 'f' : v == 0 ? '.' : 'x';
    EXPECT_EQ(shown, c.expected) << "seed column " << c.seedColumn << " editable " << c.editable;
    if (!c.editable && c.seedColumn == 2) {
      EXPECT_EQ(region, (Rect16{1, 2, 3, 4}));
    }
  }
}

TEST_F(RegionMaskTest, ACombOfOnePixelTeethFillsCompletely) {
  // 150 teeth hang from one spine: the fill needs far more pending segments
  // than a fixed stack would hold at the comb's bottom rows, and none may be lost.
  const int32_t side = 300;
  Plane comb(size_t(side * side), 0);
  for (int32_t x = 0; x < side; ++x) comb[size_t(x)] = 255;
  for (int32_t r = 1; r < side; ++r)
    for (int32_t x = 0; x < side; x += 2) comb[size_t(r * side + x)] = 255;
  Channel* plane = Make(side, side, comb);
  Channel* mask = Make(side, side, {});
  Rect16 region{};
  ToleranceRegionRequest request;
  request.bounds = {0, 0, side, side};
  request.seedColumn = side - 1;
  request.seedRow = 0;
  request.count = 1;
  request.channels = &plane;
  request.mask = mask;
  request.region = &region;
  ASSERT_EQ(ToleranceRegionMask(request), 0);
  EXPECT_EQ(Read(mask, side, side), comb);
  EXPECT_EQ(region, (Rect16{0, 0, side, side}));
}

TEST_F(RegionMaskTest, ThinImagesEdgeSeedsAndRefusals) {
  const struct {
    int32_t rows, columns, seedRow, seedColumn;
    int16_t status;
    int32_t filled;
  } cases[] = {
      {1, 1, 0, 0, 0, 1},
      {1, 300, 0, 299, 0, 300},
      {300, 1, 299, 0, 0, 300},
      {130, 260, 129, 259, 0, 130 * 260},
      {10, 10, 10, 3, kOutsideFillableArea, 0},  // below the last row
      {10, 10, 3, -1, kOutsideFillableArea, 0},
      {1, 32768, 0, 0, kOutsideFillableArea, 0},  // past 16-bit rectangles
      {5, 5, 2, 2, 0, -1},                        // fill value 0: an empty region, at once
  };
  for (const auto& c : cases) {
    Channel* plane = Make(c.rows, c.columns, Plane(size_t(c.rows) * size_t(c.columns), 9));
    Channel* mask = Make(c.rows, c.columns, Plane(size_t(c.rows) * size_t(c.columns), 5));
    Rect16 region{};
    ToleranceRegionRequest request;
    request.bounds = {0, 0, c.rows, c.columns};
    request.seedColumn = c.seedColumn;
    request.seedRow = c.seedRow;
    request.count = 1;
    request.channels = &plane;
    request.mask = mask;
    request.region = &region;
    request.fill = c.filled < 0 ? 0 : 255;
    ASSERT_EQ(ToleranceRegionMask(request), c.status) << c.rows << " x " << c.columns;
    const Plane got = Read(mask, c.rows, c.columns);
    if (c.status != 0) {
      EXPECT_EQ(std::count(got.begin(), got.end(), 5), int64_t(got.size()));  // nothing changed
    } else if (c.filled < 0) {
      EXPECT_EQ(std::count(got.begin(), got.end(), 0), int64_t(got.size()));
      EXPECT_EQ(region, (Rect16{2, 2, 2, 2}));
    } else {
      EXPECT_EQ(std::count(got.begin(), got.end(), 255), c.filled);
    }
  }
}

TEST_F(RegionMaskTest, BitmapChannelsSeparateBlackFromWhite) {
  const int32_t rows = 20, columns = 20;
  Channel* bits = nullptr;
  ASSERT_EQ(Ch().NewChannel(rows, columns, 1, &bits), 0);
  made_.push_back(bits);
  // Black (set) on the left ten columns.
  std::vector<uint8_t> packed(size_t(rows * 3), 0);
  for (int32_t r = 0; r < rows; ++r) {
    packed[size_t(r * 3)] = 0xFF;
    packed[size_t(r * 3 + 1)] = 0xC0;
  }
  const Rect32 all{0, 0, rows, columns};
  ASSERT_EQ(Ch().WriteBitmapRect(bits, &all, packed.data(), 3, 0), 0);
  Channel* mask = Make(rows, columns, {});
  Rect16 region{};
  ToleranceRegionRequest request;
  request.bounds = all;
  request.seedColumn = 15;
  request.count = 1;
  request.channels = &bits;
  request.mask = mask;
  request.tolerance = 254;
  request.region = &region;
  ASSERT_EQ(ToleranceRegionMask(request), 0);
  Plane got = Read(mask, rows, columns);
  EXPECT_EQ(got[9], 0);
  EXPECT_EQ(got[10], 255);
  EXPECT_EQ(std::count(got.begin(), got.end(), 255), rows * 10);
  // The wand compares through its own 8-bit copy, which it disposes.
  ImageDoc* image = nullptr;
  ASSERT_EQ(host().services().imageDoc->NewImageDoc(kModeBitmap, rows, columns, &image), 0);
  ASSERT_EQ(Ch().WriteBitmapRect(image->channels[0].channel, &all, packed.data(), 3, 0), 0);
  ASSERT_EQ(ToleranceRegionMaskWand(2, 2, 1, &image->channels[0].channel, mask, 254, image), 0);
  got = Read(mask, rows, columns);
  EXPECT_EQ(got[0], 255);
  EXPECT_EQ(got[10], 0);
  EXPECT_EQ(std::count(got.begin(), got.end(), 255), rows * 10);
  host().services().imageDoc->DisposeImageDoc(image);
}

TEST_F(RegionMaskTest, WandSettlesUniformTilesLikeThePixelPath) {
  // 3 x 2 tiles: uniform in range, uniform out of range, mixed, and an
  // empty tile (reads 0) out of range; the result equals a pixel-by-pixel model.
  const int32_t rows = 256, columns = 300;
  Plane a(size_t(rows * columns), 100), b(size_t(rows * columns), 60);
  for (int32_t r = 0; r < 128; ++r)
    for (int32_t x = 128; x < 256; ++x) a[size_t(r * columns + x)] = 140;  // tile 2: out of range
  for (int32_t r = 128; r < rows; ++r)
    for (int32_t x = 0; x < 128; ++x) b[size_t(r * columns + x)] = uint8_t(50 + (r + x) % 25);  // tile 4: mixed
  std::vector<Channel*> list{Make(rows, columns, a), Make(rows, columns, b)};
  Channel* mask = Make(rows, columns, {});
  ASSERT_EQ(ToleranceRegionMaskWand(10, 10, 2, list.data(), mask, 12, nullptr), 0);
  const Plane got = Read(mask, rows, columns);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t x = 0; x < columns; ++x) {
      const size_t i = size_t(r * columns + x);
      const bool in = std::abs(a[i] - 100) <= 12 && std::abs(b[i] - 60) <= 12;
      ASSERT_EQ(got[i], in ? 255 : 0) << r << ", " << x;
    }
  }
}

}  // namespace
}  // namespace lm::brushwork
