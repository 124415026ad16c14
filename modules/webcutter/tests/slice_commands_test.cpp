// The Slice Selector's context menu: its items for each kind of click, the
// commands it runs (through the host's popup), and dividing a slice.
#include <string>

#include "exportkit/ex_dialog.h"
#include "host/alerts.h"
#include "sdk/messages.h"
#include "slice_clipboard.h"
#include "slice_commands.h"
#include "slice_selection.h"
#include "slicer_dialog_templates.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

class CommandsTest : public SlicerTest {
 protected:
  CommandsTest() { procs().SelectPaletteTool(Selector()); }
  SliceRecord& Record(ObjectRef slice) { return *GetSliceRecord(slice, true); }
  void Select(std::initializer_list<ObjectRef> slices) {
    for (ObjectRef slice : slices) Record(slice).bytes[kFieldSelected] = 1;
    procs().BroadcastMessage(TM_NOTIFY_SELECTION_CHANGED, nullptr);
  }
  // The menu's lines as "text" or "(text)" when greyed, separators as "-".
  std::vector<std::string> Menu(double h, double v) {
    std::vector<std::string> lines;
    for (const SliceMenuItem& item : SliceMenuItems(GetSliceMenuContext(At(h, v)))) {
      if (item.text == "-------------") {
        lines.push_back("-");
      } else {
        lines.push_back(item.enabled ? item.text : "(" + item.text + ")");
      }
    }
    return lines;
  }
  bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // A right click on the page choosing `item` in the popup.
  void RightClick(double h, double v, const std::string& item) {
    ToolContextEvent event{At(h, v), {}};
    ui().script().ChoosePopupItemFirst(item);
    ui().SendToolEvent(TM_TOOL_CONTEXT_MENU, &event);
  }
  host::UserScript& user() { return ui().script(); }
};

TEST_F(CommandsTest, EachClickGetsTheItemsItsSlicesAllow) {
  EXPECT_TRUE(Menu(300, 300).empty()) << "empty space, nothing selected, nothing copied";
  const ObjectRef a = MakeSlice(RectAt(0, 0, 50, 50));
  const ObjectRef b = MakeSlice(RectAt(100, 0, 150, 50));
  const ObjectRef c = MakeSlice(RectAt(200, 0, 250, 50));

  // Nothing selected, the topmost clicked: it cannot go up, only down.
  EXPECT_EQ(Menu(225, 25),
            (std::vector<std::string>{"Cut", "Copy", "-", "Select this Slice", "Select All Slices", "-", "Delete Slice",
                                      "Divide Slice...", "Export Slice...", "-", "(Shuffle Up)", "Shuffle Down",
                                      "(Bring to Front)", "Send to Back", "-", "Properties..."}));
  Select({a, b});
  std::vector<std::string> lines = Menu(225, 25);
  EXPECT_TRUE(Has(lines, "Add to Selection"));
  EXPECT_TRUE(Has(lines, "Delete Slices"));
  EXPECT_TRUE(Has(lines, "(Split Slices)"));
  EXPECT_TRUE(Has(lines, "Export Slices..."));
  lines = Menu(25, 25);
  EXPECT_TRUE(Has(lines, "Remove from Selection"));
  EXPECT_FALSE(Has(lines, "Add to Selection"));
  EXPECT_TRUE(Has(lines, "Deselect All Slices"));

  // All selected and the click on a selected one: no z-order at all.
  Select({a, b, c});
  lines = Menu(125, 25);
  EXPECT_FALSE(Has(lines, "Shuffle Up") || Has(lines, "(Shuffle Up)"));
  EXPECT_FALSE(Has(lines, "Send to Back") || Has(lines, "(Send to Back)"));
  EXPECT_FALSE(Has(lines, "Select All Slices"));

  // Two slices copied: paste is offered, pasting properties is not.
  MemBlock two = MakeSliceList({a, b});
  ASSERT_EQ(CopySlicesToClipboard(0, two, false), 1);
  procs().FreeMemBlock(two);
  lines = Menu(125, 25);
  EXPECT_TRUE(Has(lines, "Paste"));
  EXPECT_TRUE(Has(lines, "(Paste properties)"));
  ASSERT_EQ(CopySlicesToClipboard(a, nullptr, false), 1);
  EXPECT_TRUE(Has(Menu(125, 25), "Paste properties"));
  // Empty space with slices on the clipboard: Paste alone.
  Select({});
  for (ObjectRef s : {a, b, c}) Record(s).bytes[kFieldSelected] = 0;
  procs().BroadcastMessage(TM_NOTIFY_SELECTION_CHANGED, nullptr);
  EXPECT_EQ(Menu(300, 300), (std::vector<std::string>{"Paste", "-", "Select All Slices"}));
}

