// The tools on the stand-in host with the scripted pointer: easy shapes made
// by a drag, the circle and arc tools' clicks, the recorded creation played
// back; and the geometry the circle tools stand on.
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <string>

#include "../circle_geometry.h"
#include "../easy_shape_data.h"
#include "../easy_shape_tool.h"
#include "../tech_tool_data.h"
#include "host/actions.h"
#include "host/undo.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/services/action_service.h"
#include "sdk/text_layout_records.h"
#include "shapekit_fixture.h"

namespace lm::shapekit::testing {
namespace {

class EasyShapeToolTest : public ShapekitTest {
 protected:
  FixedPoint PageOrigin() {
    FixedRect page{};
    pages().GetPageRect(pages().GetCurrentPage(), &page);
    return {page.top, page.left};
  }
  FixedRect PageRect(double top, double left, double bottom, double right) {
    const FixedPoint o = PageOrigin();
    return {o.v + F(top), o.h + F(left), o.v + F(bottom), o.h + F(right)};
  }
};

TEST_F(EasyShapeToolTest, ADragMakesTheShapeOfTheToolInTheDraggedFrameAsOneStep) {
  Choose(FourCC("TB01"));
  const size_t steps = host_.host().undo().UndoStepCount();
  Press(100, 100, {At(Kind::kPointerMove, 200, 130), At(Kind::kPointerUp, 300, 160)});
  ASSERT_EQ(Objects(), 1);
  const ObjectRef shape = Top();
  EXPECT_EQ(procs().GetObjectKind(shape), 52);
  EXPECT_EQ(uint32_t(procs().GetObjectField(shape, kFieldOwner)), kShapekitOwner);
  const FixedRect frame = Frame(shape);
  const FixedRect wanted = PageRect(100, 100, 160, 300);
  EXPECT_EQ(frame.top, wanted.top);
  EXPECT_EQ(frame.left, wanted.left);
  EXPECT_EQ(frame.bottom, wanted.bottom);
  EXPECT_EQ(frame.right, wanted.right);
  const std::optional<EasyShape> data = ShapeOf(procs(), shape);
  ASSERT_TRUE(data);
  ASSERT_EQ(data->subpaths.size(), 1u);
  EXPECT_EQ(data->subpaths[0].points.size(), 28u);
  EXPECT_EQ(data->shapeTemplate.shapeType, 0x5401u);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
}

TEST_F(EasyShapeToolTest, EachCategoryHasOneSubGroupUnderEasyShapes) {
  std::map<uint32_t, int> seen;
  std::vector<std::string> titles;
  for (const host::Ui::ToolGroup& group : ui().toolGroups()) {
    ++seen[group.group];
    if (group.parent == kEasyShapesGroup) titles.push_back(group.title);
    if (group.group == kEasyShapesGroup) {
      EXPECT_EQ(group.parent, kHostObjectGroup);
    }
  }
  for (const auto& [code, count] : seen) EXPECT_EQ(count, 1) << FourCCText(code);
  EXPECT_EQ(titles, (std::vector<std::string>{"Block Arrows", "Callouts", "Flow Chart Tools", "Ribbons", "Plain Arrows",
                                              "Miscellaneous Shapes"}));
  // The templates of category 2 would go straight into "Easy Shapes"; the
  // 58 tools are each in their category's group.
  int tools = 0;
  for (const auto& tool : ui().tools()) {
    const PaletteToolData* data = procs().GetPaletteToolData(tool.get());
    if (data->ownerTool == tool_ && data->group != kHostOvalGroup) ++tools;
  }
  EXPECT_EQ(tools, 58);
}

TEST_F(EasyShapeToolTest, AToolNameIsGivenOnlyWhenItFitsItsBuffer) {
  PaletteTool* tool = procs().FindPaletteTool(kCircleToolCodes[0]);
  const std::string name = "Tech Drawing: Circle 3 Points";
  std::vector<char> buffer(name.size() + 1, 'x');
  ToolNameRecord exact{buffer.data(), int32_t(name.size()), 0};
  procs().DeliverMessage(tool, TM_TOOL_GET_NAME, &exact);
  EXPECT_EQ(exact.given, 0);
  EXPECT_EQ(buffer[0], 'x');
  ToolNameRecord room{buffer.data(), int32_t(buffer.size()), 0};
  procs().DeliverMessage(tool, TM_TOOL_GET_NAME, &room);
  EXPECT_EQ(room.given, 1);
  EXPECT_EQ(std::string(buffer.data()), name);
}

TEST_F(EasyShapeToolTest, AClickThatDoesNotMoveAStepMakesNothingBeepsAndRecordsNothing) {
  host::Actions& actions = host_.host().actions();
  actions.StartRecording();
  Choose(FourCC("TF01"));
  const size_t beeps = Beeps(), alerts = Alerts(), recorded = actions.steps().size();
  // Less than 1/32 unit in both coordinates.
  Press(100, 100, {At(Kind::kPointerMove, 100.02, 100.02), At(Kind::kPointerUp, 100.02, 100.02)});
  EXPECT_EQ(Objects(), 0);
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(Alerts(), alerts);
  EXPECT_EQ(actions.steps().size(), recorded);
  // The same press dragged a step is recorded, so the count above can move.
  Press(100, 100, {At(Kind::kPointerMove, 140, 130), At(Kind::kPointerUp, 160, 150)});
  EXPECT_EQ(Objects(), 1);
  ASSERT_EQ(actions.steps().size(), recorded + 1);
  EXPECT_EQ(actions.steps().back().actionId, kActionCreateShape);
  actions.StopRecording();
}

TEST_F(EasyShapeToolTest, WhatIsTypedAfterACalloutIsMadeGoesIntoItsTextArea) {
  Choose(FourCC("TC08"));
  Press(340, 100, {At(Kind::kPointerMove, 400, 150), At(Kind::kPointerUp, 500, 200)});
  ASSERT_EQ(Objects(), 2);
  const ObjectRef callout = pages().GetObjectByIndex(pages().GetCurrentLayer(), 1), text = Top();
  EXPECT_EQ(procs().GetObjectKind(text), kObjectText);
  TextAreaRequest area{};
  area.object = callout;
  host_.Send(tool_, TM_GET_TEXT_AREA, &area);
  ASSERT_EQ(area.answered, 1);
  const FixedRect frame = Frame(text);
  EXPECT_EQ(frame.top, area.bounds.top);
  EXPECT_EQ(frame.left, area.bounds.left);
  EXPECT_EQ(frame.bottom, area.bounds.bottom);
  EXPECT_EQ(frame.right, area.bounds.right);
  host::UserAction typing(Kind::kTypeText);
  typing.text = "Hello";
  EXPECT_EQ(ui().Play(typing), "");
  // A shape without a text area opens no text entry.
  Choose(FourCC("TB01"));
  Press(100, 300, {At(Kind::kPointerMove, 150, 320), At(Kind::kPointerUp, 200, 340)});
  EXPECT_EQ(Objects(), 3);
  EXPECT_EQ(procs().GetObjectKind(Top()), kObjectPlugin);
}

TEST_F(EasyShapeToolTest, WithDrawFromCentreTheDragGrowsTheShapeRoundThePress) {
  host_.host().globals().drawFromCentre = 1;
  Choose(FourCC("TP01"));
  Press(100, 100, {At(Kind::kPointerMove, 120, 130), At(Kind::kPointerUp, 140, 160)});
  ASSERT_EQ(Objects(), 1);
  const FixedRect frame = Frame(Top()), wanted = PageRect(40, 60, 160, 140);
  EXPECT_EQ(frame.top, wanted.top);
  EXPECT_EQ(frame.left, wanted.left);
  EXPECT_EQ(frame.bottom, wanted.bottom);
  EXPECT_EQ(frame.right, wanted.right);
}

TEST(EasyShapeDrag, FromTheCentreThePressIsTheMiddleOfTheFrame) {
  const FixedRect centred = DragFrame({F(10), F(10)}, {F(14), F(16)}, true);
  EXPECT_EQ(centred.top, F(6));
  EXPECT_EQ(centred.left, F(4));
  EXPECT_EQ(centred.bottom, F(14));
  EXPECT_EQ(centred.right, F(16));
  const FixedRect plain = DragFrame({F(10), F(10)}, {F(4), F(16)}, false);
  EXPECT_EQ(plain.top, F(4));
  EXPECT_EQ(plain.bottom, F(10));
}

// A recorded creation's descriptor, as the host keeps it.
ActionDescriptor* Creation(const FixedRect& frame, int32_t type) {
  ActionService& a = *Services().action;
  ActionWriter* writer = a.NewWriter();
  a.PutInteger(writer, kKeyStamp, kStampValue);
  a.PutRect(writer, kKeyFrame, &frame);
  a.PutInteger(writer, kKeyShapeType, type);
  ActionDescriptor* descriptor = nullptr;
  EXPECT_EQ(a.CloseWriter(0, writer, &descriptor), 0);
  return descriptor;
}

TEST_F(EasyShapeToolTest, AReplayedCreationMakesTheShapeInItsFrameAndLeavesTheActiveTool) {
  Choose(kCircleToolCodes[0]);
  PaletteTool* active = procs().GetCurrentPaletteTool();
  const FixedRect frame{F(20), F(30), F(80), F(130)};
  ActionDescriptor* descriptor = Creation(frame, 0x5507);
  ActionPlayRecord play{kReplayNoDialogs, kActionCreateShape, &descriptor, 99};
  host_.Send(tool_, TM_ACTION_PLAY, &play);
  EXPECT_EQ(play.result, 0);
  ASSERT_EQ(Objects(), 1);
  EXPECT_EQ(Frame(Top()).left, F(30));
  EXPECT_EQ(Frame(Top()).bottom, F(80));
  const std::optional<EasyShape> shape = ShapeOf(procs(), Top());
  ASSERT_TRUE(shape);
  EXPECT_EQ(shape->subpaths.size(), 5u);
  EXPECT_EQ(procs().GetCurrentPaletteTool(), active);

  // A type no template has: nothing made, the tool kept.
  ActionDescriptor* unknown = Creation(frame, 0x5480);
  ActionPlayRecord none{kReplayNoDialogs, kActionCreateShape, &unknown, 99};
  host_.Send(tool_, TM_ACTION_PLAY, &none);
  EXPECT_EQ(none.result, -1);
  EXPECT_EQ(Objects(), 1);
  EXPECT_EQ(procs().GetCurrentPaletteTool(), active);
  // Another action id is not ours.
  ActionPlayRecord other{kReplayNoDialogs, 26420, &descriptor, 99};
  host_.Send(tool_, TM_ACTION_PLAY, &other);
  EXPECT_EQ(other.result, -1);
  Services().action->DisposeDescriptor(descriptor);
  Services().action->DisposeDescriptor(unknown);
}

// What the shape hands the port: each path's paint flags and point count.
std::vector<std::pair<int32_t, int32_t>>& Painted() {
  static std::vector<std::pair<int32_t, int32_t>> painted;
  return painted;
}
int32_t RecordPaths(int32_t flags, const DoublePoint*, const int32_t* counts, int16_t subpaths) {
  for (int16_t n = 0; n < subpaths; ++n) Painted().push_back({flags, counts[n]});
  return 0;
}

class EasyShapeDrawTest : public EasyShapeToolTest {
 protected:
  ObjectRef Made(uint32_t type) {
    ActionDescriptor* descriptor = Creation({F(20), F(30), F(80), F(130)}, int32_t(type));
    ActionPlayRecord play{kReplayNoDialogs, kActionCreateShape, &descriptor, 99};
    host_.Send(tool_, TM_ACTION_PLAY, &play);
    Services().action->DisposeDescriptor(descriptor);
    EXPECT_EQ(play.result, 0);
    return Top();
  }
  std::vector<std::pair<int32_t, int32_t>> Draw(ObjectRef object, uint32_t message) {
    DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
    const auto kept = port.DrawBezierPaths;
    port.DrawBezierPaths = &RecordPaths;
    Painted().clear();
    ObjectDrawRecord record{};
    record.area = Frame(object);
    record.object = object;
    host_.Send(tool_, message, &record);
    port.DrawBezierPaths = kept;
    return Painted();
  }
  using Paths = std::vector<std::pair<int32_t, int32_t>>;
};

TEST_F(EasyShapeDrawTest, ARibbonInTheWrapBracketDrawsOnlyItsTextAreaAndElseFillsItsShadedParts) {
  const ObjectRef ribbon = Made(0x5A01);
  ObjectRef object = ribbon;
  host_.Send(tool_, TM_TEXT_WRAP_DRAW_BEGIN, &object);
  EXPECT_EQ(Draw(ribbon, TM_OBJECT_DRAW), (Paths{{1, 16}}));
  host_.Send(tool_, TM_TEXT_WRAP_DRAW_END, &object);
  EXPECT_EQ(Draw(ribbon, TM_OBJECT_DRAW), (Paths{{1, 120}}));
  EXPECT_EQ(Draw(ribbon, TM_OBJECT_DRAW_CONTENT), (Paths{{2, 120}, {2 | 8, 28}, {2 | 8, 24}}));
}

TEST_F(EasyShapeDrawTest, ACalloutsOutlineAndTextAreaLeaveEachOtherOut) {
  const ObjectRef callout = Made(0x5507);
  ObjectOutlineRecord outline{callout, 0, nullptr, 1};
  host_.Send(tool_, TM_OBJECT_GET_OUTLINE, &outline);
  ASSERT_EQ(outline.status, 0);
  EXPECT_EQ(outline.given, 3);
  ASSERT_NE(outline.outline, nullptr);
  std::vector<int32_t> counts;
  const auto* bytes = static_cast<const uint8_t*>(outline.outline);
  for (size_t at = 0; at < procs().GetBlockSize(outline.outline);) {
    PointBlockHeader header{};
    std::memcpy(&header, bytes + at, sizeof header);
    counts.push_back(header.count);
    at += sizeof header + sizeof(FixedPoint) * size_t(header.count);
  }
  procs().FreeMemBlock(outline.outline);
  EXPECT_EQ(counts, (std::vector<int32_t>{88, 16, 16, 16}));
  TextAreaRequest area{callout, {}, 0};
  host_.Send(tool_, TM_GET_TEXT_AREA, &area);
  EXPECT_EQ(area.answered, 1);
  EXPECT_GT(area.bounds.top, F(20));
  EXPECT_LT(area.bounds.bottom, F(80));
  EXPECT_GT(area.bounds.left, F(30));
  // A shape without a text area answers none.
  TextAreaRequest none{Made(0x5901), {}, 0};
  host_.Send(tool_, TM_GET_TEXT_AREA, &none);
  EXPECT_EQ(none.answered, 0);
}

class CircleToolTest : public EasyShapeToolTest {
 protected:
  // The tool's three clicks (page points), the pointer moving between them.
  void ThreeClicks(uint32_t code, PointD s, PointD q, PointD m) {
    Choose(code);
    Press(s.h, s.v,
          {At(Kind::kPointerUp, s.h, s.v), At(Kind::kPointerMove, (s.h + q.h) / 2, (s.v + q.v) / 2),
           At(Kind::kPointerDown, q.h, q.v), At(Kind::kPointerUp, q.h, q.v), At(Kind::kPointerDown, m.h, m.v),
           At(Kind::kPointerUp, m.h, m.v)});
  }
  void ExpectFrame(ObjectRef object, double top, double left, double bottom, double right) {
    const FixedRect frame = Frame(object), wanted = PageRect(top, left, bottom, right);
    EXPECT_NEAR(frame.top, wanted.top, 2);
    EXPECT_NEAR(frame.left, wanted.left, 2);
    EXPECT_NEAR(frame.bottom, wanted.bottom, 2);
    EXPECT_NEAR(frame.right, wanted.right, 2);
  }
};

TEST_F(CircleToolTest, PreparingACircleToolLoadsTheModulesCursorIntoTheToolData) {
  ModuleToolId = tool_;
  const TechToolData* data = TechData();
  ASSERT_NE(data, nullptr);
  auto described = [](platform::HCURSOR cursor) {
    platform::CursorInfo info{};
    return platform::DescribeCursor(cursor, &info) ? info : platform::CursorInfo{};
  };
  // Before: the host's cursor the module starts with.
  EXPECT_EQ(described(data->cursor).instance, nullptr);
  EXPECT_EQ(procs().DeliverMessage(ui().FindTool(kCircleToolCodes[2]), TM_TOOL_PREPARE, nullptr) & 0xFF, 1);
  const platform::CursorInfo loaded = described(data->cursor);
  EXPECT_NE(loaded.instance, nullptr);  // the module's own
  EXPECT_EQ(loaded.id, 21311u);
  EXPECT_EQ(data->toolType, 21300u);
}

TEST_F(CircleToolTest, ThreePointsOnALineAcrossMakeTheCircleOnTheOuterTwo) {
  ThreeClicks(kCircleToolCodes[0], {100, 100}, {100, 300}, {100, 200});
  ASSERT_EQ(Objects(), 1);
  EXPECT_EQ(procs().GetObjectKind(Top()), 6);
  ExpectFrame(Top(), 0, 100, 200, 300);
}

TEST_F(CircleToolTest, AThirdClickOnTheSecondMakesTheCircleOnTheFirstTwo) {
  ThreeClicks(kCircleToolCodes[0], {100, 100}, {160, 180}, {160, 180});
  ASSERT_EQ(Objects(), 1);
  ExpectFrame(Top(), 80, 90, 180, 190);
}

TEST_F(CircleToolTest, SlantedPointsOnOneLineMakeNoObjectAndSaySo) {
  const size_t alerts = Alerts();
  ThreeClicks(kCircleToolCodes[0], {100, 100}, {200, 200}, {150, 150});
  EXPECT_EQ(Objects(), 0);
  ASSERT_EQ(Alerts(), alerts + 1);
  EXPECT_NE(host_.host().alerts().shown().back().message.find("create the object"), std::string::npos);
}

TEST_F(CircleToolTest, ArcRadiusToTheOppositeSideIsAHalfCircleCounterClockwise) {
  ThreeClicks(kCircleToolCodes[3], {200, 200}, {200, 300}, {200, 100});
  ASSERT_EQ(Objects(), 1);
  EXPECT_EQ(procs().GetObjectKind(Top()), 7);
  Fixed start = 0, sweep = 0;
  ASSERT_EQ(procs().GetArcAngles(Top(), &start, &sweep), 0);
  EXPECT_EQ(start, 90 << 16);      // from the right, the second click
  EXPECT_EQ(sweep, -(180 << 16));  // a half turn against the clock
  ExpectFrame(Top(), 100, 100, 300, 300);
}

TEST(CircleGeometry, TheCircleThroughThreePoints) {
  const std::optional<CircleD> across = CircleFromThreePoints({5, 0}, {5, 10}, {5, 4});
  ASSERT_TRUE(across);
  EXPECT_DOUBLE_EQ(across->centre.v, 5);
  EXPECT_DOUBLE_EQ(across->centre.h, 5);
  EXPECT_DOUBLE_EQ(across->radius, 5);
  const std::optional<CircleD> same = CircleFromThreePoints({3, 4}, {3, 4}, {3, 4});
  ASSERT_TRUE(same);
  EXPECT_DOUBLE_EQ(same->radius, 0.00001);
  EXPECT_DOUBLE_EQ(same->centre.h, 4);
  EXPECT_FALSE(CircleFromThreePoints({0, 0}, {10, 10}, {4, 4}));
  // A right angle at the third point: the other two are a diameter.
  const std::optional<CircleD> round = CircleFromThreePoints({0, 0}, {0, 10}, {5, 5});
  ASSERT_TRUE(round);
  EXPECT_NEAR(round->centre.v, 0, 1e-9);
  EXPECT_NEAR(round->centre.h, 5, 1e-9);
  EXPECT_NEAR(round->radius, 5, 1e-9);
}

TEST(CircleGeometry, ACircleReachingTheLimitOfTheRangeHasNoSquare) {
  EXPECT_TRUE(CircleRect({{0, 0}, 100}));
  EXPECT_FALSE(CircleRect({{32000, 0}, 767.99609375}));
  EXPECT_FALSE(CircleRect({{0, -32000}, 800}));
  const std::optional<FixedRect> r = CircleRect({{10, 20}, 5});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->top, F(5));
  EXPECT_EQ(r->right, F(25));
}

TEST(CircleGeometry, AnArcGoesTheWayThatPassesItsThirdPoint) {
  const PointD o{0, 0}, right{0, 10}, up{-10, 0}, down{10, 0};
  const PointD between{-7.0710678, 7.0710678};
  const ArcD shortArc = ArcFromPoints(o, right, up, between);
  EXPECT_NEAR(shortArc.sweepDegrees, 90, 1e-6);
  EXPECT_EQ(shortArc.hostStart, 90);
  const ArcD longArc = ArcFromPoints(o, right, up, down);
  EXPECT_NEAR(longArc.sweepDegrees, -270, 1e-6);
  // The third point at the second: the shorter way, counter-clockwise at a half turn.
  EXPECT_NEAR(ArcFromPoints(o, right, up, up).sweepDegrees, 90, 1e-6);
  EXPECT_NEAR(ArcFromPoints(o, right, {0, -10}, {0, -10}).sweepDegrees, 180, 1e-6);
}

}  // namespace
}  // namespace lm::shapekit::testing
