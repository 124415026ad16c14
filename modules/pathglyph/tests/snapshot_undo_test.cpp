// The snapshot undo of a curve text and its path: a text bound to a curved
// path, its record and the path's points changed together; undo and redo
// give both back exactly, and a host that cannot grow the record leaves
// both as they were.
#include <algorithm>
#include <cstring>
#include <vector>

#include "curve_text_make.h"
#include "curve_text_undo.h"
#include "edit_undo.h"
#include "host/documents.h"
#include "pathglyph_fixture.h"
#include "sdk/services/selection_service.h"
#include "sdk/text_tool_messages.h"
#include "tool_state.h"

namespace lm::pathglyph::testing {
namespace {

class SnapshotUndoTest : public PathglyphTest {
 protected:
  SnapshotUndoTest() {
    path_ = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectBezier, path_), 0);
    const FixedPoint s[] = {{F(300), F(80)}, {F(100), F(200)}, {F(500), F(400)}, {F(300), F(520)}};
    EXPECT_EQ(procs().SetObjectPoints(path_, s, 4), 0);
    procs().RecalcObjectBounds(path_, 0);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, path_), 0);
    BindTextToPathRequest request{Object(kText), path_, -1};
    EXPECT_EQ(host_.Send(tool_, TM_BIND_TEXT_TO_PATH, &request), 0);
    curve_ = request.result;
    host_.host().undo().Clear();
  }
  // The record as stored, with the word that asks for a new layout cleared:
  // putting a record back always sets it.
  std::vector<std::byte> Record() {
    const auto* bytes = static_cast<const std::byte*>(procs().GetObjectRecord(curve_));
    std::vector<std::byte> copy(bytes, bytes + procs().GetPluginObjectDataSize(curve_));
    std::memset(copy.data() + offsetof(CurveTextHeader, objectMoved), 0, sizeof(int16_t));
    return copy;
  }
  std::vector<FixedPoint> Points() {
    MemBlock block = procs().GetObjectPoints(path_, 1);
    std::vector<FixedPoint> points(PointBlockPoints(block), PointBlockPoints(block) + PointBlockCount(block));
    procs().FreeMemBlock(block);
    return points;
  }
  // The snapshot, then three characters and the path's curve changed
  // outside the host's records: the snapshot alone stands for them.
  void ChangeBoth() {
    host::Undo& undo = host_.host().undo();
    undo.BeginGroup();
    ASSERT_TRUE(PostObjectSnapshotUndo(curve_, kSnapshotOfText));
    {
      UnrecordedChanges unrecorded;
      RemoveCurveTextChars(static_cast<CurveTextRecord*>(procs().GetObjectRecord(curve_)), 0, 2);
      const FixedPoint other[] = {{F(310.25), F(90.5)}, {F(150), F(250.125)}, {F(450), F(350)}, {F(290), F(510)},
                                  {F(290), F(510)},     {F(250), F(530)},     {F(200), F(540)}, {F(150), F(545)}};
      ASSERT_EQ(procs().SetObjectPoints(path_, other, 8), 0);
    }
    undo.EndGroup(0);
  }

  ObjectRef path_ = -1, curve_ = -1;
};

TEST_F(SnapshotUndoTest, UndoAndRedoGiveTheRecordAndTheCurvedPathBackExactly) {
  ASSERT_NE(curve_, -1);
  ASSERT_EQ(PathOfCurveText(curve_), path_);
  const std::vector<std::byte> record = Record();
  const std::vector<FixedPoint> points = Points();
  ChangeBoth();
  const std::vector<std::byte> changedRecord = Record();
  const std::vector<FixedPoint> changedPoints = Points();
  ASSERT_NE(changedRecord, record);
  ASSERT_EQ(changedPoints.size(), 8u);
  host::Undo& undo = host_.host().undo();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(undo.UndoStep(), 0);
    EXPECT_EQ(Record(), record);
    EXPECT_EQ(Points(), points) << "every control point as it was: the curve is not flattened";
    ASSERT_EQ(undo.RedoStep(), 0);
    EXPECT_EQ(Record(), changedRecord);
    EXPECT_EQ(Points(), changedPoints);
  }
}

