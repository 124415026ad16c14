// Decoding segmented Type 1 fonts: pieces and their window, the eexec part
// switched on and off, the key index and its readers, and broken files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "type1/type1_decode.h"
#include "type1_fixtures.h"

namespace lm::docpress {
namespace {

using testing::Eexec;
using testing::Pfb;

std::string Text(const Type1Decoded& d) {
  return std::string(d.bytes.begin(), d.bytes.end() - long(d.hasIndex ? kType1IndexBlockSize : 0));
}

// Room after every key, since a value is read as the 256 bytes after its key.
const std::string kPad = std::string(300, ' ') + "\n";

TEST(Type1DecodeTest, PiecesAndTheirWindow) {
  EXPECT_EQ(Type1PieceSizes(300), (std::vector<size_t>{128, 172}));
  EXPECT_EQ(Type1PieceSizes(200), (std::vector<size_t>{200}));
  EXPECT_EQ(Type1PieceSizes(257), (std::vector<size_t>{128, 129}));
  // "/FontName" across the first two 128-byte pieces of a 400-byte segment.
  std::string clear(124, ' ');
  clear += "/FontName /Split def\n";
  clear += std::string(400 - clear.size() - 18, ' ') + "currentfile eexec\n";
  ASSERT_EQ(clear.size(), 400u);
  const auto font = Pfb({{1, clear}, {2, Eexec("/Private" + kPad + "currentfile closefile\n")}, {1, kPad}, {3, ""}});
  const Type1Decoded d = DecodeType1Bytes(font.data(), font.size());
  ASSERT_TRUE(d.hasIndex);
  EXPECT_EQ(d.index.Find(kT1FontName), 124u);
  EXPECT_EQ(d.index.Find(kT1ClearLength), 400u);
  EXPECT_EQ(d.index.Find(kT1Private), 400u);
  char name[64];
  ASSERT_TRUE(ReadStringValue(d, kT1FontName, name, sizeof name));
  EXPECT_STREQ(name, "Split");
}

TEST(Type1DecodeTest, EexecPartsAndTheirKey) {
  // The first segment ends with "currentfile eexec"; the encrypted part is
  // split over two binary segments (the key runs on); after closefile a
  // clear segment, then a second encrypted part that starts from the key.
  const std::string plain = "/Private 5 dict" + kPad + "/Subrs 0 array" + kPad + "currentfile closefile\n";
  const std::string cipher = Eexec(plain);
  const std::string second = "/CharStrings" + kPad + "currentfile closefile\n";
  const auto font = Pfb({{1, "/FontName /T def" + kPad + "currentfile eexec"},
                         {2, cipher.substr(0, 100)},
                         {2, cipher.substr(100)},
                         {1, "currentfile eexec"},
                         {2, Eexec(second)},
                         {1, kPad},
                         {3, ""}});
  const Type1Decoded d = DecodeType1Bytes(font.data(), font.size());
  ASSERT_TRUE(d.hasIndex);
  const std::string text = Text(d);
  EXPECT_NE(text.find(plain), std::string::npos);
  EXPECT_NE(text.find(second), std::string::npos);
  EXPECT_EQ(d.index.Find(kT1EncryptedLength), uint32_t(plain.size()));
  EXPECT_EQ(d.index.Find(kT1Subrs), text.find("/Subrs"));
  EXPECT_EQ(ReadCountAfterKey(d, kT1Subrs, d.index.Find(kT1Subrs)), 0);
}

TEST(Type1DecodeTest, HexEexecPart) {
  const std::string plain = "/Private" + kPad + "currentfile closefile\n";
  const std::string cipher = Eexec(plain);
  std::string hex;
  for (size_t i = 0; i < cipher.size(); ++i) {
    char two[3];
    std::snprintf(two, sizeof two, "%02x", uint8_t(cipher[i]));
    hex += two;
    if (i % 32 == 31) hex += "\r\n";
  }
  const auto font = Pfb({{1, "/FontName /H def" + kPad + "currentfile eexec\n"}, {2, hex}, {1, kPad}, {3, ""}});
  const Type1Decoded d = DecodeType1Bytes(font.data(), font.size());
  ASSERT_TRUE(d.hasIndex);
  EXPECT_NE(Text(d).find(plain), std::string::npos);
}

TEST(Type1DecodeTest, KeysAndValues) {
  const std::string clear =
      "%!FontType1\n/FontName /First def\n/FontName /Second def\n/FontBBox {-100.5 -210 1000.2 900} def\n" +
      std::string("/FullName (") + std::string(63, 'a') + ") def\n/FamilyName (" + std::string(64, 'b') +
      ") def\n/isFixedPitch true def\n/FontMatrix [0.001 0 0 0.001 0 0] def\n" + kPad + "currentfile eexec\n";
  const auto font =
      Pfb({{1, clear}, {2, Eexec("/lenIV 2 def" + kPad + "currentfile closefile\n")}, {1, kPad}, {3, ""}});
  const Type1Decoded d = DecodeType1Bytes(font.data(), font.size());
  ASSERT_TRUE(d.hasIndex);
  EXPECT_EQ(size_t(d.index.Find(kT1FontName)), Text(d).find("/FontName /First"));
  char name[64];
  ASSERT_TRUE(ReadStringValue(d, kT1FontName, name, sizeof name));
  EXPECT_STREQ(name, "First");
  EXPECT_TRUE(ReadStringValue(d, kT1FullName, name, 64));
  EXPECT_EQ(std::string(name), std::string(63, 'a'));
  EXPECT_FALSE(ReadStringValue(d, kT1FamilyName, name, 64));
  int32_t box[4];
  ASSERT_TRUE(ReadBBoxValue(d, kT1FontBBox, box));
  EXPECT_EQ((std::vector<int32_t>(box, box + 4)), (std::vector<int32_t>{-101, -210, 1001, 900}));
  bool fixed = false;
  ASSERT_TRUE(ReadBoolValue(d, kT1IsFixedPitch, &fixed));
  EXPECT_TRUE(fixed);
  double matrix[6];
  ASSERT_TRUE(ReadMatrixValue(d, kT1FontMatrix, matrix));
  EXPECT_DOUBLE_EQ(matrix[0], 0.001);
  EXPECT_EQ(ReadLenIV(d), 2);
  EXPECT_FALSE(ReadStringValue(d, kT1Notice, name, 64));
}

TEST(Type1DecodeTest, KeyIndexReadBackAndChecked) {
  const auto font = testing::MakeType1Font({});
  const Type1Decoded d = DecodeType1Bytes(font.data(), font.size());
  ASSERT_TRUE(d.hasIndex);
  Type1KeyIndex index;
  ASSERT_TRUE(ReadKeyIndex(d.bytes, &index));
  EXPECT_EQ(std::memcmp(index.position, d.index.position, sizeof index.position), 0);
  // A position past the decoded data is refused before anything seeks to it.
  std::vector<uint8_t> bad = d.bytes;
  const size_t entry = bad.size() - kType1IndexBlockSize + 8 * kT1CharStrings + 4;
  bad[entry + 3] = 0x7F;
  EXPECT_FALSE(ReadKeyIndex(bad, &index));
  EXPECT_EQ(index.Find(kT1CharStrings), 0u);
  EXPECT_FALSE(ReadKeyIndex(std::vector<uint8_t>(10, 0), &index));
}

TEST(Type1DecodeTest, BrokenFilesGiveNoIndex) {
  const auto good = testing::MakeType1Font({});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"ASCII form", std::vector<uint8_t>{'%', '!', 'P', 'S'}},
      {"segment past the end", Pfb({{1, "/FontName /X def currentfile eexec"}})},
      {"cut in the encrypted part", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
      {"empty eexec part", Pfb({{1, "currentfile eexec"}, {2, "ab"}, {3, ""}})},
  };
  cases[1].bytes[2] = 0xFF;  // the length's low byte
  for (Case& c : cases) {
    const Type1Decoded d = DecodeType1Bytes(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(d.hasIndex) << c.what;
    char name[64];
    EXPECT_FALSE(ReadStringValue(d, kT1FontName, name, sizeof name)) << c.what;
  }
}

}  // namespace
}  // namespace lm::docpress
