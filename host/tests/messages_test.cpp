// Sends, listeners and broadcasts, proc records, deferred tasks and the idle
// tick, and what each owner holds when it quits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/messages.h"
#include "host/ui_play.h"
#include "host_testing/module_host.h"
#include "probe_messages.h"

namespace {

using lm::host::MessageTarget;
using lm::host::OwnerCensus;
using lm::testing::ModuleHost;

constexpr uint32_t kNotice = 0x2C000099;

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    messages().SetClock([this] { return now_; });
    host_.Start({"shellprobe"});
    id_ = host_.tools().Find(probe::kCode);
    ASSERT_GE(id_, 0);
  }
  lm::HostProcs& procs() { return host_.host().procs(); }
  lm::host::Messages& messages() { return host_.host().messages(); }

  lm::Listener* ProbeListener(uint32_t code, int32_t form) {
    probe::ListenRequest request{code, form, nullptr};
    host_.Send(id_, probe::kListen, &request);
    return request.listener;
  }
  lm::ProcRecord* ProbeTask(uint32_t word, uint32_t delay, uint32_t appendWord = 0) {
    probe::DeferRequest request{word, delay, appendWord, nullptr};
    host_.Send(id_, probe::kDefer, &request);
    return request.task;
  }
  std::vector<probe::ProbeEvent> TakeLog() {
    probe::ProbeLog log{};
    host_.Send(id_, probe::kTakeLog, &log);
    return {log.events, log.events + log.count};
  }

  uint64_t now_ = 1000;  // outlives the host, whose clock reads it
  ModuleHost host_;
  int16_t id_ = -1;
};

TEST_F(MessagesTest, ToolMessageToAnAbsentToolIsMinusOne) {
  for (int16_t absent : {int16_t(-1), int16_t(id_ + 1), int16_t(999)}) {
    EXPECT_EQ(procs().SendToolMessage(absent, 0, probe::kEcho, nullptr), lm::kResultRefused) << absent;
  }
  EXPECT_EQ(procs().SendToolMessage(id_, 5, probe::kEcho, nullptr), 5) << "the selector is the second data word";
  const auto& sent = messages().sent();
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent.back().target, MessageTarget::Tool);
  EXPECT_EQ(sent.back().addressee, id_);
  EXPECT_EQ(sent.back().result, 5);
}

TEST_F(MessagesTest, NestedDeliveryKeepsTheOrderAndTheCaller) {
  const size_t before = host_.tools().delivered().size();
  EXPECT_EQ(procs().SendToolMessage(id_, 0, probe::kNested, nullptr), 1);
  const auto& delivered = host_.tools().delivered();
  ASSERT_EQ(delivered.size(), before + 2);
  EXPECT_EQ(delivered[before].code, probe::kNested);
  EXPECT_EQ(delivered[before + 1].code, probe::kEcho);
  EXPECT_EQ(host_.tools().caller(), -1) << "the host is the caller again";
}

TEST_F(MessagesTest, HostToolboxAndObjectMessagesGoToTheirHandlers) {
  int record = 0;
  EXPECT_EQ(procs().SendHostMessage(0x03000058, &record), 0) << "no handler";
  EXPECT_EQ(procs().SendToolboxMessage(0x030000D3, &record), 0) << "no handler";
  EXPECT_EQ(procs().SendObjectMessage(7, 0x1D000027, &record), 0) << "no owner";

  messages().SetHostHandler(0x03000058, [](uint32_t, void* r) { return *static_cast<int*>(r) = 11; });
  messages().SetToolboxHandler(0x030000D3, [](uint32_t, void* r) { return *static_cast<int*>(r) = 12; });
  messages().SetObjectOwner([this](uint32_t object) { return object == 7 ? id_ : int16_t(-1); });
  EXPECT_EQ(procs().SendHostMessage(0x03000058, &record), 11);
  EXPECT_EQ(procs().SendToolboxMessage(0x030000D3, &record), 12);
  EXPECT_EQ(record, 12);
  EXPECT_EQ(procs().SendObjectMessage(7, probe::kNested, nullptr), 1) << "delivered to the owner";
  EXPECT_EQ(procs().SendObjectMessage(8, probe::kNested, nullptr), 0);

  std::vector<MessageTarget> targets;
  for (const auto& message : messages().sent()) targets.push_back(message.target);
  EXPECT_EQ(targets, (std::vector<MessageTarget>{MessageTarget::Host, MessageTarget::Toolbox, MessageTarget::Object,
                                                 MessageTarget::Host, MessageTarget::Toolbox, MessageTarget::Object,
                                                 MessageTarget::Tool, MessageTarget::Object}))
      << "the probe's own nested send comes after the message it answers";
}

