// The extrude palette as the user meets it: its defaults and preference
// block, the fields the extrusion type shows, typed values corrected or
// refused, the rotation Apply takes, the objects it shows, collapsing, and
// Apply's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apply_extrusion.h"
#include "edit_mode.h"
#include "extrude_actions.h"
#include "extrude_palette.h"
#include "host/actions.h"
#include "host/alerts.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "host/undo.h"
#include "module_state.h"
#include "palette_ids.h"
#include "palette_toolbar.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "record_access.h"
#include "sdk/host_services.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/page_service.h"
#include "square_fixture.h"

namespace {

using namespace lm::extrude;
using lm::DialogWindow;
using lm::ObjectRef;

class Palette : public SquareFixture {
 protected:
  ~Palette() override { CloseExtrudePalette(); }
  lm::host::Ui& ui() { return host.ui(); }
  DialogWindow* Open() {
    DialogWindow* palette = OpenPalette();
    EXPECT_NE(palette, nullptr);
    return palette;
  }
  template <typename Actions>
  void Do(DialogWindow* palette, Actions actions) {
    actions(ui().script());
    ui().AnswerInPalette(palette);
  }
  bool Visible(DialogWindow* palette, int16_t item) { return palette->Item(item)->visible; }
  bool Enabled(DialogWindow* palette, int16_t item) { return palette->Item(item)->enabled; }
  ObjectRef Square(double at, double size) { return PlaceSquare(at, size); }
  void SelectOnly(std::vector<ObjectRef> objects) {
    host.documents().ClearSelection();
    for (ObjectRef o : objects) ASSERT_EQ(host.documents().Select(o), 0);
    SyncPaletteToSelection(false);
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& a : host.alerts().shown()) out.push_back(a.message);
    return out;
  }
  int FrameHeight(DialogWindow* palette) {
    auto* item = static_cast<platform::HWND>(procs().GetDialogItemWindow(palette, kItemExpander));
    platform::RECT r{};
    platform::GetWindowRect(platform::GetParent(item), &r);
    return r.bottom - r.top;
  }
  int FrameWidth(DialogWindow* palette) {
    auto* item = static_cast<platform::HWND>(procs().GetDialogItemWindow(palette, kItemExpander));
    platform::RECT r{};
    platform::GetWindowRect(platform::GetParent(item), &r);
    return r.right - r.left;
  }
};

TEST_F(Palette, OpensWithTheDefaultsInANewBlockAndAWhiteLight) {
  ASSERT_EQ(procs().FindPrefBlock(kExtrudeOwner, 1, 376), 0);
  // A colour the preference block might have held is not the one shown.
  Module().palette.working.lightColorRecord = {};
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  const lm::PrefBlock block = procs().FindPrefBlock(kExtrudeOwner, 1, 376);
  ASSERT_NE(block, 0);
  const auto stored = DecodeSettings(procs().GetPrefBlockData(block), 376);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->steps, 15);
  EXPECT_EQ(stored->smoothness, 1.0);
  for (const auto& row : stored->matrix.m) {
    for (double v : row) EXPECT_EQ(v, 0.0);
  }
  lm::RGBColor16 rgb{};
  procs().GetColorRGB(&Module().palette.working.lightColorRecord, &rgb);
  EXPECT_EQ(rgb.red, 65535);
  EXPECT_EQ(rgb.green, 65535);
  EXPECT_EQ(rgb.blue, 65535);
  EXPECT_EQ(procs().GetDialogItemValue(palette, kItemLightColor), double(0xFFFFFF));
}

TEST_F(Palette, TheTypeShowsTheFieldsItUses) {
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  struct Case {
    int16_t type;
    bool angle, steps;
  };
  for (const Case c : {Case{3, false, false}, Case{2, true, false}, Case{1, true, true}}) {
    SCOPED_TRACE(c.type);
    Do(palette, [&](auto& s) { s.SetValue(kItemType, c.type); });
    EXPECT_EQ(Module().palette.working.type, c.type);
    EXPECT_EQ(Visible(palette, kItemSweepAngle), c.angle);
    EXPECT_EQ(Visible(palette, kItemDegreeMark), c.angle);
    EXPECT_EQ(Visible(palette, kItemSteps), c.steps);
    EXPECT_EQ(Visible(palette, kItemStepsLabel), c.steps);
  }
}

