// The module through its messages: start, the menu and palette road to a
// blend, and the byte order of a pair's record.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "blend_queries.h"
#include "blend_records.h"
#include "host/ui.h"
#include "morphsteps_fixture.h"
#include "sdk/byte_order.h"
#include "sdk/messages.h"
#include "sdk/procs/attachments_types.h"

namespace {

using namespace lm::morphsteps;

class ModuleTest : public morphsteps_test::EngineTest {
 protected:
  int16_t Id() { return host_.tools().Find(lm::FourCC("BLND")); }
  lm::DialogWindow* OpenPalette() {
    EXPECT_GE(host_.host().ui().ChooseMenuItem(1250, "Blend..."), 0);
    return host_.host().ui().palettes().empty() ? nullptr : host_.host().ui().palettes().back();
  }
};

TEST_F(ModuleTest, ThePaletteBlendsTheSelectionWithItsShapeCount) {
  const lm::ObjectRef a = Rect(0, 0, 20, 20);
  const lm::ObjectRef b = Oval(0, 200, 20, 220);
  Select({a, b});
  lm::DialogWindow* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(lm::Host().GetDialogItemValue(palette, 21), 10.0);  // 12 shapes: 10 steps
  host_.host().ui().script().SetValue(21, 4).PressItem(3);
  host_.host().ui().AnswerInPalette(palette);
  ASSERT_EQ(lm::Host().CountSelectedObjects(), 1);
  const lm::ObjectRef group = lm::Host().GetMemberObject(1, 0);
  EXPECT_EQ(IsBlendGroup(group), 1);
  EXPECT_EQ(lm::Host().CountMemberObjects(group), 6);
  EXPECT_EQ(lm::Host().GetMemberObject(group, 0), a);
  EXPECT_EQ(lm::Host().GetMemberObject(group, 5), b);
  // The palette keeps the count the user gave it.
  lm::Host().ClosePalette(palette);
  palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(lm::Host().GetDialogItemValue(palette, 21), 4.0);
}

TEST_F(ModuleTest, ApplyWaitsForSomethingToBlend) {
  Select({Rect(0, 0, 20, 20)});
  lm::DialogWindow* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(lm::Host().IsDialogItemEnabled(palette, 3), 0);
  // A selection of groups with Dynamic on cannot start a live blend.
  Select({NewGroup({Rect(0, 0, 5, 5), Rect(10, 0, 15, 5)}), Rect(0, 100, 20, 120)});
  EXPECT_EQ(lm::Host().IsDialogItemEnabled(palette, 3), 0);
  host_.host().ui().script().PressItem(28);
  host_.host().ui().AnswerInPalette(palette);
  EXPECT_EQ(lm::Host().IsDialogItemEnabled(palette, 3), 1);
}

TEST_F(ModuleTest, SwapsAPairsRecordFromTheOtherByteOrder) {
  std::array<uint8_t, 28> bytes{};
  lm::StoreBE32(&bytes[0], 11);
  lm::StoreBE32(&bytes[4], 12);
  lm::StoreBE32(&bytes[8], uint32_t(-1));
  lm::StoreBE16(&bytes[12], 2);
  bytes[14] = 1;
  lm::StoreBE16(&bytes[16], 3);
  lm::StoreBE16(&bytes[18], 7);
  lm::StoreBE16(&bytes[20], 50);
  lm::StoreBE16(&bytes[22], 100);
  lm::StoreBE32(&bytes[24], 0x12);
  EXPECT_EQ(host_.Send(Id(), lm::TM_SWAP_TOOL_DATA, bytes.data(), bytes.size()), 1);
  const auto record = ReadBlendRecord(std::as_bytes(std::span(bytes)));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->keyA, 11);
  EXPECT_EQ(record->keyB, 12);
  EXPECT_EQ(record->path, -1);
  EXPECT_EQ(record->colourMode, 2);
  EXPECT_EQ(record->wheelDirection, 1);
  EXPECT_EQ(record->colourEasing, 3);
  EXPECT_EQ(record->positionEasing, 7);
  EXPECT_EQ(record->pathStart, 50);
  EXPECT_EQ(record->pathEnd, 100);
  EXPECT_EQ(record->flags, 0x12u);
  // Another size is not a pair's record.
  EXPECT_FALSE(ReadBlendRecord(std::as_bytes(std::span(bytes)).first(27)));
  std::array<uint8_t, 32> longer{};
  EXPECT_FALSE(ReadBlendRecord(std::as_bytes(std::span(longer))));
}

}  // namespace
