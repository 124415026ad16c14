// Custom through the host: the dialog's empty cells, the descriptor it
// writes and reads back.
#include <vector>

#include "host/ui_script.h"
#include "pixelfx_fixture.h"

namespace lm::pixelfx {
namespace {

constexpr int32_t kCustom = 16500;

TEST_F(PixelfxTest, CustomEmptiedCellsWeighNothingAndTheDescriptorCarriesThem) {
  ImageDoc& image = NewImage(kModeGray, 9, 11, false, [](int, int r, int c) { return uint8_t(r * 20 + c * 3); });
  const std::vector<uint8_t> source = Plane(image, 0);
  // The centre cell cleared, its right neighbour typed 0, the top-left 2; scale 3, offset 0 shown empty.
  host().ui().script().TypeText(117, "").TypeText(118, "0").TypeText(105, "2").TypeText(130, "3").TypeText(131, "");
  host().ui().script().PressItem(1);
  host::FilterRunOptions shown;
  shown.showDialog = true;
  const host::FilterRunResult run = Run(kCustom, image, shown);
  ASSERT_EQ(run.result, 0);
  ASSERT_NE(run.descriptor, nullptr);
  const std::vector<int32_t> items = Integers(run.descriptor.get());
  ASSERT_EQ(items.size(), 52u);
  EXPECT_EQ(items[0], 3);
  EXPECT_EQ(items[1], 0);
  EXPECT_EQ(items[2 + 0], 2);
  EXPECT_EQ(items[2 + 12], 0);
  EXPECT_EQ(items[2 + 25 + 12], 0);  // the cleared cell is empty
  EXPECT_EQ(items[2 + 13], 0);
  EXPECT_EQ(items[2 + 25 + 13], 1);  // a typed 0 holds an entry
  EXPECT_EQ(items[2 + 25 + 0], 1);
  EXPECT_EQ(items[2 + 7], -5);

  // Played back on a fresh image, the descriptor gives the same picture.
  const std::vector<uint8_t> first = Plane(image, 0);
  EXPECT_NE(first, source);
  ImageDoc& again = NewImage(kModeGray, 9, 11, false, [](int, int r, int c) { return uint8_t(r * 20 + c * 3); });
  std::vector<std::pair<uint32_t, int32_t>> replay{{0x89DD, items[0]}, {0x89DE, items[1]}};
  for (int32_t i = 0; i < 25; ++i) replay.emplace_back(0x89DF + i, items[size_t(2 + i)]);
  host::FilterRunOptions options;
  const Descriptor d = Items(replay);
  options.descriptor = d.get();
  ASSERT_EQ(Run(kCustom, again, options).result, 0);
  EXPECT_EQ(Plane(again, 0), first);
}

}  // namespace
}  // namespace lm::pixelfx