TEST_F(MessagesTest, ObjectOfAToolThatStoppedAnswersZeroNotMinusOne) {
  messages().SetObjectOwner([this](uint32_t) { return id_; });
  host_.tools().Get(id_)->state = lm::host::ToolState::Stopped;
  EXPECT_EQ(procs().SendObjectMessage(7, probe::kNested, nullptr), 0);
}

TEST_F(MessagesTest, ListenersReceiveBroadcastsUntilDisposed) {
  lm::Listener* handler = ProbeListener(kNotice, probe::kWithHandler);
  lm::Listener* withHandle = ProbeListener(kNotice, probe::kWithProcHandle);
  ASSERT_NE(handler, nullptr);
  ASSERT_NE(withHandle, nullptr);
  EXPECT_EQ(messages().Census(probe::kCode), (OwnerCensus{2, 0, 1, 0}));

  int payload = 0;
  EXPECT_EQ(procs().BroadcastMessage(kNotice, &payload), 2);
  EXPECT_EQ(procs().BroadcastMessage(kNotice + 1, &payload), 0) << "nobody listens";
  auto log = TakeLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].record, handler) << "in the order they subscribed";
  EXPECT_EQ(log[0].code, kNotice);
  EXPECT_EQ(log[0].data, &payload);
  EXPECT_EQ(log[0].dataSize, 4u);
  EXPECT_EQ(log[0].firstWord, 1u) << "its data block counts its calls";
  EXPECT_EQ(log[1].record, withHandle);
  EXPECT_EQ(log[1].dataSize, 0u);

  host_.Send(id_, probe::kDisposeListener, handler);
  log = TakeLog();
  ASSERT_EQ(log.size(), 1u) << "the notice that it goes";
  EXPECT_EQ(log[0].code, lm::TM_TOOL_DISPOSE);
  EXPECT_EQ(log[0].record, handler);
  EXPECT_EQ(procs().BroadcastMessage(kNotice, &payload), 1);
  log = TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].record, withHandle);
  EXPECT_EQ(messages().Census(probe::kCode), (OwnerCensus{1, 0, 1, 0}));

  procs().StopListeningForMessage(kNotice, withHandle);
  EXPECT_EQ(procs().BroadcastMessage(kNotice, &payload), 0);
  EXPECT_EQ(procs().ListenForMessage(kNotice, withHandle), 1);
  EXPECT_EQ(procs().ListenForMessage(kNotice, withHandle), 1) << "twice is once";
  EXPECT_EQ(procs().BroadcastMessage(kNotice, &payload), 1);
}

TEST_F(MessagesTest, ListenerThatDisposesItselfWhileHearingIsHeardOnce) {
  ASSERT_NE(ProbeListener(kNotice, probe::kDisposeOnFirst), nullptr);
  ASSERT_NE(ProbeListener(kNotice, probe::kWithHandler), nullptr);
  EXPECT_EQ(procs().BroadcastMessage(kNotice, nullptr), 2);
  EXPECT_EQ(procs().BroadcastMessage(kNotice, nullptr), 1);
  std::vector<uint32_t> codes;
  for (const auto& event : TakeLog()) codes.push_back(event.code);
  EXPECT_EQ(codes, (std::vector<uint32_t>{kNotice, lm::TM_TOOL_DISPOSE, kNotice, kNotice}));
}

