// Path records both ways, and the PackBits rows of the reader.
#include <gtest/gtest.h>

#include <vector>

#include "psd_paths.h"
#include "psd_reader.h"
#include "sdk/byte_order.h"

namespace {

using namespace lm::photolayers;

struct Records {
  std::vector<uint8_t> bytes;
  Records& Add(uint16_t selector, std::vector<int32_t> values = {}) {
    std::vector<uint8_t> record(kPathRecordSize, 0);
    lm::StoreBE16(record.data(), selector);
    if (selector == kPathClosedLength || selector == kPathOpenLength) {
      lm::StoreBE16(record.data() + 2, uint16_t(values.at(0)));
    } else {
      for (size_t i = 0; i < values.size(); ++i) lm::StoreBE32(record.data() + 2 + 4 * i, uint32_t(values[i]));
    }
    bytes.insert(bytes.end(), record.begin(), record.end());
    return *this;
  }
  // A knot whose three points are one point.
  Records& Knot(uint16_t selector, int32_t v, int32_t h) { return Add(selector, {v, h, v, h, v, h}); }
};

constexpr uint8_t kName[] = {4, 'p', 'a', 't', 'h'};

TEST(PsdPathRead, TooFewRecordsGiveNoPath) {
  Records r;
  r.Add(kPathFillRule).Add(kPathClosedLength, {0});
  ASSERT_EQ(r.bytes.size(), 52u);
  PsdPathList list;
  PsdReadPathResource(r.bytes.data(), kName, int32_t(r.bytes.size()), list, 100, 100);
  EXPECT_TRUE(list.paths.empty());
}

TEST(PsdPathRead, OpenKnotsCloseBackToTheFirstInDocumentPoints) {
  // Starts with the length record, no fill rule first.
  Records r;
  r.Add(kPathOpenLength, {3});
  r.Knot(kPathOpenLinked, 0, 0).Knot(kPathOpenLinked, 0x00800000, 0x01000000).Knot(kPathOpenUnlinked, 0x01000000, 0);
  PsdPathList list;
  PsdReadPathResource(r.bytes.data(), kName, int32_t(r.bytes.size()), list, 200, 300);
  ASSERT_EQ(list.paths.size(), 1u);
  const PsdPathRecord& path = *list.paths[0];
  EXPECT_STREQ(path.name, "path");
  ASSERT_EQ(path.points.size(), 12u);
  EXPECT_EQ(path.subpathPoints, std::vector<uint32_t>{12});
  // 0x00800000 of 200 points high is 100.0; the whole width is 300.0.
  EXPECT_EQ(path.points[3], (lm::FixedPoint{100 << 16, 300 << 16}));
  // The last segment runs from the third knot back to the first.
  EXPECT_EQ(path.points[8], (lm::FixedPoint{200 << 16, 0}));
  EXPECT_EQ(path.points[11], (lm::FixedPoint{0, 0}));
}

TEST(PsdPathRead, AKnotCountPastTheResourceEndsTheWalk) {
  Records r;
  r.Add(kPathFillRule).Add(kPathClosedLength, {2}).Knot(kPathClosedLinked, 0, 0).Knot(kPathClosedLinked, 1 << 24, 0);
  r.Add(kPathClosedLength, {40}).Knot(kPathClosedLinked, 0, 1 << 24);
  PsdPathList list;
  PsdReadPathResource(r.bytes.data(), kName, int32_t(r.bytes.size()), list, 10, 10);
  ASSERT_EQ(list.paths.size(), 1u);
  EXPECT_EQ(list.paths[0]->subpathPoints, std::vector<uint32_t>{8});
}

TEST(PsdPathWrite, AClockwiseSquareIsFourLinkedKnots) {
  using P = lm::FixedPoint;
  const P a{0, 0}, b{0, 100 << 16}, c{100 << 16, 100 << 16}, d{100 << 16, 0};
  const std::vector<P> points = {a, a, b, b, b, b, c, c, c, c, d, d, d, d, a, a};
  const int32_t counts[] = {16};
  const lm::FixedRect bounds{0, 0, 100 << 16, 100 << 16};
  const std::vector<PsdSubpath> subpaths = SegmentsToSubpaths(points.data(), counts, 1, bounds);
  ASSERT_EQ(subpaths.size(), 1u);
  EXPECT_EQ(subpaths[0].closed, 1);
  ASSERT_EQ(subpaths[0].knots.size(), 4u);
  EXPECT_EQ(subpaths[0].knots[2].anchor, (PsdFraction{1 << 24, 1 << 24}));
  const std::vector<uint8_t> bytes = PsdPathResourceBytes(subpaths);
  ASSERT_EQ(bytes.size(), size_t(PsdPathResourceSize(4, 1)));
  EXPECT_EQ(bytes.size(), 6u * kPathRecordSize);
  EXPECT_EQ(lm::LoadBE16(bytes.data()), kPathFillRule);
  EXPECT_EQ(lm::LoadBE16(bytes.data() + kPathRecordSize), kPathClosedLength);
  EXPECT_EQ(lm::LoadBE16(bytes.data() + kPathRecordSize + 2), 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(lm::LoadBE16(bytes.data() + (2 + k) * kPathRecordSize), kPathClosedLinked);
  // Read back, the knots come out where they were drawn.
  PsdPathList list;
  PsdReadPathResource(bytes.data(), kName, int32_t(bytes.size()), list, 100, 100);
  ASSERT_EQ(list.paths.size(), 1u);
  EXPECT_EQ(list.paths[0]->points[3], b);
  EXPECT_EQ(list.paths[0]->points[7], c);
}

TEST(PsdPathWrite, AnOpenCurveGetsAClosingKnotFarPointsAreClampedAndCornersUnlinked) {
  using P = lm::FixedPoint;
  // From twenty widths left of the bounds to twenty to the right.
  const P start{0, -2000 << 16}, end{100 << 16, 2100 << 16};
  const std::vector<P> points = {start, {0, 0}, {100 << 16, 50 << 16}, end};
  const int32_t counts[] = {4};
  const lm::FixedRect bounds{0, 0, 100 << 16, 100 << 16};
  const std::vector<PsdSubpath> subpaths = SegmentsToSubpaths(points.data(), counts, 1, bounds);
  ASSERT_EQ(subpaths.size(), 1u);
  EXPECT_EQ(subpaths[0].closed, 0);
  ASSERT_EQ(subpaths[0].knots.size(), 2u);
  EXPECT_EQ(subpaths[0].knots[0].anchor.h, -0x10000000);
  EXPECT_EQ(subpaths[0].knots[1].anchor.h, 0x0FFFFFFF);
  const std::vector<uint8_t> bytes = PsdPathResourceBytes(subpaths);
  EXPECT_EQ(lm::LoadBE16(bytes.data() + kPathRecordSize), kPathOpenLength);
  EXPECT_EQ(lm::LoadBE16(bytes.data() + 2 * kPathRecordSize), kPathOpenLinked);

  // A closed lens: at each end the curve turns a corner, so its knots are unlinked.
  const P a{0, 0}, b{100 << 16, 100 << 16};
  const std::vector<P> lens = {a, {0, 50 << 16}, {50 << 16, 100 << 16}, b, b, {100 << 16, 50 << 16}, {50 << 16, 0}, a};
  const int32_t lensCounts[] = {8};
  const std::vector<uint8_t> lensBytes = PsdPathResourceBytes(SegmentsToSubpaths(lens.data(), lensCounts, 1, bounds));
  ASSERT_EQ(lensBytes.size(), 4u * kPathRecordSize);
  EXPECT_EQ(lm::LoadBE16(lensBytes.data() + 2 * kPathRecordSize), kPathClosedUnlinked);
  EXPECT_EQ(lm::LoadBE16(lensBytes.data() + 3 * kPathRecordSize), kPathClosedUnlinked);
  EXPECT_EQ(PsdPathResourceSize(0, 0), 0);
}

TEST(PackBits, RowsDecodeAndRunsPastTheRowAreRefused) {
  struct Case {
    std::vector<uint8_t> source;
    int32_t length;
    bool ok;
    std::vector<uint8_t> row;
  } const cases[] = {
      {{0x80, 0x02, 1, 2, 3, 0xFE, 9}, 6, true, {1, 2, 3, 9, 9, 9}},  // -128 gives nothing
      {{0xFD, 7}, 3, false, {}},                                      // a repeat of 4 into 3
      {{0x03, 1, 2}, 4, false, {}},                                   // a copy past the source
      {{0x00, 5}, 2, false, {}},                                      // the row comes out short
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> row(size_t(c.length), 0xAA);
    EXPECT_EQ(DecodePackBitsRow(c.source.data(), int32_t(c.source.size()), row.data(), c.length), c.ok);
    if (c.ok) {
      EXPECT_EQ(row, c.row);
    }
  }
}

}  // namespace
