#include "objects/patterns.h"

#include <algorithm>
#include <cstring>

#include "sdk/byte_order.h"
#include "v3/document_reader.h"

namespace lm::legacydoc {
namespace {

// An 8 x 8 ordered-dither matrix: the tints grow one dot at a time and stay
// evenly spread.
constexpr uint8_t kDither[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                   {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                   {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                   {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

constexpr Pattern8 Tint(int dots) {
  Pattern8 p{};
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column)
      if (kDither[row][column] < dots) p[size_t(row)] |= uint8_t(0x80 >> column);
  return p;
}

struct Tables {
  uint8_t palette[kPaletteTableSize];
  uint8_t small[kSmallTableSize];
  uint8_t patterns[kDocumentPatternsSize];
  uint8_t tints[kTintPatternsSize];
};

constexpr uint16_t kSmallColors[16][3] = {
    {0xFFFF, 0xFFFF, 0xFFFF}, {0xFC00, 0xF37D, 0x0525}, {0xFFFF, 0x648A, 0x028C}, {0xDD68, 0x08C2, 0x06A2},
    {0xF2D7, 0x0856, 0x84EC}, {0x46E3, 0x0000, 0xA53E}, {0x0000, 0x0000, 0xD400}, {0x0241, 0xAB54, 0xEAFF},
    {0x1F21, 0xB793, 0x1431}, {0x0000, 0x64AF, 0x11B0}, {0x5600, 0x2C9D, 0x0524}, {0x90D7, 0x7160, 0x3A34},
    {0xC000, 0xC000, 0xC000}, {0x8000, 0x8000, 0x8000}, {0x4000, 0x4000, 0x4000}, {0x0000, 0x0000, 0x0000}};

constexpr uint64_t kFirstPatterns[8] = {0xFFFFFFFFFFFFFFFF, 0xDDFF77FFDDFF77FF, 0xDD77DD77DD77DD77, 0xAA55AA55AA55AA55,
                                        0x55FF55FF55FF55FF, 0xB130031BD8C00C8D, 0x8010022001084004, 0x0102040810204080};

constexpr void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

constexpr Tables MakeTables() {
  Tables t{};
  // The colour cube over six levels, red slowest; then ramps of red, green,
  // blue and grey over the levels the cube leaves out; black last.
  constexpr uint16_t kCube[6] = {0xFFFF, 0xCCCC, 0x9999, 0x6666, 0x3333, 0x0000};
  constexpr uint16_t kRamp[10] = {0xEEEE, 0xDDDD, 0xBBBB, 0xAAAA, 0x8888, 0x7777, 0x5555, 0x4444, 0x2222, 0x1111};
  constexpr uint16_t kGreys[10] = {0xEEEE, 0xDDDD, 0xCCCC, 0xBBBB, 0xAAAA, 0x8888, 0x7777, 0x5555, 0x4444, 0x2222};
  int n = 0;
  auto entry = [&t](int index, uint16_t r, uint16_t g, uint16_t b) {
    Put16(t.palette + index * 6, r);
    Put16(t.palette + index * 6 + 2, g);
    Put16(t.palette + index * 6 + 4, b);
  };
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        if (n < 215) entry(n++, kCube[r], kCube[g], kCube[b]);
  for (int i = 0; i < 10; ++i) entry(215 + i, kRamp[i], 0, 0);
  for (int i = 0; i < 10; ++i) entry(225 + i, 0, kRamp[i], 0);
  for (int i = 0; i < 10; ++i) entry(235 + i, 0, 0, kRamp[i]);
  for (int i = 0; i < 10; ++i) entry(245 + i, kGreys[i], kGreys[i], kGreys[i]);
  entry(255, 0, 0, 0);
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) Put16(t.small + i * 6 + c * 2, kSmallColors[i][c]);
  Put16(t.patterns, 120);
  for (int i = 0; i < 120; ++i) {
    Pattern8 p{};
    if (i < 8) {
      for (int row = 0; row < 8; ++row) p[size_t(row)] = uint8_t(kFirstPatterns[i] >> (56 - 8 * row));
    } else if (i != 19) {
      p = Tint(64 - (i - 8) * 64 / 112);
    }  // pattern 20, the exported records' fill, is the plain background
    for (int row = 0; row < 8; ++row) t.patterns[2 + i * 8 + row] = p[size_t(row)];
  }
  Put16(t.tints, 65);
  for (int i = 0; i < 65; ++i) {
    const Pattern8 p = Tint(i);
    for (int row = 0; row < 8; ++row) t.tints[2 + i * 8 + row] = p[size_t(row)];
  }
  return t;
}

constexpr Tables kTables = MakeTables();

bool AllBits(const Pattern8& p, uint8_t value) {
  return std::all_of(p.begin(), p.end(), [value](uint8_t b) { return b == value; });
}

constexpr CMYKColor16 kWhite{0, 0, 0, 0};
constexpr CMYKColor16 kBlack{0, 0, 0, 65535};

}  // namespace

const uint8_t* PaletteTable() { return kTables.palette; }
const uint8_t* SmallColorTable() { return kTables.small; }
const uint8_t* DocumentPatterns() { return kTables.patterns; }
const uint8_t* TintPatterns() { return kTables.tints; }

int16_t TintPatternIndex(int32_t number) {
  const int16_t scaled = int16_t(int16_t(int16_t(number) * 65) - 9945);
  return std::min<int16_t>(int16_t(scaled / 100 + 1), 65);
}

Pattern8 PatternOf(DocumentReader& reader, int32_t number, bool* bad) {
  Pattern8 p{};
  const uint8_t* bytes = nullptr;
  if (number >= 154 && number <= 255) {
    bytes = TintPatterns() + 2 + (TintPatternIndex(number) - 1) * 8;
  } else if (number >= 1 && number <= reader.PatternCount()) {
    bytes = reader.PatternAt(number);
  }
  if (bytes == nullptr) {
    if (bad != nullptr) *bad = true;
    bytes = TintPatterns() + 2;
  }
  std::memcpy(p.data(), bytes, p.size());
  return p;
}

PatternColor ReducePattern(Pattern8& p, uint8_t mode, CMYKColor16& fore, CMYKColor16& back) {
  const auto invert = [&p] {
    for (uint8_t& b : p) b = uint8_t(~b);
  };
  switch (mode) {
    case 9: back = kWhite; break;
    case 10:
      fore = kBlack;
      back = kWhite;
      break;
    case 11:
      fore = back;
      back = kWhite;
      break;
    case 12:
      invert();
      if (AllBits(p, 0xFF)) back = fore;
      if (AllBits(p, 0x00)) fore = back;
      break;
    case 13:
    case 14:
    case 15: invert(); return ReducePattern(p, uint8_t(mode - 4), fore, back);
    default: break;
  }
  if (AllBits(p, 0x00)) return PatternColor::kBackground;
  if (AllBits(p, 0xFF)) return PatternColor::kForeground;
  return PatternColor::kMixed;
}

}  // namespace lm::legacydoc
