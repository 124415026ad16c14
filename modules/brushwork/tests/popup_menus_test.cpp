// The tools' right-mouse popups as the user sees them: which menu each tool
// gets, the wording, check marks and enabling for the image's state, and
// what a chosen item does to the tool, the brushes and the session.
#include <algorithm>
#include <string>
#include <vector>

#include "brushwork_fixture.h"
#include "popup_menus.h"
#include "sdk/paint_records.h"

namespace lm::brushwork {
namespace {

using Line = host::ShownPopup::Line;

class PopupMenusTest : public BrushworkTest {
 protected:
  void SetUp() override { Start(0, true); }
  // A right click with the tool of that code: its answer.
  int32_t RightClick(uint32_t code) {
    PaletteTool* tool = ToolOfCode(code);
    host().procs().SelectPaletteTool(tool);
    PaintToolContextEvent event{0, 0, {40, 30}, 0};
    return host().procs().DeliverMessage(tool, TM_TOOL_CONTEXT_MENU, &event);
  }
  const host::ShownPopup& Shown() { return host().ui().shownPopups().back(); }
  // The item of that text in the popup last shown (its submenu's too).
  const Line* Item(const std::string& text) {
    const auto& lines = Shown().lines;
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; });
    return found == lines.end() ? nullptr : &*found;
  }
  bool Enabled(const std::string& text) {
    const Line* line = Item(text);
    EXPECT_NE(line, nullptr) << text;
    return line != nullptr && line->enabled;
  }
  // The texts of the enabled items one level down (the "Mode" submenu).
  std::vector<std::string> UsableModes() {
    std::vector<std::string> texts;
    for (const Line& line : Shown().lines) {
      if (line.depth == 1 && line.enabled && line.text != "-") texts.push_back(line.text);
    }
    return texts;
  }
};

TEST_F(PopupMenusTest, EachKindOfToolGetsItsPopup) {
  ImageDoc* image = EditImage(60, 80);
  const struct {
    uint32_t code;
    const char* first;  // the popup's first item of its own
    const char* submenuFirst;
  } cases[] = {
      {FourCC("pair"), "Next Brush", "Normal"},       {FourCC("smuj"), "Next Brush", "Normal"},
      {FourCC("spng"), "Next Brush", "Saturate"},     {FourCC("burn"), "Next Brush", "Shadows"},
      {FourCC("neon"), "Next Brush", "Normal"},       {FourCC("blur"), "Next Brush", "Normal"},
      {FourCC("buck"), "Standard Pointer", "Normal"}, {FourCC("marq"), "Select All", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RightClick(c.code), 1) << c.first;
    const auto& lines = Shown().lines;
    ASSERT_FALSE(lines.empty());
    const bool submenu = c.submenuFirst != nullptr;
    EXPECT_EQ(lines[0].text, submenu ? "Mode" : c.first) << c.code;
    if (submenu) {
      EXPECT_EQ(lines[1].text, c.submenuFirst) << c.code;
      const auto own =
          std::find_if(lines.begin(), lines.end(), [](const Line& l) { return l.depth == 0 && l.text != "Mode"; });
      EXPECT_EQ(own->text, c.first) << c.code;
    }
  }
  // The Neon's modes are all unusable; the Blur offers Normal, Darken and Lighten.
  RightClick(FourCC("neon"));
  EXPECT_FALSE(Item("Mode")->enabled);
  RightClick(FourCC("blur"));
  EXPECT_EQ(UsableModes(), (std::vector<std::string>{"Normal", "Darken", "Lighten"}));
  RightClick(FourCC("smuj"));
  EXPECT_EQ(UsableModes(), (std::vector<std::string>{"Normal"}));
  // The Wand with a selection gets the selection commands.
  Rect16 rect{10, 10, 20, 20};
  host().painting().sessionSuite().SelectRect(image, nullptr, &rect);
  RightClick(FourCC("wand"));
  EXPECT_EQ(Shown().lines.size(), 23u);
  EXPECT_EQ(Shown().lines.back().text, "New Image from Selection");
  // No image is edited: the selection tools show nothing.
  host().painting().Leave();
  const size_t shown = host().ui().shownPopups().size();
  EXPECT_EQ(RightClick(FourCC("wand")), 0);
  EXPECT_EQ(host().ui().shownPopups().size(), shown);
}

