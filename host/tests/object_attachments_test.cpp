// Plug-in objects edited like the host's own: attachments and their events
// through moves, copies, groups, deletions and transformations (each undone
// and redone), hit tests at window points through the owner, a handle drag
// under the scripted mouse, protected layers, and what is left once the
// owner quits.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/object_commands.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "host/ui_play.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "object_probe_messages.h"
#include "sdk/object_transformed.h"
#include "sdk/procs/attachments_types.h"
#include "sdk/sdk.h"
#include "sdk/services/attachment_mask_suite.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/text_records.h"

namespace {

using lm::FixedPoint;
using lm::FixedRect;
using lm::ObjectRef;
using objectprobe::Heard;

constexpr lm::Fixed ObjectAttachmentsF(int v) { return v << 16; }

class ObjectAttachmentsTest : public ::testing::Test {
 protected:
  ObjectAttachmentsTest() {
    modules.Start({"objectprobe"});
    probe = modules.tools().Find(objectprobe::kCode);
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    docs().FindPage(pages().GetCurrentPage())->rect = {0, 0, ObjectAttachmentsF(100), ObjectAttachmentsF(100)};
    objectprobe::SetUp request{};
    request.frames[0] = {ObjectAttachmentsF(10), ObjectAttachmentsF(10), ObjectAttachmentsF(30),
                         ObjectAttachmentsF(30)};
    request.frames[1] = {ObjectAttachmentsF(40), ObjectAttachmentsF(40), ObjectAttachmentsF(60),
                         ObjectAttachmentsF(70)};
    modules.Send(probe, objectprobe::kSetUp, &request);
    layer = request.layer;
    first = request.objects[0];
    second = request.objects[1];
    attachment = request.attachment;
    TakeLog();
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::PageService& pages() { return *host().services().page; }
  lm::host::Documents& docs() { return host().documents(); }

  std::vector<Heard> TakeLog() {
    std::vector<Heard> log;
    modules.Send(probe, objectprobe::kTakeLog, &log);
    return log;
  }
  // Only the attachment events, as "code object value" lines.
  std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const Heard& heard : TakeLog()) {
      if (!lm::IsAttachmentEvent(heard.code)) continue;
      EXPECT_EQ(heard.target, attachment);
      out.push_back(Name(heard.code) + " " + Who(heard.object) + " " + std::to_string(heard.value));
    }
    return out;
  }
  std::string Who(ObjectRef object) const {
    if (object == first) return "first";
    if (object == second) return "second";
    if (object == lm::kSelectionObject) return "selection";
    return object == group ? "group" : std::to_string(object);
  }
  static std::string Name(uint32_t code) {
    switch (code) {
      case lm::TM_ATTACHMENT_MOVE_BEGIN: return "move-begin";
      case lm::TM_ATTACHMENT_MOVE_STEP: return "move-step";
      case lm::TM_ATTACHMENT_MOVE_END: return "move-end";
      case lm::TM_ATTACHMENT_COPIED: return "copied";
      case lm::TM_ATTACHMENT_RESHAPE_BEGIN: return "reshape-begin";
      case lm::TM_ATTACHMENT_RESHAPE_STEP: return "reshape-step";
      case lm::TM_ATTACHMENT_RESHAPE_END: return "reshape-end";
      case lm::TM_ATTACHMENT_SETTLED: return "settled";
      case lm::TM_ATTACHMENT_GROUPED: return "grouped";
      case lm::TM_ATTACHMENT_DELETED: return "deleted";
      case lm::TM_ATTACHMENT_TRANSFORMED: return "transformed";
      case lm::TM_ATTACHMENT_EDIT_BEGIN: return "edit-begin";
      case lm::TM_ATTACHMENT_EDIT_END: return "edit-end";
      case lm::TM_ATTACHMENT_SELECTED: return "selected";
      default: return std::to_string(code);
    }
  }