TEST_F(Palette, TypedValuesAreCorrectedAndTextThatIsNoNumberIsRefused) {
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  ExtrusionSettings& s = Module().palette.working;
  Do(palette, [](auto& a) { a.TypeText(kItemSweepAngle, "400"); });
  EXPECT_EQ(s.sweepAngle, 360.0);
  Do(palette, [](auto& a) { a.TypeText(kItemLightX, "200"); });
  EXPECT_EQ(s.light.position.x, 1.0);
  Do(palette, [](auto& a) { a.TypeText(kItemLightX, "-5"); });
  EXPECT_EQ(s.light.position.x, 0.0);
  Do(palette, [](auto& a) { a.TypeText(kItemLightY, "37"); });
  EXPECT_DOUBLE_EQ(s.light.position.y, 0.37);
  // Letters, an empty field and a number too big keep a finite value.
  for (const char* text : {"abc", "", "1e300", "nan"}) {
    SCOPED_TRACE(text);
    Do(palette, [&](auto& a) { a.TypeText(kItemLightY, text).TypeText(kItemSteps, text); });
    EXPECT_TRUE(std::isfinite(s.light.position.y));
    EXPECT_GE(s.light.position.y, 0.0);
    EXPECT_LE(s.light.position.y, 1.0);
    EXPECT_GE(s.steps, 6);
    EXPECT_LE(s.steps, 150);
  }
  Do(palette, [](auto& a) { a.TypeText(kItemLightZ, "40"); });
  EXPECT_DOUBLE_EQ(procs().GetDialogItemValue(palette, kItemLightDepth), 0.4);
}

TEST_F(Palette, ApplyTakesTheTypedTurnOrTheDefaultOne) {
  struct Case {
    const char *x, *y, *z;
    double expected[3];
  };
  const Case cases[] = {
      {"30", "0", "0", {30, 0, 0}},
      {"", "5", "5", {12, 13, 2}},
      {"10", "95", "0", {12, 13, 2}},
      {"10", "x", "0", {12, 13, 2}},
  };
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + "," + c.y + "," + c.z);
    const ObjectRef square = Square(10, 100);
    SelectOnly({square});
    Do(palette, [&](auto& s) {
      s.TypeText(kItemRotationX, c.x).TypeText(kItemRotationY, c.y).TypeText(kItemRotationZ, c.z).PressItem(kItemApply);
    });
    const ObjectRef made = FirstObject();
    ASSERT_TRUE(IsExtrudedObject(made));
    lm::extrude::Matrix4 expected, now;
    RotationMatrixFromDegrees(c.expected[0], c.expected[1], c.expected[2], expected);
    GetExtrusionOrientation(made, &now);
    for (int r = 0; r < 3; ++r) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(now.m[r][k], expected.m[r][k], 1e-12);
    }
    procs().DisposeObject(made);
  }
}

TEST_F(Palette, APaintObjectOrTwoObjectsShowNoObject) {
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  const ObjectRef a = Square(10, 50), b = Square(100, 50);
  SelectOnly({a});
  EXPECT_EQ(Module().palette.currentObject, a);
  EXPECT_TRUE(Enabled(palette, kItemApply));
  SelectOnly({a, b});
  EXPECT_EQ(Module().palette.currentObject, lm::kNoObject);
  EXPECT_FALSE(Enabled(palette, kItemApply));
  const ObjectRef paint = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectPaint, paint), 0);
  const lm::ObjectPosition top{0, 0, 0};
  ASSERT_EQ(host.services().page->PlaceObjectAt(&top, paint), 0);
  SelectOnly({paint});
  EXPECT_EQ(Module().palette.currentObject, lm::kNoObject);
}

TEST_F(Palette, CollapsingChangesOnlyTheFrameHeightAndIsRemembered) {
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(procs().GetDialogItemValue(palette, kItemExpander), 1.0);
  const int width = FrameWidth(palette), height = FrameHeight(palette);
  Do(palette, [](auto& s) { s.PressItem(kItemExpander); });
  EXPECT_EQ(procs().GetDialogItemValue(palette, kItemExpander), 0.0);
  EXPECT_EQ(FrameWidth(palette), width);
  EXPECT_LT(FrameHeight(palette), height);
  EXPECT_GT(FrameHeight(palette), 0);
  // Collapsed, the palette applies nothing.
  SelectOnly({Square(10, 50)});
  EXPECT_FALSE(Enabled(palette, kItemApply));
  CloseExtrudePalette();
  palette = Open();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(procs().GetDialogItemValue(palette, kItemExpander), 0.0);
  Do(palette, [](auto& s) { s.PressItem(kItemExpander); });
  EXPECT_EQ(FrameHeight(palette), height);
  EXPECT_EQ(FrameWidth(palette), width);
}

