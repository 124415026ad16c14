// The suite broker: publication, acquisition and release with per-tool
// counts, withdrawal to the placeholder and back, and the host's suites.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "host/broker.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "probe_messages.h"
#include "sdk/services/undo_service.h"

namespace {

using lm::host::kHostOwner;

constexpr uint32_t kOwner = lm::FourCC("ObFl");
constexpr uint32_t kOther = lm::FourCC("Shad");
constexpr char kName[] = "QZX LM Test Suite";

struct TestSuite {
  int32_t (*First)(int32_t);
  int32_t (*Second)(int32_t);
  int32_t (*Third)(int32_t);
};
constexpr uint32_t kTestBytes = 12;

int32_t Plus1(int32_t v) { return v + 1; }
int32_t Plus2(int32_t v) { return v + 2; }
int32_t Plus3(int32_t v) { return v + 3; }
int32_t Times10(int32_t v) { return v * 10; }

class BrokerTest : public ::testing::Test {
 protected:
  lm::SuiteBroker& Broker() {
    lm::SuiteBroker* broker = nullptr;
    EXPECT_EQ(host_.procs().GetSuiteBroker(&broker), lm::kSuiteOk);
    return *broker;
  }
  int32_t Publish(uint32_t owner, const char* name, int32_t version, const void* table, uint32_t bytes,
                  void** reference = nullptr) {
    return host_.procs().PublishSuite(owner, name, version, 1, table, bytes, reference);
  }
  int32_t PublishTest() {
    const TestSuite table{&Plus1, &Plus2, &Plus3};
    return Publish(kOwner, kName, 1, &table, kTestBytes);
  }
  TestSuite* Acquire(const char* name = kName, int32_t version = 1) {
    void* table = nullptr;
    return Broker().AcquireSuite(name, version, &table) == lm::kSuiteOk ? static_cast<TestSuite*>(table) : nullptr;
  }

