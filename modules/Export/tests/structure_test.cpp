// Layers, segments, regions, progress and images of the page pass, seen in
// the kit's trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "drawn_image.h"
#include "export_records.h"
#include "export_test_support.h"
#include "host/ui.h"
#include "insofilt.h"
#include "sdk/services/status_service.h"

namespace lm::exporter::testing {
namespace {

// The cells of every band the kit was sent, kept beside its trace.
std::vector<std::vector<uint8_t>> gBands;
std::vector<int32_t> gBandRows;
const ExportTable* gKitTable = nullptr;
int16_t KeepRows(DrawingHandle h, const KitPoint* corners, const int32_t* counts, int16_t code, int16_t mode,
                 const uint8_t* cells) {
  gBands.emplace_back(cells, cells + KitCellRowBytes(counts[0]) * size_t(counts[1]));
  gBandRows.push_back(counts[1]);
  return gKitTable->CCellArrayRows(h, corners, counts, code, mode, cells);
}

class StructureTest : public KitDrawingTest {
 protected:
  StructureTest() {
    procs().NewDocumentOfKind(kDocumentIllustration);
    gKitTable = gKitInterface->table;
    keeping = *gKitTable;
    keeping.CCellArrayRows = &KeepRows;
    gKitInterface->table = &keeping;
    gBands.clear();
    gBandRows.clear();
  }
  ~StructureTest() override { gKitInterface->table = gKitTable; }

  LayerInfo Layer(const char* name, int32_t special = 0) {
    LayerInfo info{};
    std::strcpy(info.name, name);
    info.special = special;
    return info;
  }
  void Enter(const char* name, int32_t special = 0) {
    LayerInfo info = Layer(name, special);
    writer.SetLayer(&info, 0);
    writer.SetLayer(nullptr, 1);
  }
  // An RGB image of its own pixels, planes one after the other as the host
  // hands paint objects over.
  int32_t Image(int32_t width, int32_t height, int32_t x, int32_t y, int32_t mode = kModeRGB) {
    const int32_t planes = mode == kModeCMYK ? 4 : 3;
    pixels.assign(size_t(width) * size_t(height) * size_t(planes), 0);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + 1);
    const PixelMapRecord map{0, 0, 0, height, width, mode, width, 1, width * height, pixels.data(), {}};
    DrawnImage image;
    image.InitFromPixelMap(&map, x, y, kModeNormal, nullptr, nullptr);
    return writer.DrawImage(&image);
  }

  CExInsoFilt writer;
  ExportTable keeping{};
  std::vector<uint8_t> pixels;
};

TEST_F(StructureTest, LayersBecomeKitLayersNumberedInTheOrderTheyBegin) {
  Enter("Base");
  Enter("Base");
  Enter("Notes");
  EXPECT_EQ(Calls(), "CBeginLayer 1 \"Base\"\nCEndLayer\nCBeginLayer 2 \"Notes\"\n")
      << "one page: a layer entered again right after itself stays one kit layer";

  mark = LastExportTrace().size();
  writer.pageCount = 2;
  for (writer.pageNumber = 1; writer.pageNumber <= 2; ++writer.pageNumber) {
    Enter("Base");
    Enter("Notes");
  }
  EXPECT_EQ(Calls(),
            "CEndLayer\nCBeginLayer 3 \"Base/01\"\nCEndLayer\nCBeginLayer 4 \"Notes/01\"\nCEndLayer\n"
            "CBeginLayer 5 \"Base/02\"\nCEndLayer\nCBeginLayer 6 \"Notes/02\"\n");

  mark = LastExportTrace().size();
  writer.pageCount = 1;
  Enter("Plan");
  Enter("Guides", 1);
  Enter("Sketch");
  EXPECT_EQ(Calls(),
            "CEndLayer\nCBeginLayer 7 \"Plan\"\nCEndLayer\nCBeginLayer 65534 \"Guides\"\nCEndLayer\n"
            "CBeginLayer 8 \"Sketch\"\n")
      << "a special layer does not advance the count";
}

TEST_F(StructureTest, APageNumberFollowsEvenTheLongestLayerName) {
  writer.pageCount = 3;
  writer.pageNumber = 2;
  LayerInfo info = Layer("");
  std::memset(info.name, 'x', 255);
  writer.SetLayer(&info, 0);
  EXPECT_EQ(std::strlen(writer.openLayerName), 255u);
  EXPECT_STREQ(writer.openLayerName + 252, "/02");
}

TEST_F(StructureTest, GroupsOpenAndCloseAsSegmentsAroundTheirObjects) {
  const auto make = [&](int32_t kind) {
    const ObjectRef object = procs().NewObject();
    procs().MakeObjectOfKind(kind, object);
    return object;
  };
  const ObjectRef a = make(kObjectRect), b = make(kObjectRect), line = make(kObjectLine);
  const ObjectRef group = make(kObjectGroup);
  procs().AppendChildObject(group, a);
  procs().AppendChildObject(group, b);
  pages().PlaceObjectAt(nullptr, group);
  pages().PlaceObjectAt(nullptr, line);
  writer.objectTotal = 13;
  writer.BeginGroupStack();
  for (const ObjectRef object : {a, b, line}) {
    EXPECT_EQ(writer.BeginObject(object, nullptr), 0) << "the host goes on drawing";
    KitTable().CRectangle(KitHandle(), std::array<KitPoint, 2>{}.data());
    EXPECT_EQ(writer.EndObject(object, 0), 0);
  }
  writer.EndGroupStack();
  EXPECT_EQ(Calls(),
            "CBeginSegment 0 (0,0) (0,0)\nCRectangle (0,0) (0,0)\nCRectangle (0,0) (0,0)\n"
            "CEndSegment\nCRectangle (0,0) (0,0)\n");
}

TEST_F(StructureTest, TheProgressBarFollowsTheObjectsDone) {
  writer.objectTotal = 20;
  const ObjectRef object = procs().NewObject();
  procs().MakeObjectOfKind(kObjectRect, object);
  ProgressRecord progress{};
  progress.total = 100.0;
  host().services().status->BeginProgress(&progress);
  std::vector<double> shown;
  for (int i = 0; i < 10; ++i) {
    writer.EndObject(object, 0);
    shown.push_back(host().ui().status().progressEvents().back().value);
  }
  host().services().status->EndProgress();
  EXPECT_EQ(shown, (std::vector<double>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50}));
}

