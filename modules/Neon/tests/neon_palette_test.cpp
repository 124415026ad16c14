// The Lumitube Manager palette as the user meets it: the pen kinds, the
// Partial mode, refused field values, the nib editor, joins, Apply and a
// selected object's stroke taken over.
#include <cstring>

#include "../neon_palette.h"
#include "host/documents.h"
#include "host/ui.h"
#include "neon_fixture.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/page_service.h"

namespace lm::neon {
namespace {

class NeonPaletteTest : public NeonTest {
 protected:
  ~NeonPaletteTest() override { CloseNeonPalette(); }
  host::Ui& ui() { return host_.host().ui(); }
  NeonHeader& Current() { return *Header(CurrentNeonState().record); }
  // The palette of the engine linked here (the loaded module opens its own
  // from the Palettes menu: the command-line road shows that).
  DialogWindow* Open() {
    DialogWindow* palette = OpenNeonPalette();
    EXPECT_NE(palette, nullptr);
    return palette;
  }
  template <typename Actions>
  void Do(DialogWindow* palette, Actions actions) {
    actions(ui().script());
    ui().AnswerInPalette(palette);
  }
  bool Visible(DialogWindow* palette, int16_t item) { return palette->Item(item)->visible; }
  double Value(DialogWindow* palette, int16_t item) { return procs().GetDialogItemValue(palette, item); }
  static host::UserAction Pointer(int kind, double x, double y) {
    host::UserAction action(host::UserAction::Kind::kItemPointer, kItemNib);
    action.value = kind;
    action.point[0] = x;
    action.point[1] = y;
    return action;
  }
  ObjectRef Curve(double y) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectBezier, object), 0);
    const FixedPoint points[4] = {{F(y), F(10)}, {F(y - 40), F(60)}, {F(y + 40), F(140)}, {F(y), F(200)}};
    procs().SetObjectPoints(object, points, 4);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    return object;
  }
  void SelectOnly(ObjectRef object) {
    host_.host().documents().ClearSelection();
    ASSERT_EQ(host_.host().documents().Select(object), 0);
  }
};

TEST_F(NeonPaletteTest, StandardPenTakesTheWidthForHeightAndNoAngle) {
  Current().height = F(6);
  Current().nibAngle = F(30);
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(Value(palette, kItemPen), 2);
  EXPECT_TRUE(Visible(palette, kItemNib));
  Do(palette, [](auto& s) { s.SetValue(kItemPen, 1); });
  EXPECT_EQ(Current().height, Current().width);
  EXPECT_EQ(Current().nibAngle, 0);
  EXPECT_FALSE(Visible(palette, kItemHeight));
  EXPECT_FALSE(Visible(palette, kItemNib));
  EXPECT_TRUE(Visible(palette, kItemTaper));
}

TEST_F(NeonPaletteTest, PartialMakesThePenStandardUntilItIsUnticked) {
  Current().height = F(6);
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  Do(palette, [](auto& s) { s.SetValue(kItemPartial, 1); });
  EXPECT_EQ(Current().fullStroke, 0);
  EXPECT_EQ(Current().height, Current().width);
  EXPECT_EQ(Value(palette, kItemPen), 1);
  EXPECT_TRUE(Visible(palette, kItemPartialOuter));
  EXPECT_FALSE(Visible(palette, kItemFullOuter));
  // Calligraphic is not offered while Partial is ticked.
  Do(palette, [](auto& s) { s.SetValue(kItemPen, 2); });
  EXPECT_FALSE(CurrentNeonState().calligraphic);
  EXPECT_EQ(Value(palette, kItemPen), 1);
  Do(palette, [](auto& s) { s.SetValue(kItemPartial, 0).SetValue(kItemPen, 2); });
  EXPECT_EQ(Current().fullStroke, 1);
  EXPECT_TRUE(CurrentNeonState().calligraphic);
  EXPECT_TRUE(Visible(palette, kItemAngle));
}

TEST_F(NeonPaletteTest, FieldsRefuseValuesOutOfTheirRange) {
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  Do(palette, [](auto& s) { s.SetValue(kItemPen, 2).SetValue(kItemAngle, 30); });
  EXPECT_EQ(Current().nibAngle, F(30));
  Do(palette, [](auto& s) { s.SetValue(kItemAngle, 0.5); });
  EXPECT_EQ(Current().nibAngle, F(30));
  EXPECT_EQ(Value(palette, kItemAngle), 30);
  // A standard pen's weight is its height too.
  Do(palette, [](auto& s) { s.SetValue(kItemPen, 1).SetValue(kItemWeight, 12); });
  EXPECT_EQ(Current().width, F(12));
  EXPECT_EQ(Current().height, F(12));
}

