// The link tables' network operations: the links reachable from moved
// objects level by level, links of disposed objects left out, and one
// object taking another's place in every link.
#include <gtest/gtest.h>

#include <vector>

#include "host/broker.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"
#include "sdk/services/link_table_suite.h"

namespace {

using lm::LinkRecord;
using lm::NetworkLink;
using lm::ObjectRef;

class LinkNetworkTest : public ::testing::Test {
 protected:
  LinkNetworkTest() {
    modules.Start({});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    void* table = nullptr;
    EXPECT_EQ(modules.host().broker().Acquire(lm::kLinkTableSuiteName, lm::kLinkTableSuiteVersion, &table), 0);
    suite = static_cast<const lm::LinkTableSuite*>(table);
    primary = suite->NewPrimaryLinkTable();
    secondary = suite->NewSecondaryLinkTable();
  }
  ~LinkNetworkTest() override {
    suite->DisposePrimaryLinkTable(primary);
    suite->DisposeSecondaryLinkTable(secondary);
    modules.host().broker().Release(lm::kLinkTableSuiteName, lm::kLinkTableSuiteVersion);
  }
  lm::HostProcs& procs() { return modules.host().procs(); }
  ObjectRef Object() {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
    return object;
  }
  void Link(int16_t firstSite, ObjectRef first, int16_t secondSite, ObjectRef second) {
    const LinkRecord link{firstSite, secondSite, 1, 0, first, second};
    ASSERT_NE(suite->AddLink(&link, primary, secondary), 0);
  }
  std::vector<NetworkLink> Collect(std::vector<ObjectRef> moved) {
    int32_t count = -1;
    NetworkLink* second = reinterpret_cast<NetworkLink*>(1);
    NetworkLink* block = suite->CollectLinkNetwork(moved.data(), int32_t(moved.size()), lm::kNetworkMoving, &count,
                                                   primary, secondary, &second);
    EXPECT_EQ(second, nullptr);
    std::vector<NetworkLink> links(block, block + (block != nullptr ? count : 0));
    if (block != nullptr) {
      procs().FreeMemBlock(block);
    } else {
      EXPECT_EQ(count, 0);
    }
    return links;
  }

  lm::testing::ModuleHost modules;
  const lm::LinkTableSuite* suite = nullptr;
  lm::LinkTable* primary = nullptr;
  lm::LinkTable* secondary = nullptr;
};

TEST_F(LinkNetworkTest, LevelsGrowFromTheMovedObjectAndEveryLinkIsTurnedToTheSideReachedFirst) {
  // a - line1 - b - line2 - c, and an island d - line3 - e.
  const ObjectRef a = Object(), line1 = Object(), b = Object(), line2 = Object(), c = Object();
  const ObjectRef d = Object(), line3 = Object(), e = Object();
  Link(5, a, 0, line1);
  Link(8, line1, 3, b);
  Link(2, line2, 8, b);  // stored with b second: the network turns it
  Link(8, line2, 1, c);
  Link(5, d, 0, line3);
  Link(8, line3, 3, e);
  const std::vector<NetworkLink> links = Collect({a});
  ASSERT_EQ(links.size(), 4u);
  const struct {
    int32_t level;
    ObjectRef first, second;
    int16_t firstSite, secondSite;
  } expected[] = {{1, a, line1, 5, 0}, {2, line1, b, 8, 3}, {3, b, line2, 8, 2}, {4, line2, c, 8, 1}};
  for (size_t i = 0; i < links.size(); ++i) {
    EXPECT_EQ(links[i].level, expected[i].level) << i;
    EXPECT_EQ(links[i].link.first, expected[i].first) << i;
    EXPECT_EQ(links[i].link.second, expected[i].second) << i;
    EXPECT_EQ(links[i].link.firstSite, expected[i].firstSite) << i;
    EXPECT_EQ(links[i].link.secondSite, expected[i].secondSite) << i;
  }
  // From the middle both sides are level 1.
  const std::vector<NetworkLink> fromB = Collect({b});
  ASSERT_EQ(fromB.size(), 4u);
  EXPECT_EQ(fromB[0].level, 1);
  EXPECT_EQ(fromB[1].level, 1);
  EXPECT_EQ(fromB[2].level, 2);
  EXPECT_EQ(fromB[3].level, 2);
  EXPECT_TRUE(Collect({Object()}).empty());
}

TEST_F(LinkNetworkTest, ALinkOfADisposedObjectIsNeitherCollectedNorFollowed) {
  const ObjectRef a = Object(), line1 = Object(), b = Object(), line2 = Object(), c = Object();
  Link(5, a, 0, line1);
  Link(8, line1, 3, b);
  Link(5, b, 0, line2);
  Link(8, line2, 3, c);
  procs().DisposeObject(b);
  const std::vector<NetworkLink> links = Collect({a});
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].link.second, line1);
}

