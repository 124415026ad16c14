// Drawing smart lines with the tools' drags, what a drag targets, dragging a
// line's end with the host's selection tool (undone), and the line's answers
// as a plug-in object: fitting to a frame, its outline, refused records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../line_targeting.h"
#include "../smart_line_object.h"
#include "connector_fixture.h"
#include "host/alerts.h"
#include "host/files.h"
#include "host/messages.h"
#include "host/pipes.h"

namespace lm::connector {
namespace {

constexpr FixedRect kBoxA{F(100), F(100), F(200), F(200)};
constexpr FixedRect kBoxB{F(100), F(400), F(200), F(500)};

class LineDrawingTest : public ConnectorTest {
 protected:
  LineDrawingTest() : a(Place(kObjectRect, kBoxA)), b(Place(kObjectRect, kBoxB)) {}
  ObjectRef Group(std::vector<ObjectRef> members) {
    const ObjectRef group = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectGroup, group), 0);
    for (ObjectRef member : members) procs().AppendChildObject(group, member);
    procs().RecalcObjectBounds(group, 0);
    return group;
  }
  ObjectRef Unplaced(FixedRect frame) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectRect, object), 0);
    procs().SetObjectFrame(object, &frame);
    return object;
  }
  int32_t ObjectCount() {
    PageService& pages = *host_.host().services().page;
    return pages.GetObjectCount(pages.GetCurrentLayer());
  }
  ObjectRef a, b;
};

TEST_F(LineDrawingTest, ADragFromOneBoxToAnotherTiesBothEndsAtTheirSitesBehindTheBoxes) {
  const ObjectRef line = DragTool(kSmartLineFixedLength, {F(150), F(195)}, {F(150), F(405)});
  ASSERT_NE(line, 0);
  const SmartLineRecord* record = LineRecord(line);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->start, (FixedPoint{F(150), F(200)}));
  EXPECT_EQ(record->end, (FixedPoint{F(150), F(400)}));
  EXPECT_EQ(record->startObject, a);
  EXPECT_EQ(record->endObject, b);
  EXPECT_EQ(record->startSite, 5);
  EXPECT_EQ(record->endSite, 3);
  EXPECT_EQ(record->parameter, F(200));
  const std::vector<LinkRecord> links = Links();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].first, a);
  EXPECT_EQ(links[0].second, line);
  EXPECT_EQ(links[0].firstSite, 5);
  EXPECT_EQ(links[1].first, line);
  EXPECT_EQ(links[1].second, b);
  EXPECT_EQ(links[1].secondSite, 3);
  EXPECT_LT(LayerIndex(line), LayerIndex(a));
  EXPECT_LT(LayerIndex(line), LayerIndex(b));
  // The drawing was one step: undone, the line is gone.
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(ObjectCount(), 2);
}

TEST_F(LineDrawingTest, AClickOnAnObjectOrADragBackOntoItMakesNothing) {
  EXPECT_EQ(DragTool(kSmartLineBasic, {F(150), F(150)}, {F(150), F(150)}), 0);
  EXPECT_EQ(DragTool(kSmartLineBasic, {F(150), F(195)}, {F(120), F(110)}), 0);
  EXPECT_EQ(ObjectCount(), 2);
  EXPECT_TRUE(Links().empty());
}

TEST_F(LineDrawingTest, TargetsPreferOrdinaryObjectsAndFindLinesOnlyNearTheirEnds) {
  // A box under the far end of a horizontal line from (300, 100) to (300, 600).
  const ObjectRef under = Place(kObjectRect, {F(290), F(590), F(310), F(610)});
  const ObjectRef line = Line(kSmartLineBasic, {F(300), F(100)}, {F(300), F(600)});
  const struct {
    FixedPoint at;
    ObjectRef target;
    int16_t site;
  } cases[] = {
      {{F(300), F(350)}, 0, -1},     // near the middle: nothing
      {{F(300), F(102)}, line, 0},   // near the start
      {{F(300), F(600)}, under, 4},  // the box under the end wins
      {{F(150), F(198)}, a, 5},
  };
  for (const auto& c : cases) {
    int16_t site = -1;
    EXPECT_EQ(FindTargetUnderPoint(0, c.at, &site), c.target) << c.at.h;
    EXPECT_EQ(site, c.site) << c.at.h;
  }
  // A line is its own end's target only when it is not the one excluded.
  int16_t site = -1;
  EXPECT_EQ(FindTargetUnderPoint(line, {F(300), F(102)}, &site), 0);
}

