// The Slice Selector: clicks and areas that select, drags that move, copy
// and resize, the cursors and texts over slices, and a failed copy or move
// taken back whole.
#include <string>

#include "host/alerts.h"
#include "host/ui_status.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/selection_service.h"
#include "slice_moves.h"
#include "slice_selection.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

class SelectorTest : public SlicerTest {
 protected:
  SelectorTest() { procs().SelectPaletteTool(Selector()); }
  bool Selected(ObjectRef slice) { return GetSliceRecord(slice, true)->bytes[kFieldSelected] != 0; }
  // Flags set behind the slicer's back: the notification makes it read them again.
  void Select(std::initializer_list<ObjectRef> slices) {
    for (ObjectRef slice : slices) GetSliceRecord(slice, true)->bytes[kFieldSelected] = 1;
    Resync();
  }
  void Resync() { procs().BroadcastMessage(TM_NOTIFY_SELECTION_CHANGED, nullptr); }
  std::vector<bool> Flags(const std::vector<ObjectRef>& slices) {
    std::vector<bool> out;
    for (ObjectRef slice : slices) out.push_back(Selected(slice));
    return out;
  }
  host::Alerts& alerts() { return host_.host().alerts(); }
  // What the host's selection holds, for those who follow it (the URL palette).
  std::vector<ObjectRef> HostSelection() {
    SelectionService& selection = *host_.host().services().selection;
    std::vector<ObjectRef> out;
    for (int32_t i = 1; i <= selection.GetSelectionCount(); ++i) out.push_back(selection.GetSelectedObject(i));
    return out;
  }
  std::vector<ObjectRef> Flagged(const std::vector<ObjectRef>& slices) {
    std::vector<ObjectRef> out;
    for (ObjectRef slice : slices) {
      if (Selected(slice)) out.push_back(slice);
    }
    return out;
  }
  GuideService& guides() { return *host_.host().services().guide; }
};

TEST_F(SelectorTest, ClicksSelectAddRemoveAndClear) {
  struct Case {
    const char* what;
    std::vector<bool> before;
    double h, v;
    uint32_t modifiers;
    std::vector<bool> after;
  };
  const Case cases[] = {
      {"a click selects the slice alone", {true, false, false}, 125, 25, 0, {false, true, false}},
      {"the add key adds without a drag", {true, false, false}, 125, 25, kModifierShift, {true, true, false}},
      {"the add key on a selected slice removes it",
       {true, true, false},
       125,
       25,
       kModifierShift,
       {true, false, false}},
      {"empty space deselects", {true, true, false}, 400, 400, 0, {false, false, false}},
      {"empty space with the add key changes nothing",
       {true, false, true},
       400,
       400,
       kModifierShift,
       {true, false, true}},
      {"the first click of a session", {false, false, false}, 225, 25, 0, {false, false, true}},
  };
  const std::vector<ObjectRef> slices = {MakeSlice(RectAt(0, 0, 50, 50)), MakeSlice(RectAt(100, 0, 150, 50)),
                                         MakeSlice(RectAt(200, 0, 250, 50))};
  const std::vector<FixedRect> rects = {Bounds(slices[0]), Bounds(slices[1]), Bounds(slices[2])};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t i = 0; i < slices.size(); ++i) GetSliceRecord(slices[i], true)->bytes[kFieldSelected] = c.before[i];
    Resync();
    Drag({{c.h, c.v}, {c.h, c.v}}, c.modifiers);
    EXPECT_EQ(Flags(slices), c.after);
    EXPECT_EQ(HostSelection(), Flagged(slices)) << "the host selection follows";
    for (size_t i = 0; i < slices.size(); ++i) EXPECT_EQ(Bounds(slices[i]), rects[i]) << "nothing moved";
  }
  // Putting the tool down leaves neither a slice nor the host selection selected.
  procs().SelectPaletteTool(Creator());
  EXPECT_EQ(Flagged(slices), std::vector<ObjectRef>{});
  EXPECT_EQ(HostSelection(), std::vector<ObjectRef>{});
}