  FixedRect Frame(ObjectRef object) {
    FixedRect frame{};
    EXPECT_EQ(procs().GetObjectFrame(object, &frame), 0);
    return frame;
  }
  lm::WindowPoint Window(lm::Fixed v, lm::Fixed h) {
    const FixedPoint point{v, h};
    lm::WindowPoint window{};
    procs().DocToWindowPoint(&point, &window);
    return window;
  }
  // What undo and redo must bring back: every frame and every layer's objects.
  std::string State() {
    std::string out;
    const lm::host::Page& page = *docs().FindPage(pages().GetCurrentPage());
    for (lm::LayerRef ref : page.layers) {
      for (ObjectRef object : docs().FindLayer(ref)->objects) {
        const FixedRect f = docs().FindObject(object)->header.frame;
        out += std::to_string(object) + ":" + std::to_string(f.top) + "," + std::to_string(f.left) + "," +
               std::to_string(f.bottom) + "," + std::to_string(f.right) + "/" +
               std::to_string(docs().FindObject(object)->members.size()) + " ";
      }
      out += "| ";
    }
    return out;
  }

  lm::testing::ModuleHost modules;
  int16_t probe = -1;
  lm::LayerRef layer = -1;
  ObjectRef first = -1, second = -1, group = -1;
  int32_t attachment = -1;
};

TEST_F(ObjectAttachmentsTest, TheProbeTiesTwoObjectsOnItsProtectedLayer) {
  ASSERT_NE(attachment, -1);
  EXPECT_EQ(pages().IsLayerProtected(layer), 1);
  EXPECT_EQ(procs().CountAttachmentMembers(attachment), 2);
  EXPECT_EQ(procs().IsAttachmentMember(second, attachment), 1);
  EXPECT_EQ(procs().FindRelatedObject(first, objectprobe::kCode, 0), attachment);
  EXPECT_EQ(procs().FindRelatedObject(first, objectprobe::kCode, 1), -1);
  const lm::AttachmentRecord* record = procs().GetAttachmentRecord(attachment);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->owner, objectprobe::kCode);
  EXPECT_EQ(record->memberCount, 2);
  EXPECT_EQ(record->dataSize, 8u);
  EXPECT_EQ(record->members[1], second);
}

// Membership answers the same after each change, with look-ups between the
// changes (the members are looked up through a sorted copy).
TEST_F(ObjectAttachmentsTest, MembershipFollowsEveryChangeOfTheMembers) {
  const auto members = [&](int32_t of) {
    return std::vector<int32_t>{procs().IsAttachmentMember(first, of), procs().IsAttachmentMember(second, of),
                                procs().CountAttachmentMembers(of)};
  };
  EXPECT_EQ(members(attachment), (std::vector<int32_t>{1, 1, 2}));
  EXPECT_EQ(procs().RemoveAttachmentMembers(attachment, 1, &first), 1);
  EXPECT_EQ(members(attachment), (std::vector<int32_t>{0, 1, 1}));
  EXPECT_EQ(procs().RemoveAttachmentMembers(attachment, 1, &first), 0);
  EXPECT_EQ(procs().AddAttachmentMembers(attachment, 1, &first), 1);
  EXPECT_EQ(procs().AddAttachmentMembers(attachment, 1, &first), 1);
  EXPECT_EQ(members(attachment), (std::vector<int32_t>{1, 1, 2}));
  // An attachment that is a member of another leaves it when disposed of.
  const ObjectRef pair[2] = {first, second};
  const int32_t inner = procs().NewAttachment(2, pair, objectprobe::kCode, 0, nullptr, 0);
  ASSERT_NE(inner, -1);
  ASSERT_EQ(procs().AddAttachmentMembers(attachment, 1, &inner), 1);
  EXPECT_EQ(procs().IsAttachmentMember(inner, attachment), 1);
  procs().DisposeAttachment(inner);
  EXPECT_EQ(procs().IsAttachmentMember(inner, attachment), 0);
  EXPECT_EQ(members(attachment), (std::vector<int32_t>{1, 1, 2}));
}

// An owner narrows what its attachment hears: a move is then heard only by
// the events left in its mask; a mask of another class is refused.
TEST_F(ObjectAttachmentsTest, AChangedMaskDecidesWhichEventsTheOwnerHears) {
  void* table = nullptr;
  ASSERT_EQ(host().broker().Acquire(lm::kAttachmentMaskSuiteName, lm::kAttachmentMaskSuiteVersion, &table), 0);
  const auto& masks = *static_cast<lm::AttachmentMaskSuite*>(table);
  const uint32_t before = procs().GetAttachmentRecord(attachment)->eventMask;
  EXPECT_EQ(masks.SetEventMask(attachment, 0x07000080), -1);
  EXPECT_EQ(masks.SetEventMask(attachment + 1000, lm::TM_ATTACHMENT_SETTLED), -1);
  EXPECT_EQ(procs().GetAttachmentRecord(attachment)->eventMask, before);
  ASSERT_EQ(masks.SetEventMask(attachment, lm::TM_ATTACHMENT_SETTLED), 0);
  EXPECT_EQ(procs().GetAttachmentRecord(attachment)->eventMask, lm::TM_ATTACHMENT_SETTLED);
  TakeLog();
  ASSERT_EQ(procs().OffsetObject(first, ObjectAttachmentsF(5), ObjectAttachmentsF(2)), 0);
  EXPECT_EQ(Events(), (std::vector<std::string>{"settled first 0"}));
  host().broker().Release(lm::kAttachmentMaskSuiteName, lm::kAttachmentMaskSuiteVersion);
}

