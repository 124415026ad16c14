// The module's entry and its seventeen tools: what start-up registers, the
// answers of the dispatcher's table, scaling and the text style of a
// dimension, choosing a tool and the routing of a press to its family.
#include <cstring>
#include <string>
#include <vector>

#include "calipers_fixture.h"
#include "calipers_ids.h"
#include "dim_settings.h"
#include "dim_tools.h"
#include "dimension_families.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "host/undo.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/text_records.h"

namespace lm::calipers::testing {
namespace {

class ToolsTest : public CalipersTest {
 protected:
  ToolsTest() { procs().NewDocumentOfKind(kDocumentIllustration); }
  host::Ui& ui() { return host_.host().ui(); }
  void* Slot(int32_t n) { return procs().GetSharedSlotValue(procs().FindSharedSlot(kDimensionOwner, n)); }
  PaletteTool* Tool(int16_t n) { return procs().FindPaletteTool(DimToolCode(n)); }
  DimToolData& Data() { return *GetDimToolData(); }
};

TEST_F(ToolsTest, StartRegistersSeventeenToolsInTheirGroup) {
  int found = 0;
  for (int16_t n = 1; n <= kDimToolCount; ++n) {
    PaletteTool* tool = Tool(n);
    ASSERT_NE(tool, nullptr) << n;
    const PaletteToolData* data = procs().GetPaletteToolData(tool);
    EXPECT_EQ(data->group, kDimToolGroup);
    EXPECT_EQ(data->position, n);
    EXPECT_EQ(data->ownerTool, tool_);
    ++found;
  }
  EXPECT_EQ(found, 17);
  bool grouped = false;
  for (const host::Ui::ToolGroup& group : ui().toolGroups())
    grouped |= group.group == kDimToolGroup && group.parent == kObjectToolsGroup && group.title == "Dimensioning";
  EXPECT_TRUE(grouped);
}

TEST_F(ToolsTest, TheDispatcherAnswersItsTableAndZeroOtherwise) {
  struct Case {
    uint32_t code;
    int32_t answer;
  } const cases[] = {{5, 1},
                     {65, 1},
                     {68, 1},
                     {100, 1},
                     {4, 0},
                     {21, 0},
                     {uint32_t(-69), 0},
                     {uint32_t(-5), 0},
                     {uint32_t(-70), 0},
                     {12345, 0},
                     {0x03000099, 0}};
  for (const Case& c : cases) EXPECT_EQ(host_.Send(tool_, c.code), c.answer) << int32_t(c.code);
  EXPECT_EQ(host_.Send(tool_, TM_QUIT), 0);
  EXPECT_EQ(host_.Send(tool_, TM_QUIT), 0);  // nothing left to free
}

TEST_F(ToolsTest, HalfTheWidthHalvesTheTextSize) {
  for (auto [size, half] : {std::pair<int16_t, int16_t>{12, 6}, {13, 6}}) {
    const ObjectRef object = Dimension(kDimHorizontal, {F(0), F(0), F(50), F(200)});
    auto& record = *static_cast<DimensionRecord*>(procs().GetObjectRecord(object));
    record.fontSize = size;
    FixedRect frame{F(0), F(0), F(50), F(100)};
    ObjectNewFrameRecord message{object, &frame};
    EXPECT_EQ(host_.Send(tool_, TM_OBJECT_SET_FRAME, &message), 0);
    EXPECT_EQ(record.fontSize, half) << size;
  }
  // Another owner's object is left alone.
  const ObjectRef other = procs().NewObject();
  procs().MakeObjectOfKind(kObjectPlugin, other);
  FixedRect frame{F(0), F(0), F(50), F(100)};
  ObjectNewFrameRecord message{other, &frame};
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_SET_FRAME, &message), 0);
}

TEST_F(ToolsTest, TextStyleOfADimension) {
  const ObjectRef object = Dimension(kDimHorizontal, {F(0), F(0), F(50), F(200)});
  auto& record = *static_cast<DimensionRecord*>(procs().GetObjectRecord(object));
  record.fontNumber = 3;
  record.fontStyle = 0x0102;
  record.fontSize = 14;
  TextStyleQuery query{};
  query.object = object;
  query.paragraphMask = 1;
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_GET_TEXT_STYLE, &query), 1);
  EXPECT_EQ(query.answered, 1);
  EXPECT_EQ(query.runMask, 0x8007u);
  EXPECT_EQ(query.paragraphMask, 0x40000001u);
  EXPECT_EQ(query.style.font, 3);
  EXPECT_EQ(query.style.face, 0x02);
  EXPECT_EQ(query.style.size, 14);
}

TEST_F(ToolsTest, ToolNamesFitTheirBufferOrAreLeft) {
  PaletteTool* tool = Tool(kDimAngular);
  const std::string name = "Dimensioning: Angular Method";
  char buffer[64] = {};
  ToolNameRecord record{buffer, int32_t(name.size()), 0};
  ui().SelectTool(tool);
  EXPECT_EQ(ui().SendToolEvent(TM_TOOL_GET_NAME, &record), 1);
  EXPECT_EQ(record.given, 0);
  EXPECT_STREQ(buffer, "");
  record.size = int32_t(name.size()) + 1;
  ui().SendToolEvent(TM_TOOL_GET_NAME, &record);
  EXPECT_EQ(record.given, 1);
  EXPECT_EQ(buffer, name);
}

