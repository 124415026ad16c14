// The loader's order of messages, tool lookup and registrations, tool data.
#include <gtest/gtest.h>

#include <vector>

#include "host/messages.h"
#include "host_testing/module_host.h"
#include "probe_messages.h"

namespace {

using lm::testing::ModuleHost;

class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Start({"shellprobe"});
    id_ = host_.tools().Find(probe::kCode);
    ASSERT_GE(id_, 0);
  }
  lm::HostProcs& procs() { return host_.host().procs(); }

  ModuleHost host_;
  int16_t id_ = -1;
};

TEST_F(ToolsTest, LoaderSendsInitPublishReleaseQuitInThatOrder) {
  host_.Send(id_, probe::kEcho);
  host_.tools().QuitAll();
  std::vector<uint32_t> codes;
  for (const auto& message : host_.tools().delivered()) {
    EXPECT_EQ(message.toolId, id_);
    codes.push_back(message.code);
  }
  EXPECT_EQ(codes,
            (std::vector<uint32_t>{lm::TM_INIT, lm::TM_PUBLISH_SUITES, probe::kEcho, lm::TM_RELEASE, lm::TM_QUIT}));
  // Nothing of an unloaded tool is found any more.
  EXPECT_EQ(procs().FindToolByCode(probe::kCode), -1);
  EXPECT_EQ(procs().SendToolMessage(id_, 0, probe::kEcho, nullptr), lm::kResultRefused);
}

TEST_F(ToolsTest, FindToolByCodeAndGetToolRecord) {
  EXPECT_EQ(procs().FindToolByCode(probe::kCode), id_);
  EXPECT_EQ(procs().FindToolByCode(lm::FourCC("none")), -1);
  const lm::ToolRecord* record = procs().GetToolRecord(id_);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->code, probe::kCode);
  EXPECT_EQ(record->toolId, id_);
  EXPECT_EQ(procs().GetToolRecord(-1), nullptr);
  EXPECT_EQ(procs().GetToolRecord(id_ + 1), nullptr);
}

TEST_F(ToolsTest, RegisteredCodeFindsTheCallingTool) {
  const uint32_t extra = lm::FourCC("PRB2");
  EXPECT_EQ(host_.Send(id_, probe::kRegisterCode, nullptr, extra), 1);
  EXPECT_EQ(procs().FindToolByCode(extra), id_);
  EXPECT_EQ(host_.Send(id_, probe::kRegisterCode, nullptr, extra), 1) << "again by its holder";
  EXPECT_EQ(host_.Send(id_, probe::kRegisterCode, nullptr, probe::kCode), 1) << "its own code";
  EXPECT_EQ(host_.Send(id_, probe::kRegisterCode, nullptr, 0), 0);
  // Outside any tool's call there is nobody to register.
  EXPECT_EQ(procs().RegisterToolCode(lm::FourCC("PRB3")), 0);
  EXPECT_EQ(procs().FindToolByCode(lm::FourCC("PRB3")), -1);
}

TEST_F(ToolsTest, ToolDataSetDuringAMessageStaysTheToolsDataWord) {
  ASSERT_EQ(host_.Send(id_, probe::kSizeToolData, nullptr, 32), 1);
  auto* block = static_cast<uint8_t*>(procs().GetToolDataBlock(id_));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(procs().GetToolRecord(id_)->toolData, reinterpret_cast<uintptr_t>(block));
  for (int i = 0; i < 32; ++i) ASSERT_EQ(block[i], probe::kToolDataFill) << i;

  // Growing keeps the contents and zeroes the rest.
  ASSERT_EQ(procs().SetToolDataSize(id_, 48), 1);
  block = static_cast<uint8_t*>(procs().GetToolDataBlock(id_));
  for (int i = 0; i < 32; ++i) ASSERT_EQ(block[i], probe::kToolDataFill) << i;
  for (int i = 32; i < 48; ++i) ASSERT_EQ(block[i], 0) << i;

  // The module reaches the same block through its tool record.
  probe::ToolDataQuery query{probe::kCode, nullptr};
  host_.Send(id_, probe::kToolData, &query);
  ASSERT_NE(query.data, nullptr);
  EXPECT_EQ(*query.data, reinterpret_cast<uintptr_t>(block));
}

TEST_F(ToolsTest, ToolDataSizeFailsWithZero) {
  ASSERT_EQ(procs().SetToolDataSize(id_, 16), 1);
  void* block = procs().GetToolDataBlock(id_);
  EXPECT_EQ(procs().SetToolDataSize(id_, 0xFFFFFFF0u), 0) << "a negative size passed on";
  EXPECT_EQ(procs().GetToolDataBlock(id_), block) << "a refused size leaves the block";
  EXPECT_EQ(procs().SetToolDataSize(id_ + 1, 16), 0);
  EXPECT_EQ(procs().SetToolDataSize(-1, 16), 0);
  EXPECT_EQ(procs().GetToolDataBlock(id_ + 1), nullptr);
}

TEST_F(ToolsTest, PluginEntriesAreRecordedForTheirTool) {
  EXPECT_EQ(procs().RegisterPluginEntry(id_, 16000, 16000, 1, 16001), 1);
  EXPECT_EQ(procs().RegisterPluginEntry(id_ + 1, 16002, 16002, 1, 0), 0);
  const auto& entries = host_.tools().pluginEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].toolId, id_);
  EXPECT_EQ(entries[0].toolCode, probe::kCode);
  EXPECT_EQ(entries[0].piplId16, 16000);
  EXPECT_EQ(entries[0].piplId32, 16000);
  EXPECT_EQ(entries[0].kind, 1);
  EXPECT_EQ(entries[0].companionId, 16001);
}

}  // namespace
