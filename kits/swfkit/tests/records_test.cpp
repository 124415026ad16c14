#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "swf_bytes.h"
#include "swfkit/actions.h"
#include "swfkit/basic_records.h"
#include "swfkit/cxform.h"
#include "swfkit/display_tags.h"

namespace lm::swf {
namespace {

using testing::Bytes;
using testing::Written;

struct Case {
  std::string name;
  std::function<void(SwfBitWriter&)> write;
  Bytes expected;
};

void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Written(c.write), c.expected) << c.name;
}

template <class T>
std::function<void(SwfBitWriter&)> Writes(std::function<T*()> make) {
  return [make](SwfBitWriter& w) {
    T* record = make();
    record->Write(w);
    delete record;
  };
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SwfBasicRecords, WriteTheirFixedForms) {
  ExpectCases({
      {"identity matrix", [](SwfBitWriter& w) { SwfMatrix().Write(w); }, {0x00}},
      {"matrix of eight zeros", [](SwfBitWriter& w) { SwfMatrix(0, 0, 0, 0, 0, 0, 0, 0).Write(w); }, {0x02, 0x00}},
      // 0 0, 01000, 01100100, 11001110, pad
      {"translate (100, -50) in 8 bits",
       [](SwfBitWriter& w) { SwfMatrix(0, 0, 0, 0, 0, 0, 100, -50).Write(w); },
       {0x10, 0xC9, 0x9C}},
      // scale 1.0 (0x10000) needs 18 bits; no rotation; translation (0, 0) in 1 bit
      {"scale 1.0",
       [](SwfBitWriter& w) { SwfMatrix(1, 0x10000, 0x10000, 0, 0, 0, 0, 0).Write(w); },
       {0xC9, 0x00, 0x00, 0x40, 0x00, 0x01, 0x00}},
      {"rectangle of zeros", [](SwfBitWriter& w) { SwfRect(0, 0, 0, 0).Write(w); }, {0x08, 0x00}},
      // 15 in 5 bits; 0, 11000, 0, 8000 in 15 bits each: 65 bits in 9 bytes
      {"rectangle 11000 by 8000",
       [](SwfBitWriter& w) { SwfRect(0, 0, 11000, 8000).Write(w); },
       {0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00}},
      {"RGB", [](SwfBitWriter& w) { SwfRgb(1, 2, 3).Write(w); }, {1, 2, 3}},
      {"RGBA", [](SwfBitWriter& w) { SwfRgb(1, 2, 3, 4).Write(w); }, {1, 2, 3, 4}},
      {"string terminated",
       [](SwfBitWriter& w) { SwfString("abcdefg").Write(w, true); },
       {'a', 'b', 'c', 'd', 'e', 'f', 'g', 0}},
      {"string bare",
       [](SwfBitWriter& w) { SwfString("abcdefg").Write(w, false); },
       {'a', 'b', 'c', 'd', 'e', 'f', 'g'}},
      {"null string", [](SwfBitWriter& w) { SwfString(static_cast<const char*>(nullptr)).Write(w, true); }, {0}},
  });
  EXPECT_EQ(SwfRect(0, 0, 11000, 8000).GetBits(), 15u);
  EXPECT_EQ(SwfMatrix::BitsFor(100, -50), 8u);
}