// One table: the operation, the events the owner hears in order, and that
// undo brings back what was and redo what the operation made.
TEST_F(ObjectAttachmentsTest, EachOperationIsHeardInOrderAndUndoneAndRedone) {
  lm::ObjectService& objects = *host().services().object;
  modules.Send(probe, objectprobe::kFollowMoves, nullptr, 1);
  struct Row {
    const char* name;
    std::function<int32_t()> run;
    std::vector<std::string> events;
  };
  const std::vector<Row> rows = {
      {"move",
       [&] { return procs().OffsetObject(first, ObjectAttachmentsF(5), ObjectAttachmentsF(2)); },
       {"move-begin first 0", "move-end first 0", "settled first 0"}},
      {"scale",
       [&] {
         const FixedPoint origin{ObjectAttachmentsF(10), ObjectAttachmentsF(10)};
         return procs().ScaleObject(first, ObjectAttachmentsF(2), ObjectAttachmentsF(1), &origin);
       },
       {"transformed first " + std::to_string(lm::kTransformScale), "settled first 0"}},
      {"copy by an alt-drag",
       [&] {
         docs().SelectOnly(second);
         TakeLog();
         host()
             .ui()
             .mouse()
             .Drag({ObjectAttachmentsF(50), ObjectAttachmentsF(55)}, {ObjectAttachmentsF(50), ObjectAttachmentsF(85)},
                   2, lm::kModifierAlt)
             .Play();
         return docs().current()->selection.size() == 1 && docs().current()->selection[0] != second ? 0 : -1;
       },
       // Two moves and the release, each a step.
       {"move-begin selection 0", "move-step selection 0", "move-step selection 0", "move-step selection 0",
        "move-end selection 0", "settled selection 0", "copied second 1"}},
      {"group",
       [&] {
         group = procs().NewObject();
         EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectGroup, group), 0);
         const lm::ObjectPosition top{layer, 0, 0};
         EXPECT_EQ(pages().InsertObjectAt(&top, group), 0);
         TakeLog();
         return procs().SetLinkedObject(first, group, lm::kFieldGroup);
       },
       {"grouped group 1"}},
      {"delete", [&] { return objects.DeleteObject(second); }, {"deleted second 1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string before = State();
    const size_t steps = host().undo().UndoStepCount();
    ASSERT_EQ(row.run(), 0);
    EXPECT_EQ(Events(), row.events);
    const std::string after = State();
    EXPECT_NE(after, before);
    if (std::string(row.name) == "move") {
      // The probe moved the other member as far: one step with the move.
      EXPECT_EQ(Frame(second).left, ObjectAttachmentsF(45));
    }
    ASSERT_GT(host().undo().UndoStepCount(), steps);
    // A group row made its group in a step of its own first.
    while (host().undo().UndoStepCount() > steps + 1) ASSERT_EQ(host().undo().UndoStep(), 0);
    const std::string made = State();
    ASSERT_EQ(host().undo().UndoStep(), 0);
    EXPECT_EQ(State(), before);
    ASSERT_EQ(host().undo().RedoStep(), 0);
    EXPECT_EQ(State(), made);
    while (host().undo().CanRedo()) ASSERT_EQ(host().undo().RedoStep(), 0);
    EXPECT_EQ(State(), after);
    EXPECT_TRUE(Events().empty()) << "undo and redo are not heard as operations";
  }
}

