// The extrusion record: its part layout, byte-order conversion with damaged
// chains, the accessors, the view transforms and the builders.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine_fixture.h"
#include "extrusion_record.h"
#include "record_access.h"
#include "record_builders.h"

namespace {

using namespace lm::extrude;
using lm::FixedPoint;
using lm::FixedRect;

constexpr lm::Fixed RecordF(double v) { return lm::Fixed(v * 65536.0); }

class RecordTest : public EngineFixture {
 protected:
  ~RecordTest() override {
    for (void* b : blocks_) procs().FreeMemBlock(b);
  }
  void* Own(void* block) {
    blocks_.push_back(block);
    return block;
  }
  // A record with parts of the given contour counts, each over a rectangle.
  std::vector<uint8_t> RecordWithParts(std::initializer_list<int32_t> contourCounts) {
    void* record = nullptr;
    EXPECT_EQ(NewExtrusionRecord(&record), 0);
    for (int32_t contours : contourCounts) {
      std::vector<FixedPoint> points;
      std::vector<int32_t> counts(size_t(contours), 2);
      for (int32_t i = 0; i < 2 * contours; ++i) points.push_back({RecordF(i % 7), RecordF(i)});
      void* part = MakeContourPart(points.data(), int32_t(points.size()), contours, counts.data(), 3);
      EXPECT_NE(part, nullptr);
      EXPECT_TRUE(AppendPart(&record, part));
      procs().FreeMemBlock(part);
    }
    auto* bytes = static_cast<uint8_t*>(record);
    // A view that projects: the reset eye and a 10 by 10 point outline.
    ExtrusionHeader h = LoadHeader(bytes);
    const FixedRect bounds{0, 0, RecordF(10), RecordF(10)};
    ResetExtrusionView(h, &bounds, true);
    h.view.size = {10, 10, 3};
    h.view.referenceSize = h.view.currentSize = {10, 10};
    h.view.RebuildTransforms();
    StoreHeader(bytes, h);
    std::vector<uint8_t> copy(bytes, bytes + procs().GetBlockSize(record));
    procs().FreeMemBlock(record);
    return copy;
  }
  std::vector<void*> blocks_;
};

TEST_F(RecordTest, ContourLengthsPastTheTenthComeBeforeTheVertices) {
  struct Case {
    int32_t contours;
    uint32_t vertexStart;
  } cases[] = {{10, 176}, {11, 180}, {12, 184}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contours);
    std::vector<uint8_t> block = RecordWithParts({c.contours});
    const PartHeader part = LoadPart(block.data() + kHeaderSize);
    EXPECT_EQ(part.contourCount, c.contours);
    EXPECT_EQ(part.VertexStart(), c.vertexStart);
    EXPECT_EQ(block.size(), kHeaderSize + c.vertexStart + 24u * uint32_t(2 * c.contours));
    if (c.contours > 10) {
      EXPECT_EQ(lm::LoadLE32(block.data() + kHeaderSize + 176), 2u);
    }
    // The first vertex is the normalised first point: the bounds' corner.
    double x = 0;
    std::memcpy(&x, block.data() + kHeaderSize + c.vertexStart, 8);
    EXPECT_EQ(x, -1.0);
  }
}

TEST_F(RecordTest, SwappingTwiceGivesTheSameBytesAndAHeaderAloneStaysAlone) {
  std::vector<uint8_t> block = RecordWithParts({1, 12});
  const std::vector<uint8_t> original = block;
  // A native block read as a foreign one has an absurd chain.
  EXPECT_FALSE(SwapExtrusionBlock(block.data(), uint32_t(block.size())));
  ASSERT_TRUE(SwapExtrusionBlock(block.data(), uint32_t(block.size()), lm::ByteOrder::Little));
  EXPECT_NE(block, original);
  EXPECT_EQ(lm::LoadBE32(block.data() + kFirstPartOffsetAt), kHeaderSize);
  ASSERT_TRUE(SwapExtrusionBlock(block.data(), uint32_t(block.size())));
  EXPECT_EQ(block, original);

  std::vector<uint8_t> bare = RecordWithParts({});
  bare.resize(kHeaderSize + 32, 0xAB);
  std::vector<uint8_t> before = bare;
  ASSERT_TRUE(SwapExtrusionBlock(bare.data(), uint32_t(bare.size()), lm::ByteOrder::Little));
  EXPECT_TRUE(std::equal(bare.begin() + kHeaderSize, bare.end(), before.begin() + kHeaderSize));
  EXPECT_EQ(lm::LoadBE32(bare.data() + 720), 1u);  // state
}