TEST_F(LineDrawingTest, ANestedMemberNotItsGroupIsLinked) {
  const ObjectRef member = Unplaced({F(300), F(300), F(340), F(340)});
  const ObjectRef outer = Group({Group({member}), Unplaced({F(300), F(600), F(340), F(640)})});
  const ObjectPosition top{0, 0, 0};
  ASSERT_EQ(host_.host().services().page->PlaceObjectAt(&top, outer), 0);
  const ObjectRef line = DragTool(kSmartLineBasic, {F(150), F(195)}, {F(302), F(320)});
  ASSERT_NE(line, 0);
  EXPECT_EQ(LineRecord(line)->endObject, member);
  EXPECT_EQ(LineRecord(line)->endSite, 1);
  EXPECT_EQ(LineRecord(line)->end, (FixedPoint{F(300), F(320)}));
}

TEST_F(LineDrawingTest, DraggingAnEndMovesItOrTiesItAnewAndUndoGivesTheOldEndBack) {
  const ObjectRef line = DragTool(kSmartLineBasic, {F(150), F(195)}, {F(300), F(700)});
  ASSERT_NE(line, 0);
  ASSERT_EQ(LineRecord(line)->endObject, 0);
  const FixedPoint freeEnd{F(300), F(700)};
  ASSERT_EQ(LineRecord(line)->end, freeEnd);
  host::Undo& undo = host_.host().undo();

  // The free end to an empty place: it only moves.
  ArrowDrag(freeEnd, {F(350), F(650)});
  EXPECT_EQ(LineRecord(line)->end, (FixedPoint{F(350), F(650)}));
  EXPECT_EQ(LineRecord(line)->endObject, 0);
  EXPECT_EQ(Links().size(), 1u);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(LineRecord(line)->end, freeEnd);
  FixedRect bounds{};
  procs().GetObjectBounds(line, &bounds);
  EXPECT_EQ(bounds.right, F(700));

  // The free end onto box B's left side: tied there.
  ArrowDrag(freeEnd, {F(150), F(405)});
  EXPECT_EQ(LineRecord(line)->endObject, b);
  EXPECT_EQ(LineRecord(line)->endSite, 3);
  EXPECT_EQ(LineRecord(line)->end, (FixedPoint{F(150), F(400)}));
  EXPECT_EQ(Links().size(), 2u);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(LineRecord(line)->endObject, 0);
  EXPECT_EQ(LineRecord(line)->end, freeEnd);
  EXPECT_EQ(Links().size(), 1u);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(LineRecord(line)->endObject, b);
  EXPECT_EQ(Links().size(), 2u);
}

TEST_F(LineDrawingTest, ARightToLeftLineStretchedByItsFrameKeepsItsStartOnTheLeftEdge) {
  const ObjectRef line = Line(kSmartLineFixedLength, {F(300), F(500)}, {F(300), F(200)});
  FixedRect frame{F(300), F(100), F(300) + 1, F(500)};
  ObjectNewFrameRecord record{line, &frame};
  EXPECT_EQ(host_.host().tools().Send(tool_, TM_OBJECT_SET_FRAME, &record), 1);
  // Equal verticals are a tie: the start goes with the top-left corner.
  EXPECT_EQ(LineRecord(line)->start, (FixedPoint{F(300), F(400)}));
  EXPECT_EQ(LineRecord(line)->end, (FixedPoint{F(300), F(200)}));
  EXPECT_EQ(LineRecord(line)->parameter, F(200));
  EXPECT_EQ(frame, LineRecord(line)->bounds);
}