TEST_F(ToolsTest, ChoosingEachToolInstallsItsHookAndDeselectingRemovesIt) {
  for (int16_t n = 1; n <= kDimToolCount; ++n) {
    host::UserAction choose(host::UserAction::Kind::kChooseTool);
    choose.code = DimToolCode(n);
    ASSERT_EQ(ui().Play(choose), "") << n;
    const auto* hook = static_cast<const DimPaletteToolData*>(Slot(kSlotToolHooks));
    ASSERT_NE(hook, nullptr) << n;
    EXPECT_EQ(hook->toolNumber, n);
    // The press installs the tracking hook; no family code is installed, so
    // nothing is made and both hooks stay until the tool goes.
    for (const auto kind : {host::UserAction::Kind::kPointerDown, host::UserAction::Kind::kPointerUp}) {
      host::UserAction step(kind);
      step.point[0] = 10, step.point[1] = 10;
      ASSERT_EQ(ui().Play(step), "");
    }
    EXPECT_NE(Slot(kSlotTracking), nullptr) << n;
    Data().currentTool = n;
    ui().SendToolEvent(TM_TOOL_DESELECT, nullptr);
    EXPECT_EQ(Slot(kSlotToolHooks), nullptr) << n;
    EXPECT_EQ(Slot(kSlotTracking), nullptr) << n;
    EXPECT_EQ(Data().currentTool, 1);
    ui().SelectTool(nullptr);
  }
}

// The press of a scripted pointer, through this process's copy of the
// tools so that the family seams can be watched.
class RoutingTest : public ToolsTest {
 protected:
  RoutingTest() {
    for (const auto& tool : ui().tools())
      if (procs().GetPaletteToolData(tool.get())->group == kDimToolGroup) tool->proc = &DimPaletteToolProc;
    seen_.clear();
    answer_ = kClickNoDimension;
    installed_ = Routines().linearClick;
    Routines().linearClick = &Linear;
  }
  ~RoutingTest() override { Routines().linearClick = installed_; }
  ToolClickRoutine installed_ = nullptr;

  struct Click {
    FixedPoint point;
    int16_t tool;
  };
  static int32_t Linear(DimToolData*, Fixed v, Fixed h, int16_t tool) {
    seen_.push_back({{v, h}, tool});
    return answer_;
  }
  static inline std::vector<Click> seen_;
  static inline int32_t answer_ = kClickNoDimension;

  int32_t Objects() {
    PageService& pages = *host_.host().services().page;
    return pages.GetObjectCount(pages.GetCurrentLayer());
  }
  void Press(int16_t tool, double h, double v) {
    host::UserAction choose(host::UserAction::Kind::kChooseTool);
    choose.code = DimToolCode(tool);
    ASSERT_EQ(ui().Play(choose), "");
    // A click: the press reaches the tool when the script lets go.
    for (const auto kind : {host::UserAction::Kind::kPointerDown, host::UserAction::Kind::kPointerUp}) {
      host::UserAction step(kind);
      step.point[0] = h, step.point[1] = v;
      ASSERT_EQ(ui().Play(step), "");
    }
  }
  FixedPoint PagePoint(double h, double v) {
    const host::Page* page = docs().FindPage(docs().current()->currentPage);
    return {page->rect.top + F(v), page->rect.left + F(h)};
  }
};

TEST_F(RoutingTest, APressWithToolOneReachesTheLinearCodeOnce) {
  const int32_t before = Objects();
  Press(kDimHorizontal, 30, 40);
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].point, PagePoint(30, 40));
  EXPECT_EQ(seen_[0].tool, kDimHorizontal);
  EXPECT_EQ(Data().currentTool, kDimHorizontal);
  EXPECT_EQ(Objects(), before);  // -101: the new object is gone
  EXPECT_NE(Slot(kSlotToolHooks), nullptr);
}

TEST_F(RoutingTest, ResultsDecideWhatBecomesOfTheNewObject) {
  const int32_t before = Objects();
  // A finished dimension is placed as one step, and the tool's use ends.
  answer_ = 0;
  Press(kDimVertical, 30, 40);
  EXPECT_EQ(Objects(), before + 1);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo add dimension");
  EXPECT_EQ(Slot(kSlotToolHooks), nullptr);
  EXPECT_EQ(Slot(kSlotTracking), nullptr);
  // A failure disposes of the object and ends the tool's use as well.
  answer_ = kClickFailed;
  Press(kDimOblique, 30, 40);
  EXPECT_EQ(Objects(), before + 1);
  EXPECT_EQ(Slot(kSlotToolHooks), nullptr);
  // Keeping answers leave the tool ready for its next click.
  answer_ = kClickKeep;
  Press(kDimHorizontal, 30, 40);
  EXPECT_NE(Slot(kSlotToolHooks), nullptr);
  EXPECT_NE(Slot(kSlotTracking), nullptr);
  // Tools without family code yet make nothing.
  seen_.clear();
  ui().SendToolEvent(TM_TOOL_DESELECT, nullptr);
  Press(kDimAngular, 30, 40);
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(Objects(), before + 1);
}

}  // namespace
}  // namespace lm::calipers::testing
