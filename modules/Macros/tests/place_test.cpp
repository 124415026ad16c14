// Placing the picked macro: a click or a drag of the Macro tool, a cell
// dragged out of the document grid; linked instances, plain copies, the
// application macro copied into the document's set, and what is refused;
// a placed instance unlinked into plain objects.
#include <cstring>

#include "host/documents.h"
#include "host/drawing.h"
#include "host/ui.h"
#include "host/ui_panels.h"
#include "host/undo.h"
#include "macro_object_data.h"
#include "macro_palette.h"
#include "macro_sets.h"
#include "macros_fixture.h"
#include "place_items.h"
#include "platform/cursors.h"
#include "platform/windows.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "unlink_instances.h"

namespace lm::macros::testing {
namespace {

FixedPoint At(int32_t h, int32_t v) { return FixedPoint{IntToFixed(v), IntToFixed(h)}; }

class PlaceTest : public MacrosTest {
 protected:
  PlaceTest() {
    LoadSample();
    layer_ = pages().GetCurrentLayer();
    before_ = pages().GetObjectCount(layer_);
  }
  PageService& pages() { return *host_.host().services().page; }
  host::Mouse& mouse() { return host_.host().ui().mouse(); }

  // A macro of the sample's first object.
  MacroEntry AddPictureMacro(const char* name, uint16_t second, bool application = false, uint8_t unlink = 0,
                             uint8_t anchor = 1) {
    return AddObjectMacro(pages().GetObjectByIndex(layer_, 1), name, second, application, unlink, anchor, &frame_);
  }
  void Pick(const MacroEntry& entry) {
    globals().pickedMacro = entry;
    globals().placeMode = kPlaceMacro;
    procs().SelectPaletteTool(globals().macroTool);
  }
  int32_t Added() { return pages().GetObjectCount(layer_) - before_; }
  ObjectRef Top() { return pages().GetObjectByIndex(layer_, pages().GetObjectCount(layer_)); }
  MacroObjectData DataOf(ObjectRef object) {
    MacroObjectData data{};
    host_.host().services().object->ReadObjectData(object, &data, sizeof data);
    return data;
  }
  FixedRect FrameOf(ObjectRef object) {
    FixedRect frame{};
    procs().GetObjectFrame(object, &frame);
    return frame;
  }
  static FixedRect Moved(FixedRect r, Fixed h, Fixed v) {
    return FixedRect{r.top + v, r.left + h, r.bottom + v, r.right + h};
  }
  static bool Same(const FixedRect& a, const FixedRect& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

  LayerRef layer_ = 0;
  int32_t before_ = 0;
  FixedRect frame_{};
};

TEST_F(PlaceTest, AClickPlacesALinkedInstanceOfThePictureSizeAtThePointAsOneUndoStep) {
  const MacroEntry entry = AddPictureMacro("Boxes", 1);
  Pick(entry);
  const size_t steps = host_.host().undo().UndoStepCount();
  mouse().Click(At(300, 200)).Play();
  ASSERT_EQ(Added(), 1);
  const ObjectRef object = Top();
  EXPECT_EQ(procs().GetObjectKind(object), kMacroObjectKind);
  EXPECT_EQ(uint32_t(procs().GetObjectField(object, kOwnerField)), kMacrosOwner);
  const MacroObjectData data = DataOf(object);
  EXPECT_EQ(data.version, kInstanceVersion);
  EXPECT_TRUE(SameEntry(data.macro, entry));
  const FixedRect expected = Moved(frame_, IntToFixed(300) - frame_.left, IntToFixed(200) - frame_.top);
  EXPECT_TRUE(Same(data.frame, expected));
  EXPECT_TRUE(Same(FrameOf(object), expected));
  char name[64] = {};
  procs().GetObjectName(object, name, sizeof name);
  EXPECT_STREQ(name, "Boxes");
  EXPECT_TRUE(host_.host().documents().IsSelected(object));
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Added(), 0);
  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  EXPECT_EQ(Added(), 1);
}

TEST_F(PlaceTest, WithoutTheAnchorTheFrameMovesByThePoint) {
  const MacroEntry entry = AddPictureMacro("Loose", 1, false, 0, 0);
  Pick(entry);
  mouse().Click(At(30, 20)).Play();
  ASSERT_EQ(Added(), 1);
  EXPECT_TRUE(Same(FrameOf(Top()), Moved(frame_, IntToFixed(30), IntToFixed(20))));
}

TEST_F(PlaceTest, ADragPlacesTheInstanceIntoTheDraggedRectangleWithNoFrameOfItsOwn) {
  Pick(AddPictureMacro("Boxes", 1));
  host::Drawing::DragFeedback& feedback = host_.host().drawing().dragFeedback();
  const int32_t ends = feedback.ends;
  // Dragged up and to the left: the rectangle spans both points all the same.
  mouse().Drag(At(400, 300), At(250, 220), 5).Play();
  ASSERT_EQ(Added(), 1);
  const ObjectRef object = Top();
  EXPECT_EQ(procs().GetObjectKind(object), kMacroObjectKind);
  const FixedRect dragged{IntToFixed(220), IntToFixed(250), IntToFixed(300), IntToFixed(400)};
  const FixedRect frame = FrameOf(object);
  EXPECT_TRUE(Same(frame, dragged));
  EXPECT_TRUE(Same(DataOf(object).frame, FixedRect{}));
  EXPECT_EQ(feedback.ends, ends + 1);
  ASSERT_FALSE(feedback.shown.empty());
  EXPECT_TRUE(Same(feedback.shown.back(), dragged));
  // Every outline drawn was taken away again by drawing it once more.
  ASSERT_FALSE(feedback.xorPolylines.empty());
  EXPECT_EQ(feedback.xorPolylines.back().size(), 5u);
  EXPECT_EQ(feedback.xorPolylines.size() % 2, 1u) << "the last outline is the one left";
}

TEST_F(PlaceTest, AnApplicationMacroIsCopiedIntoTheDocumentSetOnceAndReused) {
  const MacroEntry entry = AddPictureMacro("Sun", 4, true);
  ASSERT_EQ(procs().CountMacros(), 0);
  Pick(entry);
  mouse().Click(At(100, 100)).Play();
  ASSERT_EQ(procs().CountMacros(), 1);
  EXPECT_NE(procs().GetMacroPicture(entry), nullptr);
  EXPECT_EQ(procs().GetMacroPictureSize(entry), procs().GetAppMacroPictureSize(entry));
  ASSERT_EQ(globals().sets[0].count, 1);
  EXPECT_TRUE(SameEntry(SetEntryAt(globals().sets[0], 0), entry));
  mouse().Click(At(200, 100)).Play();
  EXPECT_EQ(procs().CountMacros(), 1);
  EXPECT_EQ(globals().sets[0].count, 1);
  ASSERT_EQ(Added(), 2);
  EXPECT_TRUE(SameEntry(DataOf(Top()).macro, entry));
  ObjectList* instances = CollectMacroObjects(entry);
  ASSERT_NE(instances, nullptr);
  EXPECT_EQ(host_.host().services().selection->GetListCount(instances), 2);
  host_.host().services().selection->DisposeObjectList(instances);
}

TEST_F(PlaceTest, AMacroThatUnlinksOnCreatePlacesPlainObjectsNoReplaceReaches) {
  for (const bool application : {false, true}) {
    SCOPED_TRACE(application ? "application set" : "document set");
    const MacroEntry entry = AddPictureMacro("Plain", application ? 7 : 6, application, 1);
    const int32_t macros = procs().CountMacros();
    Pick(entry);
    const int32_t added = Added();
    mouse().Click(At(120, 80)).Play();
    ASSERT_EQ(Added(), added + 1);
    const ObjectRef object = Top();
    EXPECT_NE(procs().GetObjectKind(object), kMacroObjectKind);
    EXPECT_NE(uint32_t(procs().GetObjectField(object, kOwnerField)), kMacrosOwner);
    FixedRect bounds{};
    procs().GetObjectFrame(object, &bounds);
    EXPECT_EQ(bounds.left, IntToFixed(120));
    EXPECT_EQ(bounds.top, IntToFixed(80));
    EXPECT_EQ(bounds.right - bounds.left, frame_.right - frame_.left);
    // Not an instance of it: nothing a replace of the macro would refresh.
    ObjectList* instances = CollectMacroObjects(entry);
    ASSERT_NE(instances, nullptr);
    EXPECT_EQ(host_.host().services().selection->GetListCount(instances), 0);
    host_.host().services().selection->DisposeObjectList(instances);
    // Nor is an application macro copied to the document for it.
    EXPECT_EQ(procs().CountMacros(), macros);
  }
}

TEST_F(PlaceTest, NothingIsPlacedFromAPictureThatDoesNotParseOrOnALockedLayer) {
  Pick(AddMacro("Broken", 9));  // eight bytes that are no picture
  globals().pickedMacro = MacroEntry{2026, 12, 3, 16, 9, 0, 9, 0};
  procs().GetMacroRecord(globals().pickedMacro)->unlinkOnCreate = 1;
  const size_t steps = host_.host().undo().UndoStepCount();
  mouse().Click(At(50, 50)).Play();
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);

