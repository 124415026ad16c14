// Macros made of objects dropped on the palette's grids: new macros, the
// replace of a macro's contents with its undo step, and the entries that
// tell macros apart.
#include <cstring>
#include <ctime>

#include "host/documents.h"
#include "host/ui.h"
#include "host/ui_panels.h"
#include "host/undo.h"
#include "macro_define.h"
#include "macro_object_data.h"
#include "macro_palette.h"
#include "macro_sets.h"
#include "macros_fixture.h"
#include "platform/clock.h"
#include "platform/windows.h"

namespace lm::macros::testing {
namespace {

// The sample's second page begins with a group of two boxes.
constexpr const char* kGroupPath = "/pages/1/layers/0/objects/0";

class DefineTest : public MacrosTest {
 protected:
  DefineTest() {
    LoadSample();
    MenuCommandRecord command{nullptr, kItemMacros};
    Send(TM_MENU_COMMAND, &command);
  }
  host::Documents& documents() { return host_.host().documents(); }
  host::Alerts& alerts() { return host_.host().alerts(); }
  ObjectRef Group() {
    host::Document* document = documents().current();
    const host::Page* page = documents().FindPage(document->pages[1]);
    return documents().FindLayer(page->layers[0])->objects[0];
  }
  // The group dragged onto the document grid and let go on `cell`; whether
  // the grid took it.
  bool DropGroup(int32_t cell) {
    documents().ClearSelection();
    EXPECT_EQ(documents().Select(Group()), 0);
    bool taken = false;
    EXPECT_TRUE(host_.host().ui().panels().DropOnGrid(kSetGridItem, cell, &taken));
    return taken;
  }
  FixedRect GroupBounds() {
    FixedRect bounds{};
    procs().GetObjectBounds(Group(), &bounds);
    return bounds;
  }
  host::GridPane* DocumentGrid() { return host_.host().ui().panels().Grid(PageGrid(globals().documentPage)); }
  std::vector<uint8_t> PictureOf(const MacroEntry& entry) {
    const auto* bytes = static_cast<const uint8_t*>(procs().GetMacroPicture(entry));
    return std::vector<uint8_t>(bytes, bytes + procs().GetMacroPictureSize(entry));
  }
};

TEST_F(DefineTest, ADropOnAnEmptyPlaceAppendsANamedMacroOfThePicture) {
  alerts().AnswerText({"Boxes"});
  ASSERT_TRUE(DropGroup(0));
  ASSERT_EQ(procs().CountMacros(), 1);
  MacroEntry entry{};
  procs().GetMacroEntry(1, &entry);
  const MacroRecord& record = *procs().GetMacroRecord(entry);
  EXPECT_STREQ(record.name, "Boxes");
  EXPECT_EQ(record.listed, 1u);
  EXPECT_EQ(record.anchorAtPoint, 1);
  EXPECT_EQ(record.unlinkOnCreate, 0);
  const FixedRect bounds = GroupBounds();
  EXPECT_EQ(std::memcmp(&record.sourceBounds, &bounds, sizeof bounds), 0);
  FixedRect frame{};
  EXPECT_EQ(procs().GetPictureFrame(procs().GetMacroPicture(entry), &frame), 0);
  EXPECT_EQ(std::memcmp(&record.pictureFrame, &frame, sizeof frame), 0);
  EXPECT_EQ(std::memcmp(&frame, &bounds, sizeof frame), 0);
  // The palette shows it in a cell of its own.
  ASSERT_EQ(globals().sets[0].count, 1);
  EXPECT_TRUE(SameEntry(SetEntryAt(globals().sets[0], 0), entry));
  EXPECT_EQ(DocumentGrid()->layout.cellCount, 1);
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"Enter macro name."});
}

TEST_F(DefineTest, ADropScrollsTheGridToTheNewCell) {
  for (uint16_t second = 0; second < 40; ++second) AddMacro("Tree", second);
  RebuildDocumentSet();
  alerts().AnswerText({"Boxes"});
  ASSERT_TRUE(DropGroup(0));
  host::GridPane* grid = DocumentGrid();
  ASSERT_EQ(grid->layout.cellCount, 41);
  platform::RECT cell{}, client{};
  ASSERT_NE(procs().GetDialogItemClientRect(grid->window, 41, &cell), 0);
  platform::GetClientRect(grid->window, &client);
  EXPECT_GT(grid->topRow, 0);
  EXPECT_GE(cell.top, client.top);
  EXPECT_LE(cell.bottom, client.bottom);
}

TEST_F(DefineTest, AnUnnamedOrCancelledDefinitionMakesNothingAndSaysNothingMore) {
  // Nobody answers the prompt: it is cancelled.
  EXPECT_FALSE(DropGroup(0));
  // An empty name is asked for again until the user cancels.
  alerts().AnswerText({""});
  alerts().Answer({1, 1, 2});
  EXPECT_FALSE(DropGroup(0));
  EXPECT_EQ(procs().CountMacros(), 0);
  EXPECT_EQ(globals().sets[0].count, 0);
  EXPECT_EQ(AlertMessages(), (std::vector<std::string>{"Enter macro name.", "Enter macro name.",
                                                       "A macro name is required.", "Enter macro name."}));
  EXPECT_EQ(gMacroGuard, nullptr);
}

