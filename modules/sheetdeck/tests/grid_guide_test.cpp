// New grid and guide layers on the sample's Intro, which has two master
// layers at the bottom and a guide layer with the page's guides.
#include <cstring>

#include "grid_guide_layers.h"
#include "host/undo.h"
#include "sheetdeck_fixture.h"

namespace lm::sheetdeck::testing {
namespace {

class GridGuideTest : public SheetdeckTest {
 protected:
  GridGuideTest() { LoadSample(); }
};

TEST_F(GridGuideTest, AGridLayerGoesAboveTheSharedLayersOncePerPage) {
  ASSERT_EQ(pages().GetCurrentPage(), page[1]);
  const int32_t count = pages().GetLayerCount(page[1]);
  GridLayerRecord record = DefaultGridLayerRecord();
  std::strcpy(record.name, "Raster");
  ASSERT_EQ(NewGridLayer(record), 0);
  ASSERT_EQ(pages().GetLayerCount(page[1]), count + 1);
  const LayerRef grid = pages().GetLayerByIndex(page[1], 3);
  EXPECT_EQ(pages().IsLayerRestricted(grid), 1);
  EXPECT_EQ(Layer(page[1], "Raster"), grid);
  EXPECT_EQ(pages().GetLayerPrintable(page[1], grid), 1);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo New Layer");
  const size_t steps = host_.host().undo().UndoStepCount();
  EXPECT_EQ(NewGridLayer(record), 0) << "a page that has one succeeds unchanged";
  EXPECT_EQ(pages().GetLayerCount(page[1]), count + 1);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);
  EXPECT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(pages().GetLayerCount(page[1]), count);
}

TEST_F(GridGuideTest, ANewGuideLayerIsTheOnlyGuideLayerShownAndBecomesCurrent) {
  const LayerRef guides = Layer(page[1], "Guides");
  ASSERT_EQ(pages().GetLayerVisible(page[1], guides), 1);
  GridLayerRecord record = DefaultGuideLayerRecord();
  ASSERT_EQ(NewGuideLayer(record), 0);
  const LayerRef made = pages().GetLayerByIndex(page[1], pages().GetLayerCount(page[1]));
  EXPECT_NE(made, guides);
  EXPECT_EQ(pages().IsLayerSpecial(made), 1);
  EXPECT_EQ(pages().GetLayerVisible(page[1], made), 1);
  EXPECT_EQ(pages().GetLayerPrintable(page[1], made), 0);
  EXPECT_EQ(pages().GetLayerVisible(page[1], guides), 0);
  EXPECT_EQ(pages().GetCurrentLayer(), made);
  // Body has no guides: its layers stay shown.
  ASSERT_EQ(pages().GoToPage(page[2]), 0);
  const LayerRef body = pages().GetLayerByIndex(page[2], 3);
  ASSERT_EQ(NewGuideLayer(record), 0);
  EXPECT_EQ(pages().GetLayerVisible(page[2], body), 1);
}

}  // namespace
}  // namespace lm::sheetdeck::testing
