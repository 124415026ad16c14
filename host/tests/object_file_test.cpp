// The document file keeps plug-in objects, their attachments and protected
// layers byte for byte; data stored in the other byte order goes to its
// owner once to be swapped; an owner that is not loaded leaves its objects
// as they are stored; damaged attachments and plug-in data are refused by
// place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "object_probe_messages.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace {

using lm::host::DocumentFileError;
using nlohmann::json;
using objectprobe::Heard;

constexpr lm::Fixed ObjectFileF(int v) { return v << 16; }

// "OPRB" then the index, each a 32-bit word in the host's byte order
// ("QlJQTwAAAAA=" is {kRecordMark, 0} little-endian).
json ProbeObject(int id, const char* data, int top) {
  return json{{"kind", lm::kObjectPlugin},
              {"bounds", {top, 10, top + 20, 30}},
              {"frame", {top, 10, top + 20, 30}},
              {"owner", "OPRB"},
              {"id", id},
              {"plugin", data},
              {"pluginSize", 8}};
}

// Two probe objects on the probe's protected layer, above the layer of a
// new document, tied by an attachment whose data holds the objects' ids.
json ProbeDocument(lm::host::Host& host) {
  json file = json::parse(lm::host::SaveDocumentText(host, host.procs().NewDocumentOfKind(lm::kDocumentIllustration)));
  host.procs().CloseDocument(host.documents().currentRef());
  json layer = file["pages"][0]["layers"][0];
  layer["name"] = "Probe Layer";
  layer["protected"] = true;
  layer["protectedBy"] = "OPRB";
  layer["objects"] = {ProbeObject(0, "QlJQTwAAAAA=", 10), ProbeObject(1, "QlJQTwEAAAA=", 40)};
  file["pages"][0]["layers"].push_back(layer);
  file["attachments"] = {
      {{"id", 2}, {"owner", "OPRB"}, {"mask", 0x06FFFFFF}, {"key", 0}, {"members", {0, 1}}, {"data", "AAAAAAEAAAA="}}};
  return file;
}

class ObjectFileTest : public ::testing::Test {
 protected:
  void StartProbe() {
    modules.Start({"objectprobe"});
    probe = modules.tools().Find(objectprobe::kCode);
  }
  lm::host::Host& host() { return modules.host(); }
  lm::host::Documents& docs() { return host().documents(); }
  std::vector<Heard> TakeLog() {
    std::vector<Heard> log;
    modules.Send(probe, objectprobe::kTakeLog, &log);
    return log;
  }
  // The file as this host writes it: loaded and saved once.
  std::string Written(const json& file) {
    return lm::host::SaveDocumentText(host(), lm::host::LoadDocumentText(host(), file.dump()));
  }

  lm::testing::ModuleHost modules;
  int16_t probe = -1;
};

TEST_F(ObjectFileTest, ObjectsAttachmentsAndProtectedLayersComeBackByteForByte) {
  StartProbe();
  const std::string saved = Written(ProbeDocument(host()));
  const lm::DocumentRef again = lm::host::LoadDocumentText(host(), saved);
  EXPECT_EQ(lm::host::SaveDocumentText(host(), again), saved);

  const json file = json::parse(saved);
  const json& layer = file["pages"][0]["layers"].back();
  EXPECT_EQ(layer["protectedBy"], "OPRB");
  EXPECT_EQ(layer["objects"][1]["plugin"], "QlJQTwEAAAA=");
  ASSERT_EQ(file["attachments"].size(), 1u);
  // The owner mapped its data to the file's ids and back to live objects.
  const std::vector<int> ids = {layer["objects"][0]["id"], layer["objects"][1]["id"]};
  const json& attachment = file["attachments"][0];
  EXPECT_EQ(attachment["members"], json(ids));
  const lm::host::Document& document = *docs().current();
  ASSERT_EQ(document.attachments.size(), 1u);
  const lm::host::Attachment& live = *docs().attachments().Find(document.attachments[0]);
  const auto* refs = reinterpret_cast<const int32_t*>(live.data.data());
  EXPECT_EQ(std::vector<int32_t>(refs, refs + 2), live.members);
  const lm::host::Layer& probeLayer = *docs().FindLayer(docs().FindPage(document.pages[0])->layers.back());
  EXPECT_EQ(probeLayer.protector, objectprobe::kCode);
}

