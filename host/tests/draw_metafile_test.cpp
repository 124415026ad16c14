// DrawEnhancedMetafile: the platform's metafile fixtures drawn through the
// port onto a page raster (against the SVG renderer's pictures of their
// sources) and into a recording port, whose calls must match what libwmf's
// wmf2svg finds in the 16-bit metafiles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/draw_raster.h"
#include "host/draw_recording.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host_testing/metafile_bytes.h"
#include "host_testing/test_files.h"
#include "host_testing/test_pictures.h"
#include "platform/metafile.h"
#include "sdk/byte_order.h"
#include "sdk/fixed.h"

namespace {

using namespace platform;

const std::filesystem::path kDir = std::filesystem::path(LUMARO_SOURCE_DIR) / "platform/tests/metafiles";

// The fixtures' 16-bit metafiles carry a 22-byte placeable header first.
HENHMETAFILE Open(const std::string& name) {
  const std::vector<uint8_t> file = lm::testing::ReadBytes(kDir / name);
  if (name.ends_with(".emf")) return SetEnhMetaFileBits(UINT(file.size()), file.data());
  if (file.size() < 22) return nullptr;
  const int perInch = lm::LoadLE16(&file[14]);
  const METAFILEPICT picture{MM_ANISOTROPIC, (lm::LoadLE16(&file[10]) - lm::LoadLE16(&file[6])) * 2540 / perInch,
                             (lm::LoadLE16(&file[12]) - lm::LoadLE16(&file[8])) * 2540 / perInch, nullptr};
  return SetWinMetaFileBits(UINT(file.size() - 22), file.data() + 22, nullptr, &picture);
}

TEST(DrawMetafile, PageRasterMatchesTheSvgRendering) {
  lm::host::Host host;
  for (const std::string name : {"shapes.emf", "shapes.wmf", "image.emf", "image.wmf", "text.emf", "text.wmf"}) {
    HENHMETAFILE metafile = Open(name);
    ASSERT_NE(metafile, nullptr) << name;
    const auto reference = lm::testing::ReadPngOverWhite(kDir / (name.substr(0, name.size() - 4) + ".png"));
    ASSERT_TRUE(reference.has_value());
    // The page in points, drawn at the SVG's 96 pixels an inch.
    const lm::FixedRect area{0, 0, lm::DoubleToFixed(reference->height * 0.75),
                             lm::DoubleToFixed(reference->width * 0.75)};
    lm::host::RasterTarget raster(area, 96);
    host.drawing().SetRaster(&raster);
    ENHMETAHEADER header{};
    ASSERT_EQ(GetEnhMetaFileHeader(metafile, sizeof header, &header), sizeof header);
    EXPECT_EQ(host.procs().DrawEnhancedMetafile(metafile, &header, 1), 0) << name;
    host.drawing().SetRaster(nullptr);
    auto pixel = [&raster](int x, int y) {
      const lm::host::RgbPixel p = raster.Rgb(x, y);
      return uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
    };
    EXPECT_LE(lm::testing::DifferingShare(*reference, pixel, 0.25), 0.02) << name;
    DeleteEnhMetaFile(metafile);
    EXPECT_EQ(host.procs().DrawEnhancedMetafile(metafile, nullptr, 0), -1) << name;
  }
}

TEST(DrawMetafile, RecordingPortSeesWhatWmf2svgFinds) {
  // `wmf2svg -o out.svg X.wmf` of each fixture, its elements counted:
  // polygons, polylines, paths (its poly-polygons) and images. In text.wmf
  // it leaves out the poly-polygon whose second figure is empty (the "u" is
  // missing from its picture); the player draws it, as the SVG renderer
  // draws the source's "u".
  struct Case {
    const char* name;
    size_t polygons, polylines, paths, images, pathsWmf2svgDrops;
  };
  const Case cases[] = {
      {"shapes.wmf", 3, 1, 0, 0, 0},
      {"image.wmf", 1, 0, 0, 1, 0},
      {"text.wmf", 4, 0, 2, 0, 1},
  };
  lm::host::Host host;
  for (const Case& c : cases) {
    HENHMETAFILE metafile = Open(c.name);
    ASSERT_NE(metafile, nullptr) << c.name;
    lm::host::RecordingPort port(false);  // only what the metafile asks the port for
    EXPECT_EQ(host.procs().DrawEnhancedMetafile(metafile, nullptr, 0), 0);
    EXPECT_EQ(port.Of("DrawPolygon").size(), c.polygons) << c.name;
    EXPECT_EQ(port.Of("DrawPolygonPaths").size(), c.polylines) << c.name;
    EXPECT_EQ(port.Of("DrawPolyPolygon").size(), c.paths + c.pathsWmf2svgDrops) << c.name;
    EXPECT_EQ(port.Of("DrawPixmap").size(), c.images) << c.name;
    // Nothing else draws; polylines stay open.
    for (const char* other : {"DrawRect", "DrawOval", "DrawBezierPaths", "DrawTextRun", "LineTo", "DrawLine"})
      EXPECT_TRUE(port.Of(other).empty()) << c.name << " " << other;
    for (const lm::host::DrawCall& call : port.Of("DrawPolygonPaths")) {
      ASSERT_GE(call.points.size(), 2u);
      EXPECT_NE(call.points.front(), call.points.back());
      EXPECT_EQ(call.flags, lm::kPathStroke);
    }
    DeleteEnhMetaFile(metafile);
  }
}

TEST(DrawMetafile, FiguresLandOnTheFrameInPoints) {
  // The rectangle of shapes.svg spans x 10 to 70 pixels: 7.5 to 52.5 points.
  lm::host::Host host;
  HENHMETAFILE metafile = Open("shapes.wmf");
  ASSERT_NE(metafile, nullptr);
  lm::host::RecordingPort port(false);
  ASSERT_EQ(host.procs().DrawEnhancedMetafile(metafile, nullptr, 0), 0);
  const std::vector<lm::host::DrawCall> polygons = port.Of("DrawPolygon");
  ASSERT_FALSE(polygons.empty());
  double left = 1e9, right = -1e9;
  for (const lm::DoublePoint& p : polygons[0].points) {
    left = std::min(left, p.h);
    right = std::max(right, p.h);
  }
  EXPECT_NEAR(left, 7.5, 0.1);
  EXPECT_NEAR(right, 52.5, 0.1);
  DeleteEnhMetaFile(metafile);
}

TEST(DrawMetafile, ACaptureRecordsEveryFigure) {
  // The old-document road: a capture around the metafile's drawing holds one
  // picture shape per figure (3 polygons and a polyline in shapes.wmf).
  lm::host::Host host;
  HENHMETAFILE metafile = Open("shapes.wmf");
  ASSERT_NE(metafile, nullptr);
  lm::DrawingCapture capture = host.procs().NewDrawingCapture(0, 3);
  ASSERT_NE(capture, nullptr);
  ASSERT_EQ(host.procs().BeginDrawingCapture(capture, 0), 0);
  EXPECT_EQ(host.procs().DrawEnhancedMetafile(metafile, nullptr, 1), 0);
  ASSERT_EQ(host.procs().EndDrawingCapture(1), 0);
  lm::MemBlock picture = host.procs().GetCapturedDrawing(capture);
  ASSERT_NE(picture, nullptr);
  const size_t size = host.procs().GetBlockSize(picture);
  const auto* bytes = static_cast<const uint8_t*>(picture);
  int shapes = 0;
  for (size_t at = 0; at + 8 <= size; at += 8 + size_t(lm::LoadLE32(bytes + at + 4)) * 8) ++shapes;
  EXPECT_EQ(shapes, 4);
  host.procs().FreeMemBlock(picture);
  DeleteEnhMetaFile(metafile);
}

TEST(DrawMetafile, AHatchOverATransparentBackgroundLeavesItsGapsUnpainted) {
  // A red square, then a blue cross hatch over it with a green background
  // colour: opaque, its gaps are green; transparent, the red shows through.
  constexpr uint16_t kRed[2] = {0x00FF, 0}, kBlue[2] = {0, 0x00FF}, kGreen[2] = {0xFF00, 0};
  constexpr uint16_t kSolid = 0, kHatched = 2, kCrossHatch = 4;
  for (const uint16_t mode : {uint16_t(OPAQUE), uint16_t(TRANSPARENT)}) {
    const std::vector<uint8_t> bytes = lm::testing::WmfBytes()
                                           .Add(0x020B, {0, 0})      // window origin
                                           .Add(0x020C, {100, 100})  // window extent
                                           .Add(0x0103, {MM_ANISOTROPIC})
                                           .Add(0x02FC, {kSolid, kRed[0], kRed[1], 0})
                                           .Add(0x02FC, {kHatched, kBlue[0], kBlue[1], kCrossHatch})
                                           .Add(0x0201, {kGreen[0], kGreen[1]})
                                           .Add(0x0102, {mode})
                                           .Add(0x012D, {0})
                                           .Add(0x041B, {100, 100, 0, 0})
                                           .Add(0x012D, {1})
                                           .Add(0x041B, {90, 90, 10, 10})
                                           .Bytes(2);
    // 100 points square: 3528 hundredths of a millimetre.
    const METAFILEPICT picture{MM_ANISOTROPIC, 3528, 3528, nullptr};
    HENHMETAFILE metafile = SetWinMetaFileBits(UINT(bytes.size()), bytes.data(), nullptr, &picture);
    ASSERT_NE(metafile, nullptr);
    lm::host::Host host;
    lm::host::RasterTarget raster({0, 0, lm::DoubleToFixed(100), lm::DoubleToFixed(100)}, 72);
    host.drawing().SetRaster(&raster);
    EXPECT_EQ(host.procs().DrawEnhancedMetafile(metafile, nullptr, 0), 0);
    host.drawing().SetRaster(nullptr);
    DeleteEnhMetaFile(metafile);
    // Inside the hatched square: its lines blue, a point in eight each way;
    // the cells between them green or red.
    int blue = 0, green = 0, red = 0, other = 0;
    for (int y = 20; y < 80; ++y)
      for (int x = 20; x < 80; ++x) {
        const lm::host::RgbPixel p = raster.Rgb(x, y);
        ++(p.b > 200 && p.r < 50 && p.g < 50 ? blue
           : p.g > 200 && p.r < 50           ? green
           : p.r > 200 && p.g < 50           ? red
                                             : other);
      }
    const int cells = 60 * 60;
    EXPECT_NEAR(double(blue) / cells, 15.0 / 64, 0.03) << mode;
    EXPECT_EQ(other, 0) << mode;
    EXPECT_EQ(mode == OPAQUE ? red : green, 0) << mode;
    EXPECT_NEAR(double(mode == OPAQUE ? green : red) / cells, 49.0 / 64, 0.03) << mode;
  }
}

}  // namespace
