// Drawing linked instances: the macro's picture scaled into the instance's
// bounds (refitted when the picture's own frame differs from the macro's),
// the self-reference guard, drawing from a stream without an object, and a
// picture that shows its own macro.
#include <cstring>
#include <vector>

#include "host/draw_postscript.h"
#include "host/draw_recording.h"
#include "macro_object_data.h"
#include "macro_object_draw.h"
#include "macro_object_stream.h"
#include "macro_sets.h"
#include "macros_fixture.h"
#include "sdk/object_resources.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"

namespace lm::macros::testing {
namespace {

class DrawTest : public MacrosTest {
 protected:
  DrawTest() {
    LoadSample();
    PageService& pages = *host_.host().services().page;
    source_ = pages.GetObjectByIndex(pages.GetCurrentLayer(), 1);
    entry_ = AddObjectMacro(source_, "Boxes", 1, false, 0, 1, &frame_);
  }
  // Where the pictures drawn while `draw` ran were put: the matrices that
  // map a picture's objects into their destinations.
  template <typename Draw>
  std::vector<Matrix> Placements(Draw draw) {
    host::RecordingPort recording(false);
    draw();
    std::vector<Matrix> placed;
    for (const host::DrawCall& call : recording.Of("PushPortMatrix")) placed.push_back(call.matrix);
    return placed;
  }
  static FixedRect Rect(double top, double left, double bottom, double right) {
    return FixedRect{DoubleToFixed(top), DoubleToFixed(left), DoubleToFixed(bottom), DoubleToFixed(right)};
  }
  double Width() const { return FixedToDouble(frame_.right - frame_.left); }
  double Height() const { return FixedToDouble(frame_.bottom - frame_.top); }

