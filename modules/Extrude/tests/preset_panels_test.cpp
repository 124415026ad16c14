// The toolbar's preset panels: where each opens, the parallel and
// revolution orientations on plain and extruded objects, the lamps, and the
// refusals of locked and plain objects and of pictures without a preset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extrude_palette.h"
#include "extrusion_settings.h"
#include "host/actions.h"
#include "host/alerts.h"
#include "host/documents.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "module_state.h"
#include "palette_ids.h"
#include "palette_toolbar.h"
#include "platform/controls.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "preset_panels.h"
#include "record_access.h"
#include "sdk/host_services.h"
#include "sdk/services/object_attribute_service.h"
#include "square_fixture.h"

namespace {

using namespace lm::extrude;
using lm::DialogWindow;
using lm::ObjectRef;

class Presets : public SquareFixture {
 protected:
  // The panels are the module's dialogs, which the host finds through the
  // module's tool: the built module file stands for the one in this test.
  Presets() {
    host.tools().Load(LUMARO_MODULE_DIR "/Extrude.LMT");
    saved_ = lm::ModuleToolId;
    lm::ModuleToolId = int16_t(host.tools().all().size() - 1);
  }
  ~Presets() override {
    CloseExtrudePalette();
    lm::ModuleToolId = saved_;
  }
  int16_t saved_ = 0;
  DialogWindow* OpenOn(ObjectRef object) {
    host.documents().ClearSelection();
    EXPECT_EQ(host.documents().Select(object), 0);
    DialogWindow* palette = OpenPalette();
    EXPECT_NE(palette, nullptr);
    SyncPaletteToSelection(false);
    EXPECT_EQ(Module().palette.currentObject, object);
    return palette;
  }
  // The button's arrow pressed and the picture chosen in its panel.
  void Choose(DialogWindow* palette, int32_t button, int32_t picture) {
    lm::host::UserAction action(lm::host::UserAction::Kind::kDropDown, kItemToolbar);
    action.value = button;
    action.picture = picture;
    host.ui().script().Queue(action);
    host.ui().AnswerInPalette(palette);
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& a : host.alerts().shown()) out.push_back(a.message);
    return out;
  }
  ExtrusionSettings SettingsOf(ObjectRef object) {
    ExtrusionSettings s;
    GetObjectExtrusionSettings(object, &s);
    return s;
  }
};

void ExpectSameMatrix(const Matrix4& got, const Matrix4& wanted) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], wanted.m[r][c], 1e-9) << r << ", " << c;
}

TEST_F(Presets, EachPanelOpensTenPixelsBelowItsButton) {
  struct Case {
    int32_t button;
    int16_t dialog;
    int width, height;
  };
  for (const Case& c :
       {Case{kButtonParallelPresets, kParallelPanel, 100, 50}, Case{kButtonRevolutionPresets, kRevolutionPanel, 93, 62},
        Case{kButtonLightPresets, kLightPanel, 78, 78}}) {
    DialogWindow* palette = OpenOn(PlaceSquare(10, 80));
    auto* bar = static_cast<platform::HWND>(procs().GetDialogItemWindow(palette, kItemToolbar));
    platform::RECT button{};
    ASSERT_TRUE(
        platform::SendMessageA(bar, platform::TB_GETRECT, platform::WPARAM(c.button), platform::LPARAM(&button)));
    platform::POINT corner{button.left, button.bottom};
    platform::ClientToScreen(bar, &corner);
    // Closed without a choice: nothing changes.
    lm::host::UserAction arrow(lm::host::UserAction::Kind::kDropDown, kItemToolbar);
    arrow.value = c.button;
    host.ui().script().Queue(arrow);
    host.ui().AnswerInPalette(palette);
    const auto& shown = host.ui().shownDialogs();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().id, c.dialog);
    EXPECT_EQ(shown.back().screenLeft, corner.x) << c.button;
    EXPECT_EQ(shown.back().screenTop, corner.y + 10) << c.button;
    EXPECT_EQ(shown.back().screenRight - shown.back().screenLeft, c.width);
    EXPECT_EQ(shown.back().screenBottom - shown.back().screenTop, c.height);
    EXPECT_FALSE(IsExtrudedObject(Module().palette.currentObject));
    CloseExtrudePalette();
  }
}

TEST_F(Presets, TheCubeExtrudesAPlainObjectAsParallelTurnedAsItShows) {
  host.actions().StartRecording();
  DialogWindow* palette = OpenOn(PlaceSquare(10, 80));
  Choose(palette, kButtonParallelPresets, 5);
  const ObjectRef made = Module().palette.currentObject;
  ASSERT_TRUE(IsExtrudedObject(made));
  EXPECT_EQ(SettingsOf(made).type, kExtrudeParallel);
  Matrix4 wanted, got;
  RotationMatrixFromDegrees(-30, -30, 0, wanted);
  GetExtrusionOrientation(made, &got);
  ExpectSameMatrix(got, wanted);
  EXPECT_EQ(procs().GetDialogItemValue(palette, kItemType), 1.0);
  const int16_t fields[3] = {kItemRotationX, kItemRotationY, kItemRotationZ};
  const double angles[3] = {-30, -30, 0};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(procs().GetDialogItemValue(palette, fields[i]), angles[i], 1e-6);
  ASSERT_EQ(host.actions().steps().size(), 1u);
  EXPECT_EQ(host.actions().steps()[0].actionId, 26331u);
}

