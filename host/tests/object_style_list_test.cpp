#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../documents/object_style_list.h"

namespace lm::host {
namespace {

ObjectStyleRecord MakeStyle(const char* name, uint32_t attributes, int32_t deleted = 0) {
  ObjectStyleRecord style;
  std::memset(&style, 0, sizeof style);
  std::strncpy(style.name, name, sizeof style.name - 1);
  style.penInk = 7;
  style.fillInk = 9;
  style.stroke = 0x01020304;
  style.attributes = attributes;
  style.deleted = deleted;
  return style;
}

TEST(ObjectStyleList, BlockKeepsEveryFieldAndItsBytes) {
  const std::vector<ObjectStyleRecord> styles = {MakeStyle("Heading box", kStyleFillInk | kStylePenSize),
                                                 MakeStyle("Gone", kStyleDash, 1)};
  const std::string block = EncodeObjectStyles(styles);
  // The count, then the first style: length 11, its name, then pen ink 7.
  ASSERT_GE(block.size(), 20u);
  EXPECT_EQ(std::string(block, 0, 5), std::string("\x02\x00\x00\x00\x0b", 5));
  EXPECT_EQ(std::string(block, 5, 11), "Heading box");
  EXPECT_EQ(std::string(block, 16, 4), std::string("\x07\x00\x00\x00", 4));
  std::string why;
  const auto back = DecodeObjectStyles(block, why);
  ASSERT_TRUE(back.has_value()) << why;
  ASSERT_EQ(back->size(), 2u);
  for (size_t i = 0; i < styles.size(); ++i)
    EXPECT_EQ(std::memcmp(&(*back)[i], &styles[i], sizeof(ObjectStyleRecord)), 0) << i;
}

TEST(ObjectStyleList, DamagedBlocksAreRefusedWhole) {
  const std::string good = EncodeObjectStyles({MakeStyle("A", kStylePenInk), MakeStyle("B", kStyleArrows)});
  std::string countPast = good;
  countPast[0] = 3;
  std::string hugeCount = good;
  hugeCount.replace(0, 4, "\xff\xff\xff\xff");
  // One style whose length byte says 30 while 20 bytes follow it.
  std::string namePast = EncodeObjectStyles({MakeStyle("A", kStylePenInk)});
  namePast.erase(5, 1);
  namePast[4] = 30;
  std::string unknownBits = good;
  unknownBits[4 + 2 + 12] = 0x20;  // first style's attributes
  std::string noBits = good;
  noBits[4 + 2 + 12] = 0;
  std::string longName = EncodeObjectStyles({MakeStyle("A", kStylePenInk)});
  longName[4] = 40;
  longName.insert(5, 39, 'x');
  const struct {
    const char* name;
    std::string block;
    const char* reason;
  } cases[] = {
      {"empty", "", "no style count"},
      {"count past the block", countPast, "counted past the block"},
      {"count of 4 billion", hugeCount, "counted past the block"},
      {"second style without its name", good.substr(0, 4 + 1 + 1 + 20), "counted past the block"},
      {"name past the block", namePast, "name runs past"},
      {"cut in the values", good.substr(0, good.size() - 2), "values run past"},
      {"unknown attribute bits", unknownBits, "none or unknown"},
      {"no attribute", noBits, "none or unknown"},
      {"name longer than its field", longName, "longer than 31"},
      {"bytes after the last", good + "z", "after the last style"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(DecodeObjectStyles(c.block, why).has_value()) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
  }
}

TEST(ObjectStyleList, NamesCompareByteForByteAmongListedStyles) {
  const std::vector<ObjectStyleRecord> styles = {MakeStyle("Box", kStylePenInk), MakeStyle("Old", kStylePenInk, 1)};
  EXPECT_FALSE(IsObjectStyleNameFree(styles, "Box", SIZE_MAX));
  EXPECT_TRUE(IsObjectStyleNameFree(styles, "box", SIZE_MAX));
  EXPECT_TRUE(IsObjectStyleNameFree(styles, "Old", SIZE_MAX));  // deleted styles are not listed
  EXPECT_TRUE(IsObjectStyleNameFree(styles, "Box", 0));         // its own name
}

TEST(ObjectStyleList, RestoredStyleTakesTheFirstFreeSuffixInsideItsField) {
  // "Box" was deleted and its name reused; "Box1" is taken too.
  std::vector<ObjectStyleRecord> styles = {MakeStyle("Box", kStylePenInk), MakeStyle("Box1", kStylePenInk),
                                           MakeStyle("Box", kStylePenInk)};
  ASSERT_TRUE(FreeObjectStyleName(styles, 2));
  EXPECT_STREQ(styles[2].name, "Box2");

  // A name that fills its field is cut so that the suffix and the NUL fit.
  const std::string full(kStyleNameField - 1, 'n');
  styles = {MakeStyle(full.c_str(), kStylePenInk), MakeStyle(full.c_str(), kStylePenInk)};
  ASSERT_TRUE(FreeObjectStyleName(styles, 1));
  EXPECT_EQ(std::string(styles[1].name), full.substr(0, kStyleNameField - 2) + "1");
  EXPECT_EQ(std::strlen(styles[1].name), size_t(kStyleNameField - 1));

  // Every suffix taken: the name stays as it was.
  styles = {MakeStyle("S", kStylePenInk)};
  for (char c = '1'; c <= 'y'; ++c) styles.push_back(MakeStyle((std::string("S") + c).c_str(), kStylePenInk));
  styles.push_back(MakeStyle("S", kStylePenInk));
  EXPECT_FALSE(FreeObjectStyleName(styles, styles.size() - 1));
  EXPECT_STREQ(styles.back().name, "S");
}

}  // namespace
}  // namespace lm::host
