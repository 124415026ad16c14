// Dialog 1000 as the user meets it: the Color Manager palette from the
// Palettes menu, its panes and menus, Apply and the drag to a document, and
// the host's modal colour picker.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "host_testing/test_pictures.h"
#include "platform/windows.h"
#include "sdk/color_records.h"
#include "sdk/fourcc.h"
#include "sdk/gradient_records.h"
#include "sdk/ink_palette_records.h"
#include "sdk/messages.h"

#include "color_manager_fixture.h"

namespace {

using colors_test::Color;
using colors_test::ColorManagerDialog;
using colors_test::kPalettes;
using colors_test::kSpot;
using lm::FourCC;
using nlohmann::json;

TEST_F(ColorManagerDialog, ThePanelDialogIsDialog1000OfTheModule) {
  lm::PanelDialogRecord record{};
  EXPECT_EQ(Send(lm::TM_GET_PANEL_DIALOG, &record), 0);
  EXPECT_NE(record.dialogProc, nullptr);
  EXPECT_EQ(record.dialogId, 1000);
  EXPECT_EQ(record.instance, host_.host().tools().Get(tool_)->resources);
}

TEST_F(ColorManagerDialog, ButtonsAndMenuCommandsChooseThePanes) {
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  struct Row {
    int32_t command;
    int16_t paneDialog;
    const char* title;
  };
  // 1573 is a separator of the RGB menu: nothing changes.
  const Row rows[] = {
      {1593, 1009, "TOYO Color Finder"}, {1578, 1003, "HSL Wheel"},          {1573, 1003, "HSL Wheel"},
      {1580, 1001, "Grayscale"},         {1568, 1006, "PANTONE\xAE Coated"}, {1565, 1002, "CMYK Bars"},
      {1571, 1004, "CMYK Swatch"},       {1566, 1002, "RGB Bars"},
  };
  for (const Row& row : rows) {
    lm::DialogWindow* pane = Do(palette, [&](auto& s) { s.SetValue(1102, row.command); });
    ASSERT_NE(pane, nullptr) << row.command;
    EXPECT_EQ(pane->id, row.paneDialog) << row.command;
    EXPECT_EQ(Text(palette, 1111), row.title) << row.command;
    // Outside the picker a pane offers Apply only.
    EXPECT_FALSE(procs().IsDialogItemVisible(pane, 1)) << row.command;
    EXPECT_TRUE(procs().IsDialogItemVisible(pane, 3)) << row.command;
  }
  // The library panes take the name themselves.
  Do(palette, [](auto& s) { s.SetValue(1102, 1582); });
  EXPECT_FALSE(procs().IsDialogItemEnabled(palette, 1100));
  Do(palette, [](auto& s) { s.SetValue(1102, 1574); });
  EXPECT_TRUE(procs().IsDialogItemEnabled(palette, 1100));
}

TEST_F(ColorManagerDialog, TheModelButtonsArrowsShowTheirMenusWithTheCurrentPaneChecked) {
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  lm::DialogWindow* pane = Do(palette, [](auto& s) { s.DropDown(1102, 1567, "HSL Wheel"); });
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->id, 1003);
  EXPECT_EQ(Text(palette, 1111), "HSL Wheel");
  pane = Do(palette, [](auto& s) { s.DropDown(1102, 1567, "HSL Bars"); });
  EXPECT_EQ(pane->id, 1002);
  EXPECT_EQ(Text(palette, 1111), "HSL Bars");
  // The menu listed the model's panes, the one then current checked.
  const lm::host::ShownPopup& shown = ui().shownPopups().back();
  ASSERT_EQ(shown.lines.size(), 2u);
  EXPECT_EQ(shown.lines[0].text, "HSL Wheel");
  EXPECT_TRUE(shown.lines[0].checked);
  EXPECT_FALSE(shown.lines[1].checked);
  EXPECT_EQ(shown.chosen, "HSL Bars");
  // The libraries' menu, with its separator before TOYO.
  pane = Do(palette, [](auto& s) { s.DropDown(1102, 1568, "TOYO Color Finder"); });
  EXPECT_EQ(pane->id, 1009);
  EXPECT_EQ(Text(palette, 1111), "TOYO Color Finder");
  EXPECT_EQ(ui().shownPopups().back().lines.size(), 6u);
  // A menu closed without a choice changes nothing.
  Do(palette, [](auto& s) { s.DropDown(1102, 1566); });
  EXPECT_EQ(ui().shownPopups().back().chosen, "");
  EXPECT_EQ(Text(palette, 1111), "TOYO Color Finder");
}