TEST_F(Presets, ASphereMakesACircularExtrusionAtOnce) {
  DialogWindow* palette = OpenOn(PlaceSquare(10, 80));
  Choose(palette, kButtonRevolutionPresets, 3);
  const ObjectRef made = Module().palette.currentObject;
  ASSERT_TRUE(IsExtrudedObject(made));
  EXPECT_EQ(SettingsOf(made).type, kExtrudeCircular);
  Matrix4 wanted, got;
  ASSERT_TRUE(RevolutionPreset(3, wanted));
  GetExtrusionOrientation(made, &got);
  ExpectSameMatrix(got, wanted);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(Presets, OnAnExtrudedObjectOnlyTheOrientationChanges) {
  Module().palette.working.type = kExtrudeCircular;
  const ObjectRef object = ExtrudedSquare();
  DialogWindow* palette = OpenOn(object);
  ExtrusionSettings before = SettingsOf(object);
  double size[3], after[3];
  GetExtrusionSize(object, &size[0], &size[1], &size[2]);
  for (int32_t button : {kButtonRevolutionPresets, kButtonParallelPresets}) {
    Choose(palette, button, 1);
    ASSERT_EQ(Module().palette.currentObject, object);
    Matrix4 wanted;
    ASSERT_TRUE(button == kButtonParallelPresets ? OrientationPreset(1, wanted) : RevolutionPreset(1, wanted));
    ExtrusionSettings now = SettingsOf(object);
    ExpectSameMatrix(now.matrix, wanted);
    EXPECT_EQ(now.type, kExtrudeCircular);
    now.matrix = before.matrix;
    EXPECT_EQ(EncodeSettings(now), EncodeSettings(before)) << button;
    GetExtrusionSize(object, &after[0], &after[1], &after[2]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(after[i], size[i], 1e-9);
  }
}

TEST_F(Presets, TheLampsSetTheLightAtFullDepth) {
  for (int32_t i = 0; i < kLightPresetCount; ++i) {
    Vector3 p;
    ASSERT_TRUE(LightPreset(i, p));
    EXPECT_EQ(p.x, 0.5 * (i % 3));
    EXPECT_EQ(p.y, 0.5 * (i / 3));
    EXPECT_EQ(p.z, 1.0);
  }
  host.actions().StartRecording();
  const ObjectRef object = ExtrudedSquare();
  DialogWindow* palette = OpenOn(object);
  Choose(palette, kButtonLightPresets, 4);
  LightSource light;
  GetExtrusionLight(object, &light);
  EXPECT_EQ(light.position.x, 0.5);
  EXPECT_EQ(light.position.y, 0.5);
  EXPECT_EQ(light.position.z, 1.0);
  EXPECT_EQ(procs().GetDialogItemValue(palette, kItemLightX), 50.0);
  ASSERT_FALSE(host.actions().steps().empty());
  EXPECT_EQ(host.actions().steps().back().actionId, 26332u);
}

TEST_F(Presets, RefusedObjectsAndPicturesWithoutAPresetChangeNothing) {
  // The light panel's shaded cubes (cells 10 to 18) have no preset.
  const ObjectRef object = ExtrudedSquare();
  DialogWindow* palette = OpenOn(object);
  const auto before = EncodeSettings(SettingsOf(object));
  Choose(palette, kButtonLightPresets, 12);
  EXPECT_EQ(EncodeSettings(SettingsOf(object)), before);
  EXPECT_TRUE(Messages().empty());
  CloseExtrudePalette();

  // A locked object: the orientation preset shows the host's message.
  const ObjectRef locked = PlaceSquare(10, 80);
  ASSERT_EQ(host.services().objectAttribute->SetObjectFlag(locked, lm::kAttributeLocked, 1), 0);
  palette = OpenOn(locked);
  Choose(palette, kButtonParallelPresets, 2);
  EXPECT_FALSE(IsExtrudedObject(Module().palette.currentObject));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "The selection contains locked objects.");
  CloseExtrudePalette();

  // A lamp on a plain object.
  const size_t shown = host.alerts().shown().size();
  palette = OpenOn(PlaceSquare(200, 50));
  Choose(palette, kButtonLightPresets, 0);
  ASSERT_EQ(host.alerts().shown().size(), shown + 1);
  EXPECT_EQ(Messages().back(), "The light should be applied on a 3D object");
  EXPECT_FALSE(IsExtrudedObject(Module().palette.currentObject));
  CloseExtrudePalette();
}

}  // namespace