  lm::host::Host host_;
};

TEST_F(BrokerTest, PublishKeepsACopySizedFromTheByteCount) {
  TestSuite table{&Plus1, &Plus2, &Plus3};
  void* reference = nullptr;
  ASSERT_EQ(Publish(kOwner, kName, 1, &table, kTestBytes, &reference), lm::kSuiteOk);
  table = {&Times10, &Times10, &Times10};  // the publisher's table may be a temporary

  const lm::host::PublishedSuite* published = host_.broker().Find(kName, 1);
  ASSERT_NE(published, nullptr);
  EXPECT_EQ(published->slotCount, 3u);
  EXPECT_EQ(published->owner, kOwner);

  TestSuite* suite = Acquire();
  ASSERT_NE(suite, nullptr);
  EXPECT_EQ(static_cast<void*>(suite), reference);
  EXPECT_NE(static_cast<void*>(suite), static_cast<void*>(&table));
  EXPECT_EQ(suite->First(10), 11);
  EXPECT_EQ(suite->Third(10), 13);
}

TEST_F(BrokerTest, PublishRefusesBadOrDuplicateSuites) {
  ASSERT_EQ(PublishTest(), lm::kSuiteOk);
  const TestSuite other{&Times10, &Times10, &Times10};
  struct Case {
    const char* what;
    uint32_t owner;
    const char* name;
    int32_t version;
    const void* table;
    uint32_t bytes;
    int32_t status;
  };
  const Case cases[] = {
      {"same name and version, other owner", kOther, kName, 1, &other, kTestBytes, lm::kSuiteAlreadyPublished},
      {"same name and version, same owner", kOwner, kName, 1, &other, kTestBytes, lm::kSuiteAlreadyPublished},
      {"size not whole entries", kOther, "QZX Odd Suite", 1, &other, 10, lm::kSuiteBadParameter},
      {"no entries", kOther, "QZX Empty Suite", 1, &other, 0, lm::kSuiteBadParameter},
      {"no table", kOther, "QZX Null Suite", 1, nullptr, kTestBytes, lm::kSuiteBadParameter},
      {"no name", kOther, nullptr, 1, &other, kTestBytes, lm::kSuiteBadParameter},
      {"empty name", kOther, "", 1, &other, kTestBytes, lm::kSuiteBadParameter},
      {"the host's owner code", kHostOwner, "QZX Forged Suite", 1, &other, kTestBytes, lm::kSuiteBadParameter},
  };
  for (const Case& c : cases) {
    void* reference = &host_;
    EXPECT_EQ(Publish(c.owner, c.name, c.version, c.table, c.bytes, &reference), c.status) << c.what;
    EXPECT_EQ(reference, nullptr) << c.what;
  }
  EXPECT_EQ(Acquire()->First(1), 2) << "the first publication stays";
  EXPECT_EQ(host_.broker().Find("QZX Odd Suite", 1), nullptr);

  EXPECT_EQ(Publish(kOther, kName, 2, &other, kTestBytes), lm::kSuiteOk) << "another version is another suite";
  EXPECT_EQ(Acquire(kName, 2)->First(1), 10);
  EXPECT_EQ(Acquire(kName, 1)->First(1), 2);
}

TEST_F(BrokerTest, AcquiringWhatIsNotPublishedFailsAndClearsTheTable) {
  ASSERT_EQ(PublishTest(), lm::kSuiteOk);
  struct Case {
    const char* name;
    int32_t version;
    int32_t status;
  };
  const Case cases[] = {
      {"QZX LM Nothing Suite", 1, lm::kSuiteNotFound},
      {kName, 2, lm::kSuiteNotFound},
      {kName, 0, lm::kSuiteNotFound},
      {"QZX LM Test Suite ", 1, lm::kSuiteNotFound},
      {"qzx lm test suite", 1, lm::kSuiteNotFound},
      {nullptr, 1, lm::kSuiteBadParameter},
  };
  for (const Case& c : cases) {
    void* table = &host_;
    EXPECT_EQ(Broker().AcquireSuite(c.name, c.version, &table), c.status) << (c.name ? c.name : "null");
    EXPECT_EQ(table, nullptr);
  }
  EXPECT_EQ(Broker().AcquireSuite(kName, 1, nullptr), lm::kSuiteBadParameter);
  EXPECT_EQ(host_.procs().GetSuiteBroker(nullptr), lm::kSuiteBadParameter);
  EXPECT_EQ(host_.broker().HeldCount(kName, 1), 0) << "failed acquisitions are not counted";
}

TEST_F(BrokerTest, ReleaseBalancesAcquisitionsAndRefusesExtraReleases) {
  ASSERT_EQ(PublishTest(), lm::kSuiteOk);
  ASSERT_NE(Acquire(), nullptr);
  ASSERT_NE(Acquire(), nullptr);
  EXPECT_EQ(host_.broker().HeldCount(kName, 1), 2);
  EXPECT_EQ(host_.broker().HeldCount(kName, 1, kHostOwner), 2);
  EXPECT_EQ(host_.broker().HeldBy(kHostOwner), 2);

  EXPECT_EQ(Broker().ReleaseSuite(kName, 1), lm::kSuiteOk);
  EXPECT_EQ(host_.broker().HeldCount(kName, 1), 1);
  EXPECT_EQ(Broker().ReleaseSuite(kName, 1), lm::kSuiteOk);
  EXPECT_EQ(host_.broker().HeldBy(kHostOwner), 0);

  EXPECT_EQ(Broker().ReleaseSuite(kName, 1), lm::kSuiteNotAcquired);
  EXPECT_EQ(host_.broker().HeldCount(kName, 1), 0) << "never below zero";
  EXPECT_EQ(Broker().ReleaseSuite(kName, 2), lm::kSuiteNotFound);
  EXPECT_EQ(Broker().ReleaseSuite(nullptr, 1), lm::kSuiteBadParameter);
}

TEST_F(BrokerTest, ReplaceSuiteFunctionsRewritesTheTableUsersHold) {
  ASSERT_EQ(PublishTest(), lm::kSuiteOk);
  TestSuite* held = Acquire();
  ASSERT_NE(held, nullptr);
  const TestSuite replacement{&Times10, &Plus1, &Times10};

  EXPECT_EQ(host_.procs().ReplaceSuiteFunctions(kOther, kName, 1, 1, &replacement, kTestBytes), lm::kSuiteNotOwner);
  EXPECT_EQ(host_.procs().ReplaceSuiteFunctions(kOwner, kName, 1, 1, &replacement, 8), lm::kSuiteBadParameter);
  EXPECT_EQ(host_.procs().ReplaceSuiteFunctions(kOwner, kName, 1, 1, nullptr, kTestBytes), lm::kSuiteBadParameter);
  EXPECT_EQ(host_.procs().ReplaceSuiteFunctions(kOwner, kName, 2, 1, &replacement, kTestBytes), lm::kSuiteNotFound);
  EXPECT_EQ(held->First(4), 5) << "refused replacements change nothing";

  ASSERT_EQ(host_.procs().ReplaceSuiteFunctions(kOwner, kName, 1, 1, &replacement, kTestBytes), lm::kSuiteOk);
  EXPECT_EQ(Acquire(), held) << "replaced in place";
  EXPECT_EQ(held->First(4), 40);
  EXPECT_EQ(held->Second(4), 5);
}

TEST_F(BrokerTest, PlaceholderFillsATableAndAnswersWithdrawnAtAnyWidth) {
  lm::SuiteBroker& broker = Broker();
  ASSERT_NE(broker.Placeholder, nullptr);
  ASSERT_EQ(PublishTest(), lm::kSuiteOk);
  TestSuite* held = Acquire();

  TestSuite withdrawn{};
  lm::FillWithPlaceholder(broker, &withdrawn, lm::SuiteSlotCount(kTestBytes));
  ASSERT_EQ(host_.procs().ReplaceSuiteFunctions(kOwner, kName, 1, 1, &withdrawn, kTestBytes), lm::kSuiteOk);
  for (auto entry : {held->First, held->Second, held->Third}) {
    EXPECT_EQ(reinterpret_cast<lm::SuiteProc>(entry), broker.Placeholder);
  }
  EXPECT_EQ(held->Second(7), lm::kSuiteWithdrawn);
  auto asPointer = reinterpret_cast<void* (*)(void*, int)>(reinterpret_cast<lm::SuiteProc>(held->Third));
  EXPECT_EQ(reinterpret_cast<intptr_t>(asPointer(nullptr, 3)), intptr_t(-1));
  EXPECT_EQ(host_.broker().placeholderCalls(), 2);
}

TEST_F(BrokerTest, HostSuitesAreHandedOutWithoutACopyAndCannotBeReplaced) {
  static TestSuite hostTable{&Plus1, &Plus2, &Plus3};
  ASSERT_EQ(host_.broker().PublishHostSuite("QZX LM Status Suite", 1, &hostTable, 3), lm::kSuiteOk);
  EXPECT_EQ(host_.broker().PublishHostSuite("QZX LM Status Suite", 1, &hostTable, 3), lm::kSuiteAlreadyPublished);
  EXPECT_EQ(Acquire("QZX LM Status Suite"), &hostTable);
  EXPECT_EQ(Publish(kOwner, "QZX LM Status Suite", 1, &hostTable, kTestBytes), lm::kSuiteAlreadyPublished);
  const TestSuite other{&Times10, &Times10, &Times10};
  EXPECT_EQ(host_.procs().ReplaceSuiteFunctions(kHostOwner, "QZX LM Status Suite", 1, 1, &other, kTestBytes),
            lm::kSuiteNotOwner);
  EXPECT_EQ(hostTable.First, &Plus1);
}

TEST_F(BrokerTest, ServiceTablesAreReachableByTheirSuiteNames) {
  lm::UndoService* const before = host_.services().undo;
  lm::UndoService undo{};
  host_.services().undo = nullptr;
  void* table = &host_;
  EXPECT_EQ(Broker().AcquireSuite("QZ Undo Suite", 1, &table), lm::kSuiteNotFound) << "no undo service yet";
  EXPECT_EQ(table, nullptr);

  host_.services().undo = &undo;
  ASSERT_EQ(Broker().AcquireSuite("QZ Undo Suite", 1, &table), lm::kSuiteOk);
  EXPECT_EQ(table, &undo) << "one table behind the service and the suite";
  EXPECT_EQ(Broker().AcquireSuite("QZ Undo Suite", 2, &table), lm::kSuiteNotFound);
  EXPECT_EQ(Broker().ReleaseSuite("QZ Undo Suite", 1), lm::kSuiteOk);
  host_.services().undo = before;
}

// Through a real module: the probe publishes its suite on TM_PUBLISH_SUITES
// and swaps the placeholder in and out on the host's messages.
class BrokerModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    modules_.Start({"shellprobe"});
    probe_ = modules_.tools().Find(probe::kCode);
    ASSERT_GE(probe_, 0);
  }
  lm::host::Broker& broker() { return modules_.host().broker(); }
  probe::ProbeSuite* AcquireProbe() {
    void* table = nullptr;
    EXPECT_EQ(broker().Acquire(probe::kSuiteName, probe::kSuiteVersion, &table), lm::kSuiteOk);
    return static_cast<probe::ProbeSuite*>(table);
  }
  probe::SuiteRequest InProbe(probe::Message message, const char* name) {
    probe::SuiteRequest request{name, probe::kSuiteVersion, &modules_, 99};
    EXPECT_EQ(modules_.Send(probe_, message, &request), 0);
    return request;
  }

  lm::testing::ModuleHost modules_;
  int16_t probe_ = -1;
};