// Arrange > Group is heard once, with every member already inside; a
// deleted member the owner keeps stays, and an attachment losing all its
// members at once is told so.
TEST_F(ObjectAttachmentsTest, TheMenuCommandsGroupOnceAndDeleteWhatTheOwnerLets) {
  const std::string before = State();
  docs().SelectOnly(first);
  docs().Select(second);
  TakeLog();
  ASSERT_EQ(lm::host::GroupSelection(), 0);
  ASSERT_EQ(docs().current()->selection.size(), 1u);
  group = docs().current()->selection[0];
  EXPECT_EQ(docs().FindObject(group)->members, (std::vector<ObjectRef>{first, second}));
  EXPECT_EQ(Events(), (std::vector<std::string>{"grouped group 1", "selected group 0"}));
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(State(), before);
  TakeLog();

  modules.Send(probe, objectprobe::kKeepDeleted, nullptr, 1);
  docs().SelectOnly(second);
  TakeLog();
  ASSERT_EQ(lm::host::ClearSelection(), 0);
  std::vector<Heard> log = TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].code, lm::TM_ATTACHMENT_DELETED);
  EXPECT_EQ(log[0].object, second);
  EXPECT_EQ(log[0].count, 0) << "the first member stays";
  ASSERT_NE(docs().FindObject(second), nullptr) << "the owner kept it";
  EXPECT_EQ(State(), before);

  modules.Send(probe, objectprobe::kKeepDeleted, nullptr, 0);
  docs().SelectOnly(first);
  docs().Select(second);
  TakeLog();
  ASSERT_EQ(lm::host::ClearSelection(), 0);
  log = TakeLog();
  std::erase_if(log, [](const Heard& heard) { return heard.code != lm::TM_ATTACHMENT_DELETED; });
  ASSERT_EQ(log.size(), 2u);
  for (const Heard& heard : log) EXPECT_EQ(heard.count, 1) << "both members go";
  EXPECT_EQ(docs().FindObject(first), nullptr);
  EXPECT_EQ(docs().FindObject(second), nullptr);
}

TEST_F(ObjectAttachmentsTest, HitTestsAtWindowPointsAskTheOwner) {
  // The centre of the first object's ellipse hits it; a corner of its frame,
  // inside the bounds but outside the ellipse, does not.
  EXPECT_EQ(procs().ObjectAtWindowPoint(Window(ObjectAttachmentsF(20), ObjectAttachmentsF(20))), first);
  EXPECT_EQ(procs().ObjectAtWindowPoint(Window(ObjectAttachmentsF(11), ObjectAttachmentsF(11))), -1);
  EXPECT_EQ(procs().IsObjectAtWindowPoint(Window(ObjectAttachmentsF(50), ObjectAttachmentsF(55)), second), 1);
  EXPECT_EQ(procs().IsObjectAtWindowPoint(Window(ObjectAttachmentsF(50), ObjectAttachmentsF(55)), first), 0);
  std::vector<uint32_t> codes;
  for (const Heard& heard : TakeLog()) codes.push_back(heard.code);
  // The owner is asked only about points inside its object's bounds.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), lm::TM_OBJECT_HIT_TEST), 3);
  EXPECT_EQ(procs().ObjectAtWindowPoint(Window(ObjectAttachmentsF(90), ObjectAttachmentsF(90))), -1);

  EXPECT_EQ(procs().IsPointOnHandle({10, 10}, {13, 7}), 1);
  EXPECT_EQ(procs().IsPointOnHandle({10, 10}, {14, 10}), 0);
}

