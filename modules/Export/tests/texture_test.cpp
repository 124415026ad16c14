// Texture inks as kit patterns: the texture tool's tile, drawn by the host
// off screen, reaches the kit as pattern 9 in packed red, green, blue rows,
// once per ink and export; a tile that cannot be drawn keeps the fill of
// last resort and says so.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "attributes.h"
#include "export_test_support.h"
#include "fills.h"
#include "host/tools.h"
#include "sdk/fourcc.h"

namespace lm::exporter::testing {
namespace {

using namespace filterkit;

// The texture ink's data, as the stand-in texture tool reads it: the tile's
// columns and rows, the side of a cell in points, then a colour a cell.
struct TileInk {
  uint16_t columns, rows, cell;
  uint8_t rgb[8][3];
};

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
    gColorMode = kColourModeDirect;
    SetColourSelectionMode(kColourModeDirect);
    gExportDialect = kDialectIllustrator;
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

  // A picture of one rectangle a cell; null for a tile of no cells.
  MemBlock Tile(const TileInk* ink) {
    if (ink == nullptr || ink->columns == 0 || ink->rows == 0) return nullptr;
    std::vector<ObjectRef> cells;
    for (int y = 0; y < ink->rows; ++y) {
      for (int x = 0; x < ink->columns; ++x) {
        const uint8_t* c = ink->rgb[(y * ink->columns + x) % 8];
        const ColorRecord colour{
            0, {}, 65535, {uint16_t(c[0] * 257), uint16_t(c[1] * 257), uint16_t(c[2] * 257), 0}, FourCC("rgb ")};
        const ObjectRef cell = procs().NewObject();
        procs().MakeObjectOfKind(kObjectRect, cell);
        const Fixed side = Fixed(ink->cell) << 16;
        const FixedRect frame{y * side, x * side, (y + 1) * side, (x + 1) * side};
        procs().SetObjectBounds(&frame, cell);
        procs().SetObjectFillInk(cell, procs().AddInk(kInkSolid, &colour, sizeof colour, ""));
        cells.push_back(cell);
      }
    }
    DrawingCapture capture = procs().NewDrawingCapture(0, 3);
    MemBlock picture = nullptr;
    if (procs().DrawObjectsIntoCapture(capture, 0, cells.data(), int32_t(cells.size()), 0, 0, 0) == 0)
      picture = procs().GetCapturedDrawing(capture);
    for (ObjectRef cell : cells) procs().DisposeObject(cell);
    return picture;
  }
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