TEST_F(LineDrawingTest, AKinkedOutlineHasFourPointsWhenItsFlagsAreEqualElseThree) {
  const ObjectRef line = Line(kSmartLineKinked, {F(100), F(300)}, {F(200), F(500)});
  const struct {
    uint16_t flags[2];
    std::vector<FixedPoint> points;
  } cases[] = {
      {{0, 0}, {{F(100), F(300)}, {F(100), F(400)}, {F(200), F(400)}, {F(200), F(500)}}},
      {{1, 1}, {{F(100), F(300)}, {F(150), F(300)}, {F(150), F(500)}, {F(200), F(500)}}},
      {{1, 0}, {{F(100), F(300)}, {F(200), F(300)}, {F(200), F(500)}}},
      {{0, 1}, {{F(100), F(300)}, {F(100), F(500)}, {F(200), F(500)}}},
  };
  for (const auto& c : cases) {
    std::memcpy(&LineRecord(line)->parameter, c.flags, 4);
    ObjectOutlineRecord outline{line, 0, nullptr, -1};
    host_.host().tools().Send(tool_, TM_OBJECT_GET_OUTLINE, &outline);
    ASSERT_EQ(outline.given, 1);
    ASSERT_NE(outline.outline, nullptr);
    int32_t count = 0;
    std::memcpy(&count, static_cast<uint8_t*>(outline.outline) + 4, 4);
    ASSERT_EQ(count, int32_t(c.points.size())) << c.flags[0] << c.flags[1];
    std::vector<FixedPoint> points(static_cast<size_t>(count));
    std::memcpy(points.data(), static_cast<uint8_t*>(outline.outline) + 8, points.size() * sizeof(FixedPoint));
    EXPECT_EQ(points, c.points) << c.flags[0] << c.flags[1];
    procs().FreeMemBlock(outline.outline);
  }
}

// A stored record of another size or an unknown kind: the object is kept
// with its bytes as stored, is neither drawn nor linked, and the user is
// told which object it is.
TEST_F(LineDrawingTest, AStoredRecordOfAnotherSizeOrKindIsKeptButNotALine) {
  SmartLineRecord good{};
  good.kind = kSmartLineBasic;
  const struct {
    uint32_t size;
    int32_t kind;
  } cases[] = {{sizeof good + 1, kSmartLineBasic},
               {sizeof good - 4, kSmartLineBasic},
               {sizeof good, 0},
               {sizeof good, 7},
               {sizeof good, -104}};
  for (const auto& c : cases) {
    const ObjectRef line = Line(kSmartLineBasic, {F(10), F(10)}, {F(20), F(30)});
    std::vector<uint8_t> bytes(c.size, 0x5A);
    SmartLineRecord stored = *LineRecord(line);
    stored.kind = c.kind;
    std::memcpy(bytes.data(), &stored, std::min<size_t>(c.size, sizeof stored));
    host::Files& files = host_.host().files();
    InputPipe* pipe = files.AdoptPipe(host::MakeMemoryInputPipe(bytes.data(), c.size));
    const size_t alerts = host_.host().alerts().shown().size();
    ObjectReadRecord read{line, c.size, nullptr, pipe, nullptr, 0};
    EXPECT_EQ(host_.host().tools().Send(tool_, TM_OBJECT_READ, &read), 1) << c.size << " " << c.kind;
    files.ClosePipe(pipe);
    EXPECT_EQ(LineRecord(line), nullptr) << c.size << " " << c.kind;
    ASSERT_EQ(procs().GetPluginObjectDataSize(line), c.size);
    EXPECT_EQ(std::memcmp(procs().GetObjectRecord(line), bytes.data(), c.size), 0);
    ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
    EXPECT_NE(host_.host().alerts().shown().back().message.find(std::to_string(line)), std::string::npos);
    RelinkSmartLineRequest relink{line, a, b, 1};
    host_.host().messages().Broadcast(TM_RELINK_SMART_LINE, &relink);
    EXPECT_EQ(relink.linked, 0);
  }
}

}  // namespace
}  // namespace lm::connector