TEST_F(SnapshotUndoTest, ARecordThatCannotGrowLeavesBothAsTheyAre) {
  ChangeBoth();
  const std::vector<std::byte> record = Record();
  const std::vector<FixedPoint> points = Points();
  // The state of now is larger than what the record keeps room for (and
  // the host keeps no record of its own of that growth).
  auto* curve = static_cast<CurveTextRecord*>(procs().GetObjectRecord(curve_));
  std::vector<std::byte> bigger(procs().GetPluginObjectDataSize(curve_) + 8000);
  std::memcpy(bigger.data(), curve, procs().GetPluginObjectDataSize(curve_));
  {
    UnrecordedChanges unrecorded;
    ASSERT_EQ(procs().SetObjectData(curve_, bigger.data(), uint32_t(bigger.size())), 0);
  }
  const std::vector<std::byte> big = Record();
  const auto resize = procs().SetUndoRecordDataSize;
  procs().SetUndoRecordDataSize = [](UndoRecord*, uint32_t) -> uint8_t { return 0; };
  EXPECT_EQ(host_.host().undo().UndoStep(), 0);
  procs().SetUndoRecordDataSize = resize;
  EXPECT_EQ(Record(), big);
  EXPECT_EQ(Points(), points);
  ASSERT_NE(record, big);
}

// Objects selected before an exchange are selected after it, both ways,
// also on a host whose change of a path's geometry drops the selection.
SelectionService* gDropping = nullptr;
int32_t (*gShapeProc)(ObjectRef, const void*, uint32_t) = nullptr;

TEST_F(SnapshotUndoTest, TheSelectionStaysWhatItWas) {
  host::Documents& documents = host_.host().documents();
  documents.ClearSelection();
  documents.Select(curve_);
  documents.Select(Object(kCircle));
  ChangeBoth();
  SelectionService& selection = *host_.host().services().selection;
  const auto selected = [&] {
    return std::vector<bool>{selection.IsObjectSelected(curve_) != 0, selection.IsObjectSelected(Object(kCircle)) != 0,
                             selection.IsObjectSelected(path_) != 0};
  };
  const std::vector<bool> before{true, true, false};
  ASSERT_EQ(selected(), before);
  host::Undo& undo = host_.host().undo();
  for (const bool dropping : {false, true}) {
    SCOPED_TRACE(dropping ? "the host drops the selection" : "the host keeps it");
    gDropping = &selection;
    gShapeProc = procs().SetObjectShape;
    if (dropping) {
      procs().SetObjectShape = [](ObjectRef object, const void* shape, uint32_t size) {
        gDropping->DeselectAll();
        return gShapeProc(object, shape, size);
      };
    }
    ASSERT_EQ(undo.UndoStep(), 0);
    EXPECT_EQ(selected(), before);
    ASSERT_EQ(undo.RedoStep(), 0);
    EXPECT_EQ(selected(), before);
    procs().SetObjectShape = gShapeProc;
  }
}

