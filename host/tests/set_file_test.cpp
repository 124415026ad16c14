// The action manager's sequence set files: a set written and read back
// whole, and damaged or oversized files refused with nothing added.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/action_manager.h"
#include "host/broker.h"
#include "host/files.h"
#include "host/tools.h"
#include "host_testing/module_host.h"
#include "probe_messages.h"

namespace {

using lm::testing::ModuleHost;
using nlohmann::json;
namespace fs = std::filesystem;

class SetFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Start({"shellprobe"});
    void* table = nullptr;
    ASSERT_EQ(host_.host().broker().Acquire(lm::kActionManagerSuiteName, 1, &table), 0);
    suite_ = static_cast<lm::ActionManagerSuite*>(table);
  }
  void TearDown() override { host_.host().broker().Release(lm::kActionManagerSuiteName, 1); }
  lm::FileSpec Spec(const std::string& name) { return host_.host().files().NewSpec(Path(name)); }
  std::string Path(const std::string& name) { return (fs::path(::testing::TempDir()) / name).string(); }
  // A set of one sequence holding a step of the probe with two items.
  json GoodSet() {
    return json::parse(R"({"format": "Lumaro Sequence Set", "version": 1, "name": "Set",
      "sequences": [{"name": "Seq", "info": "about",
        "steps": [{"owner": "PRBE", "action": 7, "enabled": false, "dialog": 3,
                   "descriptor": [{"key": 25116, "type": "long", "value": "00200103"},
                                  {"key": 28302, "type": "bool", "value": "01"}]}]}]})");
  }
  int32_t ReadText(const std::string& text, lm::ActionSet* set) {
    std::ofstream(Path("set.LMA"), std::ios::binary) << text;
    return suite_->ReadSetFile(Spec("set.LMA"), set);
  }

  ModuleHost host_;
  lm::ActionManagerSuite* suite_ = nullptr;
};

TEST_F(SetFileTest, ASetWrittenReadsBackWhole) {
  lm::ActionSet set = nullptr;
  ASSERT_EQ(ReadText(GoodSet().dump(), &set), 0);
  ASSERT_NE(set, nullptr);
  lm::ActionSequence sequence = suite_->GetSequenceAt(set, 1);
  lm::ActionStep step = suite_->GetStepAt(sequence, 1);
  EXPECT_EQ(suite_->IsStepEnabled(step), 0);
  EXPECT_EQ(suite_->GetStepDialogMode(step), 3);
  EXPECT_EQ(suite_->GetStepActionId(step), 7u);
  ASSERT_EQ(suite_->GetStepDescriptor(step)->items.size(), 2u);
  EXPECT_EQ(suite_->GetStepDescriptor(step)->items[0].value, (std::vector<uint8_t>{0x00, 0x20, 0x01, 0x03}));
  // Written and read again: the same text.
  std::ofstream(Path("copy.LMA")).close();
  ASSERT_EQ(suite_->WriteSetFile(Spec("copy.LMA"), set), 0);
  lm::ActionSet copy = nullptr;
  ASSERT_EQ(suite_->ReadSetFile(Spec("copy.LMA"), &copy), 0);
  EXPECT_EQ(lm::host::SetFileText(host_.host(), *copy), lm::host::SetFileText(host_.host(), *set));
  EXPECT_EQ(suite_->CountSets(), 0);  // read sets are in no list
  suite_->DisposeSet(set);
  suite_->DisposeSet(copy);
}

TEST_F(SetFileTest, DamagedFilesAreRefusedWithNothingAdded) {
  auto with = [&](const std::function<void(json&)>& change) {
    json set = GoodSet();
    change(set);
    return set.dump();
  };
  json& (*step)(json&) = [](json& set) -> json& { return set["sequences"][0]["steps"][0]; };
  const std::string kCases[] = {
      "not json at all",
      with([](json& s) { s["format"] = "Other Set"; }),
      with([](json& s) { s["version"] = 2; }),
      with([&](json& s) { step(s)["descriptor"][0]["value"] = "0020"; }),
      with([&](json& s) { step(s)["descriptor"][0]["value"] = "zz200103"; }),
      with([&](json& s) { step(s)["owner"] = "NONE"; }),
      with([&](json& s) { step(s)["dialog"] = 2; }),
      with([](json& s) { s["sequences"][0]["info"] = std::string(501, 'i'); }),
      with([](json& s) { s["name"] = std::string(256, 'n'); }),
      with([&](json& s) {
        json one = step(s);
        s["sequences"][0]["steps"] = json::array();
        for (int i = 0; i < 10001; ++i) s["sequences"][0]["steps"].push_back(one);
      }),
      with([](json& s) { s["padding"] = std::string(16u << 20, ' '); }),
  };
  for (const std::string& text : kCases) {
    lm::ActionSet set = reinterpret_cast<lm::ActionSet>(1);
    EXPECT_EQ(ReadText(text, &set), -1) << text.substr(0, 80);
    EXPECT_EQ(set, nullptr);
    EXPECT_EQ(suite_->CountSets(), 0);
  }
  // At the limits the file is read.
  lm::ActionSet set = nullptr;
  EXPECT_EQ(ReadText(with([](json& s) { s["sequences"][0]["info"] = std::string(500, 'i'); }), &set), 0);
  suite_->DisposeSet(set);
}

}  // namespace
