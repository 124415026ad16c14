// The Find palette as the user drives it: the Text tab's fields and check
// boxes, the special-character menus, the Objects tab's buttons, and the
// options panel's type attributes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "find_host.h"
#include "host/fonts.h"

namespace lm::find {
namespace {

constexpr int32_t kFindField = 1020;
constexpr int32_t kChangeField = 1021;
constexpr int32_t kWholeWord = 1022;
constexpr int32_t kMatchCase = 1023;
constexpr int32_t kChangeSpecial = 1005;
constexpr int32_t kOptions = 1050;
constexpr int32_t kSelect = 1052;
constexpr int32_t kNextPage = 1053;
constexpr int32_t kChange = 1061;
constexpr int32_t kChangeAll = 1062;
constexpr int32_t kFindButton = 1063;
constexpr int32_t kClear = 1073;
constexpr int32_t kFindFont = 1076;
constexpr int32_t kFindSize = 1077;
constexpr int32_t kChangeFont = 1079;
constexpr int32_t kFindBold = 1081;
constexpr int32_t kFindStrikethrough = 1085;
constexpr int32_t kFindShadow = 1086;
constexpr int32_t kTabs = 1500;

class FindPalette : public FindHost {
 protected:
  void SetUp() override {
    FindHost::SetUp();
    Open(Document({{Plain("one cat")}}));
    MenuCommand();
    ASSERT_NE(Palette(), nullptr) << "the menu command opens the palette";
  }
  void Reopen() {
    P().ClosePalette(Palette());
    ASSERT_EQ(Palette(), nullptr);
    MenuCommand();
    ASSERT_NE(Palette(), nullptr);
  }
  bool Restarted() {
    const bool restarted = Prefs().restartSearch != 0;
    Prefs().restartSearch = 0;
    return restarted;
  }
};

TEST_F(FindPalette, OpensAsTheFindPaletteOfItsOwner) {
  EXPECT_EQ(Palette()->title, "Find");
  EXPECT_EQ(Palette()->width, 180);
  EXPECT_EQ(Palette()->height, 277);
  EXPECT_EQ(Prefs().paletteOpen, 1);
  EXPECT_EQ(Item(kOptions)->tip, "Show/Hide Find Options");
  const size_t palettes = host_.host().ui().palettes().size();
  MenuCommand();
  EXPECT_EQ(host_.host().ui().palettes().size(), palettes) << "the command brings the open palette forward";
}

TEST_F(FindPalette, TextTabTable) {
  // Typing in the find field restarts the pass; in the change field not.
  Restarted();
  User().TypeText(kFindField, "cat");
  Play();
  EXPECT_TRUE(Restarted());
  EXPECT_STREQ(Spec().findText, "cat");
  User().TypeText(kChangeField, "dog");
  Play();
  EXPECT_FALSE(Restarted());
  EXPECT_STREQ(Spec().changeText, "dog");
  EXPECT_TRUE(Enabled(kChange) && Enabled(kChangeAll));

  // A pasted text longer than the field's 255 characters is cut there.
  User().TypeText(kChangeField, std::string(400, 'x'));
  Play();
  EXPECT_EQ(std::strlen(Spec().changeText), 255u);
  EXPECT_EQ(Spec().findFont, 0) << "nothing is written past the change text";

  // The change field's special-character button inserts into that field.
  User().TypeText(kChangeField, "a");
  User().PressItem(kChangeSpecial);
  User().ChoosePopupItem("Tab Character");
  Play();
  EXPECT_STREQ(Spec().changeText, "a^t");
  EXPECT_STREQ(Spec().findText, "cat");

  // An empty find text with bold to find: Find enabled, then disabled by
  // Whole Word (and by Match Case), which test the text only.
  User().TypeText(kFindField, "");
  User().PressItem(kOptions);
  User().PressItem(kFindBold);
  Play();
  EXPECT_TRUE(Enabled(kFindButton));
  User().PressItem(kWholeWord);
  Play();
  EXPECT_FALSE(Enabled(kFindButton));
  EXPECT_EQ(Spec().wholeWord, 1);
  User().PressItem(kFindBold).PressItem(kFindBold).PressItem(kMatchCase);
  Play();
  EXPECT_FALSE(Enabled(kFindButton));
  EXPECT_EQ(Spec().matchCase, 1);

  // The Objects tab shows Select and Next Page where Find, Change and
  // Change all were.
  User().SetValue(kTabs, 2);
  Play();
  EXPECT_EQ(Prefs().objectMode, 1);
  for (int32_t item : {kFindButton, kChange, kChangeAll}) EXPECT_FALSE(Shown(item)) << item;
  for (int32_t item : {kSelect, kNextPage}) EXPECT_TRUE(Shown(item)) << item;
  EXPECT_FALSE(Shown(kFindField));
  User().SetValue(kTabs, 1);
  Play();
  EXPECT_TRUE(Shown(kFindButton));
  EXPECT_FALSE(Shown(kSelect));
}

TEST_F(FindPalette, OptionsPanelOpenAtCloseIsOpenAgain) {
  User().PressItem(kOptions);
  Play();
  EXPECT_TRUE(Shown(kFindFont));
  Reopen();
  EXPECT_TRUE(Shown(kFindFont));
  EXPECT_EQ(Item(kOptions)->value, 1);
  User().PressItem(kOptions);
  Play();
  EXPECT_FALSE(Shown(kFindFont));
  Reopen();
  EXPECT_FALSE(Shown(kFindFont));
  EXPECT_EQ(Prefs().expanded, 0);
}

TEST_F(FindPalette, TypeAttributesTable) {
  User().PressItem(kOptions);
  Play();
  // Each style button shows its own bit when the panel opens again.
  for (const auto& [button, bit] : {std::pair{kFindStrikethrough, 0x80u}, std::pair{kFindShadow, 0x10u}}) {
    User().PressItem(button);
    Play();
    EXPECT_EQ(Spec().findStyle, bit);
    Reopen();
    EXPECT_EQ(Item(button)->value, 1) << button;
    EXPECT_EQ(Item(button == kFindShadow ? kFindStrikethrough : kFindShadow)->value, 0) << button;
    User().PressItem(button);
    Play();
  }
  // A style turned on restarts the pass, turned off not.
  Restarted();
  User().PressItem(kFindBold);
  Play();
  EXPECT_TRUE(Restarted());
  User().PressItem(kFindBold);
  Play();
  EXPECT_FALSE(Restarted());
  // The same size typed again does not restart it; another size does.
  User().TypeText(kFindSize, "12");
  Play();
  EXPECT_TRUE(Restarted());
  EXPECT_EQ(Spec().findSize, 12.0);
  User().TypeText(kFindSize, "12");
  Play();
  EXPECT_FALSE(Restarted());
  User().TypeText(kFindSize, "14");
  Play();
  EXPECT_TRUE(Restarted());
  // Clear keeps the texts and is enabled only while an attribute is set.
  User().TypeText(kFindField, "cat").TypeText(kChangeField, "dog");
  Play();
  EXPECT_TRUE(Enabled(kClear));
  User().PressItem(kClear);
  Play();
  EXPECT_EQ(Spec().findSize, 0.0);
  EXPECT_STREQ(Spec().findText, "cat");
  EXPECT_STREQ(Spec().changeText, "dog");
  EXPECT_FALSE(Enabled(kClear));
  EXPECT_EQ(Item(kFindSize)->text, "");
}

TEST_F(FindPalette, DoubleByteTextLeavesVerticalFontsOut) {
  host_.host().fonts().Add("@Vertical Gothic");
  host_.host().fonts().Add("Plain Gothic");
  host_.host().globals().doubleByteText = 1;
  P().ClosePalette(Palette());
  Prefs().expandedAtClose = 0;
  MenuCommand();
  User().PressItem(kOptions);
  Play();
  for (int32_t combo : {kFindFont, kChangeFont}) {
    const MenuNode* list = Item(combo)->source;
    ASSERT_NE(list, nullptr);
    bool plain = false;
    for (const MenuNode* entry : list->items) {
      EXPECT_NE(entry->text[0], '@') << entry->text;
      plain = plain || entry->text == "Plain Gothic";
    }
    EXPECT_TRUE(plain) << combo;
  }
}

}  // namespace
}  // namespace lm::find