TEST_F(NeonPaletteTest, DraggingTheDiamondUpSetsTheHeightAndNoAngle) {
  Current().height = F(10);
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(CurrentNeonState().calligraphic);
  // The diamond sits above the frame, 10 points from its centre (35.5, 38).
  ui().script().Queue(Pointer(0, 35, 21)).Queue(Pointer(1, 35, 11)).Queue(Pointer(1, 35, 6));
  ui().AnswerInPalette(palette);
  EXPECT_EQ(Current().height, F(33));
  EXPECT_EQ(Current().nibAngle, 0);
  EXPECT_EQ(Current().width, F(15));
  EXPECT_EQ(Value(palette, kItemHeight), 33);
}

TEST(NeonNibAngle, QuadrantsAndHandles) {
  struct Case {
    double dx, dy;
    int32_t handle;
    double angle;
  } cases[] = {
      {10, 0, 1, 0},     {-10, 0, 1, 180}, {0, -10, 1, 90}, {0, 10, 1, 270}, {10, -10, 1, 45}, {-10, -10, 1, 135},
      {-10, 10, 1, 225}, {10, 10, 1, 315}, {-10, 0, 2, 0},  {0, -10, 3, 0},  {10, 0, 3, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy << " handle " << c.handle);
    EXPECT_NEAR(NibAngle(c.dx, c.dy, c.handle, std::hypot(c.dx, c.dy)), c.angle, 1e-9);
  }
}

TEST_F(NeonPaletteTest, JoinsShowTheMiterAngleOnlyForTheFirst) {
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  Do(palette, [](auto& s) { s.SetValue(kItemMiter, 5); });
  EXPECT_NEAR(FixedToDouble(Current().miterAngle), 45 * M_PI / 180, 1e-4);
  Do(palette, [](auto& s) { s.SetValue(kItemJoin, 2); });
  EXPECT_EQ(Current().join, 1);
  EXPECT_FALSE(Visible(palette, kItemMiter));
  Do(palette, [](auto& s) { s.SetValue(kItemJoin, 1); });
  EXPECT_EQ(Current().join, 0);
  EXPECT_TRUE(Visible(palette, kItemMiter));
  EXPECT_NEAR(FixedToDouble(Current().miterAngle), 10 * M_PI / 180, 1e-4);
  EXPECT_EQ(Value(palette, kItemMiter), 2);
}

TEST_F(NeonPaletteTest, SelectingA223StrokeLoadsItAsTwoLayers) {
  const ObjectRef object = Curve(100);
  const NeonRecord223 old = Record223(F(9), Rgb(0, 0, 65535), Rgb(65535, 65535, 65535));
  ASSERT_EQ(procs().SetObjectStrokeData(object, kNeonOwner, &old, sizeof old), 0);
  // Closed, the palette keeps its settings.
  SelectOnly(object);
  LoadSelectedNeonStroke();
  EXPECT_EQ(Current().width, F(15));
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  SelectOnly(object);
  LoadSelectedNeonStroke();
  EXPECT_EQ(Current().version, 2015);
  EXPECT_EQ(Current().layerCount, 2);
  EXPECT_EQ(Current().width, F(9));
  EXPECT_EQ(Layers(CurrentNeonState().record)[1].position, 100);
  EXPECT_STREQ(Layers(CurrentNeonState().record)[0].name, "outer");
  EXPECT_EQ(Value(palette, kItemWeight), 9);
  EXPECT_EQ(Value(palette, kItemOuterColor), 0x0000FF);
}

TEST_F(NeonPaletteTest, ApplyGivesTheSelectionTheStroke) {
  const ObjectRef object = Curve(100), other = Curve(300);
  SelectOnly(object);
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  Do(palette, [](auto& s) { s.SetValue(kItemOuterColor, 0x0000FF).SetValue(kItemWeight, 12).PressItem(kItemApply); });
  const StrokeRef stroke = procs().GetObjectStroke(object);
  ASSERT_EQ(uint32_t(procs().GetStrokeType(stroke)), kNeonOwner);
  ASSERT_EQ(procs().GetStrokeDataSize(stroke), 8160u);
  const void* data = procs().GetStrokeData(stroke);
  EXPECT_EQ(Header(data)->width, F(12));
  RGBColor16 rgb{};
  procs().GetColorRGB(&Layers(data)[0].color, &rgb);
  EXPECT_EQ(rgb.blue, 65535);
  EXPECT_EQ(rgb.red, 0);
  EXPECT_NE(uint32_t(procs().GetStrokeType(procs().GetObjectStroke(other))), kNeonOwner);
}

}  // namespace
}  // namespace lm::neon
