// The module shell, shown through real stdtool calls into the probe module.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "host/alerts.h"
#include "host_testing/module_host.h"
#include "probe_messages.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "shell/guard.h"
#include "shell/module_action.h"

namespace {

using lm::testing::ModuleHost;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Start({"shellprobe"});
    probe_ = host_.tools().Find(probe::kCode);
  }
  int32_t Send(uint32_t code, void* data = nullptr, uintptr_t data2 = 0) {
    return host_.Send(probe_, code, data, data2);
  }

  ModuleHost host_;
  int16_t probe_ = -1;
};

TEST(ShellStartTest, OldHostIsRefusedWithTheToolNameAndNothingElseRuns) {
  lm::host::HostOptions options;
  options.version = {0x00, 0x07, 0x00, 0x00, 0x20};
  ModuleHost host(options);
  host.Start({"shellprobe"});
  const auto& tool = *host.tools().all().front();
  EXPECT_EQ(tool.state, lm::host::ToolState::Refused);
  EXPECT_EQ(tool.initResult, 0);
  const auto& alerts = host.host().alerts().shown();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].message,
            "Could not load the tool named shellprobe because the Lumaro application is an older version.");
  EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"OK", "", ""}));
  // The refused module was sent TM_INIT and nothing more.
  ASSERT_EQ(host.tools().delivered().size(), 1u);
  EXPECT_EQ(host.tools().delivered()[0].code, lm::TM_INIT);
}

TEST(ShellStartTest, CurrentParamsIsTheZeroBlockBeforeTheFirstCall) {
  ModuleHost host;
  const auto& tool = host.tools().Get(host.Load("shellprobe"))->library;
  auto* current = reinterpret_cast<const lm::ToolParams* (*)()>(dlsym(tool, "ProbeCurrentParams"));
  ASSERT_NE(current, nullptr);
  const lm::ToolParams* idle = current();
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->messageCode, 0u);
  EXPECT_EQ(idle->toolId, 0);
  EXPECT_EQ(idle->hostGlobals, nullptr);
  EXPECT_EQ(idle->hostProcs, nullptr);
}

TEST_F(ShellTest, NewHostStartsTheModuleAndResultsPassUnchanged) {
  EXPECT_EQ(host_.tools().all().front()->state, lm::host::ToolState::Running);
  EXPECT_TRUE(host_.host().alerts().shown().empty());
  EXPECT_EQ(Send(probe::kEcho, nullptr, 4242), 4242);
  EXPECT_EQ(Send(0x7E0000FF), 0);  // a code the module does not know
}

TEST_F(ShellTest, NestedCallRestoresTheOuterBlock) { EXPECT_EQ(Send(probe::kNested), 1); }

TEST_F(ShellTest, NoExceptionLeavesStdtool) {
  EXPECT_EQ(Send(probe::kThrowBadAlloc), -108);
  EXPECT_EQ(Send(probe::kThrowOther), -1);
  // The shell is still usable and the outer block was put back.
  EXPECT_EQ(Send(probe::kNested), 1);
}

TEST_F(ShellTest, ToolDataByCodeIsTheToolsDataWordAndNullForUnknownCodes) {
  Send(probe::kStoreToolData, nullptr, 0xABCD);
  probe::ToolDataQuery own{probe::kCode, nullptr};
  Send(probe::kToolData, &own);
  ASSERT_NE(own.data, nullptr);
  EXPECT_EQ(*own.data, 0xABCDu);
  probe::ToolDataQuery unknown{lm::FourCC("none"), reinterpret_cast<uintptr_t*>(1)};
  Send(probe::kToolData, &unknown);
  EXPECT_EQ(unknown.data, nullptr);
}

TEST_F(ShellTest, EpsOptionsAssignmentCopiesAllTenWords) {
  probe::EpsAssign assign{};
  for (uint32_t i = 0; i < 10; ++i) assign.source.words[i] = 0x1000 + i;
  Send(probe::kAssignEps, &assign);
  EXPECT_TRUE(assign.returnedTarget);
  EXPECT_TRUE(assign.selfUnchanged);
  EXPECT_EQ(std::memcmp(assign.target.words, assign.source.words, sizeof assign.source.words), 0);
}