TEST_F(BrokerModuleTest, WithdrawSendsUsersToThePlaceholderAndRestoreBringsThemBack) {
  probe::ProbeSuite* suite = AcquireProbe();
  ASSERT_NE(suite, nullptr);
  EXPECT_EQ(broker().Find(probe::kSuiteName, probe::kSuiteVersion)->owner, probe::kCode);
  EXPECT_EQ(suite->Add(2, 3), 5);

  for (int round = 0; round < 2; ++round) {
    broker().WithdrawSuites();
    EXPECT_TRUE(broker().withdrawn());
    EXPECT_EQ(modules_.tools().delivered().back().code, lm::TM_WITHDRAW_SUITES);
    EXPECT_EQ(reinterpret_cast<lm::SuiteProc>(suite->Add), broker().record().Placeholder);
    EXPECT_EQ(reinterpret_cast<lm::SuiteProc>(suite->Negate), broker().record().Placeholder);
    const int32_t calls = broker().placeholderCalls();
    EXPECT_EQ(suite->Add(2, 3), lm::kSuiteWithdrawn);
    EXPECT_EQ(broker().placeholderCalls(), calls + 1);

    broker().RestoreSuites();
    EXPECT_FALSE(broker().withdrawn());
    EXPECT_EQ(modules_.tools().delivered().back().code, lm::TM_RESTORE_SUITES);
    EXPECT_EQ(suite->Add(2, 3), 5);
    EXPECT_EQ(suite->Negate(4), -4);
  }
  EXPECT_EQ(AcquireProbe(), suite) << "users keep one table throughout";
}

