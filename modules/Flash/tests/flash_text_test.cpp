// Characters as glyphs of the movie's fonts: which characters share a font
// and a glyph, the depths their texts take, and what the flushed text
// records say (read back from the written bytes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "flash_paths.h"
#include "flash_text.h"
#include "swfkit/bit_writer.h"
#include "swfkit/movie.h"
#include "swfkit/shape_records.h"
#include "swfkit/tag.h"

namespace {

using namespace lm::flash;

class BitReader {
 public:
  BitReader(const std::vector<uint8_t>& b, size_t at) : b_(b), at_(at) {}
  uint32_t Bits(uint32_t n) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < n; ++i) {
      v = v << 1 | ((b_.at(at_) >> (7 - bit_)) & 1);
      if (++bit_ == 8) bit_ = 0, ++at_;
    }
    return v;
  }
  int32_t Signed(uint32_t n) {
    const uint32_t v = Bits(n);
    return n > 0 && (v >> (n - 1)) != 0 ? int32_t(v) - int32_t(1u << n) : int32_t(v);
  }
  void Align() {
    if (bit_ != 0) bit_ = 0, ++at_;
  }
  uint32_t U8() { return Align(), b_.at(at_++); }
  uint32_t U16() { return U8() | U8() << 8; }
  int32_t S16() { return int16_t(U16()); }

 private:
  const std::vector<uint8_t>& b_;
  size_t at_;
  uint32_t bit_ = 0;
};

struct Record {
  uint32_t font, height, colour;
  int32_t x, y;
  uint32_t glyph;
};
struct Text {
  uint32_t id = 0;
  int32_t tx = 0, ty = 0;
  std::vector<Record> records;
};
struct Written {
  std::vector<uint32_t> codes;  // tag codes in order
  std::vector<uint32_t> fontGlyphs;
  std::vector<Text> texts;
  std::vector<std::pair<uint32_t, uint32_t>> placed;  // depth, character
};

Written Read(lm::swf::SwfMovie& movie) {
  Written out;
  for (uint32_t i = 0; i < movie.TagCount(); ++i) {
    lm::swf::SwfBitWriter writer;
    movie.TagAt(i)->Write(writer);
    std::vector<uint8_t> b(writer.TotalLength());
    EXPECT_TRUE(writer.CopyTo(b.data()));
    const uint32_t code = (b[0] | b[1] << 8) >> 6;
    const size_t body = (b[0] & 0x3F) == 0x3F ? 6 : 2;
    out.codes.push_back(code);
    BitReader r(b, body);
    if (code == 10) {
      r.U16();
      out.fontGlyphs.push_back(r.U16() / 2);  // the first offset is the table's size
    } else if (code == 26) {
      const uint32_t flags = r.U8();
      const uint32_t depth = r.U16();
      out.placed.emplace_back(depth, (flags & 0x02) != 0 ? r.U16() : 0);
    } else if (code == 33) {
      Text t;
      t.id = r.U16();
      const uint32_t n = r.Bits(5);
      for (int k = 0; k < 4; ++k) r.Bits(n);
      r.Align();
      if (r.Bits(1) != 0) r.Bits(r.Bits(5) * 2);
      if (r.Bits(1) != 0) r.Bits(r.Bits(5) * 2);
      const uint32_t nt = r.Bits(5);
      t.tx = r.Signed(nt);
      t.ty = r.Signed(nt);
      const uint32_t glyphBits = r.U8(), advanceBits = r.U8();
      for (uint32_t flags = r.U8(); flags != 0; flags = r.U8()) {
        Record rec{};
        if (flags & 0x08) rec.font = r.U16();
        if (flags & 0x04) rec.colour = r.U8() << 16 | r.U8() << 8 | r.U8(), r.U8();
        if (flags & 0x01) rec.x = r.S16();
        if (flags & 0x02) rec.y = r.S16();
        if (flags & 0x08) rec.height = r.U16();
        const uint32_t count = r.U8();
        EXPECT_EQ(count, 1u);
        rec.glyph = r.Bits(glyphBits);
        r.Signed(advanceBits);
        t.records.push_back(rec);
      }
      out.texts.push_back(t);
    }
  }
  return out;
}