TEST_F(PopupMenusTest, PointerItemsAreCheckedByTheModeInForce) {
  EditImage(60, 80);
  Record().pointerMode = kPointerBrushSize;
  RightClick(FourCC("buck"));
  EXPECT_TRUE(Item("Precise Pointer")->checked) << "the Bucket has no brush outline";
  EXPECT_FALSE(Item("Brush Size Pointer")->checked);
  EXPECT_FALSE(Enabled("Brush Size Pointer"));
  RightClick(FourCC("penc"));
  EXPECT_FALSE(Enabled("Brush Size Pointer"));
  RightClick(FourCC("pair"));
  EXPECT_TRUE(Item("Brush Size Pointer")->checked);
  // A disabled item cannot be chosen.
  host().ui().script().ChoosePopupItem("Brush Size Pointer");
  RightClick(FourCC("penc"));
  EXPECT_EQ(Shown().chosen, "");
  EXPECT_EQ(Record().pointerMode, kPointerBrushSize);
  // Choosing a pointer keeps it, and the host stores it.
  host().ui().script().ChoosePopupItem("Standard Pointer");
  RightClick(FourCC("pair"));
  EXPECT_EQ(Record().pointerMode, kPointerStandard);
  EXPECT_EQ(host().ui().brushPointerPreference(), kPointerStandard);
}

TEST_F(PopupMenusTest, BrushSteppingFollowsTheListAndTheNavigationItemsItsEnds) {
  EditImage(60, 80);
  const int32_t count = Record().brushCount;
  ASSERT_GE(count, 12);
  Record().brushCount = 12;
  const int32_t notes = host().ui().brushChangesNoted();
  host().ui().script().ChoosePopupItem("Last Brush");
  RightClick(FourCC("pair"));
  EXPECT_EQ(Record().currentBrush, 12);
  RightClick(FourCC("pair"));
  EXPECT_FALSE(Enabled("Next Brush")) << "at the last brush";
  EXPECT_FALSE(Enabled("Last Brush"));
  EXPECT_TRUE(Enabled("Previous Brush"));
  host().ui().script().ChoosePopupItem("First Brush");
  RightClick(FourCC("pair"));
  EXPECT_EQ(Record().currentBrush, 1);
  // Previous Brush at brush 1 tells the host but changes nothing.
  const int32_t before = host().ui().brushChangesNoted();
  host().ui().script().ChoosePopupItem("Previous Brush");
  RightClick(FourCC("eras"));  // the Eraser offers it even at the first brush
  EXPECT_EQ(host().ui().brushChangesNoted(), before + 1);
  EXPECT_EQ(Record().currentBrush, 1);
  EXPECT_GT(host().ui().brushChangesNoted(), notes);
  // With one brush every step is disabled, except for the Eraser.
  Record().brushCount = 1;
  RightClick(FourCC("pair"));
  for (const char* text : {"Next Brush", "Previous Brush", "First Brush", "Last Brush"}) EXPECT_FALSE(Enabled(text));
  RightClick(FourCC("eras"));
  for (const char* text : {"Next Brush", "Previous Brush", "First Brush", "Last Brush"}) EXPECT_TRUE(Enabled(text));
  Record().brushCount = count;
}

TEST_F(PopupMenusTest, ModeChoicesReachTheToolAndTheBrushesPalette) {
  EditImage(60, 80);
  const struct {
    uint32_t code;
    const char* item;
    int16_t shown;
  } cases[] = {
      // The Airbrush and the Paintbrush show the command of their modes menus
      // for the blend mode.
      {FourCC("pair"), "Dissolve", 2},
      {FourCC("pair"), "Darken", 10},
      {FourCC("pbrs"), "Luminosity", 17},
      {FourCC("spng"), "Saturate", 1},
      {FourCC("spng"), "Desaturate", 2},
      {FourCC("dodj"), "Highlights", 3},
      // The Blur shows the position of its modes menu.
      {FourCC("blur"), "Lighten", 4},
  };
  for (const auto& c : cases) {
    Record().modePopupValue = 0;
    host().ui().script().ChoosePopupItem(c.item);
    EXPECT_EQ(RightClick(c.code), 1);
    EXPECT_EQ(Shown().chosen, c.item);
    EXPECT_EQ(Record().modePopupValue, c.shown) << c.item;
  }
  // The current entry is checked the next time.
  RightClick(FourCC("blur"));
  EXPECT_TRUE(Item("Lighten")->checked) << "position 4 of the Blur's menu is its Lighten";
  EXPECT_FALSE(Item("Darken")->checked);
  Record().modePopupValue = 2;
  RightClick(FourCC("pair"));
  EXPECT_TRUE(Item("Dissolve")->checked);
  // A click outside the popup carries nothing out.
  RightClick(FourCC("pair"));
  EXPECT_EQ(Shown().chosen, "");
  EXPECT_EQ(Record().modePopupValue, 2);
}

