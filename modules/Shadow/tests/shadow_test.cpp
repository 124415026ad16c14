// The shadow module on the stand-in host: its preference block, menu and
// suite through messages, the construction through the suite's function.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../shadow_construction.h"
#include "../shadow_settings.h"
#include "host/alerts.h"
#include "host/broker.h"
#include "host/ui_model.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/image_records.h"
#include "sdk/module_resources.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/shadow.h"
#include "shadow_fixture.h"
#include "shell/module_globals.h"

namespace lm::shadow {
namespace {

TEST_F(ShadowTest, StartsWithTheDefaultSettingsInItsPreferenceBlock) {
  const PrefBlock block = procs().FindPrefBlock(kShadowOwner, 0, sizeof(ShadowSettings));
  ASSERT_NE(block, 0);
  ShadowSettings stored{};
  std::memcpy(&stored, procs().GetPrefBlockData(block), sizeof stored);
  EXPECT_EQ(stored.applyPending, 0);
  EXPECT_EQ(stored.params.offsetX, 18.0);
  EXPECT_EQ(stored.params.offsetY, 18.0);
  EXPECT_EQ(stored.params.distance, 25.0);
  EXPECT_EQ(stored.params.angle, 135.0);
  EXPECT_EQ(stored.params.shadowType, kShadowObject);
  EXPECT_EQ(stored.params.color.components[0], 0);
  EXPECT_EQ(stored.params.blurRadius, 4);
  EXPECT_EQ(stored.params.resolutionPpi, 72);
  EXPECT_EQ(stored.params.resolutionPpcm, 28);
  EXPECT_EQ(stored.params.imageMode, kShadowRgb);
  EXPECT_EQ(stored.params.resolutionUnit, 1);
  EXPECT_EQ(stored.params.antiAlias, 1);
  EXPECT_EQ(stored.params.imageOption, 1);
}

TEST_F(ShadowTest, AStoredResolutionGetsItsPixelsPerCentimetreAgainAtStart) {
  for (const auto& [ppi, ppcm] : {std::pair{72, 28}, std::pair{300, 118}}) {
    ShadowPrefs()->params.resolutionPpi = ppi;
    ShadowPrefs()->params.resolutionPpcm = 0;
    ASSERT_TRUE(InitShadowPrefs());
    EXPECT_EQ(ShadowPrefs()->params.resolutionPpcm, ppcm) << ppi;
  }
  EXPECT_EQ(PpiFromPpcm(118), 299);
  // Entered in pixels/cm, 28 stays 28 (not 71 / 2.54 = 27).
  ShadowPrefs()->params.resolutionUnit = 2;
  ShadowPrefs()->params.resolutionPpcm = 28;
  ShadowPrefs()->params.resolutionPpi = 71;
  ASSERT_TRUE(InitShadowPrefs());
  EXPECT_EQ(ShadowPrefs()->params.resolutionPpcm, 28);
}

TEST_F(ShadowTest, TheMenuItemNeedsASelectionWithoutLockedMembers) {
  MenuCommandRecord record{procs().NewMenuItem("x", 0, 0), 1};
  const auto enabled = [&] {
    procs().SetMenuItemEnabled(record.item, 1);
    host_.Send(tool_, TM_MENU_ENABLE, &record);
    return reinterpret_cast<MenuNode*>(record.item)->enabled;
  };
  EXPECT_FALSE(enabled());
  const ObjectRef box = Place(kObjectRect, {F(0), F(0), F(50), F(50)});
  procs().AddToSelection(box);
  EXPECT_TRUE(enabled());
  procs().DeselectAllObjects();

  const ObjectRef group = procs().NewObject();
  procs().MakeObjectOfKind(kObjectGroup, group);
  const ObjectRef locked = procs().NewObject();
  procs().MakeObjectOfKind(kObjectRect, locked);
  procs().SetObjectFlags(locked, kObjectLocked, 1);
  procs().AppendChildObject(group, locked);
  const ObjectPosition top{0, 0, 0};
  pages().PlaceObjectAt(&top, group);
  procs().AddToSelection(group);
  EXPECT_FALSE(enabled());
}

TEST_F(ShadowTest, WithdrawingTheSuiteLeavesPlaceholdersUntilItIsRestored) {
  SuiteBroker* broker = nullptr;
  procs().GetSuiteBroker(&broker);
  ASSERT_NE(Suite(), nullptr);
  const auto real = reinterpret_cast<SuiteProc>(Suite()->MakeShadow);
  EXPECT_NE(real, broker->Placeholder);
  host_.Send(tool_, TM_WITHDRAW_SUITES);
  EXPECT_EQ(reinterpret_cast<SuiteProc>(Suite()->MakeShadow), broker->Placeholder);
  host_.Send(tool_, TM_RESTORE_SUITES);
  EXPECT_EQ(reinterpret_cast<SuiteProc>(Suite()->MakeShadow), real);
}

TEST_F(ShadowTest, ARectangleAndAnEmptyTextGiveOneShadowBehindTheRectangleThatOneUndoTakesAway) {
  const ObjectRef box = Filled({F(10), F(20), F(60), F(120)});
  const ObjectRef text = Place(kObjectText, {F(200), F(200), F(220), F(300)});
  procs().AddToSelection(box);
  procs().AddToSelection(text);
  ASSERT_EQ(MakeWith(Defaults()), 0);
  EXPECT_TRUE(host_.host().alerts().shown().empty());
  ASSERT_EQ(ObjectCount(), 3);
  // The shadow lies under its source, 18 points right and down.
  const ObjectRef shadow = At(1);
  EXPECT_EQ(At(2), box);
  FixedRect frame{};
  procs().GetObjectBounds(shadow, &frame);
  EXPECT_NEAR(frame.left / 65536.0, 38.0, 1.0);
  EXPECT_NEAR(frame.top / 65536.0, 28.0, 1.0);
  EXPECT_EQ(procs().CountSelectedObjects(), 1);
  EXPECT_EQ(procs().GetMemberObject(1, 0), shadow);
  // A solid fill and pen in the shadow colour.
  const InkRef fill = procs().GetObjectFillInk(shadow);
  ASSERT_GT(fill, 0);
  const auto* colour = static_cast<const ColorRecord*>(procs().GetInkData(fill));
  RGBColor16 rgb{1, 1, 1};
  procs().GetColorRGB(colour, &rgb);
  EXPECT_EQ(rgb.red + rgb.green + rgb.blue, 0);
  EXPECT_GT(procs().GetObjectPenInk(shadow), 0);

  host::Undo& undo = host_.host().undo();
  EXPECT_EQ(undo.UndoText(), "Undo shadow effect");
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(ObjectCount(), 2);
}

TEST_F(ShadowTest, AnUnfilledShapeKeepsNoFillAndAnEffectStrokeBecomesAPlainPenOfItsWidth) {
  const ObjectRef outline = Place(kObjectOval, {F(0), F(0), F(40), F(40)});
  StrokeRecord pen{};
  pen.width = pen.height = F(3);
  const StrokeRef effect = procs().AddPen(kStrokeParallelLines, &pen, sizeof pen, nullptr, 0, 0, 0, 0);
  ASSERT_NE(effect, 0);
  procs().SetObjectStroke(outline, effect);
  procs().AddToSelection(outline);
  ASSERT_EQ(MakeWith(Defaults()), 0);
  const ObjectRef shadow = At(1);
  EXPECT_EQ(procs().GetObjectFillInk(shadow), 0);
  const StrokeRef stroke = procs().GetObjectStroke(shadow);
  EXPECT_EQ(procs().GetStrokeType(stroke), int32_t(kStrokePlain));
  FixedPoint size{};
  int32_t kind = 0;
  procs().GetObjectPenSize(shadow, &size, &kind);
  EXPECT_EQ(size.h, F(3));
}

TEST_F(ShadowTest, APaintObjectCastsTheRectangleOfItsBounds) {
  void* table = nullptr;
  ASSERT_EQ(host_.host().broker().Acquire(kPaintObjectSuiteName, 1, &table), 0);
  const FixedRect bounds{F(10), F(10), F(70), F(90)};
  ObjectRef paint = -1;
  ASSERT_EQ(static_cast<PaintObjectSuite*>(table)->NewPaintObject(&bounds, &paint), 0);
  host_.host().broker().Release(kPaintObjectSuiteName, 1);
  procs().AddToSelection(paint);
  ASSERT_EQ(MakeWith(Defaults()), 0);
  const ObjectRef shadow = procs().GetMemberObject(1, 0);
  EXPECT_EQ(procs().GetObjectKind(shadow), kObjectRect);
  FixedRect frame{};
  procs().GetObjectFrame(shadow, &frame);
  EXPECT_EQ(frame, (FixedRect{F(28), F(28), F(88), F(108)}));
}

TEST_F(ShadowTest, AnImageShadowIsABlurredPaintObjectInTheMappedMode) {
  const int32_t modes[][2] = {{1, 1}, {2, 3}, {3, 4}, {4, 9}};
  for (const auto& [mode, hostMode] : modes) EXPECT_EQ(HostImageMode(mode), hostMode);

  const ObjectRef box = Filled({F(0), F(0), F(20), F(20)});
  procs().AddToSelection(box);
  ShadowParams params = Defaults();
  params.shadowType = kShadowImage;
  params.imageMode = kShadowCmyk;
  params.blurRadius = 3;
  ASSERT_EQ(MakeWith(params), 0);
  const ObjectRef shadow = procs().GetMemberObject(1, 0);
  void* table = nullptr;
  ASSERT_EQ(host_.host().broker().Acquire(kPaintObjectSuiteName, 1, &table), 0);
  ImageDoc* image = nullptr;
  ASSERT_EQ(static_cast<PaintObjectSuite*>(table)->GetObjectImage(shadow, &image), 0);
  host_.host().broker().Release(kPaintObjectSuiteName, 1);
  EXPECT_EQ(image->mode, kModeCMYK);
  EXPECT_EQ(image->lastIsTransparency, -1);
  // 20 points plus three blur radii on each side, at 72 pixels per inch.
  EXPECT_NEAR(image->width, 20 + 2 * 10, 2);
}

}  // namespace
}  // namespace lm::shadow
