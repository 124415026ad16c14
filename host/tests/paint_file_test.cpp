// The document file keeps the paint attributes byte for byte, puts
// module-owned ink data stored big-endian back in the host's order through
// its owners, and refuses paint records of the wrong form at their place.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/document_file_format.h"
#include "host/documents.h"
#include "host/host.h"
#include "paint_fixture.h"
#include "sdk/byte_order.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace {

using lm::FixedRect;
using lm::ObjectRef;
using lm::host::DocumentFileError;
using nlohmann::json;

using paintprobe::F;

class PaintFileTest : public paintprobe::PaintFixture {
 protected:
  // A document with the probe's paint, two drawing scales and a current fill.
  lm::DocumentRef Painted() {
    const lm::DocumentRef document = NewDocument();
    PaintThree();
    lm::DrawingScale metric{"1:100", F(100), F(100), F(5), F(7)};
    lm::DrawingScale feet{"1/4\" = 1'", F(48), F(48), 0, 0};
    EXPECT_EQ(procs().AddDrawingScale(&metric), 0);
    EXPECT_EQ(procs().AddDrawingScale(&feet), 0);
    EXPECT_EQ(procs().EndDrawingScales(), 2);
    const uint32_t words[paintprobe::kInkWords] = {1, 2, 3};
    EXPECT_EQ(procs().ApplyInkToTarget(words, sizeof words, paintprobe::kCode, "Probe", lm::kInkTargetFill), 0);
    return document;
  }

  void ExpectRefused(const json& file, const std::string& where) {
    const lm::DocumentRef before = docs().currentRef();
    try {
      lm::host::LoadDocumentText(host(), file.dump());
      ADD_FAILURE() << where << ": loaded";
    } catch (const DocumentFileError& e) {
      EXPECT_EQ(e.where(), where) << e.what();
    }
    EXPECT_EQ(docs().currentRef(), before) << where << ": nothing is loaded";
  }
};

TEST_F(PaintFileTest, PaintComesBackAsItWasSaved) {
  const std::string saved = lm::host::SaveDocumentText(host(), Painted());
  const json file = json::parse(saved);
  EXPECT_EQ(file["dashes"], json::parse(R"([{"scale": 1.0, "lengths": [2.0, 1.0]}])"));
  EXPECT_EQ(file["document"]["drawingScales"].size(), 2u);
  EXPECT_EQ(file["document"]["drawingScales"][1]["name"], "1/4\" = 1'");
  ASSERT_TRUE(file["strokes"][0].contains("arrowheads"));

  lm::host::LoadDocumentText(host(), saved);
  EXPECT_EQ(lm::host::SaveDocumentText(host(), docs().currentRef()), saved);
  const lm::host::Document& document = *docs().current();
  ASSERT_EQ(document.scales.size(), 2u);
  EXPECT_STREQ(document.scales[0].name, "1:100");
  EXPECT_EQ(document.scales[0].originV, F(7));
  EXPECT_EQ(procs().GetCurrentFillKind(), paintprobe::kCode);
  const std::vector<ObjectRef>& objects = docs().FindLayer(docs().FindPage(document.pages[0])->layers[0])->objects;
  ASSERT_EQ(objects.size(), 3u);
  const lm::InkRef pattern = procs().GetObjectFillInk(objects[0]);
  EXPECT_EQ(procs().GetInkType(pattern), lm::kInkPattern);
  EXPECT_EQ(static_cast<const uint8_t*>(procs().GetInkData(pattern))[0], 0xAA);
  const lm::host::Stroke* stroke = docs().FindStroke(docs().FindObject(objects[1])->header.stroke);
  ASSERT_NE(stroke, nullptr);
  EXPECT_EQ(stroke->dash, 1);
  EXPECT_EQ(stroke->arrowheads.start.size(), stroke->arrowheads.end.size());
  ASSERT_TRUE(docs().FindObject(objects[2])->extras().fillLayout.has_value());
  EXPECT_EQ(docs().FindObject(objects[2])->extras().fillLayout->geometry.g[5], F(20));
}

