// The suite table the module fills from the broker once and keeps, and the
// gate to other modules by tool code.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/tools.h"
#include "import_test_support.h"
#include "sdk/suite_broker.h"
#include "suite_table.h"

namespace {

using namespace lm::import;

// A broker that counts what it is asked and refuses the names it is told to.
struct CountingBroker {
  static inline std::vector<std::string> acquired;
  static inline std::vector<std::string> released;
  static inline std::vector<std::string> refused;
  static inline lm::SuiteBroker record{};
  static inline lm::SuiteProc table[64];
  static lm::SuiteBroker* Make() {
    acquired.clear();
    released.clear();
    refused.clear();
    record = {};
    record.AcquireSuite = [](const char* name, int32_t version, void** out) -> int32_t {
      EXPECT_EQ(version, 1);
      acquired.push_back(name);
      for (const std::string& no : refused) {
        if (no == name) {
          *out = nullptr;
          return lm::kSuiteNotFound;
        }
      }
      *out = table;
      return lm::kSuiteOk;
    };
    record.ReleaseSuite = [](const char* name, int32_t) -> int32_t {
      released.push_back(name);
      return lm::kSuiteOk;
    };
    return &record;
  }
};

class SuiteTableTest : public lm::import::testing::EngineTest {
 protected:
  SuiteTableTest() {
    broker = CountingBroker::Make();
    host.procs().GetSuiteBroker = [](lm::SuiteBroker** out) -> int32_t {
      *out = given;
      return given != nullptr ? 0 : -1;
    };
    given = broker;
  }
  static inline lm::SuiteBroker* given = nullptr;
  lm::SuiteBroker* broker;
  CSuite suites;
};

TEST_F(SuiteTableTest, AcquiresEverySuiteOnceAndKeepsThem) {
  ASSERT_TRUE(suites.AcquireSuites(kAllSuites));
  EXPECT_EQ(CountingBroker::acquired,
            (std::vector<std::string>{"QZX LM Object Suite", "QZX LM Paint Object Suite", "QZX Channel Suite",
                                      "ImageDoc Suite", "QZX LM ObjectAttribute Suite", "QZX LM Group Suite",
                                      "QZX LM Gradient Suite", "QZX LM Page Suite", "QZX LM Document Suite",
                                      "QZX LM Status Suite", "QZ Undo Suite", "QZX LM Selection Suite",
                                      "QZX LM View Draw Suite", "QZX LM File System Suite", "QZX LM Paint Proxy Suite",
                                      "QZX LM Object Transparency Suite", "QZX LM Guide Suite"}));
  EXPECT_EQ(suites.broker, broker);
  CountingBroker::acquired.clear();
  ASSERT_TRUE(suites.AcquireSuites(kAllSuites));
  EXPECT_TRUE(CountingBroker::acquired.empty()) << "a second acquisition asks for nothing";

  suites.ReleaseSuites(kSuiteGroup);
  EXPECT_EQ(CountingBroker::released, std::vector<std::string>{"QZX LM Group Suite"});
  EXPECT_EQ(suites.group, nullptr);
  EXPECT_NE(suites.page, nullptr);
  EXPECT_NE(suites.object, nullptr);
  EXPECT_EQ(suites.broker, broker) << "the broker stays known";
  suites.AcquireSuites(kAllSuites);
  EXPECT_EQ(CountingBroker::acquired, std::vector<std::string>{"QZX LM Group Suite"});
}

TEST_F(SuiteTableTest, ARefusedSuiteStaysNullAndTheRestAreHeld) {
  CountingBroker::refused = {"QZX LM Page Suite"};
  EXPECT_TRUE(suites.AcquireSuites(kAllSuites));
  EXPECT_EQ(suites.page, nullptr);
  EXPECT_NE(suites.document, nullptr);
  EXPECT_NE(suites.guide, nullptr);
  EXPECT_EQ(CountingBroker::acquired.size(), 17u);
}

TEST_F(SuiteTableTest, WithoutABrokerEverySuiteGoes) {
  ASSERT_TRUE(suites.AcquireSuites(kSuiteObject | kSuiteStatus));
  EXPECT_EQ(suites.document, nullptr) << "only the suites asked for";
  suites.broker = nullptr;
  given = nullptr;
  EXPECT_FALSE(suites.AcquireSuites(kAllSuites));
  EXPECT_EQ(suites.object, nullptr);
  EXPECT_EQ(suites.status, nullptr);
}

TEST(ImportSuites, TheStandInHostGivesItsOwnSuites) {
  lm::import::testing::ProgramFolder program;
  lm::host::Host host;
  lm::ModuleHostProcs = &host.procs();
  lm::ModuleHostGlobals = &host.globals();
  CSuite suites;
  EXPECT_TRUE(suites.AcquireSuites(kAllSuites));
  EXPECT_EQ(static_cast<void*>(suites.page), static_cast<void*>(host.services().page));
  EXPECT_EQ(static_cast<void*>(suites.fileSystem), static_cast<void*>(host.services().fileSystem));
  EXPECT_NE(suites.paintObject, nullptr);
  EXPECT_NE(suites.viewDraw, nullptr);
  EXPECT_EQ(suites.gradient, nullptr) << "no gradient module is loaded";
  suites.ReleaseSuites(kAllSuites);
  lm::ModuleHostProcs = nullptr;
  lm::ModuleHostGlobals = nullptr;
}

class ToolGateTest : public lm::import::testing::EngineTest {};

TEST_F(ToolGateTest, SendsOnlyToLoadedToolsAndPassesTheSelector) {
  struct Seen {
    uint32_t code = 0;
    void* data = nullptr;
    uintptr_t data2 = 0;
    int calls = 0;
  };
  static Seen seen;
  seen = {};
  host.tools().RegisterHostTool(lm::FourCC("TexU"), [](uint32_t code, void* data, uintptr_t data2) {
    seen = {code, data, data2, seen.calls + 1};
    return int32_t(5);
  });
  const CToolGate gate;
  int32_t word = 0;
  EXPECT_EQ(gate.Send(lm::FourCC("LmTe"), 0x0300001C, &word), -1);
  EXPECT_EQ(gate.FindTool(lm::FourCC("LmTe")), -1);
  EXPECT_EQ(seen.calls, 0) << "nothing sent";
  EXPECT_GE(gate.FindTool(lm::FourCC("TexU")), 0);
  EXPECT_EQ(gate.SendWithData(lm::FourCC("TexU"), 7, 236, &word), 5);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.code, 236u);
  EXPECT_EQ(seen.data, &word);
  EXPECT_EQ(seen.data2, 7u);
  EXPECT_EQ(gate.Send(lm::FourCC("TexU"), 236, nullptr), 5);
  EXPECT_EQ(seen.data2, 0u);
}

}  // namespace