TEST_F(ObjectFileTest, BigEndianDataGoesToItsOwnerOnceWithItsStoredSize) {
  StartProbe();
  json file = ProbeDocument(host());
  file["byteOrder"] = "big";
  file["pages"][0]["layers"][1]["objects"][0]["plugin"] = "T1BSQgAAAAA=";  // big-endian words
  file["pages"][0]["layers"][1]["objects"][1]["plugin"] = "T1BSQgAAAAE=";
  file["attachments"][0]["data"] = "AAAAAAAAAAE=";
  TakeLog();
  lm::host::LoadDocumentText(host(), file.dump());
  int swaps = 0, toolSwaps = 0;
  for (const Heard& heard : TakeLog()) {
    if (heard.code == lm::TM_SWAP_OBJECT_DATA) {
      ++swaps;
      EXPECT_EQ(heard.value, 8) << "the stored size";
    }
    if (heard.code == lm::TM_SWAP_TOOL_DATA) ++toolSwaps;
  }
  EXPECT_EQ(swaps, 2) << "one for each object";
  EXPECT_EQ(toolSwaps, 1);
  // Now in the host's order: saved as the little-endian document.
  const json saved = json::parse(lm::host::SaveDocumentText(host(), docs().currentRef()));
  EXPECT_FALSE(saved.contains("byteOrder"));
  EXPECT_EQ(saved["pages"][0]["layers"].back()["objects"][1]["plugin"], "QlJQTwEAAAA=");
}

TEST_F(ObjectFileTest, WithoutItsOwnerAnObjectIsKeptAsStored) {
  // The probe is not loaded: its objects and attachment stay as they came.
  json file = ProbeDocument(host());
  file["pages"][0]["layers"][1]["objects"][1]["byteOrder"] = "big";
  file["pages"][0]["layers"][1]["objects"][1]["plugin"] = "T1BSQgAAAAE=";
  const std::string saved = Written(file);
  EXPECT_EQ(Written(json::parse(saved)), saved);
  const json out = json::parse(saved);
  const json& objects = out["pages"][0]["layers"].back()["objects"];
  EXPECT_EQ(objects[0]["plugin"], "QlJQTwAAAAA=");
  EXPECT_EQ(objects[1]["plugin"], "T1BSQgAAAAE=");
  EXPECT_EQ(objects[1]["byteOrder"], "big");
  EXPECT_EQ(out["attachments"][0]["data"], "AAAAAAEAAAA=");
}

TEST_F(ObjectFileTest, DamagedObjectsAndAttachmentsAreRefusedByPlace) {
  StartProbe();
  struct Case {
    const char* name;
    void (*damage)(json&);
    const char* where;
  };
  const Case cases[] = {
      {"missing member", [](json& f) { f["attachments"][0]["members"][1] = 7; }, "/attachments/0/members/1"},
      {"cycle",
       [](json& f) {
         f["attachments"][0]["members"].push_back(3);
         f["attachments"].push_back({{"id", 3}, {"owner", "OPRB"}, {"mask", 0}, {"key", 1}, {"members", {2}}});
       },
       "/attachments/0/members/2"},
      {"itself", [](json& f) { f["attachments"][0]["members"].push_back(2); }, "/attachments/0/members/2"},
      {"size", [](json& f) { f["pages"][0]["layers"][1]["objects"][0]["pluginSize"] = 9; },
       "/pages/0/layers/1/objects/0/pluginSize"},
      {"order", [](json& f) { f["byteOrder"] = "middle"; }, "/byteOrder"},
      {"object order", [](json& f) { f["pages"][0]["layers"][1]["objects"][0]["byteOrder"] = 1; },
       "/pages/0/layers/1/objects/0/byteOrder"},
      {"no owner", [](json& f) { f["attachments"][0].erase("owner"); }, "/attachments/0/owner"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json file = ProbeDocument(host());
    c.damage(file);
    const lm::DocumentRef before = docs().currentRef();
    try {
      lm::host::LoadDocumentText(host(), file.dump());
      ADD_FAILURE() << "loaded";
    } catch (const DocumentFileError& e) {
      EXPECT_EQ(e.where(), c.where) << e.what();
    }
    EXPECT_EQ(docs().currentRef(), before) << "nothing is loaded";
  }
}

}  // namespace
