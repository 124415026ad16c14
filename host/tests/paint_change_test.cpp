// Changes a tool makes to the edited image itself: committed, they are one
// step of the history that undo and redo take back and forth with the
// tool's record kept beside them; aborted, the image is byte for byte what
// it was and the history has no step.
#include <gtest/gtest.h>

#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/painting.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"
#include "sdk/services/image_doc_service.h"

namespace {

class PaintChangeTest : public ::testing::Test {
 protected:
  PaintChangeTest() {
    modules.Start({"painteditprobe"});
    EXPECT_EQ(host().services().imageDoc->NewImageDoc(lm::kModeRGB, 40, 300, &image), 0);
    object = host().procs().NewObject();
    host().images().SetPaintImage(object, image);
    EXPECT_EQ(painting().Enter(object), image);
  }
  lm::host::Host& host() { return modules.host(); }
  lm::host::Painting& painting() { return host().painting(); }
  lm::PaintChangeProcs& procs() { return painting().changeProcs(); }
  lm::Channel& Plane(int c) { return *image->channels[c].channel; }
  // Paints one pixel of each plane, as a tool inside its change would.
  void Paint(uint8_t value) {
    for (int c = 0; c < 3; ++c) Plane(c).Set(5, 200, value);
  }

  lm::testing::ModuleHost modules;
  lm::ImageDoc* image = nullptr;
  lm::ObjectRef object = 0;
};

TEST_F(PaintChangeTest, CommittedChangesUndoAndRedoWithTheirTexts) {
  lm::PaintChange* change = nullptr;
  ASSERT_EQ(procs().BeginChange(&change), 0);
  lm::PaintChange* second = nullptr;
  EXPECT_EQ(procs().BeginChange(&second), lm::kPaintBadRequest);  // one at a time
  void* record = nullptr;
  ASSERT_EQ(procs().NewChangeRecord(procs().changeOwner, 600, &record), 0);
  EXPECT_EQ(static_cast<uint8_t*>(record)[599], 0);
  Paint(77);
  ASSERT_EQ(procs().CommitChange(change, record), 0);
  host().services().undo->SetUndoText("Undo bucket fill", "Redo bucket fill");
  EXPECT_FALSE(painting().ChangeOpen());
  EXPECT_EQ(painting().liveChangeRecords(), 0u);  // the step holds it now
  EXPECT_EQ(host().undo().UndoText(), "Undo bucket fill");
  ASSERT_EQ(host().undo().UndoStep(), 0);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Plane(c).Get(5, 200), 0);
  EXPECT_EQ(host().undo().RedoText(), "Redo bucket fill");
  ASSERT_EQ(host().undo().RedoStep(), 0);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Plane(c).Get(5, 200), 77);
}

TEST_F(PaintChangeTest, StackedChangesWalkBackAndForthThroughEveryState) {
  // Each step keeps only the pixels before it and trades them with the
  // image's on undo and redo: walking the history back and forth twice
  // must give each state exactly, in every plane and across tiles.
  const auto commit = [&](uint8_t value, int32_t column) {
    lm::PaintChange* change = nullptr;
    ASSERT_EQ(procs().BeginChange(&change), 0);
    for (int c = 0; c < 3; ++c) Plane(c).Set(5, column, uint8_t(value + c));
    ASSERT_EQ(procs().CommitChange(change, nullptr), 0);
  };
  commit(10, 20);
  commit(40, 20);
  commit(70, 290);  // another tile
  const auto expect = [&](uint8_t at20, uint8_t at290, const char* where) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(Plane(c).Get(5, 20), at20 ? at20 + c : 0) << where << " plane " << c;
      EXPECT_EQ(Plane(c).Get(5, 290), at290 ? at290 + c : 0) << where << " plane " << c;
    }
  };
  for (int walk = 0; walk < 2; ++walk) {
    ASSERT_EQ(host().undo().UndoStep(), 0);
    expect(40, 0, "after one undo");
    ASSERT_EQ(host().undo().UndoStep(), 0);
    expect(10, 0, "after two undos");
    ASSERT_EQ(host().undo().UndoStep(), 0);
    expect(0, 0, "after three undos");
    ASSERT_EQ(host().undo().RedoStep(), 0);
    expect(10, 0, "after one redo");
    ASSERT_EQ(host().undo().RedoStep(), 0);
    ASSERT_EQ(host().undo().RedoStep(), 0);
    expect(40, 70, "after three redos");
  }
}

TEST_F(PaintChangeTest, AbortedChangesLeaveTheImageAsItWasAndNoStep) {
  Paint(10);
  const size_t steps = host().undo().UndoStepCount();
  lm::PaintChange* change = nullptr;
  ASSERT_EQ(procs().BeginChange(&change), 0);
  Paint(250);
  procs().AbortChange(change);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Plane(c).Get(5, 200), 10);
  EXPECT_EQ(host().undo().UndoStepCount(), steps);
  EXPECT_EQ(procs().CommitChange(change, nullptr), lm::kImageBadArgument);  // gone
  // A record never committed is its maker's to dispose; a stranger is refused.
  void* record = nullptr;
  ASSERT_EQ(procs().NewChangeRecord(procs().changeOwner, 8, &record), 0);
  ASSERT_EQ(procs().BeginChange(&change), 0);
  int stranger = 0;
  EXPECT_EQ(procs().CommitChange(change, &stranger), lm::kImageBadArgument);
  procs().AbortChange(change);
  procs().DisposeChangeRecord(record);
  EXPECT_EQ(painting().liveChangeRecords(), 0u);
}

TEST_F(PaintChangeTest, ChangesNeedASessionAndStatusesAreKeptQuietly) {
  painting().sessionSuite().ReportPaintStatus(image, lm::kPaintStatusOutside);
  EXPECT_EQ(painting().paintStatuses(), std::vector<int32_t>{lm::kPaintStatusOutside});
  EXPECT_TRUE(painting().reports().empty());
  EXPECT_EQ(host().procs().IsTransparencyEditable(image), 0);
  image->imageFlags |= lm::kImageHasTransparency;
  EXPECT_EQ(host().procs().IsTransparencyEditable(image), 1);
  EXPECT_EQ(host().procs().IsTransparencyEditable(nullptr), 0);
  painting().Leave();
  lm::PaintChange* change = nullptr;
  EXPECT_EQ(procs().BeginChange(&change), lm::kImageBadArgument);
  EXPECT_EQ(change, nullptr);
}

}  // namespace