// A layout snapshot, redone, lays the text out again at the anchor distance
// noted when it was taken: on a straight path running right the first
// character starts that far from the path's start. A snapshot of the text
// leaves the layout where the record's own anchor puts it.
TEST_F(SnapshotUndoTest, ALayoutSnapshotRedoneLaysOutAtTheSavedAnchor) {
  // The fixture's curve made a straight run to the right, the text set
  // from its start.
  const FixedPoint straight[] = {{F(300), F(100)}, {F(300), F(100)}, {F(300), F(600)}, {F(300), F(600)}};
  {
    UnrecordedChanges unrecorded;
    ASSERT_EQ(procs().SetObjectPoints(path_, straight, 4), 0);
    static_cast<CurveTextRecord*>(procs().GetObjectRecord(curve_))->textAlign = kAlignLeft;
    RelayoutObject(curve_);
  }
  const ObjectRef curve = curve_;
  // Where the first character's start lies along the line, in points.
  const auto firstStart = [&] {
    auto* record = static_cast<CurveTextRecord*>(procs().GetObjectRecord(curve));
    const CurveTextChar& first = CharTable(record)[0];
    return FixedToDouble(record->refOrigin.h + first.center.h - first.charLen / 2) - 100.0;
  };
  const double own = firstStart();
  host::Undo& undo = host_.host().undo();
  undo.Clear();
  const struct {
    int16_t kind;
    double anchor;
    bool atAnchor;
  } cases[] = {{kSnapshotOfLayout, 40, true}, {kSnapshotOfLayout, 75.5, true}, {kSnapshotOfText, 40, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " at " << c.anchor);
    ToolState()->anchorDistance = DoubleToFixed(c.anchor);
    undo.BeginGroup();
    ASSERT_TRUE(PostObjectSnapshotUndo(curve, c.kind));
    undo.EndGroup(0);
    ToolState()->anchorDistance = 0;
    ASSERT_EQ(undo.UndoStep(), 0);
    ASSERT_EQ(undo.RedoStep(), 0);
    EXPECT_NEAR(firstStart(), c.atAnchor ? c.anchor : own, 0.01);
    ASSERT_EQ(undo.UndoStep(), 0);
    EXPECT_NEAR(firstStart(), own, 0.01) << "undo puts the record as it was back";
  }
}

// The history counts the inks and the strokes its copies name: each of the
// two records that keep a copy of the record adds one for every style that
// names them, and nothing for a reference beyond the tables.
TEST_F(SnapshotUndoTest, TheHistoryCountsWhatTheKeptCopiesName) {
  auto* record = static_cast<CurveTextRecord*>(procs().GetObjectRecord(curve_));
  ASSERT_GE(record->charArrayOffset, 1);
  StrokeRecord pen{};
  pen.width = pen.height = F(2);
  const StrokeRef stroke = procs().AddStroke(&pen);
  const InkRef ink = procs().GetObjectFillInk(curve_);
  ASSERT_NE(ink, kNoInk);
  StyleTable(record)[0].style.frameStroke = uint32_t(stroke);
  StyleTable(record)[0].style.frameInk = uint32_t(ink);
  uint32_t naming = 0;
  for (int32_t i = 0; i < record->charArrayOffset; ++i) {
    const TextStyle& style = StyleTable(record)[i].style;
    naming += (style.ink == uint32_t(ink)) + (style.frameInk == uint32_t(ink));
  }
  std::vector<uint32_t> inks(size_t(ink) + 1), strokes(size_t(stroke) + 1);
  UndoCensusTables tables{strokes.data(), uint32_t(strokes.size()), inks.data(), uint32_t(inks.size())};
  host::Undo& undo = host_.host().undo();
  undo.BeginGroup();
  ASSERT_TRUE(PostObjectDataUndo(curve_));
  ASSERT_TRUE(PostObjectSnapshotUndo(curve_, kSnapshotOfText));
  undo.EndGroup(0);
  undo.Census(&tables);
  EXPECT_EQ(inks[size_t(ink)], 2 * naming);
  EXPECT_EQ(strokes[size_t(stroke)], 2u);
  // Tables too short for the references count nothing and stay whole.
  std::fill(inks.begin(), inks.end(), 0);
  UndoCensusTables small{strokes.data(), uint32_t(stroke), inks.data(), uint32_t(ink)};
  std::fill(strokes.begin(), strokes.end(), 0);
  undo.Census(&small);
  EXPECT_EQ(inks[size_t(ink)], 0u);
  EXPECT_EQ(strokes[size_t(stroke)], 0u);
}

}  // namespace
}  // namespace lm::pathglyph::testing
