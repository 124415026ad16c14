// The module through the host: its menus and their enabling, the palette's
// Apply button, its choices kept while it is closed, F6, and the object
// menu's "Align" submenu.
#include <cstring>
#include <string>

#include "../align_ids.h"
#include "../align_palette.h"
#include "align_fixture.h"
#include "host/alerts.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "sdk/align_records.h"
#include "sdk/byte_order.h"
#include "sdk/messages.h"

namespace {

using namespace lm::align;

class AlignModuleTest : public align_test::AlignTest {
 protected:
  lm::host::Ui& ui() { return host_.host().ui(); }
  lm::DialogWindow* OpenPalette() {
    EXPECT_GE(ui().ChooseMenuItem(kHostMenuPalette, kCommandShowPalette), -1);
    return lm::Host().FindPalette(kAlignOwner, kPaletteStateId);
  }
  void Press(lm::DialogWindow* palette, int32_t item) {
    ui().script().PressItem(item);
    ui().AnswerInPalette(palette);
  }
  void Choose(lm::DialogWindow* palette, int32_t item, double value) {
    ui().script().SetValue(item, value);
    ui().AnswerInPalette(palette);
  }
  bool ApplyEnabled(lm::DialogWindow* palette) { return lm::Host().IsDialogItemEnabled(palette, kApplyButton) != 0; }
  void StoreChoices(int32_t vertical, int32_t horizontal, int32_t pen, int32_t reference) {
    lm::PrefBlock block = lm::Host().NewPrefBlock(kAlignOwner, kChoicesBlock);
    ASSERT_NE(lm::Host().SetPrefBlockSize(block, 16), 0);
    auto* bytes = static_cast<uint8_t*>(lm::Host().GetPrefBlockData(block));
    lm::StoreLE32(bytes, uint32_t(vertical));
    lm::StoreLE32(bytes + 4, uint32_t(horizontal));
    lm::StoreLE32(bytes + 8, uint32_t(pen));
    lm::StoreLE32(bytes + 12, uint32_t(reference));
  }
};

TEST_F(AlignModuleTest, PlacesItsCommandsInTheHostsMenus) {
  EXPECT_EQ(ui().MenuTexts(kHostMenuPalette), (std::vector<std::string>{"Show Palette... \tF6"}));
  EXPECT_EQ(ui().MenuTexts(kHostMenuPalettes), (std::vector<std::string>{"Align..."}));
  EXPECT_EQ(ui().MenuTexts(kHostMenuAlign), (std::vector<std::string>{"Top", "Bottom", "Center Horizontal", "Left",
                                                                      "Right", "Center Vertical", "Center"}));
}

TEST_F(AlignModuleTest, AlignCommandsNeedTwoSelectedObjects) {
  const lm::ObjectRef a = Rect(10, 10, 10, 10);
  const lm::ObjectRef b = Rect(40, 50, 10, 10);
  Select({a});
  EXPECT_EQ(ui().ChooseMenuItem(kHostMenuAlign, "Top"), -1);
  Select({a, b});
  EXPECT_EQ(ui().ChooseMenuItem(kHostMenuAlign, "Top"), 0);
  EXPECT_DOUBLE_EQ(Top(b), 10);
  EXPECT_EQ(ui().ChooseMenuItem(kHostMenuAlign, "Right"), 0);
  EXPECT_DOUBLE_EQ(Left(a), 40);
}

TEST_F(AlignModuleTest, ApplyNeedsTwoObjectsForEachOtherAndOneUnlockedOneForAnotherReference) {
  const lm::ObjectRef a = Rect(10, 10, 10, 10);
  Select({a});
  lm::DialogWindow* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_FALSE(ApplyEnabled(palette));
  Choose(palette, kReferencePopup, kReferenceDocument);
  EXPECT_TRUE(ApplyEnabled(palette));
  Lock(a);
  Select({a});
  EXPECT_FALSE(ApplyEnabled(palette));
  // The host may enable it itself while an edit runs.
  int32_t on = 1;
  lm::Host().BroadcastMessage(lm::TM_ALIGN_ENABLE, &on);
  EXPECT_TRUE(ApplyEnabled(palette));
}

TEST_F(AlignModuleTest, APaletteClosedWithAChoiceReopensWithItAndAppliesIt) {
  const lm::ObjectRef a = Rect(10, 10, 10, 10);
  const lm::ObjectRef b = Rect(40, 30, 10, 30);
  const lm::ObjectRef c = Rect(70, 80, 10, 10);
  Select({a, b, c});
  lm::DialogWindow* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  Press(palette, 216);  // "Distribute space from centers", vertical
  lm::Host().ClosePalette(palette);
  ASSERT_EQ(lm::Host().FindPalette(kAlignOwner, kPaletteStateId), nullptr);
  palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(lm::Host().GetDialogItemValue(palette, 216), 1.0);
  Press(palette, kApplyButton);
  // Centres from 15 to 85 in steps of 35.
  EXPECT_DOUBLE_EQ(Top(a), 10);
  EXPECT_DOUBLE_EQ(Top(b), 35);
  EXPECT_DOUBLE_EQ(Top(c), 80);
}

TEST_F(AlignModuleTest, StoredChoicesOutOfRangeGiveTheDefaults) {
  struct Case {
    int32_t vertical, horizontal, reference;
  };
  for (const Case& c : {Case{209, 231, 2}, Case{211, 239, 2}, Case{211, 231, 5}, Case{211, 231, 0}}) {
    StoreChoices(c.vertical, c.horizontal, 0, c.reference);
    EXPECT_EQ(LoadPaletteChoices(), (PaletteChoices{210, 230, 1, 1})) << c.vertical << " " << c.horizontal;
  }
  StoreChoices(217, 237, 0, 4);
  EXPECT_EQ(LoadPaletteChoices(), (PaletteChoices{217, 237, 0, 4}));
}

TEST_F(AlignModuleTest, F6ShowsThePalette) {
  ASSERT_EQ(lm::Host().FindPalette(kAlignOwner, kPaletteStateId), nullptr);
  EXPECT_TRUE(ui().ChooseAccelerator(0x75, 0));
  EXPECT_NE(lm::Host().FindPalette(kAlignOwner, kPaletteStateId), nullptr);
}

TEST_F(AlignModuleTest, TheObjectMenusAlignSubmenuIsGreyedBelowTwoSelectedObjects) {
  const lm::ObjectRef a = Rect(10, 10, 10, 10);
  const lm::ObjectRef b = Rect(40, 50, 10, 10);
  Select({a});
  EXPECT_EQ(ui().ChooseObjectMenuItem("Align/Top"),
            "the object menu has no enabled item \"Align/Top\" (its enabled items: none)");
  Select({a, b});
  EXPECT_EQ(ui().ChooseObjectMenuItem("Align/Top"), "");
  EXPECT_DOUBLE_EQ(Top(b), 10);
  EXPECT_EQ(ui().ChooseObjectMenuItem("Align/Nowhere"),
            "the object menu has no item \"Align/Nowhere\" (its enabled items: \"Align/Top\", \"Align/Bottom\", "
            "\"Align/Center Horizontal\", \"Align/Left\", \"Align/Right\", \"Align/Center Vertical\", "
            "\"Align/Center\")");
}

TEST_F(AlignModuleTest, EachOtherOnALockedLayerIsRefusedWithTheHostsAlert) {
  const lm::ObjectRef a = Rect(10, 10, 10, 10);
  const lm::ObjectRef b = Rect(40, 50, 10, 10);
  Select({a, b});
  lm::PageService& pages = *lm::Services().page;
  pages.SetLayerEditable(pages.GetCurrentLayer(), 0);
  lm::DialogWindow* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  Press(palette, 211);
  Press(palette, kApplyButton);
  EXPECT_DOUBLE_EQ(Top(b), 50);
  ASSERT_FALSE(host_.host().alerts().shown().empty());
  EXPECT_NE(host_.host().alerts().shown().back().message.find("locked layers"), std::string::npos);
}

TEST_F(AlignModuleTest, AMenuEntryUpdateFollowsTheActiveDocument) {
  lm::MenuHandle menu = lm::Host().NewMenu("entries", 0, 0);
  lm::MenuHandle item = lm::Host().NewMenuItem("entry", 0, 0);
  lm::Host().InsertItemIntoMenu(menu, item, 0);
  lm::Host().DisableMenuItem(item);
  const lm::MenuEntryRecord entries[] = {{0, nullptr, 0, 0}, {0, menu, 0, 1}};
  host_.Send(Id(), lm::TM_MENU_ENTRY_UPDATE, reinterpret_cast<void*>(uintptr_t(1)),
             reinterpret_cast<uintptr_t>(entries));
  EXPECT_TRUE(item->enabled);
  lm::Host().DisposeMenu(menu);
}

}  // namespace
