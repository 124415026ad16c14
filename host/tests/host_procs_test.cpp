// The host's operation table: two names for one original slot show up here.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/host.h"
#include "sdk/host_procs.h"

namespace {

TEST(HostProcsTest, NoTwoOperationsClaimOneOriginalOffset) {
  std::map<uint32_t, std::pair<std::string, size_t>> byOffset;
  for (const lm::HostProcSlot& slot : lm::kHostProcSlots) {
    if (slot.offset32 == 0) continue;
    auto [it, inserted] = byOffset.emplace(slot.offset32, std::make_pair(slot.name, slot.member));
    if (!inserted) {
      EXPECT_EQ(it->second.second, slot.member)
          << slot.name << " and " << it->second.first << " both claim +" << slot.offset32
          << "; if they are one operation, declare them with LM_PROC_ALIAS";
    }
  }
}

TEST(HostProcsTest, EveryOperationHasOneNameAndSlot) {
  std::map<std::string, size_t> byName;
  for (const lm::HostProcSlot& slot : lm::kHostProcSlots) {
    EXPECT_TRUE(byName.emplace(slot.name, slot.member).second) << slot.name << " is declared twice";
  }
}

TEST(HostProcsTest, EverySlotIsFilledByTheHost) {
  lm::host::Host host;
  const auto* words = reinterpret_cast<const void* const*>(&host.procs());
  for (const lm::HostProcSlot& slot : lm::kHostProcSlots) {
    EXPECT_NE(words[slot.member / sizeof(void*)], nullptr) << slot.name;
  }
}

}  // namespace
