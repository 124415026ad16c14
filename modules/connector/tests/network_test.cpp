// Linked objects following a move: the host's move of one box reaches the
// connector as attachment events, and the network around it is solved —
// rigid ties carry boxes along, Fixed Length and Fixed Angle lines pull the
// box at their other end, a tie that cannot hold refuses the move.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../link_storage.h"
#include "../network_solver.h"
#include "connector_fixture.h"
#include "host/drawing.h"
#include "host/messages.h"
#include "host/ui_play.h"
#include "object_probe_messages.h"
#include "sdk/services/object_attribute_service.h"

namespace lm::connector {
namespace {

constexpr double D(Fixed v) { return v / 65536.0; }

class NetworkTest : public ConnectorTest {
 protected:
  explicit NetworkTest(std::initializer_list<std::string> modules = {"connector"})
      : ConnectorTest(modules), a(Place(kObjectRect, {F(100), F(100), F(200), F(200)})) {}
  // A box whose left middle (site 3) is at (v, h).
  ObjectRef BoxLeftAt(double v, double h) { return Place(kObjectRect, {F(v - 50), F(h), F(v + 50), F(h + 100)}); }
  // A line of `kind` from `from`'s right middle to `to`'s left middle.
  ObjectRef Tie(int32_t kind, ObjectRef from, ObjectRef to) {
    FixedRect f{}, t{};
    procs().GetObjectBoundsRect(&f, from);
    procs().GetObjectBoundsRect(&t, to);
    const FixedPoint start{(f.top + f.bottom) / 2, f.right - F(2)};
    const FixedPoint end{(t.top + t.bottom) / 2, t.left + F(2)};
    const ObjectRef line = DragTool(kind, start, end);
    EXPECT_NE(line, 0);
    EXPECT_EQ(LineRecord(line)->startObject, from);
    EXPECT_EQ(LineRecord(line)->endObject, to);
    return line;
  }
  // The network around `boxes` solved with each of them moved by (dv, dh).
  NetworkSolution SolveMoved(const std::vector<ObjectRef>& boxes, Fixed dv, Fixed dh) {
    int32_t count = 0;
    NetworkLink* links = CollectNetwork(boxes, &count);
    EXPECT_NE(links, nullptr);
    std::vector<NetworkEntry> moved;
    for (ObjectRef box : boxes) {
      const FixedRect b = Bounds(box);
      moved.push_back({box, {b.top + dv, b.left + dh, b.bottom + dv, b.right + dh}, 10, 10});
    }
    std::sort(moved.begin(), moved.end(),
              [](const NetworkEntry& x, const NetworkEntry& y) { return x.object < y.object; });
    NetworkSolution solution = SolveNetwork(moved, links, count);
    if (links != nullptr) procs().FreeMemBlock(links);
    return solution;
  }
  FixedRect Bounds(ObjectRef object) {
    FixedRect r{};
    procs().GetObjectBoundsRect(&r, object);
    return r;
  }
  ObjectRef a;
};

TEST_F(NetworkTest, ALockedLineCarriesTheOtherBoxByTheSameOffsetAndUndoBringsItBack) {
  const ObjectRef b = BoxLeftAt(150, 400);
  const ObjectRef line = Tie(kSmartLineLocked, a, b);
  ASSERT_EQ(procs().OffsetObject(a, F(100), F(30)), 0);
  EXPECT_EQ(Bounds(a).left, F(200));
  EXPECT_EQ(Bounds(b).left, F(500));
  EXPECT_EQ(Bounds(b).top, F(130));
  EXPECT_EQ(LineRecord(line)->start, (FixedPoint{F(180), F(300)}));
  EXPECT_EQ(LineRecord(line)->end, (FixedPoint{F(180), F(500)}));
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(Bounds(a).left, F(100));
  EXPECT_EQ(Bounds(b).left, F(400));
  EXPECT_EQ(LineRecord(line)->end, (FixedPoint{F(150), F(400)}));
}

TEST_F(NetworkTest, AFixedLengthLinePullsTheFreeBoxAlongItself) {
  const ObjectRef b = BoxLeftAt(150, 400);
  const ObjectRef line = Tie(kSmartLineFixedLength, a, b);
  ASSERT_EQ(procs().OffsetObject(a, 0, F(100)), 0);  // a goes 100 down
  const SmartLineRecord& record = *LineRecord(line);
  EXPECT_EQ(record.start, (FixedPoint{F(250), F(200)}));
  const double dv = D(record.end.v - record.start.v), dh = D(record.end.h - record.start.h);
  EXPECT_NEAR(std::hypot(dv, dh), 200, 0.01);
  // Along the line from the new start towards where the end was.
  EXPECT_NEAR(dv / dh, (150.0 - 250) / (400 - 200), 1e-3);
  EXPECT_NEAR(D(Bounds(b).left), D(record.end.h), 0.01);
  EXPECT_NEAR(D(Bounds(b).top) + 50, D(record.end.v), 0.01);
}

TEST_F(NetworkTest, AFixedAngleLineAtOneDegreeCountsAsHorizontal) {
  const double rise = 200 * std::tan(3.14159265358979 / 180);
  const ObjectRef b = BoxLeftAt(150 + rise, 400);
  const ObjectRef line = Tie(kSmartLineFixedAngle, a, b);
  ASSERT_EQ(procs().OffsetObject(a, 0, F(50)), 0);
  EXPECT_EQ(LineRecord(line)->end.v, LineRecord(line)->start.v);
  EXPECT_EQ(LineRecord(line)->end.h, F(400));
  EXPECT_EQ(Bounds(b).top, F(150));
}

TEST_F(NetworkTest, LinesTouchingOnlyTheMovedBoxFollowItWithOneEnd) {
  const ObjectRef free1 = DragTool(kSmartLineBasic, {F(150), F(198)}, {F(150), F(600)});
  const ObjectRef free2 = DragTool(kSmartLineFixedLength, {F(198), F(150)}, {F(500), F(150)});
  ASSERT_EQ(LineRecord(free2)->startSite, 7);
  ASSERT_EQ(procs().OffsetObject(a, F(-50), 0), 0);
  EXPECT_EQ(LineRecord(free1)->start, (FixedPoint{F(150), F(150)}));
  EXPECT_EQ(LineRecord(free1)->end, (FixedPoint{F(150), F(600)}));
  // The Fixed Length line keeps its 300 points with its free end.
  EXPECT_EQ(LineRecord(free2)->start, (FixedPoint{F(200), F(100)}));
  EXPECT_NEAR(D(procs().PointDistance(&LineRecord(free2)->start, &LineRecord(free2)->end)), 300, 0.01);
}

TEST_F(NetworkTest, AMoveThatWouldCarryALockedBoxOrCannotBeSolvedDoesNotHappen) {
  const ObjectRef b = BoxLeftAt(150, 400);
  Tie(kSmartLineLocked, a, b);
  ASSERT_EQ(host_.host().services().objectAttribute->SetObjectFlag(b, kAttributeLocked, 1), 0);
  procs().OffsetObject(a, F(100), 0);
  EXPECT_EQ(Bounds(a).left, F(100));
  EXPECT_EQ(Bounds(b).left, F(400));

  // Two Fixed Length lines of 200 meeting at c, their far boxes pulled
  // 1000 points apart: no place for c satisfies both.
  const ObjectRef c = BoxLeftAt(500, 400);
  const ObjectRef d = BoxLeftAt(500, 700);
  const ObjectRef e = Place(kObjectRect, {F(450), F(100), F(550), F(200)});
  Tie(kSmartLineFixedLength, e, c);
  Tie(kSmartLineFixedLength, c, d);
  int32_t count = 0;
  NetworkLink* links = CollectNetwork({e, d}, &count);
  ASSERT_NE(links, nullptr);
  const FixedRect be = Bounds(e), bd = Bounds(d);
  const std::vector<NetworkEntry> moved = {{e, {be.top, be.left - F(500), be.bottom, be.right - F(500)}, 10, 10},
                                           {d, {bd.top, bd.left + F(500), bd.bottom, bd.right + F(500)}, 10, 10}};
  EXPECT_FALSE(SolveNetwork(moved, links, count).solved);
  // Moved together, the pair keeps its shape and the network solves.
  const std::vector<NetworkEntry> together = {{e, {be.top, be.left + F(10), be.bottom, be.right + F(10)}, 10, 10},
                                              {d, {bd.top, bd.left + F(10), bd.bottom, bd.right + F(10)}, 10, 10}};
  EXPECT_TRUE(SolveNetwork(together, links, count).solved);
  procs().FreeMemBlock(links);
}

// Two Fixed Length lines from two boxes moved together meet at a third box
// from either side: it goes where both lengths hold, nearest its old place.
TEST_F(NetworkTest, ABoxBetweenTwoFixedLengthLinesGoesWhereBothLengthsHold) {
  const ObjectRef c = Place(kObjectRect, {F(100), F(500), F(200), F(600)});
  const ObjectRef mid = Place(kObjectRect, {F(400), F(300), F(500), F(400)});
  const ObjectRef left = Line(kSmartLineFixedLength, {F(200), F(200)}, {F(400), F(350)});
  const ObjectRef right = Line(kSmartLineFixedLength, {F(200), F(500)}, {F(400), F(350)});
  for (ObjectRef line : {left, right}) LineRecord(line)->parameter = F(250);
  ASSERT_TRUE(LinkLineEnds(a, left, kSmartLineFixedLength, mid, 8, 1));
  ASSERT_TRUE(LinkLineEnds(c, right, kSmartLineFixedLength, mid, 6, 1));
  const NetworkSolution solution = SolveMoved({a, c}, F(50), 0);
  ASSERT_TRUE(solution.solved);
  const NetworkEntry* placed = solution.Find(mid);
  ASSERT_NE(placed, nullptr);
  EXPECT_NEAR(D(placed->rect.top), 450, 0.01);
  EXPECT_NEAR(D(placed->rect.left), 300, 0.01);
  for (ObjectRef line : {left, right}) {
    const NetworkEntry* entry = solution.Find(line);
    ASSERT_NE(entry, nullptr);
    EXPECT_NEAR(D(entry->rect.bottom), 450, 0.01);  // the end on mid's top middle
    EXPECT_NEAR(D(entry->rect.right), 350, 0.01);
  }
}

// Three Fixed Length lines from three boxes moved together far past a hub
// meet there: the first two alone would fold the hub back above the boxes
// (the meeting place nearest where it was), which the third cannot reach;
// it goes where all three hold, carried by the boxes' offset.
TEST_F(NetworkTest, AHubOfThreeFixedLengthLinesGoesWhereAllThreeHold) {
  const ObjectRef c = Place(kObjectRect, {F(100), F(500), F(200), F(600)});
  const ObjectRef d = Place(kObjectRect, {F(100), F(300), F(200), F(400)});
  const ObjectRef hub = Place(kObjectRect, {F(400), F(300), F(500), F(400)});
  const struct {
    ObjectRef from;
    FixedPoint start, end;
    int16_t hubSite;
  } ties[] = {{a, {F(200), F(150)}, {F(450), F(300)}, 3},
              {c, {F(200), F(550)}, {F(450), F(400)}, 5},
              {d, {F(200), F(350)}, {F(400), F(350)}, 1}};
  for (const auto& tie : ties) {
    const ObjectRef line = Line(kSmartLineFixedLength, tie.start, tie.end);
    LineRecord(line)->parameter = ComputeKindParameter(*LineRecord(line));
    ASSERT_TRUE(LinkLineEnds(tie.from, line, kSmartLineFixedLength, hub, 7, tie.hubSite));
  }
  const NetworkSolution solution = SolveMoved({a, c, d}, F(400), F(20));
  ASSERT_TRUE(solution.solved);
  const NetworkEntry* placed = solution.Find(hub);
  ASSERT_NE(placed, nullptr);
  EXPECT_NEAR(D(placed->rect.top), 800, 0.01);
  EXPECT_NEAR(D(placed->rect.left), 320, 0.01);
}

// A hub held by two Fixed Angle lines along one horizontal (which alone
// leave it anywhere along it) and a slanting Fixed Length line from above,
// its three boxes moved together: the hub goes where all three hold, and
// every line's end, the horizontals' included, lands on its site of the hub.
TEST_F(NetworkTest, AHubOfTwoParallelLinesAndAThirdGoesWhereAllHoldWithEveryEndOnIt) {
  const ObjectRef left = BoxLeftAt(450, 100);
  const ObjectRef right = BoxLeftAt(450, 500);
  const ObjectRef top = Place(kObjectRect, {F(100), F(200), F(200), F(300)});
  const ObjectRef hub = BoxLeftAt(450, 300);
  const struct {
    ObjectRef from;
    int32_t kind;
    FixedPoint start, end;
    int16_t fromSite, hubSite;
  } ties[] = {{left, kSmartLineFixedAngle, {F(450), F(200)}, {F(450), F(300)}, 5, 3},
              {right, kSmartLineFixedAngle, {F(450), F(500)}, {F(450), F(400)}, 3, 5},
              {top, kSmartLineFixedLength, {F(200), F(250)}, {F(400), F(350)}, 7, 1}};
  std::vector<ObjectRef> lines;
  for (const auto& tie : ties) {
    const ObjectRef line = Line(tie.kind, tie.start, tie.end);
    LineRecord(line)->parameter = ComputeKindParameter(*LineRecord(line));
    ASSERT_TRUE(LinkLineEnds(tie.from, line, tie.kind, hub, tie.fromSite, tie.hubSite));
    lines.push_back(line);
  }
  const NetworkSolution solution = SolveMoved({left, right, top}, F(40), F(30));
  ASSERT_TRUE(solution.solved);
  const NetworkEntry* placed = solution.Find(hub);
  ASSERT_NE(placed, nullptr);
  EXPECT_NEAR(D(placed->rect.top), 440, 0.01);
  EXPECT_NEAR(D(placed->rect.left), 330, 0.01);
  const double ends[3][2] = {{490, 330}, {490, 430}, {440, 380}};  // the hub's left, right and top middles
  for (size_t i = 0; i < lines.size(); ++i) {
    const NetworkEntry* entry = solution.Find(lines[i]);
    ASSERT_NE(entry, nullptr);
    EXPECT_NEAR(D(entry->rect.bottom), ends[i][0], 0.01) << "line " << i;
    EXPECT_NEAR(D(entry->rect.right), ends[i][1], 0.01) << "line " << i;
  }
}

// A group whose second member carries the links: the group's move is
// followed as its members' moves.
TEST_F(NetworkTest, MovingAGroupMovesWhatItsSecondMemberIsTiedTo) {
  const ObjectRef group = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(kObjectGroup, group), 0);
  const FixedRect frames[2] = {{F(300), F(100), F(350), F(150)}, {F(300), F(200), F(400), F(300)}};
  ObjectRef members[2] = {};
  for (int i = 0; i < 2; ++i) {
    members[i] = procs().NewObject();
    procs().MakeObjectOfKind(kObjectRect, members[i]);
    procs().SetObjectFrame(members[i], &frames[i]);
    procs().AppendChildObject(group, members[i]);
  }
  procs().RecalcObjectBounds(group, 0);
  const ObjectPosition top{0, 0, 0};
  ASSERT_EQ(host_.host().services().page->PlaceObjectAt(&top, group), 0);
  const ObjectRef b = BoxLeftAt(350, 500);
  const ObjectRef line = Line(kSmartLineLocked, {F(350), F(300)}, {F(350), F(500)});
  ASSERT_TRUE(LinkLineEnds(members[1], line, kSmartLineLocked, b, 5, 3));
  ASSERT_EQ(procs().OffsetObject(group, F(40), F(-20)), 0);
  EXPECT_EQ(Bounds(members[1]).left, F(240));
  EXPECT_EQ(Bounds(b).left, F(540));
  EXPECT_EQ(Bounds(b).top, F(280));
  EXPECT_EQ(LineRecord(line)->start, (FixedPoint{F(330), F(340)}));
}

TEST_F(NetworkTest, ACopiedLineIsTiedToTheCopyOfItsStartObjectAndItsEndIsFree) {
  const ObjectRef b = BoxLeftAt(150, 400);
  const ObjectRef line = Tie(kSmartLineBasic, a, b);
  const ObjectRef copyA = procs().DuplicateObject(a);
  const ObjectRef copyLine = procs().DuplicateObject(line);
  ASSERT_GT(copyA, 0);
  ASSERT_GT(copyLine, 0);
  // The host reports a copy of both at once.
  const ObjectRefPair pairs[] = {{a, copyA}, {line, copyLine}};
  host_.host().documents().attachments().SendCopied({pairs[0], pairs[1]});
  const SmartLineRecord* copied = LineRecord(copyLine);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->self, copyLine);
  EXPECT_EQ(copied->startObject, copyA);
  EXPECT_EQ(copied->endObject, 0);
  size_t tiedToCopy = 0;
  for (const LinkRecord& link : Links()) tiedToCopy += link.first == copyA && link.second == copyLine ? 1 : 0;
  EXPECT_EQ(tiedToCopy, 1u);
}