TEST_F(BrokerModuleTest, AcquisitionsAreCountedPerAcquiringTool) {
  const probe::SuiteRequest acquired = InProbe(probe::kAcquireSuite, probe::kSuiteName);
  ASSERT_EQ(acquired.status, lm::kSuiteOk);
  EXPECT_EQ(acquired.table, broker().Find(probe::kSuiteName, probe::kSuiteVersion)->table);
  EXPECT_EQ(broker().HeldCount(probe::kSuiteName, probe::kSuiteVersion, probe::kCode), 1);
  EXPECT_EQ(broker().HeldBy(probe::kCode), 1);
  EXPECT_EQ(broker().HeldBy(kHostOwner), 0);

  EXPECT_EQ(broker().Release(probe::kSuiteName, probe::kSuiteVersion), lm::kSuiteNotAcquired)
      << "the host cannot release the probe's acquisition";
  EXPECT_EQ(broker().HeldBy(probe::kCode), 1);

  const probe::SuiteRequest missing = InProbe(probe::kAcquireSuite, "QZX LM Missing Suite");
  EXPECT_EQ(missing.status, lm::kSuiteNotFound);
  EXPECT_EQ(missing.table, nullptr);

  EXPECT_EQ(InProbe(probe::kReleaseSuite, probe::kSuiteName).status, lm::kSuiteOk);
  EXPECT_EQ(broker().HeldBy(probe::kCode), 0);
  EXPECT_EQ(InProbe(probe::kReleaseSuite, probe::kSuiteName).status, lm::kSuiteNotAcquired);
}