// Host-side procedures for the cases no module shows.
struct HostSide {
  static inline std::vector<lm::ProcRecord*> heard;
  static inline lm::ProcRecord* victim = nullptr;
  static inline lm::ProcHandle taskProc = nullptr;
  static int32_t Hear(lm::ProcRecord* self, int32_t, uint32_t code, void*) {
    if (code != lm::TM_TOOL_DISPOSE) heard.push_back(self);
    return 1;
  }
  static int32_t DisposeVictim(lm::ProcRecord* self, int32_t word, uint32_t code, void* data) {
    Hear(self, word, code, data);
    if (code != lm::TM_TOOL_DISPOSE) lm::host::CurrentHost().procs().DisposeProcRecord(victim);
    return 1;
  }
  // A task that schedules another at once, as a chain of deferred work does.
  static int32_t Reschedule(lm::ProcRecord* self, int32_t, uint32_t, void*) {
    heard.push_back(self);
    lm::host::CurrentHost().procs().NewDeferredTask(taskProc, nullptr, 0, 0);
    return 1;
  }
};

TEST_F(MessagesTest, ListenerDisposedDuringABroadcastIsNotReached) {
  HostSide::heard.clear();
  lm::Listener* first = procs().NewListenerWithHandler(&HostSide::DisposeVictim, 0);
  HostSide::victim = procs().NewListenerWithHandler(&HostSide::Hear, 0);
  ASSERT_EQ(procs().ListenForMessage(kNotice, first), 1);
  ASSERT_EQ(procs().ListenForMessage(kNotice, HostSide::victim), 1);
  EXPECT_EQ(procs().BroadcastMessage(kNotice, nullptr), 1);
  EXPECT_EQ(HostSide::heard, std::vector<lm::ProcRecord*>{first});
  EXPECT_EQ(messages().Census(0).listeners, 1) << "the host's own";
  procs().DisposeProcRecord(first);
}

TEST_F(MessagesTest, WindowsGetNotificationsAsWindowMessages) {
  struct Call {
    void* window;
    uint32_t message;
    uintptr_t wParam;
    void* lParam;
  };
  std::vector<Call> calls;
  messages().SetWindowSink([&](void* w, uint32_t m, uintptr_t wp, void* lp) {
    calls.push_back({w, m, wp, lp});
    return 1;
  });
  int palette = 0, dialog = 0, payload = 0;
  EXPECT_EQ(procs().NewWindowListener(nullptr), nullptr);
  lm::Listener* listener = procs().NewWindowListener(&palette);
  ASSERT_NE(listener, nullptr);
  ASSERT_EQ(procs().ListenForMessage(lm::TM_NOTIFY_SELECTION_CHANGED, listener), 1);
  ASSERT_EQ(procs().ListenForMessageInWindow(&dialog, lm::TM_NOTIFY_SELECTION_CHANGED), 1);
  EXPECT_EQ(procs().ListenForMessageInWindow(nullptr, lm::TM_NOTIFY_SELECTION_CHANGED), 0);
  EXPECT_EQ(messages().Census(0), (OwnerCensus{1, 1, 0, 0}));

  EXPECT_EQ(procs().BroadcastMessage(lm::TM_NOTIFY_SELECTION_CHANGED, &payload), 2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].window, &palette);
  EXPECT_EQ(calls[1].window, &dialog);
  for (const Call& call : calls) {
    EXPECT_EQ(call.message, lm::HWM_NOTIFICATION);
    EXPECT_EQ(call.wParam, lm::TM_NOTIFY_SELECTION_CHANGED);
    EXPECT_EQ(call.lParam, &payload);
  }
  EXPECT_EQ(messages().windowNotices().size(), 2u);

  procs().StopListeningInWindow(&dialog, lm::TM_NOTIFY_SELECTION_CHANGED);
  procs().DisposeProcRecord(listener);
  EXPECT_EQ(procs().BroadcastMessage(lm::TM_NOTIFY_SELECTION_CHANGED, &payload), 0);
  EXPECT_EQ(messages().Census(0).total(), 0);
}

