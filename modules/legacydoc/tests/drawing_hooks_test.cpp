// What the hooked port records for the shapes the host draws: simple shapes
// as their own kinds, transformed ones as the paths they are broken into,
// filled even-odd curves as one polygon with their outlines apart, lines
// with their direction and dash, arcs in the file's angles.
#include <gtest/gtest.h>

#include <vector>

#include "engine_host.h"
#include "export/drawing_hooks.h"
#include "export/export_walk.h"
#include "sdk/byte_order.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "v3/document_reader.h"
#include "v3/file_layout.h"

namespace {

using namespace lm::legacydoc;

class DrawingHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(reader.ObjectTable().IStorage(int32_t(kTableSegmentSize), 1), kStatusOk);
    ASSERT_TRUE(InstallExportHooks(walk));
    port = lm::ModuleHostGlobals->hostContext->drawPort;
    state = lm::ModuleHostGlobals->hostContext->drawState;
  }
  void TearDown() override { RemoveExportHooks(); }
  // The records written so far, from the first after the three fixed ones.
  std::vector<ObjectRecord> Records() {
    std::vector<ObjectRecord> out;
    for (int32_t n = 3; n < walk.recordCount(); ++n)
      out.push_back(DecodeObjectRecord(static_cast<uint8_t*>(reader.ObjectTable().GetPtr()) + TableOffset(n), true));
    return out;
  }
  std::vector<lm::FixedPoint> Points(int32_t number) {
    // Read as a Windows file of enough records.
    reader.MutableHeader().windows = true;
    lm::StoreLE16(reader.MutableRecord() + 170, 1000);
    uint32_t bytes = 0;
    const uint8_t* data = reader.DataOf(number, &bytes);
    std::vector<lm::FixedPoint> out;
    for (uint32_t i = 0; data != nullptr && 8 + 8 * i + 8 <= bytes && i < lm::LoadLE32(data + 4); ++i)
      out.push_back({lm::Fixed(lm::LoadLE32(data + 12 + 8 * i)), lm::Fixed(lm::LoadLE32(data + 8 + 8 * i))});
    return out;
  }

  fixtures::EngineHost host;
  DocumentReader reader;
  ExportWalk walk{reader};
  lm::DrawPortProcs* port = nullptr;
  lm::DrawState* state = nullptr;
};

TEST_F(DrawingHooks, ARectangleIsARectangleUnlessTransformed) {
  const lm::FixedRect rect{10 << 16, 20 << 16, 50 << 16, 80 << 16};
  port->DrawRect(lm::kVerbFillFrame, &rect);
  std::vector<ObjectRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].kind, kStoredRect);
  EXPECT_EQ(records[0].boundsWhole[0], 20);  // left, top, right, bottom
  EXPECT_EQ(records[0].boundsWhole[1], 10);
  EXPECT_EQ(records[0].boundsWhole[3], 50);
  // Turned by the object's matrix, it comes back as the path it is drawn as.
  state->transformed = 1;
  lm::ModuleHostProcs->SetIdentityMatrix(&state->objectMatrix);
  port->DrawRect(lm::kVerbFillFrame, &rect);
  state->transformed = 0;
  records = Records();
  ASSERT_GE(records.size(), 2u);
  for (size_t i = 1; i < records.size(); ++i) EXPECT_TRUE(records[i].kind == 9 || records[i].kind == 10) << i;
}

TEST_F(DrawingHooks, FilledEvenOddCurvesAreOnePolygonWithTheirOutlinesApart) {
  state->fillRule = 0;
  // Two straight cubic segments, one a subpath.
  const lm::DoublePoint points[8] = {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {0, 50}, {0, 60}, {0, 70}, {0, 80}};
  const int32_t counts[2] = {4, 4};
  port->DrawBezierPaths(lm::kPathFill | lm::kPathStroke, points, counts, 2);
  const std::vector<ObjectRecord> records = Records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].kind, kStoredPolygon);
  EXPECT_EQ(records[0].penPattern, 0);  // the fill alone
  EXPECT_NE(records[0].fillPattern, 0);
  // Subpath 1, the first point, subpath 2, the first point.
  const std::vector<lm::FixedPoint> joined = Points(3);
  ASSERT_GE(joined.size(), 6u);
  EXPECT_EQ(joined.front(), (lm::FixedPoint{0, 0}));
  EXPECT_EQ(joined.back(), (lm::FixedPoint{0, 0}));
  size_t back = 0;
  for (size_t i = 1; i + 1 < joined.size(); ++i)
    if (joined[i] == lm::FixedPoint{0, 0}) back = i;
  ASSERT_GT(back, 0u);
  EXPECT_EQ(joined[back + 1], (lm::FixedPoint{50 << 16, 0}));
  // Then each outline with the stroke alone.
  for (int i : {1, 2}) {
    EXPECT_EQ(records[size_t(i)].kind, kStoredCurve) << i;
    EXPECT_EQ(records[size_t(i)].fillPattern, 0) << i;
    EXPECT_NE(records[size_t(i)].penPattern, 0) << i;
  }
}

TEST_F(DrawingHooks, LinesKeepTheirDirectionAndDashArcsTheFileAngles) {
  struct Case {
    lm::FixedPoint from, to;
    int16_t direction;
  } const lines[] = {
      {{10 << 16, 0}, {20 << 16, 100 << 16}, 0},
      {{10 << 16, 100 << 16}, {20 << 16, 0}, 2},
      {{100 << 16, 100 << 16}, {0, 0}, 3},
  };
  for (const Case& c : lines) port->DrawLine(&c.from, &c.to);
  state->dashOn = 1;
  state->dash = {1 << 16, 2, {6 << 16, 3 << 16}};
  port->DrawLine(&lines[0].from, &lines[0].to);
  const lm::FixedRect rect{0, 0, 40 << 16, 40 << 16};
  port->DrawRect(lm::kVerbFrame, &rect);
  state->dashOn = 0;
  port->DrawArc(lm::kVerbFrame, &rect, 0, 90 << 16);
  const std::vector<ObjectRecord> records = Records();
  ASSERT_EQ(records.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(records[size_t(i)].kind, kStoredLine);
    EXPECT_EQ(records[size_t(i)].param1, lines[i].direction) << i;
    EXPECT_EQ(records[size_t(i)].param2 & kStoredLineDashed, 0) << i;
  }
  // The dashed line keeps its dash inline, the rectangle names the table's.
  EXPECT_NE(records[3].param2 & kStoredLineDashed, 0);
  uint32_t bytes = 0;
  reader.MutableHeader().windows = true;
  lm::StoreLE16(reader.MutableRecord() + 170, 1000);
  const uint8_t* data = reader.DataOf(6, &bytes);
  EXPECT_EQ(records[3].dataSize, 46u + 2 + 8);
  ASSERT_GE(bytes, 46u + 2 + 8);
  EXPECT_EQ(lm::LoadLE16(data + 46), 2);
  EXPECT_EQ(lm::LoadLE32(data + 48), 6u << 16);
  EXPECT_EQ(records[4].kind, kStoredRect);
  EXPECT_EQ(records[4].dashNumber, 1);
  EXPECT_EQ(walk.dashCount(), 1);
  EXPECT_EQ(records[5].kind, kStoredArc);
  EXPECT_EQ(records[5].param1, 90);
  EXPECT_EQ(records[5].param2, -90);
}

}  // namespace