TEST_F(PopupMenusTest, TheModeSubmenuFollowsTheImageMode) {
  EditImage(60, 80);
  RightClick(FourCC("pair"));
  EXPECT_EQ(UsableModes().size(), 14u) << "RGB: every blend mode";
  EditImage(60, 80, 200, 0, 0, int16_t(kModeLab));
  RightClick(FourCC("pair"));
  EXPECT_EQ(UsableModes(),
            (std::vector<std::string>{"Normal", "Dissolve", "Hue", "Saturation", "Color", "Luminosity"}));
  RightClick(FourCC("stam"));
  EXPECT_EQ(UsableModes(), (std::vector<std::string>{"Normal", "Dissolve"}));
  RightClick(FourCC("buck"));
  EXPECT_EQ(UsableModes(),
            (std::vector<std::string>{"Normal", "Dissolve", "Hue", "Saturation", "Color", "Luminosity"}));
  EditImage(60, 80, 20, 0, 0, int16_t(kModeIndexed));
  RightClick(FourCC("pair"));
  EXPECT_EQ(UsableModes(), (std::vector<std::string>{"Threshold", "Dissolve"}));
  RightClick(FourCC("eras"));
  EXPECT_TRUE(UsableModes().empty()) << "the Eraser has no modes";
}

TEST_F(PopupMenusTest, ViewItemsAreWordedByTheImageAndDisabledWithoutOne) {
  ImageDoc* image = EditImage(60, 80);
  RightClick(FourCC("pair"));
  EXPECT_TRUE(Enabled("Show Fat Bits"));
  host().procs().GetImageRecord(image)->fatBits = 1;
  host().procs().GetImageRecord(image)->transparencyPreview = 1;
  RightClick(FourCC("pair"));
  EXPECT_NE(Item("Hide Fat Bits"), nullptr);
  EXPECT_NE(Item("Hide Transparency Preview"), nullptr);
  host().ui().script().ChoosePopupItem("Hide Fat Bits");
  RightClick(FourCC("pair"));
  EXPECT_EQ(host().procs().GetImageRecord(image)->fatBits, 0);
  host().painting().Leave();
  RightClick(FourCC("pair"));
  EXPECT_FALSE(Enabled("Show Fat Bits"));
  EXPECT_FALSE(Enabled("Show Transparency Preview"));
  RightClick(FourCC("blur"));
  EXPECT_FALSE(Enabled("Hide Fat Bits")) << "the Blur's item keeps its first wording";
}

TEST_F(PopupMenusTest, SelectionPopupsEnableWhatTheImageAllows) {
  // A greyscale image without extra channels cannot load a selection.
  EditImage(60, 80, 200, 0, 0, int16_t(kModeGray));
  RightClick(FourCC("marq"));
  EXPECT_FALSE(Enabled("Load Selection..."));
  EXPECT_TRUE(Enabled("Color Range..."));
  EXPECT_TRUE(Enabled("Select All"));
  EXPECT_FALSE(Enabled("Paste")) << "the clipboard holds no pixels";
  host().ui().script().ChoosePopupItem("Select All");
  RightClick(FourCC("marq"));
  ImageDoc* image = host().painting().current();
  EXPECT_EQ(Selected(image, 59, 79), 255);
  // A bitmap image has no colour range.
  EditImage(64, 64, 0, 0, 0, int16_t(kModeBitmap));
  RightClick(FourCC("marq"));
  EXPECT_FALSE(Enabled("Color Range..."));
  // Busy: only the two view items stay usable.
  image = EditImage(60, 80);
  Rect16 rect{10, 10, 20, 20};
  host().painting().sessionSuite().SelectRect(image, nullptr, &rect);
  host().painting().editingFlags().busy = 1;
  RightClick(FourCC("marq"));
  std::vector<std::string> usable;
  for (const Line& line : Shown().lines) {
    if (line.enabled && line.text != "-") usable.push_back(line.text);
  }
  EXPECT_EQ(usable, (std::vector<std::string>{"Show Fat Bits", "Show Transparency Preview"}));
  host().painting().editingFlags().busy = 0;
  // Not busy: the commands work from the popup.
  RightClick(FourCC("marq"));
  EXPECT_TRUE(Enabled("Float"));
  EXPECT_TRUE(Enabled("Feather..."));
  EXPECT_FALSE(Enabled("Again"));
  EXPECT_FALSE(Enabled("Freeform")) << "the image has no transparency of its own";
  host().ui().script().ChoosePopupItem("Copy");
  RightClick(FourCC("marq"));
  host().ui().script().ChoosePopupItem("Float");
  RightClick(FourCC("marq"));
  EXPECT_EQ(host().procs().GetImageRecord(image)->floating, 1);
  RightClick(FourCC("marq"));
  EXPECT_NE(Item("Defloat"), nullptr);
  EXPECT_TRUE(Enabled("Paste")) << "the copied pixels";
  // A new image is made only from an object whose contents may be taken.
  EXPECT_TRUE(Enabled("New Image from Selection"));
  host().procs().SetObjectFlags(object_, kObjectLocked, 1);
  RightClick(FourCC("marq"));
  EXPECT_FALSE(Enabled("New Image from Selection")) << "a locked object";
  host().procs().SetObjectFlags(object_, kObjectLocked, 0);
  host().procs().SetObjectFlags(object_, kObjectHidden, 1);
  RightClick(FourCC("marq"));
  EXPECT_FALSE(Enabled("New Image from Selection")) << "a hidden object";
}

}  // namespace
}  // namespace lm::brushwork