// The second object's frame runs 40..60 down and 40..70 across: each of its
// eight handles answers at its place and within three pixels of it, and a
// point between two handles answers none.
TEST_F(ObjectAttachmentsTest, FrameHandlesAnswerAtTheirPlacesAndNowhereElse) {
  struct Case {
    double v, h;
    int16_t handle;
  } cases[] = {{40, 40, 0},  {40, 70, 1},  {60, 70, 2}, {60, 40, 3},  {40, 55, 10}, {50, 70, 11},
               {60, 55, 12}, {50, 40, 13}, {42, 72, 1}, {40, 47, -1}, {50, 55, -1}, {36, 40, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(procs().FrameHandleAt(second, Window(lm::DoubleToFixed(c.v), lm::DoubleToFixed(c.h))), c.handle)
        << c.v << ", " << c.h;
  }
  EXPECT_EQ(procs().FrameHandleAt(-5, Window(ObjectAttachmentsF(40), ObjectAttachmentsF(40))), -1);
}

// A tool editing a frame itself: the frame's corner handles, the edges it
// shows while dragging, and the selection taken away quietly and given back.
TEST_F(ObjectAttachmentsTest, AFrameEditedByAToolHasCornerHandlesAndLeavesTheSelectionQuietly) {
  const FixedRect frame{ObjectAttachmentsF(10), ObjectAttachmentsF(20), ObjectAttachmentsF(50), ObjectAttachmentsF(80)};
  lm::FrameHandleBlock* handles = procs().NewFrameHandles(&frame);
  ASSERT_NE(handles, nullptr);
  EXPECT_EQ(handles->pointCount, 4);
  const FixedPoint tl{frame.top, frame.left}, tr{frame.top, frame.right}, br{frame.bottom, frame.right},
      bl{frame.bottom, frame.left};
  const std::vector<FixedPoint> corners(handles->points, handles->points + 5);
  EXPECT_EQ(corners, (std::vector<FixedPoint>{tl, tr, br, bl, tl}));
  procs().FreeMemBlock(handles);
  EXPECT_EQ(procs().NewFrameHandles(nullptr), nullptr);

  procs().DragOutline(&tl, &tr);
  ASSERT_EQ(docs().draggedEdges().size(), 1u);
  EXPECT_EQ(docs().draggedEdges()[0], std::make_pair(tl, tr));

  ASSERT_EQ(procs().SelectOnly(first), lm::kResultOk);
  procs().DeselectForEdit(first);
  EXPECT_TRUE(docs().current()->selection.empty());
  ASSERT_EQ(procs().SelectOnly(first), lm::kResultOk);
  EXPECT_EQ(docs().current()->selection, std::vector<ObjectRef>{first});
  docs().invalidatedRects().clear();
  procs().RefreshSelectionDisplay();
  ASSERT_EQ(docs().invalidatedRects().size(), 1u);
  EXPECT_EQ(docs().invalidatedRects()[0], docs().FindObject(first)->header.bounds);
}

// The pointer over a plug-in object: its owner sets the cursor, may take a
// click on its mark, adds to the object's menu and runs its command, and
// hears a text style applied to it.
TEST_F(ObjectAttachmentsTest, TheOwnerAnswersForItsObjectUnderThePointer) {
  auto codes = [this] {
    std::vector<uint32_t> out;
    for (const Heard& heard : TakeLog()) {
      if (heard.code != lm::TM_OBJECT_HIT_TEST) out.push_back(heard.code);
    }
    return out;
  };
  host().ui().mouse().MoveTo({ObjectAttachmentsF(20), ObjectAttachmentsF(20)}).Play();
  EXPECT_EQ(codes(), std::vector<uint32_t>{lm::TM_OBJECT_SET_CURSOR});

  modules.Send(probe, objectprobe::kTakeClicks, nullptr, 1);
  host().ui().mouse().Click({ObjectAttachmentsF(20), ObjectAttachmentsF(20)}).Play();
  EXPECT_EQ(codes(), std::vector<uint32_t>{lm::TM_OBJECT_CLICK_MARK});
  EXPECT_TRUE(docs().current()->selection.empty()) << "the owner took the click";
  modules.Send(probe, objectprobe::kTakeClicks, nullptr, 0);
  host().ui().mouse().Click({ObjectAttachmentsF(20), ObjectAttachmentsF(20)}).Play();
  EXPECT_EQ(docs().current()->selection, std::vector<ObjectRef>{first});
  TakeLog();

  lm::MenuHandle menu = docs().ObjectMenu(first);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(procs().CountMenuItems(menu), 1);
  EXPECT_TRUE(docs().ChooseObjectMenuItem(first, menu, 1));
  procs().DisposeMenu(menu);
  const std::vector<Heard> log = TakeLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].code, lm::TM_OBJECT_MENU);
  EXPECT_EQ(log[1].code, lm::TM_OBJECT_COMMAND);
  EXPECT_EQ(log[1].value, objectprobe::kMenuCommand);

  // The Object menu of the menu bar offers the selected object's own items.
  docs().SelectOnly(first);
  EXPECT_EQ(host().ui().ChooseObjectMenuItem("Probe Command"), "");
  const std::vector<Heard> chosen = TakeLog();
  ASSERT_GE(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].code, lm::TM_OBJECT_MENU);
  EXPECT_EQ(chosen.back().code, lm::TM_OBJECT_COMMAND);
  lm::MenuHandle marked = procs().NewMenuItem("Marked", 0, 0);
  procs().SetMenuItemMark(marked, 1);
  EXPECT_TRUE(marked->checked);
  procs().SetMenuItemMark(marked, 0);
  EXPECT_FALSE(marked->checked);
  procs().DisposeMenu(marked);

  ASSERT_EQ(procs().ApplyPendingTextStyle(first, lm::kApplyPendingStyle), 0);
  const std::vector<Heard> styled = TakeLog();
  ASSERT_EQ(styled.size(), 1u);
  EXPECT_EQ(styled[0].code, lm::TM_APPLY_TEXT_STYLE);
  EXPECT_EQ(styled[0].value, lm::kApplyPendingStyle);
}