TEST_F(RecordTest, DamagedChainsAreRefusedUntouched) {
  const std::vector<uint8_t> good = RecordWithParts({1, 12});
  const uint32_t size = uint32_t(good.size());
  const uint32_t second = uint32_t(LoadPart(good.data() + kHeaderSize).nextPartOffset);
  struct Case {
    const char* name;
    uint32_t at;
    uint32_t value;
  } cases[] = {
      {"offset past the block", kHeaderSize + 172, size},
      {"offset pointing back", second + 172, kHeaderSize},
      {"offset to itself", second + 172, second},
      {"contour count overruns", second + 100, 100000},
      {"point count overruns", kHeaderSize + 144, 0x7FFFFFF0},
      {"negative point count", kHeaderSize + 144, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> native = good;
    lm::StoreLE32(native.data() + c.at, c.value);
    EXPECT_FALSE(IsSoundExtrusionBlock(native.data(), size));
    std::vector<uint8_t> foreign = good;
    ASSERT_TRUE(SwapExtrusionBlock(foreign.data(), size, lm::ByteOrder::Little));
    lm::StoreBE32(foreign.data() + c.at, c.value);
    const std::vector<uint8_t> before = foreign;
    EXPECT_FALSE(SwapExtrusionBlock(foreign.data(), size));
    EXPECT_EQ(foreign, before);
  }
  EXPECT_FALSE(SwapExtrusionBlock(std::vector<uint8_t>(good).data(), kHeaderSize - 1));
  EXPECT_TRUE(IsSoundExtrusionBlock(good.data(), size));
}

TEST_F(RecordTest, SweepAnglesOfParallelRecordsAndOtherObjects) {
  std::vector<uint8_t> block = RecordWithParts({1});
  const Record record{block.data(), uint32_t(block.size())};
  EXPECT_EQ(GetSweepAngle(record), 180.0);
  EXPECT_EQ(GetSweepAngleDegrees(record), 180);
  SetSweepAngle(record, 90.0);
  SetSweepSteps(record, 7);
  EXPECT_EQ(block, RecordWithParts({1}));
  const lm::ObjectRef rect = procs().NewObject();
  procs().MakeObjectOfKind(lm::kObjectRect, rect);
  EXPECT_EQ(GetSweepAngle(rect), 180.0);
  EXPECT_EQ(GetSweepAngleDegrees(rect), 25);
  EXPECT_EQ(GetSweepAngle(lm::kNoObject), 180.0);
}

TEST_F(RecordTest, ViewFramesAndStoredAngles) {
  std::vector<uint8_t> block = RecordWithParts({1});
  ExtrusionHeader h = LoadHeader(block.data());
  const FixedRect bounds{RecordF(100), RecordF(100), RecordF(150), RecordF(300)};
  ResetExtrusionView(h, &bounds, true);
  MatrixIdentity(h.view.orientation);
  const double w = 200, hh = 50, e = 15;
  h.view.size = {w, hh, e};
  h.view.referenceSize = h.view.currentSize = {w, hh};
  h.view.RebuildTransforms();
  FixedRect frame;
  h.view.ProjectedFrame(frame);
  EXPECT_NEAR(lm::FixedToDouble(frame.right - frame.left), 4000 * w / (4000 - e), 1e-3);
  EXPECT_NEAR(lm::FixedToDouble(frame.bottom - frame.top), 4000 * hh / (4000 - e), 1e-3);
  EXPECT_NEAR(lm::FixedToDouble(frame.left + frame.right) / 2, 200, 1e-3);
  EXPECT_NEAR(lm::FixedToDouble(frame.top + frame.bottom) / 2, 125, 1e-3);
  h.view.SetViewParameters(4000, 270.9, -0.9, 2000);
  EXPECT_EQ(h.view.eyeAzimuth, 270);
  EXPECT_EQ(h.view.eyeElevation, 0);
  EXPECT_TRUE(h.view.CanProject());
  h.view.referenceSize = {0, 50};
  EXPECT_FALSE(h.view.CanProject());
}

TEST_F(RecordTest, OutlinesSizeTheirRecords) {
  struct Case {
    double w, h;
    bool revolved;
    double x, y, z;
  } cases[] = {{100, 100, false, 100, 100, 30}, {200, 50, false, 200, 50, 15}, {80, 120, true, 80, 120, 80}};
  for (const Case& c : cases) {
    FixedPoint square[] = {{0, 0}, {0, RecordF(c.w)}, {RecordF(c.h), RecordF(c.w)}, {RecordF(c.h), 0}, {0, 0}};
    void* record = nullptr;
    if (c.revolved) {
      SweepParams params;
      ASSERT_EQ(MakeRevolvedRecord(&record, square, 5, &params), 0);
    } else {
      ASSERT_EQ(NewExtrusionRecord(&record), 0);
      const int32_t counts[] = {5};
      ASSERT_TRUE(AddOutlinePart(&record, square, 1, counts));
    }
    Own(record);
    const ExtrusionHeader h = LoadHeader(static_cast<uint8_t*>(record));
    EXPECT_EQ(h.view.size.x, c.x);
    EXPECT_EQ(h.view.size.y, c.y);
    EXPECT_DOUBLE_EQ(h.view.size.z, c.z);
    EXPECT_EQ(h.view.referenceSize.x, c.w);
    EXPECT_EQ(h.view.currentSize.y, c.h);
  }
  // An outline without height is refused, and the record with it.
  FixedPoint flat[] = {{0, 0}, {0, RecordF(10)}, {0, RecordF(20)}};
  void* record = nullptr;
  ASSERT_EQ(NewExtrusionRecord(&record), 0);
  const int32_t counts[] = {3};
  EXPECT_FALSE(AddOutlinePart(&record, flat, 1, counts));
  EXPECT_EQ(record, nullptr);
}

TEST_F(RecordTest, AppendedPartsAreWalkedInOrder) {
  std::vector<uint8_t> block = RecordWithParts({1, 2, 3});
  EXPECT_EQ(LoadHeader(block.data()).partCount, 3);
  std::vector<int32_t> seen;
  int32_t last = -1;
  ASSERT_TRUE(WalkParts(block.data(), uint32_t(block.size()), lm::ByteOrder::Little, [&](const PartSpan& p) {
    const PartHeader part = LoadPart(block.data() + p.offset);
    seen.push_back(part.contourCount);
    last = part.nextPartOffset;
  }));
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(last, 0);
}

TEST_F(RecordTest, ScalingToNewBoundsKeepsTheUnchangedExtent) {
  void* record = nullptr;
  FixedPoint square[] = {{0, 0}, {0, RecordF(100)}, {RecordF(50), RecordF(100)}, {RecordF(50), 0}, {0, 0}};
  ASSERT_EQ(NewExtrusionRecord(&record), 0);
  const int32_t counts[] = {5};
  ASSERT_TRUE(AddOutlinePart(&record, square, 1, counts));
  Own(record);
  const FixedRect frame{RecordF(10), RecordF(20), RecordF(60), RecordF(120)};
  lm::ObjectRef object = lm::kNoObject;
  ASSERT_EQ(MakeObjectFromRecord(&object, &frame, record), 0);
  ASSERT_TRUE(IsExtrudedObject(object));
  const FixedRect wider{RecordF(10), RecordF(20), RecordF(60), RecordF(220)};
  ScaleExtrusionToBounds(object, &frame, &wider);
  double w = 0, h = 0;
  GetExtrusionCurrentSize(object, &w, &h);
  EXPECT_EQ(w, 200);
  EXPECT_EQ(h, 50);
  const ExtrusionHeader header = RecordOf(object).Header();
  EXPECT_EQ(header.view.centre.x, 120);
  EXPECT_EQ(header.view.centre.y, 35);
}

}  // namespace