TEST_F(ColorManagerDialog, AnInkChosenInTheInkPaletteIsShownWithItsName) {
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  Do(palette, [](auto& s) { s.SetValue(1102, 1565); });
  // The sample's inks: its first solid one is "Red".
  lm::host::Documents& docs = host_.host().documents();
  const std::vector<const lm::host::Ink*> inks = docs.InksOf(*docs.current());
  size_t red = 0;
  while (red < inks.size() && inks[red]->name != "Red") ++red;
  ASSERT_LT(red, inks.size());
  ASSERT_EQ(ui().Play([&] {
    lm::host::UserAction choose(lm::host::UserAction::Kind::kChooseInk);
    choose.value = double(red + 1);
    return choose;
  }()),
            "");
  EXPECT_EQ(Text(palette, 1111), "RGB Bars");
  EXPECT_EQ(Text(palette, 1100), "Red");
  EXPECT_EQ(docs.current()->currentFill, inks[red]->ref);
}

TEST_F(ColorManagerDialog, TheSwatchesAndTheTitleBarArePainted) {
  Select("/pages/0/layers/0/objects/0");  // the rectangle, filled with "Red"
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  const std::optional<lm::testing::RgbPicture> shown = Picture(palette);
  ASSERT_TRUE(shown.has_value());
  const uint32_t red = Rgb8(FillOf("/pages/0/layers/0/objects/0"));
  EXPECT_EQ(PixelAt(*shown, palette, 1103), red);
  EXPECT_EQ(PixelAt(*shown, palette, 1104), red);
  // The bar is the shadow colour, fading to the button face at its end.
  const lm::Rect16 bar = palette->Item(1111)->rect;
  const int middle = (bar.top + bar.bottom) / 2;
  auto rgb = [](uint32_t colour) { return (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF); };
  const uint32_t shadow = rgb(platform::GetSysColor(platform::COLOR_BTNSHADOW));
  const uint32_t face = rgb(platform::GetSysColor(platform::COLOR_BTNFACE));
  EXPECT_EQ(shown->At(bar.left + 1, bar.top + 1), shadow);
  const uint32_t end = shown->At(bar.right - 1, middle);
  for (int shift : {0, 8, 16}) {
    EXPECT_GT(end >> shift & 0xFF, shadow >> shift & 0xFF);
    EXPECT_LE(end >> shift & 0xFF, face >> shift & 0xFF);
  }
}

TEST_F(ColorManagerDialog, TheWindowTellsTheHostItIsOpenAndClosed) {
  const lm::host::Ui::ToolWindow window{lm::kColorManagerCode, 1, 0x10000};
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(ui().toolWindows(), std::vector<lm::host::Ui::ToolWindow>{window});
  procs().ClosePalette(palette);
  EXPECT_TRUE(ui().toolWindows().empty());
}

