// The easy-shape edit mode: the handles of a shape and the regions they may
// reach, what a handle's move does to the outline, and the edit through the
// host's double click and scripted pointer with its undo step.
#include <algorithm>
#include <cmath>
#include <optional>

#include "../easy_shape_data.h"
#include "../shape_handles.h"
#include "host/undo.h"
#include "sdk/services/transform_service.h"
#include "shapekit_fixture.h"

namespace lm::shapekit::testing {
namespace {

const ShapeHandle* HandleOf(const std::vector<ShapeHandle>& handles, int32_t control) {
  for (const ShapeHandle& handle : handles) {
    if (handle.control == control) return &handle;
  }
  return nullptr;
}

bool FractionsInFrame(const EasyShape& shape) {
  for (const Subpath& subpath : shape.subpaths) {
    for (const ShapePoint& p : subpath.points) {
      if (p.v < -1e-9 || p.v > 1 + 1e-9 || p.h < -1e-9 || p.h > 1 + 1e-9) return false;
    }
  }
  return true;
}

class EasyShapeEditTest : public ShapekitTest {
 protected:
  FixedPoint Origin() {
    FixedRect page{};
    pages().GetPageRect(pages().GetCurrentPage(), &page);
    return {page.top, page.left};
  }
  // A shape of tool `code` dragged over page points (h0, v0)-(h1, v1).
  ObjectRef Draw(uint32_t code, double h0, double v0, double h1, double v1) {
    Choose(code);
    Press(h0, v0, {At(Kind::kPointerMove, (h0 + h1) / 2, (v0 + v1) / 2), At(Kind::kPointerUp, h1, v1)});
    // A shape that takes text has its text entry's object above it.
    for (int32_t n = Objects(); n >= 1; --n) {
      const ObjectRef object = pages().GetObjectByIndex(pages().GetCurrentLayer(), n);
      if (procs().GetObjectKind(object) == kObjectPlugin) return object;
    }
    return -1;
  }
  std::string DoubleClick(double h, double v) { return ui().Play(At(Kind::kDoubleClick, h, v)); }
  // The page point of a document point.
  std::pair<double, double> PagePoint(const FixedPoint& p) {
    const FixedPoint o = Origin();
    return {FixedToDouble(p.h - o.h), FixedToDouble(p.v - o.v)};
  }
};

TEST_F(EasyShapeEditTest, TheControlsOfARightArrowKeepToTheirRegionsAndTheFrame) {
  const ObjectRef arrow = Draw(FourCC("TB01"), 100, 100, 300, 160);
  std::optional<EasyShape> shape = ShapeOf(procs(), arrow);
  ASSERT_TRUE(shape);
  const FixedRect frame = Frame(arrow);
  const std::vector<ShapeHandle> handles = BuildHandleList(*shape, frame);
  ASSERT_EQ(handles.size(), 3u);
  const Fixed midV = frame.top + (frame.bottom - frame.top) / 2;
  struct Case {
    int32_t control;
    FixedPoint to;  // offsets from the handle
    bool vFixed, hFixed;
  };
  // Control 1 far below the centre line and past the right edge; control 2
  // up and far left; control 3 down past the centre line and sideways.
  for (const Case c : {Case{1, {F(400), F(500)}, false, false}, Case{2, {F(-50), F(-900)}, true, false},
                       Case{3, {F(300), F(40)}, false, true}}) {
    SCOPED_TRACE(c.control);
    EasyShape edited = *shape;
    ShapeHandle handle = *HandleOf(handles, c.control);
    const FixedPoint start = handle.position;
    bool changed = true;
    FixedRect newFrame{};
    ApplyHandleMove(edited, handle, {start.v + c.to.v, start.h + c.to.h}, frame, changed, newFrame);
    EXPECT_FALSE(changed);
    EXPECT_TRUE(FractionsInFrame(edited));
    if (c.vFixed) {
      EXPECT_EQ(handle.position.v, start.v);
    }
    if (c.hFixed) {
      EXPECT_EQ(handle.position.h, start.h);
    }
    // Controls 1 and 3 of a right arrow stay above the centre line.
    if (c.control != 2) {
      EXPECT_EQ(handle.position.v, midV);
    }
    if (c.control == 1) {
      EXPECT_EQ(handle.position.h, frame.right);
    }
    if (c.control == 2) {
      EXPECT_EQ(handle.position.h, frame.left);
    }
    // The arrow stays mirrored about its centre line.
    const std::vector<ShapePoint>& p = edited.subpaths[0].points;
    auto vertex = [&p](int k) { return k == 0 ? p[0] : p[2 + 4 * size_t(k - 1)]; };
    for (int k = 0; k <= 6; ++k) {
      EXPECT_NEAR(vertex(k).v, 1 - vertex(6 - k).v, 1e-6) << k;
      EXPECT_NEAR(vertex(k).h, vertex(6 - k).h, 1e-6) << k;
    }
    EXPECT_EQ(p[26], p[0]);
  }
}

TEST_F(EasyShapeEditTest, AFourWayArrowsControlMovesEveryArmTurnedAndTheJoinsFollow) {
  // Arms down, left, up and right; control 1 is the down arm's junction.
  const ObjectRef arrow = Draw(FourCC("TB08"), 100, 100, 300, 300);
  std::optional<EasyShape> shape = ShapeOf(procs(), arrow);
  ASSERT_TRUE(shape);
  const std::vector<ShapePoint> before = shape->subpaths[0].points;
  ASSERT_EQ(before.size(), 112u);
  const FixedRect frame = Frame(arrow);
  const std::vector<ShapeHandle> handles = BuildHandleList(*shape, frame);
  for (int32_t control : {1, 2, 3}) EXPECT_NE(HandleOf(handles, control), nullptr) << control;
  ShapeHandle junction = *HandleOf(handles, 1);
  // 10 points right and 6 down: a twentieth and three hundredths of the frame.
  bool changed = false;
  FixedRect newFrame{};
  ApplyHandleMove(*shape, junction, {junction.position.v + F(6), junction.position.h + F(10)}, frame, changed,
                  newFrame);
  const std::vector<ShapePoint>& after = shape->subpaths[0].points;
  const ShapePoint turned[4] = {{0.03, 0.05}, {0.05, -0.03}, {-0.03, -0.05}, {-0.05, 0.03}};
  for (size_t arm = 0; arm < 4; ++arm) {
    SCOPED_TRACE(arm);
    const size_t at = 28 * arm + 2;  // the junction of each arm
    EXPECT_NEAR(after[at].v - before[at].v, turned[arm].v, 1e-4);
    EXPECT_NEAR(after[at].h - before[at].h, turned[arm].h, 1e-4);
    // The segment after the arm runs to the next arm's start.
    const ShapePoint next = after[28 * ((arm + 1) % 4)];
    EXPECT_EQ(after[28 * arm + 26], next);
    EXPECT_EQ(after[28 * arm + 27], next);
  }
}

TEST_F(EasyShapeEditTest, ControlTwoOfAnUpArrowMovesAlongItsAxisOnly) {
  const ObjectRef arrow = Draw(FourCC("TB03"), 100, 100, 160, 300);
  std::optional<EasyShape> shape = ShapeOf(procs(), arrow);
  ASSERT_TRUE(shape);
  ASSERT_EQ(shape->shapeTemplate.Chunks().Word(kTagDirection, 0), 3u);
  const FixedRect frame = Frame(arrow);
  std::vector<ShapeHandle> handles = BuildHandleList(*shape, frame);
  ShapeHandle handle = *HandleOf(handles, 2);
  const FixedPoint start = handle.position;
  bool changed = false;
  FixedRect newFrame{};
  ApplyHandleMove(*shape, handle, {start.v + F(30), start.h + F(25)}, frame, changed, newFrame);
  EXPECT_EQ(handle.position.h, start.h);
  EXPECT_EQ(handle.position.v, start.v + F(30));
}

TEST_F(EasyShapeEditTest, TheLastBubbleLinesTheBubblesUpOnTheRayFromTheBodysCentre) {
  // The callout with bubbles: its control 4 is the last bubble's last point.
  for (uint32_t code : {FourCC("TC00"), FourCC("TC01"), FourCC("TC02"), FourCC("TC03"), FourCC("TC04"), FourCC("TC05"),
                        FourCC("TC06"), FourCC("TC07"), FourCC("TC08")}) {
    if (ui().FindTool(code) == nullptr) continue;
    const ObjectRef callout = Draw(code, 100, 100, 300, 200);
    std::optional<EasyShape> shape = ShapeOf(procs(), callout);
    ASSERT_TRUE(shape);
    const FixedRect frame = Frame(callout);
    std::vector<ShapeHandle> handles = BuildHandleList(*shape, frame);
    const ShapeHandle* bubble = HandleOf(handles, 4);
    if (bubble == nullptr) continue;
    SCOPED_TRACE(FourCCText(code));
    ShapeHandle handle = *bubble;
    const Subpath* named = shape->TextArea() != 0 ? shape->Numbered(shape->TextArea()) : nullptr;
    const size_t area = named != nullptr ? size_t(named - shape->subpaths.data()) : shape->subpaths.size();
    const std::vector<ShapePoint> text =
        area < shape->subpaths.size() ? shape->subpaths[area].points : std::vector<ShapePoint>{};
    const FixedPoint to{frame.bottom - F(5), frame.left + F(10)};
    bool changed = false;
    FixedRect newFrame{};
    ApplyHandleMove(*shape, handle, to, frame, changed, newFrame);
    // The dragged bubble lands under the pointer.
    const ShapePoint last = shape->subpaths[handle.subpath].points[handle.point];
    EXPECT_NEAR(FixedToDouble(frame.top) + last.v * FixedToDouble(frame.bottom - frame.top), FixedToDouble(to.v), 1e-3);
    EXPECT_NEAR(FixedToDouble(frame.left) + last.h * FixedToDouble(frame.right - frame.left), FixedToDouble(to.h),
                1e-3);
    // Every bubble's last point lies on the one ray from the body's centre.
    ShapePoint low{1, 1}, high{0, 0};
    for (const ShapePoint& p : shape->subpaths[0].points) {
      low = {std::min(low.v, p.v), std::min(low.h, p.h)};
      high = {std::max(high.v, p.v), std::max(high.h, p.h)};
    }
    const ShapePoint q{(low.v + high.v) / 2, (low.h + high.h) / 2};
    const double ray = std::atan2(last.v - q.v, last.h - q.h);
    for (size_t s = 1; s < std::min(area, shape->subpaths.size()); ++s) {
      const ShapePoint& b = shape->subpaths[s].points.back();
      EXPECT_NEAR(std::atan2(b.v - q.v, b.h - q.h), ray, 1e-9) << s;
    }
    // The text area stays.
    if (area < shape->subpaths.size()) {
      EXPECT_EQ(shape->subpaths[area].points, text);
    }
    return;
  }
  GTEST_SKIP() << "no callout with bubbles among the tools";
}

TEST_F(EasyShapeEditTest, ACalloutsTipFollowsThePointerWithinTheFrameAndTheFrameTakesItsPointsAgain) {
  const ObjectRef callout = Draw(FourCC("TC08"), 100, 100, 300, 200);
  std::optional<EasyShape> shape = ShapeOf(procs(), callout);
  ASSERT_TRUE(shape);
  const FixedRect frame = Frame(callout);
  const std::vector<ShapeHandle> handles = BuildHandleList(*shape, frame);
  const ShapeHandle* found = HandleOf(handles, 5);
  ASSERT_NE(found, nullptr);
  ShapeHandle tip = *found;
  // Far past the frame's top-left corner: the tip stops at the corner.
  bool changed = false;
  FixedRect newFrame{};
  ApplyHandleMove(*shape, tip, {frame.top - F(500), frame.left - F(500)}, frame, changed, newFrame);
  EXPECT_EQ(tip.position.v, frame.top);
  EXPECT_EQ(tip.position.h, frame.left);
  const std::vector<ShapePoint>& points = shape->subpaths[0].points;
  for (size_t i : {size_t(0), size_t(1), points.size() - 2, points.size() - 1}) {
    EXPECT_EQ(points[i], (ShapePoint{0, 0})) << i;
  }
  ASSERT_TRUE(changed);
  EXPECT_EQ(newFrame.top, frame.top);
  EXPECT_EQ(newFrame.left, frame.left);
  // Expressed in the frame the points now span, every fraction lies in 0..1.
  ReframeShape(*shape, frame, newFrame);
  EXPECT_TRUE(FractionsInFrame(*shape));
}

TEST_F(EasyShapeEditTest, ACalloutsPointerTurnsToTheSideItsTipFaces) {
  const ObjectRef callout = Draw(FourCC("TC08"), 100, 100, 300, 200);
  const std::optional<EasyShape> drawn = ShapeOf(procs(), callout);
  ASSERT_TRUE(drawn);
  const FixedRect frame = Frame(callout);
  // The body spans the frame's top 70 %; the pointer's base lies on its
  // bottom side, 30 points wide (a fifth to seven twentieths of the width).
  const std::vector<ShapePoint> before = drawn->subpaths[0].points;
  ASSERT_EQ(before.size(), 28u);
  ASSERT_NEAR(before[2].v, 0.7, 1e-4);
  ASSERT_NEAR(before[2].h, 0.2, 1e-4);
  struct Case {
    double v, h;               // where the tip goes, page points
    ShapePoint first, second;  // the base's ends afterwards
    ShapePoint bodyStart;      // the body's first record
  } cases[] = {
      // Within the bottom's reach the base stays.
      {190, 150, {0.7, 0.2}, {0.7, 0.35}, {0.7, 0}},
      // Facing the left side: three turns back round the outline, the base
      // centred on the left side and as wide as before.
      {135, 100, {0.2, 0}, {0.5, 0}, {0, 0}},
      // Facing the right side: one turn.
      {135, 300, {0.5, 1}, {0.2, 1}, {0.7, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    EasyShape shape = *drawn;
    ShapeHandle tip = *HandleOf(BuildHandleList(shape, frame), 5);
    const FixedPoint o = Origin();
    bool changed = false;
    FixedRect newFrame{};
    ApplyHandleMove(shape, tip, {o.v + F(c.v), o.h + F(c.h)}, frame, changed, newFrame);
    const std::vector<ShapePoint>& points = shape.subpaths[0].points;
    ASSERT_EQ(points.size(), before.size());
    for (size_t i = 2; i < 6; ++i) {
      EXPECT_NEAR(points[i].v, c.first.v, 1e-4) << i;
      EXPECT_NEAR(points[i].h, c.first.h, 1e-4) << i;
    }
    for (size_t i = 22; i < 26; ++i) {
      EXPECT_NEAR(points[i].v, c.second.v, 1e-4) << i;
      EXPECT_NEAR(points[i].h, c.second.h, 1e-4) << i;
    }
    EXPECT_NEAR(points[6].v, c.bodyStart.v, 1e-4);
    EXPECT_NEAR(points[6].h, c.bodyStart.h, 1e-4);
    // The body keeps its corners, only its start moves round.
    std::vector<ShapePoint> corners(points.begin() + 6, points.begin() + 22),
        were(before.begin() + 6, before.begin() + 22);
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.v < b.v || (a.v == b.v && a.h < b.h); });
    std::sort(were.begin(), were.end(), [](auto& a, auto& b) { return a.v < b.v || (a.v == b.v && a.h < b.h); });
    EXPECT_EQ(corners, were);
  }
}

TEST_F(EasyShapeEditTest, ADoubleClickEditsAndAHandleDragIsOneStepThatUndoAndRedoExchange) {
  const ObjectRef arrow = Draw(FourCC("TB01"), 100, 100, 300, 160);
  const std::optional<EasyShape> before = ShapeOf(procs(), arrow);
  ASSERT_TRUE(before);
  const FixedRect frameBefore = Frame(arrow);
  ASSERT_EQ(DoubleClick(200, 130), "");
  ASSERT_TRUE(ui().IsHookActive());
  const std::vector<ShapeHandle> handles = BuildHandleList(*before, frameBefore);
  const auto [h, v] = PagePoint(HandleOf(handles, 1)->position);
  host::Undo& undo = host_.host().undo();
  const size_t steps = undo.UndoStepCount();
  // Control 1 dragged down 20 and right 300: it stops at the centre line
  // and the frame's right edge.
  Press(h, v, {At(Kind::kPointerMove, h + 100, v + 10), At(Kind::kPointerUp, h + 300, v + 20)});
  EXPECT_EQ(undo.UndoStepCount(), steps + 1);
  EXPECT_EQ(Objects(), 1);
  const std::optional<EasyShape> after = ShapeOf(procs(), arrow);
  ASSERT_TRUE(after);
  const ShapePoint junction = after->subpaths[0].points[2];
  EXPECT_DOUBLE_EQ(junction.v, 0.5);
  EXPECT_DOUBLE_EQ(junction.h, 1.0);
  EXPECT_TRUE(FractionsInFrame(*after));
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(ShapeOf(procs(), arrow)->subpaths[0].points, before->subpaths[0].points);
  EXPECT_EQ(Frame(arrow).bottom, frameBefore.bottom);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(ShapeOf(procs(), arrow)->subpaths[0].points, after->subpaths[0].points);
}

TEST_F(EasyShapeEditTest, TheEditsStartAndEndAreStepsThatUndoTakesBackAndRedoMakesAgain) {
  Draw(FourCC("TB01"), 100, 100, 300, 160);
  host::Undo& undo = host_.host().undo();
  const size_t drawn = undo.UndoStepCount();
  ASSERT_EQ(DoubleClick(200, 130), "");
  ASSERT_TRUE(ui().IsHookActive());
  EXPECT_EQ(undo.UndoStepCount(), drawn + 1);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_FALSE(ui().IsHookActive()) << "undo of the start ends the edit";
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_TRUE(ui().IsHookActive()) << "redo starts it again";
  // The host ending the edit is the end's step.
  ui().EndEdits();
  EXPECT_FALSE(ui().IsHookActive());
  EXPECT_EQ(undo.UndoStepCount(), drawn + 2);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_TRUE(ui().IsHookActive()) << "undo of the end edits again";
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_FALSE(ui().IsHookActive());
}

TEST_F(EasyShapeEditTest, AMovedShapesHandlesAreHitAndDraggedWhereTheyAreDrawn) {
  const ObjectRef arrow = Draw(FourCC("TB01"), 100, 100, 300, 160);
  const std::optional<EasyShape> before = ShapeOf(procs(), arrow);
  ASSERT_TRUE(before);
  const std::vector<ShapeHandle> handles = BuildHandleList(*before, Frame(arrow));
  // Drawn 50 points right and 40 down of its own place.
  const Matrix moved{{1, 0, 0, 0, 1, 0, 50, 40, 1}};
  ASSERT_EQ(host_.host().services().transform->SetObjectTransform(arrow, &moved), 0);
  ASSERT_EQ(DoubleClick(250, 170), "");
  ASSERT_TRUE(ui().IsHookActive());
  const auto [h, v] = PagePoint(HandleOf(handles, 1)->position);
  // Where the handle is in the object's own space nothing is hit.
  Press(h, v, {At(Kind::kPointerMove, h + 100, v + 10), At(Kind::kPointerUp, h + 300, v + 20)});
  EXPECT_EQ(ShapeOf(procs(), arrow)->subpaths[0].points, before->subpaths[0].points);
  // Where it is drawn the drag takes it, as far as its region and the frame.
  Press(h + 50, v + 40, {At(Kind::kPointerMove, h + 150, v + 50), At(Kind::kPointerUp, h + 350, v + 60)});
  const ShapePoint junction = ShapeOf(procs(), arrow)->subpaths[0].points[2];
  EXPECT_DOUBLE_EQ(junction.v, 0.5);
  EXPECT_DOUBLE_EQ(junction.h, 1.0);
}

TEST_F(EasyShapeEditTest, ADoubleClickOffAnyObjectStartsNoEdit) {
  Draw(FourCC("TB01"), 100, 100, 300, 160);
  DoubleClick(500, 500);
  EXPECT_FALSE(ui().IsHookActive());
}

}  // namespace
}  // namespace lm::shapekit::testing
