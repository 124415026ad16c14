// The recording file: steps of every kind and items of every type read back
// equal, and damaged files are refused with the JSON pointer of the fault.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "host/actions.h"
#include "host/tools.h"
#include "host/ui_play_recording.h"
#include "host_testing/module_host.h"
#include "probe_messages.h"

namespace {

using lm::testing::ModuleHost;
using nlohmann::json;

class RecordingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Start({"shellprobe"});
    probe_ = host_.tools().Find(probe::kCode);
    ASSERT_GE(probe_, 0);
  }
  lm::ActionService& s() { return *host_.host().services().action; }

  // One item of every type the writer makes, with edge values: signed and
  // unsigned ends, a double that is not finite, text beyond ASCII, lists of
  // each element size, binary items with zero bytes.
  std::unique_ptr<lm::ActionDescriptor> EveryType() {
    lm::ActionService& a = s();
    lm::ActionWriter* w = a.NewWriter();
    const double doubles[] = {-0.1, 1e300, std::numeric_limits<double>::denorm_min()};
    const lm::FixedPoint points[] = {{1, -2}, {INT32_MIN, INT32_MAX}};
    const lm::FixedRect rects[] = {{0x10000, -0x20000, 0x30000, 0x48000}};
    const uint8_t flags[] = {0, 1, 2};
    const uint32_t enums[] = {0, 0xFFFFFFFFu};
    const uint8_t bytes[] = {0, 255, 10, 13};
    const uint32_t path[] = {0, 1, 0x10000, 0x20000};
    const lm::ColorRecord color{0x1000, {1, 2, 3, 4, 5, 6}, 32768, {100, 200, 300, 65535}, lm::FourCC("rgb ")};
    const lm::PageTransition transition{1, {10, 0, -1}, {0, 0}};
    lm::FileRecord file{};
    file.formatRow = 3;
    std::strcpy(file.text, "Picture");
    int32_t st = 0;
    st |= a.PutInteger(w, lm::FourCC("Intg"), INT32_MIN);
    st |= a.PutShort(w, 2, -32768);
    st |= a.PutByte(w, 3, 0xFE);
    st |= a.PutBoolean(w, lm::FourCC("Bool"), 1);
    st |= a.PutBoolean(w, 5, 0);
    st |= a.PutDouble(w, lm::FourCC("Dbl "), 2.5e-3);
    st |= a.PutDouble(w, 7, -std::numeric_limits<double>::infinity());
    st |= a.PutDouble(w, 8, std::numeric_limits<double>::quiet_NaN());
    st |= a.PutFixed(w, lm::FourCC("Unit"), -0x18000);
    st |= a.PutEnumerated(w, 10, 0xFFFFFFFFu);
    st |= a.PutText(w, lm::FourCC("Txt "), "Caf\xE9 \"quoted\"\n");
    st |= a.PutText(w, 12, "");
    st |= a.PutStructure(w, 13, &points[1]);
    st |= a.PutRect(w, 14, &rects[0]);
    st |= a.PutArray(w, 15, lm::kTypeDouble, lm::FourCC("Elem"), 3, doubles);
    st |= a.PutArray(w, 16, lm::kTypeStructure, 2, 2, points);
    st |= a.PutArray(w, 17, lm::kTypeRect, 3, 1, rects);
    st |= a.PutArray(w, 18, lm::kTypeBoolean, 4, 3, flags);
    st |= a.PutArray(w, 19, lm::kTypeEnumerated, 5, 2, enums);
    st |= a.PutArray(w, 20, lm::kTypeInteger, 6, 0, nullptr);
    st |= a.PutDataBlock(w, lm::FourCC("Raw "), sizeof bytes, bytes);
    st |= a.PutDataBlock(w, 22, 0, nullptr);
    st |= a.PutColor(w, 23, &color);
    st |= a.PutFileSpec(w, 24, &file, 1);
    st |= a.PutPath(w, 25, path, sizeof path);
    st |= a.PutPage(w, 26, 4, "Page four");
    st |= a.PutLayout(w, 27, 3, "Slides");
    st |= a.PutLayer(w, 28, 2, 5, "Background", "shared");
    st |= a.PutInk(w, 29, 2, bytes, sizeof bytes, "Spot blue", 1);
    st |= a.PutStroke(w, 30, 4, bytes, 2, nullptr, nullptr, 0, bytes, 1);
    st |= a.PutEffect(w, 31, 8, nullptr, 0, std::string(64, 'x').data(), bytes, 2, nullptr, 0);
    st |= a.PutItemReference(w, 32, -404);
    st |= a.PutLayerReference(w, 33, 6, 7);
    st |= a.PutPageTransition(w, 34, &transition);
    lm::ActionDescriptor* out = nullptr;
    EXPECT_EQ(a.CloseWriter(st, w, &out), 0);
    return std::unique_ptr<lm::ActionDescriptor>(out);
  }

  std::vector<lm::host::RecordedStep> Steps() {
    std::vector<lm::host::RecordedStep> steps(3);
    steps[0].module = probe_;
    steps[0].ownerCode = lm::FourCC("mfil");
    steps[0].actionId = 26054;
    steps[0].dialogMode = lm::kStepDialogShown;
    steps[0].descriptor = EveryType();
    steps[1].module = probe_;
    steps[1].ownerCode = 0x01020304;  // no four characters spell it
    steps[1].actionId = 0xFFFFFFFFu;
    steps[1].hasData = true;
    steps[1].data = {0, 1, 2, 255, 0};
    steps[2].module = probe_;
    steps[2].ownerCode = probe::kCode;
    steps[2].dialogMode = lm::kStepDialogHidden;  // no parameters at all
    return steps;
  }

  std::string Text() { return lm::host::RecordingText(host_.host(), Steps()); }

  // The JSON pointer a damaged recording is refused with.
  std::string RefusedAt(const std::string& text) {
    try {
      lm::host::ReadRecordingText(host_.host(), text);
    } catch (const lm::host::RecordingFileError& e) {
      return e.where();
    }
    return "(read)";
  }

  ModuleHost host_;
  int16_t probe_ = -1;
};