  Pick(AddPictureMacro("Boxes", 1));
  pages().SetLayerLocked(layer_, 1);
  mouse().Click(At(50, 50)).Play();
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(Beeps(), 1);
  // The host refuses an object for a locked layer, which stays the caller's.
  const ObjectRef loose = procs().NewObject();
  EXPECT_EQ(AddPlacedObject(loose), -1);
  procs().DisposeObject(loose);
  EXPECT_EQ(Added(), 0);
}

TEST_F(PlaceTest, NothingPickedPlacesNothing) {
  AddPictureMacro("Boxes", 1);
  Pick(MacroEntry{});
  mouse().Click(At(50, 50)).Play();
  EXPECT_EQ(Added(), 0);
}

// A cell of the document grid dragged by the user: the press reaches the
// grid while the pointer moves on from it.
platform::HWND gGrid = nullptr;
int32_t PressOnDocumentGrid(uint32_t code, void*) {
  if (code == TM_HOOK_MOUSE_DOWN)
    platform::SendMessageA(gGrid, platform::WM_LBUTTONDOWN, 0, platform::MAKELPARAM(20, 20));
  return 0;
}

class CellDragTest : public PlaceTest {
 protected:
  CellDragTest() {
    entry_ = AddPictureMacro("Boxes", 1);
    MenuCommandRecord command{nullptr, kItemMacros};
    Send(TM_MENU_COMMAND, &command);
    gGrid = PageGrid(globals().documentPage);
    procs().InstallToolEventHook(&PressOnDocumentGrid);
  }
  ~CellDragTest() override { procs().RemoveToolEventHook(&PressOnDocumentGrid); }
  MacroEntry entry_{};
};

TEST_F(CellDragTest, ACellLetGoOverThePagePlacesItsMacroThereAndSelectsIt) {
  ASSERT_NE(gGrid, nullptr);
  ASSERT_EQ(globals().sets[0].count, 1);
  const size_t steps = host_.host().undo().UndoStepCount();
  mouse().Drag(At(30, 30), At(200, 150), 4).Play();
  ASSERT_EQ(Added(), 1);
  const ObjectRef object = Top();
  EXPECT_TRUE(SameEntry(DataOf(object).macro, entry_));
  EXPECT_TRUE(host_.host().documents().IsSelected(object));
  EXPECT_TRUE(IsNoEntry(globals().pickedMacro)) << "what was picked before is picked again";
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Create Macro Object");
  EXPECT_EQ(platform::GetCapture(), nullptr);
}

TEST_F(CellDragTest, ACellLetGoOutsideTheWindowOrOnALockedLayerPlacesNothing) {
  const platform::HCURSOR cursor = platform::GetCursor();
  mouse().Drag(At(30, 30), At(-400, -300), 4).Play();
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(platform::GetCursor(), cursor);
  pages().SetLayerLocked(layer_, 1);
  mouse().Drag(At(30, 30), At(200, 150), 4).Play();
  EXPECT_EQ(Added(), 0);
  EXPECT_EQ(platform::GetCursor(), cursor);
  EXPECT_EQ(platform::GetCapture(), nullptr);
}

class UnlinkTest : public PlaceTest {
 protected:
  UnlinkTest() : entry_(AddPictureMacro("Boxes", 1)) {}
  // The instance placed by a click at (300, 200), or dragged to `to`.
  ObjectRef PlaceInstance(const FixedPoint* to = nullptr) {
    Pick(entry_);
    if (to != nullptr) {
      mouse().Drag(At(300, 200), *to, 5).Play();
    } else {
      mouse().Click(At(300, 200)).Play();
    }
    EXPECT_EQ(Added(), 1);
    EXPECT_TRUE(host_.host().documents().IsSelected(Top()));
    return Top();
  }
  FixedRect BoundsOf(ObjectRef object) {
    FixedRect bounds{};
    procs().GetObjectBounds(object, &bounds);
    return bounds;
  }
  MacroEntry entry_;
};

TEST_F(UnlinkTest, TheInstanceBecomesItsPicturesObjectsWhereItDrewThemAsOneUndoStep) {
  const FixedPoint stretched = At(660, 280);  // a rectangle of another shape than the picture
  for (const FixedPoint* to : {static_cast<const FixedPoint*>(nullptr), &stretched}) {
    SCOPED_TRACE(to == nullptr ? "placed at its size" : "stretched");
    const ObjectRef instance = PlaceInstance(to);
    const FixedRect drawn = BoundsOf(instance);
    const size_t steps = host_.host().undo().UndoStepCount();
    EXPECT_EQ(UnlinkSelectedMacroObject(), 1u);
    ASSERT_EQ(Added(), 1);
    const ObjectRef copy = Top();
    // The macro's object: the sample's first.
    EXPECT_EQ(procs().GetObjectKind(copy), procs().GetObjectKind(pages().GetObjectByIndex(layer_, 1)));
    const FixedRect bounds = BoundsOf(copy);
    for (Fixed d :
         {bounds.top - drawn.top, bounds.left - drawn.left, bounds.bottom - drawn.bottom, bounds.right - drawn.right})
      EXPECT_LE(std::abs(d), IntToFixed(1)) << FixedToDouble(d);
    EXPECT_TRUE(host_.host().documents().IsSelected(copy));
    EXPECT_EQ(host_.host().undo().UndoText(), "Undo Unlink Macro");
    EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
    ASSERT_EQ(host_.host().undo().UndoStep(), 0);
    ASSERT_EQ(Added(), 1);
    EXPECT_TRUE(IsMacroObject(Top()));
    ASSERT_EQ(host_.host().undo().RedoStep(), 0);
    EXPECT_FALSE(IsMacroObject(Top()));
    // Taken away again, so that the next round starts from the sample.
    ASSERT_EQ(host_.host().undo().UndoStep(), 0);
    ASSERT_EQ(host_.host().undo().UndoStep(), 0);
    ASSERT_EQ(Added(), 0);
  }
}

TEST_F(UnlinkTest, AfterAnUndoneUnlinkOnlyObjectsOnThePageAreSelected) {
  const ObjectRef instance = PlaceInstance();
  ASSERT_EQ(UnlinkSelectedMacroObject(), 1u);
  const ObjectRef copy = Top();
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  const std::vector<ObjectRef>& selected = host_.host().documents().current()->selection;
  for (ObjectRef object : selected) {
    ObjectPosition position{};
    EXPECT_NE(pages().FindObjectLayer(0, object, &position), 0) << object << (object == copy ? " the copy" : "");
  }
  EXPECT_EQ(Top(), instance);
  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  EXPECT_FALSE(IsMacroObject(Top()));
}

TEST_F(UnlinkTest, OnlyAnInstanceSelectedFirstIsUnlinked) {
  const ObjectRef instance = PlaceInstance();
  const ObjectRef first = pages().GetObjectByIndex(layer_, 1);
  SelectionService& selection = *host_.host().services().selection;
  selection.DeselectAll();
  SelectPlacedObject(first);
  SelectPlacedObject(instance);
  const size_t steps = host_.host().undo().UndoStepCount();
  // The group is opened and closed all the same, with nothing in it.
  EXPECT_EQ(UnlinkSelectedMacroObject(), 1u);
  EXPECT_EQ(host_.host().undo().GroupDepth(), 0u);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);
  EXPECT_TRUE(IsMacroObject(Top()));
  // Nothing selected: nothing to do either.
  selection.DeselectAll();
  EXPECT_EQ(UnlinkSelectedMacroObject(), 1u);
  EXPECT_TRUE(IsMacroObject(Top()));
}

TEST_F(UnlinkTest, AnInstanceWhosePictureIsNoneStays) {
  const ObjectRef instance = PlaceInstance();
  const uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(StoreMacroPicture(entry_, junk, sizeof junk));
  EXPECT_EQ(UnlinkSelectedMacroObject(), 0u);
  EXPECT_EQ(Top(), instance);
  EXPECT_TRUE(IsMacroObject(instance));
}

}  // namespace
}  // namespace lm::macros::testing
