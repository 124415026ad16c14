// The envelope module on the stand-in host: meshes, subdivision and the
// mapping through the engine; applying, the record's byte order and the
// recorded step through messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "../envelope_apply.h"
#include "../envelope_data.h"
#include "../envelope_mapping.h"
#include "../envelope_mesh.h"
#include "../template_store.h"
#include "envelope_fixture.h"

namespace lm::envelope {
namespace {

TEST_F(EnvelopeTest, BoundaryMeshesHaveTheirStylesPointCountsAndClose) {
  struct Case {
    int32_t style, rows, columns;
    size_t points;
  };
  for (const Case& c : {Case{2, 3, 4, 56}, Case{3, 1, 1, 16}, Case{4, 2, 2, 32}, Case{5, 7, 1, 32}, Case{6, 2, 2, 32},
                        Case{7, 2, 2, 32}}) {
    const std::vector<FixedPoint> mesh = BuildBoundaryMesh(c.style, kBox, c.rows, c.columns);
    ASSERT_EQ(mesh.size(), c.points) << c.style;
    EXPECT_EQ(mesh.front(), (FixedPoint{F(0), F(0)}));
    EXPECT_EQ(mesh.back(), mesh.front());
    // Each segment starts where the one before ended.
    for (size_t s = 4; s < mesh.size(); s += 4) EXPECT_EQ(mesh[s], mesh[s - 1]) << c.style << " " << s;
  }
  EXPECT_EQ(DistortPointClass(5), 2);
  EXPECT_EQ(DistortPointClass(32), 1);
  EXPECT_EQ(DistortPointClass(6), 0);
}

TEST_F(EnvelopeTest, PathsAreSubdividedByTheirSize) {
  struct Case {
    int32_t points;
    bool text;
    int32_t segmentsAfter;
  };
  for (const Case& c : {Case{16, false, 64}, Case{24, false, 12}, Case{20, true, 10}, Case{20, false, 80}}) {
    std::vector<FixedPoint> path;
    for (int32_t s = 0; s < c.points / 4; ++s)
      path.insert(path.end(), {{F(s), 0}, {F(s), 0}, {F(s + 1), 0}, {F(s + 1), 0}});
    for (int32_t i = 0; i < SubdivisionPasses(c.points, c.text); ++i) SubdivideSegments(path);
    EXPECT_EQ(int32_t(path.size()) / 4, c.segmentsAfter) << c.points;
  }
  std::vector<FixedPoint> line{{0, 0}, {0, 0}, {F(8), F(8)}, {F(8), F(8)}};
  SplitSegment(line, 2, 0x8000);  // not the first point of a segment
  EXPECT_EQ(line.size(), 4u);
  SplitSegment(line, 1, 0x8000);
  ASSERT_EQ(line.size(), 8u);
  EXPECT_NEAR(line[3].v, F(4), 2);
  EXPECT_EQ(line[4], line[3]);
}

TEST_F(EnvelopeTest, TheRecordHasItsSizeRoundTripsThroughTheOtherByteOrderAndRefusesDisagreeingCounts) {
  const std::vector<FixedPoint> base = BuildBoundaryMesh(2, kBox, 3, 4);
  std::vector<uint8_t> record = BuildEnvelopeData(2, base, base, 3, 4, kBox);
  EXPECT_EQ(record.size(), 68u + 8u * (56u + 56u));
  ASSERT_TRUE(ReadEnvelopeData(record.data(), record.size()));
  const std::vector<uint8_t> original = record;
  for (size_t i = 0; i < record.size(); i += 4) std::reverse(record.begin() + long(i), record.begin() + long(i) + 4);
  EffectSwapRecord swap{record.data(), uint32_t(record.size()), 0};
  host_.Send(tool_, TM_SWAP_EFFECT_BLOCK, &swap);
  EXPECT_EQ(swap.turned, 1);
  EXPECT_EQ(record, original);

  std::vector<uint8_t> damaged = original;
  damaged[4] = 57;  // n1 57 in a record of 56 + 56 points
  EXPECT_FALSE(ReadEnvelopeData(damaged.data(), damaged.size()));
  for (size_t i = 0; i < damaged.size(); i += 4) std::reverse(damaged.begin() + long(i), damaged.begin() + long(i) + 4);
  const std::vector<uint8_t> before = damaged;
  EffectSwapRecord refused{damaged.data(), uint32_t(damaged.size()), 9};
  host_.Send(tool_, TM_SWAP_EFFECT_BLOCK, &refused);
  EXPECT_EQ(refused.turned, 0);
  EXPECT_EQ(damaged, before);
}

TEST_F(EnvelopeTest, AnEnvelopeEqualToItsGridLeavesEveryPointInPlace) {
  for (const auto& [style, rows, columns] : {std::tuple{2, 3, 4}, std::tuple{3, 1, 1}, std::tuple{4, 2, 2}}) {
    const std::vector<FixedPoint> mesh = BuildBoundaryMesh(style, kBox, rows, columns);
    std::vector<FixedPoint> path;
    // Three joined segments across the grid.
    for (int i = 0; i < 12; ++i) {
      const int at = i - i / 4;
      path.push_back({F(9.0 * at), F(12.0 * at)});
    }
    const std::vector<FixedPoint> before = path;
    const EnvelopeMapRequest request{path.data(),   int32_t(path.size()), mesh.data(), int32_t(mesh.size()),
                                     mesh.data(),   int32_t(mesh.size()), rows,        columns,
                                     int16_t(style)};
    MapPointsThroughEnvelope(&request);
    for (size_t i = 0; i < path.size(); ++i) {
      // Within the truncation of 16.16 arithmetic: a sixty-fourth of a point.
      EXPECT_NEAR(path[i].v, before[i].v, 1024) << style << " " << i;
      EXPECT_NEAR(path[i].h, before[i].h, 1024) << style << " " << i;
    }
  }
}

TEST_F(EnvelopeTest, AMovedEdgeCarriesThePointsAndAZeroHeightRowMapsToItsStart) {
  // One row: the envelope's bottom edge lies 30 points lower.
  std::vector<FixedPoint> grid = BuildBoundaryMesh(2, kBox, 1, 1);
  std::vector<FixedPoint> shape = grid;
  for (FixedPoint& p : shape) {
    if (p.v > F(45)) p.v += F(30);
  }
  std::vector<FixedPoint> path{{F(45), F(60)}, {F(45), F(60)}, {F(90), F(60)}, {F(90), F(60)}};
  EnvelopeMapRequest request{path.data(), 4, shape.data(), int32_t(shape.size()), grid.data(), int32_t(grid.size()), 1,
                             1,           2};
  MapPointsThroughEnvelope(&request);
  EXPECT_NEAR(path[0].v, F(60), 64);  // halfway down lands halfway down the taller envelope
  EXPECT_NEAR(path[3].v, F(120), 64);

  // A grid whose second of three rows has no height.
  const FixedRect flat{F(0), F(0), F(0), F(120)};
  std::vector<FixedPoint> zero = BuildBoundaryMesh(2, flat, 3, 2);
  std::vector<FixedPoint> point{{0, F(30)}, {0, F(30)}, {0, F(90)}, {0, F(90)}};
  request = {point.data(), 4, zero.data(), int32_t(zero.size()), zero.data(), int32_t(zero.size()), 3, 2, 2};
  MapPointsThroughEnvelope(&request);
  for (const FixedPoint& p : point) EXPECT_EQ(p.v, 0);
}

TEST_F(EnvelopeTest, ApplyingClampsTheGridAttachesTheRecordAndASecondApplyReplacesIt) {
  const ObjectRef box = SelectedRect(kBox);
  Perform(kEnvelopeWarp, 0, 45, 1);
  ASSERT_TRUE(Effects().IsEffectObject(box));
  auto record = RecordOf(box);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->header.rows, 1);
  EXPECT_EQ(record->header.columns, 30);
  EXPECT_EQ(record->header.baseCount, 8 * 31);
  EXPECT_EQ(Effects().GetEffectRecordSize(box), EnvelopeDataSize(8 * 31, 8 * 31));
  // A rectangle of four straight segments is halved four times.
  EXPECT_EQ(procs().GetObjectKind(box), kObjectBezier);
  MemBlock points = procs().GetObjectPoints(box, 0);
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(static_cast<const PointBlockHeader*>(points)->count, 4 * 64);
  procs().FreeMemBlock(points);

