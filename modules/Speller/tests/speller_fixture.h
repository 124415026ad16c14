// The Speller on the stand-in host: dictionaries built by the Python builder
// into a host folder of the test's own, and documents of text objects.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/broker.h"
#include "host/document_file.h"
#include "host/files.h"
#include "host/ui.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "host_testing/text_documents.h"
#include "sdk/byte_order.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/sorted_array_suite.h"

namespace lm::speller::testing {

using nlohmann::json;

inline constexpr uint32_t kSpel = 0x5350454C;
inline const std::vector<std::string> kWords = {"the",    "cat",   "sat",     "on",    "mat",  "dear",
                                                "friend", "Paris", "weather", "is",    "nice", "a",
                                                "dog",    "page",  "two",     "hello", "three"};

inline std::string Builder() {
  return std::string(LUMARO_PYTHON) + " " + LUMARO_SOURCE_DIR + "/kits/lexiconkit/tests/data/make_dictionary.py";
}

// lumaro.dic and words.dic in `folder`, from kWords.
inline void BuildDictionaries(const std::filesystem::path& folder) {
  std::string list;
  for (const std::string& word : kWords) list += word + "\n";
  ASSERT_TRUE(lm::testing::WriteFile(folder / "words.txt", list));
  int status = -1;
  const std::string output = lm::testing::RunCommand(Builder() + " --words '" + (folder / "words.txt").string() +
                                                         "' --main '" + (folder / "lumaro.dic").string() +
                                                         "' --template '" + (folder / "words.dic").string() + "'",
                                                     &status);
  ASSERT_EQ(status, 0) << output;
}

using lm::testing::PlainTextObject;

// The account the test runs as, whose name the user's word list takes.
inline std::string AccountName() {
  const passwd* entry = getpwuid(geteuid());
  return entry != nullptr ? entry->pw_name : "";
}

inline json Group(json members, json flags = json::array()) {
  return {{"kind", 99},
          {"bounds", {72.0, 72.0, 200.0, 540.0}},
          {"frame", {72.0, 72.0, 200.0, 540.0}},
          {"flags", flags},
          {"members", members}};
}

// The bundled sample's document settings with one page per list of objects.
inline json Document(const std::vector<json>& pages) {
  return lm::testing::DocumentOfPages(std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json", pages);
}

class SpellerHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user's word list goes into the data folder: one of the test's own.
    setenv("XDG_DATA_HOME", (folder_.path() / "data").c_str(), 1);
    std::filesystem::create_directories(hostFolder());
    std::filesystem::create_directories(appFolder());
  }
  std::filesystem::path hostFolder() const { return folder_ / "host"; }
  std::filesystem::path appFolder() const { return folder_ / "app"; }
  // The user's word list: named for the account the test runs as.
  std::filesystem::path userFile() const { return folder_ / "data" / "lumaro" / (AccountName() + ".DIC"); }

  // A host whose folders are the test's; the Speller is started in it.
  lm::testing::ModuleHost& Start(uint32_t modifiers = 0) {
    host_ = std::make_unique<lm::testing::ModuleHost>(lm::host::HostOptions{.settingsDir = settings_.path()});
    host_->host().files().SetFolders({appFolder().string(), hostFolder().string(), hostFolder().string()});
    host_->host().ui().SetModifiers(modifiers);
    host_->Start({"Speller"});
    host_->host().ui().SetModifiers(0);
    tool_ = host_->tools().Find(kSpel);
    return *host_;
  }
  void Stop() { host_.reset(); }

  void Open(const json& document) {
    const auto path = folder_ / "doc.json";
    ASSERT_TRUE(lm::testing::WriteFile(path, document.dump()));
    ASSERT_NE(lm::host::LoadDocumentFile(host_->host(), path), 0);
  }

  int32_t Command(int32_t command) {
    MenuCommandRecord record{nullptr, command};
    return host_->Send(tool_, TM_MENU_COMMAND, &record);
  }

  bool Enabled(int32_t command) {
    MenuCommandRecord record{host_->host().procs().NewMenuItem("x", 0, 0), command};
    host_->host().procs().SetMenuItemEnabled(record.item, 1);
    host_->Send(tool_, TM_MENU_ENABLE, &record);
    return reinterpret_cast<MenuNode*>(record.item)->enabled;
  }

  std::vector<std::string> Alerts() const {
    std::vector<std::string> texts;
    for (const auto& alert : host_->host().alerts().shown()) texts.push_back(alert.message);
    return texts;
  }

  std::vector<uint8_t> Settings() {
    const PrefBlock block = host_->host().procs().FindPrefBlock(kSpel, 0, -9876);
    if (block == 0) return {};
    const auto* data = static_cast<const uint8_t*>(host_->host().procs().GetPrefBlockData(block));
    return std::vector<uint8_t>(data, data + host_->host().procs().GetPrefBlockSize(block));
  }

  // The five correction switches in ('SPEL', 1).
  void SetOptions(const std::array<uint8_t, 5>& options) {
    HostProcs& p = host_->host().procs();
    PrefBlock block = p.FindPrefBlock(kSpel, 1, -9876);
    if (block <= 0) block = p.NewPrefBlock(kSpel, 1);
    ASSERT_TRUE(p.SetPrefBlockSize(block, 5));
    std::memcpy(p.GetPrefBlockData(block), options.data(), 5);
  }
  // A pair in the auto-correct list (made by TM_RESTORE_PALETTES).
  void AddPair(const char* word, const char* replacement) {
    void* table = nullptr;
    ASSERT_EQ(host_->host().broker().Acquire(kSortedArraySuiteName, 1, &table), 0);
    const auto& suite = *static_cast<SortedArraySuite*>(table);
    auto list = *static_cast<SortedArray*>(host_->host().procs().GetToolDataBlock(tool_));
    int32_t id = 0;
    ASSERT_EQ(suite.Insert(list, word, &id), 0);
    std::strncpy(static_cast<char*>(suite.ValueOf(list, id)), replacement, 254);
    host_->host().broker().Release(kSortedArraySuiteName, 1);
  }

  lm::testing::TempFolder folder_;
  lm::testing::TempFolder settings_;
  std::unique_ptr<lm::testing::ModuleHost> host_;
  int16_t tool_ = -1;
};

// The Speller started on the test's dictionaries, its auto-correct list made.
class StartedSpeller : public SpellerHost {
 protected:
  void SetUp() override {
    SpellerHost::SetUp();
    BuildDictionaries(hostFolder());
    Start();
    host_->Send(tool_, TM_RESTORE_PALETTES);
  }
};

}  // namespace lm::speller::testing
