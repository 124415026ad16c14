// Bands made on threads and taken in order: every band once, in order, from
// the place it was made in, never overwritten before it was taken; a failure
// on any thread reaches the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "platform/ordered_bands.h"

namespace {

TEST(OrderedBands, EachBandTakenOnceInOrderFromWhereItWasMade) {
  for (const int workers : {0, 1, 3}) {
    for (const int32_t slots : {1, 2, 5}) {
      SCOPED_TRACE(::testing::Message() << workers << " threads, " << slots << " places");
      std::vector<int32_t> places(size_t(slots), -1);
      std::vector<int32_t> taken;
      std::atomic<int> makers{0};
      platform::BandWork work;
      work.bands = 97;
      work.slots = slots;
      work.workers = workers;
      work.make = [&](int32_t band, int32_t slot, int maker) {
        EXPECT_GE(maker, 0);
        EXPECT_LE(maker, workers);
        EXPECT_EQ(places[size_t(slot)], -1) << "band " << band << " over one not taken";
        places[size_t(slot)] = band;
        ++makers;
      };
      work.take = [&](int32_t band, int32_t slot) {
        EXPECT_EQ(places[size_t(slot)], band);
        places[size_t(slot)] = -1;
        taken.push_back(band);
      };
      platform::RunOrderedBands(work);
      ASSERT_EQ(taken.size(), 97u);
      for (int32_t i = 0; i < 97; ++i) EXPECT_EQ(taken[size_t(i)], i);
      EXPECT_EQ(makers.load(), 97);
    }
  }
}

TEST(OrderedBands, AFailureWhileMakingOrTakingReachesTheCaller) {
  for (const bool inTake : {false, true}) {
    for (const int workers : {0, 2}) {
      platform::BandWork work;
      work.bands = 50;
      work.slots = 4;
      work.workers = workers;
      work.make = [&](int32_t band, int32_t, int) {
        if (!inTake && band == 17) throw std::runtime_error("band 17");
      };
      work.take = [&](int32_t band, int32_t) {
        if (inTake && band == 9) throw std::runtime_error("band 9");
      };
      EXPECT_THROW(platform::RunOrderedBands(work), std::runtime_error) << inTake << " " << workers;
    }
  }
}

}  // namespace
