// The vertical text switch: frames turned, each switch one undo record.
#include <gtest/gtest.h>

#include "apply_attributes.h"
#include "fontstyler_fixture.h"
#include "host/undo.h"
#include "sdk/fixed.h"
#include "vertical_switch.h"

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;

constexpr const char* kSwitchedText = "/pages/0/layers/0/objects/0";

class VerticalSwitch : public EngineTest {
 protected:
  VerticalSwitch() { globals().doubleByteText = 1; }
  ~VerticalSwitch() override { host_.host().undo().Clear(); }
  // A text 200 points wide and 50 high.
  void OpenWide(bool vertical) {
    json text = TextObject(100, "Some text", {{0, false}});
    text["frame"] = {100.0, 100.0, 150.0, 300.0};
    text["bounds"] = {100.0, 100.0, 150.0, 300.0};
    if (vertical) text["content"]["flags"] = lm::kTextVertical;
    Open(DocumentOf(json::array({text})));
    Select({kSwitchedText});
  }
  lm::FixedRect Frame() {
    lm::FixedRect frame{};
    EXPECT_EQ(procs().GetTextFrameOffset(At(kSwitchedText), &frame), 0);
    return frame;
  }
  static TypeAttributes Direction(uint8_t vertical) {
    TypeAttributes record = DefaultTypeAttributes();
    ClearChanged(record);
    record.verticalText = vertical;
    record.charChanged = kCharVertical;
    return record;
  }
};

TEST_F(VerticalSwitch, AWideFrameTurnsTallAndBackAgain) {
  OpenWide(false);
  TypeAttributes record = Direction(1);
  ApplyTypeAttributes(record, false, nullptr);
  EXPECT_TRUE(IsTextVertical(At(kSwitchedText)));
  lm::FixedRect frame = Frame();
  EXPECT_EQ(frame.bottom - frame.top, 200 << 16);
  EXPECT_EQ(frame.right - frame.left, 200 << 16);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), 1u);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_FALSE(IsTextVertical(At(kSwitchedText)));
  frame = Frame();
  // Back to horizontal: as wide as it was tall (no automatic width), the right edge kept.
  EXPECT_EQ(frame.right, 300 << 16);
  EXPECT_EQ(frame.right - frame.left, 200 << 16);
  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  EXPECT_TRUE(IsTextVertical(At(kSwitchedText)));
  EXPECT_EQ(Frame().bottom - Frame().top, 200 << 16);
}

TEST_F(VerticalSwitch, TextAlreadyVerticalOrBothKindsIsLeftAlone) {
  for (uint8_t wanted : {1, 2}) {
    SCOPED_TRACE(int(wanted));
    OpenWide(true);
    const size_t steps = host_.host().undo().UndoStepCount();
    const lm::FixedRect before = Frame();
    TypeAttributes record = Direction(wanted);
    ApplyTypeAttributes(record, false, nullptr);
    EXPECT_TRUE(IsTextVertical(At(kSwitchedText)));
    EXPECT_EQ(Frame().bottom, before.bottom);
    EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);
    host_.host().undo().Clear();
  }
}

}  // namespace