TEST_F(BrokerModuleTest, WhatAToolHoldsIsReleasedByTheEndOfTmQuit) {
  ASSERT_EQ(InProbe(probe::kAcquireSuite, probe::kSuiteName).status, lm::kSuiteOk);
  ASSERT_EQ(InProbe(probe::kAcquireSuite, probe::kSuiteName).status, lm::kSuiteOk);
  ASSERT_EQ(broker().HeldBy(probe::kCode), 2);
  modules_.tools().QuitAll();
  EXPECT_EQ(broker().HeldBy(probe::kCode), 0);
}

TEST_F(BrokerModuleTest, AnUnloadedToolsSuiteIsGoneAndItsNextLoadPublishesAgain) {
  Dl_info first{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(AcquireProbe()->Add), &first), 0);
  modules_.tools().QuitAll();
  void* table = &modules_;
  EXPECT_EQ(broker().Acquire(probe::kSuiteName, probe::kSuiteVersion, &table), lm::kSuiteNotFound);
  EXPECT_EQ(table, nullptr);

  // The next load goes elsewhere, as it may: the first library's place is
  // taken (by this page, or by whatever took it since, when the page cannot
  // be placed there). Its suite replaces the gone one, which points at
  // nothing now.
  void* taken = mmap(first.dli_fbase, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  ASSERT_TRUE(taken == first.dli_fbase || (taken == MAP_FAILED && errno == EEXIST)) << std::strerror(errno);
  modules_.Start({"shellprobe"});
  probe::ProbeSuite* suite = AcquireProbe();
  ASSERT_NE(suite, nullptr);
  Dl_info next{};
  EXPECT_NE(dladdr(reinterpret_cast<void*>(suite->Add), &next), 0);
  EXPECT_NE(next.dli_fbase, first.dli_fbase);
  if (next.dli_fbase != nullptr && next.dli_fbase != first.dli_fbase) {
    EXPECT_EQ(suite->Add(20, 3), 23);
  }
  if (taken != MAP_FAILED) munmap(taken, 4096);
}

// A host torn down with tools still running sends TM_QUIT while the tool
// table is still reachable, so releases on TM_QUIT find their tool.
TEST(BrokerShutdownTest, ReleasesOnTmQuitDuringHostTeardown) {
  auto host = std::make_unique<lm::host::Host>();
  const int16_t id = host->tools().Load(lm::testing::ModuleFolder() / "shellprobe.LMT").record.toolId;
  host->tools().StartAll();
  probe::SuiteRequest request{probe::kSuiteName, probe::kSuiteVersion, nullptr, 99};
  ASSERT_EQ(host->tools().Send(id, probe::kAcquireSuite, &request), 0);
  ASSERT_EQ(request.status, lm::kSuiteOk);
  host.reset();
  EXPECT_EQ(lm::host::Host::Current(), nullptr);
}

}  // namespace
