// EPS export as a recorded step: the settings the host's writer hands back
// while the host records become the step's items, a replay hands them to the
// writer again, and the option codes and request values convert both ways.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "epsf_export_action.h"
#include "host/actions.h"
#include "host/files.h"
#include "host_testing/module_host.h"
#include "sdk/byte_order.h"
#include "sdk/epsf_record.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "shell/module_globals.h"

namespace {

using namespace lm;
using namespace lm::postframe;

// The writer's requests, and the settings it hands back while recording.
std::vector<EpsExportRequest> gRequests;
EpsExportRequest gHandedBack{};

int32_t StandInWriter(int32_t, int32_t, int32_t, EpsExportRequest* request, int32_t) {
  if (request->mode == 1) {
    const EpsExportRequest given = *request;
    std::memcpy(reinterpret_cast<uint8_t*>(request) + 36, reinterpret_cast<const uint8_t*>(&gHandedBack) + 36, 40);
    request->flagG = gHandedBack.flagG;
    request->file = given.file;
  }
  gRequests.push_back(*request);
  request->result = 0;
  return 0;
}

class EpsfExportActionTest : public ::testing::Test {
 protected:
  EpsfExportActionTest() {
    modules.Start({"postframe"});
    tool = modules.tools().Find(kEpsfOwner);
    modules.host().procs().ExportDocumentAsEps = &StandInWriter;
    gRequests.clear();
    // The engine's own actions, read here, reach the same host.
    ModuleHostProcs = &modules.host().procs();
    ModuleHostGlobals = &modules.host().globals();
  }
  ~EpsfExportActionTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  // Exports while recording with the writer handing back `settings`; the
  // recorded step.
  host::RecordedStep& Record(const EpsExportRequest& settings) {
    gHandedBack = settings;
    host::Actions& actions = modules.host().actions();
    actions.ClearSteps();
    actions.StartRecording();
    FileRecord record{};
    record.fileSpec = modules.host().files().NewSpec((folder.path() / "out.eps").string());
    record.kind = kFileExportOrdinary;
    modules.Send(tool, TM_FILE_EXPORT, &record);
    actions.StopRecording();
    EXPECT_EQ(record.status, kFileDone);
    EXPECT_EQ(actions.steps().size(), 1u);
    return actions.steps().front();
  }
  // The writer's request of a replay of the step.
  EpsExportRequest Replayed(host::RecordedStep& step) {
    gRequests.clear();
    EXPECT_EQ(modules.host().actions().PlayStep(step), 0);
    EXPECT_EQ(gRequests.size(), 1u);
    return gRequests.empty() ? EpsExportRequest{} : gRequests.back();
  }
  static const DescriptorItem* Item(const host::RecordedStep& step, uint32_t key) {
    for (const DescriptorItem& item : step.descriptor->items)
      if (item.key == key) return &item;
    return nullptr;
  }
  // Writer settings as a request hands them back: valid values of each field.
  static EpsExportRequest Settings() {
    EpsExportRequest r{};
    r.flagA = 2, r.choiceB = 3, r.choiceC = 4, r.choiceA = 4, r.choiceD = 2, r.flagE = 1, r.hasChoiceB = 1;
    r.flagF = 1, r.flagD = 1, r.valueC = 150, r.valueA = 7, r.valueB = -3, r.flagB = 2, r.flagG = 1;
    return r;
  }

