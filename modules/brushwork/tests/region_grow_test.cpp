// Growing the selection by colour on a ragged picture across several
// tiles: grow equals a breadth-first 4-connected model from every selected
// pixel over the pixels within the widened ranges, similar equals every
// such pixel, and an empty selection grows to nothing.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "brushwork_fixture.h"
#include "region_grow.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kGrowRows = 300, kGrowColumns = 260;

class RegionGrowTest : public BrushworkTest {
 protected:
  void SetUp() override {
    Start();
    image_ = EditImage(kGrowRows, kGrowColumns);
    ASSERT_NE(image_, nullptr);
    // Blocks of 4 x 4 of two colour families, a little noise in each pixel:
    // blocks meeting only at a corner are not joined.
    uint32_t seed = 12345;
    const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    std::vector<bool> dark(size_t(kGrowRows / 4 + 1) * size_t(kGrowColumns / 4 + 1));
    for (size_t i = 0; i < dark.size(); ++i) dark[i] = next() % 2 == 0;
    for (int32_t y = 0; y < kGrowRows; ++y) {
      for (int32_t x = 0; x < kGrowColumns; ++x) {
        const bool d = dark[size_t(y / 4) * size_t(kGrowColumns / 4 + 1) + size_t(x / 4)];
        for (int c = 0; c < 3; ++c) image_->channels[c].channel->Set(y, x, uint8_t((d ? 60 : 170) + next() % 12));
      }
    }
  }
  uint8_t Pixel(int32_t y, int32_t x, int c) { return image_->channels[c].channel->Get(y, x); }
  // The ranges of the selected pixels.
  ColourRanges RangesOfSelection() {
    ColourRanges ranges{};
    InitColourRanges(ranges);
    ranges.count = 3;
    for (int32_t y = 0; y < kGrowRows; ++y) {
      for (int32_t x = 0; x < kGrowColumns; ++x) {
        if (Selected(image_, y, x) <= 128) continue;
        for (int c = 0; c < 3; ++c) {
          ranges.entries[c][0] = std::min(ranges.entries[c][0], Pixel(y, x, c));
          ranges.entries[c][1] = std::max(ranges.entries[c][1], Pixel(y, x, c));
        }
      }
    }
    return ranges;
  }
  bool Within(int32_t y, int32_t x, const ColourRanges& r, int tolerance) {
    for (int c = 0; c < 3; ++c) {
      if (Pixel(y, x, c) < std::max(0, r.entries[c][0] - tolerance) ||
          Pixel(y, x, c) > std::min(255, r.entries[c][1] + tolerance))
        return false;
    }
    return true;
  }
  // The model's mask: breadth first from every seed, or every pixel within.
  std::vector<uint8_t> Model(const std::vector<uint8_t>& seeds, const ColourRanges& r, int tolerance, bool similar) {
    std::vector<uint8_t> out(size_t(kGrowRows) * kGrowColumns, 0);
    std::deque<std::pair<int32_t, int32_t>> todo;
    for (int32_t y = 0; y < kGrowRows; ++y) {
      for (int32_t x = 0; x < kGrowColumns; ++x) {
        const size_t at = size_t(y) * kGrowColumns + size_t(x);
        if (similar ? Within(y, x, r, tolerance) : seeds[at] > 128) {
          out[at] = 255;
          todo.emplace_back(y, x);
        }
      }
    }
    while (!similar && !todo.empty()) {
      const auto [y, x] = todo.front();
      todo.pop_front();
      const std::pair<int32_t, int32_t> next[] = {{y - 1, x}, {y + 1, x}, {y, x - 1}, {y, x + 1}};
      for (const auto& [v, h] : next) {
        if (v < 0 || v >= kGrowRows || h < 0 || h >= kGrowColumns) continue;
        uint8_t& o = out[size_t(v) * kGrowColumns + size_t(h)];
        if (o == 0 && Within(v, h, r, tolerance)) {
          o = 255;
          todo.emplace_back(v, h);
        }
      }
    }
    return out;
  }
  std::vector<uint8_t> Mask() {
    std::vector<uint8_t> mask;
    for (int32_t y = 0; y < kGrowRows; ++y) {
      for (int32_t x = 0; x < kGrowColumns; ++x) mask.push_back(Selected(image_, y, x));
    }
    return mask;
  }
  int32_t Grow(const ColourRanges& ranges, int16_t tolerance, bool similar) {
    RegionGrowRequest request{
        {image_, &host().painting().utilsSuite(), &host().painting().sessionSuite()}, 128, tolerance, similar, ranges};
    PaintUndoItem* item = nullptr;
    const int32_t status = GrowOrSelectSimilar(request, &item);
    EXPECT_EQ(status == 0, item != nullptr);
    if (item != nullptr) host().painting().utilsSuite().DisposeUndoItem(item);
    return status;
  }
  int32_t Count(const std::vector<uint8_t>& mask) { return int32_t(std::count(mask.begin(), mask.end(), 255)); }

  ImageDoc* image_ = nullptr;
};

TEST_F(RegionGrowTest, GrowAndSimilarEqualTheModel) {
  for (const int16_t tolerance : {0, 6, 60}) {
    for (const bool similar : {false, true}) {
      // Two small selections of one colour family in separate places, the
      // second in the tile row below the first.
      const Rect16 first{20, 20, 23, 23};
      ASSERT_EQ(host().painting().sessionSuite().SelectRect(image_, nullptr, &first), 0);
      const bool dark = Pixel(20, 20, 0) < 115;
      int16_t column = 0;
      while ((Pixel(128, column, 0) < 115) != dark) column = int16_t(column + 4);
      const Rect32 second{128, column, 131, column + 3};
      const SelectionTarget target{image_, &host().painting().utilsSuite(), &host().painting().sessionSuite()};
      PaintUndoItem* item = nullptr;
      ASSERT_EQ(BuildMaskSelection(
                    target, kSelectionAdd, second,
                    [&](Channel* mask) { return host().services().channel->FillChannelRect(mask, &second, 255); },
                    "Add", &item),
                0);
      host().painting().utilsSuite().DisposeUndoItem(item);
      ASSERT_EQ(Count(Mask()), 18) << "both selected";
      const std::vector<uint8_t> seeds = Mask();
      const ColourRanges ranges = RangesOfSelection();
      ASSERT_EQ(Grow(ranges, tolerance, similar), 0);
      const std::vector<uint8_t> want = Model(seeds, ranges, tolerance, similar), got = Mask();
      EXPECT_EQ(got, want) << "tolerance " << tolerance << (similar ? " similar" : " grow");
      EXPECT_GT(Count(got), Count(seeds)) << "the selection grew";
      EXPECT_LT(Count(got), kGrowRows * kGrowColumns) << "not every pixel";
    }
  }
}

TEST_F(RegionGrowTest, AnEmptySelectionGrowsToNothingAndFullRangesTakeEverything) {
  ColourRanges empty{};
  InitColourRanges(empty);
  empty.count = 3;
  ASSERT_EQ(Grow(empty, 10, false), 0);
  EXPECT_EQ(Count(Mask()), 0);
  ColourRanges full{};
  InitColourRanges(full);
  WidenColourRanges(full, 300);  // widening stops at 0 and 255
  EXPECT_EQ(full.entries[0][0], 0);
  EXPECT_EQ(full.entries[0][1], 255);
  ASSERT_EQ(Grow(full, 0, true), 0);
  EXPECT_EQ(Count(Mask()), kGrowRows * kGrowColumns);
}

}  // namespace
}  // namespace lm::brushwork