TEST_F(MessagesTest, ProcRecordDataGrowsZeroedAndKeepsItsBytes) {
  lm::Listener* listener = procs().NewListener();
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(procs().GetProcRecordDataSize(listener), 0u);
  const uint32_t words[2] = {0x11223344, 0x55667788};
  ASSERT_EQ(procs().SetProcRecordData(listener, words, 8), 0);
  ASSERT_EQ(procs().SetProcRecordDataSize(listener, 12), 0);
  ASSERT_EQ(procs().GetProcRecordDataSize(listener), 12u);
  uint32_t back[3];
  std::memcpy(back, procs().GetProcRecordData(listener), 12);
  EXPECT_EQ(back[0], words[0]);
  EXPECT_EQ(back[1], words[1]);
  EXPECT_EQ(back[2], 0u);
  EXPECT_EQ(procs().SetProcRecordDataSize(listener, 0xFFFFFFF0u), lm::kResultOutOfMemory);
  EXPECT_EQ(procs().GetProcRecordDataSize(listener), 12u);
  EXPECT_EQ(procs().SetProcRecordData(listener, nullptr, 4), lm::kResultRefused);
  procs().DisposeProcRecord(listener);
}

TEST_F(MessagesTest, StaleAndForeignPointersFailCleanly) {
  lm::Listener* listener = procs().NewListener();
  lm::ProcHandle handle = procs().NewProcHandle(&HostSide::Hear);
  procs().DisposeProcRecord(listener);
  procs().DisposeProcHandle(handle);
  int foreign = 0;
  auto* notOurs = reinterpret_cast<lm::ProcRecord*>(&foreign);
  for (lm::ProcRecord* bad : {listener, notOurs, static_cast<lm::ProcRecord*>(nullptr)}) {
    EXPECT_EQ(procs().GetProcRecordData(bad), nullptr);
    EXPECT_EQ(procs().GetProcRecordDataSize(bad), 0u);
    EXPECT_EQ(procs().SetProcRecordDataSize(bad, 4), lm::kResultRefused);
    EXPECT_EQ(procs().ListenForMessage(kNotice, bad), 0);
    EXPECT_EQ(procs().GetListenerProc(bad), nullptr);
    EXPECT_EQ(procs().AppendTaskData(bad, &foreign, 4), lm::kResultRefused);
    procs().DisposeProcRecord(bad);
  }
  lm::Listener* fresh = procs().NewListener();
  EXPECT_EQ(procs().SetListenerProc(fresh, handle), lm::kResultRefused) << "a disposed handle";
  EXPECT_EQ(procs().NewDeferredTask(handle, nullptr, 0, 0), nullptr);
  EXPECT_EQ(procs().NewListenerWithHandler(nullptr, 4), nullptr);
  procs().DisposeProcHandle(handle);
  procs().DisposeProcRecord(fresh);
  EXPECT_EQ(messages().Census(0).total(), 0);
}

TEST_F(MessagesTest, DeferredTaskFiresOnceAfterItsDelayWithItsData) {
  lm::ProcRecord* task = ProbeTask(0x1234, 100, 0x5678);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(messages().Census(probe::kCode).tasks, 1);
  now_ += 99;
  EXPECT_EQ(messages().RunPendingTasks(), 0);
  EXPECT_TRUE(TakeLog().empty());
  now_ += 1;
  EXPECT_EQ(messages().RunPendingTasks(), 1);
  auto log = TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].code, lm::TM_DEFERRED_TASK);
  EXPECT_EQ(log[0].record, task);
  EXPECT_EQ(log[0].firstWord, 0x1234u);
  EXPECT_EQ(log[0].dataSize, 8u) << "the appended word is part of it";
  now_ += 1000;
  EXPECT_EQ(messages().RunPendingTasks(), 0) << "once";
  EXPECT_EQ(messages().Census(probe::kCode), (OwnerCensus{0, 0, 1, 0})) << "the cached handle stays";
}

TEST_F(MessagesTest, TasksRunInDueOrderAndCancelledOnesNever) {
  ASSERT_NE(ProbeTask(1, 50), nullptr);
  ASSERT_NE(ProbeTask(2, 20), nullptr);
  ASSERT_NE(ProbeTask(3, 20), nullptr);
  lm::ProcRecord* cancelled = ProbeTask(4, 10);
  procs().DisposeProcRecord(cancelled);
  now_ += 60;
  EXPECT_EQ(messages().RunPendingTasks(), 3);
  std::vector<uint32_t> words;
  for (const auto& event : TakeLog()) words.push_back(event.firstWord);
  EXPECT_EQ(words, (std::vector<uint32_t>{2, 3, 1}));
}