  lm::testing::TempFolder folder;
  lm::testing::ModuleHost modules;
  int16_t tool = -1;
};

TEST_F(EpsfExportActionTest, WhatTheWriterHandsBackIsRecordedAndReplayedUnchanged) {
  const EpsExportRequest settings = Settings();
  host::RecordedStep& step = Record(settings);
  EXPECT_EQ(step.ownerCode, FourCC("mfil"));
  EXPECT_EQ(step.actionId, 26054u);
  ASSERT_EQ(gRequests.size(), 1u);
  EXPECT_EQ(gRequests[0].mode, 1) << "the export asks for the settings while recording";
  ASSERT_NE(Item(step, 36615), nullptr);
  EXPECT_EQ(Item(step, 36605), nullptr) << "flag B clear: its values instead";
  const EpsExportRequest replayed = Replayed(step);
  EXPECT_EQ(replayed.mode, 0xFFFF);
  EXPECT_EQ(std::memcmp(reinterpret_cast<const uint8_t*>(&replayed) + 36,
                        reinterpret_cast<const uint8_t*>(&settings) + 36, 40),
            0);
  EXPECT_EQ(replayed.flagG, settings.flagG);

  // Every value of each enumerated field the writer may hand back.
  for (int32_t v = 1; v <= 5; ++v) {
    EpsExportRequest s = Settings();
    s.choiceA = v;
    s.choiceB = v;
    s.choiceC = v <= 4 ? v : 1;
    s.choiceD = v <= 4 ? v : 4;
    const EpsExportRequest r = Replayed(Record(s));
    EXPECT_EQ(r.choiceA, s.choiceA) << v;
    EXPECT_EQ(r.choiceB, s.choiceB) << v;
    EXPECT_EQ(r.choiceC, s.choiceC) << v;
    EXPECT_EQ(r.choiceD, s.choiceD) << v;
  }
}

TEST_F(EpsfExportActionTest, TheWorkedValues) {
  // The writer's choice A 1 is recorded as 5 (code 36626) and replays as 5.
  EpsExportRequest s = Settings();
  s.choiceA = 1;
  host::RecordedStep& step = Record(s);
  const DescriptorItem* choiceA = Item(step, 36614);
  ASSERT_NE(choiceA, nullptr);
  EXPECT_EQ(LoadLE32(choiceA->value.data()), 36626u);
  EpsfExportAction read;
  ASSERT_EQ(read.ReadParameters(step.descriptor.get()), 0);
  EXPECT_EQ(read.options.choiceA, 5);

  // Choice C 2 reaches the writer as 1 and comes back as 3.
  EpsfExportOptions options;
  options.choiceC = 2;
  EpsExportRequest request{};
  OptionsToRequest(options, request);
  EXPECT_EQ(request.choiceC, 1);
  EXPECT_EQ(OptionsFromRequest(request).choiceC, 3);

  // Map 1 keeps 0 to 4; maps 2 and 3 their values.
  for (int32_t v = 0; v <= 4; ++v) EXPECT_EQ(ValueOfMap1(CodeOfMap1(v)), v);
  for (int32_t v : {2, 3, 4, 5, 6}) EXPECT_EQ(ValueOfMap2(CodeOfMap2(v)), v);
  for (int32_t v = 0; v <= 3; ++v) EXPECT_EQ(ValueOfMap3(CodeOfMap3(v)), v);

  // Flag B set: values A and B are not recorded and replay at 1.
  s = Settings();
  s.flagB = 1;
  host::RecordedStep& flagged = Record(s);
  EXPECT_EQ(Item(flagged, 36615), nullptr);
  EXPECT_EQ(Item(flagged, 36616), nullptr);
  ASSERT_NE(Item(flagged, 36605), nullptr);
  const EpsExportRequest r = Replayed(flagged);
  EXPECT_EQ(r.valueA, 1);
  EXPECT_EQ(r.valueB, 1);
  EXPECT_EQ(r.flagB, 1);

  // A step without key 36604 does not load, though every key it has is known.
  host::RecordedStep& lacking = Record(Settings());
  auto& items = lacking.descriptor->items;
  std::erase_if(items, [](const DescriptorItem& item) { return item.key == 36604; });
  EpsfExportAction incomplete;
  EXPECT_EQ(incomplete.ReadParameters(lacking.descriptor.get()), -1);
}

TEST_F(EpsfExportActionTest, PerformTakesOnlyAStepsData) {
  uint8_t data[kEpsfPerformDataSize] = {};
  FileRecord record{};
  record.fileSpec = modules.host().files().NewSpec((folder.path() / "performed.eps").string());
  record.kind = kFileExportOrdinary;
  std::memcpy(data, &record, sizeof record);
  EpsfExportOptions options;
  options.choiceA = 1;
  std::memcpy(data + sizeof record, &options, sizeof options);
  host::Actions& actions = modules.host().actions();
  actions.StartRecording();
  ActionPerformRecord request{kEpsfExportActionId, data, kEpsfPerformDataSize - 1, 0};
  EXPECT_EQ(modules.Send(tool, TM_ACTION_PERFORM, &request), -1) << "the wrong size fails";
  request.data = nullptr;
  request.size = kEpsfPerformDataSize;
  EXPECT_EQ(modules.Send(tool, TM_ACTION_PERFORM, &request), -1) << "no data fails";
  EXPECT_TRUE(actions.steps().empty());
  request.actionId = 12345;
  request.data = data;
  EXPECT_EQ(modules.Send(tool, TM_ACTION_PERFORM, &request), 0) << "another step is not handled";
  request.actionId = kEpsfExportActionId;
  EXPECT_EQ(modules.Send(tool, TM_ACTION_PERFORM, &request), 1);
  actions.StopRecording();
  ASSERT_EQ(actions.steps().size(), 1u);
  const DescriptorItem* choiceA = Item(actions.steps().front(), 36614);
  ASSERT_NE(choiceA, nullptr);
  EXPECT_EQ(LoadLE32(choiceA->value.data()), 36623u);
}

}  // namespace