TEST_F(RecordingFileTest, StepsAndItemsOfEveryTypeReadBackEqual) {
  const std::vector<lm::host::RecordedStep> written = Steps();
  const std::string text = lm::host::RecordingText(host_.host(), written);
  const std::vector<lm::host::RecordedStep> read = lm::host::ReadRecordingText(host_.host(), text);
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].module, written[i].module) << i;
    EXPECT_EQ(read[i].ownerCode, written[i].ownerCode) << i;
    EXPECT_EQ(read[i].actionId, written[i].actionId) << i;
    EXPECT_EQ(read[i].dialogMode, written[i].dialogMode) << i;
    EXPECT_EQ(read[i].hasData, written[i].hasData) << i;
    EXPECT_EQ(read[i].data, written[i].data) << i;
    ASSERT_EQ(bool(read[i].descriptor), bool(written[i].descriptor)) << i;
  }
  const auto& items = written[0].descriptor->items;
  ASSERT_EQ(read[0].descriptor->items.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(read[0].descriptor->items[i], items[i]) << "item " << i << " " << lm::FourCCText(items[i].type);
  EXPECT_EQ(lm::host::RecordingText(host_.host(), read), text);
}

TEST_F(RecordingFileTest, ValuesAreWrittenAsTheirTypesHoldThem) {
  const json steps = json::parse(Text());
  const json& items = steps[0]["descriptor"];
  EXPECT_EQ(steps[0]["tool"], "PRBE");
  EXPECT_EQ(steps[0]["owner"], "mfil");
  EXPECT_EQ(steps[0]["dialog"], "shown");
  EXPECT_EQ(steps[1]["owner"], 0x01020304);
  EXPECT_EQ(steps[1]["data"], "AAEC/wA=");
  EXPECT_EQ(steps[1]["size"], 5);
  EXPECT_FALSE(steps[2].contains("descriptor"));
  EXPECT_EQ(items[0], json::parse(R"({"key": "Intg", "type": "long", "value": -2147483648})"));
  EXPECT_EQ(items[3]["value"], true);
  EXPECT_EQ(items[7]["value"], "NaN");
  EXPECT_EQ(items[8]["value"], -0x18000);
  EXPECT_EQ(items[9]["value"], 0xFFFFFFFFu);
  EXPECT_EQ(items[10]["value"], "Caf\xC3\xA9 \"quoted\"\n");
  EXPECT_EQ(items[13]["value"], json::parse("[65536, -131072, 196608, 294912]"));
  EXPECT_EQ(items[15]["value"], json::parse(R"({"type": "fpnt", "key": 2, "count": 2,
                                               "items": [[1, -2], [-2147483648, 2147483647]]})"));
  EXPECT_EQ(items[17]["value"]["items"], json::parse("[false, true, 2]"));
  EXPECT_EQ(items[20]["value"], "AP8KDQ==");
  EXPECT_EQ(items[20]["size"], 4);
}