TEST_F(NetworkTest, AnObjectThatReplacesAnotherTakesOverTheLinksOfBothLines) {
  const ObjectRef b = BoxLeftAt(150, 400);
  const ObjectRef c = BoxLeftAt(450, 400);
  const ObjectRef first = Tie(kSmartLineBasic, a, b);
  const ObjectRef second = Tie(kSmartLineBasic, a, c);
  const ObjectRef replacement = Place(kObjectRect, {F(100), F(100), F(200), F(200)});
  const AttachmentRef attachment = procs().FindRelatedObject(a, kSmartLineOwner, 0);
  ASSERT_GT(attachment, 0);
  AttachmentReplaceEvent event{attachment, 1, replacement, a};
  host_.host().tools().Send(tool_, TM_ATTACHMENT_REPLACED, &event);
  EXPECT_EQ(LineRecord(first)->startObject, replacement);
  EXPECT_EQ(LineRecord(second)->startObject, replacement);
  for (const LinkRecord& link : Links()) EXPECT_NE(link.first, a);
  // The replacement is heard: moving it pulls both lines' starts.
  ASSERT_EQ(procs().OffsetObject(replacement, 0, F(20)), 0);
  EXPECT_EQ(LineRecord(first)->start.v, F(170));
  EXPECT_EQ(LineRecord(second)->start.v, F(170));
}

