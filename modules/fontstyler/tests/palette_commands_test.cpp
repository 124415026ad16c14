// The Type palette's commands on the working record.
#include <gtest/gtest.h>

#include <cstring>

#include "fontstyler_fixture.h"
#include "palette_commands.h"

namespace {

using namespace lm::fontstyler;
using fontstyler_test::EngineTest;

class PaletteCommands : public EngineTest {
 protected:
  void AddFont(const char* name) {
    lm::FontDescription font{};
    font.name[0] = uint8_t(std::strlen(name));
    std::memcpy(font.name + 1, name, font.name[0]);
    ASSERT_NE(procs().AddFontByDescription(&font), 0) << name;
  }
};

TEST_F(PaletteCommands, TheScriptButtonsTurnThemselvesOffAndEachOtherOver) {
  struct Case {
    int32_t button;
    double shiftBefore, shiftAfter;
  };
  for (const Case& c : {Case{1128, -8, 0}, Case{1128, 8, -8}, Case{1128, 0, -8}, Case{1129, 8, 0}, Case{1129, -8, 8},
                        Case{1129, 0, 8}, Case{1130, 0, 1}, Case{1130, 1, 0}}) {
    TypeAttributes record = DefaultTypeAttributes();
    record.size = 24;
    record.baselineShift = c.shiftBefore;
    ASSERT_TRUE(ChangeForStyleButton(record, c.button, kButtonOn));
    EXPECT_DOUBLE_EQ(record.baselineShift, c.shiftAfter) << c.button << " " << c.shiftBefore;
  }
  TypeAttributes record = DefaultTypeAttributes();
  ChangeForStyleButton(record, 1120, kButtonMixed);  // a mixed bold applies nothing
  EXPECT_EQ(record.charChanged & kCharBold, 0u);
  ChangeForStyleButton(record, 1121, kButtonOn);
  EXPECT_EQ(record.italic, 1);
  EXPECT_NE(record.charChanged & kCharItalic, 0u);
  record.textCase = 2;
  ChangeForStyleButton(record, 1126, kButtonOff);  // upper case on upper case text: normal
  EXPECT_EQ(record.textCase, 1);
  ChangeForStyleButton(record, 1127, kButtonOn);
  EXPECT_EQ(record.textCase, 5);
  EXPECT_FALSE(ChangeForStyleButton(record, 1131, kButtonOn));
}

TEST_F(PaletteCommands, SizesAndFontsOutsideTheirRangesAreNotTaken) {
  struct Case {
    const char* text;
    bool taken;
  };
  for (const Case& c : {Case{"12", true}, Case{"1", true}, Case{"10000", true}, Case{"0.5", false},
                        Case{"10001", false}, Case{"", false}, Case{"x", false}}) {
    TypeAttributes record = DefaultTypeAttributes();
    record.size = 9;
    EXPECT_EQ(ChangeForSizeText(record, c.text), c.taken) << c.text;
    EXPECT_EQ(record.size, c.taken ? procs().StringToDouble(c.text) : 9) << c.text;
    EXPECT_EQ((record.charChanged & kCharSize) != 0, c.taken) << c.text;
  }
  TypeAttributes record = DefaultTypeAttributes();
  std::strcpy(record.fontName, "DejaVu Sans");
  EXPECT_FALSE(ChangeForFontText(record, ""));
  EXPECT_STREQ(record.fontName, "DejaVu Sans");
  EXPECT_EQ(record.charChanged, 0u);
  EXPECT_TRUE(ChangeForFontText(record, "Nimbus Roman"));
  EXPECT_STREQ(record.fontName, "Nimbus Roman");
  EXPECT_EQ(record.charChanged, uint32_t(kCharFont));
}

TEST_F(PaletteCommands, TheLeadingArrowsStartFromTheAutomaticLineHeight) {
  TypeAttributes record = DefaultTypeAttributes();
  record.leadingMode = 1;
  record.leading = 100;
  EXPECT_EQ(AutoLeadingStart(record, "10", true), 11.25);
  EXPECT_EQ(record.leadingMode, 1);  // kept
  EXPECT_EQ(AutoLeadingStart(record, "0", false), std::nullopt);
  EXPECT_EQ(AutoLeadingStart(record, "10", false), 11.25);
  EXPECT_EQ(record.leadingMode, 2);
  EXPECT_EQ(record.leading, 11.25);
  EXPECT_EQ(record.fixedLeading, 11.25);
  EXPECT_EQ(AutoLeadingStart(record, "10", false), std::nullopt);  // fixed leading now
}

TEST_F(PaletteCommands, ATypedFontNameIsCompletedFromTheFontList) {
  AddFont("Helvetica");
  AddFont("@Helvetica Vertical");
  struct Case {
    const char* typed;
    const char* name;
    int32_t matched;
  };
  for (const Case& c : {Case{"Hel", "Helvetica", 3}, Case{"hEL", "Helvetica", 3}, Case{"Nimbus R", "Nimbus Roman", 8},
                        Case{"Nimbus", "Nimbus Sans", 6}, Case{"Helx", "Helvetica", 3}, Case{"q", "", 0}}) {
    const FontCompletion completion = CompleteFontName(c.typed);
    EXPECT_EQ(completion.name, c.name) << c.typed;
    EXPECT_EQ(completion.matched, c.matched) << c.typed;
  }
  EXPECT_EQ(CompleteFontName("@Hel").name, "@Helvetica Vertical");
  globals().doubleByteText = 1;
  EXPECT_EQ(CompleteFontName("@Hel").matched, 0);
  globals().doubleByteText = 0;
}

}  // namespace