FontKey Key(float size, uint32_t font = 3) {
  FontKey key;
  key.fontNumber = font;
  key.sizeClass = FontSizeClass(size);
  key.wholeSize = uint16_t(size);
  key.name = "Serif";
  return key;
}

CharInfo Char(char c, double x, double y, float size) {
  CharInfo info;
  info.code = uint8_t(c);
  info.x = x;
  info.y = y;
  info.size = size;
  info.colour = 0x204080;
  return info;
}

// A square of `side` points, as the host draws a glyph at the origin.
void CaptureSquare(FontTable& table, const CharInfo& info, double side) {
  GlyphOutline* outline = table.NewGlyphOutline(info, info.size);
  ASSERT_NE(outline, nullptr);
  const lm::DoublePoint points[] = {{0, 0}, {side, 0}, {side, -side}, {0, -side}, {0, 0}};
  const int32_t counts[] = {5};
  outline->AddPath(false, points, counts, 1);
}

TEST(FlashText, EachCharacterOfAFontIsOneGlyphAndItsTextsShareADepth) {
  FontTable table;
  ShapeContext shapes;
  lm::swf::SetCharacterIdCounter(0);
  // "aba" of one face and size: two glyphs, three characters at one depth.
  EXPECT_TRUE(table.AddCharacter(Key(12), Char('a', 72, 100, 12), shapes));
  CaptureSquare(table, Char('a', 72, 100, 12), 6);
  EXPECT_TRUE(table.AddCharacter(Key(12), Char('b', 79, 100, 12), shapes));
  EXPECT_FALSE(table.AddCharacter(Key(12), Char('a', 86, 100, 12), shapes));
  EXPECT_EQ(table.FontCount(), 1u);
  EXPECT_EQ(table.GlyphCount(0), 2u);
  // Something placed between them: the next character's text is above it.
  ++shapes.nextDepth;
  EXPECT_FALSE(table.AddCharacter(Key(12), Char('b', 72, 120, 12), shapes));
  // Another face, whole size or size class is another font.
  EXPECT_TRUE(table.AddCharacter(Key(12, 4), Char('a', 72, 140, 12), shapes));
  EXPECT_TRUE(table.AddCharacter(Key(13), Char('a', 72, 160, 13), shapes));
  EXPECT_EQ(table.FontCount(), 3u);

  lm::swf::SwfMovie movie;
  uint32_t leftOut = 0;
  table.Flush(movie, true, &leftOut);
  EXPECT_EQ(leftOut, 0u);
  const Written w = Read(movie);
  EXPECT_EQ(w.fontGlyphs, (std::vector<uint32_t>{2, 1, 1}));
  // Player mode writes no font names.
  EXPECT_EQ(std::count(w.codes.begin(), w.codes.end(), 13u), 0);
  ASSERT_EQ(w.texts.size(), 2u);
  ASSERT_EQ(w.texts[0].records.size(), 3u);
  // Characters stand where they were drawn, from the text's origin.
  EXPECT_EQ(w.texts[0].tx, 72 * 20);
  EXPECT_EQ(w.texts[0].ty, 100 * 20);
  EXPECT_EQ(w.texts[0].records[1].x, 7 * 20);
  EXPECT_EQ(w.texts[0].records[2].x, 14 * 20);
  EXPECT_EQ(w.texts[0].records[2].glyph, 0u);
  EXPECT_EQ(w.texts[0].records[1].glyph, 1u);
  EXPECT_EQ(w.texts[0].records[0].colour, 0x204080u);
  EXPECT_EQ(w.texts[1].records.size(), 3u);
  EXPECT_EQ(w.texts[1].ty, 120 * 20);
  EXPECT_EQ(w.texts[1].records[1].y, 20 * 20);
  EXPECT_EQ(w.placed, (std::vector<std::pair<uint32_t, uint32_t>>{{1, w.texts[0].id}, {3, w.texts[1].id}}));
  EXPECT_EQ(shapes.nextDepth, 4);
  EXPECT_FALSE(table.HasRuns());
}

