// The type attributes record: its stored form, byte for byte against an
// independent reader, and its mask merges.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/text_records.h"
#include "type_attributes.h"

namespace {

using namespace lm::fontstyler;

const std::string kGolden = std::string(LUMARO_TEST_DIR) + "/data/golden.typeattr";
const std::string kReader = std::string(LUMARO_PYTHON) + " " + LUMARO_TEST_DIR + "/data/type_attributes.py";

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// What the independent reader prints, by field name.
std::map<std::string, std::string> ReadWithPython(const std::string& path) {
  int status = -1;
  std::istringstream lines(lm::testing::RunCommand(kReader + " read " + path, &status));
  EXPECT_EQ(status, 0);
  std::map<std::string, std::string> fields;
  std::string name, value;
  while (lines >> name && std::getline(lines, value)) fields[name] = value.substr(1);
  return fields;
}

TEST(TypeAttributesStored, TheGoldenRecordReadsFieldByFieldAndWritesBackByteForByte) {
  const std::vector<uint8_t> golden = Bytes(lm::testing::ReadText(kGolden));
  ASSERT_EQ(golden.size(), kTypeAttributesSize);
  const std::optional<TypeAttributes> record = DecodeTypeAttributes(golden);
  ASSERT_TRUE(record);
  EXPECT_STREQ(record->fontName, "Golden Serif");
  EXPECT_EQ(record->size, 13.5);
  EXPECT_EQ(record->textCase, 4);
  EXPECT_EQ(record->baselineShift, -2.25);
  EXPECT_EQ(record->verticalText, 2);
  EXPECT_EQ(record->justification, 3);
  EXPECT_EQ(record->firstLineIndent, -6.0);
  EXPECT_EQ(record->dropCapLines, 3);
  EXPECT_EQ(record->hyphenMaxLines, 2);
  EXPECT_EQ(record->wordSpaceMax, 160.0);
  EXPECT_EQ(record->orphanLines, 4);
  EXPECT_EQ(record->paraKnownD, 0x3FEu);
  EXPECT_EQ(record->paraStyleMask, 0xFFFFFFFEu);
  EXPECT_EQ(record->frameStroke, 23u);
  EXPECT_EQ(record->secondRunSize, 12.0);
  EXPECT_EQ(record->isCharStyle, 1);
  EXPECT_EQ(record->paraChangedD, 0x40u);
  EXPECT_EQ(record->visitedLinkInk, 32u);

  const auto encoded = EncodeTypeAttributes(*record);
  EXPECT_EQ(std::vector<uint8_t>(encoded.begin(), encoded.end()), golden);
}

TEST(TypeAttributesStored, TheIndependentReaderSeesWhatTheModuleWrote) {
  TypeAttributes record = DefaultTypeAttributes();
  std::strcpy(record.fontName, "DejaVu Sans");
  record.kerning = -0.75;
  record.dropCapChars = 2;
  record.charChanged = 0x2000;
  record.linkInk = 77;
  std::memset(record.reserved257, 0xAB, sizeof record.reserved257);  // reserved bytes are written as zeros
  const lm::testing::TempFolder folder;
  const std::string path = (folder.path() / "written.typeattr").string();
  const auto bytes = EncodeTypeAttributes(record);
  ASSERT_TRUE(
      lm::testing::WriteFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
  for (size_t i = 257; i < 264; ++i) EXPECT_EQ(bytes[i], 0) << i;
  const auto fields = ReadWithPython(path);
  EXPECT_EQ(fields.at("fontName"), "DejaVu Sans");
  EXPECT_EQ(fields.at("size"), "12.0");
  EXPECT_EQ(fields.at("kerning"), "-0.75");
  EXPECT_EQ(fields.at("dropCapChars"), "2");
  EXPECT_EQ(fields.at("hyphenMinWord"), "6");
  EXPECT_EQ(fields.at("charKnown"), "15");
  EXPECT_EQ(fields.at("charChanged"), "8192");
  EXPECT_EQ(fields.at("unnamed610"), "64");
  EXPECT_EQ(fields.at("linkInk"), "77");
}

TEST(TypeAttributesStored, BlocksOfAnotherFormAreRefused) {
  const std::vector<uint8_t> golden = Bytes(lm::testing::ReadText(kGolden));
  for (size_t size : {size_t(0), size_t(1), kTypeAttributesSize - 1, kTypeAttributesSize + 1, size_t(1248)}) {
    std::vector<uint8_t> block(golden.begin(), golden.begin() + std::min(size, golden.size()));
    block.resize(size, 0);
    EXPECT_FALSE(DecodeTypeAttributes(block)) << size;
  }
  std::vector<uint8_t> unterminated = golden;
  std::memset(unterminated.data(), 'A', kFontNameSize);
  EXPECT_FALSE(DecodeTypeAttributes(unterminated));
  unterminated[kFontNameSize - 1] = 0;  // the last byte of the field is enough
  EXPECT_TRUE(DecodeTypeAttributes(unterminated));
}

TEST(TypeAttributesMasks, RunMaskBitsBecomeCharacterChangedBits) {
  struct Case {
    uint32_t run;
    uint32_t changed;
  };
  const Case cases[] = {
      {lm::kSelectFont, kCharFont},
      {lm::kSelectSize, kCharSize},
      {0x1000000, kCharBold},
      {0x80000000, kCharStrike},
      {0x100, kCharCase},
      {lm::kSelectKerning, kCharKerning},
      {lm::kSelectShift, kCharShift},
      {lm::kSelectScaling, kCharScale},
      {lm::kSelectInk, kCharFill},
      {0x200, kCharFrame},
      {0x1000, kCharFontLock},
      {0x4000, kCharSizeLock},
      {0x2000, kCharStyleLock},
  };
  for (const Case& c : cases) {
    TypeAttributes record = DefaultTypeAttributes();
    record.charKnown = 0;
    MergeCharMask(record, c.run, false);
    EXPECT_EQ(record.charChanged, c.changed) << std::hex << c.run;
  }
}

TEST(TypeAttributesMasks, WithUseKnownOnlyKnownFieldsAndBothScalesTogether) {
  TypeAttributes record = DefaultTypeAttributes();
  record.charKnown = kCharBold | kCharScaleX;
  MergeCharMask(record, 0x1000000 | 0x2000000 | lm::kSelectScaling, true);
  EXPECT_EQ(record.charChanged, kCharBold);  // italic unknown, only one scale known
  record.charKnown |= kCharScaleY;
  MergeCharMask(record, lm::kSelectScaling, true);
  EXPECT_EQ(record.charChanged, kCharBold | kCharScale);
}

TEST(TypeAttributesMasks, ParagraphMaskBitsLandInTheirGroups) {
  TypeAttributes record = DefaultTypeAttributes();
  MergeParaMask(record, lm::kParaAlignment | lm::kParaLeading | lm::kParaDropCap | lm::kParaFirstLine |
                            lm::kParaSkipCaps | lm::kParaHyphenMaxLines | lm::kParaWordSpacingMin |
                            lm::kParaLetterSpacingMax | lm::kParaKeepWithNext);
  EXPECT_EQ(record.paraChangedA, kParaAJustify | kParaALeading);
  EXPECT_EQ(record.paraChangedB, kParaBDropCap | kParaBIndent);
  EXPECT_EQ(record.paraChangedC, kParaCSkipCaps | kParaCMaxLines);
  EXPECT_EQ(record.paraChangedD, 0x8u | 0x4u | kParaDKeepWithNext);
}

}  // namespace
