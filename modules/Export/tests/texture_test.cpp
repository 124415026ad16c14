// Texture inks as kit patterns: the texture tool's tile, drawn by the host
// off screen, reaches the kit as pattern 9 in packed red, green, blue rows,
// once per ink and export; a tile that cannot be drawn keeps the fill of
// last resort and says so.
#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "attributes.h"
#include "export_test_support.h"
#include "fills.h"
#include "host/tools.h"
#include "host_testing/test_files.h"
#include "sdk/fourcc.h"
#include "texture_probe/texture_tile.h"

namespace lm::exporter::testing {
namespace {

using namespace filterkit;

using textureprobe::TileInk;

std::string Fnv(const std::vector<uint8_t>& bytes) {
  uint32_t hash = 2166136261u;
  for (uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
  char text[48];
  std::snprintf(text, sizeof text, "%zu bytes fnv %08" PRIx32, bytes.size(), hash);
  return text;
}

class TextureTest : public KitDrawingTest {
 protected:
  TextureTest() {
    UseDirectColours(kDialectIllustrator);
    procs().NewDocumentOfKind(kDocumentIllustration);
    ClearTextureTiles();
    host().tools().RegisterHostTool(FourCC("TXUR"), [this](uint32_t code, void* data, uintptr_t) {
      if (code != 230 || data == nullptr) return 0;
      ++rendered;
      auto* request = static_cast<std::pair<const void*, MemBlock>*>(data);
      request->second = Tile(static_cast<const TileInk*>(request->first));
      return 0;
    });
  }
  ~TextureTest() override { host().tools().RemoveHostTool(FourCC("TXUR")); }

  MemBlock Tile(const TileInk* ink) { return textureprobe::PictureOfTile(procs(), ink); }
  // Fills with a texture ink of `tile` through the writer's attributes.
  std::string Fill(const TileInk& tile) {
    DrawState& s = *host().globals().hostContext->drawState;
    s.fillInkOn = 1;
    s.fillInkKind = int32_t(FourCC("TXUR"));
    s.fillInk = procs().AddInk(FourCC("TXUR"), &tile, sizeof tile, "");
    mark = LastExportTrace().size();
    WriteAttribute(kVerbFill, false);
    return Calls();
  }

  int rendered = 0;
};

TEST_F(TextureTest, ATileReachesTheKitAsPatternNineTopRowFirst) {
  const TileInk tile{
      4,
      2,
      1,
      {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {0, 0, 0}, {255, 255, 255}}};
  gObjectBounds = {10 << 16, 20 << 16, 50 << 16, 60 << 16};
  std::vector<uint8_t> expected;
  for (const auto& c : tile.rgb) expected.insert(expected.end(), c, c + 3);
  const std::string calls = Fill(tile);
  EXPECT_NE(calls.find("CColourSelectionMode 1\nCPatternRepresentation 9 4x2 precision -24 " + Fnv(expected) +
                       "\nCColourSelectionMode 0\nCPatternSize 0 2 4 0\nCPatternIndex 9\nCColourSelectionMode 1\n"),
            std::string::npos)
      << calls;
  EXPECT_NE(calls.find("CInteriorStyle 2"), std::string::npos);
  EXPECT_NE(calls.find("CFillReferencePoint (20,10)"), std::string::npos) << "from the object's top left corner";
  EXPECT_TRUE(Checks().empty());

  // Another object of the same ink takes the tile already drawn.
  Fill(tile);
  DrawState& s = *host().globals().hostContext->drawState;
  const InkRef first = s.fillInk;
  mark = LastExportTrace().size();
  WriteAttribute(kVerbFill, false);
  EXPECT_EQ(rendered, 2) << "one drawing per ink: " << first;
}

// The kit keeps the pattern it was sent: objects of the ink it holds only
// select it and place it; another ink's object defines its own, and going
// back defines the first again.
TEST_F(TextureTest, ThePatternIsSentAgainOnlyWhenTheInkChanges) {
  const TileInk red{1, 1, 4, {{255, 0, 0}}}, blue{1, 1, 4, {{0, 0, 255}}};
  Fill(red);
  DrawState& s = *host().globals().hostContext->drawState;
  const InkRef a = s.fillInk;
  Fill(blue);
  const InkRef b = s.fillInk;
  struct Step {
    InkRef ink;
    bool defines;
  };
  const Step steps[] = {{a, true}, {a, false}, {a, false}, {b, true}, {a, true}};
  int i = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(i++);
    s.fillInk = step.ink;
    mark = LastExportTrace().size();
    WriteAttribute(kVerbFill, false);
    const std::string calls = Calls();
    EXPECT_EQ(calls.find("CPatternRepresentation") != std::string::npos, step.defines) << calls;
    EXPECT_NE(calls.find("CInteriorStyle 2"), std::string::npos) << calls;
    EXPECT_NE(calls.find("CFillReferencePoint"), std::string::npos) << calls;
  }
  // A new page defines it again.
  ForgetTexturePattern();
  mark = LastExportTrace().size();
  WriteAttribute(kVerbFill, false);
  EXPECT_NE(Calls().find("CPatternRepresentation 9 4x4"), std::string::npos);
}

TEST_F(TextureTest, TilesThatCannotBeDrawnKeepTheFillOfLastResort) {
  struct Case {
    const char* what;
    TileInk tile;
  };
  const Case cases[] = {{"no picture", {0, 0, 1, {}}}, {"a tile of 0 x 2", {0, 2, 1, {}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t checks = Checks().size();
    const std::string calls = Fill(c.tile);
    EXPECT_EQ(calls.find("CPattern"), std::string::npos) << calls;
    EXPECT_NE(calls.find("CInteriorStyle 2"), std::string::npos);
    EXPECT_NE(calls.find("CFillColour rgb 255 255 255"), std::string::npos) << calls;
    EXPECT_EQ(Checks().size(), checks + 1) << "said once";
  }
}

// A tile larger than the kit's bound is drawn smaller; the pattern still
// covers the tile's whole frame.
TEST_F(TextureTest, ALargeTileIsSampledDown) {
  const TileInk tile{2, 1, 5000, {{255, 0, 0}, {0, 0, 255}}};
  const std::string calls = Fill(tile);
  EXPECT_NE(calls.find("CPatternRepresentation 9 4096x2048 precision -24 25165824 bytes"), std::string::npos) << calls;
  EXPECT_NE(calls.find("CPatternSize 0 5000 10000 0"), std::string::npos);
}

}  // namespace
}  // namespace lm::exporter::testing

namespace lm::exporter::testing {
namespace {

// Through a whole run: the rectangles a texture ink fills go out as its
// pattern, the tile drawn once for all of them, and the rest of the drawing
// still reaches the kit after the host drew the tile.
class TextureRunTest : public KitRunTest {};

TEST_F(TextureRunTest, ObjectsSharingATextureDrawItsTileOnce) {
  int rendered = 0;
  host().tools().RegisterHostTool(FourCC("TXUR"), [&](uint32_t code, void* data, uintptr_t) {
    if (code != 230 || data == nullptr) return 0;
    ++rendered;
    auto* request = static_cast<std::pair<const void*, MemBlock>*>(data);
    request->second = textureprobe::PictureOfTile(procs(), static_cast<const TileInk*>(request->first));
    return 0;
  });
  const TileInk tile{2, 1, 3, {{255, 0, 0}, {0, 0, 255}}};
  const InkRef texture = procs().AddInk(FourCC("TXUR"), &tile, sizeof tile, "");
  for (int i = 0; i < 3; ++i) procs().SetObjectFillInk(PlaceFilledRect(procs(), pages()), texture);
  EXPECT_EQ(Run(kFormatHpgl, "textured.hgl"), 0);
  std::vector<uint8_t> rows;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) rows.insert(rows.end(), tile.rgb[x / 3], tile.rgb[x / 3] + 3);
  const std::string trace = filterkit::LastExportTrace();
  // Sent once: the kit keeps the pattern for the objects that share it.
  EXPECT_EQ(Count(trace, "\nCPatternRepresentation 9 6x3 precision -24 " + Fnv(rows) + "\n"), 1u) << trace;
  EXPECT_EQ(Count(trace, "\nCInteriorStyle 2\n"), 3u) << trace;
  EXPECT_EQ(Count(trace, "\nCLine 5 "), 3u) << "each rectangle's frame too";
  EXPECT_EQ(rendered, 1);
  EXPECT_TRUE(Checks().empty());
  host().tools().RemoveHostTool(FourCC("TXUR"));