TEST(FlashText, EachTextIsDrawnAtItsOwnSize) {
  struct Case {
    bool playerMode;
    float first, second;
    uint32_t firstHeight, secondHeight;
  };
  // 12 and 12.5 points share the glyph captured at 12 (1024 units to 240
  // twips) and are drawn at 240 and 250 twips; a 60-point glyph in player
  // mode keeps its twips (1200 units), so 1024 draws it at its size.
  const Case cases[] = {{false, 12.0f, 12.5f, 240, 250},
                        {true, 12.0f, 12.5f, 240, 250},
                        {true, 60.0f, 60.5f, 1024, 1033},
                        {false, 60.0f, 60.5f, 1200, 1210}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + (c.playerMode ? 1000 : 0));
    FontTable table;
    ShapeContext shapes;
    EXPECT_TRUE(table.AddCharacter(Key(c.first), Char('x', 0, 50, c.first), shapes));
    CaptureSquare(table, Char('x', 0, 50, c.first), 5);
    EXPECT_FALSE(table.AddCharacter(Key(c.second), Char('x', 10, 50, c.second), shapes));
    lm::swf::SwfMovie movie;
    table.Flush(movie, c.playerMode, nullptr);
    const Written w = Read(movie);
    ASSERT_EQ(w.texts.size(), 1u);
    ASSERT_EQ(w.texts[0].records.size(), 2u);
    EXPECT_EQ(w.texts[0].records[0].height, c.firstHeight);
    EXPECT_EQ(w.texts[0].records[1].height, c.secondHeight);
    EXPECT_EQ(std::count(w.codes.begin(), w.codes.end(), 13u), c.playerMode ? 0 : 1);
  }
}

TEST(FlashText, AWrittenFontTakesNoMoreGlyphsAndAShadowTakesTheDepthBelow) {
  FontTable table;
  ShapeContext shapes;
  EXPECT_TRUE(table.AddCharacter(Key(12), Char('a', 0, 20, 12), shapes));
  lm::swf::SwfMovie movie;
  table.Flush(movie, true, nullptr);
  // A flush with nothing new writes nothing.
  const uint32_t tags = movie.TagCount();
  table.Flush(movie, true, nullptr);
  EXPECT_EQ(movie.TagCount(), tags);
  // The written glyph is reused; a new character opens a second font.
  EXPECT_FALSE(table.AddCharacter(Key(12), Char('a', 0, 40, 12), shapes));
  EXPECT_TRUE(table.AddCharacter(Key(12), Char('b', 8, 40, 12), shapes));
  EXPECT_EQ(table.FontCount(), 2u);
  CharInfo shadowed = Char('c', 0, 60, 30);
  shadowed.decoration = kDecorationShadow;
  EXPECT_TRUE(table.AddCharacter(Key(30), shadowed, shapes));
  lm::swf::SwfMovie second;
  table.Flush(second, true, nullptr);
  const Written w = Read(second);
  EXPECT_EQ(w.fontGlyphs, (std::vector<uint32_t>{1, 1}));
  ASSERT_EQ(w.texts.size(), 3u);
  ASSERT_EQ(w.texts[0].records.size(), 2u);
  // 'a' from the first font, 'b' from the second.
  EXPECT_NE(w.texts[0].records[0].font, w.texts[0].records[1].font);
  // The shadow: grey, 30 twips (600 / 25 + 6) down and right, one depth below.
  const Text& text = w.texts[1];
  const Text& shadow = w.texts[2];
  EXPECT_EQ(shadow.records.at(0).colour, 0xA0A0A0u);
  EXPECT_EQ(shadow.records.at(0).x - text.records.at(0).x, 30);
  EXPECT_EQ(shadow.records.at(0).y - text.records.at(0).y, 30);
  ASSERT_EQ(w.placed.size(), 3u);
  EXPECT_EQ(w.placed[2].first + 1, w.placed[1].first);
  EXPECT_NE(w.placed[2].first, w.placed[0].first);
}