TEST_F(ShellTest, StringsComeFromTheModuleThenTheHost) {
  probe::StringLoads loads{};
  const int32_t ids[] = {100, 10004, 10003, 102, 103, 999999};
  loads.count = 6;
  std::copy(std::begin(ids), std::end(ids), loads.ids);
  Send(probe::kLoadStrings, &loads);
  EXPECT_STREQ(loads.texts[0], "probe text");
  EXPECT_STREQ(loads.texts[1], "Module OK");  // module text over host text
  EXPECT_STREQ(loads.texts[2], "Cancel");     // only the host has it
  EXPECT_STREQ(loads.texts[3], "");           // empty in the module, absent in the host
  EXPECT_EQ(std::strlen(loads.texts[4]), 253u);
  EXPECT_EQ(std::string(loads.texts[4], 10), "0123456789");
  EXPECT_STREQ(loads.texts[5], "");  // in neither table
}

TEST_F(ShellTest, NinthLoadReusesTheFirstBuffer) {
  probe::StringLoads loads{};
  loads.count = 9;
  for (int i = 0; i < 8; ++i) loads.ids[i] = 10004 - (i % 2);  // "Module OK" / "Cancel"
  loads.ids[8] = 100;
  Send(probe::kLoadStrings, &loads);
  EXPECT_EQ(loads.texts[8], loads.texts[0]);
  EXPECT_STREQ(loads.texts[0], "probe text");
  for (int i = 1; i < 8; ++i) EXPECT_NE(loads.texts[i], loads.texts[0]);
}

// A host action service that records what reaches it.
struct FakeActionService {
  static inline int performs = 0, replays = 0, forwards = 0, disposes = 0;
  static inline int32_t collecting = 0;
  static int32_t Perform(lm::Action*, int32_t context) {
    ++performs;
    return context + 1;
  }
  static int32_t Replay(lm::Action*, lm::ActionDescriptor**, int32_t mode) {
    ++replays;
    return 100 + mode;
  }
  static int32_t Forward(lm::ActionDescriptor**) {
    ++forwards;
    return 55;
  }
  static int32_t IsCollecting() { return collecting; }
  static void Dispose(lm::ActionDescriptor*) { ++disposes; }
  static lm::ActionService Table() {
    performs = replays = forwards = disposes = 0;
    collecting = 0;
    lm::ActionService table{};
    table.PerformAction = &Perform;
    table.ReplayAction = &Replay;
    table.ForwardActionCall = &Forward;
    table.IsCollectingParameters = &IsCollecting;
    table.DisposeDescriptor = &Dispose;
    return table;
  }
};

class ActionTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    saved_ = host_.host().services().action;
    host_.host().services().action = &table_;
  }
  void TearDown() override { host_.host().services().action = saved_; }

  lm::ActionService table_ = FakeActionService::Table();
  lm::ActionService* saved_ = nullptr;
};

TEST_F(ActionTest, BaseAnswersAndHostBoundSlots) {
  probe::ActionAnswers a{};
  Send(probe::kActionDefaults, &a);
  EXPECT_EQ(a.readParameters, 0);
  EXPECT_EQ(a.reservedQuery, 1);
  EXPECT_EQ(a.canRun, 1);
  EXPECT_EQ(a.run, 0);
  EXPECT_EQ(a.wantsDialog, 1);
  EXPECT_EQ(a.runDialog, 0);
  EXPECT_EQ(a.perform, 78);
  EXPECT_EQ(a.replay, 104);
  EXPECT_EQ(a.writeParameters, 55);
  EXPECT_EQ(FakeActionService::performs, 1);
  EXPECT_EQ(FakeActionService::replays, 1);
  EXPECT_EQ(FakeActionService::forwards, 1);
  EXPECT_EQ(a.ownerCode, probe::kCode);
  EXPECT_EQ(a.actionId, 1234u);
  EXPECT_EQ(a.flagA, 1u);
  EXPECT_EQ(a.flagB, 0u);
  EXPECT_EQ(a.firstStringId, 8419u);
  EXPECT_EQ(a.secondStringId, 8420u);
}

struct ReplayCase {
  const char* name;
  int32_t mode, canRun, readResult, dialogResult, runResult, collecting;
  std::vector<int> answers;  // scripted alert buttons
  int32_t result;
  int calledRun, calledDialog, calledReset, calledWrite;
  size_t alerts;
};

void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

