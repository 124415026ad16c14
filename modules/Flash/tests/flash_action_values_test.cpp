// The kind setting's text ids and the recorded action's default words.
#include <gtest/gtest.h>

#include "flash_action_values.h"

namespace {

using namespace lm::flash;

TEST(FlashActionValues, KindsAndTextIdsRoundTrip) {
  struct Case {
    uint16_t kind;
    uint32_t textId;
  };
  for (Case c : {Case{1, 36661}, Case{2, 36662}, Case{0, 36662}, Case{7, 36662}, Case{0xFFFF, 36662}})
    EXPECT_EQ(ActionKindToTextId(c.kind), c.textId) << c.kind;
  struct Back {
    uint32_t textId;
    uint16_t kind;
  };
  for (Back b : {Back{36661, 1}, Back{36662, 2}, Back{0, 2}, Back{12345, 2}, Back{36660, 2}})
    EXPECT_EQ(TextIdToActionKind(b.textId), b.kind) << b.textId;
  for (uint16_t kind : {1, 2}) EXPECT_EQ(TextIdToActionKind(ActionKindToTextId(kind)), kind);
}

TEST(FlashActionValues, DefaultsAreCopiedWordForWord) {
  const uint32_t chosen[5] = {1, 0xFFFFFFFF, 36662, 0, 0x80000000};
  SetActionDefaults(chosen);
  const uint32_t later[5] = {9, 9, 9, 9, 9};
  EXPECT_EQ(GetActionDefaults(), (ActionDefaults{1, 0xFFFFFFFF, 36662, 0, 0x80000000}));
  SetActionDefaults(later);
  EXPECT_EQ(GetActionDefaults(), (ActionDefaults{9, 9, 9, 9, 9}));
}

}  // namespace