TEST(FlashText, GlyphOutlinesAreInUnitsOfTheirCapturedSize) {
  // A 5-point square captured at 10 points: 100 twips of 200 to the em are
  // 512 units; in player mode a 60-point capture keeps its twips.
  EXPECT_DOUBLE_EQ(GlyphOutline::UnitsPerTwip(10.0f, false) * 100, 512.0);
  EXPECT_DOUBLE_EQ(GlyphOutline::UnitsPerTwip(60.0f, true), 1.0);
  EXPECT_DOUBLE_EQ(GlyphOutline::UnitsPerTwip(60.0f, false), 1024.0 / 1200.0);
  GlyphOutline outline(10.0f);
  const lm::DoublePoint points[] = {{0, 0}, {5, 0}, {5, -5}, {0, -5}};
  const int32_t counts[] = {4};
  outline.AddPath(false, points, counts, 1);
  std::unique_ptr<lm::swf::SwfShape> shape(outline.ToShape(false));
  lm::swf::SwfBitWriter writer;
  shape->Write(writer);
  writer.Flush();
  std::vector<uint8_t> b(writer.TotalLength());
  ASSERT_TRUE(writer.CopyTo(b.data()));
  // Fill bits 1, line bits 0; a move to (0, 0), then edges summing to zero
  // around a 512-unit square: the contour closes where it began.
  BitReader r(b, 0);
  EXPECT_EQ(r.Bits(4), 1u);
  EXPECT_EQ(r.Bits(4), 0u);
  int32_t x = 0, y = 0, edges = 0, minY = 0, maxX = 0;
  for (;;) {
    if (r.Bits(1) == 0) {
      const uint32_t flags = r.Bits(5);
      if (flags == 0) break;
      ASSERT_EQ(flags, 0x05u);  // fill style 1 and a move
      const uint32_t n = r.Bits(5);
      x = r.Signed(n), y = r.Signed(n);
      r.Bits(1);
      continue;
    }
    ASSERT_EQ(r.Bits(1), 1u);  // straight
    const uint32_t n = r.Bits(4) + 2;
    int32_t dx = 0, dy = 0;
    if (r.Bits(1) != 0) {
      dx = r.Signed(n), dy = r.Signed(n);
    } else if (r.Bits(1) != 0) {
      dy = r.Signed(n);
    } else {
      dx = r.Signed(n);
    }
    x += dx, y += dy, ++edges;
    minY = std::min(minY, y), maxX = std::max(maxX, x);
  }
  EXPECT_EQ(edges, 4);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(maxX, 512);
  EXPECT_EQ(minY, -512);
}

TEST(FlashText, SizeClassesAndWholeRunCodes) {
  const std::pair<float, uint32_t> classes[] = {{6.0f, 0},  {6.01f, 1}, {10.0f, 1},  {10.01f, 2},
                                                {20.0f, 2}, {40.0f, 3}, {40.01f, 4}, {200.0f, 4}};
  for (const auto& [size, sizeClass] : classes) EXPECT_EQ(FontSizeClass(size), sizeClass) << size;
  FontTable table;
  EXPECT_EQ(table.WholeRunCode("\x82\xA0\x82\xA2"), 0xE000);
  EXPECT_EQ(table.WholeRunCode("\x82\xA4"), 0xE001);
  EXPECT_EQ(table.WholeRunCode("\x82\xA0\x82\xA2"), 0xE000);
}

// Short calls from a pen that stays put land one after another; a moved pen,
// a longer call or text outside a dimension object is placed at the pen.
TEST(FlashText, ADimensionsShortCallsAddUpTheirWidths) {
  struct Call {
    bool active;
    int32_t count;
    int32_t penH, penV;
    lm::Fixed width, shift;
  };
  const Call calls[] = {
      {true, 1, 100, 50, 7, 0},  {true, 2, 100, 50, 12, 7}, {true, 1, 100, 50, 5, 19},  // the pen stays
      {true, 3, 100, 50, 30, 0},                                                        // a long call
      {true, 1, 100, 50, 4, 24},                                                        // counting goes on
      {true, 1, 140, 50, 6, 0},  {true, 1, 140, 50, 6, 6},                              // the owner moved it
      {true, 1, 140, 60, 6, 0},                                                         // down a line
      {false, 1, 140, 60, 6, 0},                                                        // another object
  };
  DimensionTextOffset offset;
  int line = 0;
  for (const Call& call : calls) {
    ++line;
    if (call.active) {
      if (line == 1) offset.Begin();
    } else {
      offset.End();
    }
    ASSERT_EQ(offset.Places(call.count), call.active && call.count < 3) << line;
    if (!offset.Places(call.count)) continue;
    EXPECT_EQ(offset.ShiftAt(lm::FixedPoint{call.penV, call.penH}), call.shift) << line;
    offset.Add(call.width);
  }
  offset.Begin();
  EXPECT_EQ(offset.ShiftAt(lm::FixedPoint{50, 100}), 0) << "a new object starts again";
}

}  // namespace