TEST_F(DefineTest, HoldingAltMakesTheMacroUnlinkOnCreate) {
  host_.host().ui().script().HoldModifiers(kModifierAlt).RunPending();
  alerts().AnswerText({"Boxes"});
  ASSERT_TRUE(DropGroup(0));
  MacroEntry entry{};
  procs().GetMacroEntry(1, &entry);
  EXPECT_EQ(procs().GetMacroRecord(entry)->unlinkOnCreate, 1);
}

TEST_F(DefineTest, ADefinitionOnTheApplicationTabGoesToTheApplicationSet) {
  globals().currentSet = kApplicationSet;
  alerts().AnswerText({"Boxes"});
  MacroEntry made{};
  EXPECT_EQ(DefineMacroFromObjects(Group(), &made, nullptr), 1);
  EXPECT_EQ(procs().CountMacros(), 0);
  ASSERT_EQ(procs().CountAppMacros(), 1);
  EXPECT_STREQ(procs().GetAppMacroRecord(made)->name, "Boxes");
}

TEST_F(DefineTest, ObjectsShowingTheMacroTheyWouldReplaceAreRefused) {
  const MacroEntry tree = AddObjectMacro(Group(), "Tree", 1);
  const std::vector<uint8_t> old = PictureOf(tree);
  // An instance of it, alone and inside a group.
  const ObjectRef instance = NewInstance(tree, GroupBounds());
  const ObjectRef group = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(kObjectGroup, group), 0);
  for (ObjectRef dropped : {instance, group}) {
    if (dropped == group) {
      ASSERT_EQ(procs().AppendChildObject(group, instance), 0);
    }
    alerts().Answer({2});  // "Yes", replace
    MacroEntry made{};
    EXPECT_EQ(DefineMacroFromObjects(dropped, &made, &tree), 0);
    EXPECT_EQ(AlertMessages().back(),
              "Could not replace the macro because the selected objects contain references to it.");
    EXPECT_EQ(PictureOf(tree), old);
  }
}

TEST_F(DefineTest, DecliningTheReplaceAddsANewMacroAndAnswersTwo) {
  const MacroEntry tree = AddMacro("Tree", 1);
  const std::vector<uint8_t> old = PictureOf(tree);
  alerts().Answer({1});  // "No"
  alerts().AnswerText({"Boxes"});
  MacroEntry made{};
  EXPECT_EQ(DefineMacroFromObjects(Group(), &made, &tree), 2);
  EXPECT_EQ(procs().CountMacros(), 2);
  EXPECT_FALSE(SameEntry(made, tree));
  EXPECT_EQ(PictureOf(tree), old);
  EXPECT_EQ(AlertMessages(), (std::vector<std::string>{"Replace existing macro?", "Enter macro name."}));
}

TEST_F(DefineTest, AReplaceIsOneUndoStepThatSwapsPictureAndFrameBackAndForth) {
  const MacroEntry tree = AddMacro("Tree", 1);
  RebuildDocumentSet();
  const std::vector<uint8_t> old = PictureOf(tree);
  const FixedRect oldFrame = procs().GetMacroRecord(tree)->pictureFrame;
  host::Undo& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  alerts().Answer({2});  // "Yes"
  ASSERT_TRUE(DropGroup(1));
  EXPECT_EQ(undo.UndoStepCount(), steps + 1);
  EXPECT_EQ(undo.UndoText(), "Undo Replace Macro");
  const std::vector<uint8_t> replaced = PictureOf(tree);
  const FixedRect newFrame = procs().GetMacroRecord(tree)->pictureFrame;
  ASSERT_NE(replaced, old);
  const FixedRect bounds = GroupBounds();
  EXPECT_EQ(std::memcmp(&newFrame, &bounds, sizeof bounds), 0);
  EXPECT_STREQ(procs().GetMacroRecord(tree)->name, "Tree");
  EXPECT_EQ(procs().CountMacros(), 1);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(PictureOf(tree), old);
  EXPECT_EQ(std::memcmp(&procs().GetMacroRecord(tree)->pictureFrame, &oldFrame, sizeof oldFrame), 0);
  EXPECT_EQ(undo.UndoStepCount(), steps);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(PictureOf(tree), replaced);
  EXPECT_EQ(std::memcmp(&procs().GetMacroRecord(tree)->pictureFrame, &newFrame, sizeof newFrame), 0);
  EXPECT_EQ(undo.UndoStepCount(), steps + 1);
}

TEST(MacroEntryTest, EntriesMadeWithinOneMillisecondStillDiffer) {
  lm::testing::ModuleHost host;
  host.Start({});
  ModuleHostProcs = &host.host().procs();
  // A time later than any entry made before in this process.
  platform::UseManualClock(999);
  platform::SetClockEpoch(4102444800);  // 2100-01-01
  const MacroEntry first = NewMacroEntry();
  const MacroEntry second = NewMacroEntry();
  platform::AdvanceClock(1);
  const MacroEntry third = NewMacroEntry();
  platform::SetClock({});
  platform::SetClockEpoch(int64_t(std::time(nullptr)) - int64_t(platform::Now() / 1000));
  ModuleHostProcs = nullptr;
  EXPECT_FALSE(SameEntry(first, second));
  EXPECT_FALSE(SameEntry(second, third));
  // Past the second's last millisecond the entry moves on to the next second.
  EXPECT_EQ(first.milliseconds, 999);
  EXPECT_EQ(second.milliseconds, 0);
  EXPECT_EQ((second.second + 60 - first.second) % 60, 1);
  EXPECT_EQ(third.milliseconds, 1);
  EXPECT_EQ(third.second, second.second);
}

}  // namespace
}  // namespace lm::macros::testing