class ReplayTest : public ActionTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayTest, InModuleReplay) {
  const ReplayCase& c = GetParam();
  FakeActionService::collecting = c.collecting;
  for (int answer : c.answers) host_.host().alerts().Answer({answer});
  probe::ReplayRequest r{};
  r.mode = c.mode;
  r.canRun = c.canRun;
  r.readResult = c.readResult;
  r.dialogResult = c.dialogResult;
  r.runResult = c.runResult;
  Send(probe::kActionReplay, &r);
  EXPECT_EQ(r.result, c.result);
  EXPECT_EQ(r.calledRun, c.calledRun);
  EXPECT_EQ(r.calledDialog, c.calledDialog);
  EXPECT_EQ(r.calledReset, c.calledReset);
  EXPECT_EQ(r.calledWrite, c.calledWrite);
  EXPECT_EQ(host_.host().alerts().shown().size(), c.alerts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayTest,
    ::testing::Values(ReplayCase{"Mode4RunsWithoutDialog", 4, 1, 0, 0, 7, 0, {}, 7, 1, 0, 0, 0, 0},
                      ReplayCase{"Mode4UnreadableIsTheResultWithoutAlert", 4, 1, -3, 0, 0, 0, {}, -3, 0, 0, 0, 0, 0},
                      ReplayCase{"Mode1UnreadableAlertsResetsAndShowsDialog", 1, 1, -3, 0, 0, 0, {1}, 0, 0, 1, 1, 0, 1},
                      ReplayCase{"Mode2UnreadableContinuesAsMode1", 2, 1, -3, 0, 0, 0, {1}, 0, 0, 1, 1, 0, 1},
                      ReplayCase{
                          "Mode1DialogWhileCollectingRewritesParameters", 1, 1, 0, 0, 0, 1, {}, 0, 0, 1, 0, 1, 0},
                      ReplayCase{"DialogResultMinus72BecomesZero", 1, 1, 0, -72, 0, 0, {}, 0, 0, 1, 0, 0, 0},
                      ReplayCase{"RunResultMinus72BecomesZero", 4, 1, 0, 0, -72, 0, {}, 0, 1, 0, 0, 0, 0},
                      ReplayCase{"CannotRunAndStopIsMinus70", 1, 0, 0, 0, 0, 0, {2}, -70, 0, 0, 0, 0, 1},
                      ReplayCase{"CannotRunAndContinueIsZero", 1, 0, 0, 0, 0, 0, {1}, 0, 0, 0, 0, 0, 1}),
    [](const ::testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

TEST(GuardTest, AnExceptionBecomesTheEntrysFailureResult) {
  EXPECT_EQ(lm::Guard([]() -> int32_t { throw std::runtime_error("x"); }), lm::kResultRefused);
  EXPECT_EQ(lm::Guard([]() -> int32_t { throw std::bad_alloc(); }), lm::kResultOutOfMemory);
  EXPECT_EQ(lm::Guard([]() -> int16_t { throw 7; }), int16_t(lm::kResultRefused));
  EXPECT_EQ(lm::Guard([]() -> uint8_t { throw 7; }), 0);
  EXPECT_EQ(lm::Guard([]() -> void* { throw 7; }), nullptr);
  bool ran = false;
  lm::Guard([&] {
    ran = true;
    throw 7;
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(lm::Guard([] { return 42; }), 42);
}

int32_t Halve(int32_t value) {
  if (value % 2 != 0) throw std::invalid_argument("odd");
  return value / 2;
}

TEST(GuardTest, AGuardedEntryPassesItsArgumentsAndCatches) {
  int32_t (*entry)(int32_t) = lm::Guarded<&Halve>;
  EXPECT_EQ(entry(10), 5);
  EXPECT_EQ(entry(3), lm::kResultRefused);
}

// Every slot the host calls answers the failure result when its hook throws.
class ThrowingAction : public lm::ModuleAction {
 public:
  ThrowingAction() : ModuleAction(lm::FourCC("test"), 1, 1, 0) {}
  int32_t OnCanRun() override { throw std::bad_alloc(); }
  int32_t OnRun() override { throw std::runtime_error("fails"); }
  int32_t OnReadParameters(lm::ActionDescriptor*) override { throw 1; }
  void OnResetParameters() override { throw 1; }
};

TEST(GuardTest, TheSlotsOfAModuleActionAreGuarded) {
  ThrowingAction thrower;
  lm::Action& action = thrower;
  EXPECT_EQ(action.CanRun(), lm::kResultOutOfMemory);
  EXPECT_EQ(action.Run(), lm::kResultRefused);
  EXPECT_EQ(action.ReadParameters(nullptr), lm::kResultRefused);
  action.ResetParameters();
  EXPECT_EQ(action.WantsDialog(), 1);
}

TEST_F(ActionTest, CannotRunAlertUsesTheHostTexts) {
  probe::ReplayRequest r{};
  r.mode = 1;
  Send(probe::kActionReplay, &r);
  const auto& alerts = host_.host().alerts().shown();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].message, "The command cannot be carried out now.");
  EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Continue", "Stop", ""}));
}

}  // namespace
