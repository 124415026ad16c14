// The sequencer started on the stand-in host. The engine linked into the test
// shares the host, and through it the action manager and the preference
// blocks, with the loaded module.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../item_refs.h"
#include "../sequencer_ids.h"
#include "../sequencer_state.h"
#include "host/action_manager.h"
#include "host/alerts.h"
#include "host/broker.h"
#include "host/files.h"
#include "host_testing/module_host.h"
#include "sdk/module_resources.h"
#include "sdk/sdk.h"
#include "sdk/services/action_manager_suite.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::sequencer {

class SequencerTest : public ::testing::Test {
 protected:
  explicit SequencerTest(host::HostOptions options = {}) : host_(std::move(options)) {}
  void SetUp() override {
    host_.Start({"sequencer"});
    tool_ = host_.tools().Find(kOwner);
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleInstance = &lumaro_module_resources;
    void* table = nullptr;
    ASSERT_EQ(host_.host().broker().Acquire(kActionManagerSuiteName, kActionManagerSuiteVersion, &table), 0);
    suite_ = static_cast<ActionManagerSuite*>(table);
    SetSuite(suite_);
    SetToolId(tool_);
  }
  void TearDown() override {
    SetSuite(nullptr);
    SetToolId(-1);
    host_.host().broker().Release(kActionManagerSuiteName, kActionManagerSuiteVersion);
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }
  HostProcs& procs() { return host_.host().procs(); }
  ActionManagerSuite& suite() { return *suite_; }
  int32_t Send(uint32_t code, void* data = nullptr, uintptr_t data2 = 0) {
    return host_.Send(tool_, code, data, data2);
  }
  // A named set with `sequences` sequences of `steps` steps each, last in
  // the host's list.
  Set MakeSet(const char* name, int sequences = 0, int steps = 0) {
    Set set = nullptr;
    suite().NewSet(&set);
    suite().SetSetName(set, name);
    suite().InsertSet(0, set);
    for (int i = 0; i < sequences; ++i) {
      Sequence sequence = nullptr;
      suite().NewSequence(&sequence);
      suite().InsertSequence(set, 0, sequence);
      for (int j = 0; j < steps; ++j) suite().InsertStep(sequence, 0, MakeStep(uint32_t(j + 1)));
    }
    return set;
  }
  Step MakeStep(uint32_t actionId, int32_t dialogMode = kStepDialogHidden) {
    host::RecordedStep step;
    step.module = tool_;
    step.ownerCode = kOwner;
    step.actionId = actionId;
    step.dialogMode = dialogMode;
    return host_.host().actions().manager().NewStep(std::move(step));
  }
  // A step of the module handed to the host's recording, as a module's
  // recorded action arrives.
  void RecordStep(uint32_t actionId) {
    host::RecordedStep step;
    step.module = tool_;
    step.ownerCode = kOwner;
    step.actionId = actionId;
    host_.host().actions().Record(std::move(step));
  }
  const std::vector<host::ShownAlert>& alerts() { return host_.host().alerts().shown(); }

  testing::ModuleHost host_;
  int16_t tool_ = -1;
  ActionManagerSuite* suite_ = nullptr;
};

}  // namespace lm::sequencer