  ObjectRef source_ = kNoObject;
  MacroEntry entry_{};
  FixedRect frame_{};
};

TEST_F(DrawTest, ThePictureFillsTheBoundsTheMacrosFrameStandsFor) {
  const double top = FixedToDouble(frame_.top), left = FixedToDouble(frame_.left);
  struct Case {
    const char* what;
    FixedRect macroFrame;  // the macro's frame, beside the picture's own
    FixedRect bounds;
    double scaleH, scaleV, left, top;  // where the picture goes
  };
  const Case cases[] = {
      {"its own size", frame_, Rect(300, 200, 300 + Height(), 200 + Width()), 1, 1, 200, 300},
      {"stretched twice as wide", frame_, Rect(300, 200, 300 + Height(), 200 + 2 * Width()), 2, 1, 200, 300},
      // The macro's frame half the picture's, inset by 10 and 5: the bounds
      // stand for that part, so the whole picture reaches out past them.
      {"a frame inside the picture", Rect(top + 5, left + 10, top + 5 + Height() / 2, left + 10 + Width() / 2),
       Rect(300, 200, 300 + Height() / 2, 200 + Width() / 2), 1, 1, 190, 295},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    procs().GetMacroRecord(entry_)->pictureFrame = c.macroFrame;
    const ObjectRef object = NewInstance(entry_, c.bounds);
    const std::vector<Matrix> placed = Placements([&] { DrawMacroObject(object); });
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_NEAR(placed[0].m[0], c.scaleH, 1e-3);
    EXPECT_NEAR(placed[0].m[4], c.scaleV, 1e-3);
    // The picture's top-left corner lands at (left, top).
    EXPECT_NEAR(placed[0].m[6] + left * placed[0].m[0], c.left, 1e-2);
    EXPECT_NEAR(placed[0].m[7] + top * placed[0].m[4], c.top, 1e-2);
    procs().DisposeObject(object);
  }
}

TEST_F(DrawTest, AnInstanceOfTheGuardedMacroClearsTheGuardAndStillDraws) {
  const ObjectRef object = NewInstance(entry_, frame_);
  const MacroEntry guarded = entry_;
  gMacroGuard = &guarded;
  EXPECT_EQ(Placements([&] { DrawMacroObject(object); }).size(), 1u);
  EXPECT_EQ(gMacroGuard, nullptr);
  // Another macro's instance leaves the guard as it is.
  const MacroEntry other = AddObjectMacro(source_, "Other", 2);
  gMacroGuard = &guarded;
  EXPECT_EQ(Placements([&] { DrawMacroObject(NewInstance(other, frame_)); }).size(), 1u);
  EXPECT_EQ(gMacroGuard, &guarded);
  gMacroGuard = nullptr;
}

TEST_F(DrawTest, AnInstanceWhoseMacroTheDocumentLacksDrawsNothing) {
  const ObjectRef object = NewInstance(MacroEntry{1999, 1, 1, 1, 1, 1, 1, 1}, frame_);
  EXPECT_TRUE(Placements([&] { DrawMacroObject(object); }).empty());
  // Nor does an object of another kind's short data.
  const ObjectRef shortData = procs().NewObject();
  procs().MakeObjectOfKind(kMacroObjectKind, shortData);
  const uint32_t word = 2;
  procs().SetObjectData(shortData, &word, sizeof word);
  EXPECT_TRUE(Placements([&] { DrawMacroObject(shortData); }).empty());
}

TEST_F(DrawTest, APictureThatShowsItsOwnMacroDrawsOnceAndStops) {
  // The macro's picture becomes one of an instance of itself.
  const ObjectRef inner = NewInstance(entry_, frame_);
  void* picture = nullptr;
  ASSERT_EQ(host_.host().services().object->FlattenObject(&picture, inner, 0), 0);
  ASSERT_TRUE(StoreMacroPicture(entry_, picture, procs().GetBlockSize(picture)));
  procs().FreeMemBlock(picture);
  // Drawn by the host, as a page draws it: the instance is put in place, its
  // picture's instance inside it, and that one's picture no more.
  const ObjectRef outer = NewInstance(entry_, frame_);
  const std::vector<Matrix> placed = Placements([&] { procs().DrawObjectInRect(outer, &frame_); });
  EXPECT_EQ(placed.size(), 2u);
}

// The host's picture procedure as a test sees it: the pictures handed over.
struct SeenPictures {
  std::vector<const void*> pictures;
  int32_t answer = 0;
};
int32_t SeePicture(void* context, const void* picture) {
  auto& seen = *static_cast<SeenPictures*>(context);
  seen.pictures.push_back(picture);
  return seen.answer;
}

TEST_F(DrawTest, OutputListsTheResourcesOfTheMacrosPictureForAnInstance) {
  ObjectResourceProcs table{};
  table.picture = &SeePicture;
  SeenPictures seen;
  const ObjectRef object = NewInstance(entry_, frame_);
  ObjectResourcesRecord request{0, object, &table, &seen};
  EXPECT_EQ(Send(TM_LIST_OBJECT_RESOURCES, &request), 1);
  EXPECT_EQ(seen.pictures, std::vector<const void*>{procs().GetMacroPicture(entry_)});
  seen.answer = 1;
  EXPECT_EQ(Send(TM_LIST_OBJECT_RESOURCES, &request), 0) << "a refusing host procedure ends the listing";
  // A missing macro shows nothing and needs nothing.
  request.object = NewInstance(MacroEntry{1999, 1, 1, 1, 1, 1, 1, 1}, frame_);
  EXPECT_EQ(Send(TM_LIST_OBJECT_RESOURCES, &request), 1);
  EXPECT_EQ(seen.pictures.size(), 2u);
}

TEST_F(DrawTest, SeparatingAPictureThatShowsItsOwnMacroEnds) {
  const ObjectRef inner = NewInstance(entry_, frame_);
  void* picture = nullptr;
  ASSERT_EQ(host_.host().services().object->FlattenObject(&picture, inner, 0), 0);
  ASSERT_TRUE(StoreMacroPicture(entry_, picture, procs().GetBlockSize(picture)));
  procs().FreeMemBlock(picture);
  PageService& pages = *host_.host().services().page;
  const ObjectPosition top{};
  ASSERT_EQ(pages.PlaceObjectAt(&top, NewInstance(entry_, frame_)), 0);
  EXPECT_EQ(host::PagePlates(host_.host(), pages.GetCurrentPage()).size(), host::ProcessPlates().size());
}

class StreamDrawTest : public DrawTest {
 protected:
  // The stream of `version` carrying the macro's record and picture.
  std::vector<uint8_t> Stream(uint32_t version) {
    std::vector<uint8_t> bytes;
    auto put = [&](const void* data, size_t size) {
      const auto* first = static_cast<const uint8_t*>(data);
      bytes.insert(bytes.end(), first, first + size);
    };
    const uint32_t option = 0;
    const uint32_t size = procs().GetMacroPictureSize(entry_);
    put(&version, 4);
    if (version >= 0x1E6034) put(&option, 4);
    put(procs().GetMacroRecord(entry_), sizeof(MacroRecord));
    put(&size, 4);
    put(procs().GetMacroPicture(entry_), size);
    return bytes;
  }
  size_t DrawnFrom(const std::vector<uint8_t>& bytes) {
    ObjectStreamDrawRecord record{uint32_t(bytes.size()), Rect(300, 200, 300 + Height(), 200 + Width()), bytes.data(),
                                  nullptr};
    return Placements([&] { EXPECT_EQ(DrawMacroObjectFromStream(record), 1); }).size();
  }
};

TEST_F(StreamDrawTest, TheStreamsMacroOrTheCarriedPictureIsDrawnByItsFormsThreshold) {
  std::vector<uint8_t> current = Stream(0x1E6034), intermediate = Stream(0x1E12D6);
  EXPECT_EQ(DrawnFrom(current), 1u);
  EXPECT_EQ(DrawnFrom(intermediate), 1u);
  // Without the macro, the picture the stream carries.
  ASSERT_NE(procs().RemoveMacro(entry_), 0);
  EXPECT_EQ(DrawnFrom(current), 1u);
  EXPECT_EQ(DrawnFrom(intermediate), 1u);
  // One below the intermediate form is the oldest: the words are an entry
  // and what follows them is no picture.
  std::vector<uint8_t> oldest = intermediate;
  const uint32_t below = 0x1E12D5;
  std::memcpy(oldest.data(), &below, 4);
  EXPECT_EQ(DrawnFrom(oldest), 0u);
  // A later form than the current one, and a picture size past the end.
  std::vector<uint8_t> later = current;
  const uint32_t next = 0x1E6035;
  std::memcpy(later.data(), &next, 4);
  EXPECT_EQ(DrawnFrom(later), 0u);
  std::vector<uint8_t> cut(current.begin(), current.end() - 1);
  EXPECT_EQ(DrawnFrom(cut), 0u);
}

}  // namespace
}  // namespace lm::macros::testing
