#include "palettekit/tracker.h"

#include <gtest/gtest.h>

#include <string>

#include "palettekit_host.h"

namespace lm::palettekit {
namespace {

class TrackerTest : public ::testing::Test, public OnHost {
 protected:
  ~TrackerTest() override { ReportLeaks(); }
  MemBlock Block() { return host.procs().AllocMemBlock(16, 0); }
};

TEST_F(TrackerTest, ABlockNotUntrackedIsReportedAsALeak) {
  MemBlock kept = Block(), freed = Block(), last = Block();
  EXPECT_EQ(TrackAllocation(kept, 10, "keep.cpp"), kept);
  TrackAllocation(freed, 20, "free.cpp");
  TrackAllocation(last, 30, "last.cpp");
  int32_t index = 7;
  EXPECT_TRUE(FindTrackedAllocation(freed, &index));
  EXPECT_EQ(index, 1);
  // Taking a middle record off moves the later one down.
  UntrackAllocation(freed);
  EXPECT_FALSE(FindTrackedAllocation(freed, &index));
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(FindTrackedAllocation(last, &index));
  EXPECT_EQ(index, 1);
  UntrackAllocation(freed);  // not tracked: nothing changes
  EXPECT_EQ(FreeAndClear(&freed), 0);
  EXPECT_EQ(freed, nullptr);
  EXPECT_EQ(FreeAndClear(&freed), 0);

  EXPECT_EQ(ReportLeaks(), (std::vector<std::string>{"Leak LINE:10,FILE keep.cpp", "Leak LINE:30,FILE last.cpp"}));
  // The report ends the tracker: a second one has nothing.
  EXPECT_TRUE(ReportLeaks().empty());
  EXPECT_FALSE(FindTrackedAllocation(kept, &index));
  FreeAndClear(&kept);
  FreeAndClear(&last);
}

TEST_F(TrackerTest, ALongFileNameKeepsItsFirst127Characters) {
  MemBlock block = Block();
  const std::string name(200, 'f');
  TrackAllocation(block, 1, (name + ".cpp").c_str());
  EXPECT_EQ(ReportLeaks(), (std::vector<std::string>{"Leak LINE:1,FILE " + name.substr(0, 127)}));
  FreeAndClear(&block);
}

}  // namespace
}  // namespace lm::palettekit