// A played drag of the selection (no tool chosen) is one move that the
// attachment hears begin, at every step the pointer moved, and end; the
// objects move once, by the whole distance, as one undo step.
TEST_F(ObjectAttachmentsTest, APlayedDragOfTheSelectionIsHeardStepByStepAndMovesOnce) {
  const auto play = [&](const char* script) {
    lm::host::PlayScript(host(), lm::host::ParsePlayScript(nlohmann::json::parse(script)));
  };
  const size_t steps = host().undo().UndoStepCount();
  const std::string before = State();
  play(R"([{"press": [20, 20]}, {"move": [25, 20]}, {"move": [25, 20]}, {"move": [30, 24]},
           {"release": [32, 24]}])");
  std::vector<std::string> heard;
  for (const Heard& h : TakeLog()) {
    if (lm::IsAttachmentEvent(h.code)) heard.push_back(Name(h.code) + " " + Who(h.object));
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"selected first", "move-begin selection", "move-step selection",
                                             "move-step selection", "move-step selection", "move-end selection",
                                             "settled selection"}));
  const FixedRect moved = Frame(first);
  EXPECT_EQ(moved.left, ObjectAttachmentsF(22));
  EXPECT_EQ(moved.top, ObjectAttachmentsF(14));
  EXPECT_EQ(host().undo().UndoStepCount(), steps + 1);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(State(), before);
}

// A played transform step turns, scales or mirrors the selection about the
// centre of its bounds, heard as the transformation it is, one undo step
// each; a step the host cannot read is refused with its form.
TEST_F(ObjectAttachmentsTest, APlayedTransformTurnsScalesOrFlipsTheSelectionAboutItsCentre) {
  // second selected, and with `both` first as well.
  const auto play = [&](const std::string& transform, bool both = false) {
    const std::string also = both ? R"({"press": [20, 20], "modifiers": ["shift"]}, {"release": [20, 20]}, )" : "";
    const std::string script =
        R"([{"press": [55, 50]}, {"release": [55, 50]}, )" + also + R"({"transform": )" + transform + "}]";
    lm::host::PlayScript(host(), lm::host::ParsePlayScript(nlohmann::json::parse(script)));
  };
  const auto F = ObjectAttachmentsF;
  struct Row {
    std::string transform;
    FixedRect bounds;  // second's, from (40, 40, 60, 70)
    int32_t kind;
    bool both = false;
  };
  const std::vector<Row> rows = {
      {R"({"rotate": 90})", {F(35), F(45), F(65), F(65)}, lm::kTransformRotate},
      {R"({"scale": [2, 1]})", {F(40), F(25), F(60), F(85)}, lm::kTransformScale},
      {R"({"flip": "vertical"})", {F(40), F(40), F(60), F(70)}, lm::kTransformScale},
      // About the centre of both, (35, 40): second goes to where first's left was.
      {R"({"flip": "horizontal"})", {F(40), F(10), F(60), F(40)}, lm::kTransformScale, true},
  };
  for (const Row& row : rows) {
    const std::string before = State();
    const size_t steps = host().undo().UndoStepCount();
    TakeLog();
    play(row.transform, row.both);
    FixedRect bounds{};
    ASSERT_EQ(procs().GetObjectBounds(second, &bounds), 0);
    EXPECT_NEAR(bounds.top, row.bounds.top, 2) << row.transform;
    EXPECT_NEAR(bounds.left, row.bounds.left, 2) << row.transform;
    EXPECT_NEAR(bounds.bottom, row.bounds.bottom, 2) << row.transform;
    EXPECT_NEAR(bounds.right, row.bounds.right, 2) << row.transform;
    std::vector<std::string> heard;
    std::vector<ObjectRef> told;
    for (const Heard& h : TakeLog()) {
      if (lm::IsAttachmentEvent(h.code) && h.code != lm::TM_ATTACHMENT_SELECTED)
        heard.push_back(Name(h.code) + " " + Who(h.object) + " " + std::to_string(h.value));
      if (h.code == lm::TM_OBJECT_TRANSFORMED) told.push_back(h.target);
    }
    EXPECT_EQ(heard,
              (std::vector<std::string>{"transformed selection " + std::to_string(row.kind), "settled selection 0"}))
        << row.transform;
    // The owner hears of each selected object once, after it was changed.
    const std::vector<ObjectRef> selected =
        row.both ? std::vector<ObjectRef>{second, first} : std::vector<ObjectRef>{second};
    EXPECT_EQ(told, selected) << row.transform;
    EXPECT_EQ(host().undo().UndoStepCount(), steps + 1) << row.transform;
    ASSERT_EQ(host().undo().UndoStep(), 0);
    EXPECT_EQ(State(), before) << row.transform;
  }
  // A move is heard through the attachments alone.
  TakeLog();
  play(R"({"move": [1, 0]})");
  for (const Heard& h : TakeLog()) EXPECT_NE(h.code, lm::TM_OBJECT_TRANSFORMED) << "a move";
  for (const char* bad : {R"({"rotate": "left"})", R"({"scale": [0, 1]})", R"({"flip": "sideways"})", "[]"}) {
    EXPECT_THROW(play(bad), lm::host::PlayScriptError) << bad;
  }
}

