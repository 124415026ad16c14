// The edit box on an extruded object's record: built and released with the
// edit state, frame handles outside edit mode and face handles in it, the
// box in the exclusive-or pen, and the state kept when no box can be made.
#include <gtest/gtest.h>

#include <vector>

#include "edit_box_record.h"
#include "host/documents.h"
#include "host/draw_recording.h"
#include "host/memory.h"
#include "object_messages.h"
#include "square_fixture.h"

namespace {

using namespace lm::extrude;
using lm::ObjectRef;

class EditBoxRecord : public SquareFixture {
 protected:
  lm::FixedRect Bounds(ObjectRef object) {
    lm::FixedRect r{};
    procs().GetObjectBounds(object, &r);
    return r;
  }
  lm::WindowPoint Window(lm::Fixed v, lm::Fixed h) {
    const lm::FixedPoint p{v, h};
    lm::WindowPoint w{};
    procs().DocToWindowPoint(&p, &w);
    return w;
  }
};

TEST_F(EditBoxRecord, FrameHandlesOutsideEditModeAndFaceHandlesInIt) {
  const ObjectRef object = ExtrudedSquare();
  const lm::FixedRect frame = Bounds(object);
  const Record record = RecordOf(object);
  const lm::Fixed midV = frame.top + (frame.bottom - frame.top) / 2;
  int32_t face = 0, handle = 0;
  EXPECT_TRUE(HitRecordHandle(record, Window(midV, frame.right), frame, &face, &handle));
  EXPECT_EQ(face, 0);
  EXPECT_EQ(handle, kHandleRightMiddle);
  EXPECT_TRUE(HitRecordHandle(record, Window(frame.top, frame.left), frame, &face, &handle));
  EXPECT_EQ(handle, kHandleTopLeft);
  // Far from every handle.
  const lm::WindowPoint away = Window(midV, frame.left + (frame.right - frame.left) / 3);
  EXPECT_FALSE(HitRecordHandle(record, away, frame, &face, &handle));
  EXPECT_EQ(face, -1);
  EXPECT_EQ(handle, -1);

  ASSERT_TRUE(BuildEditDatabase(record, frame));
  EditObjectDB* box = EditDatabaseOf(record);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(record.Header().state & kStateEditBit, kStateEditBit);
  EXPECT_FALSE(HitRecordHandle(record, away, frame, &face, &handle));
  EXPECT_EQ(face, kNoFace);
  EXPECT_EQ(handle, kNoHandle);
  // The box lies on the object: its right face's handle is where the
  // database projects it, and the press finds it there.
  lm::FixedPoint right{};
  ASSERT_TRUE(box->GetFaceCentre(4, &right));
  lm::WindowPoint w{};
  procs().DocToWindowPoint(&right, &w);
  EXPECT_TRUE(HitRecordHandle(record, w, frame, &face, &handle));
  EXPECT_EQ(face, 4);
  EXPECT_EQ(handle, kFaceHandle);
  lm::FixedRect boxBounds{};
  GetEditDatabaseBoundsOf(record, &boxBounds);
  EXPECT_LE(std::abs(boxBounds.left - frame.left), 4 << 16);
  EXPECT_LE(std::abs(boxBounds.right - frame.right), 4 << 16);

  // In edit mode the handles drawn are the six face handles.
  auto& docs = host.documents();
  docs.invalidatedHandles().clear();
  docs.highlightedHandles().clear();
  DrawRecordHandles(record, frame);
  EXPECT_EQ(docs.invalidatedHandles().size() + docs.highlightedHandles().size(), 6u);

  ReleaseEditDatabase(record);
  EXPECT_EQ(record.Header().state, kStateSolid);
  EXPECT_EQ(record.Header().editDatabase, 0u);
  EXPECT_EQ(EditDatabaseOf(record), nullptr);
  docs.invalidatedHandles().clear();
  DrawRecordHandles(record, frame);
  EXPECT_EQ(docs.invalidatedHandles().size(), 8u);
}

TEST_F(EditBoxRecord, TheBoxDrawnTwiceInBluePutsEveryCallBackAsItWas) {
  const ObjectRef object = ExtrudedSquare();
  const Record record = RecordOf(object);
  ASSERT_TRUE(BuildEditDatabase(record, Bounds(object)));
  lm::DrawState& state = *host.globals().hostContext->drawState;
  state.penWidth = state.penHeight = 3 << 16;
  lm::host::RecordingPort port(false);
  DrawEditBox(record);
  const auto modes = port.Of("SetPenMode");
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(state.penWidth, 3 << 16);
  // The edges and the three axes.
  const size_t drawn = port.Of("DrawPolygon").size();
  EXPECT_GE(drawn, 3u + 4u);
  port.Clear();
  DrawEditBox(record);
  EXPECT_EQ(port.Of("DrawPolygon").size(), drawn);
  ReleaseEditDatabase(record);
  port.Clear();
  DrawEditBox(record);
  EXPECT_TRUE(port.calls().empty());
}

TEST_F(EditBoxRecord, WithoutMemoryForTheBoxTheEditBitStaysAndPressesTurnNothing) {
  const ObjectRef object = ExtrudedSquare();
  const Record record = RecordOf(object);
  const lm::FixedRect frame = Bounds(object);
  lm::host::Memory& memory = host.memory();
  const uint64_t limit = memory.limit();
  memory.SetLimit(memory.liveBytes());
  EXPECT_FALSE(BuildEditDatabase(record, frame));
  memory.SetLimit(limit);
  EXPECT_EQ(record.Header().state & kStateEditBit, kStateEditBit);
  EXPECT_EQ(record.Header().editDatabase, 0u);
  int32_t face = 0, handle = 0;
  const lm::Fixed midV = frame.top + (frame.bottom - frame.top) / 2;
  EXPECT_TRUE(HitRecordHandle(record, Window(midV, frame.right), frame, &face, &handle));
  EXPECT_EQ(face, -1);
  EXPECT_EQ(handle, -1);
  lm::host::RecordingPort port(false);
  DrawEditBox(record);
  DrawRecordHandles(record, frame);
  EXPECT_TRUE(port.calls().empty());
  ReleaseEditDatabase(record);
  EXPECT_EQ(record.Header().state, kStateSolid);
}

TEST_F(EditBoxRecord, ACopiedRecordWordFindsNoBox) {
  const ObjectRef object = ExtrudedSquare();
  const Record record = RecordOf(object);
  ASSERT_TRUE(BuildEditDatabase(record, Bounds(object)));
  std::vector<uint8_t> copy(record.bytes, record.bytes + record.size);
  const Record copied{copy.data(), uint32_t(copy.size())};
  ASSERT_NE(EditDatabaseOf(copied), nullptr);
  // Building again replaces the box: the old number names nothing.
  ASSERT_TRUE(BuildEditDatabase(record, Bounds(object)));
  EXPECT_EQ(EditDatabaseOf(copied), nullptr);
  EXPECT_NE(EditDatabaseOf(record), nullptr);
  ReleaseEditDatabase(record);
}

TEST_F(EditBoxRecord, ASelectedObjectShowsItsEightFrameHandlesOutsideEditModeOnly) {
  const ObjectRef object = ExtrudedSquare();
  auto& handles = host.documents().invalidatedHandles();
  handles.clear();
  const lm::ObjectHandlesRecord record{object, object, 1};
  EXPECT_EQ(DrawExtrusionHandles(record), 1);
  ASSERT_EQ(handles.size(), 8u);
  const lm::FixedRect frame = Bounds(object);
  EXPECT_EQ(handles[0], (lm::FixedPoint{frame.top, frame.left}));
  EXPECT_EQ(handles[7], (lm::FixedPoint{frame.top + (frame.bottom - frame.top) / 2, frame.right}));
  ASSERT_TRUE(BeginRecordEdit(object));
  handles.clear();
  EXPECT_EQ(DrawExtrusionHandles(record), 1);
  EXPECT_TRUE(handles.empty());
  EndRecordEdit(object);
  const ObjectRef plain = PlaceSquare(200, 20);
  EXPECT_EQ(DrawExtrusionHandles({plain, plain, 1}), 0);
}

}  // namespace
