// The section tool through the scripted pointer: drawing a section, the
// handle, column-edge and whole-section drags with their undo steps, the
// double click, the locked guide layer and the cursors.
#include "../guides_ids.h"
#include "guides_fixture.h"

#include <string>
#include <utility>

#include "host/alerts.h"
#include "host/host.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"

namespace guides_test {
namespace {

using namespace lm::guides;
using Kind = lm::host::UserAction::Kind;

class SectionToolTest : public GuidesTest {
 protected:
  SectionToolTest() {
    lm::host::UserAction choose(Kind::kChooseTool);
    choose.code = kSectionToolCode;
    EXPECT_EQ(ui().Play(choose), "");
  }
  void Step(Kind kind, double h, double v) {
    lm::host::UserAction step(kind);
    step.point[0] = h, step.point[1] = v;
    ASSERT_EQ(ui().Play(step), "");
  }
  void Drag(double h0, double v0, double h1, double v1) {
    Step(Kind::kPointerDown, h0, v0);
    Step(Kind::kPointerMove, (h0 + h1) / 2, (v0 + v1) / 2);
    Step(Kind::kPointerUp, h1, v1);
  }
  int32_t Sections() {
    int32_t count = 0;
    Guides().GetSectionCount(Page(), &count);
    return count;
  }
  lm::FixedRect Rect(int32_t index = 1) {
    lm::FixedRect rect{};
    Guides().GetSectionRect(Page(), index, &rect);
    return rect;
  }
  std::pair<double, double> Edges(int32_t column) {
    lm::Fixed start = -1, end = -1;
    Guides().GetColumnEdges(Page(), 1, column, &start, &end);
    return {lm::FixedToDouble(start), lm::FixedToDouble(end)};
  }
  // A section 100..400 across and 100..300 down with columns 0-140 and 160-300.
  void TwoColumnSection() {
    Guides().NewSectionLayer(Page(), 0, nullptr);
    const lm::FixedRect rect{Pt(100), Pt(100), Pt(300), Pt(400)};
    Guides().AddSection(Page(), &rect, nullptr);
    Guides().AddColumn(Page(), 1, Pt(0), Pt(140), nullptr);
    Guides().AddColumn(Page(), 1, Pt(160), Pt(300), nullptr);
    host_.host().undo().Clear();
  }
  lm::host::Undo& undo() { return host_.host().undo(); }
  const lm::host::Alerts& alerts() { return host_.host().alerts(); }
};

TEST_F(SectionToolTest, ADragOnAnEmptyPageKeepsASectionFromEightPointsWide) {
  struct Case {
    double width;
    int32_t sections;
  } cases[] = {{0.0, 0}, {7.5, 0}, {8.0, 1}, {540.0, 1}};
  for (const Case& c : cases) {
    script().PressItem(kItemOk);
    Drag(0, 36, c.width, 400);
    ASSERT_EQ(Sections(), c.sections) << c.width;
    EXPECT_TRUE(alerts().shown().empty()) << c.width;
    if (c.sections == 0) {
      EXPECT_TRUE(ui().shownDialogs().empty()) << "no dialog for a section too small to keep";
      continue;
    }
    EXPECT_EQ(Rect(), (lm::FixedRect{Pt(36), Pt(0), Pt(400), Pt(c.width)}));
    int32_t columns = 0;
    Guides().GetColumnCount(Page(), 1, &columns);
    EXPECT_EQ(columns, 1) << c.width;
    EXPECT_EQ(Edges(1), std::make_pair(0.0, c.width));
    EXPECT_EQ(undo().UndoText(), "Undo Section");
    ASSERT_EQ(undo().UndoStep(), 0);
    EXPECT_EQ(Sections(), 0) << "one step takes the section back";
  }
}

TEST_F(SectionToolTest, CancellingTheDialogOfANewSectionTakesItBack) {
  script().PressItem(kItemCancel);
  Drag(0, 36, 200, 400);
  ASSERT_FALSE(ui().shownDialogs().empty());
  int32_t present = 1;
  Guides().HasPageSections(Page(), &present, 1);
  EXPECT_EQ(present, 0);
  EXPECT_TRUE(alerts().shown().empty());
}

TEST_F(SectionToolTest, EachDragOfASectionIsOneUndoStepByWhatLiesUnderThePress) {
  struct Case {
    const char* what;
    double h0, v0, h1, v1;
    lm::FixedRect rect;
    std::pair<double, double> first, second;
    const char* undoText;
  } cases[] = {
      // The bottom right handle: the section grows by half, its columns with it.
      {"handle", 400, 300, 550, 350, {Pt(100), Pt(100), Pt(350), Pt(550)}, {0, 210}, {240, 450}, "Undo Resize Section"},
      // The right handle dragged past the left side: the rectangle is put in order.
      {"crossed handle",
       400,
       200,
       50,
       200,
       {Pt(100), Pt(50), Pt(300), Pt(100)},
       {0, 23.33333},
       {26.66667, 50},
       "Undo Resize Section"},
      {"column edge",
       240,
       200,
       250,
       220,
       {Pt(100), Pt(100), Pt(300), Pt(400)},
       {0, 150},
       {160, 300},
       "Undo Move Column"},
      // A column edge stays short of its neighbour.
      {"column edge past",
       240,
       200,
       380,
       200,
       {Pt(100), Pt(100), Pt(300), Pt(400)},
       {0, 160},
       {160, 300},
       "Undo Move Column"},
      {"inside", 200, 150, 230, 170, {Pt(120), Pt(130), Pt(320), Pt(430)}, {0, 140}, {160, 300}, "Undo Drag Section"},
  };
  for (const Case& c : cases) {
    TwoColumnSection();
    Drag(c.h0, c.v0, c.h1, c.v1);
    EXPECT_EQ(Rect(), c.rect) << c.what;
    EXPECT_NEAR(Edges(1).second, c.first.second, 1e-4) << c.what;
    EXPECT_NEAR(Edges(2).first, c.second.first, 1e-4) << c.what;
    EXPECT_NEAR(Edges(2).second, c.second.second, 1e-4) << c.what;
    EXPECT_EQ(undo().UndoText(), c.undoText) << c.what;
    ASSERT_EQ(undo().UndoStep(), 0);
    EXPECT_EQ(Rect(), (lm::FixedRect{Pt(100), Pt(100), Pt(300), Pt(400)})) << c.what;
    EXPECT_EQ(Edges(1), std::make_pair(0.0, 140.0)) << c.what;
    EXPECT_EQ(Sections(), 1) << c.what;
    Guides().DeleteSection(Page(), 1);
  }
  EXPECT_TRUE(alerts().shown().empty());
}

TEST_F(SectionToolTest, APressBesideTheSectionsDrawsANewOne) {
  TwoColumnSection();
  script().PressItem(kItemOk);
  Drag(36, 400, 236, 500);
  ASSERT_EQ(Sections(), 2);
  EXPECT_EQ(Rect(2), (lm::FixedRect{Pt(400), Pt(36), Pt(500), Pt(236)}));
}

TEST_F(SectionToolTest, DoubleClickOpensTheDialogOfTheSectionUnderItOnly) {
  TwoColumnSection();
  lm::host::UserAction click(Kind::kDoubleClick);
  click.point[0] = 500, click.point[1] = 500;
  ASSERT_EQ(ui().Play(click), "");
  EXPECT_TRUE(ui().shownDialogs().empty()) << "outside every section";
  EXPECT_FALSE(undo().CanUndo());
  script().SetValue(kItemColumnCount, 3).PressItem(kItemOk);
  click.point[0] = 200, click.point[1] = 200;
  ASSERT_EQ(ui().Play(click), "");
  ASSERT_FALSE(ui().shownDialogs().empty());
  int32_t columns = 0;
  Guides().GetColumnCount(Page(), 1, &columns);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(undo().UndoText(), "Undo Section Changes");
}

TEST_F(SectionToolTest, EveryPressOnALockedGuideLayerAlertsAndChangesNothing) {
  TwoColumnSection();
  lm::LayerRef layer = lm::kNoRef;
  int32_t present = 0;
  Guides().GetGuideLayer(Page(), &present, &layer, 1);
  lm::Services().page->SetLayerLocked(layer, 1);
  for (const auto& [h, v] : {std::pair{200.0, 150.0}, std::pair{500.0, 600.0}, std::pair{400.0, 300.0}}) {
    const size_t before = alerts().shown().size();
    Drag(h, v, h + 20, v + 20);
    ASSERT_EQ(alerts().shown().size(), before + 1) << h;
    EXPECT_EQ(alerts().shown().back().message, "The Guide Layer on this page is locked.");
    EXPECT_EQ(Rect(), (lm::FixedRect{Pt(100), Pt(100), Pt(300), Pt(400)}));
    EXPECT_EQ(Sections(), 1);
  }
  EXPECT_FALSE(undo().CanUndo());
}

TEST_F(SectionToolTest, TheCursorTellsWhatAPressWouldDrag) {
  TwoColumnSection();
  Guides().AddColumn(Page(), 1, Pt(300), Pt(300), nullptr);
  struct Case {
    double h, v;
    int32_t cursor;
  } cases[] = {{500, 500, 5}, {200, 150, 5},  {250, 100, 8}, {100, 200, 7},
               {400, 300, 2}, {240, 200, 53}, {260, 200, 53}};
  for (const Case& c : cases) {
    Step(Kind::kPointerMove, c.h, c.v);
    EXPECT_EQ(ui().status().cursor(), c.cursor) << c.h << "," << c.v;
    EXPECT_EQ(ui().status().field(1), "Section tool");
  }
  Guides().SetSectionVertical(Page(), 1, 1);
  Step(Kind::kPointerMove, 200, 240);
  EXPECT_EQ(ui().status().cursor(), 3005);
}

TEST_F(SectionToolTest, TheToolIsInTheTextGroupAndNamesItself) {
  lm::PaletteTool* tool = lm::Host().FindPaletteTool(kSectionToolCode);
  ASSERT_NE(tool, nullptr);
  const lm::PaletteToolData* data = lm::Host().GetPaletteToolData(tool);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->group, kTextToolGroup);
  EXPECT_EQ(tool->icon, kSectionToolBitmap);
  char buffer[32] = {};
  lm::ToolNameRecord record{buffer, 12, 0};
  ui().SendToolEvent(lm::TM_TOOL_GET_NAME, &record);
  EXPECT_EQ(record.given, 0) << "\"Section tool\" needs 13 bytes";
  record.size = 13;
  ui().SendToolEvent(lm::TM_TOOL_GET_NAME, &record);
  EXPECT_EQ(record.given, 1);
  EXPECT_STREQ(buffer, "Section tool");
}

}  // namespace
}  // namespace guides_test
