// Start-up and the tools: what TM_INIT registers, the routing of every
// tool event by the creator flag, the notifications, and the dispatcher's
// answers to action playback and requests.
#include <string>

#include "host/ui_status.h"
#include "sdk/messages.h"
#include "sdk/path_records.h"
#include "sdk/services/action_service.h"
#include "sdk/services/clipboard_service.h"
#include "sdk/slice_records.h"
#include "slice_edges.h"
#include "slice_geometry.h"
#include "slice_tools.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

using ToolsTest = SlicerTest;

TEST_F(ToolsTest, StartRegistersTheCreatorThenTheSelectorInTheObjectGroup) {
  std::vector<const PaletteTool*> ours;
  for (const auto& tool : ui().tools()) {
    if (tool->data.ownerTool == tool_) ours.push_back(tool.get());
  }
  ASSERT_EQ(ours.size(), 2u);
  EXPECT_EQ(ours[0], Creator());
  EXPECT_EQ(ours[1], Selector());
  const int32_t icons[] = {1025, 1026};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ours[i]->data.group, FourCC("xobj"));
    EXPECT_EQ(ours[i]->data.kind, 52);
    EXPECT_EQ(ours[i]->icon, icons[i]);
  }
}

TEST_F(ToolsTest, TheToolNameFitsTheBuffer) {
  char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
  ToolNameRecord record{buffer, 5, 0};
  procs().SelectPaletteTool(Creator());
  EXPECT_EQ(ui().SendToolEvent(TM_TOOL_GET_NAME, &record), 1);
  EXPECT_EQ(std::string(buffer, 5), std::string("Slic\0", 5));
  EXPECT_EQ(record.given, 1);
  char whole[32] = {};
  ToolNameRecord selector{whole, 32, 0};
  procs().SelectPaletteTool(Selector());
  ui().SendToolEvent(TM_TOOL_GET_NAME, &selector);
  EXPECT_STREQ(whole, "Slice Selector");
}

TEST_F(ToolsTest, EachEventTakesTheCreatorOrTheSelectorByTheFlag) {
  const uint32_t testedForOne[] = {TM_TOOL_OPTIONS,          TM_TOOL_SET_CURSOR,    TM_TOOL_MOUSE_DOWN,
                                   TM_TOOL_SELECTED,         TM_TOOL_KEY_DOWN,      TM_TOOL_SHOW_TIP,
                                   TM_TOOL_STATUS,           TM_TOOL_GET_NAME,      TM_NOTIFY_SELECTION_CHANGED,
                                   TM_NOTIFY_LAYOUT_SETTLED, TM_TOOL_EDIT_CAN_COPY, TM_TOOL_EDIT_PASTE};
  const uint32_t testedForZero[] = {TM_TOOL_DESELECT, TM_TOOL_DOUBLE_CLICK, TM_TOOL_CONTEXT_MENU, TM_TOOL_SELECT_ALL,
                                    TM_NOTIFY_DOCUMENT_CHANGED};
  using R = SliceToolRole;
  for (uint32_t code : testedForOne) {
    EXPECT_EQ(RoleFor(code, 1), R::kCreator) << std::hex << code;
    for (uint32_t flag : {0u, 2u, 0xFFFFFFFFu}) EXPECT_EQ(RoleFor(code, flag), R::kSelector) << std::hex << code;
  }
  for (uint32_t code : testedForZero) {
    EXPECT_EQ(RoleFor(code, 0), R::kSelector) << std::hex << code;
    for (uint32_t flag : {1u, 2u, 0xFFFFFFFFu}) EXPECT_EQ(RoleFor(code, flag), R::kCreator) << std::hex << code;
  }
  EXPECT_EQ(RoleFor(TM_TOOL_REFRESH_CURSOR, 1), R::kNone);
  EXPECT_EQ(RoleFor(0x03000099, 0), R::kNone);

  // Through the host: each tool's events reach its own code.
  procs().SelectPaletteTool(Selector());
  ui().SendToolEvent(TM_TOOL_SHOW_TIP, nullptr);
  EXPECT_EQ(ui().status().field(1), "Selects/Modifies Slices");
  EXPECT_EQ(ui().status().field(2), "Slice Selector");
  ui().SendToolEvent(TM_TOOL_STATUS, nullptr);
  EXPECT_EQ(ui().status().cursor(), kSelectorCursor);
  EXPECT_EQ(ui().status().field(1), "Specify an Area to Select Slices");
  procs().SelectPaletteTool(Creator());
  ui().SendToolEvent(TM_TOOL_SHOW_TIP, nullptr);
  EXPECT_EQ(ui().status().field(1), "Creates a Rectangular Slice");
  EXPECT_EQ(ui().status().field(2), "Slice Creator");
  ui().SendToolEvent(TM_TOOL_STATUS, nullptr);
  EXPECT_EQ(ui().status().cursor(), kCreatorCursor);
  EXPECT_EQ(ui().status().field(1), "Draw a Rectangle to Create New Slice");
}

