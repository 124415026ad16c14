#include "palettekit/suite_table.h"

#include <gtest/gtest.h>

#include "host/broker.h"
#include "palettekit_host.h"

namespace lm::palettekit {
namespace {

class SuiteTableTest : public ::testing::Test, public OnHost {
 protected:
  int32_t Held(const char* name) { return host.broker().HeldCount(name, 1); }
  void* guide = nullptr;
  void* page = nullptr;
  void* missing = nullptr;
};

TEST_F(SuiteTableTest, AllOrNothing) {
  const SuiteTableEntry good[] = {{"QZX LM Guide Suite", 1, &guide}, {"QZX LM Page Suite", 1, &page}};
  ASSERT_EQ(AcquireSuiteTable(good), 0);
  EXPECT_NE(guide, nullptr);
  EXPECT_NE(page, nullptr);
  EXPECT_EQ(Held("QZX LM Guide Suite"), 1);
  ReleaseSuiteTable(good);
  EXPECT_EQ(guide, nullptr);
  EXPECT_EQ(Held("QZX LM Guide Suite"), 0);
  EXPECT_EQ(Held("QZX LM Page Suite"), 0);

  // A suite nobody publishes: the ones acquired before it go back.
  const SuiteTableEntry broken[] = {
      {"QZX LM Guide Suite", 1, &guide}, {"No Such Suite", 1, &missing}, {"QZX LM Page Suite", 1, &page}};
  EXPECT_NE(AcquireSuiteTable(broken), 0);
  EXPECT_EQ(guide, nullptr);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(page, nullptr);
  EXPECT_EQ(Held("QZX LM Guide Suite"), 0);
}

}  // namespace
}  // namespace lm::palettekit