TEST_F(MessagesTest, TaskMadeByATaskWaitsForTheNextTurn) {
  HostSide::heard.clear();
  HostSide::taskProc = procs().NewProcHandle(&HostSide::Reschedule);
  ASSERT_NE(procs().NewDeferredTask(HostSide::taskProc, nullptr, 0, 0), nullptr);
  EXPECT_EQ(messages().RunPendingTasks(), 1);
  EXPECT_EQ(messages().RunPendingTasks(), 1);
  EXPECT_EQ(HostSide::heard.size(), 2u);
  EXPECT_EQ(messages().Census(0).tasks, 1) << "the third waits";
  procs().DisposeProcHandle(HostSide::taskProc);
  EXPECT_EQ(messages().RunPendingTasks(), 0) << "its procedure went: dropped unheard";
  EXPECT_EQ(messages().Census(0).total(), 0);
}

TEST_F(MessagesTest, IdleTicksListenersThenRunsDueTasks) {
  ASSERT_NE(ProbeListener(lm::TM_NOTIFY_IDLE, probe::kWithHandler), nullptr);
  ASSERT_NE(ProbeTask(9, 5), nullptr);
  messages().Idle();
  now_ += 5;
  messages().Idle();
  std::vector<uint32_t> codes;
  for (const auto& event : TakeLog()) codes.push_back(event.code);
  EXPECT_EQ(codes, (std::vector<uint32_t>{lm::TM_NOTIFY_IDLE, lm::TM_NOTIFY_IDLE, lm::TM_DEFERRED_TASK}));
  EXPECT_EQ(messages().idleTicks(), 2);
}

// Between one played step and the next the host idles: a task due by then
// runs, one not due yet waits for its time.
TEST_F(MessagesTest, APlayedStepIsFollowedByTheTasksDueAfterIt) {
  ASSERT_NE(ProbeTask(1, 0), nullptr);
  ASSERT_NE(ProbeTask(2, 50), nullptr);
  const auto play = [&] {
    lm::host::PlayScript(host_.host(),
                         lm::host::ParsePlayScript(nlohmann::json::parse(R"([{"pick-color": [0, 0, 0]}])")));
    std::vector<uint32_t> ran;
    for (const auto& event : TakeLog())
      if (event.code == lm::TM_DEFERRED_TASK) ran.push_back(event.firstWord);
    return ran;
  };
  EXPECT_EQ(play(), (std::vector<uint32_t>{1}));
  now_ += 50;
  EXPECT_EQ(play(), (std::vector<uint32_t>{2}));
}

TEST_F(MessagesTest, ProbeReleasesAllItMadeByQuit) {
  ASSERT_NE(ProbeListener(kNotice, probe::kWithHandler), nullptr);
  ASSERT_NE(ProbeListener(kNotice, probe::kWithProcHandle), nullptr);
  ASSERT_NE(ProbeTask(1, 100), nullptr);
  EXPECT_EQ(messages().Census(probe::kCode), (OwnerCensus{2, 0, 2, 1}));
  host_.tools().QuitAll();
  EXPECT_EQ(messages().Census(probe::kCode).total(), 0);
  EXPECT_EQ(messages().reclaimed().count(probe::kCode), 0u) << "nothing left for the host to take back";
}

TEST_F(MessagesTest, HostTakesBackWhatAToolLeavesAtQuit) {
  host_.Send(id_, probe::kKeepOnQuit, nullptr, 1);
  ASSERT_NE(ProbeListener(kNotice, probe::kWithHandler), nullptr);
  ASSERT_NE(ProbeTask(1, 100), nullptr);
  host_.tools().QuitAll();
  EXPECT_EQ(messages().Census(probe::kCode).total(), 0);
  ASSERT_EQ(messages().reclaimed().count(probe::kCode), 1u);
  EXPECT_EQ(messages().reclaimed().at(probe::kCode), (OwnerCensus{1, 0, 1, 1}));
  // Nothing calls into the unloaded module afterwards.
  now_ += 1000;
  EXPECT_EQ(procs().BroadcastMessage(kNotice, nullptr), 0);
  EXPECT_EQ(messages().RunPendingTasks(), 0);
}

}  // namespace
