// Flow markers: a frame whose text goes on in a later frame shows an arrow
// on its lower edge, with a plus while the text goes on in a frame the user
// linked and a filled triangle while it waits in the holder; a frame after
// which no frame holds text shows none.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "flow_chain.h"
#include "flow_marker_hit.h"
#include "flow_markers.h"
#include "flowwrap_fixture.h"
#include "host/ui.h"
#include "platform/cursors.h"
#include "sdk/draw_port.h"
#include "sdk/procs/pointer_types.h"
#include "shell/module_globals.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

struct Drawn {
  std::vector<std::pair<lm::FixedPoint, lm::FixedPoint>> lines;
  std::vector<std::vector<lm::FixedPoint>> polygons;
};
Drawn gMarkerDrawn;

int32_t RecordMarkerLine(const lm::FixedPoint* from, const lm::FixedPoint* to) {
  gMarkerDrawn.lines.emplace_back(*from, *to);
  return 0;
}
int32_t RecordMarkerPolygon(int32_t, const lm::FixedPoint* points, int32_t count) {
  gMarkerDrawn.polygons.emplace_back(points, points + count);
  return 0;
}

lm::Fixed MarkerPt(double points) { return lm::DoubleToFixed(points); }

class FlowMarker : public FlowHost {
 protected:
  // The undo records of frames made here call back into this module's code.
  ~FlowMarker() override { host_.host().undo().Clear(); }
  // Frames 200 points wide and 60 tall at (72, 72), (72, 200), (72, 400).
  void OpenChain(const char* second, const char* third) {
    Open(ChainDocument({{"Alpha words ", 72}, {second, 200}, {third, 400}}));
  }
  // What the module draws when the host asks for the frame's marker.
  // `scrolled` moves the text's window rectangle, as a scrolled view would.
  Drawn DrawMarkerOf(int frame, int16_t scrolled = 0) {
    lm::TextObjectInfo info{};
    EXPECT_EQ(procs().GetTextObjectInfo(FrameAt(frame), &info), 0);
    for (int16_t* side : {&info.windowTop, &info.windowLeft, &info.windowBottom, &info.windowRight}) *side += scrolled;
    lm::HostContext& context = *host_.host().globals().hostContext;
    lm::DrawPortProcs port = *context.drawPort;
    port.DrawLine = &RecordMarkerLine;
    port.DrawPolygon = &RecordMarkerPolygon;
    lm::DrawPortProcs* saved = context.drawPort;
    context.drawPort = &port;
    gMarkerDrawn = {};
    host_.Send(host_.tools().Find(lm::FourCC("TexU")), lm::TM_DRAW_FLOW_MARKER, &info, 0);
    context.drawPort = saved;
    return gMarkerDrawn;
  }
  void SetFlowFlags(int frame, uint16_t flags) { StoredFrameLink(FrameAt(frame))->flowFlags = flags; }
};

TEST_F(FlowMarker, TextGoingOnInALinkedFrameShowsTheArrowWithAPlus) {
  OpenChain("beta words ", "");
  const Drawn drawn = DrawMarkerOf(0);
  ASSERT_EQ(drawn.lines.size(), 7u) << "the edge, the arrow's four strokes and the plus's two";
  EXPECT_TRUE(drawn.polygons.empty());
  // The edge along the bottom (v 132); the arrow three quarters across (h 222).
  EXPECT_EQ(drawn.lines[0].first, (lm::FixedPoint{MarkerPt(132), MarkerPt(72)}));
  EXPECT_EQ(drawn.lines[0].second, (lm::FixedPoint{MarkerPt(132), MarkerPt(272)}));
  EXPECT_EQ(drawn.lines[2].second, (lm::FixedPoint{MarkerPt(140), MarkerPt(222)}))
      << "the tip, 8 points below the edge";
  EXPECT_EQ(drawn.lines[5].first, (lm::FixedPoint{MarkerPt(133), MarkerPt(222)})) << "the plus, a pixel up";
  // The marker follows the text's place in the window.
  const Drawn scrolled = DrawMarkerOf(0, -40);
  ASSERT_EQ(scrolled.lines.size(), 7u);
  EXPECT_EQ(scrolled.lines[2].second, (lm::FixedPoint{MarkerPt(100), MarkerPt(182)}));
}

TEST_F(FlowMarker, TextWaitingInTheHolderShowsTheFilledForm) {
  OpenChain("beta words ", "");
  SetFlowFlags(0, 1);
  const Drawn drawn = DrawMarkerOf(0);
  EXPECT_EQ(drawn.lines.size(), 5u);
  ASSERT_EQ(drawn.polygons.size(), 1u);
  const std::vector<lm::FixedPoint> triangle = {{MarkerPt(134), MarkerPt(220)},
                                                {MarkerPt(134), MarkerPt(224)},
                                                {MarkerPt(138), MarkerPt(222)},
                                                {MarkerPt(134), MarkerPt(220)}};
  EXPECT_EQ(drawn.polygons[0], triangle);
}

