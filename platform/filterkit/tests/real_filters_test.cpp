// The kit's real filters on files written by independent programs: PDF and
// PostScript by cairo, PostScript through Ghostscript, WMF by Inkscape,
// raster files through the imaging layer; other formats answer that they are
// not supported; broken and hostile files end with one line and leave
// nothing behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "ghostscript.h"
#include "host_testing/test_files.h"
#include "kit_harness.h"
#include "platform/fonts.h"
#include "platform/process.h"

namespace filterkit::testing {
namespace {

int32_t CodeOf(const std::vector<uint8_t>& record) { return ReadGdsfHeader(record.data()).code; }
const uint8_t* PayloadOf(const std::vector<uint8_t>& record) { return record.data() + kGdsfHeaderSize; }
double DoubleAt(const std::vector<uint8_t>& record, size_t offset) {
  const uint64_t bits = lm::LoadLE64(PayloadOf(record) + offset);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
int32_t IntAt(const std::vector<uint8_t>& record, size_t offset) {
  return int32_t(lm::LoadLE32(PayloadOf(record) + offset));
}
std::string TextOf(const std::vector<uint8_t>& record) {  // TEXT records
  return std::string(reinterpret_cast<const char*>(PayloadOf(record) + 32), size_t(IntAt(record, 28)));
}
std::string FontOf(const std::vector<uint8_t>& record) {  // font name records
  return std::string(reinterpret_cast<const char*>(PayloadOf(record) + 4), size_t(IntAt(record, 0)));
}

// A drawing written by cairo through the system's Python.
std::string CairoDrawing(const KitFolder& kit, const std::string& name) {
  const std::string out = kit.File(name);
  const std::string command = std::string(LUMARO_PYTHON) + " '" + LUMARO_TEST_DIR + "/cairo_drawing.py' '" + out + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return out;
}

// The temporary folder Ghostscript's private folders go into, watched.
class WatchedTemp {
 public:
  WatchedTemp() : old_(std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR")) : std::nullopt) {
    ::setenv("TMPDIR", folder_.path().c_str(), 1);
  }
  ~WatchedTemp() {
    if (old_)
      ::setenv("TMPDIR", old_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
  }
  bool Empty() const { return std::filesystem::is_empty(folder_.path()); }

 private:
  lm::testing::TempFolder folder_;
  std::optional<std::string> old_;
};

struct Picture {
  std::vector<std::vector<uint8_t>> records;
  double width = 0, height = 0;
};

std::vector<Picture> Pictures(const Recorder& recorder) {
  std::vector<Picture> pictures;
  for (const std::vector<uint8_t>& record : recorder.records) {
    if (CodeOf(record) == kBeginPicture) pictures.emplace_back();
    if (pictures.empty()) continue;
    if (CodeOf(record) == kVdcExtent) {
      pictures.back().width = DoubleAt(record, 24) - DoubleAt(record, 0);
      pictures.back().height = DoubleAt(record, 32) - DoubleAt(record, 8);
    }
    pictures.back().records.push_back(record);
  }
  return pictures;
}

int Count(const Picture& picture, int32_t code) {
  return int(std::count_if(picture.records.begin(), picture.records.end(),
                           [code](const auto& record) { return CodeOf(record) == code; }));
}

std::vector<std::string> Texts(const Picture& picture, int32_t code) {
  std::vector<std::string> texts;
  for (const auto& record : picture.records) {
    if (CodeOf(record) == code) texts.push_back(code == kText ? TextOf(record) : FontOf(record));
  }
  return texts;
}

// A POLYGON with a corner near each given point.
bool HasPolygonThrough(const Picture& picture, std::initializer_list<std::pair<double, double>> corners) {
  for (const auto& record : picture.records) {
    if (CodeOf(record) != kPolygon) continue;
    const size_t n = size_t(ReadGdsfHeader(record.data()).length) / 24;
    bool all = true;
    for (const auto& [x, y] : corners) {
      bool found = false;
      for (size_t i = 0; i < n && !found; ++i)
        found = std::abs(DoubleAt(record, 24 * i) - x) < 0.5 && std::abs(DoubleAt(record, 24 * i + 8) - y) < 0.5;
      all = all && found;
    }
    if (all) return true;
  }
  return false;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(RealFiltersTest, PdfPagesBecomePicturesOfTheirPathsTextAndImages) {
  KitFolder kit;
  const std::string pdf = CairoDrawing(kit, "drawing.pdf");
  ImportCall call{kit, "IMPDF2.FLT"};
  ASSERT_EQ(call.Run(pdf), kResultOk);
  const std::vector<Picture> pages = Pictures(call.recorder);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(call.counts[1], 2);
  const Picture& page = pages[0];
  EXPECT_DOUBLE_EQ(page.width, 612);
  EXPECT_DOUBLE_EQ(page.height, 792);
  // The red rectangle (cairo's y grows down, the picture's up).
  EXPECT_TRUE(HasPolygonThrough(page, {{40, 752}, {240, 752}, {240, 632}, {40, 632}}));
  EXPECT_GE(Count(page, kFillColour), 3);
  // Curves, the dashed line, the clip around the orange rectangle.
  int beziers = 0;
  for (const auto& record : page.records)
    if (CodeOf(record) == kGeneralizedDrawingPrimitive && IntAt(record, 0) == kGdpBezierPath) ++beziers;
  EXPECT_GE(beziers, 2);
  bool dashed = false;
  for (const auto& record : page.records) dashed = dashed || (CodeOf(record) == kLineType && IntAt(record, 0) == 2);
  EXPECT_TRUE(dashed);
  // Each region clips (2) until the state that set it is restored (1).
  const int regions = Count(page, kBeginProtectionRegion);
  EXPECT_GE(regions, 1);
  std::vector<int> indicators;
  for (const auto& record : page.records)
    if (CodeOf(record) == kProtectionRegionIndicator) indicators.push_back(PayloadOf(record)[4]);
  ASSERT_EQ(indicators.size(), size_t(2 * regions));
  EXPECT_EQ(std::count(indicators.begin(), indicators.end(), 2), regions);
  EXPECT_EQ(indicators.front(), 2);
  EXPECT_EQ(indicators.back(), 1);
  // Text in its two fonts, each drawn with the program the file embeds:
  // named after the installed face that stands in for it and the font, the
  // program registered under that name with that stand-in.
  const std::vector<std::string> texts = Texts(page, kText), fonts = Texts(page, kTextFontName);
  EXPECT_TRUE(Contains(texts, "Hello Lumaro")) << ::testing::PrintToString(texts);
  EXPECT_TRUE(Contains(texts, "Serif words")) << ::testing::PrintToString(texts);
  const auto brought = [&fonts](const std::string& standIn, const std::string& face) {
    return std::any_of(fonts.begin(), fonts.end(), [&](const std::string& name) {
      return name.size() <= 31 && name.starts_with(face + " ") && platform::DocumentFaceStandIn(name) == standIn;
    });
  };
  EXPECT_TRUE(brought("DejaVu Sans", "DejaVu Sans")) << ::testing::PrintToString(fonts);
  EXPECT_TRUE(brought("DejaVu Serif", "DejaVu Serif Bold")) << ::testing::PrintToString(fonts);
  // The image: 16 x 8 cells of 24 bits, its first cell at the top left.
  ASSERT_EQ(Count(page, kCellArray), 1);
  for (const auto& record : page.records) {
    if (CodeOf(record) != kCellArray) continue;
    EXPECT_EQ(IntAt(record, 72), 16);
    EXPECT_EQ(IntAt(record, 76), 8);
    EXPECT_EQ(IntAt(record, 80), 24);
    EXPECT_NEAR(DoubleAt(record, 0), 300, 0.01);  // P
    EXPECT_NEAR(DoubleAt(record, 8), 192, 0.01);
    EXPECT_NEAR(DoubleAt(record, 48), 460, 0.01);  // R, the end of the first row
    const uint8_t* cell = PayloadOf(record) + kCellArrayCellsOffset;
    EXPECT_EQ(cell[0], 0x20);
    EXPECT_EQ(cell[1], 0x00);
    EXPECT_EQ(cell[2], 0x00);
  }
  // Progress after each page, the last at 100.
  ASSERT_FALSE(call.recorder.statuses.empty());
  EXPECT_EQ(call.recorder.statuses.back().message, kStatusPosition);
  EXPECT_EQ(call.recorder.statuses.back().a, 100);
}

TEST(RealFiltersTest, AStopRequestEndsAPdfRunAfterThePageItCameWith) {
  KitFolder kit;
  const std::string pdf = CairoDrawing(kit, "drawing.pdf");
  ImportCall call{kit, "IMPDF2.FLT"};
  call.recorder.statusAnswers = {1, 1};  // stop at the first report, and mean it
  EXPECT_EQ(call.Run(pdf), kResultStopped);
  EXPECT_EQ(Pictures(call.recorder).size(), 1u);
}

TEST(RealFiltersTest, PostScriptAndEpsAreReadThroughGhostscriptLeavingNothingBehind) {
  KitFolder kit;
  WatchedTemp temp;
  for (const char* name : {"drawing.ps", "drawing.eps"}) {
    SCOPED_TRACE(name);
    const std::string file = CairoDrawing(kit, name);
    for (const char* filter : {"IMPSI2.FLT", "IMPS_2.FLT"}) {
      ImportCall call{kit, filter};
      ASSERT_EQ(call.Run(file), kResultOk) << call.recorder.statuses.size();
      const std::vector<Picture> pages = Pictures(call.recorder);
      const bool eps = std::string(name).ends_with(".eps");
      ASSERT_EQ(pages.size(), eps ? 1u : 2u);
      if (eps) {
        EXPECT_LT(pages[0].width, 612) << "an EPS is cut to its bounding box";
      } else {
        EXPECT_DOUBLE_EQ(pages[0].width, 612);
      }
      EXPECT_TRUE(Contains(Texts(pages[0], kText), "Hello Lumaro"));
      EXPECT_EQ(Count(pages[0], kCellArray), 1);
    }
  }
  EXPECT_TRUE(temp.Empty());
}

TEST(RealFiltersTest, AnIllustratorFileThatIsPdfGoesStraightToThePdfFilter) {
  KitFolder kit;
  WatchedTemp temp;
  const std::string ai = kit.Write("drawing.ai", lm::testing::ReadBytes(CairoDrawing(kit, "drawing.pdf")));
  ImportCall call{kit, "IMPS_2.FLT"};
  ASSERT_EQ(call.Run(ai), kResultOk);
  EXPECT_EQ(Pictures(call.recorder).size(), 2u);
  EXPECT_TRUE(temp.Empty());
}

TEST(RealFiltersTest, WmfDrawingCallsBecomeOnePicture) {
  KitFolder kit;
  ImportCall call{kit, "IMWMF2.FLT"};
  ASSERT_EQ(call.Run(DataPath("shapes.wmf")), kResultOk);
  const std::vector<Picture> pages = Pictures(call.recorder);
  ASSERT_EQ(pages.size(), 1u);
  const Picture& page = pages[0];
  // shapes.svg: 200 x 150 user units, a red rectangle, a green ellipse, a blue polyline.
  EXPECT_NEAR(page.width / page.height, 200.0 / 150.0, 0.02);
  bool red = false, green = false, blue = false;
  for (const auto& record : page.records) {
    const uint8_t* c = PayloadOf(record) + 20;
    if (CodeOf(record) == kFillColour) red = red || (c[0] > 200 && c[1] < 40 && c[2] < 40);
    if (CodeOf(record) == kFillColour) green = green || (c[0] < 40 && c[1] > 120 && c[2] < 40);
    if (CodeOf(record) == kLineColour) blue = blue || (c[0] < 40 && c[1] < 40 && c[2] > 200);
  }
  EXPECT_TRUE(red && green && blue);
  EXPECT_GE(Count(page, kPolygon) + Count(page, kBeginFigure), 2);
  EXPECT_GE(Count(page, kPolyline) + Count(page, kGeneralizedDrawingPrimitive), 1);
}

// A placeable metafile of `records` (each its function and parameter
// words), its box 0..`box` in both directions at `inch` units an inch.
std::vector<uint8_t> PlaceableWmf(const std::vector<std::vector<int16_t>>& records, int16_t box, uint16_t inch) {
  size_t words = 9, largest = 0;
  for (const auto& r : records) words += 2 + r.size(), largest = std::max(largest, 2 + r.size());
  lm::ByteWriter wmf;
  const uint16_t placeable[] = {0xCDD7, 0x9AC6, 0, 0, 0, uint16_t(box), uint16_t(box), inch, 0, 0};
  uint16_t checksum = 0;
  for (const uint16_t word : placeable) wmf.U16(word), checksum ^= word;
  wmf.U16(checksum);
  wmf.U16(1).U16(9).U16(0x0300).U32(uint32_t(words)).U16(2).U32(uint32_t(largest)).U16(0);
  for (const auto& r : records) {
    wmf.U32(uint32_t(2 + r.size()));
    for (const int16_t word : r) wmf.I16(word);
  }
  return wmf.Take();
}

// 1000 x 1000 units (one inch): a red brush, a rectangle inside a clip of
// its left half, the clip restored, a second rectangle unclipped.
std::vector<uint8_t> ClippedWmf() {
  return PlaceableWmf(
      {
          {0x020B, 0, 0},                // SetWindowOrg
          {0x020C, 1000, 1000},          // SetWindowExt
          {0x02FC, 0, 0x00FF, 0, 0},     // CreateBrushIndirect: solid red
          {0x012D, 0},                   // SelectObject
          {0x001E},                      // SaveDC
          {0x0416, 1000, 500, 0, 0},     // IntersectClipRect: bottom, right, top, left
          {0x041B, 900, 900, 100, 100},  // Rectangle: bottom, right, top, left
          {0x0127, -1},                  // RestoreDC
          {0x041B, 950, 950, 800, 800},  // Rectangle
          {0x0000},                      // end
      },
      1000, 1000);
}

// A pen of 50 units at 1200 units an inch is 3 points wide on a filled
// polygon's outline as on a polyline, also when the map mode comes after
// the window's extent and the pen before any drawing.
TEST(RealFiltersTest, WmfPensKeepTheirWidthWhateverTheOrderOfTheMapping) {
  const std::vector<int16_t> mapMode = {0x0103, 8}, extent = {0x020C, 1200, 1200}, origin = {0x020B, 0, 0};
  const std::vector<std::vector<int16_t>> drawing = {
      {0x02FA, 0, 50, 0, 0x00FF, 0},                        // CreatePenIndirect: solid, 50 wide, red
      {0x012D, 0},                                          // SelectObject
      {0x02FC, 0, 0, 0x00FF, 0},                            // CreateBrushIndirect: solid blue
      {0x012D, 1},                                          // SelectObject
      {0x0324, 4, 100, 100, 500, 100, 500, 500, 100, 500},  // Polygon
      {0x0325, 3, 700, 100, 1100, 100, 1100, 500},          // Polyline
      {0x0000},
  };
  const struct {
    const char* what;
    std::vector<std::vector<int16_t>> mapping;
  } orders[] = {{"map mode first", {mapMode, extent, origin}},
                {"map mode after the extent", {extent, origin, mapMode}}};
  KitFolder kit;
  for (const auto& order : orders) {
    SCOPED_TRACE(order.what);
    std::vector<std::vector<int16_t>> records = order.mapping;
    records.insert(records.end(), drawing.begin(), drawing.end());
    ImportCall call{kit, "IMWMF2.FLT"};
    ASSERT_EQ(call.Run(kit.Write("pens.wmf", PlaceableWmf(records, 1200, 1200))), kResultOk);
    const std::vector<Picture> pages = Pictures(call.recorder);
    ASSERT_EQ(pages.size(), 1u);
    // The polygon's outline and the polyline are both stroked, each in the
    // width last set before it.
    std::vector<double> widths;
    double width = 0;
    for (const auto& record : pages[0].records) {
      if (CodeOf(record) == kLineWidth) width = DoubleAt(record, 0);
      if (CodeOf(record) == kPolyline) widths.push_back(width);
    }
    ASSERT_EQ(widths.size(), 2u);
    for (const double w : widths) EXPECT_NEAR(w, 3.0, 0.01);
  }
}

TEST(RealFiltersTest, AWmfClipRegionClipsUntilTheStateIsRestored) {
  KitFolder kit;
  ImportCall call{kit, "IMWMF2.FLT"};
  ASSERT_EQ(call.Run(kit.Write("clipped.wmf", ClippedWmf())), kResultOk);
  const std::vector<Picture> pages = Pictures(call.recorder);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_DOUBLE_EQ(pages[0].width, 72);
  // The order of what clips and what is drawn: region, its indicator, the
  // first rectangle, the region released, the second rectangle.
  std::string order;
  for (const auto& record : pages[0].records) {
    switch (CodeOf(record)) {
      case kBeginProtectionRegion: order += 'R'; break;
      case kProtectionRegionIndicator: order += char('0' + PayloadOf(record)[4]); break;
      case kPolygon: order += 'P'; break;
      default: break;
    }
  }
  EXPECT_EQ(order, "R2P1P");
  // The clip is the left half of the window, mapped as the first rectangle
  // (100..900 in both directions) is, y growing upwards.
  const auto first = std::find_if(pages[0].records.begin(), pages[0].records.end(),
                                  [](const auto& record) { return CodeOf(record) == kPolygon; });
  double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
  for (size_t i = 0; i < 4; ++i) {
    left = std::min(left, DoubleAt(*first, 24 * i)), right = std::max(right, DoubleAt(*first, 24 * i));
    bottom = std::min(bottom, DoubleAt(*first, 24 * i + 8)), top = std::max(top, DoubleAt(*first, 24 * i + 8));
  }
  const auto x = [&](double u) { return left + (u - 100) * (right - left) / 800; };
  const auto y = [&](double v) { return top - (v - 100) * (top - bottom) / 800; };
  Picture region;
  bool inside = false;
  for (const auto& record : pages[0].records) {
    if (CodeOf(record) == kBeginProtectionRegion) inside = true;
    if (CodeOf(record) == kEndProtectionRegion) inside = false;
    if (inside && CodeOf(record) == kPolyline) region.records.push_back(record);
  }
  ASSERT_EQ(region.records.size(), 1u);
  const std::vector<uint8_t>& outline = region.records[0];
  ASSERT_EQ(ReadGdsfHeader(outline.data()).length, 5 * 24);
  const std::pair<double, double> corners[] = {
      {x(0), y(0)}, {x(500), y(0)}, {x(500), y(1000)}, {x(0), y(1000)}, {x(0), y(0)}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(DoubleAt(outline, 24 * i), corners[i].first, 0.01) << i;
    EXPECT_NEAR(DoubleAt(outline, 24 * i + 8), corners[i].second, 0.01) << i;
  }
}

// A BMP of 3 x 2 pixels, bottom row first, rows padded to 4 bytes.
std::vector<uint8_t> SmallBmp() {
  lm::ByteWriter bmp;
  const uint32_t rowBytes = 12, size = 54 + 2 * rowBytes;
  bmp.Bytes("BM", 2).U32(size).U32(0).U32(54);
  bmp.U32(40).U32(3).U32(2).U16(1).U16(24).U32(0).U32(2 * rowBytes).U32(2835).U32(2835).U32(0).U32(0);
  const uint8_t bottom[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};     // red, green, blue (BGR)
  const uint8_t top[] = {255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};  // white, black, grey
  bmp.Bytes(bottom, sizeof bottom).Bytes(top, sizeof top);
  return bmp.Take();
}

TEST(RealFiltersTest, RasterFilesBecomeCellArraysThroughTheImagingLayer) {
  KitFolder kit;
  ImportCall call{kit, "IBBMP2.FLT"};
  ASSERT_EQ(call.Run(kit.Write("small.bmp", SmallBmp())), kResultOk);
  const std::vector<Picture> pages = Pictures(call.recorder);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(Count(pages[0], kCellArray), 1);
  for (const auto& record : pages[0].records) {
    if (CodeOf(record) != kCellArray) continue;
    EXPECT_EQ(IntAt(record, 72), 3);
    EXPECT_EQ(IntAt(record, 76), 2);
    EXPECT_EQ(IntAt(record, 80), 24);
    const uint8_t* cells = PayloadOf(record) + kCellArrayCellsOffset;
    EXPECT_EQ(std::vector<uint8_t>(cells, cells + 9), (std::vector<uint8_t>{255, 255, 255, 0, 0, 0, 128, 128, 128}));
    EXPECT_EQ(std::vector<uint8_t>(cells + 12, cells + 21), (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255}));
  }
  // A PNG of the TIFF fixtures' kind goes through its own filter.
  ImportCall png{kit, "IBPNG2.FLT"};
  EXPECT_EQ(png.Run(kit.Write("cut.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0})), 14);
  ASSERT_EQ(png.recorder.statuses.size(), 1u);
  EXPECT_EQ(png.recorder.statuses[0].text.rfind("PNG refused: ", 0), 0u) << png.recorder.statuses[0].text;
  EXPECT_TRUE(png.recorder.records.empty());
}

TEST(RealFiltersTest, FormatsWithoutAReaderAnswerFormatNotSupportedWithTheirName) {
  KitFolder kit;
  const std::string file = kit.Write("picture.bin", {'n', 'o', 't', ' ', 'a', ' ', 's', 'c', 'r', 'i', 'p', 't'});
  for (const auto& [filter, name] :
       {std::pair{"IMCDR2.FLT", "CorelDRAW"}, std::pair{"IMWPG2.FLT", "WordPerfect Graphics"},
        std::pair{"IMHGL2.FLT", "HPGL"}, std::pair{"IPPPT2.FLT", "PowerPoint"}}) {
    SCOPED_TRACE(filter);
    ImportCall call{kit, filter};
    EXPECT_EQ(call.Run(file), 14);
    ASSERT_EQ(call.recorder.statuses.size(), 1u);
    EXPECT_EQ(call.recorder.statuses[0].message, kStatusFailure);
    EXPECT_EQ(call.recorder.statuses[0].text, std::string(name) + ": format not supported");
    EXPECT_TRUE(call.recorder.messages.empty());
  }
}

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Replace(std::vector<uint8_t> bytes, std::string_view from, std::string_view to) {
  std::string text(bytes.begin(), bytes.end());
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return Bytes(text);
}

// A one-page PDF whose content stream is `content`, declared `length` long.
std::vector<uint8_t> HandPdf(const std::string& content, size_t length) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  const auto object = [&](const std::string& body) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
  object("<< /Length " + std::to_string(length) + " >>\nstream\n" + content + "\nendstream");
  const size_t xref = pdf.size();
  pdf += "xref\n0 5\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return Bytes(pdf);
}

// The bounds of each polyline inside a figure, and the polygons after it.
struct Box {
  double left, bottom, right, top;
};
std::vector<Box> FigureBoxes(const Picture& page) {
  std::vector<Box> boxes;
  bool inside = false;
  for (const auto& record : page.records) {
    if (CodeOf(record) == kBeginFigure) inside = true;
    if (CodeOf(record) == kEndFigure) inside = false;
    if (!inside || CodeOf(record) != kPolyline) continue;
    Box box{1e9, 1e9, -1e9, -1e9};
    for (size_t i = 0; i < size_t(ReadGdsfHeader(record.data()).length) / 24; ++i) {
      const double x = DoubleAt(record, 24 * i), y = DoubleAt(record, 24 * i + 8);
      box = {std::min(box.left, x), std::min(box.bottom, y), std::max(box.right, x), std::max(box.top, y)};
    }
    boxes.push_back(box);
  }
  return boxes;
}

// The opacity an IMAGE TRANSPARENCY record gives the next image, which is of
// `columns` by `rows` cells; empty when none comes before a cell array.
std::vector<uint8_t> NextImageOpacity(const Picture& picture, int columns, int rows) {
  std::vector<uint8_t> opacity;
  for (const auto& record : picture.records) {
    if (CodeOf(record) == kCellArray) {
      EXPECT_TRUE(opacity.empty() || IntAt(record, 72) == columns);  // a large image comes in bands of rows
      return opacity;
    }
    if (CodeOf(record) != kImageTransparency) continue;
    EXPECT_EQ(IntAt(record, 0), columns);
    EXPECT_EQ(IntAt(record, 4), rows);
    const uint8_t* cells = PayloadOf(record) + 8;
    opacity.assign(cells, cells + size_t(ReadGdsfHeader(record.data()).length) - 8);
  }
  return {};
}

TEST(RealFiltersTest, AStencilMaskPaintsItsFillColourAsRectangles) {
  // A 4 x 3 mask over x 50..150, y 50..110, rows top down 0000, 1100, 1100;
  // after it a rectangle, which shows that the mask's data was read through.
  const std::string mask = "BI /W 4 /H 3 /IM true /BPC 1 /F /AHx";
  const std::string after = " EI Q 0 0 1 rg 10 10 20 20 re f";
  std::string fine;  // 512 x 512 alternating samples: more rectangles than a mask may become
  for (int row = 0; row < 512; ++row) fine += std::string(128, "A5"[row % 2]);
  struct Case {
    const char* name;
    std::string content;
    std::vector<Box> boxes;
  } cases[] = {
      {"zeros paint",
       "q 1 0 0 rg 100 0 0 60 50 50 cm " + mask + " ID 0FC0C0>" + after,
       {{50, 90, 150, 110}, {100, 50, 150, 90}}},
      {"ones paint", "q 1 0 0 rg 100 0 0 60 50 50 cm " + mask + " /D [1 0] ID 0FC0C0>" + after, {{50, 50, 100, 90}}},
      {"too fine",
       "q 1 0 0 rg 100 0 0 100 50 50 cm BI /W 512 /H 512 /IM true /BPC 1 /F /AHx ID " + fine + ">" + after,
       {}},
  };
  KitFolder kit;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportCall call{kit, "IMPDF2.FLT"};
    ASSERT_EQ(call.Run(kit.Write("mask.pdf", HandPdf(c.content, c.content.size()))), kResultOk);
    const std::vector<Picture> pages = Pictures(call.recorder);
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<Box> boxes = FigureBoxes(pages[0]);
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_NEAR(boxes[i].left, c.boxes[i].left, 0.01) << i;
      EXPECT_NEAR(boxes[i].bottom, c.boxes[i].bottom, 0.01) << i;
      EXPECT_NEAR(boxes[i].right, c.boxes[i].right, 0.01) << i;
      EXPECT_NEAR(boxes[i].top, c.boxes[i].top, 0.01) << i;
    }
    bool red = false;
    for (const auto& record : pages[0].records) {
      const uint8_t* rgb = PayloadOf(record) + 20;
      red = red || (CodeOf(record) == kFillColour && rgb[0] > 250 && rgb[1] < 5 && rgb[2] < 5);
    }
    EXPECT_EQ(red, !c.boxes.empty());
    EXPECT_TRUE(HasPolygonThrough(pages[0], {{10, 10}, {30, 10}, {30, 30}, {10, 30}}));
    // A mask too fine for rectangles is an image of the fill colour seen
    // through the mask (samples of 0 paint).
    const std::vector<uint8_t> opacity = NextImageOpacity(pages[0], 512, 512);
    EXPECT_EQ(opacity.size(), c.boxes.empty() ? 512u * 512u : 0u);
    if (opacity.size() == 512u * 512u) {
      EXPECT_EQ(std::vector<uint8_t>(opacity.begin(), opacity.begin() + 4), (std::vector<uint8_t>{0, 255, 0, 255}));
      EXPECT_EQ(std::vector<uint8_t>(opacity.begin() + 512, opacity.begin() + 516),
                (std::vector<uint8_t>{255, 0, 255, 0}));
    }
  }
}

// Colour keys and masks of other sizes: the opacity of each cell goes
// before the image, on the finer grid of the two.
TEST(RealFiltersTest, PdfImageMasksGoBeforeTheImageAsTheOpacityOfItsCells) {
  struct Case {
    const char* name;
    std::string content;
    int columns, rows;
    std::vector<uint8_t> opacity;  // empty: no transparency, the image opaque
  } cases[] = {
      // Red, green, blue; the key's ranges take green alone.
      {"colour key",
       "q 90 0 0 30 10 10 cm BI /W 3 /H 1 /CS /RGB /BPC 8 /F /AHx /Mask [0 10 250 255 0 10] ID FF000000FF000000FF> EI "
       "Q",
       3,
       1,
       {255, 0, 255}},
      {"key matches nothing",
       "q 90 0 0 30 10 10 cm BI /W 2 /H 1 /CS /G /BPC 8 /F /AHx /Mask [5 6] ID 1020> EI Q",
       2,
       1,
       {}},
  };
  KitFolder kit;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportCall call{kit, "IMPDF2.FLT"};
    ASSERT_EQ(call.Run(kit.Write("key.pdf", HandPdf(c.content, c.content.size()))), kResultOk);
    const std::vector<Picture> pages = Pictures(call.recorder);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(Count(pages[0], kCellArray), 1);
    EXPECT_EQ(NextImageOpacity(pages[0], c.columns, c.rows), c.opacity);
  }
}

// Damaged files that poppler still draws are drawn as it draws them, with a
// line on stderr for each kind of fault read past.
TEST(RealFiltersTest, DamagedPdfFilesPopplerDrawsAreDrawnWithAWarning) {
  KitFolder kit;
  const std::string content = "0 0 1 rg 10 10 100 100 re f";
  const std::string skipped = "0.5 0.5 0.5 0.5 0.5 sc " + content;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* warns;
  } cases[] = {
      {"broken xref", Replace(HandPdf(content, content.size()), "0000000009 00000 n", "0000000900 00000 n"),
       "PDF warning: its cross-reference table is damaged; it was rebuilt from the objects\n"},
      {"stream lying about its length", HandPdf(content, 4000), "PDF warning: "},
      {"operator with too many operands", HandPdf(skipped, skipped.size()),
       "PDF warning: Too many (5) args to 'sc' operator (page 1); drawn without it\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportCall call{kit, "IMPDF2.FLT"};
    ::testing::internal::CaptureStderr();
    const int32_t result = call.Run(kit.Write("damaged.pdf", c.bytes));
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(result, kResultOk);
    EXPECT_EQ(said.rfind(c.warns, 0), 0u) << said;
    const std::vector<Picture> pages = Pictures(call.recorder);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(HasPolygonThrough(pages[0], {{10, 10}, {110, 10}, {110, 110}, {10, 110}}));
  }
}

TEST(RealFiltersTest, BrokenAndHostileFilesEndWithOneLineAndLeaveNothingBehind) {
  KitFolder kit;
  WatchedTemp temp;
  const std::vector<uint8_t> pdf = lm::testing::ReadBytes(CairoDrawing(kit, "drawing.pdf"));
  const std::vector<uint8_t> wmf = lm::testing::ReadBytes(DataPath("shapes.wmf"));
  const std::string content = "0 0 1 rg 10 10 100 100 re f";
  const std::string probe = kit.File("written-by-postscript");
  struct Case {
    const char* name;
    const char* filter;
    std::vector<uint8_t> bytes;
    const char* says;  // the start of the failure text
    // Another start it may have: an endless loop meets its wall-clock and
    // its processor limit at the same moment, and either may stop it.
    const char* orSays = nullptr;
  };
  std::vector<uint8_t> truncatedPdf(pdf.begin(), pdf.begin() + long(pdf.size() * 6 / 10));
  std::vector<uint8_t> flippedWmf = wmf;
  flippedWmf[22 + 2] ^= 0xFF;  // the header's size in words
  std::vector<uint8_t> longRecordWmf = wmf;
  lm::StoreLE32(longRecordWmf.data() + 22 + 18, 0x7FFFFFF0u);  // the first record's size
  const std::vector<uint8_t> truncatedWmf(wmf.begin(), wmf.begin() + long(wmf.size() / 2));
  const Case cases[] = {
      {"truncated PDF", "IMPDF2.FLT", truncatedPdf, "PDF refused: "},
      {"PDF of garbage after its header", "IMPDF2.FLT", Bytes("%PDF-1.4\n\x01\x02\x03 garbage"), "PDF refused: "},
      {"PostScript that loops for ever", "IMPSI2.FLT", Bytes("%!PS\n{ 1 pop } loop\n"),
       "PostScript refused: Ghostscript did not finish within 15 seconds",
       "PostScript refused: Ghostscript used up its 15 s of processor time"},
      {"PostScript that runs a program", "IMPSI2.FLT",
       Bytes("%!PS\n(%pipe%touch " + probe + ") (w) file closefile showpage\n"),
       "PostScript refused: Ghostscript's -dSAFER refused an access outside its input (Error: /invalidfileaccess"},
      {"PostScript that writes a file", "IMPS_2.FLT",
       Bytes("%!PS\n(" + probe + ") (w) file dup (x) writestring closefile showpage\n"),
       "PostScript refused: Ghostscript's -dSAFER refused an access outside its input (Error: /invalidfileaccess"},
      {"PostScript cut short", "IMPSI2.FLT", Bytes("%!PS\n/Helvetica findfont 12 scalefont setfont 10 10 moveto (ab"),
       "PostScript refused: "},
      {"WMF with a damaged header", "IMWMF2.FLT", flippedWmf, "WMF refused: "},
      {"WMF record past its end", "IMWMF2.FLT", longRecordWmf, "WMF refused: record 1 at byte 40 claims"},
      {"truncated WMF", "IMWMF2.FLT", truncatedWmf, "WMF refused: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportCall call{kit, c.filter};
    EXPECT_NE(call.Run(kit.Write("bad.bin", c.bytes)), kResultOk);
    int failures = 0;
    std::string text;
    for (const Recorder::Status& status : call.recorder.statuses)
      if (status.message == kStatusFailure) ++failures, text = status.text;
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(text.rfind(c.says, 0) == 0 || (c.orSays != nullptr && text.rfind(c.orSays, 0) == 0)) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(probe));
  }
  EXPECT_TRUE(temp.Empty());
}

// Each limit stops its own bomb, smaller limits here than a user's run has so
// that each is reached at once; the reason names the limit and what
// Ghostscript said.
TEST(RealFiltersTest, PostScriptBombsAreStoppedByTheirLimitsWithGhostscriptsReason) {
  WatchedTemp temp;
  struct Case {
    const char* name;
    const char* postScript;
    detail::GhostscriptLimits limits;
    const char* says;
  };
  const Case cases[] = {
      {"memory that grows for ever",
       "%!PS\n/l null def { /l [ l 100000 array ] def } loop\n",
       {.milliseconds = 120000, .processorSeconds = 120, .memoryBytes = uint64_t(160) << 20},
       "PostScript refused: Ghostscript ran out of its 160 MB of memory (Error: /VMerror"},
      {"a loop that only computes",
       "%!PS\n{ 1 pop } loop\n",
       {.milliseconds = 120000, .processorSeconds = 1},
       "PostScript refused: Ghostscript used up its 1 s of processor time and was stopped"},
      {"pages without end",
       "%!PS\n/Helvetica findfont 12 scalefont setfont 1 1 100000 { 72 72 moveto 20 string cvs show showpage } for\n",
       {.milliseconds = 120000, .processorSeconds = 120, .outputBytes = 64 << 10},
       "PostScript refused: Ghostscript's output passed its limit of 64 KB"},
      {"a loop past the wall clock",
       "%!PS\n{ 1 pop } loop\n",
       {.milliseconds = 2000, .processorSeconds = 120},
       "PostScript refused: Ghostscript did not finish within 2 seconds and was stopped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.postScript;
    std::vector<uint8_t> pdf;
    std::string error;
    EXPECT_FALSE(detail::PostScriptToPdf(Bytes(text), false, pdf, error, c.limits));
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(platform::ChildProcesses().empty());
  }
  EXPECT_TRUE(temp.Empty());
}

// Only a folder of this user, of mode 0700, named for a process that no
// longer runs, is swept; links, other modes, live owners and other names stay.
TEST(RealFiltersTest, OnlyTheFoldersOfEndedRunsAreSwept) {
  namespace fs = std::filesystem;
  lm::testing::TempFolder base;
  std::string error;
  platform::Process ended = platform::Process::Spawn("/bin/true", {}, &error);
  ASSERT_TRUE(ended.WaitForExit(10000)) << error;
  platform::Process alive = platform::Process::Spawn("/bin/sleep", {"sleep", "30"}, &error);
  ASSERT_TRUE(alive.valid()) << error;
  const std::string prefix = base.path().string() + "/" + detail::kGhostscriptFolderPrefix;
  const std::string dead = std::to_string(ended.id()), live = std::to_string(alive.id());
  auto folder = [](const std::string& path, fs::perms mode) {
    fs::create_directory(path);
    std::ofstream(path + "/output.pdf") << "%PDF-";
    fs::permissions(path, mode);
    return path;
  };
  const fs::perms privateMode = fs::perms::owner_all, openMode = privateMode | fs::perms::group_read |
                                                                 fs::perms::group_exec | fs::perms::others_read |
                                                                 fs::perms::others_exec;
  const std::string swept = folder(prefix + dead + "-Ab12Cd", privateMode);
  const std::string kept[] = {
      folder(prefix + live + "-Ab12Cd", privateMode),
      folder(prefix + std::to_string(::getpid()) + "-Ab12Cd", privateMode),
      folder(prefix + dead + "-Open00", openMode),
      folder(prefix + "Ab12Cd", privateMode),
      folder(base.path().string() + "/other-" + dead + "-Ab12Cd", privateMode),
  };
  const std::string target = folder(base.path().string() + "/target", privateMode);
  fs::create_directory_symlink(target, prefix + dead + "-Link00");
  detail::SweepStaleGhostscriptFolders(base.path().string());
  EXPECT_FALSE(fs::exists(swept));
  for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path + "/output.pdf")) << path;
  EXPECT_TRUE(fs::is_symlink(prefix + dead + "-Link00"));
  EXPECT_TRUE(fs::exists(target + "/output.pdf"));
  alive.Terminate(100, 2000);
}

}  // namespace
}  // namespace filterkit::testing
