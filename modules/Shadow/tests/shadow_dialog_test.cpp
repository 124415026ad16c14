// The Shadow dialog through the "Shadow..." command: Apply's preview and what
// OK and Cancel do with it, the displacement fields, the size estimate and
// the image options.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../shadow_dialog.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "host/undo.h"
#include "sdk/document_settings.h"
#include "sdk/services/document_service.h"
#include "shadow_fixture.h"

namespace lm::shadow {
namespace {

class ShadowDialogTest : public ShadowTest {
 protected:
  host::Ui& ui() { return host_.host().ui(); }
  host::UserScript& script() { return ui().script(); }
  // Two filled rectangles, both selected.
  void SelectTwo() {
    procs().AddToSelection(Filled({F(10), F(10), F(60), F(110)}));
    procs().AddToSelection(Filled({F(100), F(10), F(150), F(60)}));
  }
  // "Shadow..." with the answers queued; the dialog as it closed.
  const host::ShownDialog& Command() {
    MenuCommandRecord record{nullptr, 1};
    host_.Send(tool_, TM_MENU_COMMAND, &record);
    EXPECT_TRUE(ui().missingTemplates().empty());
    EXPECT_FALSE(ui().shownDialogs().empty());
    return ui().shownDialogs().back();
  }
  static const host::ItemSnapshot* Item(const std::vector<host::ItemSnapshot>& items, int16_t id) {
    for (const host::ItemSnapshot& item : items)
      if (item.id == id) return &item;
    return nullptr;
  }
  // The RGB of the shadow's fill, as 0xRRGGBB.
  uint32_t FillOf(ObjectRef object) {
    const auto* colour = static_cast<const ColorRecord*>(procs().GetInkData(procs().GetObjectFillInk(object)));
    RGBColor16 rgb{};
    procs().GetColorRGB(colour, &rgb);
    return (uint32_t(rgb.red >> 8) << 16) | (uint32_t(rgb.green >> 8) << 8) | (rgb.blue >> 8);
  }
  ShadowSettings StoredPrefs() { return *ShadowPrefs(); }
};

TEST_F(ShadowDialogTest, ApplyThenOkWithoutAChangeKeepsThePreviewAndMakesNoSecondSet) {
  SelectTwo();
  script().PressItem(kItemApply).PressItem(1);
  EXPECT_EQ(Command().result, 1);
  EXPECT_EQ(ObjectCount(), 4);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo shadow effect");
}

TEST_F(ShadowDialogTest, AColourChangeAfterApplyTakesThePreviewBackAndOkMakesOneSetInTheNewColour) {
  SelectTwo();
  script().PressItem(kItemApply).SetValue(kItemColor, 0x0000FF).PressItem(1);
  Command();
  // One shadow per rectangle: the preview was undone and the rectangles selected again.
  ASSERT_EQ(ObjectCount(), 4);
  int32_t blue = 0;
  for (int32_t i = 0; i < ObjectCount(); ++i) blue += FillOf(At(i)) == 0x0000FF ? 1 : 0;
  EXPECT_EQ(blue, 2);
  RGBColor16 stored{};
  procs().GetColorRGB(&ShadowPrefs()->params.color, &stored);
  EXPECT_EQ(stored.blue, 65535);
}

TEST_F(ShadowDialogTest, CancelAfterApplyTakesThePreviewBackAndKeepsThePreferences) {
  SelectTwo();
  const ShadowSettings before = StoredPrefs();
  script().SetValue(kItemOffsetX, 5).PressItem(kItemApply).PressItem(2);
  EXPECT_EQ(Command().result, 0);
  EXPECT_EQ(ObjectCount(), 2);
  const ShadowSettings after = StoredPrefs();
  EXPECT_EQ(std::memcmp(&before.params, &after.params, sizeof before.params), 0);
  EXPECT_EQ(procs().CountSelectedObjects(), 2);
}

TEST_F(ShadowDialogTest, SwitchingToPixelsPerCentimetreShows28WithoutMarkingAChange) {
  SelectTwo();
  script().PressItem(kItemTypeImage).PressItem(kItemApply).SetValue(kItemUnit, 2).PressItem(1);
  const host::ShownDialog& shown = Command();
  EXPECT_EQ(Item(shown.closed, kItemResolution)->value, 28);
  // The unit alone asks for no new shadows: the preview stays the only set.
  EXPECT_EQ(ObjectCount(), 4);
  EXPECT_EQ(ShadowPrefs()->params.resolutionUnit, 2);
  EXPECT_EQ(ShadowPrefs()->params.resolutionPpi, 72);
}

TEST_F(ShadowDialogTest, OffsetsGiveDistanceAndAngleInTheDocumentsConvention) {
  SelectTwo();
  for (const auto& [mode, angle] : {std::pair{int16_t(0), 0.0}, std::pair{int16_t(1), 90.0}}) {
    DocumentSettings settings{};
    DocumentService& documents = *host_.host().services().document;
    ASSERT_EQ(documents.GetDocumentSettings(&settings), 0);
    settings.angleMode = mode;
    ASSERT_EQ(documents.SetDocumentSettings(&settings), 0);
    script().SetValue(kItemOffsetX, 0).SetValue(kItemOffsetY, -10).PressItem(2);
    const host::ShownDialog& shown = Command();
    EXPECT_NEAR(Item(shown.closed, kItemDistance)->value, 10.0, 1e-9) << mode;
    EXPECT_NEAR(Item(shown.closed, kItemAngle)->value, angle, 1e-9) << mode;
  }
}

TEST_F(ShadowDialogTest, AnObjectShadowDisablesTheImageOptionsAndShowsItsPicture) {
  SelectTwo();
  script().PressItem(2);
  const host::ShownDialog& shown = Command();
  for (int16_t id : {kItemBlur, kItemMode, kItemResolution, kItemUnit, kItemAntiAlias, kItemSize}) {
    EXPECT_FALSE(Item(shown.opened, id)->enabled) << id;
  }
  EXPECT_TRUE(Item(shown.opened, kItemObjectPicture)->visible);
  EXPECT_FALSE(Item(shown.opened, kItemImagePicture)->visible);
  EXPECT_EQ(Item(shown.opened, kItemObjectPicture)->kind, DialogItemKind::kPicture);
  EXPECT_EQ(Item(shown.opened, kItemColor)->kind, DialogItemKind::kColor);
}

TEST_F(ShadowDialogTest, TheSizeOfOneHundredByFiftyPointsAt72PpiInRgbIs15Kilobytes) {
  procs().AddToSelection(Filled({F(0), F(0), F(50), F(100)}));
  script().PressItem(kItemTypeImage).SetValue(kItemBlur, 0).PressItem(2);
  const host::ShownDialog& shown = Command();
  // 100 × 50 × 3 + 40 bytes.
  EXPECT_EQ(Item(shown.closed, kItemSize)->text, " 15.0 KB");
  EXPECT_TRUE(Item(shown.closed, 1)->enabled);
}

TEST_F(ShadowDialogTest, AnImageTooLargeForTheHostDisablesOkAndShowsItsSize) {
  procs().AddToSelection(Filled({F(0), F(0), F(10000), F(10000)}));
  // 10,000 points and twice the default blur's margin of 12 at the largest
  // resolution, 2,160,000 / 10,024 = 215, are 30,000 pixels a side.
  script().PressItem(kItemTypeImage).SetValue(kItemResolution, 1000).PressItem(2);
  const host::ShownDialog& shown = Command();
  EXPECT_EQ(ShadowPrefs()->params.resolutionPpi, 72);
  const host::ItemSnapshot* ok = Item(shown.closed, 1);
  EXPECT_FALSE(ok->enabled);
  EXPECT_FALSE(Item(shown.closed, kItemApply)->enabled);
  EXPECT_EQ(Item(shown.closed, kItemResolution)->value, 215);
  EXPECT_NE(Item(shown.closed, kItemSize)->text.find("MB"), std::string::npos);
  EXPECT_EQ(ObjectCount(), 1);
}

}  // namespace
}  // namespace lm::shadow