  // The stored order is style, rows, columns, template.
  Perform(kEnvelopeWarp, 3, 4, 0);
  record = RecordOf(box);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->header.rows, 3);
  EXPECT_EQ(record->header.columns, 4);
  EXPECT_EQ(record->header.baseCount, 56);
  points = procs().GetObjectPoints(box, 0);
  EXPECT_EQ(static_cast<const PointBlockHeader*>(points)->count, 4 * 64);
  procs().FreeMemBlock(points);
}

TEST_F(EnvelopeTest, StraightLineAndDistortKeepStraightSegmentsStraightWhereWarpBendsThem) {
  for (const auto& [style, straight] :
       {std::pair{kEnvelopeStraightLine, true}, std::pair{kEnvelopeDistort, true}, std::pair{kEnvelopeWarp, false}}) {
    const ObjectRef box = SelectedRect(kBox);
    Perform(style, 2, 2, 1);
    ASSERT_TRUE(RecordOf(box)) << style;
    std::vector<FixedPoint> path{{F(10), F(10)}, {F(10), F(10)}, {F(10), F(100)}, {F(10), F(100)}};
    EffectMapPathRecord map{box, path.data(), 1, 0};
    host_.Send(tool_, TM_EFFECT_MAP_PATH, &map);
    EXPECT_EQ(map.mapped, 1);
    EXPECT_EQ(path[1] == path[0], straight) << style;
  }
}

