#include <gtest/gtest.h>

#include <string>

#include "swf_bytes.h"
#include "swf_fixtures.h"
#include "swfkit/fonts.h"
#include "swfkit/text.h"

namespace lm::swf {
namespace {

using testing::Bits;
using testing::Bytes;
using testing::Frame;
using testing::TagBytes;

// A glyph outline of an exact byte length: its header byte, then filler.
class SizedGlyph : public SwfShape {
 public:
  explicit SizedGlyph(uint32_t bytes) : bytes_(bytes) {}
  void Write(SwfBitWriter& writer) override {
    writer.WriteU8(0x10);
    for (uint32_t i = 1; i < bytes_; ++i) writer.WriteU8(0xAB);
  }

 private:
  uint32_t bytes_;
};

class SwfFontTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCharacterIdCounter(2); }
  void TearDown() override { SetCharacterIdCounter(0); }
};

TEST_F(SwfFontTest, OffsetsCountFromTheTable) {
  SwfDefineFont font;
  SwfDefineFontInfo info("Sans", font.GetCharacterId(), kSwfShiftJis, 0, 1);
  EXPECT_EQ(font.GetCharacterId(), 3);
  EXPECT_EQ(info.GetCharacterId(), 4);
  EXPECT_EQ(NextCharacterId(), 5);
  EXPECT_EQ(Frame(TagBytes(info)).body[0], 3);

  struct Case {
    std::vector<uint32_t> sizes;
    std::vector<uint32_t> offsets;
  };
  for (const Case& c : {Case{{5}, {2}}, Case{{10, 12, 7}, {6, 16, 28}}, Case{{}, {}}}) {
    SwfDefineFont f;
    for (uint32_t size : c.sizes) EXPECT_TRUE(f.AddGlyph(new SizedGlyph(size)));
    const auto frame = Frame(TagBytes(f));
    EXPECT_EQ(frame.code, 10u);
    uint32_t glyphBytes = 0;
    for (uint32_t size : c.sizes) glyphBytes += size;
    ASSERT_EQ(frame.body.size(), 2 + 2 * c.sizes.size() + glyphBytes);
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      EXPECT_EQ(testing::Le16(frame.body, 2 + 2 * i), c.offsets[i]);
      EXPECT_EQ(frame.body[2 + c.offsets[i]], 0x10);  // each offset lands on a glyph's first byte
    }
  }

  SwfDefineFont square;
  square.AddGlyph(testing::TriangleGlyph(100));
  EXPECT_EQ(Frame(TagBytes(square)).body[4], 0x10);  // fill index bits 1, line index bits 0
}

TEST_F(SwfFontTest, AGlyphWhoseOffsetWouldWrapIsRefused) {
  SwfDefineFont font;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(font.AddGlyph(new SizedGlyph(30000)));
  auto* fourth = new SizedGlyph(10);
  EXPECT_FALSE(font.AddGlyph(fourth));  // 8 + 90000 does not fit 16 bits
  delete fourth;                        // a refused glyph stays the caller's
  EXPECT_EQ(font.GlyphCount(), 3u);
  const auto frame = Frame(TagBytes(font));
  EXPECT_EQ(testing::Le16(frame.body, 6), 6u + 60000);
  // The largest offset that still fits: 2n + the earlier glyphs = 65535.
  SwfDefineFont edge;
  EXPECT_TRUE(edge.AddGlyph(new SizedGlyph(65531)));
  EXPECT_TRUE(edge.AddGlyph(new SizedGlyph(1)));
  auto* third = new SizedGlyph(1);
  EXPECT_FALSE(edge.AddGlyph(third));
  delete third;
}