TEST_F(LinkNetworkTest, ACycleIsCollectedOnceAndAReplacementReachesBothTables) {
  const ObjectRef a = Object(), b = Object(), c = Object(), d = Object();
  Link(0, a, 0, b);
  Link(8, b, 0, c);
  Link(8, c, 0, a);
  const std::vector<NetworkLink> links = Collect({a});
  EXPECT_EQ(links.size(), 3u);
  Link(5, a, 0, d);
  ASSERT_NE(suite->UnlinkObject(d, primary, secondary), 0);  // a - d now waits in the secondary table
  EXPECT_EQ(suite->ReplaceLinkedObject(primary, secondary, a, d), 1);
  EXPECT_EQ(suite->ObjectHasLinks(a, primary, secondary), 0);
  EXPECT_NE(suite->ObjectHasLinks(d, primary, secondary), 0);
  std::vector<LinkRecord> held(4);
  ASSERT_EQ(suite->GetLinks(primary, held.data(), 4), 3);
  EXPECT_EQ(held[0].first, d);
  EXPECT_EQ(held[2].second, d);
  EXPECT_EQ(suite->ReplaceLinkedObject(primary, secondary, a, d), 0);
  EXPECT_EQ(suite->ReplaceLinkedObject(primary, secondary, c, c), 0);
}

}  // namespace

namespace {

// A link already in force is refused however the table came to hold it:
// added, moved back from the secondary table, or renamed to another object;
// a link taken off or renamed away may be added again.
TEST_F(LinkNetworkTest, ALinkInForceIsAddedOnceThroughEveryChangeOfTheTable) {
  const ObjectRef a = Object(), b = Object(), c = Object();
  const auto add = [&](int16_t firstSite, ObjectRef first, int16_t secondSite, ObjectRef second) {
    const LinkRecord link{firstSite, secondSite, 1, 0, first, second};
    return int(suite->AddLink(&link, primary, secondary));
  };
  EXPECT_EQ(add(1, a, 2, b), 1);
  EXPECT_EQ(add(1, a, 2, b), 0);
  EXPECT_EQ(add(3, a, 2, b), 1);  // another site is another link
  EXPECT_EQ(add(2, b, 1, a), 1);  // as is the other direction
  ASSERT_EQ(suite->UnlinkObject(a, primary, secondary), 1);
  EXPECT_EQ(suite->GetLinks(primary, nullptr, 0), 0);
  EXPECT_EQ(add(1, a, 2, b), 1);
  ASSERT_EQ(suite->UnlinkObject(a, primary, secondary), 1);
  ASSERT_EQ(suite->RelinkObject(a, primary, secondary), 1);
  EXPECT_EQ(suite->GetLinks(primary, nullptr, 0), 3);
  EXPECT_EQ(add(1, a, 2, b), 0);
  EXPECT_EQ(add(3, a, 2, b), 0);
  ASSERT_EQ(suite->ReplaceLinkedObject(primary, secondary, a, c), 1);
  EXPECT_EQ(add(1, c, 2, b), 0);
  EXPECT_EQ(add(1, a, 2, b), 1);
  EXPECT_EQ(suite->GetLinks(primary, nullptr, 0), 4);
}

}  // namespace