TEST_F(StructureTest, OnlyTheOutermostClipReachesTheKit) {
  const int16_t depth = gRegionDepth;
  writer.OnSavePortState();
  EXPECT_EQ(gPRS, 1) << "attributes are held back while the outline is drawn";
  writer.OnSavePortState();
  writer.OnMarkPortState();
  writer.OnRestorePortState();
  writer.OnMarkPortState();
  EXPECT_EQ(gPRS, 0);
  writer.OnRestorePortState();
  EXPECT_EQ(gRegionDepth, depth);
  EXPECT_EQ(Calls(), "CBeginRegion 1\nCEndRegion\nCRegionIndicator 1 2\nCRegionIndicator 1 1\n");
}

TEST_F(StructureTest, AnImageIsACellArrayPlacedInPoints) {
  EXPECT_EQ(Image(100, 50, 144, 72), 1);
  const std::string calls = Calls();
  EXPECT_NE(calls.find("CBeginCellArray P (144,72) Q (244,122) R (244,72) 100x50 code -24 k 1 1 3 0\n"),
            std::string::npos)
      << calls;
  EXPECT_NE(calls.find("CCellArrayRows P (144,72) Q (244,122) R (244,72) 100x50 code -24 1 15000 bytes"),
            std::string::npos)
      << calls;
  EXPECT_NE(calls.find("CEndCellArray\n"), std::string::npos);
  ASSERT_EQ(gBands.size(), 1u);
  // The first cell: the first byte of each plane.
  EXPECT_EQ(gBands[0][0], pixels[0]);
  EXPECT_EQ(gBands[0][1], pixels[5000]);
  EXPECT_EQ(gBands[0][2], pixels[10000]);

  writer.options.resolution = 3;  // the view is at 300 dpi: 300 pixels are 72 points
  Image(300, 300, 300, 0);
  EXPECT_NE(Calls().find("CBeginCellArray P (72,0) Q (144,72) R (144,0)"), std::string::npos);
}

TEST_F(StructureTest, ImagesGoInBandsOfAtMost50000Bytes) {
  struct Case {
    int32_t width, height;
    std::vector<int32_t> rows;
  };
  for (const Case& c : {Case{1000, 40, {16, 16, 8}}, Case{17000, 3, {1, 1, 1}}, Case{5, 2, {2}}}) {
    gBandRows.clear();
    gBands.clear();
    Image(c.width, c.height, 0, 0);
    EXPECT_EQ(gBandRows, c.rows) << c.width;
  }
  EXPECT_NE(std::find(Checks().begin(), Checks().end(), "cellNumRowsPerBuffer > 0"), Checks().end());
  // Width 5: rows of 16 bytes, the last of each zero.
  ASSERT_EQ(gBands[0].size(), 32u);
  EXPECT_EQ(gBands[0][15], 0);
  EXPECT_EQ(gBands[0][31], 0);
  EXPECT_EQ(gBands[0][16], pixels[5]) << "the second row begins a whole band row on";
}

TEST_F(StructureTest, ACmykImageIsSentAsRgbAndAFormatWithoutBitmapsLeavesImagesOut) {
  Image(4, 2, 0, 0, kModeCMYK);
  const std::string calls = Calls();
  EXPECT_NE(calls.find("4x2 code -24 k 1"), std::string::npos) << "converted to RGB cells: " << calls;
  ASSERT_EQ(gBands.size(), 1u);
  EXPECT_EQ(gBands[0].size(), 2u * KitCellRowBytes(4));

  mark = LastExportTrace().size();
  writer.imageFlag = 1;
  EXPECT_EQ(Image(4, 2, 0, 0), 1);
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(writer.imageFlag, 2) << "the run shows the alert at its end";
}

}  // namespace
}  // namespace lm::exporter::testing