// The outlines of the drag's feedback with `height` x `width`, in order.
std::vector<FixedRect> Outlines(const std::vector<std::vector<FixedPoint>>& drawn, Fixed height, Fixed width) {
  std::vector<FixedRect> out;
  for (const std::vector<FixedPoint>& p : drawn) {
    if (p.size() == 5 && p[2].v - p[0].v == height && p[2].h - p[0].h == width) {
      out.push_back({p[0].v, p[0].h, p[2].v, p[2].h});
    }
  }
  return out;
}

// Each step of a played drag shows the pulled box's outline where the
// solution puts it and takes the step before's away (drawn twice with the
// inverting pen); the end takes the last away and moves the box there.
TEST_F(NetworkTest, EveryStepOfAPlayedDragShowsWhereThePulledBoxGoes) {
  const ObjectRef b = BoxLeftAt(150, 400);
  Tie(kSmartLineFixedLength, a, b);
  const auto& all = host_.host().drawing().dragFeedback().xorPolylines;
  const auto& lines = host_.host().drawing().dragFeedback().xorLines;
  const size_t first = all.size(), firstLine = lines.size();
  host::PlayScript(host_.host(), host::ParsePlayScript(nlohmann::json::parse(
                                     R"([{"press": [150, 150]}, {"move": [200, 150]}, {"move": [250, 150]},
                                         {"release": [250, 150]}])")));
  const std::vector<std::vector<FixedPoint>> drawn(all.begin() + long(first), all.end());
  const FixedRect step1{F(100), F(450), F(200), F(550)}, step2{F(100), F(500), F(200), F(600)};
  EXPECT_EQ(Outlines(drawn, F(100), F(100)), (std::vector<FixedRect>{step1, step1, step2, step2}));
  // The line's preview joins A's right middle to B's left middle at each step.
  const std::vector<FixedPoint> line1{{F(150), F(250)}, {F(150), F(450)}}, line2{{F(150), F(300)}, {F(150), F(500)}};
  EXPECT_EQ(std::vector<std::vector<FixedPoint>>(lines.begin() + long(firstLine), lines.end()),
            (std::vector<std::vector<FixedPoint>>{line1, line1, line2, line2}));
  EXPECT_EQ(Bounds(a).left, F(200));
  EXPECT_EQ(Bounds(b).left, F(500));
}

// A box hung from both sides of another by two Fixed Length lines: widened
// within their reach it is shown where both lengths hold; widened past it,
// the step keeps the solution before (no solution), a step that moves
// nothing draws nothing, and the end applies the solution kept.
TEST_F(NetworkTest, AStepWithoutASolutionKeepsTheOneBeforeAndAStillStepDrawsNothing) {
  const ObjectRef h = Place(kObjectRect, {F(350), F(100), F(450), F(200)});
  const ObjectRef left = Line(kSmartLineFixedLength, {F(150), F(100)}, {F(350), F(150)});
  const ObjectRef right = Line(kSmartLineFixedLength, {F(150), F(200)}, {F(350), F(150)});
  ASSERT_TRUE(LinkLineEnds(a, left, kSmartLineFixedLength, h, 3, 1));
  ASSERT_TRUE(LinkLineEnds(a, right, kSmartLineFixedLength, h, 5, 1));
  const double length = std::hypot(200.0, 50.0);
  const AttachmentRef attachment = procs().FindRelatedObject(a, kSmartLineOwner, 0);
  ASSERT_GT(attachment, 0);
  const auto send = [&](uint32_t code, FixedRect rect) {
    AttachmentEvent event{};
    event.attachment = attachment, event.object = a, event.rect = &rect;
    EXPECT_EQ(host_.host().tools().Send(tool_, code, &event), 1);
    return rect;
  };
  const auto& all = host_.host().drawing().dragFeedback().xorPolylines;
  const size_t first = all.size();
  send(TM_ATTACHMENT_RESHAPE_BEGIN, Bounds(a));
  send(TM_ATTACHMENT_RESHAPE_STEP, {F(100), F(100), F(200), F(300)});  // 200 wide: h hangs lower
  const size_t afterFirst = all.size();
  send(TM_ATTACHMENT_RESHAPE_STEP, {F(100), F(100), F(200), F(300)});
  EXPECT_EQ(all.size(), afterFirst);
  send(TM_ATTACHMENT_RESHAPE_STEP, {F(100), F(100), F(200), F(900)});  // past both lengths
  send(TM_ATTACHMENT_RESHAPE_END, {F(100), F(100), F(200), F(900)});
  const std::vector<std::vector<FixedPoint>> drawn(all.begin() + long(first), all.end());
  const std::vector<FixedRect> shown = Outlines(drawn, F(100), F(100));
  ASSERT_EQ(shown.size(), 4u);
  for (const FixedRect& r : shown) EXPECT_EQ(r, shown[0]);
  // Both lengths hold with h's top middle below a's middle, halfway.
  const double drop = std::sqrt(length * length - 100.0 * 100.0);
  EXPECT_NEAR(D(shown[0].top), 150 + drop, 0.01);
  EXPECT_NEAR(D(shown[0].left), 150, 0.01);
  EXPECT_EQ(Bounds(h), shown[0]);
}

// A document opened with its links takes up its attachment; opened with
// its links' stream gone, the attachment no links take up is disposed of a
// moment after the opening.
TEST_F(NetworkTest, AnOpenedAttachmentThatNoLinksTakeUpIsDisposedOfAMomentLater) {
  Tie(kSmartLineBasic, a, BoxLeftAt(150, 400));
  uint64_t now = 1000;
  host_.host().messages().SetClock([&] { return now; });
  const nlohmann::json saved =
      nlohmann::json::parse(host::SaveDocumentText(host_.host(), host_.host().documents().currentRef()));
  nlohmann::json stripped = saved;
  auto& streams = stripped["streams"];
  for (auto it = streams.begin(); it != streams.end();) {
    it = (*it)["owner"] == "OLnk" ? streams.erase(it) : it + 1;
  }
  ASSERT_LT(stripped["streams"].size(), saved["streams"].size());
  for (const bool withLinks : {true, false}) {
    host::LoadDocumentText(host_.host(), (withLinks ? saved : stripped).dump());
    PageService& page = *host_.host().services().page;
    const ObjectRef box = page.GetObjectByIndex(page.GetCurrentLayer(), page.GetObjectCount(page.GetCurrentLayer()));
    const AttachmentRef attachment = procs().FindRelatedObject(box, kSmartLineOwner, 0);
    ASSERT_GT(attachment, 0) << withLinks;
    host_.host().messages().RunPendingTasks();
    EXPECT_NE(procs().IsAttachmentRecord(attachment), 0) << withLinks;  // not yet
    now += 1000;
    host_.host().messages().RunPendingTasks();
    EXPECT_EQ(procs().IsAttachmentRecord(attachment) != 0, withLinks);
  }
  host_.host().messages().SetClock({});
}

// A chain of 2,000 boxes tied by Locked lines: one move carries every box,
// each placed once (a solve that placed any object twice per level, or
// followed links back, would not end in the test's time; the bench moves
// 10,000).
TEST_F(NetworkTest, OneMoveCarriesALongChainOfLockedBoxes) {
  constexpr int kBoxes = 2000;
  const ObjectPosition top{0, 0, 0};
  PageService& pages = *host_.host().services().page;
  std::vector<ObjectRef> boxes;
  for (int i = 0; i < kBoxes; ++i) {
    const ObjectRef box = procs().NewObject();
    procs().MakeObjectOfKind(kObjectRect, box);
    const FixedRect frame{F(300), F(15 * i), F(302), F(15 * i + 2)};
    procs().SetObjectFrame(box, &frame);
    pages.PlaceObjectAt(&top, box);
    if (!boxes.empty()) {
      const ObjectRef line = procs().NewObject();
      procs().MakeObjectOfKind(kObjectPlugin, line);
      procs().SetObjectField(line, int32_t(kSmartLineOwner), kFieldOwner);
      SmartLineRecord record{};
      record.start = {F(301), F(15 * i - 13)}, record.end = {F(301), F(15 * i)};
      record.self = line, record.kind = kSmartLineLocked;
      record.startObject = boxes.back(), record.endObject = box;
      record.startSite = 5, record.endSite = 3;
      procs().SetObjectData(line, &record, sizeof record);
      pages.PlaceObjectAt(&top, line);
      ASSERT_TRUE(LinkLineEnds(boxes.back(), line, kSmartLineLocked, box, 5, 3));
    }
    boxes.push_back(box);
  }
  ASSERT_EQ(procs().OffsetObject(boxes[0], 0, F(10)), 0);
  for (int i : {1, kBoxes / 2, kBoxes - 1}) EXPECT_EQ(Bounds(boxes[size_t(i)]).top, F(310)) << i;
}

class HandleDragNetworkTest : public NetworkTest {
 protected:
  HandleDragNetworkTest() : NetworkTest({"connector", "objectprobe"}) {}
};

// A plug-in object stretched by its corner handle with the selection tool:
// each step of its owner's drag shows where the box tied to its right side
// goes (drawn, then taken away), and the end moves the box there.
TEST_F(HandleDragNetworkTest, EveryStepOfAHandleDragShowsWhereThePulledBoxGoes) {
  objectprobe::SetUp request{};
  request.frames[0] = {F(100), F(500), F(200), F(600)};
  request.frames[1] = {F(600), F(600), F(650), F(650)};
  host_.Send(host_.tools().Find(objectprobe::kCode), objectprobe::kSetUp, &request);
  const ObjectRef stretched = request.objects[0];
  const ObjectRef b = BoxLeftAt(150, 800);
  const ObjectRef line = Line(kSmartLineFixedLength, {F(150), F(600)}, {F(150), F(800)});
  LineRecord(line)->parameter = ComputeKindParameter(*LineRecord(line));
  ASSERT_TRUE(LinkLineEnds(stretched, line, kSmartLineFixedLength, b, 5, 3));
  ASSERT_EQ(host_.host().documents().SelectOnly(stretched), 0);
  const auto& all = host_.host().drawing().dragFeedback().xorPolylines;
  const size_t first = all.size();
  // The bottom right corner, the probe's handle, 100 points right in steps
  // of 50: the owner's frame moves the box at the last, and the outline
  // shown there is still taken away.
  host_.host().ui().mouse().Drag({F(200), F(600)}, {F(200), F(700)}, 1).Play();
  const std::vector<std::vector<FixedPoint>> drawn(all.begin() + long(first), all.end());
  const FixedRect step1{F(100), F(850), F(200), F(950)}, step2{F(100), F(900), F(200), F(1000)};
  EXPECT_EQ(Outlines(drawn, F(100), F(100)), (std::vector<FixedRect>{step1, step1, step2, step2}));
  EXPECT_EQ(Bounds(stretched).right, F(700));
  EXPECT_EQ(Bounds(b).left, F(900));
}

}  // namespace
}  // namespace lm::connector