TEST_F(Palette, ApplyRefusesLockedAndIneligibleObjectsWithOneAlert) {
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  host.actions().StartRecording();
  const ObjectRef square = Square(10, 100);
  ASSERT_EQ(host.services().objectAttribute->SetObjectFlag(square, lm::kAttributeLocked, 1), 0);
  SelectOnly({square});
  // Locked objects keep Apply disabled; the palette's own check answers too.
  EXPECT_FALSE(Enabled(palette, kItemApply));
  host.alerts().ForgetAnswers();
  const size_t before = host.alerts().shown().size();
  ApplyPalette(palette);
  ASSERT_EQ(host.alerts().shown().size(), before + 2);  // the confirmation, then the refusal
  EXPECT_NE(Messages().back().find("the selection is locked"), std::string::npos) << Messages().back();
  EXPECT_EQ(FirstObject(), square);

  // A circular extrusion of a group is refused by the eligibility check; nothing
  // changes and nothing is recorded.
  const ObjectRef group = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectGroup, group), 0);
  const ObjectRef member = procs().DuplicateObject(square);
  ASSERT_EQ(host.services().objectAttribute->SetObjectFlag(member, lm::kAttributeLocked, 0), 0);
  procs().AppendChildObject(group, member);
  procs().RecalcObjectBounds(group, 0);
  const lm::ObjectPosition top{0, 0, 0};
  ASSERT_EQ(host.services().page->PlaceObjectAt(&top, group), 0);
  SelectOnly({group});
  Module().palette.working.type = kExtrudeCircular;
  const auto working = EncodeSettings(Module().palette.working);
  const size_t groupSteps = host.undo().UndoStepCount();
  ApplyPalette(palette);
  EXPECT_NE(Messages().back().find("Extrusions cannot be applied to this object."), std::string::npos)
      << Messages().back();
  EXPECT_EQ(EncodeSettings(Module().palette.working), working);
  EXPECT_EQ(host.undo().UndoStepCount(), groupSteps);
  EXPECT_TRUE(host.actions().steps().empty());
  // A square is extruded and recorded once.
  Module().palette.working.type = kExtrudeParallel;
  SelectOnly({Square(200, 50)});
  ApplyPalette(palette);
  ASSERT_EQ(host.actions().steps().size(), 1u);
  EXPECT_EQ(host.actions().steps()[0].actionId, 26331u);
}

TEST_F(Palette, ApplyNamesWhyAnExtrusionFailed) {
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  struct Case {
    const char* name;
    int points;
    double radius;
    const char* message;
  };
  const Case cases[] = {
      {"700 points", 700, 50, "there are too many points. Please reduce the number of points"},
      {"all in one place", 8, 0, "memory is not available"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<lm::FixedPoint> points;
    for (int i = 0; i < c.points; ++i) {
      const double a = 2 * 3.141592653589793 * i / c.points;
      points.push_back({SquareF(200 + c.radius * std::sin(a)), SquareF(200 + c.radius * std::cos(a))});
    }
    const ObjectRef object = procs().NewObject();
    ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectPolygon, object), 0);
    ASSERT_EQ(procs().SetObjectPoints(object, points.data(), int32_t(points.size())), 0);
    procs().SetObjectFlags(object, lm::kObjectClosed, 1);
    procs().RecalcObjectBounds(object, 0);
    const lm::ObjectPosition top{0, 0, 0};
    ASSERT_EQ(host.services().page->PlaceObjectAt(&top, object), 0);
    SelectOnly({object});
    ApplyPalette(palette);
    EXPECT_NE(Messages().back().find(c.message), std::string::npos) << Messages().back();
    EXPECT_EQ(FirstObject(), object);
    procs().DisposeObject(object);
  }
}