TEST_F(PaintFileTest, BigEndianOwnerDataGoesToEachOwnerWithItsStoredSize) {
  const lm::DocumentRef document = NewDocument();
  const ObjectRef a = Placed(lm::kObjectRect, {F(10), F(10), F(20), F(20)});
  const ObjectRef b = Placed(lm::kObjectRect, {F(30), F(10), F(40), F(20)});
  const ObjectRef c = Placed(lm::kObjectRect, {F(50), F(10), F(60), F(20)});
  // The probe's words written big-endian, as another host would have.
  uint8_t first[12], second[8];
  for (int i = 0; i < 3; ++i) lm::StoreBE32(first + 4 * i, uint32_t(0x01020300 + i));
  for (int i = 0; i < 2; ++i) lm::StoreBE32(second + 4 * i, uint32_t(0x0A0B0C00 + i));
  ASSERT_EQ(procs().SetObjectFillInkData(a, paintprobe::kCode, first, sizeof first, ""), 0);
  ASSERT_EQ(procs().SetObjectFillInkData(b, paintprobe::kCode, second, sizeof second, ""), 0);
  const uint8_t rows[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  const lm::RGBColor16 fore{0x1234, 0x5678, 0x9ABC}, back{0, 0xFFFF, 0};
  ASSERT_EQ(procs().SetObjectFillPattern(c, rows, 8, 8, &fore, &back, 9, 2, 1), 0);
  json file = json::parse(lm::host::SaveDocumentText(host(), document));
  // The pattern's words in the other order too: the host's own tool swaps them.
  uint8_t big[sizeof(lm::PatternInk)] = {};
  std::memcpy(big, rows, 8);
  const uint16_t fields[12] = {0x1234, 0x5678, 0x9ABC, 0, 0xFFFF, 0, 9, 8, 8, 2, 1, 0};
  for (int i = 0; i < 12; ++i) lm::StoreBE16(big + 8 + 2 * i, fields[i]);
  for (json& ink : file["inks"]) {
    if (ink["type"] == "PATS") ink["data"] = lm::host::docfile::EncodeBase64(big, sizeof big);
  }
  file["byteOrder"] = "big";

  lm::host::LoadDocumentText(host(), file.dump());
  const paintprobe::PaintLog log = TakeLog();
  ASSERT_EQ(log.swaps, 2) << "one message for each ink the probe owns";
  EXPECT_EQ(log.swapSizes[0], sizeof first);
  EXPECT_EQ(log.swapSizes[1], sizeof second);
  const std::vector<ObjectRef>& objects =
      docs().FindLayer(docs().FindPage(docs().current()->pages[0])->layers[0])->objects;
  const auto* words = static_cast<const uint32_t*>(procs().GetInkData(procs().GetObjectFillInk(objects[0])));
  EXPECT_EQ(words[2], 0x01020302u);
  const auto* pattern = static_cast<const lm::PatternInk*>(procs().GetInkData(procs().GetObjectFillInk(objects[2])));
  EXPECT_EQ(pattern->rows[0], 0x81);
  EXPECT_EQ(pattern->fore.blue, 0x9ABC);
  EXPECT_EQ(pattern->mode, 9);
  EXPECT_EQ(pattern->scaleH, 2);
  // Saved again, the file is in this host's order and says nothing of it.
  EXPECT_FALSE(json::parse(lm::host::SaveDocumentText(host(), docs().currentRef())).contains("byteOrder"));
}

TEST_F(PaintFileTest, PaintRecordsOfTheWrongFormAreRefusedAtTheirPlace) {
  const json good = json::parse(lm::host::SaveDocumentText(host(), Painted()));
  ASSERT_EQ(good["inks"][0]["type"], "PATS");
  ASSERT_TRUE(good["pages"][0]["layers"][0]["objects"][2].contains("fillGeometry"));
  const std::string object = "/pages/0/layers/0/objects/2";
  struct Case {
    std::string where;
    void (*damage)(json&);
  } cases[] = {
      {"/inks/0/data", [](json& f) { f["inks"][0]["data"] = "AAAA"; }},
      {"/dashes/0/lengths",
       [](json& f) {
         f["dashes"][0]["lengths"] = json::array({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
       }},
      {"/dashes/0/lengths",
       [](json& f) {
         f["dashes"][0]["lengths"] = json::array({0, 0});
       }},
      {"/strokes/0/dash", [](json& f) { f["strokes"][0]["dash"] = 2; }},
      {"/strokes/0/width", [](json& f) { f["strokes"][0]["width"] = -1; }},
      {"/strokes/0/arrowheads/start", [](json& f) { f["strokes"][0]["arrowheads"]["start"] = "AAAAAA=="; }},
      {object + "/fillGeometry", [](json& f) { f["pages"][0]["layers"][0]["objects"][2]["fillGeometry"].erase(0); }},
      {object + "/fillBox", [](json& f) { f["pages"][0]["layers"][0]["objects"][2].erase("fillBox"); }},
      {"/document/drawingScales/0/scale",
       [](json& f) { f["document"]["drawingScales"][0]["scale"] = json::array({1}); }},
      {"/document/drawingScales/1/scale", [](json& f) { f["document"]["drawingScales"][1]["scale"][0] = 0; }},
      {"/document/currentFill", [](json& f) { f["document"]["currentFill"] = 99; }},
      {"/byteOrder", [](json& f) { f["byteOrder"] = "middle"; }},
      {"/inks/0/data", [](json& f) { f["byteOrder"] = "big"; }},  // a pattern that is only right in this order
  };
  for (const Case& c : cases) {
    json file = good;
    c.damage(file);
    ExpectRefused(file, c.where);
  }
  // An ink whose owner is not here cannot be put in this host's order.
  json file = good;
  file["inks"] = json::array({json{{"type", "ABCD"}, {"name", ""}, {"data", "AAECAw=="}}});
  file["pages"][0]["layers"][0]["objects"] = json::array();
  file["document"].erase("currentFill");
  file["byteOrder"] = "big";
  ExpectRefused(file, "/inks/0/type");
}

}  // namespace