TEST_F(ColorManagerDialog, AColorThatDoesNotPrintShowsItsPrintableNeighbour) {
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  Do(palette, [](auto& s) { s.SetValue(1102, 1566); });
  // A process red prints; the screen's pure red does not.
  lm::InkPickedRecord picked{0, 0, Color("rgb ", 237 * 257, 28 * 257, 36 * 257)};
  procs().BroadcastMessage(lm::TM_NOTIFY_INK_PICKED, &picked);
  EXPECT_FALSE(procs().IsDialogItemVisible(palette, 1106));
  EXPECT_FALSE(procs().IsDialogItemVisible(palette, 1107));
  picked.color = Color("rgb ", 65535, 0, 0);
  procs().BroadcastMessage(lm::TM_NOTIFY_INK_PICKED, &picked);
  EXPECT_TRUE(procs().IsDialogItemVisible(palette, 1106));
  EXPECT_TRUE(procs().IsDialogItemVisible(palette, 1107));
  // The dialog shows the printable colour beside the warning sign.
  const std::optional<lm::testing::RgbPicture> shown = Picture(palette);
  ASSERT_TRUE(shown.has_value());
  lm::ColorRecord printable = picked.color;
  procs().ClampColorToGamut(&printable);
  EXPECT_EQ(PixelAt(*shown, palette, 1107), Rgb8(printable));
  EXPECT_EQ(PixelAt(*shown, palette, 1103), 0xFF0000u);
  EXPECT_TRUE(Shows(*shown, palette, 1106, 0xFFCC00u));
  // A click on the printable colour takes it, in RGB, and the warning goes.
  Do(palette, [](auto& s) { s.PressItem(1107).PressItem(3); });
  EXPECT_FALSE(procs().IsDialogItemVisible(palette, 1107));
  const lm::ColorRecord taken = FillOf("/pages/0/layers/0/objects/0");
  EXPECT_EQ(taken.model, FourCC("rgb "));
  EXPECT_NE(std::memcmp(&taken, &picked.color, sizeof taken), 0);
  EXPECT_NE(procs().IsColorInGamut(&taken), 0);
  // Greys always print.
  picked.color = Color("gray", 30000, 0, 0);
  procs().BroadcastMessage(lm::TM_NOTIFY_INK_PICKED, &picked);
  EXPECT_FALSE(procs().IsDialogItemVisible(palette, 1106));
}

TEST_F(ColorManagerDialog, ApplyGivesTheSelectionTheColorNamedByTheHost) {
  Select("/pages/0/layers/0/objects/0");  // the rectangle, filled with "Red"
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  // The selection's colour is picked up as the window opens: RGB Bars and its name.
  EXPECT_EQ(Text(palette, 1111), "RGB Bars");
  EXPECT_EQ(Text(palette, 1100), "Red");
  const lm::ColorRecord red = FillOf("/pages/0/layers/0/objects/0");

  // Grayscale applies the grey of the colour's level; the empty name is described.
  Do(palette, [](auto& s) { s.SetValue(1102, 1580).PressItem(3); });
  const lm::ColorRecord grey = FillOf("/pages/0/layers/0/objects/0");
  EXPECT_EQ(grey.model, FourCC("gray"));
  lm::ColorRecord expected{};
  procs().ConvertColorRecord(procs().GetColorGray(&red), &expected);
  EXPECT_EQ(std::memcmp(&grey, &expected, sizeof grey), 0);
  EXPECT_EQ(FillName("/pages/0/layers/0/objects/0"), Describe(expected));
  EXPECT_EQ(Text(palette, 1100), Describe(expected));

  // A typed name is kept; a name that starts with a blank is replaced.
  Do(palette, [](auto& s) { s.SetValue(1102, 1565).TypeText(1100, "Brand colour").PressItem(3); });
  lm::ColorRecord cmyk = FillOf("/pages/0/layers/0/objects/0");
  EXPECT_EQ(cmyk.model, FourCC("cmyk"));
  EXPECT_EQ(FillName("/pages/0/layers/0/objects/0"), "Brand colour");
  Do(palette, [](auto& s) { s.TypeText(1100, " x").PressItem(3); });
  EXPECT_EQ(FillName("/pages/0/layers/0/objects/0"), Describe(cmyk));

  // The Spot Color box makes a spot colour at full strength.
  Do(palette, [](auto& s) { s.PressItem(1152).PressItem(3); });
  cmyk = FillOf("/pages/0/layers/0/objects/0");
  EXPECT_EQ(cmyk.flags & kSpot, kSpot);
  EXPECT_EQ(cmyk.tint, 65535);
}