TEST_F(SwfFontTest, InfoFlagsNamesAndCodes) {
  struct Case {
    uint16_t encoding, italic, bold;
    std::vector<uint16_t> codes;
    uint8_t flags;
    Bytes codeBytes;
  };
  for (const Case& c : {Case{kSwfShiftJis, 0, 1, {65, 66}, 0x12, {65, 66}},
                        Case{kSwfUnicode, 1, 0, {0x41}, 0x24, {0x41}}, Case{kSwfAnsi, 1, 1, {}, 0x0E, {}},
                        Case{7, 0, 0, {0x3042, 65}, 0x11, {0x42, 0x30, 65, 0}},  // unknown kind: Shift-JIS
                        Case{kSwfShiftJis, 0, 0, {300}, 0x11, {0x2C, 0x01}}}) {
    SwfDefineFontInfo info("Ab", 9, c.encoding, c.italic, c.bold);
    for (uint16_t code : c.codes) info.AddCode(code);
    const auto frame = Frame(TagBytes(info));
    EXPECT_EQ(frame.code, 13u);
    Bytes expected{9, 0, 2, 'A', 'b', c.flags};
    expected.insert(expected.end(), c.codeBytes.begin(), c.codeBytes.end());
    EXPECT_EQ(frame.body, expected) << c.encoding;
    EXPECT_EQ(Frame(TagBytes(info)).body.size(), 6u);  // the codes were handed over
  }

  struct Name {
    std::string text;
    uint16_t encoding;
    size_t kept;
  };
  const std::string jis = std::string(254, 'a') + "\x82\xA0" + "z";  // a pair across byte 255
  const std::string utf8 = std::string(253, 'a') + "\xE3\x81\x82";
  for (const Name& n : {Name{std::string(255, 'n'), kSwfAnsi, 255}, Name{std::string(300, 'n'), kSwfAnsi, 255},
                        Name{jis, kSwfShiftJis, 254}, Name{utf8, kSwfUnicode, 253}, Name{jis, kSwfAnsi, 255}}) {
    SwfDefineFontInfo info(n.text, 1, n.encoding, 0, 0);
    const auto frame = Frame(TagBytes(info));
    EXPECT_EQ(frame.body[2], n.kept);
    EXPECT_EQ(std::string(frame.body.begin() + 3, frame.body.begin() + 3 + static_cast<long>(n.kept)),
              n.text.substr(0, n.kept));
  }
}

TEST_F(SwfFontTest, KerningCodesFollowTheRecordsWidth) {
  SwfKerningRecord narrow(65, 86, -40);
  EXPECT_EQ(testing::Written([&](SwfBitWriter& w) { narrow.Write(w); }), (Bytes{65, 86, 0xD8, 0xFF}));
  narrow.SetWideCodes(5);
  EXPECT_EQ(testing::Written([&](SwfBitWriter& w) { narrow.Write(w); }), (Bytes{65, 0, 86, 0, 0xD8, 0xFF}));
  SwfDefineFont2 font("F", kSwfAnsi, 0, 0);
  EXPECT_EQ(font.GetGlyphBits(), 0u);
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(font.AddGlyph(testing::TriangleGlyph(100), 65, 500, nullptr), i + 1);
  EXPECT_EQ(font.GetGlyphBits(), 3u);  // index 4
}

class SwfTextTest : public SwfFontTest {};

TEST_F(SwfTextTest, RecordsAndBitCounts) {
  SwfDefineText2 empty(new SwfRect(0, 0, 0, 0), new SwfMatrix);
  auto frame = Frame(TagBytes(empty));
  EXPECT_EQ(frame.code, 33u);
  EXPECT_EQ(frame.body.size(), 2u + 2 + 1 + 3);
  EXPECT_EQ(Bytes(frame.body.end() - 3, frame.body.end()), (Bytes{0, 0, 0}));

  SwfGlyphEntries glyphs;
  glyphs.AddGlyph(3, 200);
  glyphs.AddGlyph(12, 180);
  EXPECT_EQ(glyphs.GetGlyphBits(), 5u);
  EXPECT_EQ(glyphs.GetAdvanceBits(), 9u);
  EXPECT_EQ(SwfGlyphEntries().GetGlyphBits(), 0u);

  struct Style {
    SwfTextRecord* record;
    bool alpha;
    Bytes bytes;
  };
  for (const Style& s :
       {Style{new SwfTextRecord(1, 0, 0, 0, 2, 240, nullptr, 0, 0), true, {0x88, 0x02, 0x00, 0xF0, 0x00}},
        Style{new SwfTextRecord(0, 1, 0, 0, 0, 0, new SwfRgb(1, 2, 3), 0, 0), true, {0x84, 1, 2, 3, 255}},
        Style{new SwfTextRecord(0, 1, 0, 0, 0, 0, new SwfRgb(1, 2, 3, 4), 0, 0), false, {0x84, 1, 2, 3}},
        Style{new SwfTextRecord(0, 0, 1, 1, 0, 0, nullptr, -20, 300), true, {0x83, 0xEC, 0xFF, 0x2C, 0x01}}}) {
    EXPECT_EQ(testing::Written([&](SwfBitWriter& w) { s.record->Write(w, 0, 0, s.alpha); }), s.bytes);
    delete s.record;
  }
}

