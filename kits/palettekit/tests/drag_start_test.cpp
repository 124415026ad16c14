#include "palettekit/drag_start.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/ui.h"
#include "host/ui_pointer.h"
#include "palettekit_host.h"
#include "sdk/fixed.h"

namespace lm::palettekit {
namespace {

std::vector<int32_t> gAnswers;

int32_t AskOnPress(uint32_t code, void*) {
  if (code == TM_HOOK_MOUSE_DOWN) gAnswers.push_back(WaitForDragStart());
  return 0;
}

class DragStartTest : public ::testing::Test, public OnHost {
 protected:
  DragStartTest() {
    gAnswers.clear();
    host.procs().InstallToolEventHook(&AskOnPress);
  }
  ~DragStartTest() override { host.procs().RemoveToolEventHook(&AskOnPress); }

  // A press at (100, 100) followed by moves right by the given pixels, then
  // the release where the last move ended.
  int32_t PressAndMove(std::vector<int> moves) {
    host::Mouse& mouse = host.ui().mouse();
    auto at = [](int h) { return FixedPoint{IntToFixed(100), IntToFixed(100 + h)}; };
    mouse.Press(at(0));
    for (int h : moves) mouse.MoveTo(at(h));
    mouse.Release(at(moves.empty() ? 0 : moves.back()));
    mouse.Play();
    EXPECT_EQ(gAnswers.size(), 1u);
    return gAnswers.empty() ? -1 : gAnswers.back();
  }
};

TEST_F(DragStartTest, AMoveOfThreePixelsIsADragAndTwoIsNot) {
  // Two pixels square to 4: still a click when the button comes up.
  EXPECT_EQ(PressAndMove({1, 2, 2}), 0);
  gAnswers.clear();
  EXPECT_EQ(PressAndMove({1, 2, 3}), 1);
  gAnswers.clear();
  EXPECT_EQ(PressAndMove({-3}), 1);
  gAnswers.clear();
  EXPECT_EQ(PressAndMove({}), 0);
}

}  // namespace
}  // namespace lm::palettekit