TEST_F(RecordingFileTest, DamagedRecordingsAreRefusedWithTheirPath) {
  const json good = json::parse(Text());
  struct Case {
    const char* what;
    std::function<void(json&)> damage;
    const char* where;
  } cases[] = {
      {"not a list", [](json& j) { j = json::object(); }, ""},
      {"a step not an object", [](json& j) { j[1] = 3; }, "/1"},
      {"unknown module", [](json& j) { j[0]["tool"] = "Nope"; }, "/0/tool"},
      {"unknown owner without a tool", [](json& j) { j[2].erase("tool"), j[2]["owner"] = "Nope"; }, "/2/owner"},
      {"no action id", [](json& j) { j[0].erase("action"); }, "/0"},
      {"bad dialog flag", [](json& j) { j[0]["dialog"] = 1; }, "/0/dialog"},
      {"unknown member", [](json& j) { j[0]["extra"] = 1; }, "/0/extra"},
      {"descriptor and data", [](json& j) { j[1]["descriptor"] = json::array(); }, "/1"},
      {"unknown type", [](json& j) { j[0]["descriptor"][1]["type"] = "what"; }, "/0/descriptor/1/type"},
      {"text for an integer", [](json& j) { j[0]["descriptor"][0]["value"] = "1"; }, "/0/descriptor/0/value"},
      {"short out of range", [](json& j) { j[0]["descriptor"][1]["value"] = 32768; }, "/0/descriptor/1/value"},
      {"rect of three", [](json& j) { j[0]["descriptor"][13]["value"].erase(3); }, "/0/descriptor/13/value"},
      {"list count", [](json& j) { j[0]["descriptor"][14]["value"]["count"] = 4; }, "/0/descriptor/14/value/count"},
      {"list element", [](json& j) { j[0]["descriptor"][18]["value"]["items"][1] = -1; },
       "/0/descriptor/18/value/items/1"},
      {"data size", [](json& j) { j[0]["descriptor"][20]["size"] = 5; }, "/0/descriptor/20/size"},
      {"data not base64", [](json& j) { j[0]["descriptor"][20]["value"] = "A*=="; }, "/0/descriptor/20/value"},
      {"step data size", [](json& j) { j[1]["size"] = 4; }, "/1/size"},
      {"stored value cut",
       [](json& j) { j[0]["descriptor"][22]["value"] = "AAAA", j[0]["descriptor"][22]["size"] = 3; },
       "/0/descriptor/22/value"},
      {"text the host cannot hold", [](json& j) { j[0]["descriptor"][10]["value"] = "\xF0\x9F\x98\x80"; },
       "/0/descriptor/10/value"},
  };
  for (const Case& c : cases) {
    json damaged = good;
    c.damage(damaged);
    EXPECT_EQ(RefusedAt(damaged.dump()), c.where) << c.what;
  }
  EXPECT_EQ(RefusedAt("[{\"tool\": "), "") << "not JSON";
}

// A recording that lost a step says so in its file; a complete one stays the
// plain list that readers of earlier files expect.
TEST_F(RecordingFileTest, AnIncompleteRecordingIsMarkedAndReadsBack) {
  const std::vector<lm::host::RecordedStep> written = Steps();
  const json complete = json::parse(lm::host::RecordingText(host_.host(), written));
  ASSERT_TRUE(complete.is_array());
  const std::string text = lm::host::RecordingText(host_.host(), written, true);
  const json marked = json::parse(text);
  EXPECT_EQ(marked["incomplete"], true);
  EXPECT_EQ(marked["steps"], complete);

  bool incomplete = false;
  const std::vector<lm::host::RecordedStep> read = lm::host::ReadRecordingText(host_.host(), text, &incomplete);
  EXPECT_TRUE(incomplete);
  ASSERT_EQ(read.size(), written.size());
  EXPECT_EQ(lm::host::RecordingText(host_.host(), read, true), text);
  lm::host::ReadRecordingText(host_.host(), complete.dump(), &incomplete);
  EXPECT_FALSE(incomplete);

  struct Case {
    const char* what;
    std::function<void(json&)> damage;
    const char* where;
  } cases[] = {
      {"flag not a boolean", [](json& j) { j["incomplete"] = 1; }, "/incomplete"},
      {"no steps", [](json& j) { j.erase("steps"); }, ""},
      {"steps not a list", [](json& j) { j["steps"] = json::object(); }, "/steps"},
      {"unknown member", [](json& j) { j["lost"] = 2; }, "/lost"},
      {"a step at fault", [](json& j) { j["steps"][0]["tool"] = "Nope"; }, "/steps/0/tool"},
  };
  for (const Case& c : cases) {
    json damaged = marked;
    c.damage(damaged);
    EXPECT_EQ(RefusedAt(damaged.dump()), c.where) << c.what;
  }
}

}  // namespace
