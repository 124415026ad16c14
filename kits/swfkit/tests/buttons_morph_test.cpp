#include <gtest/gtest.h>

#include "swf_bytes.h"
#include "swfkit/buttons.h"
#include "swfkit/morph_shapes.h"

namespace lm::swf {
namespace {

using testing::Bytes;
using testing::Frame;
using testing::TagBytes;

SwfCxformWithAlpha* NoTerms() { return new SwfCxformWithAlpha(0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }

SwfButtonCondAction* CondAction(uint16_t condition) {
  auto* action = new SwfButtonCondAction;
  action->SetCondition(condition);
  action->AddAction(new SwfActionNextFrame);
  return action;
}

class SwfButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCharacterIdCounter(0); }
  void TearDown() override { SetCharacterIdCounter(0); }
};

TEST_F(SwfButtonTest, RecordsNameTheirStates) {
  struct Case {
    uint8_t hit, down, over, up;
    uint8_t first;
  };
  for (Case c : {Case{0, 0, 0, 1, 0x01}, Case{1, 0, 0, 0, 0x08}, Case{0, 1, 0, 0, 0x04}, Case{0, 0, 1, 0, 0x02},
                 Case{1, 1, 1, 1, 0x0F}}) {
    SwfButtonRecord record(c.hit, c.down, c.over, c.up, 5, 1, new SwfMatrix, NoTerms());
    EXPECT_EQ(testing::Written([&](SwfBitWriter& w) { record.Write(w); }),
              (Bytes{c.first, 0x05, 0x00, 0x01, 0x00, 0x00, 0x04}));
  }
  SwfPlainButtonRecord plain(0, 0, 0, 1, 7, 2, new SwfMatrix);
  EXPECT_EQ(testing::Written([&](SwfBitWriter& w) { plain.Write(w); }), (Bytes{0x01, 0x07, 0x00, 0x02, 0x00, 0x00}));
}

TEST_F(SwfButtonTest, ActionOffsetAndSizeFields) {
  // A translated matrix makes the record 9 bytes.
  auto record = [] {
    return new SwfButtonRecord(0, 0, 0, 1, 5, 1, new SwfMatrix(0, 0, 0, 0, 0, 0, 100, 0), NoTerms());
  };
  for (int actions : {0, 1, 2}) {
    SwfDefineButton2 button(0);
    button.AddButtonRecord(record());
    for (int i = 0; i < actions; ++i) button.AddCondAction(CondAction(static_cast<uint16_t>(i + 3)));
    const auto frame = Frame(TagBytes(button));
    EXPECT_EQ(frame.code, 34u);
    EXPECT_EQ(frame.body[2], 0);  // menu flags as given
    EXPECT_EQ(testing::Le16(frame.body, 3), actions == 0 ? 0u : 12u);
    const size_t first = 3 + 12;
    ASSERT_EQ(frame.body.size(), first + 6 * actions) << actions;
    if (actions == 2) {
      EXPECT_EQ(testing::Le16(frame.body, first), 6u);  // the whole record, size field included
      EXPECT_EQ(testing::Le16(frame.body, first + 6), 0u);
    } else if (actions == 1) {
      EXPECT_EQ(testing::Le16(frame.body, first), 0u);
    }
  }
  SwfDefineButton2 menu(1);
  menu.AddCondAction(CondAction(1));
  EXPECT_EQ(Frame(TagBytes(menu)).body[2], 1);
}

TEST_F(SwfButtonTest, PlainButtonCxformAndSound) {
  SwfDefineButton button;
  button.AddButtonRecord(new SwfPlainButtonRecord(1, 1, 1, 1, 3, 1, nullptr));
  button.AddAction(new SwfActionNextFrame);
  const auto frame = Frame(TagBytes(button));
  EXPECT_EQ(frame.code, 7u);
  EXPECT_EQ(frame.body, (Bytes{1, 0, 0x0F, 3, 0, 1, 0, 0x00, 0x00, 0x04, 0x00}));

  SwfDefineButtonCxform cxform(1, new SwfCxform(1, 0, 128, 256, 256, 0, 0, 0));
  const auto cx = Frame(TagBytes(cxform));
  EXPECT_EQ(cx.code, 23u);
  EXPECT_EQ(Bytes(cx.body.begin(), cx.body.begin() + 2), (Bytes{1, 0}));
  EXPECT_EQ(cxform.GetCharacterId(), 0);

  SwfDefineButtonSound sound(1, 0, nullptr, 4, new SwfSoundInfo(0, 0, 1, 0, 0, 0, 0, 2, nullptr), 0,
                             new SwfSoundInfo(0, 0, 0, 0, 0, 0, 0, 0, nullptr), 5, nullptr);
  const auto s = Frame(TagBytes(sound));
  EXPECT_EQ(s.code, 17u);
  // A transition without a sound writes the id 0 alone.
  EXPECT_EQ(s.body, (Bytes{1, 0, 0, 0, 4, 0, 0x04, 2, 0, 0, 0, 5, 0, 0x00}));
}

TEST_F(SwfButtonTest, MorphOffsetLandsOnTheEndOutline) {
  SwfDefineMorphShape morph(new SwfRect(0, 0, 100, 100), new SwfRect(0, 0, 200, 200));
  EXPECT_EQ(morph.AddFillStyle(new SwfMorphSolidFillStyle(new SwfRgb(255, 0, 0), new SwfRgb(0, 0, 255, 128))), 1u);
  EXPECT_EQ(morph.AddLineStyle(20, new SwfRgb(0, 0, 0), 40, new SwfRgb(9, 9, 9)), 1u);
  morph.Finish();
  EXPECT_EQ(morph.AddFillStyle(new SwfMorphSolidFillStyle(nullptr, nullptr)), 0u);  // too late
  morph.AddStartEdge(new SwfStyleChangeRecord(0, 1, 1, 0, 1, 0, 0, 0, 1, 1, nullptr, nullptr));
  morph.AddStartEdge(new SwfStraightEdgeRecord(100, 0));
  morph.AddStartEdge(new SwfEndShapeRecord);
  auto* reused = new SwfStraightEdgeRecord(200, 0);
  reused->SetFillBits(3);
  morph.AddEndEdge(new SwfStyleChangeRecord(0, 0, 0, 0, 1, 0, 0, 0, 0, 0, nullptr, nullptr));
  morph.AddEndEdge(reused);
  morph.AddEndEdge(new SwfEndShapeRecord);

  const auto frame = Frame(TagBytes(morph));
  EXPECT_EQ(frame.code, 46u);
  const Bytes& b = frame.body;
  const SwfRect start(0, 0, 100, 100), end(0, 0, 200, 200);
  const size_t bounds = 2 + testing::Written([&](SwfBitWriter& w) { start.Write(w); }).size() +
                        testing::Written([&](SwfBitWriter& w) { end.Write(w); }).size();
  const uint32_t offset = testing::Le32At(b, bounds);
  const size_t styles = bounds + 4;
  // fill count, solid type, two RGBA colours; line count, two widths, two RGBA colours
  EXPECT_EQ(Bytes(b.begin() + static_cast<long>(styles), b.begin() + static_cast<long>(styles) + 24),
            (Bytes{1, 0x00, 255, 0, 0, 255, 0, 0, 255, 128, 1, 20, 0, 40, 0, 0, 0, 0, 255, 9, 9, 9, 255, 0x11}));
  ASSERT_LT(styles + offset, b.size());
  EXPECT_EQ(b[styles + offset], 0x00);  // the end outline's header
  const Bytes endOutline(b.begin() + static_cast<long>(styles + offset), b.end());
  SwfShape expected;
  expected.AddRecord(new SwfStyleChangeRecord(0, 0, 0, 0, 1, 0, 0, 0, 0, 0, nullptr, nullptr));
  expected.AddRecord(new SwfStraightEdgeRecord(200, 0));
  expected.AddRecord(new SwfEndShapeRecord);
  EXPECT_EQ(endOutline, testing::Written([&](SwfBitWriter& w) { expected.Write(w); }));
}

}  // namespace
}  // namespace lm::swf
