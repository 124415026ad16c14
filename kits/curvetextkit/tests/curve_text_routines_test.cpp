// The routines the curve text shares with the text flow: the end of a
// tool-event hook, a view rectangle's bounds taken back through a
// transformation, and the object lists of deferred tasks.
#include <gtest/gtest.h>

#include <cstdint>

#include "curvetextkit/curve_text_routines.h"
#include "host/host.h"
#include "platform/cursors.h"
#include "shell/module_globals.h"

namespace {

using namespace lm::curvetextkit;

class OnHost : public testing::Test {
 protected:
  OnHost() {
    lm::ModuleHostProcs = &host_.procs();
    lm::ModuleHostGlobals = &host_.globals();
  }
  ~OnHost() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::host::Host host_;
};

int32_t Hook(uint32_t, void*) { return 0; }
int32_t Task(lm::ProcRecord*, int32_t, uint32_t, void*) { return 1; }

TEST_F(OnHost, RestoringTheCursorEndsTheHookAndShowsTheHostsPointer) {
  ASSERT_NE(host_.procs().InstallToolEventHook(&Hook), 0);
  ASSERT_EQ(host_.procs().InstallToolEventHook(&Hook), 0) << "installed once";
  RestoreToolCursor(&Hook);
  EXPECT_NE(host_.procs().InstallToolEventHook(&Hook), 0) << "the hook was taken out";
  platform::CursorInfo cursor;
  ASSERT_TRUE(platform::DescribeCursor(platform::GetCursor(), &cursor));
  EXPECT_EQ(cursor.instance, host_.globals().appInstance);
  EXPECT_EQ(cursor.id, 1u);
  host_.procs().RemoveToolEventHook(&Hook);
}

TEST_F(OnHost, ATasksObjectListHoldsWhatWasQueued) {
  lm::ProcHandle proc = host_.procs().NewProcHandle(&Task);
  const lm::ObjectRef queued[] = {5, 7};
  lm::ProcRecord* task = host_.procs().NewDeferredTask(proc, queued, sizeof queued, 10000);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(IsObjectInList(task, 7), 1);
  EXPECT_EQ(IsObjectInList(task, 9), 0);
  const uint16_t half = 7;
  lm::ProcRecord* shorter = host_.procs().NewDeferredTask(proc, &half, sizeof half, 10000);
  EXPECT_EQ(IsObjectInList(shorter, 7), 0) << "less than one entry";
  lm::ProcRecord* empty = host_.procs().NewDeferredTask(proc, nullptr, 0, 10000);
  EXPECT_EQ(IsObjectInList(empty, 0), 0);
}

TEST_F(OnHost, TheBoundsOfTheTransformedCornersAreTakenBack) {
  const lm::Rect16 view{10, 20, 30, 60};
  lm::FixedRect document{};
  host_.procs().ViewRectToDocRect(&view, &document);
  struct Case {
    const char* name;
    double matrix[9];
    lm::Rect16 expected;
  };
  auto whole = [](lm::Fixed v) { return int16_t(v >> 16); };
  const int16_t top = whole(document.top), left = whole(document.left), bottom = whole(document.bottom),
                right = whole(document.right);
  const Case cases[] = {
      {"twice the size",
       {2, 0, 0, 0, 2, 0, 0, 0, 1},
       {int16_t(top / 2), int16_t(left / 2), int16_t(bottom / 2), int16_t(right / 2)}},
      {"mirrored", {-1, 0, 0, 0, 1, 0, 0, 0, 1}, {top, int16_t(-right), bottom, int16_t(-left)}},
      {"moved",
       {1, 0, 0, 0, 1, 0, 5, -3, 1},
       {int16_t(top + 3), int16_t(left - 5), int16_t(bottom + 3), int16_t(right - 5)}},
  };
  for (const Case& c : cases) {
    lm::Rect16 rect = view;
    InverseTransformedBounds(&rect, c.matrix);
    EXPECT_EQ(rect, c.expected) << c.name;
  }
}

}  // namespace
