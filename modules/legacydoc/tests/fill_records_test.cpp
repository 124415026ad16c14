// Gradient and hatch fills without a document: hatches written and read
// back in both angle modes, the placements of stored gradient kinds, and
// gradients written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine_host.h"
#include "objects/fill_records.h"
#include "objects/hatch_drawing.h"
#include "sdk/byte_order.h"
#include "sdk/gradient_records.h"

namespace {

using namespace lm::legacydoc;

double Degrees(lm::Fixed v) { return v / 65536.0; }

TEST(FillRecords, HatchesComeBackWithTheirAngleSpacingAndOffset) {
  fixtures::EngineHost host;
  // What a read gives: offsets of the slanted hatches are negative.
  for (bool modeSet : {true, false}) {
    for (double angle : {0.0, 30.0, 45.0, 90.0, 135.0}) {
      const HatchLines lines{lm::Fixed(angle * 65536), 6 << 16, -4 << 16};
      const HatchVector stored = WriteHatchVector(lines, modeSet);
      const HatchLines back = ReadHatchVector(stored, modeSet);
      EXPECT_NEAR(Degrees(back.angle), angle, 0.01) << modeSet << " " << angle;
      EXPECT_NEAR(Degrees(back.spacing), 6.0, 0.001) << modeSet << " " << angle;
      EXPECT_NEAR(Degrees(back.offset), -4.0, 0.001) << modeSet << " " << angle;
      EXPECT_GE(stored.vy, 0) << modeSet << " " << angle;
    }
  }
}

TEST(FillRecords, StoredHatchVectorsReadByTheAngleMode) {
  fixtures::EngineHost host;
  struct Case {
    HatchVector stored;
    bool modeSet;
    double angle, spacing, offset;
  } const cases[] = {
      {{0, 0, 0, 0}, true, 0, 0, 0},
      {{0, 5 << 16, 0, 2 << 16}, true, 0, 5, 2},
      {{5 << 16, 0, 2 << 16, 0}, true, 90, 5, 2},
      {{0, 5 << 16, 0, 2 << 16}, false, 90, 5, 2},
      {{5 << 16, 0, 2 << 16, 0}, false, 0, 5, 2},
      // Slanted: the direction's angle, the spacing across it, the offset doubled and negative.
      {{4 << 16, 4 << 16, 1 << 16, 1 << 16}, true, 45, 4 * std::sqrt(0.5), -2 * std::sqrt(0.5)},
      {{-4 << 16, 4 << 16, 0, 0}, false, 135, 4 * std::sqrt(0.5), 0},
  };
  for (const Case& c : cases) {
    const HatchLines lines = ReadHatchVector(c.stored, c.modeSet);
    EXPECT_NEAR(Degrees(lines.angle), c.angle, 0.01) << c.angle << " " << c.modeSet;
    EXPECT_NEAR(Degrees(lines.spacing), c.spacing, 0.001) << c.angle << " " << c.modeSet;
    EXPECT_NEAR(Degrees(lines.offset), c.offset, 0.001) << c.angle << " " << c.modeSet;
  }
}

std::vector<uint8_t> StoredGradient(int16_t type, int16_t variant, const int16_t pos[4]) {
  std::vector<uint8_t> d(kGradientDataSize, 0);
  const uint16_t start[3] = {65535, 0, 0}, end[3] = {0, 0, 65535};
  for (int i = 0; i < 3; ++i) {
    lm::StoreLE16(d.data() + 2 + 2 * i, start[i]);
    lm::StoreLE16(d.data() + 48 + 2 * i, end[i]);
  }
  lm::StoreLE16(d.data() + 92, uint16_t(type));
  lm::StoreLE16(d.data() + 98, uint16_t(variant));
  for (int i = 0; i < 4; ++i) lm::StoreLE16(d.data() + 104 + 2 * i, uint16_t(pos[i]));
  return d;
}

TEST(FillRecords, GradientKindsTakeTheirPlacementAndStops) {
  fixtures::EngineHost host;
  const int16_t anywhere[4] = {7, 30, 12, 90};  // posA, posB, posC, posD
  struct Case {
    int16_t type, variant;
    int32_t kind;
    double g[4];
    bool startFirst;
    size_t stops;
  } const cases[] = {
      // Type 3 is centred to the right whatever its stored positions.
      {3, 1, 2, {0.5, 0.5, 0.5, 1.0}, true, 2},
      {2, 1, 2, {0.5, 0.5, 0.0, 0.5}, true, 2},
      // Other styles: placement from the positions, the end colour first.
      {6, 1, 5, {0.9 + 0.0007, 0.12 + 0.003, 0.9, 0.12}, true, 2},
      {0, 1, 0, {0.9 + 0.0007, 0.12 + 0.003, 0.9, 0.12}, false, 2},
      {0, 2, 0, {0.9 + 0.0007, 0.12 + 0.003, 0.9, 0.12}, true, 3},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> stored = StoredGradient(c.type, c.variant, anywhere);
    const std::vector<uint8_t> data = GradientInkOfStored(stored.data(), true);
    EXPECT_EQ(data.size(), c.stops == 3 ? 1088u : 1028u) << c.type;
    const auto ink = lm::ReadGradientInk(data.data(), data.size());
    ASSERT_TRUE(ink.has_value()) << c.type;
    EXPECT_EQ(ink->header.kind, c.kind) << c.type;
    const lm::Fixed g[4] = {ink->header.startPoint.v, ink->header.startPoint.h, ink->header.endPoint.v,
                            ink->header.endPoint.h};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(g[i] / 65536.0, c.g[i], 0.0001) << c.type << " " << i;
    ASSERT_EQ(ink->stops.size(), c.stops) << c.type;
    // The start colour is red, the end colour blue.
    lm::RGBColor16 rgb{};
    host.host.procs().GetColorRGB(&ink->stops[0].color, &rgb);
    EXPECT_EQ(rgb.red == 65535 && rgb.blue == 0, c.startFirst) << c.type;
    host.host.procs().GetColorRGB(&ink->stops[1].color, &rgb);
    EXPECT_EQ(rgb.blue == 65535 && rgb.red == 0, c.startFirst) << c.type;
    EXPECT_EQ(ink->stops.back().position, 100) << c.type;
    if (c.stops == 3) {
      EXPECT_EQ(ink->stops[1].position, 50);
      EXPECT_EQ(std::memcmp(&ink->stops[0].color, &ink->stops[2].color, sizeof(lm::ColorRecord)), 0);
    }
  }
}

TEST(FillRecords, GradientsWrittenBackReadAsTheSameInk) {
  fixtures::EngineHost host;
  const int16_t bounds[4] = {10, 20, 110, 220};
  const int16_t pos[4] = {7, 30, 12, 90};
  for (int16_t type : {1, 2, 3, 4, 5, 7, 9}) {
    for (int16_t variant : {1, 2}) {
      const std::vector<uint8_t> first = GradientInkOfStored(StoredGradient(type, variant, pos).data(), true);
      uint8_t stored[kGradientDataSize];
      ASSERT_TRUE(StoredGradientOfInk(first.data(), uint32_t(first.size()), bounds, stored));
      EXPECT_EQ(lm::LoadLE16(stored + 92), uint16_t(type)) << type;
      EXPECT_EQ(lm::LoadLE16(stored), 1u);
      EXPECT_EQ(lm::LoadLE16(stored + 46), 1u);
      const std::vector<uint8_t> again = GradientInkOfStored(stored, true);
      EXPECT_EQ(again, first) << type << " " << variant;
    }
  }
  // Ink data that is no gradient writes nothing.
  uint8_t stored[kGradientDataSize];
  const uint8_t junk[16] = {};
  EXPECT_FALSE(StoredGradientOfInk(junk, sizeof junk, bounds, stored));
}

// The lines a hatch draws across a 30 x 20 box at (10, 100): horizontal
// lines 6 apart from 2 below its top, vertical ones 5 apart from 1 right of
// its left, diagonals 45 degrees up to the right; each line crosses the box
// whole, and a dash of 4 on and 2 off cuts it into pieces of 4.
TEST(FillRecords, HatchLinesCrossTheBoxAtTheirAngleSpacingAndOffset) {
  const double box[4] = {10, 100, 30, 130};
  const auto hatch = [](double angle, double spacing, double offset) {
    HatchInkEntry e{};
    e.lines = {lm::DoubleToFixed(angle), lm::DoubleToFixed(spacing), lm::DoubleToFixed(offset)};
    return e;
  };
  std::vector<double> across;
  for (const HatchSegment& s : HatchSegments(hatch(0, 6, 2), box)) {
    EXPECT_NEAR(s.fromV, s.toV, 1e-9);
    EXPECT_LE(std::min(s.fromH, s.toH), 100);
    EXPECT_GE(std::max(s.fromH, s.toH), 130);
    across.push_back(s.fromV);
  }
  EXPECT_EQ(across, (std::vector<double>{12, 18, 24, 30}));
  across.clear();
  for (const HatchSegment& s : HatchSegments(hatch(90, 5, 1), box)) {
    EXPECT_NEAR(s.fromH, s.toH, 1e-9);
    EXPECT_LE(std::min(s.fromV, s.toV), 10);
    EXPECT_GE(std::max(s.fromV, s.toV), 30);
    across.push_back(std::round(s.fromH * 1000) / 1000);
  }
  EXPECT_EQ(across, (std::vector<double>{101, 106, 111, 116, 121, 126}));
  const std::vector<HatchSegment> diagonal = HatchSegments(hatch(45, 4, 0), box);
  ASSERT_GE(diagonal.size(), 2u);
  for (const HatchSegment& s : diagonal) EXPECT_NEAR((s.toV - s.fromV) / (s.toH - s.fromH), -1, 1e-6);
  // Neighbouring diagonals lie 4 apart across them.
  const double gap = std::abs((diagonal[1].fromV + diagonal[1].fromH) - (diagonal[0].fromV + diagonal[0].fromH));
  EXPECT_NEAR(gap / std::sqrt(2.0), 4, 1e-6);
  HatchInkEntry dashed = hatch(0, 6, 2);
  dashed.dashCount = 2;
  dashed.dashes[0] = 4 << 16;
  dashed.dashes[1] = 2 << 16;
  const std::vector<HatchSegment> pieces = HatchSegments(dashed, box);
  ASSERT_GT(pieces.size(), 4u);
  for (const HatchSegment& s : pieces) EXPECT_LE(std::abs(s.toH - s.fromH), 4 + 1e-9);
  EXPECT_NEAR(pieces[1].fromH - pieces[0].fromH, 6, 1e-9);
  // A spacing of nothing draws nothing rather than without end.
  EXPECT_TRUE(HatchSegments(hatch(0, 0, 0), box).empty());
}

}  // namespace