TEST_F(ToolsTest, ANotificationWhileAnotherToolIsCurrentChangesNothing) {
  const ObjectRef slice = MakeSlice(RectAt(10, 10, 60, 60));
  SliceRecord* record = GetSliceRecord(slice, true);
  record->bytes[kFieldSelected] = 1;
  const LayerRef layer = FindSliceLayer(0, false);
  pages().SetLayerVisible(pages().GetCurrentPage(), layer, 0);
  procs().SelectPaletteTool(nullptr);
  procs().BroadcastMessage(TM_NOTIFY_DOCUMENT_CHANGED, nullptr);
  EXPECT_EQ(record->bytes[kFieldSelected], 1);
  EXPECT_EQ(pages().GetLayerVisible(pages().GetCurrentPage(), layer), 0);
  // The same notification to the current Creator shows the layer and drops the selection.
  procs().SelectPaletteTool(Creator());
  record->bytes[kFieldSelected] = 1;
  pages().SetLayerVisible(pages().GetCurrentPage(), layer, 0);
  procs().BroadcastMessage(TM_NOTIFY_DOCUMENT_CHANGED, nullptr);
  EXPECT_EQ(record->bytes[kFieldSelected], 0);
  EXPECT_EQ(pages().GetLayerVisible(pages().GetCurrentPage(), layer), 1);
}

TEST_F(ToolsTest, TheStatusLineShowsASliceOnlyWhileItIsShown) {
  SliceRecord named = DefaultSliceRecord();
  named.SetSliceName("hero");
  const ObjectRef slice = CreateSlice(RectAt(10, 20, 60, 40), named, true);
  ui().status().SetShown(false);
  const size_t before = ui().status().texts().size();
  ShowSliceInStatus(slice);
  EXPECT_EQ(ui().status().texts().size(), before);
  ui().status().SetShown(true);
  ShowSliceInStatus(slice);
  EXPECT_EQ(ui().status().field(5), "Slice #1");
  EXPECT_EQ(ui().status().field(6), "Slice name: hero");
  EXPECT_EQ(ui().status().field(3), "x 10.00 y 20.00 w 50.00 h 20.00");
  ClearSliceStatus();
  EXPECT_EQ(ui().status().field(5), "");
  EXPECT_EQ(ui().status().field(3), "");
}

TEST_F(ToolsTest, TheDispatcherAnswersItsMessages) {
  ActionPlayRecord play{kReplayNoDialogs, 36900, nullptr, 0};
  EXPECT_EQ(host_.Send(tool_, TM_ACTION_PLAY, &play), 0);
  EXPECT_EQ(play.result, -1);
  SliceRequestRecord unknown{7, nullptr, nullptr, 5, 6};
  EXPECT_EQ(host_.Send(tool_, TM_SLICE_REQUEST, &unknown), 0);
  EXPECT_EQ(unknown.found, 0u);
  EXPECT_EQ(unknown.failed, 0u);
  ObjectQueryFlagRecord flag{0};
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_QUERY_FLAG, &flag), 1);
  EXPECT_EQ(flag.flag, 1);
  const ObjectRef slice = MakeSlice(RectAt(10.2, 10.2, 60.7, 40.4));
  ObjectBoundsRecord handles{slice, {}};
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_GET_BOUNDS, &handles), 1);
  EXPECT_EQ(handles.bounds, RectAt(10.2, 10.2, 60.7, 40.4));
  ObjectBoundsRecord other{procs().NewObject(), {}};
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_GET_BOUNDS, &other), 0);
  EXPECT_EQ(host_.Send(tool_, 0x7F000001), 0);
}

// The host's outline of a slice is the polygon of its bounds; an object that
// is no slice gets none.
TEST_F(ToolsTest, TheOutlineOfASliceIsItsBoundsAsAPolygon) {
  const ObjectRef slice = MakeSlice(RectAt(10, 20, 60, 40));
  const FixedRect b = Bounds(slice);
  ObjectOutlineRecord record{slice, 0, nullptr, 5};
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_GET_OUTLINE, &record), 0);
  EXPECT_EQ(record.status, 0);
  ASSERT_NE(record.outline, nullptr);
  const std::vector<FixedPoint> corners = {
      {b.top, b.left}, {b.top, b.right}, {b.bottom, b.right}, {b.bottom, b.left}, {b.top, b.left}};
  ASSERT_EQ(PointBlockCount(record.outline), 5);
  EXPECT_EQ(std::vector<FixedPoint>(PointBlockPoints(record.outline), PointBlockPoints(record.outline) + 5), corners);
  procs().FreeMemBlock(record.outline);

  ObjectOutlineRecord other{procs().NewObject(), 0, reinterpret_cast<MemBlock>(1), 0};
  EXPECT_EQ(int16_t(host_.Send(tool_, TM_OBJECT_GET_OUTLINE, &other)), -1);
  EXPECT_EQ(other.status, -1);
  EXPECT_EQ(other.outline, nullptr);
}

}  // namespace
}  // namespace lm::webcutter::testing