TEST_F(ColorManagerDialog, TheCurrentSwatchDraggedToTheDocumentFillsTheSelection) {
  Select("/pages/0/layers/0/objects/0");
  const lm::ColorRecord red = FillOf("/pages/0/layers/0/objects/0");
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  // In Grayscale the swatch carries the grey of the colour's level.
  Do(palette, [](auto& s) { s.SetValue(1102, 1580).PressItem(1103); });
  lm::ColorRecord expected{};
  procs().ConvertColorRecord(procs().GetColorGray(&red), &expected);
  const lm::ColorRecord dropped = FillOf("/pages/0/layers/0/objects/0");
  EXPECT_EQ(std::memcmp(&dropped, &expected, sizeof expected), 0);
  EXPECT_EQ(FillName("/pages/0/layers/0/objects/0"), Describe(expected));
  EXPECT_EQ(Text(palette, 1100), Describe(expected));
}

TEST_F(ColorManagerDialog, ClosingTheWindowKeepsItsColorAndPaneForNextTime) {
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  Do(palette, [](auto& s) { s.SetValue(1102, 1578); });
  procs().ClosePalette(palette);
  const auto* prefs = static_cast<const uint8_t*>(
      procs().GetPrefBlockData(procs().FindPrefBlock(lm::kColorManagerCode, lm::kColorPrefsId, lm::kColorPrefsSize)));
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(lm::LoadLE32(prefs + 24), 8u);
  // Its listeners went with it: a picked ink no longer reaches the state.
  lm::InkPickedRecord picked{0, 0, Color("rgb ", 1, 2, 3)};
  EXPECT_EQ(procs().BroadcastMessage(lm::TM_NOTIFY_INK_PICKED, &picked), 0);
  palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(Text(palette, 1111), "HSL Wheel");
}

TEST_F(ColorManagerDialog, AnInkPickedFromTheDrawingBecomesTheCurrentColor) {
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  Do(palette, [](auto& s) { s.SetValue(1102, 1565); });
  struct Row {
    const char* what;
    lm::ColorRecord color;
    const char* title;
  };
  const Row rows[] = {
      {"a TRUMATCH colour", Color("trum", 1, 2, 3, 4), "CMYK Bars"},
      {"an RGB spot colour at half", Color("rgb ", 9, 9, 9, 0, kSpot, 32768), "RGB Tints"},
      {"the same at full strength", Color("rgb ", 9, 9, 9, 0, kSpot, 65535), "RGB Tints"},
      {"a PANTONE colour of 4099", Color("pton", 9, 9, 9, 4099), "PANTONE\xAE Process"},
      {"a PANTONE colour of 4102", Color("pton", 9, 9, 9, 4102), "PANTONE\xAE Textile"},
      {"a grey", Color("gray", 9, 0, 0), "Grayscale"},
      {"an RGB spot colour at full from grey", Color("rgb ", 9, 9, 9, 0, kSpot, 65535), "RGB Bars"},
  };
  for (const Row& row : rows) {
    lm::InkPickedRecord picked{0, 0, row.color};
    EXPECT_EQ(procs().BroadcastMessage(lm::TM_NOTIFY_INK_PICKED, &picked), 1) << row.what;
    EXPECT_EQ(Text(palette, 1111), row.title) << row.what;
    EXPECT_EQ(Text(palette, 1100), Describe(row.color)) << row.what;
  }
}

TEST_F(ColorManagerDialog, WithTheConvertToggleOnAColorFromOutsideTakesThePanesModel) {
  Select("/pages/0/layers/0/objects/0");
  lm::DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  for (bool convert : {false, true}) {
    Do(palette, [&](auto& s) {
      s.SetValue(1102, 1566);
      if (convert) s.PressItem(1110);
    });
    lm::InkPickedRecord picked{0, 0, Color("cmyk", 0, 65535, 65535, 0)};
    procs().BroadcastMessage(lm::TM_NOTIFY_INK_PICKED, &picked);
    Do(palette, [](auto& s) { s.PressItem(3); });
    EXPECT_EQ(FillOf("/pages/0/layers/0/objects/0").model, FourCC(convert ? "rgb " : "cmyk")) << convert;
    EXPECT_EQ(Text(palette, 1111), convert ? "RGB Bars" : "CMYK Bars") << convert;
  }
}