TEST_F(ObjectAttachmentsTest, AHandleDragGoesToTheOwnerAndIsOneStep) {
  ASSERT_EQ(docs().SelectOnly(first), 0);
  std::vector<Heard> log = TakeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().code, lm::TM_OBJECT_DRAW_HANDLES);
  EXPECT_EQ(log.front().value, 1) << "the handles go on";
  const size_t invalidated = docs().invalidatedHandles().size();
  EXPECT_GE(invalidated, 1u);

  // From the bottom right corner, its handle, to (40, 50).
  const size_t steps = host().undo().UndoStepCount();
  const FixedRect before = docs().FindObject(first)->header.bounds;
  host()
      .ui()
      .mouse()
      .Drag({ObjectAttachmentsF(30), ObjectAttachmentsF(30)}, {ObjectAttachmentsF(40), ObjectAttachmentsF(50)}, 3)
      .Play();
  const FixedRect grown = Frame(first);
  EXPECT_EQ(grown.bottom, ObjectAttachmentsF(40));
  EXPECT_EQ(grown.right, ObjectAttachmentsF(50));
  std::vector<std::string> heard;
  std::vector<FixedRect> reached;
  for (const Heard& h : TakeLog()) {
    if (h.code == lm::TM_ATTACHMENT_RESHAPE_STEP) {
      reached.push_back(h.rect);
      if (reached.size() > 1) continue;  // one line for the steps
    }
    if (h.code == lm::TM_OBJECT_HANDLE_AT) heard.push_back("handle-at " + std::to_string(h.value));
    if (h.code == lm::TM_OBJECT_DRAG_HANDLE) heard.push_back("drag-handle " + std::to_string(h.value));
    if (lm::IsAttachmentEvent(h.code)) heard.push_back(Name(h.code) + " " + Who(h.object));
    if (h.code == lm::TM_OBJECT_EDITED) heard.push_back("edited " + Who(h.target));
  }
  const std::string handle = std::to_string(objectprobe::kHandle);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"handle-at " + handle, "reshape-begin first", "drag-handle " + handle,
                                      "edit-begin first", "reshape-step first", "transformed first", "settled first",
                                      "edit-end first", "edited first", "reshape-end first", "edited first"}));
  // Each step the corner pressed follows the pointer; the other sides stay.
  ASSERT_GE(reached.size(), 2u);
  for (size_t i = 0; i < reached.size(); ++i) {
    EXPECT_EQ(reached[i].top, before.top) << i;
    EXPECT_EQ(reached[i].left, before.left) << i;
    if (i > 0) {
      EXPECT_GT(reached[i].right, reached[i - 1].right) << i;
    }
  }
  EXPECT_EQ(reached.back().bottom, ObjectAttachmentsF(40));
  EXPECT_EQ(reached.back().right, ObjectAttachmentsF(50));
  EXPECT_EQ(host().undo().UndoStepCount(), steps + 1);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(Frame(first).bottom, ObjectAttachmentsF(30));
  ASSERT_EQ(host().undo().RedoStep(), 0);
  EXPECT_EQ(Frame(first).right, ObjectAttachmentsF(50));

  docs().ClearSelection();
  log = TakeLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().code, lm::TM_OBJECT_DRAW_HANDLES);
  EXPECT_EQ(log.front().value, 0) << "the handles go off";
}

