// The document file's reader and writer under hostile and huge input: nesting
// is bounded with the path where it goes too deep, cost grows with the
// document's size and not with its depth, sizes are capped, bad numbers and
// members given twice are refused where they stand, and what is not a
// regular file is refused at once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../documents/document_file_indent.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "host_testing/nested_document.h"
#include "host_testing/test_files.h"

namespace {

using lm::host::DocumentFileError;
using lm::testing::NestedGroupsDocument;
using Clock = std::chrono::steady_clock;

class DocumentFileLimitsTest : public ::testing::Test {
 protected:
  lm::host::Host& host() { return modules.host(); }

  // The problem of loading `text`, where and what.
  std::pair<std::string, std::string> Refusal(const std::string& text) {
    try {
      lm::host::LoadDocumentText(host(), text);
    } catch (const DocumentFileError& e) {
      return {e.where(), e.problem()};
    }
    return {"(opened)", ""};
  }

  // Seconds of one load and save, the best of `runs`, and the saved text.
  std::pair<double, std::string> LoadAndSave(const std::string& text, int runs = 3) {
    double best = 1e9;
    std::string saved;
    for (int run = 0; run < runs; ++run) {
      const Clock::time_point start = Clock::now();
      const lm::DocumentRef ref = lm::host::LoadDocumentText(host(), text);
      saved = lm::host::SaveDocumentText(host(), ref);
      best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
      host().documents().CloseDocument(ref);
    }
    return {best, saved};
  }