TEST_F(SwfTextTest, GlyphRecordsArePackedBitByBit) {
  for (bool two : {false, true}) {
    SwfDefineTextBase* text = two ? static_cast<SwfDefineTextBase*>(new SwfDefineText2(nullptr, nullptr))
                                  : new SwfDefineText(nullptr, nullptr);
    text->AddTextRecord(new SwfTextRecord(1, 1, 0, 0, 2, 240, new SwfRgb(9, 8, 7), 0, 0));
    auto* a = new SwfGlyphEntries;
    a->AddGlyph(1, 10);
    auto* b = new SwfGlyphEntries;
    b->AddGlyph(2, 20);
    text->AddTextRecord(a);
    text->AddTextRecord(b);
    const auto frame = Frame(TagBytes(*text));
    EXPECT_EQ(frame.code, two ? 33u : 11u);
    // id 2, empty rect 2, identity matrix 1, then the counts 3 and 6.
    const Bytes tail(frame.body.begin() + 5, frame.body.end());
    Bytes expected{3, 6, 0x8C, 2, 0, 9, 8, 7};
    if (two) expected.push_back(255);
    expected.insert(expected.end(), {0xF0, 0x00});
    const Bytes packed = Bits("0 0000001 001 001010  0 0000001 010 010100");
    expected.insert(expected.end(), packed.begin(), packed.end());
    expected.push_back(0);
    EXPECT_EQ(tail, expected) << two;
    delete text;
  }
}

TEST_F(SwfTextTest, AStyleRecordAfterGlyphsStartsOnTheNextByte) {
  SwfDefineText2 text(nullptr, nullptr);
  auto* glyphs = new SwfGlyphEntries;
  glyphs->AddGlyph(1, 10);
  text.AddTextRecord(glyphs);
  text.AddTextRecord(new SwfTextRecord(0, 0, 0, 1, 0, 0, nullptr, 0, 300));
  const auto frame = Frame(TagBytes(text));
  Bytes expected{2, 5};
  const Bytes packed = Bits("0 0000001 01 01010");  // 15 bits, then the byte is completed
  expected.insert(expected.end(), packed.begin(), packed.end());
  expected.insert(expected.end(), {0x82, 0x2C, 0x01, 0});
  EXPECT_EQ(Bytes(frame.body.begin() + 5, frame.body.end()), expected);
}

TEST_F(SwfTextTest, AGlyphRecordHoldsAtMost127Entries) {
  SwfGlyphEntries glyphs;
  for (int i = 0; i < 127; ++i) EXPECT_TRUE(glyphs.AddGlyph(static_cast<uint16_t>(i), 100));
  EXPECT_FALSE(glyphs.AddGlyph(127, 100));
  EXPECT_EQ(glyphs.Count(), 127u);
  const Bytes out = testing::Written([&](SwfBitWriter& w) { glyphs.Write(w, 8, 8, true); });
  EXPECT_EQ(out[0], 127);
}

TEST_F(SwfTextTest, EditTextWritesOnlyTheFieldsItsFlagsName) {
  SwfEditTextFields fields{.hasFont = 1,
                           .hasMaxLength = 1,
                           .hasTextColour = 1,
                           .multiline = 1,
                           .hasText = 1,
                           .border = 1,
                           .hasLayout = 1,
                           .fontId = 4,
                           .fontHeight = 240,
                           .maxLength = 20,
                           .align = 2,
                           .leftMargin = 1,
                           .rightMargin = 2,
                           .indent = 3,
                           .leading = 4};
  SwfDefineEditText edit(new SwfRect(0, 0, 0, 0), fields, new SwfRgb(1, 2, 3), new SwfString("v"), new SwfString("hi"));
  const auto frame = Frame(TagBytes(edit));
  EXPECT_EQ(frame.code, 37u);
  const Bytes tail(frame.body.begin() + 4, frame.body.end());
  EXPECT_EQ(tail,
            (Bytes{0xA7, 0x28, 4, 0, 240, 0, 1, 2, 3, 255, 20, 0, 2, 1, 0, 2, 0, 3, 0, 4, 0, 'v', 0, 'h', 'i', 0}));
}

}  // namespace
}  // namespace lm::swf
