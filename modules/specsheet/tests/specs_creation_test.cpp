// Creation with a drawing tool's entry: the Data page shows the tool's
// fields and buttons while the entry lasts and sends the typed values back;
// the host's rectangle tool makes its rectangle from them, and the palette's
// own polygon entry has the host's polygon tool press at the typed point.
#include <gtest/gtest.h>

#include <cstring>

#include "host/tool_entry.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/tool_param_records.h"
#include "specs_host.h"
#include "specsheet_ids.h"

namespace lm::specsheet {
namespace {

constexpr uint32_t kRectTool = 0x52454354;  // 'RECT'
constexpr uint32_t kPolyTool = 0x504F4C59;  // 'POLY'

ToolParamRecord TwoFieldEntry() {
  ToolParamRecord record;
  InitToolParamRecord(record);
  std::strcpy(record.title, "Place Star");
  std::strcpy(record.fields[0].label, "Across");
  std::strcpy(record.fields[1].label, "Down");
  record.fields[0].value = 30;
  record.fields[1].value = 40;
  record.fields[1].minimum = 5;
  record.fields[1].maximum = 200;
  record.fields[2].hidden = record.fields[3].hidden = 1;
  record.fields[1].enabled = 0;
  for (int i = 0; i < 2; ++i) {
    record.buttons[i].present = 1;
    record.buttons[i].hidden = 0;
    std::strcpy(record.buttons[i].caption, i == 0 ? "Place" : "Forget");
  }
  return record;
}

// What a hook heard of the entry's buttons.
ToolParamRecord gHeard{};
int32_t gHeardCount = 0;
int32_t HearButtons(uint32_t code, void* data) {
  if (code != TM_HOOK_TOOL_PARAMETERS) return 0;
  gHeard = **static_cast<ToolParamRecord* const*>(data);
  ++gHeardCount;
  return 1;
}

class SpecsCreation : public SpecsHost {
 protected:
  void SetUp() override {
    SpecsHost::SetUp();
    gHeardCount = 0;
  }
  void OpenWith(json document) {
    Open(document);
    MenuCommand();
    ASSERT_NE(Palette(), nullptr);
  }
  host::ToolEntry& Entry() { return host_.host().ui().toolEntry(); }
  int32_t SendEvent(ToolParamRecord record, int16_t event, int32_t subCode, uintptr_t size = sizeof(ToolParamRecord)) {
    record.event = event;
    record.subCode = subCode;
    return host_.Send(tool_, TM_TOOL_PARAMETERS, &record, size);
  }
  void ChooseTool(uint32_t code) { P().SelectPaletteTool(P().FindPaletteTool(code)); }
  std::vector<ObjectRef> Objects() {
    std::vector<ObjectRef> all;
    for (int i = 0; At(i) != kNoObject; ++i) all.push_back(At(i));
    return all;
  }
};

TEST_F(SpecsCreation, TheEntryTakesThePageAndGivesItBack) {
  OpenWith(Document({Box(4, 10, 10, 50, 50)}));
  const std::string apply = TextOf(kItemApply), remove = TextOf(kItemDelete);
  Entry().Open(TwoFieldEntry());
  EXPECT_EQ(TextOf(kItemToolTitle), "Place Star");
  EXPECT_TRUE(Shown(kItemToolTitle));
  EXPECT_EQ(Value(kItemTop), 30);
  EXPECT_EQ(Value(kItemLeft), 40);
  EXPECT_EQ(TextOf(kLabelFirst), "Across");
  EXPECT_EQ(TextOf(kLabelSecond), "Down");
  // Two fields: only 231 and 233 with their labels; the disabled one greyed.
  for (int32_t item : {kItemBottom, kItemRight, kLabelThird, kLabelFourth, kItemHeight, kItemWidth, kItemArea,
                       kItemMode, kItemName, kItemKeepProportions, kItemCreate})
    EXPECT_FALSE(Shown(item)) << item;
  EXPECT_TRUE(Enabled(kItemTop));
  EXPECT_FALSE(Enabled(kItemLeft));
  EXPECT_FALSE(Enabled(kLabelSecond));
  EXPECT_EQ(TextOf(kItemApply), "Place");
  EXPECT_EQ(TextOf(kItemDelete), "Forget");
  EXPECT_TRUE(Shown(kItemApply) && Enabled(kItemApply) && Shown(kItemDelete));
  // The tool's limits hold in the field: beyond them its value shows again.
  Type(kItemLeft, 201);
  EXPECT_EQ(Value(kItemLeft), 40);
  Type(kItemTop, 99999);
  EXPECT_EQ(Value(kItemTop), 30);
  Type(kItemTop, 35);

  // An update to be shown changes the page; any other leaves it.
  ToolParamRecord moved = TwoFieldEntry();
  moved.fields[0].value = 77;
  EXPECT_EQ(SendEvent(moved, kToolParamUpdate, 31), 0);
  EXPECT_EQ(Value(kItemTop), 35);
  EXPECT_EQ(SendEvent(moved, kToolParamUpdate, kToolParamShow), 0);
  EXPECT_EQ(Value(kItemTop), 77);

  // Both buttons send the typed values back, with their codes.
  ASSERT_EQ(P().InstallToolEventHook(&HearButtons), 1);
  Press(kItemApply);
  ASSERT_EQ(gHeardCount, 1);
  EXPECT_EQ(gHeard.event, kToolParamButton);
  EXPECT_EQ(gHeard.subCode, kToolParamFirstButton);
  EXPECT_EQ(gHeard.fields[0].value, 77);
  EXPECT_EQ(gHeard.fields[1].value, 40);
  Press(kItemDelete);
  ASSERT_EQ(gHeardCount, 2);
  EXPECT_EQ(gHeard.subCode, kToolParamSecondButton);
  P().RemoveToolEventHook(&HearButtons);

  // The end gives the page its geometry and the bar its captions back.
  Entry().Close(TwoFieldEntry());
  EXPECT_EQ(TextOf(kItemApply), apply);
  EXPECT_EQ(TextOf(kItemDelete), remove);
  EXPECT_FALSE(Shown(kItemToolTitle));
  EXPECT_EQ(TextOf(kLabelFirst), "Top   ");
  EXPECT_TRUE(Shown(kItemCreate)) << "nothing selected: Create stands where Apply was";
  EXPECT_FALSE(Shown(kItemApply));
}

TEST_F(SpecsCreation, AShortRecordIsRefusedAndCreationStaysOff) {
  OpenWith(Document({Box(4, 10, 10, 50, 50)}));
  EXPECT_EQ(SendEvent(TwoFieldEntry(), kToolParamBegin, 0, sizeof(ToolParamRecord) - 1), kResultOutOfMemory);
  EXPECT_FALSE(Shown(kItemToolTitle));
  EXPECT_TRUE(Shown(kItemCreate));
  EXPECT_EQ(TextOf(kLabelFirst), "Top   ");
  EXPECT_EQ(SendEvent(TwoFieldEntry(), kToolParamBegin, 0), 0);
  EXPECT_TRUE(Shown(kItemToolTitle));
}

TEST_F(SpecsCreation, OnTheRightHandPageThePositionIsThatPagesOwn) {
  json document = Document({Box(4, 10, 10, 50, 50)}, 2, 2);
  document["document"]["layout"] = "pages";
  OpenWith(document);
  ToolParamRecord record = TwoFieldEntry();
  record.fields[0].value = 450;
  record.fields[1].enabled = 1;
  Entry().Open(record);
  EXPECT_EQ(Value(kItemTop), 50) << "450 on the page that starts at 400";
  Type(kItemTop, 60);
  ASSERT_EQ(P().InstallToolEventHook(&HearButtons), 1);
  Press(kItemApply);
  P().RemoveToolEventHook(&HearButtons);
  ASSERT_EQ(gHeardCount, 1);
  EXPECT_EQ(gHeard.fields[0].value, 460);
  // On the left-hand page nothing is added.
  record.fields[0].value = 120;
  EXPECT_EQ(SendEvent(record, kToolParamUpdate, kToolParamShow), 0);
  EXPECT_EQ(Value(kItemTop), 120);
}

TEST_F(SpecsCreation, TheRectangleToolMakesTheTypedRectangle) {
  OpenWith(Document({Box(4, 10, 10, 50, 50)}));
  ChooseTool(kRectTool);
  EXPECT_EQ(TextOf(kItemToolTitle), "Rectangle");
  EXPECT_EQ(TextOf(kItemApply), "Create");
  EXPECT_EQ(TextOf(kItemDelete), "Reset");
  Type(kItemTop, 100);     // X
  Type(kItemLeft, 50);     // Y
  Type(kItemBottom, 80);   // width
  Type(kItemRight, 40.5);  // height
  Press(kItemApply);
  ASSERT_EQ(Objects().size(), 2u);
  const ObjectRef made = At(1);
  EXPECT_EQ(Kind(made), kObjectRect);
  EXPECT_EQ(Frame(made), Points(50, 100, 90.5, 180));
  EXPECT_TRUE(Docs().IsSelected(made));
  EXPECT_EQ(TextOf(kItemToolTitle), "Rectangle") << "the entry stays while the tool is chosen";
  // Reset puts the size back; undo takes the rectangle away in one step.
  Press(kItemDelete);
  EXPECT_EQ(Value(kItemBottom), 72);
  EXPECT_EQ(Value(kItemTop), 100);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Objects().size(), 1u);
  // A click with the tool: its size at the point, and the entry follows; a
  // drag: the dragged rectangle, whose size the tool keeps.
  host::Mouse& mouse = host_.host().ui().mouse();
  mouse.Click(FixedPoint{DoubleToFixed(200), DoubleToFixed(20)}).Play();
  ASSERT_EQ(Objects().size(), 2u);
  EXPECT_EQ(Frame(At(1)), Points(200, 20, 272, 92));
  EXPECT_EQ(Value(kItemTop), 20);
  EXPECT_EQ(Value(kItemLeft), 200);
  mouse.Drag(FixedPoint{DoubleToFixed(300), DoubleToFixed(150)}, FixedPoint{DoubleToFixed(260), DoubleToFixed(100)})
      .Play();
  ASSERT_EQ(Objects().size(), 3u);
  EXPECT_EQ(Frame(At(2)), Points(260, 100, 300, 150));
  EXPECT_EQ(Value(kItemBottom), 50);
  EXPECT_EQ(Value(kItemRight), 40);
  // Another tool ends the entry.
  ChooseTool(kPolyTool);
  EXPECT_EQ(TextOf(kItemToolTitle), "Polygon");
  P().SelectPaletteTool(nullptr);
  EXPECT_FALSE(Shown(kItemToolTitle));
  EXPECT_EQ(TextOf(kItemApply), "Apply");
}

TEST_F(SpecsCreation, ThePolygonRowHasThePolygonToolPressAtTheTypedPoint) {
  OpenWith(Document({Box(4, 10, 10, 50, 50)}));
  Select({});
  PickNew(kSpecPolygon);
  EXPECT_EQ(TextOf(kItemToolTitle), "Create Polygon");
  EXPECT_EQ(TextOf(kLabelFirst), "X");
  EXPECT_FALSE(Shown(kItemBottom));
  EXPECT_FALSE(Shown(kItemRight));
  EXPECT_EQ(TextOf(kItemApply), "Create");
  Type(kItemTop, 100);
  Type(kItemLeft, 120);
  Press(kItemApply);
  ASSERT_EQ(Objects().size(), 2u);
  const host::DrawingObject& made = *Docs().FindObject(At(1));
  ASSERT_EQ(made.kind(), kObjectPolygon);
  // The polygon tool's hexagon in its 72-point square from the point.
  const std::vector<FixedPoint> hexagon = {
      {DoubleToFixed(120), DoubleToFixed(118)}, {DoubleToFixed(120), DoubleToFixed(154)},
      {DoubleToFixed(156), DoubleToFixed(172)}, {DoubleToFixed(192), DoubleToFixed(154)},
      {DoubleToFixed(192), DoubleToFixed(118)}, {DoubleToFixed(156), DoubleToFixed(100)}};
  EXPECT_EQ(made.points, hexagon);
  EXPECT_NE(made.header.flags & kObjectClosed, 0u) << "a closed path, which is filled";
  EXPECT_EQ(P().GetCurrentPaletteTool(), P().FindPaletteTool(kPolyTool));
  EXPECT_EQ(TextOf(kItemToolTitle), "Polygon") << "the tool's own entry follows";
  EXPECT_FALSE(host_.host().ui().IsHookActive()) << "the palette's hook is gone";
}

TEST_F(SpecsCreation, WithoutAPolygonToolCreateDoesNothing) {
  OpenWith(Document({Box(4, 10, 10, 50, 50)}));
  P().FindPaletteTool(kPolyTool)->data.code = 0;
  Select({});
  PickNew(kSpecPolygon);
  Type(kItemTop, 100);
  Press(kItemApply);
  EXPECT_EQ(Objects().size(), 1u);
  EXPECT_EQ(P().GetCurrentPaletteTool(), nullptr);
  // Another tab ends the polygon's entry.
  Type(kItemTabs, 2);
  Type(kItemTabs, 1);
  EXPECT_FALSE(Shown(kItemToolTitle));
  EXPECT_FALSE(host_.host().ui().IsHookActive());
}

}  // namespace
}  // namespace lm::specsheet