  lm::testing::ModuleHost modules;
};

std::string PathOfGroups(size_t levels) {
  std::string path = "/pages/0/layers/0/objects/0";
  for (size_t i = 1; i < levels; ++i) path += "/members/0";
  return path;
}

TEST_F(DocumentFileLimitsTest, NestingTooDeepIsRefusedAtOnceWithItsPath) {
  const std::string deep = NestedGroupsDocument(100000, 0);
  const std::string brackets(deep.size(), '[');
  // The best of three, as a share of refusing plain brackets of the same
  // length, so that neither a busy machine nor a slow build decides.
  const auto best = [this](const std::string& text, std::pair<std::string, std::string>& refusal) {
    double seconds = 1e9;
    for (int run = 0; run < 3; ++run) {
      const Clock::time_point start = Clock::now();
      refusal = Refusal(text);
      seconds = std::min(seconds, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return seconds;
  };
  std::pair<std::string, std::string> refusal, bracketRefusal;
  const double deepSeconds = best(deep, refusal);
  const double bracketSeconds = best(brackets, bracketRefusal);
  EXPECT_LT(deepSeconds, 4 * bracketSeconds + 0.1) << deepSeconds << " s against " << bracketSeconds << " s";
  const auto& [where, problem] = refusal;
  EXPECT_EQ(problem, "nested deeper than 3000 levels");
  // Six levels down to the layer's objects, then two for each group.
  EXPECT_EQ(where, PathOfGroups(1498));
  // The message shows the path's two ends.
  try {
    lm::host::LoadDocumentText(host(), deep);
  } catch (const DocumentFileError& e) {
    EXPECT_LT(std::string(e.what()).size(), 300u) << e.what();
    EXPECT_EQ(std::string(e.what()).rfind("/pages/0/layers/0/objects/0/members/0/", 0), 0u) << e.what();
  }
  // Brackets alone go no further.
  EXPECT_EQ(bracketRefusal.second, "nested deeper than 3000 levels");
}

// A thousand levels open and save in about the time of the same objects
// ten levels deep, and the saved text is about as long: neither the paths
// the reader keeps for its messages nor the writer's indent grow with depth.
TEST_F(DocumentFileLimitsTest, LoadAndSaveGrowWithTheSizeNotTheDepth) {
  const std::string deep = NestedGroupsDocument(1000, 4);
  const std::string shallow = NestedGroupsDocument(10, 480);
  ASSERT_NEAR(double(deep.size()) / double(shallow.size()), 1.0, 0.1);
  const auto [deepTime, deepSaved] = LoadAndSave(deep);
  const auto [shallowTime, shallowSaved] = LoadAndSave(shallow);
  EXPECT_LT(deepSaved.size(), 3 * shallowSaved.size());
  EXPECT_LT(deepSaved.size(), 3 * deep.size());
  EXPECT_LT(deepTime, 3 * shallowTime + 0.05) << deepTime << " s against " << shallowTime << " s";
  // Indented as the JSON dump indents, up to the deepest indent.
  size_t widest = 0;
  for (size_t at = deepSaved.find('\n'); at != std::string::npos; at = deepSaved.find('\n', at + 1)) {
    const size_t text = deepSaved.find_first_not_of(' ', at + 1);
    if (text != std::string::npos) widest = std::max(widest, text - at - 1);
  }
  EXPECT_EQ(widest, size_t(lm::host::docfile::kMaxIndentLevels));
  EXPECT_EQ(shallowSaved, nlohmann::json::parse(shallowSaved).dump(1) + "\n");
}

// A group of many members opens in about the time of as many objects in
// small groups: joining each member must not go over those before it.
TEST_F(DocumentFileLimitsTest, AWideGroupLoadsInTimeLinearInItsMembers) {
  const std::string wide = NestedGroupsDocument(1, 10000);
  const std::string narrow = NestedGroupsDocument(500, 20);
  // The best of two loads, as in LoadAndSave.
  const auto load = [this](const std::string& text) {
    double best = 1e9;
    for (int run = 0; run < 2; ++run) {
      const Clock::time_point start = Clock::now();
      const lm::DocumentRef ref = lm::host::LoadDocumentText(host(), text);
      best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
      host().documents().CloseDocument(ref);
    }
    return best;
  };
  const double wideTime = load(wide), narrowTime = load(narrow);
  EXPECT_LT(wideTime, 3 * narrowTime + 0.05) << wideTime << " s against " << narrowTime << " s";
  // Every member is kept, with the bounds it was saved with.
  const lm::DocumentRef ref = lm::host::LoadDocumentText(host(), wide);
  const nlohmann::json saved = nlohmann::json::parse(lm::host::SaveDocumentText(host(), ref));
  host().documents().CloseDocument(ref);
  const nlohmann::json& group = saved["pages"][0]["layers"][0]["objects"][0];
  ASSERT_EQ(group["members"].size(), 10000u);
  EXPECT_EQ(group["members"][9999]["bounds"], nlohmann::json::parse("[10,10,20,20]"));
}

TEST_F(DocumentFileLimitsTest, ValuesTheFileCannotHoldAreRefusedWhereTheyStand) {
  const std::string good = NestedGroupsDocument(1, 1);
  const auto with = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* where;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"a number too large for a double", with("[10,10,20,20],\"fill\"", "[1e999,10,20,20],\"fill\""),
       "/pages/0/layers/0/objects/0/members/0/frame/0", "number out of range: 1e999"},
      {"a member given twice", with("\"fill\":0", "\"fill\":0,\"fill\":0"),
       "/pages/0/layers/0/objects/0/members/0/fill", "a member given twice"},
      {"a member given twice in bad text", with("\"fill\":0", "\"fill\":0,\"fill\":0,]"),
       "/pages/0/layers/0/objects/0/members/0/fill", "a member given twice"},
      {"the format given twice", with("{\"format\"", "{\"version\":1,\"format\""), "/version", "a member given twice"},
      {"text that ends early", good.substr(0, good.size() - 3), "/pages/0/layers", "not JSON: parse error at line 1"},
      // What the parser's walk itself must find: a separator missing or
      // left over, and text after the document.
      {"members without a comma", with("\"fill\":0,", "\"fill\":0 "), "/pages/0/layers/0/objects/0/members/0/fill",
       "not JSON: parse error at line 1"},
      {"an array with a comma at its end", with("[10,10,20,20],\"fill\"", "[10,10,20,20,],\"fill\""),
       "/pages/0/layers/0/objects/0/members/0/frame/4", "not JSON: parse error at line 1"},
      {"text after the document", good + " {}", "", "not JSON: parse error at line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [where, problem] = Refusal(c.text);
    EXPECT_EQ(where, c.where);
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
  EXPECT_NO_THROW(lm::host::LoadDocumentText(host(), good));
}

// The reader streams the pages once it has read the root's other members,
// and a page's layers, a layer's objects and a group's members before the
// item that holds them: a file whose members come in any order (the pages
// before the inks and the version, a group's members before its kind)
// opens as the same document.
TEST_F(DocumentFileLimitsTest, MembersInAnyOrderOpenAsTheSameDocument) {
  const std::string sorted = LoadAndSave(NestedGroupsDocument(3, 2), 1).second;
  const std::function<nlohmann::ordered_json(const nlohmann::ordered_json&)> reversed =
      [&reversed](const nlohmann::ordered_json& value) {
        if (value.is_array()) {
          nlohmann::ordered_json items = nlohmann::ordered_json::array();
          for (const auto& item : value) items.push_back(reversed(item));
          return items;
        }
        if (!value.is_object()) return value;
        nlohmann::ordered_json members = nlohmann::ordered_json::object();
        std::vector<std::string> keys;
        for (const auto& [key, member] : value.items()) keys.push_back(key);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) members[*it] = reversed(value[*it]);
        return members;
      };
  const std::string text = reversed(nlohmann::ordered_json::parse(sorted)).dump();
  ASSERT_LT(sorted.find("\"pages\""), sorted.find("\"version\""));
  ASSERT_LT(text.find("\"version\""), text.find("\"pages\""));
  ASSERT_LT(text.find("\"pages\""), text.find("\"inks\""));
  EXPECT_EQ(LoadAndSave(text, 1).second, sorted);
}

TEST_F(DocumentFileLimitsTest, WhatIsNotARegularFileOrIsTooLargeIsRefusedAtOnce) {
  ::unsetenv("LUMARO_WORKING_MEMORY_MB");  // the default bound
  lm::testing::TempFolder folder;
  const std::filesystem::path fifo = folder / "doc.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path huge = folder / "huge.json";
  std::filesystem::create_directory(folder / "dir.json");
  { std::ofstream out(huge); }
  std::filesystem::resize_file(huge, (uintmax_t(1) << 30) + 1);  // sparse: nothing is written
  // A file whose reading would take more than the working memory (three
  // times 400 MB against 1 GiB) is refused before a byte is parsed.
  const std::filesystem::path large = folder / "large.json";
  { std::ofstream out(large); }
  std::filesystem::resize_file(large, 400000000);
  const std::string bound =
      " MiB a document file may hold (its reading takes 3 times its size, and a conversion may take at most "
      "1073741824 bytes (LUMARO_WORKING_MEMORY_MB=1024))";
  const std::vector<std::pair<std::filesystem::path, std::string>> cases = {
      {fifo, "cannot open: it is a FIFO, not a regular file"},
      {folder / "dir.json", "cannot open: it is a folder, not a regular file"},
      {huge, "the file holds 1073741825 bytes, more than the 341" + bound},
      {large, "the file holds 400000000 bytes, more than the 341" + bound},
  };
  for (const auto& [path, message] : cases) {
    SCOPED_TRACE(path);
    const Clock::time_point start = Clock::now();
    try {
      lm::host::LoadDocumentFile(host(), path);
      ADD_FAILURE() << "opened";
    } catch (const DocumentFileError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 1.0);
  }
  // The setting moves the bound: a third of 30 MiB is 10 MiB.
  ::setenv("LUMARO_WORKING_MEMORY_MB", "30", 1);
  std::filesystem::resize_file(large, 20000000);
  try {
    lm::host::LoadDocumentFile(host(), large);
    ADD_FAILURE() << "opened";
  } catch (const DocumentFileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "the file holds 20000000 bytes, more than the 10 MiB a document file may hold (its reading takes 3 "
              "times its size, and a conversion may take at most 31457280 bytes (LUMARO_WORKING_MEMORY_MB=30))");
  }
  ::unsetenv("LUMARO_WORKING_MEMORY_MB");
}

}  // namespace