TEST_F(ObjectAttachmentsTest, AnotherToolCannotEditTheProtectedLayer) {
  const int16_t other = modules.Load("paintprobe");
  ASSERT_GE(other, 0);
  lm::PageService& page = pages();
  {
    lm::host::Tools::CallerScope scope(modules.tools(), other);
    EXPECT_EQ(procs().OffsetObject(first, ObjectAttachmentsF(1), 0), -1);
    EXPECT_EQ(host().services().object->DeleteObject(second), -1);
    EXPECT_EQ(page.SetLayerInfo(layer, "Mine"), -1);
    EXPECT_EQ(page.SetLayerProtected(layer, 0), -1);
    EXPECT_EQ(page.DisposeLayer(layer), -1);
    const ObjectRef rect = procs().NewObject();
    ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, rect), 0);
    const lm::ObjectPosition top{layer, 0, 0};
    EXPECT_EQ(page.InsertObjectAt(&top, rect), -1);
    procs().DisposeObject(rect);
  }
  EXPECT_EQ(Frame(first).left, ObjectAttachmentsF(10));
  // The owner itself may, and so may the host.
  EXPECT_EQ(modules.Send(probe, objectprobe::kEditOwn, nullptr, uintptr_t(first)), 0);
  EXPECT_EQ(Frame(first).left, ObjectAttachmentsF(11));
  EXPECT_EQ(page.SetLayerInfo(layer, "Slices"), 0);
}

TEST_F(ObjectAttachmentsTest, TheToolsLayerOperationsAreUndoable) {
  lm::PageService& page = pages();
  ASSERT_EQ(page.ChangeLayerLocked(layer, 1), 0);
  EXPECT_EQ(page.GetLayerLocked(layer), 1);
  ASSERT_EQ(page.ChangeLayerPrintable(0, layer, 0), 0);
  EXPECT_EQ(page.GetLayerPrintable(0, layer), 0);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(page.GetLayerPrintable(0, layer), 1);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(page.GetLayerLocked(layer), 0);

  ObjectRef made[2];
  for (ObjectRef& object : made) {
    object = procs().NewObject();
    ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
  }
  const lm::ObjectPosition bottom{layer, 1, 0};
  ASSERT_EQ(page.InsertObjectsAt(&bottom, made, 2), 0);
  const std::vector<ObjectRef>& order = docs().FindLayer(layer)->objects;
  EXPECT_EQ(order, (std::vector<ObjectRef>{made[0], made[1], first, second}));
  EXPECT_EQ(page.InsertObjectsAt(&bottom, made, 2), -1) << "placed objects are not placed again";
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(docs().FindLayer(layer)->objects, (std::vector<ObjectRef>{first, second}));
}

TEST_F(ObjectAttachmentsTest, NothingReachesTheOwnerOnceItQuit) {
  ASSERT_EQ(docs().SelectOnly(first), 0);
  modules.tools().Quit(probe);
  EXPECT_LT(modules.tools().Find(objectprobe::kCode), 0);
  EXPECT_EQ(procs().IsAttachmentRecord(attachment), 0) << "its attachments went with it";
  // Each of these would call into the unloaded module (ASan sees it).
  EXPECT_EQ(procs().OffsetObject(first, ObjectAttachmentsF(1), ObjectAttachmentsF(1)), 0);
  EXPECT_EQ(procs().ObjectAtWindowPoint(Window(ObjectAttachmentsF(20), ObjectAttachmentsF(20))), first)
      << "the bounds answer for the owner";
  docs().ClearSelection();
  host()
      .ui()
      .mouse()
      .Drag({ObjectAttachmentsF(50), ObjectAttachmentsF(55)}, {ObjectAttachmentsF(50), ObjectAttachmentsF(65)})
      .Play();
  EXPECT_EQ(Frame(second).left, ObjectAttachmentsF(50));
  EXPECT_EQ(host().services().object->DeleteObject(second), 0);
}

}  // namespace
