// Waiting on the host's clock for modules that play in the view.
#include <gtest/gtest.h>

#include "host/messages.h"
#include "host_testing/module_host.h"

namespace {

TEST(ViewPlayback, WaitingSpendsTheTimeOnAStandingClockAndAMinuteAtMost) {
  lm::testing::ModuleHost host;
  uint64_t now = 1000;
  host.host().messages().SetClock([&] { return now; }, [&](uint64_t ms) { now += ms; });
  lm::HostProcs& procs = host.host().procs();
  procs.WaitMilliseconds(250);
  EXPECT_EQ(now, 1250u);
  procs.WaitMilliseconds(0);
  EXPECT_EQ(now, 1250u);
  procs.WaitMilliseconds(3600000);
  EXPECT_EQ(now, 61250u);
}

}  // namespace