TEST_F(SelectorTest, AnAreaTakesOnlySlicesWhollyInsideAndTheAddKeyToggles) {
  const std::vector<ObjectRef> slices = {MakeSlice(RectAt(10, 10, 50, 50)), MakeSlice(RectAt(60, 10, 100, 50)),
                                         MakeSlice(RectAt(90, 60, 200, 100)), MakeSlice(RectAt(300, 300, 350, 350))};
  Select({slices[3]});
  Drag({{5, 5}, {50, 50}, {105, 80}});
  EXPECT_EQ(Flags(slices), (std::vector<bool>{true, true, false, false}));
  // With the add key the first two flip and the others keep their state.
  Select({slices[3]});
  Drag({{5, 5}, {50, 50}, {105, 55}}, kModifierShift);
  EXPECT_EQ(Flags(slices), (std::vector<bool>{false, false, false, true}));
}

TEST_F(SelectorTest, SlicesFollowOnlyOnceThePointerLeavesThreePoints) {
  for (double step : {3.0, 3.5}) {
    SCOPED_TRACE(step);
    undo().Clear();
    const ObjectRef slice = MakeSlice(RectAt(100, 100, 150, 150));
    const FixedRect before = Bounds(slice);
    Drag({{120, 120}, {120 + step / 2, 120}, {120 + step, 120}});
    if (step == 3.0) {
      EXPECT_EQ(Bounds(slice), before);
    } else {
      // Half points snap to the whole pixel: 3.5 lands on 4.
      EXPECT_EQ(Bounds(slice), RectAt(104, 100, 154, 150));
      EXPECT_EQ(undo().UndoText(), "Undo: Move Slice");
    }
    EXPECT_EQ(Slices().size(), 1u) << "a move copies nothing";
    DeleteOneSlice(slice, true);
  }
}

TEST_F(SelectorTest, MovingSeveralIsOneStepThatUndoesWhole) {
  const std::vector<ObjectRef> slices = {MakeSlice(RectAt(0, 0, 40, 40)), MakeSlice(RectAt(100, 0, 140, 40)),
                                         MakeSlice(RectAt(200, 0, 240, 40))};
  Select({slices[0], slices[1], slices[2]});
  undo().Clear();
  Drag({{120, 20}, {130, 30}, {140, 60}});
  EXPECT_EQ(Bounds(slices[0]), RectAt(20, 40, 60, 80));
  EXPECT_EQ(Bounds(slices[2]), RectAt(220, 40, 260, 80));
  EXPECT_EQ(undo().UndoStepCount(), 1u);
  EXPECT_EQ(undo().UndoText(), "Undo: Move Slices");
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(Bounds(slices[0]), RectAt(0, 0, 40, 40));
  EXPECT_EQ(Bounds(slices[1]), RectAt(100, 0, 140, 40));
  EXPECT_EQ(Bounds(slices[2]), RectAt(200, 0, 240, 40));
}

