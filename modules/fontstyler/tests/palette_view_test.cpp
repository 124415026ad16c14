// What the Type palette shows for the selection's type: field texts, button
// states (mixed shown as such), the kerning field's least value, the fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "fontstyler_fixture.h"
#include "palette_view.h"
#include "read_attributes.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;

class PaletteViewTest : public EngineTest {
 protected:
  PaletteViewTest() { lm::ModuleInstance = &lumaro_module_resources; }
  static TypeAttributes Known() {
    TypeAttributes record = DefaultTypeAttributes();
    record.charKnown = kCharKnownAll;
    record.paraKnownA = ~0u;
    return record;
  }
};

TEST_F(PaletteViewTest, FieldTexts) {
  struct Size {
    double size;
    bool known;
    std::optional<std::string> text;
  };
  for (const Size& c : {Size{12, true, "12"}, Size{10.5, true, "10.50"}, Size{7.25, true, "7.25"}, Size{12, false, ""},
                        Size{0, true, std::nullopt}}) {
    TypeAttributes record = Known();
    record.size = c.size;
    if (!c.known) record.charKnown &= ~kCharSize;
    EXPECT_EQ(ViewOfRecord(record).sizeText, c.text) << c.size;
  }

  struct Leading {
    int32_t mode;
    double leading;
    const char* text;
  };
  for (const Leading& c : {Leading{1, 100, "auto"}, Leading{2, 0, "auto"}, Leading{2, 14, "14.00"},
                           Leading{1, 120, "27.00"}}) {  // 120 %: the line of 24 pt text, 1.125 x 24
    TypeAttributes record = Known();
    record.size = 24;
    record.leadingMode = c.mode;
    record.leading = c.leading;
    EXPECT_EQ(ViewOfRecord(record).leadingText, c.text) << c.mode << " " << c.leading;
  }

  TypeAttributes record = Known();
  record.size = 24;
  record.kerning = 3;
  std::strcpy(record.fontName, "DejaVu Serif");
  record.justification = 3;
  const PaletteView view = ViewOfRecord(record);
  EXPECT_EQ(view.kerningMinimum, -12);
  EXPECT_EQ(view.kerning, 3);
  EXPECT_EQ(view.fontName, "DejaVu Serif");
  EXPECT_EQ(view.justifyButton, 1115);
  record.paraKnownA = 0;  // mixed justification leaves the buttons alone
  EXPECT_EQ(ViewOfRecord(record).justifyButton, 0);
}

TEST_F(PaletteViewTest, ButtonStates) {
  TypeAttributes record = Known();
  EXPECT_EQ(ViewOfRecord(record).StyleOf(kPlainButton), kButtonOn);
  record.italic = 1;
  record.charKnown &= ~kCharBold;  // bold and not bold in the selection
  record.textCase = 5;
  record.baselineShift = -4;
  PaletteView view = ViewOfRecord(record);
  EXPECT_EQ(view.StyleOf(1120), kButtonMixed);
  EXPECT_EQ(view.StyleOf(1121), kButtonOn);
  EXPECT_EQ(view.StyleOf(1122), kButtonOff);
  EXPECT_EQ(view.StyleOf(1126), kButtonOff);
  EXPECT_EQ(view.StyleOf(1127), kButtonOn);
  EXPECT_EQ(view.StyleOf(1128), kButtonOn);  // a negative shift is superscript
  EXPECT_EQ(view.StyleOf(1129), kButtonOff);
  EXPECT_EQ(view.StyleOf(kPlainButton), kButtonOff);
  EXPECT_EQ(view.StyleOf(kRaiseButton), kButtonOff);
  // No face on, but upper case: still not plain.
  record = Known();
  record.textCase = 2;
  view = ViewOfRecord(record);
  EXPECT_EQ(view.StyleOf(1126), kButtonOn);
  EXPECT_EQ(view.StyleOf(kPlainButton), kButtonOff);
  record.textCase = 1;
  record.baselineShift = 4;
  view = ViewOfRecord(record);
  EXPECT_EQ(view.StyleOf(1129), kButtonOn);
  EXPECT_EQ(view.StyleOf(kPlainButton), kButtonOff);
}

TEST_F(PaletteViewTest, MixedBoldTextReadsAsMixed) {
  Open(DocumentOf({TextObject(72, "Half bold", {{0, false}, {5, true}})}));
  Select({"/pages/0/layers/0/objects/0"});
  TypeAttributes record = DefaultTypeAttributes();
  ReadTypeAttributes(record, false);
  const PaletteView view = ViewOfRecord(record);
  EXPECT_EQ(view.StyleOf(1120), kButtonMixed);
  EXPECT_EQ(view.StyleOf(1121), kButtonOff);
  EXPECT_EQ(view.sizeText, "12");
  EXPECT_EQ(view.fontName, "DejaVu Sans");
}

// The palette's refresh after a selection change reads the selection and
// builds its view; printed for a story of 10,000 characters in 100 runs.
TEST_F(PaletteViewTest, RefreshTimeOfALongStory) {
  std::string chars;
  std::initializer_list<std::pair<int, bool>> none{};
  json object = TextObject(72, "", none);
  json runs = json::array();
  for (int i = 0; i < 100; ++i) runs.push_back({{"first", i * 100}, {"style", i % 2}});
  for (int i = 0; i < 10000; ++i) chars += char('a' + i % 26);
  object["content"]["chars"] = chars;
  object["content"]["runs"] = runs;
  Open(DocumentOf({object}));
  // Each round selects the story again; the first one also loads the fonts.
  std::vector<double> times;
  PaletteView view;
  for (int round = 0; round < 7; ++round) {
    Select({"/pages/0/layers/0/objects/0"});
    const auto start = std::chrono::steady_clock::now();
    TypeAttributes record = DefaultTypeAttributes();
    ReadTypeAttributes(record, false);
    view = ViewOfRecord(record);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  const double first = times[0];
  std::sort(times.begin(), times.end());
  std::printf("palette refresh of a 10,000-character story: first %.3f ms, median of 7 %.3f ms\n", first, times[3]);
  EXPECT_EQ(view.StyleOf(1120), kButtonMixed);
}

TEST_F(PaletteViewTest, VerticalFacesAreLeftOutWithDoubleByteText) {
  lm::FontDescription vertical{};
  const char* name = "@Vertical Gothic";
  vertical.name[0] = uint8_t(std::strlen(name));
  std::memcpy(vertical.name + 1, name, vertical.name[0]);
  ASSERT_NE(procs().AddFontByDescription(&vertical), 0);
  auto has = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  std::vector<std::string> names = PaletteFontNames();
  EXPECT_TRUE(has(names, "DejaVu Sans"));
  EXPECT_TRUE(has(names, name));
  globals().doubleByteText = 1;
  names = PaletteFontNames();
  globals().doubleByteText = 0;
  EXPECT_TRUE(has(names, "DejaVu Sans"));
  EXPECT_FALSE(has(names, name));
}

}  // namespace
