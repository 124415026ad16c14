// How a pen and a fill map onto a record's two pattern numbers and its one
// pair of colours: patterns the stored table holds keep their number and
// colours, one colour goes to the foreground (pen) or background (fill),
// and when the two need different pairs the fill keeps its own.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_host.h"
#include "export/export_walk.h"
#include "export/record_inks.h"
#include "sdk/byte_order.h"
#include "sdk/fourcc.h"

namespace {

using namespace lm::legacydoc;
using lm::RGBColor16;

constexpr RGBColor16 kBlack{0, 0, 0}, kWhite{65535, 65535, 65535}, kRed{65535, 0, 0}, kBlue{0, 0, 65535},
    kYellow{65535, 65535, 0};

bool Same(const RGBColor16& a, const RGBColor16& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

InkLook Mixed(uint8_t pattern, RGBColor16 fore, RGBColor16 back, int16_t mode = 8) {
  return {InkLook::kMixed, fore, back, pattern, mode};
}

TEST(RecordInks, PenAndFillShareTheRecordsColourPair) {
  struct Case {
    const char* what;
    InkLook pen, fill;
    uint8_t penPattern, fillPattern;
    RGBColor16 fore, back;
    uint8_t mode;
  };
  const Case cases[] = {
      {"plain pen, plain fill", PlainLook(kBlue), PlainLook(kYellow), 1, 20, kBlue, kYellow, 8},
      {"no pen, no fill", {}, {}, 0, 0, kBlack, kWhite, 8},
      {"pen in a patterned fill's foreground", PlainLook(kBlack), Mixed(4, kBlack, kRed), 1, 4, kBlack, kRed, 8},
      {"pen in a patterned fill's background", PlainLook(kRed), Mixed(4, kBlack, kRed), 20, 4, kBlack, kRed, 8},
      {"pen of a third colour drawn in the fill's foreground", PlainLook(kBlue), Mixed(4, kBlack, kRed, 9), 1, 4,
       kBlack, kRed, 9},
      {"patterned pen, no fill", Mixed(7, kBlue, kYellow, 10), {}, 7, 0, kBlue, kYellow, 10},
      {"patterned pen over a plain fill", Mixed(7, kBlue, kRed), PlainLook(kYellow), 7, 20, kBlue, kYellow, 8},
      // A gradient or hatch is its own record; the outline keeps the default background.
      {"plain pen, fill of another kind", PlainLook(kRed), {InkLook::kOther}, 1, 20, kRed, kWhite, 8},
  };
  for (const Case& c : cases) {
    const int16_t rect[4] = {0, 0, 10, 10};
    ObjectRecord r = NewExportRecord(rect, kStoredPolygon, 1);
    ApplyInkLooks(c.pen, c.fill, r);
    EXPECT_EQ(r.penPattern, c.penPattern) << c.what;
    EXPECT_EQ(r.fillPattern, c.fillPattern) << c.what;
    EXPECT_TRUE(Same(r.foreColor, c.fore)) << c.what;
    EXPECT_TRUE(Same(r.backColor, c.back)) << c.what;
    EXPECT_EQ(r.mode, c.mode) << c.what;
  }
}

TEST(RecordInks, HostInksLookAsTheirPatternsAndColours) {
  fixtures::EngineHost host;
  host.host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const auto pattern = [&](const uint8_t rows[8], RGBColor16 fore, RGBColor16 back, int16_t mode) {
    uint8_t data[sizeof(lm::PatternInk)] = {};
    std::memcpy(data, rows, 8);
    const uint16_t words[] = {fore.red,       fore.green, fore.blue, back.red, back.green, back.blue,
                              uint16_t(mode), 8,          8,         1,        1};
    for (size_t i = 0; i < std::size(words); ++i) lm::StoreLE16(data + 8 + 2 * i, words[i]);
    return host.host.procs().AddInk(lm::kInkPattern, data, sizeof data, "");
  };
  constexpr uint8_t kHalf[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  constexpr uint8_t kOnes[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  constexpr uint8_t kZeros[8] = {};
  // A quarter of the bits set, in no pattern of the stored table: the mean colour.
  constexpr uint8_t kOdd[8] = {0x11, 0x11, 0x44, 0x00, 0x11, 0xFF, 0x00, 0x00};

  const InkLook half = LookOfInk(pattern(kHalf, kBlack, kRed, 8));
  EXPECT_EQ(half.kind, InkLook::kMixed);
  EXPECT_EQ(half.pattern, 4);
  EXPECT_TRUE(Same(half.fore, kBlack) && Same(half.back, kRed));

  const InkLook ones = LookOfInk(pattern(kOnes, kBlue, kRed, 8));
  EXPECT_EQ(ones.kind, InkLook::kPlain);
  EXPECT_TRUE(Same(ones.fore, kBlue));
  const InkLook zeros = LookOfInk(pattern(kZeros, kBlue, kRed, 8));
  EXPECT_EQ(zeros.kind, InkLook::kPlain);
  EXPECT_TRUE(Same(zeros.fore, kRed));
  // Another transfer mode paints the same bits otherwise: the pattern is kept.
  const InkLook onesOr = LookOfInk(pattern(kOnes, kBlue, kRed, 9));
  EXPECT_EQ(onesOr.kind, InkLook::kMixed);
  EXPECT_EQ(onesOr.pattern, 1);
  EXPECT_EQ(onesOr.mode, 9);

  const InkLook odd = LookOfInk(pattern(kOdd, kWhite, kBlack, 8));
  EXPECT_EQ(odd.kind, InkLook::kPlain);
  EXPECT_TRUE(Same(odd.fore, RGBColor16{16383, 16383, 16383}));

  const lm::ColorRecord green{0, {}, 65535, {0, 65535, 0, 0}, lm::FourCC("rgb ")};
  const InkLook solid = LookOfInk(host.host.procs().AddInk(lm::kInkSolid, &green, sizeof green, ""));
  EXPECT_EQ(solid.kind, InkLook::kPlain);
  EXPECT_TRUE(Same(solid.fore, RGBColor16{0, 65535, 0}));
  EXPECT_EQ(LookOfInk(lm::kNoInk).kind, InkLook::kNone);
}

}  // namespace