TEST_F(CommandsTest, TheChosenItemRunsOnTheClickedSlice) {
  const ObjectRef a = MakeSlice(RectAt(0, 0, 50, 50));
  const ObjectRef b = MakeSlice(RectAt(100, 0, 150, 50));
  RightClick(125, 25, "Select this Slice");
  EXPECT_EQ(Record(b).bytes[kFieldSelected], 1);
  EXPECT_EQ(Record(a).bytes[kFieldSelected], 0);
  RightClick(25, 25, "Add to Selection");
  EXPECT_EQ(Record(a).bytes[kFieldSelected], 1);
  RightClick(25, 25, "Delete Slices");
  EXPECT_TRUE(Slices().empty());
  EXPECT_EQ(undo().UndoText(), "Undo: Delete Slices");
  // An item the menu does not hold runs nothing.
  const ObjectRef c = MakeSlice(RectAt(0, 0, 50, 50));
  RightClick(25, 25, "Deselect All Slices");
  EXPECT_EQ(Slices(), std::vector<ObjectRef>{c});
}

TEST_F(CommandsTest, ZOrderCommandsMoveTheSlicesAsOneStep) {
  const ObjectRef a = MakeSlice(RectAt(0, 0, 50, 50));
  const ObjectRef b = MakeSlice(RectAt(20, 0, 70, 50));
  const ObjectRef c = MakeSlice(RectAt(40, 0, 90, 50));
  const ObjectRef d = MakeSlice(RectAt(60, 0, 110, 50));
  const std::vector<ObjectRef> start = {a, b, c, d};
  struct Case {
    const char* item;
    std::vector<ObjectRef> selected;
    double h;  // where the right click is
    std::vector<ObjectRef> after;
  };
  const Case cases[] = {
      {"Bring to Front", {a, c}, 45, {b, d, a, c}},
      {"Send to Back", {b, d}, 65, {b, d, a, c}},
      {"Shuffle Up", {}, 5, {b, a, c, d}},
      {"Shuffle Down", {}, 105, {a, b, d, c}},
      // The upper of the two already sits on top: only the lower moves.
      {"Shuffle Up", {b, d}, 65, {a, c, b, d}},
      {"Shuffle Down", {a, c}, 45, {a, c, b, d}},
  };
  for (const Case& z : cases) {
    SCOPED_TRACE(z.item);
    for (ObjectRef s : Slices()) Record(s).bytes[kFieldSelected] = 0;
    for (ObjectRef s : z.selected) Record(s).bytes[kFieldSelected] = 1;
    procs().BroadcastMessage(TM_NOTIFY_SELECTION_CHANGED, nullptr);
    undo().Clear();
    RightClick(z.h, 25, z.item);
    EXPECT_EQ(Slices(), z.after);
    if (z.after != start) {
      EXPECT_EQ(undo().UndoStepCount(), 1u);
      EXPECT_EQ(undo().UndoText(), "Undo: Modify Z-Order");
      ASSERT_EQ(undo().UndoStep(), 0);
    }
    EXPECT_EQ(Slices(), start);
  }
}

TEST_F(CommandsTest, DividingMakesAllPiecesNamedByNumberOrNone) {
  struct Case {
    const char* name;
    const char* pieces;
  };
  const Case cases[] = {
      {"photo", "photo_#"},
      {"abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvwxyz12_#"},
      {"a#b&c", "a#b&c"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (ObjectRef s : Slices()) DeleteOneSlice(s, true);
    const ObjectRef slice = MakeSlice(RectAt(0, 0, 100, 60));
    Record(slice).SetSliceName(c.name);
    undo().Clear();
    user().TypeText(kItemHorizontalPieces, "3").TypeText(kItemVerticalPieces, "2").PressItem(exportkit::kItemOk);
    ASSERT_EQ(DivideSlice(slice), 1);
    const std::vector<ObjectRef> all = Slices();
    ASSERT_EQ(all.size(), 6u);
    const double lefts[] = {0, 33, 66}, rights[] = {33, 66, 100};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(Bounds(all[i]), RectAt(lefts[i % 3], 30 * (i / 3), rights[i % 3], 30 * (i / 3) + 30)) << i;
      EXPECT_STREQ(Record(all[i]).sliceName(), c.pieces);
    }
    EXPECT_EQ(undo().UndoStepCount(), 1u);
    EXPECT_EQ(undo().UndoText(), "Undo: Divide Slice...");
    ASSERT_EQ(undo().UndoStep(), 0);
    EXPECT_EQ(Slices(), std::vector<ObjectRef>{slice});
    EXPECT_EQ(Bounds(slice), RectAt(0, 0, 100, 60));
    EXPECT_STREQ(Record(slice).sliceName(), c.name);
  }
  // Pieces under 3 points: nothing is made, and the user is told.
  for (ObjectRef s : Slices()) DeleteOneSlice(s, true);
  const ObjectRef narrow = MakeSlice(RectAt(0, 0, 20, 60));
  const size_t alerts = host_.host().alerts().shown().size();
  user().TypeText(kItemHorizontalPieces, "9").PressItem(exportkit::kItemOk);
  EXPECT_EQ(DivideSlice(narrow), 0);
  EXPECT_EQ(Slices(), std::vector<ObjectRef>{narrow});
  EXPECT_EQ(Bounds(narrow), RectAt(0, 0, 20, 60));
  EXPECT_EQ(host_.host().alerts().shown().size(), alerts + 1);
}

}  // namespace
}  // namespace lm::webcutter::testing