TEST(SwfColourTransforms, SizeTheirTermsOverEveryGroup) {
  ExpectCases({
      {"no terms", [](SwfBitWriter& w) { SwfCxformWithAlpha(0, 0, 0, 0, 0, 0, 0, 0, 0, 0).Write(w); }, {0x04}},
      // 0 1, 1010, then 256 256 256 128 in 10 bits: 46 bits padded to 48
      {"multiply only",
       [](SwfBitWriter& w) { SwfCxformWithAlpha(1, 0, 256, 256, 256, 128, 0, 0, 0, 0).Write(w); },
       {0x69, 0x00, 0x40, 0x10, 0x02, 0x00}},
      // absent add terms of 1000 widen the multiply terms to 11 bits: 0 1 1011, 3 x 11 bits
      {"absent group widens",
       [](SwfBitWriter& w) { SwfCxform(1, 0, 1, 1, 1, 1000, 1000, 1000).Write(w); },
       {0x6C, 0x00, 0x80, 0x10, 0x02}},
      {"add terms only",
       [](SwfBitWriter& w) { SwfCxform(0, 1, 0, 0, 0, 1, -1, 0).Write(w); },
       // flags 1 0, 2 bits: 01 11 00, then zero bits
       {0x89, 0xC0}},
      {"empty record list", [](SwfBitWriter& w) { SwfRecordList().Write(w); }, {}},
      {"record list writes members back to back",
       [](SwfBitWriter& w) {
         SwfRecordList list;
         list.Add(new SwfCxformWithAlpha(0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
         list.Add(new SwfActionGotoFrame(1));
         EXPECT_EQ(list.GetCount(), 2u);
         list.Write(w);
       },
       {0x04, 0x81, 0x02, 0x00, 0x01, 0x00}},
  });
}

TEST(SwfActions, WriteCodeLengthAndPayload) {
  const Bytes url = {'h', 't', 't', 'p', ':', '/', '/', 'a', '/', 'b'};
  ExpectCases({
      {"NextFrame", Writes<SwfActionNextFrame>([] { return new SwfActionNextFrame; }), {0x04}},
      {"GotoFrame 0",
       Writes<SwfActionGotoFrame>([] { return new SwfActionGotoFrame(0); }),
       {0x81, 0x02, 0x00, 0x00, 0x00}},
      {"SetTarget empty",
       Writes<SwfActionSetTarget>([] { return new SwfActionSetTarget(new SwfString("")); }),
       {0x8B, 0x01, 0x00, 0x00}},
      {"SetTarget 7 characters",
       Writes<SwfActionSetTarget>([] { return new SwfActionSetTarget(new SwfString("_level0")); }),
       {0x8B, 0x08, 0x00, '_', 'l', 'e', 'v', 'e', 'l', '0', 0}},
      {"GetURL with empty target",
       Writes<SwfActionGetUrl>([] { return new SwfActionGetUrl(new SwfString("http://a/b"), new SwfString("")); }),
       Concat(Concat({0x83, 0x0C, 0x00}, url), {0, 0})},
      {"WaitForFrame",
       Writes<SwfActionWaitForFrame>([] { return new SwfActionWaitForFrame(2, 1); }),
       {0x8A, 0x03, 0x00, 0x02, 0x00, 0x01}},
      {"GoToLabel",
       Writes<SwfActionGoToLabel>([] { return new SwfActionGoToLabel(new SwfString("x")); }),
       {0x8C, 0x02, 0x00, 'x', 0}},
      {"WaitForFrame2",
       Writes<SwfActionWaitForFrame2>([] { return new SwfActionWaitForFrame2(3); }),
       {0x8D, 0x01, 0x00, 0x03}},
      {"Jump -5", Writes<SwfActionJump>([] { return new SwfActionJump(-5); }), {0x99, 0x02, 0x00, 0xFB, 0xFF}},
      {"If 7", Writes<SwfActionIf>([] { return new SwfActionIf(7); }), {0x9D, 0x02, 0x00, 0x07, 0x00}},
      {"GetURL2", Writes<SwfActionGetUrl2>([] { return new SwfActionGetUrl2(2); }), {0x9A, 0x01, 0x00, 0x02}},
      {"GotoFrame2", Writes<SwfActionGotoFrame2>([] { return new SwfActionGotoFrame2(1); }), {0x9F, 0x01, 0x00, 0x01}},
      {"Push 1.0",
       Writes<SwfActionPush>([] { return new SwfActionPush(1.0f); }),
       {0x96, 0x05, 0x00, 0x01, 0x00, 0x00, 0x80, 0x3F}},
      {"Push string",
       [](SwfBitWriter& w) {
         SwfString text("ab");
         SwfActionPush(&text).Write(w);  // the string stays the caller's
       },
       {0x96, 0x04, 0x00, 0x00, 'a', 'b', 0}},
      {"DoAction with GotoFrame 0",
       [](SwfBitWriter& w) {
         SwfDoAction tag;
         tag.AddAction(new SwfActionGotoFrame(0));
         tag.Write(w);
       },
       {0x06, 0x03, 0x81, 0x02, 0x00, 0x00, 0x00, 0x00}},
      {"condition action, not last",
       [](SwfBitWriter& w) {
         SwfButtonCondAction record;
         record.SetCondition(2);
         record.AddAction(new SwfActionGotoFrame(0));
         record.Write(w);
       },
       {0x0A, 0x00, 0x80, 0x00, 0x81, 0x02, 0x00, 0x00, 0x00, 0x00}},
      {"condition action, last",
       [](SwfBitWriter& w) {
         SwfButtonCondAction record;
         record.SetCondition(9);
         record.AddAction(new SwfActionNextFrame);
         record.WriteLast(w);
       },
       {0x00, 0x00, 0x01, 0x00, 0x04, 0x00}},
  });
}

TEST(SwfActions, ConditionWordSetsOneBitPerTransition) {
  SwfButtonCondAction record;
  record.SetCondition(0);
  record.SetCondition(10);
  EXPECT_EQ(record.Conditions(), 0);
  record.SetCondition(1);
  record.SetCondition(9);
  EXPECT_EQ(record.Conditions(), 0x0101);
  for (uint16_t n = 1; n <= 9; ++n) {
    SwfButtonCondAction one;
    one.SetCondition(n);
    EXPECT_EQ(one.Conditions(), 0x0100 >> (n - 1)) << n;
  }
  SwfButtonCondAction key;
  key.SetKeyPress(0xFF);  // only 7 bits fit
  EXPECT_EQ(key.Conditions(), 0x7F << 9);
  key.AddAction(new SwfActionNextFrame);
  key.ClearActions();
  EXPECT_EQ(Written([&](SwfBitWriter& w) { key.WriteLast(w); }), (Bytes{0x00, 0x00, 0x00, 0xFE, 0x00}));
}

TEST(SwfDisplayTags, WriteTheirHeadersAndBodies) {
  ExpectCases({
      {"ShowFrame", [](SwfBitWriter& w) { SwfShowFrame().Write(w); }, {0x40, 0x00}},
      {"Protect", [](SwfBitWriter& w) { SwfProtect().Write(w); }, {0x00, 0x06}},
      {"End", [](SwfBitWriter& w) { SwfEnd().Write(w); }, {0x00, 0x00}},
      {"RemoveObject2 depth 3", [](SwfBitWriter& w) { SwfRemoveObject2(3).Write(w); }, {0x02, 0x07, 0x03, 0x00}},
      {"RemoveObject", [](SwfBitWriter& w) { SwfRemoveObject(5, 3).Write(w); }, {0x44, 0x01, 0x05, 0x00, 0x03, 0x00}},
      {"PlaceObject2 places character 5 at depth 1",
       Writes<SwfPlaceObject2>(
           [] { return new SwfPlaceObject2(0, 0, 1, 0, 1, 5, new SwfMatrix, nullptr, 0, nullptr, 0); }),
       {0x86, 0x06, 0x06, 0x01, 0x00, 0x05, 0x00, 0x00}},
      {"PlaceObject2 moves with a new matrix",
       Writes<SwfPlaceObject2>(
           [] { return new SwfPlaceObject2(0, 0, 0, 1, 2, 9, new SwfMatrix, nullptr, 0, nullptr, 0); }),
       {0x84, 0x06, 0x05, 0x02, 0x00, 0x00}},
      {"PlaceObject2 with every optional field",
       Writes<SwfPlaceObject2>([] {
         return new SwfPlaceObject2(1, 1, 1, 0, 1, 5, new SwfMatrix,
                                    new SwfCxformWithAlpha(0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 7, new SwfString("n"), 4);
       }),
       {0x8D, 0x06, 0x7E, 0x01, 0x00, 0x05, 0x00, 0x00, 0x04, 0x07, 0x00, 'n', 0, 0x04, 0x00}},
      {"PlaceObject",
       Writes<SwfPlaceObject>([] { return new SwfPlaceObject(5, 1, new SwfMatrix, nullptr); }),
       {0x05, 0x01, 0x05, 0x00, 0x01, 0x00, 0x00}},
      {"background from an RGBA colour is RGB",
       Writes<SwfSetBackgroundColor>([] { return new SwfSetBackgroundColor(new SwfRgb(10, 20, 30, 40)); }),
       {0x43, 0x02, 10, 20, 30}},
      {"FrameLabel",
       Writes<SwfFrameLabel>([] { return new SwfFrameLabel(new SwfString("go")); }),
       {0xC3, 0x0A, 'g', 'o', 0}},
  });
}

TEST(SwfDisplayTags, RawDataIsSplicedByReference) {
  const Bytes ready = {0x40, 0x00, 0x40, 0x00};
  SwfBitWriter writer;
  SwfRawData raw(ready.data(), static_cast<uint32_t>(ready.size()));
  raw.Write(writer);
  ASSERT_EQ(writer.BlockCount(), 1u);
  EXPECT_EQ(writer.BlockAt(0).data, ready.data());
  EXPECT_EQ(testing::Contents(writer), ready);
}

TEST(SwfSprite, CountsItsFramesAndEndsWithAnEndTag) {
  SetCharacterIdCounter(0);
  SwfDefineSprite empty;
  EXPECT_EQ(empty.GetCharacterId(), 1);
  // id 1, 0 frames, End: a body of 6 bytes
  EXPECT_EQ(Written([&](SwfBitWriter& w) { empty.Write(w); }), (Bytes{0xC6, 0x09, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}));

  SwfDefineSprite sprite;
  sprite.AddTag(new SwfPlaceObject2(0, 0, 1, 0, 1, 1, new SwfMatrix, nullptr, 0, nullptr, 0));
  sprite.AddTag(new SwfShowFrame);
  sprite.AddTag(new SwfShowFrame);
  EXPECT_EQ(sprite.FrameCount(), 2u);
  EXPECT_EQ(sprite.GetCharacterId(), 2);
  const Bytes out = Written([&](SwfBitWriter& w) { sprite.Write(w); });
  EXPECT_EQ(out, (Bytes{0xD2, 0x09, 0x02, 0x00, 0x02, 0x00, 0x86, 0x06, 0x06, 0x01,
                        0x00, 0x01, 0x00, 0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00}));
  SetCharacterIdCounter(0);
}

}  // namespace
}  // namespace lm::swf