class ColorPicker : public ColorManagerDialog {
 protected:
  lm::ColorPickerRequest Run(const lm::ColorRecord& color, const std::function<void(lm::host::UserScript&)>& actions) {
    lm::ColorPickerRequest request{};
    request.result = 0xEE;
    request.color = color;
    std::strcpy(request.name, "Given");
    actions(ui().script());
    EXPECT_EQ(Send(lm::TM_RUN_COLOR_PICKER, &request), 0);
    EXPECT_TRUE(ui().script().empty());
    EXPECT_TRUE(ui().missingTemplates().empty());
    return request;
  }
  // The dialogs the last picker showed, from dialog 1000 on.
  std::vector<int16_t> ShownSince(size_t from) {
    std::vector<int16_t> ids;
    for (size_t i = from; i < ui().shownDialogs().size(); ++i) ids.push_back(ui().shownDialogs()[i].id);
    return ids;
  }
};

TEST_F(ColorPicker, OkReturnsTheColorAndItsName) {
  const size_t before = ui().shownDialogs().size();
  const lm::ColorPickerRequest request =
      Run(Color("cmyk", 100, 200, 300, 400), [](auto& s) { s.TypeText(1100, "").SetValue(1102, 1566).PressItem(1); });
  EXPECT_EQ(request.result, 0);
  EXPECT_EQ(request.color.model, FourCC("rgb "));
  EXPECT_EQ(std::string(request.name), Describe(request.color));
  ASSERT_GE(ui().shownDialogs().size(), before + 1);
  EXPECT_EQ(ui().shownDialogs()[before].title, "Color Editor");
  // The picker never touches the window's preferences or the selection.
  EXPECT_TRUE(ui().palettes().empty());
}

TEST_F(ColorPicker, CancelLeavesTheColor) {
  const lm::ColorRecord given = Color("cmyk", 100, 200, 300, 400);
  const lm::ColorPickerRequest request = Run(given, [](auto& s) { s.SetValue(1102, 1566).PressItem(2); });
  EXPECT_EQ(request.result, 1);
  EXPECT_EQ(std::memcmp(&request.color, &given, sizeof given), 0);
  EXPECT_STREQ(request.name, "Given");
}

TEST_F(ColorPicker, EscapeCancelsAndTypingGoesBackToTheDocumentOnOkOnly) {
  const lm::ColorRecord given = Color("cmyk", 100, 200, 300, 400);
  lm::ColorPickerRequest request = Run(given, [](auto& s) { s.PressKey(lm::kKeyEscape); });
  EXPECT_EQ(request.result, 1);
  EXPECT_EQ(std::memcmp(&request.color, &given, sizeof given), 0);
  EXPECT_EQ(ui().textEntryFocus(), 0);
  request = Run(given, [](auto& s) { s.PressKey(lm::kKeyReturn); });
  EXPECT_EQ(request.result, 0);
  EXPECT_EQ(ui().textEntryFocus(), 1);
  // The picker is no tool window of the host's list.
  EXPECT_TRUE(ui().toolWindows().empty());
}

TEST_F(ColorPicker, ASpotColorWithATintOpensTheTintsPaneOfItsModel) {
  struct Row {
    lm::ColorRecord color;
    int16_t paneDialog;
  };
  const Row rows[] = {
      {Color("rgb ", 9, 9, 9, 0, kSpot, 32768), 1001},
      {Color("cmyk", 9, 9, 9, 9, kSpot, 100), 1001},
      {Color("rgb ", 9, 9, 9, 0, kSpot, 65535), 1002},
      {Color("toyo", 9, 9, 9, 9), 1009},
  };
  for (const Row& row : rows) {
    const size_t before = ui().shownDialogs().size();
    const lm::ColorPickerRequest request = Run(row.color, [](auto& s) { s.PressItem(1); });
    const std::vector<int16_t> shown = ShownSince(before);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], 1000);
    EXPECT_EQ(shown[1], row.paneDialog);
    EXPECT_EQ(request.result, 0);
    EXPECT_EQ(request.color.flags & kSpot, row.color.flags & kSpot);
    EXPECT_STREQ(request.name, "Given");
  }
}

}  // namespace