TEST_F(EnvelopeTest, TemplateStyleNeedsTemplatesAndANumberWithinThem) {
  const ObjectRef box = SelectedRect(kBox);
  EnvelopeSettings settings{kEnvelopeTemplate, 1, 1, 1};
  ApplyEnvelope(settings);
  EXPECT_EQ(LastAlert(), "There are no templates in the list.");
  // A played step of a template when there is none does nothing.
  const size_t shown = host_.host().alerts().shown().size();
  Perform(kEnvelopeTemplate, 1, 1, 1);
  EXPECT_EQ(host_.host().alerts().shown().size(), shown + 1);  // the confirmation only
  EXPECT_FALSE(Effects().IsEffectObject(box));
  const uint8_t shape[8] = {};
  ASSERT_TRUE(SavePrefBlock(kEnvelopeOwner, 1, shape, sizeof shape));
  ASSERT_TRUE(SavePrefBlock(kEnvelopeOwner, 2, shape, 4));
  ASSERT_TRUE(SetTemplateCount(2));
  for (int32_t number : {0, 3}) {
    settings.templateNumber = number;
    ApplyEnvelope(settings);
    EXPECT_EQ(LastAlert(), "No template was selected") << number;
  }
}

TEST_F(EnvelopeTest, DeletingATemplateNumbersTheLaterOnesDown) {
  for (int32_t i = 1; i <= 3; ++i) {
    const uint8_t data[3] = {uint8_t(i), uint8_t(i), uint8_t(i)};
    ASSERT_TRUE(SavePrefBlock(kEnvelopeOwner, i, data, i));
  }
  ASSERT_TRUE(SetTemplateCount(3));
  ASSERT_TRUE(DeleteTemplate(kEnvelopeOwner, 2));
  EXPECT_EQ(TemplateCount(), 2);
  const PrefBlock second = procs().FindPrefBlock(kEnvelopeOwner, 2, kAnyPrefBlockSize);
  ASSERT_NE(second, 0);
  EXPECT_EQ(procs().GetPrefBlockSize(second), 3);
  EXPECT_EQ(procs().FindPrefBlock(kEnvelopeOwner, 3, kAnyPrefBlockSize), 0);
  ASSERT_TRUE(DeleteTemplate(kEnvelopeOwner, 1));
  ASSERT_TRUE(DeleteTemplate(kEnvelopeOwner, 1));
  EXPECT_EQ(TemplateCount(), 0);
  EXPECT_EQ(procs().FindPrefBlock(kEnvelopeOwner, 1, kAnyPrefBlockSize), 0);
}

}  // namespace
}  // namespace lm::envelope