TEST_F(SelectorTest, ReleasingWithTheCopyKeyCopiesAndTheCursorFollowsTheKey) {
  const ObjectRef a = MakeSlice(RectAt(0, 0, 40, 40));
  const ObjectRef b = MakeSlice(RectAt(100, 0, 140, 40));
  GetSliceRecord(a, true)->SetSliceName("photo");
  Select({a, b});
  const uint32_t numberA = GetSliceRecord(a, true)->sliceNumber();
  const uint32_t numberB = GetSliceRecord(b, true)->sliceNumber();
  ui().status().SetCursor(0);
  host::Mouse& mouse = ui().mouse();
  mouse.Press(At(20, 20));
  mouse.MoveTo(At(20, 120));
  mouse.MoveTo(At(20, 150), kModifierAlt);
  mouse.MoveTo(At(20, 170));
  mouse.MoveTo(At(20, 200), kModifierAlt);
  mouse.Release(At(20, 200), kModifierAlt);
  mouse.Play();
  const std::vector<int32_t>& cursors = ui().status().cursors();
  std::vector<int32_t> drag;
  for (int32_t c : cursors) {
    if (c == kMovingCursor || c == kCopyingCursor) drag.push_back(c);
  }
  EXPECT_EQ(drag, (std::vector<int32_t>{667, 3000, 667, 3000}));
  EXPECT_EQ(ui().status().cursor(), kSelectorCursor);

  const std::vector<ObjectRef> all = Slices();
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(Bounds(a), RectAt(0, 0, 40, 40));
  EXPECT_EQ(Bounds(all[2]), RectAt(0, 180, 40, 220));
  EXPECT_EQ(Bounds(all[3]), RectAt(100, 180, 140, 220));
  EXPECT_EQ(Flags(all), (std::vector<bool>{false, false, true, true}));
  EXPECT_STREQ(GetSliceRecord(all[2], true)->sliceName(), "photo");
  for (ObjectRef copy : {all[2], all[3]}) {
    const uint32_t number = GetSliceRecord(copy, true)->sliceNumber();
    EXPECT_NE(number, numberA);
    EXPECT_NE(number, numberB);
  }
  EXPECT_EQ(undo().UndoText(), "Undo: Copy Slices");
}

TEST_F(SelectorTest, AHandleOfTheOneSelectedSliceResizesAlongItsAxis) {
  const ObjectRef slice = MakeSlice(RectAt(100, 100, 200, 150));
  const ObjectRef other = MakeSlice(RectAt(300, 100, 350, 150));
  Select({slice});
  // The cursor over the middle-right handle, then the drag.
  ui().mouse().MoveUp(At(200, 125));
  ToolMouseEvent over{};
  over.point = At(200, 125);
  ui().SendToolEvent(TM_TOOL_SET_CURSOR, &over);
  EXPECT_EQ(ui().status().cursor(), 5034);
  EXPECT_EQ(ui().status().field(1), "Resize the Selected Slice");
  Drag({{200, 125}, {220, 140}, {240, 170}});
  EXPECT_EQ(Bounds(slice), RectAt(100, 100, 240, 150));
  EXPECT_EQ(undo().UndoText(), "Undo: Resize Slice");
  Drag({{170, 100}, {160, 90}, {150, 60}});  // top-centre
  EXPECT_EQ(Bounds(slice), RectAt(100, 60, 240, 150));

  // Two selected: the same point offers no resizing.
  Select({slice, other});
  ui().SendToolEvent(TM_TOOL_SET_CURSOR, &over);
  EXPECT_NE(ui().status().field(1), "Resize the Selected Slice");
  over.point = At(240, 105);
  ui().SendToolEvent(TM_TOOL_SET_CURSOR, &over);
  EXPECT_EQ(ui().status().cursor(), kSelectorCursor);
  EXPECT_EQ(ui().status().field(1), "Drag to Move All Selected Slices");
}

