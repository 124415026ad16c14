#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "swf_bytes.h"
#include "swfkit/shapes.h"

namespace lm::swf {
namespace {

using testing::Bytes;
using testing::Written;

struct ShapesCase {
  std::string name;
  std::function<void(SwfBitWriter&)> write;
  Bytes expected;
};

// Records as a shape writes them: packed back to back, padded at the end.
std::function<void(SwfBitWriter&)> Record(std::function<SwfShapeRecord*()> make) {
  return [make](SwfBitWriter& w) {
    SwfShapeRecord* record = make();
    record->Write(w);
    w.Flush();
    delete record;
  };
}

TEST(SwfShapeRecords, ChooseTheirFormAndMinimalWidths) {
  const ShapesCase cases[] = {
      {"move to (0, 0)",
       Record([] { return new SwfStyleChangeRecord(0, 0, 0, 0, 1, 0, 0, 0, 0, 0, nullptr, nullptr); }),
       {0x04, 0x20}},
      {"horizontal (15, 0)", Record([] { return new SwfStraightEdgeRecord(15, 0); }), {0xCC, 0x78}},
      {"vertical (0, -1)", Record([] { return new SwfStraightEdgeRecord(0, -1); }), {0xC1, 0xC0}},
      {"zero edge is vertical", Record([] { return new SwfStraightEdgeRecord(0, 0); }), {0xC1, 0x00}},
      {"general (3, 4) in 4 bits", Record([] { return new SwfStraightEdgeRecord(3, 4); }), {0xCA, 0x68}},
      {"curve of zeros", Record([] { return new SwfCurvedEdgeRecord(0, 0, 0, 0); }), {0x80, 0x00}},
      {"end", Record([] { return new SwfEndShapeRecord; }), {0x00}},
      {"glyph outline",
       [](SwfBitWriter& w) {
         SwfShape glyph;
         glyph.SetFillBits(1);
         glyph.AddRecord(new SwfStyleChangeRecord(0, 0, 0, 1, 1, 0, 0, 1, 0, 0, nullptr, nullptr));
         glyph.AddRecord(new SwfCurvedEdgeRecord(1, 2, 3, -4));
         glyph.AddRecord(new SwfEndShapeRecord);
         glyph.Write(w);
       },
       {0x10, 0x0C, 0x26, 0x21, 0x23, 0xC0, 0x00}},
  };
  for (const ShapesCase& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.name;
}

TEST(SwfShapeRecords, EdgeWidthsGrowWithTheLargestDelta) {
  struct Width {
    int32_t delta;
    uint32_t countField;
  };
  // The count field stores the bit count minus 2; 65535 needs 17 bits.
  for (Width w : {Width{1, 0}, Width{2, 1}, Width{20, 4}, Width{16383, 13}, Width{-65535, 15}}) {
    const Bytes out = Written([&](SwfBitWriter& writer) { SwfStraightEdgeRecord(w.delta, 1).Write(writer); });
    EXPECT_EQ((out[0] >> 2) & 0xF, static_cast<int>(w.countField)) << w.delta;
  }
}

uint32_t AddStyles(SwfDefineShape& shape, uint32_t count) {
  uint32_t last = 0;
  for (uint32_t i = 0; i < count; ++i) last = shape.AddSolidFill(new SwfRgb(1, 2, 3));
  return last;
}

TEST(SwfShapes, StyleArraysCountInOneByteBelow255) {
  struct Count {
    uint32_t styles;
    Bytes prefix;
  };
  for (const Count& c : {Count{254, {0xFE}}, Count{255, {0xFF, 0xFF, 0x00}}, Count{300, {0xFF, 0x2C, 0x01}}}) {
    SetCharacterIdCounter(0);
    SwfDefineShape shape(new SwfRect(0, 0, 0, 0));
    EXPECT_EQ(AddStyles(shape, c.styles), c.styles);
    shape.Finish();
    shape.AddShapeRecord(new SwfEndShapeRecord);
    const Bytes out = Written([&](SwfBitWriter& w) { shape.Write(w); });
    // long header, id, 2-byte rectangle, then the fill style count
    ASSERT_GT(out.size(), 10 + c.prefix.size());
    EXPECT_EQ(Bytes(out.begin() + 10, out.begin() + 10 + static_cast<long>(c.prefix.size())), c.prefix) << c.styles;
    const size_t arrays = c.prefix.size() + c.styles * 4 + 1;
    // index bits: 8 for 254 and 255 styles, 9 for 300
    EXPECT_EQ(out[10 + arrays] >> 4, c.styles < 256 ? 8 : 9) << c.styles;
  }
  SetCharacterIdCounter(0);
}

TEST(SwfShapes, DefineShapeWithFillLineAndSquare) {
  SetCharacterIdCounter(0);
  SwfDefineShape shape(new SwfRect(0, 0, 2000, 2000));
  EXPECT_EQ(shape.AddSolidFill(new SwfRgb(255, 0, 0, 128)), 1u);  // RGB in DefineShape
  EXPECT_EQ(shape.AddLineStyle(20, new SwfRgb(0, 0, 255)), 1u);   // counts apart from fills
  shape.Finish();
  shape.AddShapeRecord(new SwfStyleChangeRecord(0, 1, 1, 0, 1, 20, 20, 0, 1, 1, nullptr, nullptr));
  for (auto [dx, dy] : {std::pair{100, 0}, {0, 100}, {-100, 0}, {0, -100}})
    shape.AddShapeRecord(new SwfStraightEdgeRecord(dx, dy));
  shape.AddShapeRecord(new SwfEndShapeRecord);
  const Bytes out = Written([&](SwfBitWriter& w) { shape.Write(w); });
  // RECT (0, 2000, 0, 2000): 12 bits each
  const Bytes body = {0x01, 0x00,                                // id
                      0x60, 0x00, 0x3E, 0x80, 0x00, 0x3E, 0x80,  // bounds
                      0x01, 0x00, 0xFF, 0x00, 0x00,              // fills
                      0x01, 0x14, 0x00, 0x00, 0x00, 0xFF,        // lines
                      0x11, 0x34, 0xCA, 0x29, 0xEC, 0x32, 0x6C, 0xB2, 0x6C, 0x4E, 0x6C, 0xCE, 0x00};
  ASSERT_LE(body.size(), 62u);
  Bytes expected = {static_cast<uint8_t>(2 << 6 | body.size()), 0x00};
  expected.insert(expected.end(), body.begin(), body.end());
  EXPECT_EQ(out, expected);
  SetCharacterIdCounter(0);
}

TEST(SwfShapes, StyleRecordsWriteTheirTypeAndFields) {
  const ShapesCase cases[] = {
      {"DefineShape3 keeps alpha",
       [](SwfBitWriter& w) {
         SwfDefineShape3 shape(new SwfRect(0, 0, 0, 0));
         shape.AddSolidFill(new SwfRgb(1, 2, 3));
         shape.AddLineStyle(70000, new SwfRgb(4, 5, 6, 7));  // width cut to 16 bits
         shape.Finish();
         shape.AddShapeRecord(new SwfEndShapeRecord);
         shape.Write(w);
       },
       {0x13, 0x08, 0x01, 0x00, 0x08, 0x00, 0x01, 0x00, 0x01, 0x02, 0x03,
        0xFF, 0x01, 0x70, 0x11, 0x04, 0x05, 0x06, 0x07, 0x11, 0x00}},
      {"shape without styles",
       [](SwfBitWriter& w) {
         SwfDefineShape2 shape(new SwfRect(0, 0, 0, 0));
         shape.Finish();
         shape.AddShapeRecord(new SwfEndShapeRecord);
         shape.Write(w);
       },
       {0x88, 0x05, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"repeating bitmap",
       [](SwfBitWriter& w) { SwfBitmapFillStyle(1, 7, new SwfMatrix).Write(w); },
       {0x40, 0x07, 0x00, 0x00}},
      {"clipped bitmap",
       [](SwfBitWriter& w) { SwfBitmapFillStyle(0, 7, new SwfMatrix).Write(w); },
       {0x41, 0x07, 0x00, 0x00}},
      {"linear gradient, ratio cut to 8 bits",
       [](SwfBitWriter& w) {
         auto* gradient = new SwfGradient;
         gradient->AddRecord(new SwfGradientRecord(0, new SwfRgb(0, 0, 0)));
         gradient->AddRecord(new SwfGradientRecord(300, new SwfRgb(9, 9, 9)));
         SwfGradientFillStyle(1, new SwfMatrix, gradient).Write(w);
       },
       {0x10, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x09, 0x09, 0x09}},
      {"radial gradient",
       [](SwfBitWriter& w) { SwfGradientFillStyle(0, new SwfMatrix, new SwfGradient).Write(w); },
       {0x12, 0x00, 0x00}},
  };
  for (const ShapesCase& c : cases) {
    SetCharacterIdCounter(0);
    EXPECT_EQ(Written(c.write), c.expected) << c.name;
  }
  SetCharacterIdCounter(0);
}

TEST(SwfShapes, StylesAfterFinishAreRefusedNotLost) {
  SwfDefineShape shape(new SwfRect(0, 0, 0, 0));
  shape.Finish();
  EXPECT_EQ(shape.AddSolidFill(new SwfRgb(1, 2, 3)), 0u);
  EXPECT_EQ(shape.AddLineStyle(1, new SwfRgb(1, 2, 3)), 0u);
  SetCharacterIdCounter(0);
}

}  // namespace
}  // namespace lm::swf