// The first `size` rows and columns of two orientations agree to 1e-9.
void ExpectOrientationsNear(const Matrix4& got, const Matrix4& wanted, int size) {
  for (int r = 0; r < size; ++r) {
    for (int k = 0; k < size; ++k) EXPECT_NEAR(got.m[r][k], wanted.m[r][k], 1e-9) << r << ", " << k;
  }
}

// A toolbar button pressed with the mouse, as a user does.
void ClickToolbarButton(DialogWindow* palette, int32_t button) {
  using namespace platform;
  auto* bar = static_cast<HWND>(lm::ModuleHostProcs->GetDialogItemWindow(palette, kItemToolbar));
  ASSERT_NE(bar, nullptr);
  RECT r{};
  ASSERT_TRUE(SendMessageA(bar, TB_GETRECT, WPARAM(button), LPARAM(&r)));
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(bar, WM_LBUTTONUP, 0, at);
}

TEST_F(Palette, TheTurnButtonsStepAnExtrudedObjectInEditModeWhichGathersTheSteps) {
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  InitPendingExtrudeActions();
  const ObjectRef object = ExtrudedSquare();
  SelectOnly({object});
  ASSERT_EQ(Module().palette.currentObject, object);
  Matrix4 start, turned, expected, turn, back;
  GetExtrusionOrientation(object, &start);
  host.actions().StartRecording();
  ClickToolbarButton(palette, kButtonTurnFirst);
  GetExtrusionOrientation(object, &turned);
  RotationMatrixFromDegrees(10, 0, 0, turn);
  MatrixMultiply(start, turn, expected);
  ExpectOrientationsNear(turned, expected, 3);
  // The field shows the new turn about x.
  double angles[3];
  MatrixToRotationAngles(angles, turned);
  EXPECT_NEAR(procs().GetDialogItemValue(palette, kItemRotationX), angles[0] * 180 / 3.141592653589793, 1e-6);
  Do(palette, [](auto& s) { s.SetValue(kItemToolbar, kButtonTurnFirst + 1); });
  GetExtrusionOrientation(object, &back);
  ExpectOrientationsNear(back, start, 4);
  // The first turn put the object into edit mode, which gathers the turns
  // and hands them on when it ends: opposite ones cancel.
  EXPECT_TRUE(IsRecordInEdit(object));
  EXPECT_TRUE(host.actions().steps().empty());
  ClickToolbarButton(palette, kButtonTurnFirst);
  ClickToolbarButton(palette, kButtonTurnFirst);
  EXPECT_TRUE(host.actions().steps().empty());
  ASSERT_EQ(ExitExtrudeEdit(), 1);
  ASSERT_EQ(host.actions().steps().size(), 1u);
  Rotate3DAction read;
  EXPECT_EQ(host.actions().steps()[0].actionId, kRotate3DActionId);
  ASSERT_EQ(read.ReadParameters(host.actions().steps()[0].descriptor.get()), 0);
  EXPECT_EQ(read.axis, 0);
  EXPECT_NEAR(read.angle, 20.0, 1e-9);
  // Each of the other axes turns its own way: y then z.
  for (int32_t button : {kButtonTurnFirst + 2, kButtonTurnFirst + 5}) {
    SCOPED_TRACE(button);
    Matrix4 before, after;
    GetExtrusionOrientation(object, &before);
    ClickToolbarButton(palette, button);
    GetExtrusionOrientation(object, &after);
    const double degrees = button % 2 == 0 ? 10 : -10;
    const bool aboutY = button < kButtonTurnFirst + 4;
    RotationMatrixFromDegrees(0, aboutY ? degrees : 0, aboutY ? 0 : degrees, turn);
    MatrixMultiply(before, turn, expected);
    ExpectOrientationsNear(after, expected, 3);
  }
}

TEST_F(Palette, TheTurnButtonsLeaveAPlainObjectAlone) {
  DialogWindow* palette = Open();
  ASSERT_NE(palette, nullptr);
  InitPendingExtrudeActions();
  const ObjectRef plain = Square(10, 50);
  SelectOnly({plain});
  host.actions().StartRecording();
  for (int32_t button = kButtonTurnFirst; button <= kButtonTurnLast; ++button) ClickToolbarButton(palette, button);
  FlushPendingExtrudeActions();
  EXPECT_TRUE(host.actions().steps().empty());
  EXPECT_FALSE(IsExtrudedObject(plain));
}

}  // namespace
