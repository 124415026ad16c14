// The acquire command as a recorded step: an acquire made while the host
// records becomes step 26099 naming its command and files, replays those
// files without asking, fails when they are gone, and with dialogs allowed
// asks again and hands the new choice back while parameters are collected.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/actions.h"
#include "host/files.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "sdk/fourcc.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"
#include "sdk/services/page_service.h"

namespace {

namespace fs = std::filesystem;
using lm::testing::ModuleHost;

constexpr uint32_t kImportStep = 26099;
constexpr int32_t kPngCommand = 116;

std::string ImportStepFixture(const std::string& name) {
  return std::string(LUMARO_TEST_DIR "/data/import") + "/" + name;
}

// One item of a descriptor as the reader gives it.
struct Item {
  uint32_t key = 0;
  uint32_t type = 0;
  int32_t integer = 0;
  std::string text;
};

class ImportStepTest : public ::testing::Test {
 public:
  ImportStepTest() {
    modules.Start({"rasterport"});
    tool = modules.tools().Find(lm::FourCC("gear"));
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    fs::copy_file(ImportStepFixture("rgb.png"), first);
    fs::copy_file(ImportStepFixture("grey.png"), second);
  }

  lm::host::Actions& actions() { return modules.host().actions(); }
  lm::ActionService& service() { return *modules.host().services().action; }

  int32_t ObjectCount() {
    lm::PageService& pages = *modules.host().services().page;
    return pages.GetObjectCount(pages.GetCurrentLayer());
  }

  int32_t AcquirePng(const std::string& answer) {
    modules.host().files().AnswerFileDialog(answer);
    return modules.host().ui().ChooseMenuItem(lm::kAcquireHostMenu, "PNG...");
  }

  std::vector<Item> Items(lm::ActionDescriptor* descriptor) {
    std::vector<Item> items;
    lm::ActionReader* reader = service().OpenReader(descriptor, nullptr);
    Item item;
    while (service().GetNextKey(reader, &item.key, &item.type) != 0) {
      char text[256] = {};
      if (item.type == lm::kTypeText && service().ReadText(reader, sizeof text, text) == 0) item.text = text;
      if (item.type == lm::kTypeInteger) service().ReadInteger(reader, &item.integer);
      if (item.type == lm::kTypeBoolean) {
        uint8_t flag = 0;
        service().ReadBoolean(reader, &flag);
        item.integer = flag;
      }
      items.push_back(item);
      item = {};
    }
    service().CloseReader(0, reader);
    return items;
  }

  lm::host::RecordedStep& RecordTwoFiles() {
    actions().StartRecording();
    EXPECT_EQ(AcquirePng(first.string() + "\n" + second.string()), 0);
    actions().StopRecording();
    EXPECT_EQ(actions().steps().size(), 1u);
    return actions().steps().front();
  }

  lm::testing::TempFolder folder;
  fs::path first = folder.path() / "first.png";
  fs::path second = folder.path() / "second.png";
  ModuleHost modules;
  int16_t tool = -1;
};

TEST_F(ImportStepTest, AnAcquireWhileRecordingReplaysTheSameFilesWithoutAsking) {
  lm::host::RecordedStep& step = RecordTwoFiles();
  ASSERT_EQ(ObjectCount(), 2);
  EXPECT_EQ(step.module, tool);
  EXPECT_EQ(step.ownerCode, lm::FourCC("gear"));
  EXPECT_EQ(step.actionId, kImportStep);
  EXPECT_EQ(step.dialogMode, lm::kStepDialogHidden);
  const std::vector<Item> items = Items(step.descriptor.get());
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0].key, 25021u);
  EXPECT_EQ(items[0].integer, kPngCommand);
  EXPECT_EQ(items[1].key, 25021u);
  EXPECT_EQ(items[1].integer, 2);
  EXPECT_EQ(items[2].key, 25254u);
  EXPECT_EQ(items[2].integer, 0);
  EXPECT_EQ(items[3].key, 25253u);
  EXPECT_EQ(items[3].text, first.string());
  EXPECT_EQ(items[4].text, second.string());

  // No dialog answer is left: a replay that asked would cancel and place nothing.
  EXPECT_EQ(actions().Play(), 0);
  EXPECT_EQ(ObjectCount(), 4);
  EXPECT_EQ(actions().steps().size(), 1u);  // the replay is not recorded again
}

TEST_F(ImportStepTest, AReplayWhoseFileIsGoneFails) {
  RecordTwoFiles();
  fs::remove(second);
  EXPECT_NE(actions().Play(), 0);
  // The undo group of the failed replay leaves nothing behind.
  EXPECT_EQ(ObjectCount(), 2);
}

TEST_F(ImportStepTest, StepsThatNameNoRowOrNoCountImportNothing) {
  lm::host::RecordedStep& step = RecordTwoFiles();
  std::vector<lm::DescriptorItem>& items = step.descriptor->items;
  const std::vector<lm::DescriptorItem> recorded = items;

  // Without the second count item the file items are not read.
  items.erase(items.begin() + 1);
  EXPECT_EQ(actions().PlayStep(step), 0);
  EXPECT_EQ(ObjectCount(), 2);

  // A command that no acquire row has.
  items = recorded;
  items[0].value = {0x39, 0x30, 0, 0};  // 12345
  EXPECT_EQ(Items(step.descriptor.get())[0].integer, 12345);
  EXPECT_EQ(actions().PlayStep(step), -32268);
  EXPECT_EQ(ObjectCount(), 2);
}

TEST_F(ImportStepTest, WithDialogsTheUserChoosesAgainAndTheChoiceIsCollected) {
  lm::host::RecordedStep& step = RecordTwoFiles();
  step.dialogMode = lm::kStepDialogShown;
  actions().SetCollecting(true);
  modules.host().files().AnswerFileDialog(second.string());
  EXPECT_EQ(actions().PlayStep(step, true), 0);
  EXPECT_EQ(ObjectCount(), 3);
  const std::vector<Item> items = Items(step.descriptor.get());
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1].integer, 1);
  EXPECT_EQ(items[3].text, second.string());
  EXPECT_EQ(actions().steps().size(), 1u);
}

}  // namespace