TEST_F(SelectorTest, TheTextsTellWhatAPressWouldDo) {
  const ObjectRef a = MakeSlice(RectAt(0, 0, 50, 50));
  const ObjectRef b = MakeSlice(RectAt(100, 0, 150, 50));
  GetSliceRecord(b, true)->SetSliceName("logo");
  struct Case {
    bool selectA;
    double h;
    uint16_t modifiers;
    const char* text;
    const char* name;
  };
  const Case cases[] = {
      {false, 125, 0, "Click the Slice to Select it", "logo"},
      {false, 125, kEventCopyKey, "Drag to Copy the Selected Slice", "logo"},
      {false, 300, 0, "Specify an Area to Select Slices", ""},
      {true, 25, 0, "Drag to Move the Selected Slice", ""},
      {true, 25, kEventCopyKey, "Drag to Copy the Selected Slice", ""},
      {true, 25, kEventAddKey, "Click to Remove from the Selection", ""},
      {true, 125, kEventAddKey, "Click to Add to the Selection", "logo"},
      {true, 300, 0, "Click to Cancel Selection", ""},
      {true, 300, kEventAddKey, "Specify an Area to Add Slices to the Selection", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GetSliceRecord(a, true)->bytes[kFieldSelected] = c.selectA ? 1 : 0;
    Resync();
    ToolMouseEvent over{};
    over.point = At(c.h, 30);
    over.modifiers = c.modifiers;
    ui().SendToolEvent(TM_TOOL_SET_CURSOR, &over);
    EXPECT_EQ(ui().status().field(1), c.text);
    if (c.name[0] != '\0') {
      EXPECT_EQ(ui().status().field(2), c.name);
    }
  }
}

TEST_F(SelectorTest, ACopyThatFailsPartWayIsTakenBackWithOneAlert) {
  const std::vector<ObjectRef> slices = {MakeSlice(RectAt(0, 0, 40, 40)), MakeSlice(RectAt(100, 0, 140, 40)),
                                         MakeSlice(RectAt(200, 0, 240, 40))};
  // The third slice shrank under the size a new slice may have, so its copy is refused.
  FixedRect thin = Bounds(slices[2]);
  thin.right = thin.left + F(2);
  ASSERT_EQ(host_.host().services().object->SetObjectRect(slices[2], &thin), 0);
  Select({slices[0], slices[1], slices[2]});
  undo().Clear();
  const size_t alertsBefore = alerts().shown().size();
  MemBlock list = MakeSliceList(slices);
  EXPECT_EQ(CopySlices(list, F(0), F(100)), 0);
  EXPECT_EQ(Slices(), slices);
  EXPECT_EQ(Flags(slices), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(undo().UndoStepCount(), 0u);
  EXPECT_EQ(alerts().shown().size(), alertsBefore + 1);

  // A move whose last slice cannot be moved leaves the others where they were.
  const ObjectRef gone = procs().NewObject();
  MemBlock withGone = MakeSliceList({gone, slices[0], slices[1]});
  EXPECT_EQ(MoveSlices(withGone, F(10), F(0)), 0);
  EXPECT_EQ(Bounds(slices[0]), RectAt(0, 0, 40, 40));
  EXPECT_EQ(Bounds(slices[1]), RectAt(100, 0, 140, 40));
  EXPECT_EQ(undo().UndoStepCount(), 0u);
  EXPECT_EQ(alerts().shown().size(), alertsBefore + 2);
  procs().FreeMemBlock(list);
  procs().FreeMemBlock(withGone);
}

TEST_F(SelectorTest, KeysNudgeDeleteAndSelectAll) {
  const ObjectRef a = MakeSlice(RectAt(100, 100, 140, 140));
  const ObjectRef b = MakeSlice(RectAt(300, 200, 340, 240));
  const auto press = [&](int16_t key, uint16_t command, uint16_t modifiers = 0) {
    ToolKeyRecord record{int16_t(modifiers), key, 0, command};
    return ui().SendHookEvent(TM_HOOK_KEY_DOWN, &record);
  };
  press('a', 0, kEventCommandKey);
  EXPECT_EQ(Flags({a, b}), (std::vector<bool>{true, true}));
  GetSliceRecord(b, true)->bytes[kFieldSelected] = 0;
  Resync();
  struct Case {
    uint16_t command, modifiers;
    FixedRect after;
  };
  const Case cases[] = {
      {2309, 0, RectAt(101, 100, 141, 140)},
      {2308, 0, RectAt(101, 99, 141, 139)},
      {2307, kEventCopyKey, RectAt(91, 99, 131, 139)},
      {2310, kEventCopyKey, RectAt(91, 109, 131, 149)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(press(0, c.command, c.modifiers), 1);
    EXPECT_EQ(Bounds(a), c.after) << c.command;
  }
  EXPECT_EQ(undo().UndoText(), "Undo: Move Slice");
  // Right against the other slice a one-point step snaps back: it goes four.
  MemBlock list = MakeSliceList({a});
  ASSERT_EQ(MoveSlices(list, At(300, 0).h - Bounds(a).right, 0), 1);
  procs().FreeMemBlock(list);
  GetSliceRecord(a, true)->bytes[kFieldSelected] = 1;
  Resync();
  press(0, 2307);
  EXPECT_EQ(Bounds(a), RectAt(256, 109, 296, 149));
  EXPECT_EQ(press(0, 2306), 1);
  EXPECT_EQ(Slices(), std::vector<ObjectRef>{b});
  EXPECT_EQ(press(0, 2311), 0) << "other keys are not the Selector's";
}

TEST_F(SelectorTest, TheAddKeyNudgesPastTheGridAndTheGuidesAndLeavesThemOn) {
  const PageRef page = pages().GetCurrentPage();
  const ObjectRef a = MakeSlice(RectAt(100, 100, 140, 140));
  GetSliceRecord(a, true)->bytes[kFieldSelected] = 1;
  Resync();
  const auto nudgeRight = [&](uint16_t modifiers) {
    ToolKeyRecord record{int16_t(modifiers), 0, 0, 2309};
    return ui().SendHookEvent(TM_HOOK_KEY_DOWN, &record);
  };
  const auto on = [&](int32_t (*GuideService::*get)(PageRef, int32_t*)) {
    int32_t value = -1;
    (guides().*get)(page, &value);
    return value;
  };
  // A 10-point grid takes back one point and four alike: the slice stays.
  ObjectRef store = 0;
  ASSERT_EQ(guides().CreatePageGrid(page, 0, 0, &store), 0);
  guides().SetGridSpacingH(page, F(10));
  guides().SetGridSpacingV(page, F(10));
  guides().SetGridDivisionsH(page, 1);
  guides().SetGridDivisionsV(page, 1);
  guides().SetGridSnap(page, 1);
  guides().SetGridActive(page, 1);
  nudgeRight(0);
  EXPECT_EQ(Bounds(a), RectAt(100, 100, 140, 140));
  nudgeRight(kEventAddKey);
  EXPECT_EQ(Bounds(a), RectAt(101, 100, 141, 140));
  EXPECT_EQ(on(&GuideService::GetGridActive), 1);
  guides().SetGridActive(page, 0);
  // A guide two points on pulls the moved edge onto it.
  ASSERT_EQ(guides().CreatePageGuides(page, 0, &store), 0);
  int32_t index = 0;
  ASSERT_EQ(guides().AddGuide(page, kGuideVertical, At(103, 0).h, &index), 0);
  ASSERT_EQ(guides().SetGuidesActive(page, 1), 0);
  nudgeRight(kEventAddKey);
  EXPECT_EQ(Bounds(a), RectAt(102, 100, 142, 140));
  EXPECT_EQ(on(&GuideService::GetGuidesActive), 1);
  nudgeRight(0);
  EXPECT_EQ(Bounds(a), RectAt(103, 100, 143, 140)) << "an edge already on the guide stays";
  MemBlock list = MakeSliceList({a});
  ASSERT_EQ(MoveSlices(list, -F(3), 0), 1);
  procs().FreeMemBlock(list);
  nudgeRight(0);
  EXPECT_EQ(Bounds(a), RectAt(103, 100, 143, 140)) << "one point on, the guide two further takes it";
}

// The view zoomed: the host asks for the selection marks again, and only the
// selected slices' eight handles are drawn again; nothing is deselected.
TEST_F(SelectorTest, AChangedViewDrawsTheSelectedSlicesHandlesAgain) {
  const std::vector<ObjectRef> slices = {MakeSlice(RectAt(0, 0, 50, 50)), MakeSlice(RectAt(100, 0, 150, 50)),
                                         MakeSlice(RectAt(200, 0, 250, 50))};
  Select({slices[0], slices[2]});
  std::vector<FixedPoint>& handles = host_.host().documents().invalidatedHandles();
  handles.clear();
  ASSERT_EQ(host_.host().ui().ShowView(2, 10, 10), "");
  EXPECT_EQ(handles.size(), 16u);
  EXPECT_EQ(Flags(slices), (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace lm::webcutter::testing
