// The port and view tables: two names for one original slot show up here.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "sdk/draw_port.h"

namespace {

template <size_t N>
void ExpectOneMemberPerOffset(const lm::ProcTableSlot (&slots)[N]) {
  std::map<uint32_t, std::pair<std::string, size_t>> byOffset;
  std::map<std::string, size_t> byName;
  for (const lm::ProcTableSlot& slot : slots) {
    EXPECT_TRUE(byName.emplace(slot.name, slot.member).second) << slot.name << " is declared twice";
    auto [it, inserted] = byOffset.emplace(slot.offset32, std::make_pair(slot.name, slot.member));
    if (!inserted) {
      EXPECT_EQ(it->second.second, slot.member)
          << slot.name << " and " << it->second.first << " both claim +" << slot.offset32;
    }
  }
}

TEST(DrawPortTest, NoTwoMembersClaimOneOriginalOffset) {
  ExpectOneMemberPerOffset(lm::kDrawPortSlots);
  ExpectOneMemberPerOffset(lm::kViewProcSlots);
}

TEST(DrawPortTest, MembersFollowTheOriginalSlotOrderAndFitItsTable) {
  for (size_t i = 1; i < std::size(lm::kDrawPortSlots); ++i) {
    EXPECT_LE(lm::kDrawPortSlots[i - 1].offset32, lm::kDrawPortSlots[i].offset32) << lm::kDrawPortSlots[i].name;
  }
  for (const lm::ProcTableSlot& slot : lm::kDrawPortSlots) {
    // The original 440-byte table, then the transparency step, the
    // capture kind's query, the pen's turn and the repeated-row image
    // added after it.
    EXPECT_LT(slot.offset32, 456u) << slot.name;
    EXPECT_EQ(slot.offset32 % 4, 0u) << slot.name;
  }
  lm::DrawPortProcs port{};
  port.DrawPolyShape = nullptr;
  EXPECT_EQ(static_cast<void*>(&port.DrawPolyShape), static_cast<void*>(&port.DrawPolygonPaths));
}

}  // namespace
