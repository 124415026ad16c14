// The export preview's state: the shared view (origin clamping, pane to
// image points, zoom around the centre), the guarded setters, the pane
// layout and texts, typed numbers, and the stored form with damaged blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "coders/colour_reduction.h"
#include "export_dialog_state.h"
#include "host/host.h"
#include "preview_item.h"
#include "sdk/services/image_doc_service.h"
#include "shell/module_globals.h"
#include "web_settings.h"

namespace {

using namespace lm::rasterport;
using lm::Fixed;

class DialogStateTest : public ::testing::Test {
 protected:
  DialogStateTest() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
  }
  ~DialogStateTest() override {
    for (lm::ImageDoc* image : images) host.services().imageDoc->DisposeImageDoc(image);
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::ImageDoc* Image(int32_t rows, int32_t columns) {
    lm::ImageDoc* image = nullptr;
    EXPECT_EQ(host.services().imageDoc->NewImageDoc(lm::kModeRGB, rows, columns, &image), 0);
    images.push_back(image);
    return image;
  }

  lm::host::Host host;
  std::vector<lm::ImageDoc*> images;
};

TEST_F(DialogStateTest, PanePointsMapToImagePixels) {
  struct Case {
    double originH, zoom;
    int16_t h, column;
  };
  const Case cases[] = {
      {-10.0, 1.0, 3, -7}, {12.5, 2.0, 5, 14}, {0.0, 0.5, 7, 14}, {-2.5, 2.0, 1, -2}, {3.0, 1.0, 0, 3},
  };
  ExportDialogState state;
  for (const Case& c : cases) {
    state.originH = lm::DoubleToFixed(c.originH);
    state.originV = lm::DoubleToFixed(c.originH);
    state.zoom = lm::DoubleToFixed(c.zoom);
    const lm::Point16 p = state.PaneToImagePoint({c.h, c.h});
    EXPECT_EQ(p.h, c.column) << c.originH << " at " << c.zoom;
    EXPECT_EQ(p.v, c.column) << "the rows work alike";
  }
}

TEST_F(DialogStateTest, TheOriginCentresSmallImagesAndStaysInsideLargeOnes) {
  ExportDialogState state;
  PreviewItem& item = *state.SelectedItem();
  item.SelectSettingsKind(kJpegSettingsKind);
  item.SetShowsPreview(0);  // the pane shows the source itself
  ASSERT_EQ(state.SetSourceImage(Image(400, 100)), 0);
  ASSERT_NE(item.PreviewImage(), nullptr);
  // 100 columns in a 300 pixel area: centred, 100 pixels left of the image.
  state.SetViewOrigin(lm::IntToFixed(50), lm::IntToFixed(50), 300, 200);
  EXPECT_EQ(state.originH, lm::IntToFixed(-100));
  EXPECT_EQ(state.originV, lm::IntToFixed(50));
  // Rows past the last one that fills the area are pulled back.
  state.SetViewOrigin(lm::IntToFixed(350), 0, 300, 200);
  EXPECT_EQ(state.originV, lm::IntToFixed(200));
  state.SetViewOrigin(lm::IntToFixed(-5), 0, 300, 200);
  EXPECT_EQ(state.originV, 0);
  Fixed origin[2] = {lm::IntToFixed(20), lm::IntToFixed(-100)};
  EXPECT_TRUE(state.ClampViewOrigin(origin, 300, 200));
  // At 4x the 400 rows become 1600: the largest origin is (1600 - 200) / 4.
  state.zoom = lm::IntToFixed(4);
  origin[0] = lm::IntToFixed(1000);
  EXPECT_FALSE(state.ClampViewOrigin(origin, 300, 200));
  EXPECT_EQ(origin[0], lm::IntToFixed(350));
}

TEST_F(DialogStateTest, ZoomingKeepsTheCentreOfThePaneInPlace) {
  ExportDialogState state;
  state.SelectedItem()->SetShowsPreview(0);
  state.SelectedItem()->SelectSettingsKind(kJpegSettingsKind);
  ASSERT_EQ(state.SetSourceImage(Image(1000, 1000)), 0);
  state.SetViewOrigin(lm::IntToFixed(100), lm::IntToFixed(200), 300, 180);
  const lm::Point16 before = state.PaneToImagePoint({90, 150});
  state.ZoomAroundCentre(7, 300, 180);  // 200 %
  EXPECT_EQ(state.zoom, lm::IntToFixed(2));
  const lm::Point16 after = state.PaneToImagePoint({90, 150});
  EXPECT_EQ(after.h, before.h);
  EXPECT_EQ(after.v, before.v);
  state.ZoomAroundCentre(12, 300, 180);
  EXPECT_EQ(state.zoom, lm::IntToFixed(2)) << "no command past 3200 %";
}

TEST_F(DialogStateTest, SettersTakeOnlyTheirValues) {
  ExportDialogState state;
  state.SetSelectedPane(510);
  EXPECT_EQ(state.SelectedPane(), 500u);
  state.SetSelectedPane(700);
  EXPECT_EQ(state.SelectedPane(), 700u);
  state.SetDropperModeValue(kDropperChannel);
  EXPECT_EQ(state.DropperMode(), kDropperNone);
  state.SetDropperModeValue(kDropperToggle);
  EXPECT_EQ(state.DropperMode(), kDropperToggle);
  const struct {
    uint32_t mode;
    std::vector<uint32_t> visible;
  } modes[] = {{1, {500}}, {2, {500, 700}}, {3, {500, 600}}, {4, {500, 600, 700, 800}}, {5, {}}};
  for (const auto& m : modes) {
    state.SetTileModeValue(m.mode);
    std::vector<uint32_t> shown;
    for (uint32_t id : kPaneIds)
      if (state.IsPaneVisible(id)) shown.push_back(id);
    EXPECT_EQ(shown, m.visible) << "mode " << m.mode;
  }
}

TEST_F(DialogStateTest, OnlyVisiblePanesAreBuilt) {
  ExportDialogState state;
  state.SetTileModeValue(kTileBeside);
  ASSERT_EQ(state.SetSourceImage(Image(8, 8)), 0);
  EXPECT_EQ(state.Item(500)->IsUpToDate(), 1u);
  EXPECT_EQ(state.Item(600)->IsUpToDate(), 1u);
  EXPECT_EQ(state.Item(700)->IsUpToDate(), 0u);
  EXPECT_EQ(state.Item(700)->Encoder(), nullptr);
  state.SetTileModeValue(kTileFour);
  ASSERT_EQ(state.RefreshPanes(), 0);
  EXPECT_NE(state.Item(800)->Encoder(), nullptr);
}

// The source's colours are counted when a GIF pane is first built, once for
// every pane, and counted anew for a new source.
TEST_F(DialogStateTest, GifPanesShareOneCountOfTheSourceColours) {
  ExportDialogState state;
  for (uint32_t pane : {500u, 600u, 700u, 800u}) state.Item(pane)->SelectSettingsKind(kJpegSettingsKind);
  state.SetTileModeValue(kTileBeside);
  ASSERT_EQ(state.SetSourceImage(Image(8, 8)), 0);
  EXPECT_EQ(state.Histogram(), nullptr);
  state.Item(600)->SelectSettingsKind(kGifSettingsKind);
  state.Item(600)->SetUpToDate(0);
  ASSERT_EQ(state.RefreshPanes(), 0);
  OctreeNode* counted = state.Histogram();
  ASSERT_NE(counted, nullptr);
  for (uint32_t pane : {500u, 600u, 700u, 800u}) EXPECT_EQ(state.Item(pane)->Histogram(), counted) << pane;
  EXPECT_EQ(state.Item(600)->PaletteSize(), 1u);  // the black picture
  ASSERT_EQ(state.SetSourceImage(Image(4, 4)), 0);
  EXPECT_NE(state.Histogram(), nullptr);
  EXPECT_EQ(state.Item(600)->Histogram(), state.Histogram());
}

TEST_F(DialogStateTest, PanesTileTheDialogAboveTheOptions) {
  const PaneSize size = ComputePaneSize(600, 520, kTileFour);
  EXPECT_EQ(size.width, 300);
  EXPECT_EQ(size.height, 180);
  const lm::Rect16 expected[] = {{0, 0, 180, 300}, {0, 301, 180, 601}, {181, 0, 361, 300}, {181, 301, 361, 601}};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(PaneRect(i, size), expected[i]) << i;
  const struct {
    uint32_t mode;
    int32_t width, height;
  } modes[] = {{1, 600, 360}, {2, 600, 180}, {3, 300, 360}, {0, 0, 0}};
  for (const auto& m : modes) {
    const PaneSize s = ComputePaneSize(600, 520, m.mode);
    EXPECT_EQ(s.width, m.width) << m.mode;
    EXPECT_EQ(s.height, m.height) << m.mode;
  }
  // The preview sits below the pane's controls in the top row, above them below.
  EXPECT_EQ(PaneAreaRect(0, expected[0]), (lm::Rect16{66, 6, 174, 294}));
  EXPECT_EQ(PaneAreaRect(2, expected[2]), (lm::Rect16{192, 6, 300, 294}));
}

TEST_F(DialogStateTest, TextsOfSizesAndMagnifications) {
  EXPECT_EQ(SizeText(2560), "2.50 K");
  EXPECT_EQ(SizeText(0), "0.00 K");
  const char* entries[] = {"3.12 %", "6.25 %", "12.5 %", "25.0 %", "50.0 %", "100. %",
                           "200. %", "400. %", "800. %", "1600 %", "3200 %"};
  for (int32_t command = 1; command <= 11; ++command) {
    EXPECT_EQ(ZoomEntryText(command), entries[command - 1]);
    EXPECT_EQ(ZoomCommandOf(lm::DoubleToFixed(std::ldexp(1.0, command - 6))), command);
  }
  EXPECT_EQ(ZoomCommandOf(lm::DoubleToFixed(3.0)), 0);
}

TEST_F(DialogStateTest, TypedNumbersAreTakenOnlyWithinTheirRange) {
  const struct {
    const char* text;
    double lowest, highest;
    bool taken;
    double value;
  } cases[] = {{"75", 0, 100, true, 75}, {"33.7", 0, 100, true, 33.7}, {"300", 1, 256, false, 0},
               {"0", 1, 256, false, 0},  {"abc", 0, 100, false, 0},    {"", 0, 6, false, 0},
               {"7", 0, 6, false, 0},    {"6 ", 0, 6, true, 6},        {"12x", 1, 100, false, 0},
               {"-1", 0, 100, false, 0}, {"nan", 0, 100, false, 0},    {"256", 1, 256, true, 256}};
  for (const auto& c : cases) {
    double value = -99;
    EXPECT_EQ(ParseFieldNumber(c.text, c.lowest, c.highest, &value), c.taken) << '"' << c.text << '"';
    if (c.taken) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST_F(DialogStateTest, TheStoredFormBringsBackPanesSelectionAndTileMode) {
  ExportDialogState state;
  state.Item(600)->SelectSettingsKind(kGifSettingsKind);
  static_cast<GifSettings&>(*state.Item(600)->CurrentSettings()).SetMaxColors(32);
  state.Item(800)->SetShowsPreview(0);
  state.SetSelectedPane(600);
  state.SetTileModeValue(kTileFour);
  const std::string stored = state.Stored();
  const auto* bytes = reinterpret_cast<const uint8_t*>(stored.data());
  ASSERT_GT(stored.size(), 24u);
  // Tag, list kind, list tag, count; then the selected pane and the tile mode last.
  const std::string head("\x99\x19\x26\x08\x03\x00\x00\x00\x99\x19\x26\x08\x04\x00\x00\x00", 16);
  EXPECT_EQ(stored.substr(0, 16), head);
  EXPECT_EQ(stored.substr(stored.size() - 8), std::string("\x58\x02\x00\x00\x04\x00\x00\x00", 8));

  ExportDialogState read;
  ASSERT_EQ(read.Load(bytes, stored.size()), 0);
  EXPECT_EQ(read.SelectedPane(), 600u);
  EXPECT_EQ(read.TileMode(), kTileFour);
  EXPECT_TRUE(read.Item(600)->IsGif());
  EXPECT_EQ(static_cast<GifSettings&>(*read.Item(600)->CurrentSettings()).MaxColors(), 32);
  EXPECT_EQ(read.Item(800)->ShowsPreview(), 0u);

  struct Damage {
    const char* name;
    size_t at;
    char value;
    size_t keep;
  };
  const Damage damages[] = {{"another tag", 0, '\x98', stored.size()},
                            {"more than four items", 12, '\x05', stored.size()},
                            {"an item past the block", 0, '\x99', 60},
                            {"a tile mode of none", stored.size() - 4, '\x07', stored.size()},
                            {"a pane that is not one", stored.size() - 8, '\x59', stored.size()}};
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::string bad = stored.substr(0, d.keep);
    bad[d.at] = d.value;
    ExportDialogState fresh;
    EXPECT_NE(fresh.Load(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()), 0);
    EXPECT_EQ(fresh.SelectedPane(), 500u);
    EXPECT_EQ(fresh.TileMode(), kTileSingle);
    EXPECT_FALSE(fresh.Item(600)->IsGif());
  }
}

}  // namespace