TEST_F(FlowMarker, NoMarkerWhenNoLaterFrameHoldsText) {
  OpenChain("", "");
  EXPECT_TRUE(DrawMarkerOf(0).lines.empty()) << "all the text is in the first frame";
  SetFlowFlags(0, 1);
  EXPECT_TRUE(DrawMarkerOf(0).lines.empty()) << "an empty holder";
  EXPECT_TRUE(DrawMarkerOf(2).lines.empty()) << "the last frame";
  // Text in the third frame only: the first frame's marker shows it goes on.
  OpenChain("", "gamma words ");
  SetFlowFlags(0, 0);
  EXPECT_EQ(DrawMarkerOf(0).lines.size(), 7u);
  EXPECT_TRUE(AnyLaterFrameHasText(FrameAt(0)));
  EXPECT_FALSE(AnyLaterFrameHasText(FrameAt(2)));
}

// Vertical text (with double-byte text on) has its marker on the left edge,
// three quarters down, pointing away from the text.
TEST_F(FlowMarker, AVerticalFrameDrawsItsMarkerOnTheLeftEdge) {
  OpenChain("beta words ", "");
  host_.host().documents().FindObject(FrameAt(0))->editExtras().text.data.flags |= lm::kTextVertical;
  host_.host().globals().doubleByteText = 1;
  const Drawn drawn = DrawMarkerOf(0);
  ASSERT_EQ(drawn.lines.size(), 7u);
  EXPECT_EQ(drawn.lines[0].first, (lm::FixedPoint{MarkerPt(72), MarkerPt(72)}));
  EXPECT_EQ(drawn.lines[0].second, (lm::FixedPoint{MarkerPt(132), MarkerPt(72)}));
  EXPECT_EQ(drawn.lines[2].second, (lm::FixedPoint{MarkerPt(117), MarkerPt(64)})) << "the tip, 8 points left";
  lm::FixedRect band{};
  ASSERT_TRUE(FlowMarkerBand(FrameAt(0), &band));
  EXPECT_EQ(band.left, MarkerPt(64));
  EXPECT_EQ(band.right, MarkerPt(72));
  host_.host().globals().doubleByteText = 0;
  EXPECT_EQ(DrawMarkerOf(0).lines[0].second, (lm::FixedPoint{MarkerPt(132), MarkerPt(272)}))
      << "without double-byte text the frame counts as horizontal";
}

TEST_F(FlowMarker, TheBandLiesUnderTheFrame) {
  OpenChain("beta words ", "");
  lm::FixedRect band{};
  ASSERT_TRUE(FlowMarkerBand(FrameAt(0), &band));
  EXPECT_EQ(band.top, MarkerPt(132));
  EXPECT_EQ(band.bottom, MarkerPt(140));
  EXPECT_EQ(band.left, MarkerPt(72));
  EXPECT_EQ(band.right, MarkerPt(272));
  EXPECT_FALSE(FlowMarkerBand(FrameAt(2), &band)) << "no next frame";
}

// A press on the marker picks it; the next press places the frame after it
// there, between it and its old next frame.
TEST_F(FlowMarker, APressOnTheMarkerPicksItAndTheNextPressPlacesANewFrame) {
  OpenChain("beta words ", "");
  auto hit = [&](double h, double v) {
    lm::ToolMouseEvent press{};
    press.point = {MarkerPt(v), MarkerPt(h)};
    return FlowMarkerHit(FrameAt(0), &press);
  };
  EXPECT_EQ(hit(222, 150), 0) << "below the band";
  EXPECT_EQ(hit(222, 100), 0) << "inside the frame";
  EXPECT_EQ(PickedMarkerFrame(), -1);
  ASSERT_EQ(hit(222, 136), 1);
  EXPECT_EQ(PickedMarkerFrame(), FrameAt(0));
  const lm::ObjectRef oldNext = FrameAt(1);

  // While picked, the pointer is the module's cursor of the frame to place.
  lm::ToolMouseEvent over{};
  ASSERT_EQ(host_.host().ui().SendHookEvent(lm::TM_HOOK_SET_CURSOR, &over), 1);
  EXPECT_EQ(platform::GetCursor(),
            platform::LoadCursorA(lm::ModuleInstance, reinterpret_cast<platform::LPCSTR>(intptr_t(1999))));

  lm::ToolMouseEvent same{};
  same.point = {MarkerPt(136), MarkerPt(222)};
  host_.host().ui().SendHookEvent(lm::TM_HOOK_MOUSE_DOWN, &same);
  EXPECT_EQ(PickedMarkerFrame(), FrameAt(0)) << "the press that picked the marker places nothing";
  lm::ToolMouseEvent place{};
  place.point = {MarkerPt(500), MarkerPt(300)};
  host_.host().ui().SendHookEvent(lm::TM_HOOK_MOUSE_DOWN, &place);
  EXPECT_EQ(PickedMarkerFrame(), -1);
  lm::TextLinkData first{};
  ASSERT_TRUE(GetLinkDataOf(FrameAt(0), &first));
  ASSERT_NE(first.next, oldNext);
  lm::TextLinkData made{};
  ASSERT_TRUE(GetLinkDataOf(first.next, &made));
  EXPECT_EQ(made.previous, FrameAt(0));
  EXPECT_EQ(made.next, oldNext);
  lm::FixedRect bounds{};
  procs().GetObjectBoundsRect(&bounds, first.next);
  EXPECT_EQ(bounds.top, MarkerPt(500));
  EXPECT_EQ(bounds.left, MarkerPt(300));

  // An empty next frame: the marker is not there to pick.
  OpenChain("", "");
  EXPECT_EQ(hit(222, 136), 0);
}

}  // namespace