  // The plot fills them with the tile as a raster fill defined once and,
  // the three sharing their anchor, put in force once; its cells are the
  // tile's colours as pens.
  const std::string plot = lm::testing::ReadText(out);
  EXPECT_EQ(Count(plot, "RF1,"), 1u) << plot;
  EXPECT_EQ(Count(plot, "AC1016,10160;FT11,1;"), 1u) << plot;
  EXPECT_EQ(Count(plot, "FT1;"), 1u) << "only the head's solid fill";
  EXPECT_EQ(Count(plot, "PM2;FP;"), 4u) << "the solid rectangle and the three textured ones";
  std::map<int, std::array<int, 3>> pens;
  for (size_t at = plot.find("PC"); at != std::string::npos; at = plot.find("PC", at + 2)) {
    int pen = 0, r = 0, g = 0, b = 0;
    if (std::sscanf(plot.c_str() + at, "PC%d,%d,%d,%d;", &pen, &r, &g, &b) == 4) pens[pen] = {r, g, b};
  }
  const size_t rf = plot.find("RF1,");
  ASSERT_NE(rf, std::string::npos);
  std::vector<int> numbers;
  for (size_t at = rf + 4, end = plot.find(';', rf); at < end; at = plot.find(',', at) + 1) {
    numbers.push_back(std::atoi(plot.c_str() + at));
    if (plot.find(',', at) > end) break;
  }
  ASSERT_GE(numbers.size(), 2u);
  const int width = numbers[0], height = numbers[1];
  ASSERT_EQ(numbers.size(), size_t(2 + width * height)) << plot.substr(rf, 200);
  const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
  // The left half red, the right half blue (an odd width's middle dot either).
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (width % 2 == 0 || x != width / 2) {
        EXPECT_EQ(pens[numbers[size_t(2 + y * width + x)]], x < width / 2 ? red : blue) << x << "," << y;
      }
}

}  // namespace
}  // namespace lm::exporter::testing
