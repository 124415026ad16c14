// The layout in the document file: master pages and layers on several pages,
// transitions, frame durations, password hashes and the macro set go out and
// come back as they were; an old file's clear password is hashed and never
// written again; damaged layout parts are refused at their JSON path.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace {

using lm::host::DocumentFileError;
using nlohmann::json;

const std::filesystem::path kLayoutSample = std::filesystem::path(LUMARO_SOURCE_DIR) / "samples" / "layout.json";

json ReadJson(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return json::parse(text.str());
}

class DocumentFileLayoutTest : public ::testing::Test {
 protected:
  lm::host::Host& host() { return modules.host(); }
  lm::PageService& pages() { return *host().services().page; }
  lm::DocumentRef Load(const json& file) { return lm::host::LoadDocumentText(host(), file.dump()); }
  std::string Save() { return lm::host::SaveDocumentText(host(), host().documents().currentRef()); }

  lm::testing::ModuleHost modules;
};

TEST_F(DocumentFileLayoutTest, TheLayoutSampleComesBackAsItWas) {
  const json sample = ReadJson(kLayoutSample);
  Load(sample);
  const std::string first = Save();
  const json saved = json::parse(first);

  // The old clear password is hashed: the file keeps only the hash.
  EXPECT_EQ(first.find("secret"), std::string::npos);
  EXPECT_EQ(first.find("\"password\""), std::string::npos);
  const json& text = saved["pages"][3]["layers"][2];
  ASSERT_TRUE(text.contains("passwordHash"));
  EXPECT_EQ(text["passwordHash"].get<std::string>().rfind("$y$", 0), 0u);

  // Everything else is as the sample has it.
  json expected = sample;
  expected["pages"][3]["layers"][2].erase("password");
  expected["pages"][3]["layers"][2]["passwordHash"] = text["passwordHash"];
  EXPECT_EQ(saved, expected);

  // And once more through the host, byte for byte.
  lm::host::LoadDocumentText(host(), first);
  EXPECT_EQ(Save(), first);
  EXPECT_EQ(pages().VerifyLayerPassword(pages().GetLayerByIndex(pages().GetItem(lm::kItemListPages, 3), 3), "secret"),
            1);
}

// A password set through the suite is saved as its hash only, and a hash
// given beside an old clear password is the one that counts.
TEST_F(DocumentFileLayoutTest, AHashGivenBesideAnOldPasswordWins) {
  json file = ReadJson(kLayoutSample);
  Load(file);
  const lm::LayerRef layer = pages().GetLayerByIndex(pages().GetItem(lm::kItemListPages, 3), 3);
  ASSERT_EQ(pages().ChangeLayerPassword(layer, "Zq7pXw"), 0);
  const std::string text = Save();
  EXPECT_EQ(text.find("Zq7pXw"), std::string::npos);
  const json saved = json::parse(text);
  file["pages"][3]["layers"][2]["passwordHash"] = saved["pages"][3]["layers"][2]["passwordHash"];
  Load(file);
  const lm::LayerRef loaded = pages().GetLayerByIndex(pages().GetItem(lm::kItemListPages, 3), 3);
  EXPECT_EQ(pages().VerifyLayerPassword(loaded, "Zq7pXw"), 1);
  EXPECT_EQ(pages().VerifyLayerPassword(loaded, "secret"), 0);
}

TEST_F(DocumentFileLayoutTest, DamagedLayoutPartsAreRefusedAtTheirPath) {
  const json good = ReadJson(kLayoutSample);
  ASSERT_NO_THROW(Load(good));
  const lm::DocumentRef before = host().documents().currentRef();
  const size_t documents = host().documents().documentOrder().size();
  struct Case {
    const char* name;
    std::function<void(json&)> damage;
    const char* where;
    const char* problem;
  };
  auto layers = [](json& f, int page) -> json& { return f["pages"][size_t(page)]["layers"]; };
  const std::vector<Case> cases{
      {"a shared layer naming a missing layer", [&](json& f) { layers(f, 2)[0]["layer"] = 7; },
       "/pages/2/layers/0/layer", "no earlier layer has id 7"},
      {"a page holding a layer twice", [&](json& f) { layers(f, 2)[1]["layer"] = 0; }, "/pages/2/layers/1/layer",
       "the page holds layer 0 already"},
      {"two layers with one id", [&](json& f) { layers(f, 2)[3]["id"] = 1; }, "/pages/2/layers/3/id",
       "another layer has id 1"},
      {"an instance with a member it has not", [&](json& f) { layers(f, 1)[0]["name"] = "x"; },
       "/pages/1/layers/0/name", "unknown member"},
      {"a transition of another size",
       [&](json& f) {
         f["pages"][1]["transition"]["settings"] = {1, 2};
       },
       "/pages/1/transition/settings", "expected 3 items, found 2"},
      {"a frame duration out of range", [&](json& f) { f["pages"][1]["frameDuration"] = 40000; },
       "/pages/1/frameDuration", "40000 is outside 0..32767"},
      {"a password hash that is no crypt string", [&](json& f) { layers(f, 3)[2]["passwordHash"] = "secret"; },
       "/pages/3/layers/2/passwordHash", "not a crypt string (a password hash this host can check)"},
      {"a damaged crypt string", [&](json& f) { layers(f, 3)[2]["passwordHash"] = "$y$j9T$abc$tooshort"; },
       "/pages/3/layers/2/passwordHash", "not a crypt string (a password hash this host can check)"},
      {"a macro whose picture size disagrees", [&](json& f) { f["macros"][0]["pictureSize"] = 9; },
       "/macros/0/pictureSize", "9 disagrees with the picture's 8 bytes"},
      {"a macro of no entry", [&](json& f) { f["macros"][0]["entry"] = {0, 0, 3, 2, 10, 30, 0, 0}; }, "/macros/0/entry",
       "a macro's entry has a year or a month"},
      {"two macros with one entry", [&](json& f) { f["macros"].push_back(f["macros"][0]); }, "/macros/1/entry",
       "another macro has this entry"},
      {"a guide object with plug-in data", [&](json& f) { layers(f, 1)[4]["objects"][0]["plugin"] = ""; },
       "/pages/1/layers/4/objects/0/plugin", "the host keeps the guide store's data as a record"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json file = good;
    c.damage(file);
    try {
      Load(file);
      ADD_FAILURE() << "accepted";
    } catch (const DocumentFileError& e) {
      EXPECT_EQ(e.where(), c.where);
      EXPECT_EQ(e.problem(), c.problem);
    }
    EXPECT_EQ(host().documents().currentRef(), before);
    EXPECT_EQ(host().documents().documentOrder().size(), documents);
  }
}

}  // namespace
