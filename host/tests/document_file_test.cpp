// The host's document file: the bundled sample and documents built as a
// module builds them go out and come back unchanged; damaged files are
// refused at the place of their first problem with nothing left behind.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/document_file_codecs.h"
#include "host/document_file_format.h"
#include "host/documents.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "probe_messages.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"

namespace {

using lm::FixedRect;
using lm::ObjectRef;
using lm::host::DocumentFileError;
using nlohmann::json;

constexpr lm::Fixed DocumentFileF(int v) { return v << 16; }

const std::filesystem::path kSample = std::filesystem::path(LUMARO_SOURCE_DIR) / "samples" / "sample.json";

// Until the text model registers its codec, text objects keep their content
// as the file gave it, so that the file's own round trip can be checked.
std::map<ObjectRef, json>& KeptText() {
  static std::map<ObjectRef, json> kept;
  return kept;
}
bool gTestTextCodec = false;
void EnsureTextCodec() {
  if (lm::host::FindObjectContentCodec(lm::kObjectText) != nullptr) return;
  gTestTextCodec = true;
  lm::host::RegisterObjectContentCodec(
      lm::kObjectText,
      {[](lm::host::Host&, const lm::host::DrawingObject& object, json& content) { content = KeptText()[object.ref]; },
       [](lm::host::Host&, const json& content, lm::host::DrawingObject& object, std::string& error) {
         if (!content.is_object() || !content.contains("chars")) {
           error = "text content needs \"chars\"";
           return false;
         }
         KeptText()[object.ref] = content;
         return true;
       }});
}

class DocumentFileTest : public ::testing::Test {
 protected:
  DocumentFileTest() {
    EnsureTextCodec();
    modules.Start({"shellprobe"});
    probe = modules.tools().Find(probe::kCode);
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::host::Documents& docs() { return host().documents(); }

  ObjectRef Placed(int32_t kind, FixedRect frame) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs().SetObjectBounds(&frame, object), 0);
    EXPECT_EQ(host().services().page->PlaceObjectAt(nullptr, object), 0);
    return object;
  }

  // The objects of the current document in file order (members after their group).
  std::vector<lm::host::DrawingObject*> Walk() {
    std::vector<lm::host::DrawingObject*> out;
    std::function<void(ObjectRef)> visit = [&](ObjectRef ref) {
      lm::host::DrawingObject* object = docs().FindObject(ref);
      out.push_back(object);
      for (ObjectRef member : object->members) visit(member);
    };
    for (lm::PageRef page : docs().current()->pages) {
      for (lm::LayerRef layer : docs().FindPage(page)->layers) {
        for (ObjectRef object : docs().FindLayer(layer)->objects) visit(object);
      }
    }
    return out;
  }

  lm::testing::ModuleHost modules;
  int16_t probe = -1;
};

TEST_F(DocumentFileTest, TheSampleLoadsAndSavesTheSameBytesAgain) {
  const lm::DocumentRef loaded = lm::host::LoadDocumentFile(host(), kSample);
  EXPECT_EQ(docs().currentRef(), loaded);
  lm::host::Document& document = *docs().current();
  ASSERT_EQ(document.pages.size(), 3u);
  EXPECT_EQ(docs().FindPage(document.pages[1])->layers.size(), 2u);

  std::map<int, int> kinds;
  for (const lm::host::DrawingObject* object : Walk()) ++kinds[object->kind()];
  for (int kind : {2, 3, 4, 5, 6, 7, 9, 10, 20, 99}) EXPECT_GT(kinds[kind], 0) << "kind " << kind;

  // Read back as a module reads it.
  const ObjectRef rect = docs().FindLayer(docs().FindPage(document.pages[0])->layers[0])->objects[0];
  const auto* red = static_cast<const lm::ColorRecord*>(procs().GetInkData(procs().GetObjectFillInk(rect)));
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->model, lm::FourCC("rgb "));
  EXPECT_EQ(red->components[0], 220 * 257);
  EXPECT_EQ(static_cast<const lm::StrokeRecord*>(procs().GetStrokeData(procs().GetObjectStroke(rect)))->width,
            DocumentFileF(1));
  const ObjectRef arc = docs().FindLayer(docs().FindPage(document.pages[0])->layers[0])->objects[3];
  EXPECT_EQ(procs().GetObjectKind(arc), lm::kObjectArc);
  EXPECT_EQ(procs().GetObjectField(arc, lm::kFieldArcSweep), DocumentFileF(90));

  const std::string first = lm::host::SaveDocumentText(host(), loaded);
  lm::host::LoadDocumentText(host(), first);
  EXPECT_EQ(lm::host::SaveDocumentText(host(), docs().currentRef()), first);
  // The sample is written as this host writes it (the text as the file has it).
  if (gTestTextCodec) {
    EXPECT_EQ(json::parse(first), json::parse(lm::testing::ReadText(kSample)));
  }
}

// Each layer's objects are written aside one by one as the document is
// walked and read back into their places: the text is the one the whole
// document's JSON value dumps, in a file as in memory, with every object on
// its own layer again, and nothing put aside is left in the folder.
TEST_F(DocumentFileTest, ObjectsWrittenAsideComeBackInTheTextOfTheWholeDump) {
  const std::filesystem::path data = std::filesystem::path(LUMARO_SOURCE_DIR) / "host" / "tests" / "data";
  std::vector<std::filesystem::path> files{kSample, data / "document-v12.json"};
  for (const auto& entry : std::filesystem::directory_iterator(data / "documents")) files.push_back(entry.path());
  // Each layer's objects: kind and bounds, members after their group.
  const auto layers = [this] {
    std::vector<std::vector<std::pair<int, lm::FixedRect>>> out;
    std::function<void(ObjectRef, std::vector<std::pair<int, lm::FixedRect>>&)> visit = [&](ObjectRef ref, auto& list) {
      const lm::host::DrawingObject* object = docs().FindObject(ref);
      list.emplace_back(object->kind(), object->header.bounds);
      for (ObjectRef member : object->members) visit(member, list);
    };
    for (lm::PageRef page : docs().current()->pages) {
      for (lm::LayerRef layer : docs().FindPage(page)->layers) {
        out.emplace_back();
        for (ObjectRef object : docs().FindLayer(layer)->objects) visit(object, out.back());
      }
    }
    return out;
  };
  const lm::testing::TempFolder folder;
  const std::filesystem::path path = folder.path() / "saved.json";
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    const lm::DocumentRef ref = lm::host::LoadDocumentFile(host(), file);
    const auto objects = layers();
    const std::string text = lm::host::SaveDocumentText(host(), ref);
    EXPECT_EQ(text, json::parse(text).dump(1) + "\n");
    lm::host::SaveDocumentFile(host(), ref, path);
    EXPECT_EQ(lm::testing::ReadText(path), text);
    lm::host::LoadDocumentText(host(), text);
    EXPECT_EQ(layers(), objects);
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"saved.json"});
}

TEST_F(DocumentFileTest, ADocumentBuiltThroughTheHostComesBackAsItWas) {
  const lm::DocumentRef built = procs().NewDocumentOfKind(lm::kDocumentPresentation);
  const lm::ColorRecord green{0, {1, 2, 3, 4, 5, 6}, 32768, {0, 40000, 0, 0}, lm::FourCC("rgb ")};
  const lm::InkRef solid = procs().AddInk(lm::kInkSolid, &green, sizeof green, "Green");
  const uint8_t hatch[5] = {9, 8, 7, 6, 5};
  const lm::InkRef hatched = procs().AddInk(lm::kInkHatch, hatch, sizeof hatch, "Hatch");
  const lm::StrokeRecord pen{DocumentFileF(3) / 2, DocumentFileF(3) / 2, 0, 7, DocumentFileF(4),
                             lm::kCapSquare,       lm::kJoinMiter,       0};
  const lm::StrokeRef stroke = procs().AddStroke(&pen);

  const ObjectRef rect =
      Placed(lm::kObjectRoundRect, {DocumentFileF(10), DocumentFileF(20), DocumentFileF(30), DocumentFileF(40)});
  ASSERT_EQ(procs().SetObjectFillInk(rect, solid), 0);
  ASSERT_EQ(procs().SetObjectPenInk(rect, hatched), 0);
  ASSERT_EQ(procs().SetObjectStroke(rect, stroke), 0);
  const lm::FixedPoint radii{DocumentFileF(2), DocumentFileF(3) + 1};
  ASSERT_EQ(procs().SetObjectCornerRadii(rect, &radii), 0);
  ASSERT_EQ(procs().SetObjectName(rect, "corner"), 0);
  const uint8_t record[3] = {0xFF, 0, 0x80};
  ASSERT_EQ(procs().SetObjectData(rect, record, sizeof record), 0);
  void* tagged = nullptr;
  ASSERT_EQ(procs().NewObjectData(rect, lm::FourCC("#AXP"), 10, 6, &tagged), 0);
  std::memcpy(tagged, "abcdef", 6);
  ASSERT_EQ(procs().SetObjectField(rect, 77, 0x200000), 0);
  procs().SetObjectFlags(rect, lm::kObjectClosed | lm::kObjectHidden | 0x100000, 1);
  const lm::Matrix turn{{0.5, -0.25, 0, 0.125, 1.0 / 3.0, 0, 10, 20, 1}};
  ASSERT_EQ(host().services().transform->SetObjectTransform(rect, &turn), 0);

  // A group within a group, and a link from the outer group to the rectangle.
  const ObjectRef inner = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectGroup, inner), 0);
  const ObjectRef bezier = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectBezier, bezier), 0);
  const lm::FixedPoint curve[4] = {{0, 0},
                                   {DocumentFileF(1), DocumentFileF(2)},
                                   {DocumentFileF(3), DocumentFileF(4)},
                                   {DocumentFileF(5), DocumentFileF(6)}};
  ASSERT_EQ(procs().SetObjectPoints(bezier, curve, 4), 0);
  ASSERT_EQ(procs().AppendChildObject(inner, bezier), 0);
  const ObjectRef outer = Placed(lm::kObjectGroup, {});
  ASSERT_EQ(procs().AppendChildObject(outer, inner), 0);
  ASSERT_EQ(procs().SetLinkedObject(outer, rect, lm::kFieldLink), 0);

  const lm::DocBlock block = procs().NewDocBlock(lm::FourCC("PRBE"), 3);
  ASSERT_EQ(procs().SetDocBlockSize(block, 4), 1);
  std::memcpy(procs().GetDocBlockData(block), "\x01\x00\xFE\x7F", 4);
  const lm::FixedPoint zero{DocumentFileF(396), DocumentFileF(306) + 1};
  ASSERT_EQ(host().services().document->SetZeroPoint(&zero), 0);
  lm::ObjectAttributeService& attributes = *host().services().objectAttribute;
  ASSERT_EQ(attributes.SetAttributeLevel(rect, 64), 0);
  ASSERT_EQ(attributes.SetAttributeOption(rect, -3), 0);

  const std::string saved = lm::host::SaveDocumentText(host(), built);
  const lm::DocumentRef loaded = lm::host::LoadDocumentText(host(), saved);
  ASSERT_NE(loaded, built);
  EXPECT_EQ(lm::host::SaveDocumentText(host(), loaded), saved);

  EXPECT_EQ(docs().current()->kind, lm::kDocumentPresentation);
  lm::FixedPoint zero2{};
  ASSERT_EQ(host().services().document->GetZeroPoint(&zero2), 0);
  EXPECT_EQ(zero2, zero);
  const std::vector<lm::host::DrawingObject*> objects = Walk();
  ASSERT_EQ(objects.size(), 4u);
  const ObjectRef rect2 = objects[0]->ref;
  const auto* color = static_cast<const lm::ColorRecord*>(procs().GetInkData(procs().GetObjectFillInk(rect2)));
  EXPECT_EQ(std::memcmp(color, &green, sizeof green), 0);
  const lm::InkRef pen2 = procs().GetObjectPenInk(rect2);
  EXPECT_EQ(procs().GetInkType(pen2), lm::kInkHatch);
  ASSERT_EQ(procs().GetInkDataSize(pen2), sizeof hatch);
  EXPECT_EQ(std::memcmp(procs().GetInkData(pen2), hatch, sizeof hatch), 0);
  EXPECT_EQ(std::memcmp(procs().GetStrokeData(procs().GetObjectStroke(rect2)), &pen, sizeof pen), 0);
  lm::FixedPoint radii2{};
  procs().GetObjectCornerRadii(rect2, &radii2);
  EXPECT_EQ(radii2, radii);
  ASSERT_EQ(procs().GetObjectField(rect2, lm::kFieldDataSize), 3);
  EXPECT_EQ(std::memcmp(procs().GetObjectRecord(rect2), record, 3), 0);
  uint32_t size = 0;
  void* data = nullptr;
  ASSERT_EQ(procs().FindObjectData(rect2, lm::FourCC("#AXP"), 10, &size, &data), 0);
  EXPECT_EQ(std::string(static_cast<char*>(data), size), "abcdef");
  EXPECT_EQ(procs().GetObjectField(rect2, 0x200000), 77);
  EXPECT_EQ(procs().GetObjectFlags(rect2), docs().FindObject(rect)->header.flags);
  EXPECT_EQ(attributes.HasAttributeLevel(rect2), 1);
  EXPECT_EQ(attributes.GetAttributeLevel(rect2), 64);
  EXPECT_EQ(attributes.GetAttributeOption(rect2), -3);
  EXPECT_EQ(attributes.HasAttributeLevel(objects[1]->ref), 0);
  lm::Matrix turn2{};
  ASSERT_EQ(host().services().transform->GetObjectTransform(rect2, &turn2), 1);
  EXPECT_EQ(std::memcmp(&turn2, &turn, sizeof turn), 0);
  const ObjectRef outer2 = objects[1]->ref;
  EXPECT_EQ(procs().GetLinkedObject(outer2, lm::kFieldLink), rect2);
  EXPECT_EQ(procs().CountMemberObjects(procs().GetMemberObject(outer2, 0)), 1);
  EXPECT_EQ(objects[3]->points, std::vector<lm::FixedPoint>(curve, curve + 4));
  // The loaded document's blocks are the ones modules now reach.
  const lm::DocBlock block2 = procs().FindDocBlock(lm::FourCC("PRBE"), 3);
  ASSERT_EQ(procs().GetDocBlockSize(block2), 4);
  EXPECT_EQ(std::memcmp(procs().GetDocBlockData(block2), "\x01\x00\xFE\x7F", 4), 0);
}

// A text frame the text flow keeps in the undo history is no part of the
// document: the file leaves it out, and the objects after it keep their order.
TEST_F(DocumentFileTest, FramesWaitingInTheUndoHistoryAreNotWritten) {
  lm::host::LoadDocumentFile(host(), kSample);
  const lm::LayerRef layer = docs().FindPage(docs().current()->pages[0])->layers[0];
  const std::vector<ObjectRef> objects = docs().FindLayer(layer)->objects;
  ASSERT_GE(objects.size(), 3u);
  const json before = json::parse(lm::host::SaveDocumentText(host(), docs().currentRef()));
  procs().SetObjectKind(objects[1], lm::kObjectRemovedText);
  const json after = json::parse(lm::host::SaveDocumentText(host(), docs().currentRef()));
  const json& was = before["pages"][0]["layers"][0]["objects"];
  const json& now = after["pages"][0]["layers"][0]["objects"];
  ASSERT_EQ(now.size() + 1, was.size());
  EXPECT_EQ(now[0], was[0]);
  EXPECT_EQ(now[1]["kind"], was[2]["kind"]);
  EXPECT_EQ(now[1]["bounds"], was[2]["bounds"]);
  lm::host::LoadDocumentText(host(), after.dump());  // and it reads back
}

TEST_F(DocumentFileTest, PlugInObjectsAreStoredByTheirOwner) {
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  probe::PluginLog* log = nullptr;
  modules.Send(probe, probe::kPluginLog, &log);
  probe::PluginRequest request{
      {DocumentFileF(1), DocumentFileF(2), DocumentFileF(3), DocumentFileF(4)}, 0x0A0B0C0D, -1};
  modules.Send(probe, probe::kMakePluginObject, &request);
  ASSERT_NE(request.object, -1);

  const int writes = log->writes, reads = log->reads;
  const std::string saved = lm::host::SaveDocumentText(host(), docs().currentRef());
  EXPECT_EQ(log->writes, writes + 1);
  const json plugin = json::parse(saved)["pages"][0]["layers"][0]["objects"][0];
  EXPECT_EQ(plugin["owner"], "PRBE");
  const int32_t word = 0x0A0B0C0D;
  EXPECT_EQ(plugin["plugin"], lm::host::docfile::EncodeBase64(&word, 4));

  lm::host::LoadDocumentText(host(), saved);
  EXPECT_EQ(log->reads, reads + 1);
  const ObjectRef copy = Walk().at(0)->ref;
  EXPECT_NE(copy, request.object);
  ASSERT_EQ(procs().GetObjectField(copy, lm::kFieldDataSize), 4);
  EXPECT_EQ(*static_cast<int32_t*>(procs().GetObjectRecord(copy)), word);
  EXPECT_EQ(lm::host::SaveDocumentText(host(), docs().currentRef()), saved);

  // An owner that refuses its data fails the load after the file was checked.
  const lm::DocumentRef current = docs().currentRef();
  const size_t count = docs().documentOrder().size();
  modules.Send(probe, probe::kPluginRefuseRead, nullptr, 1);
  try {
    lm::host::LoadDocumentText(host(), saved);
    ADD_FAILURE() << "loaded";
  } catch (const DocumentFileError& e) {
    EXPECT_EQ(e.where(), "/pages/0/layers/0/objects/0/plugin");
    EXPECT_NE(e.problem().find("'PRBE' refused"), std::string::npos) << e.what();
  }
  modules.Send(probe, probe::kPluginRefuseRead, nullptr, 0);
  EXPECT_EQ(docs().currentRef(), current);
  EXPECT_EQ(docs().documentOrder().size(), count);
}

struct Corruption {
  const char* name;
  std::function<void(json&)> change;
  const char* where;
  const char* problem;
};

TEST_F(DocumentFileTest, DamagedFilesAreRefusedAtTheirFirstProblem) {
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  probe::PluginRequest request{{DocumentFileF(1), DocumentFileF(2), DocumentFileF(3), DocumentFileF(4)}, 5, -1};
  modules.Send(probe, probe::kMakePluginObject, &request);
  const lm::DocBlock block = procs().NewDocBlock(lm::FourCC("PRBE"), 1);
  procs().SetDocBlockSize(block, 8);
  const json good = json::parse(lm::testing::ReadText(kSample));
  json withPlugin = good;
  withPlugin["pages"][0]["layers"][0]["objects"].push_back(
      json::parse(lm::host::SaveDocumentText(host(), docs().currentRef()))["pages"][0]["layers"][0]["objects"][0]);
  withPlugin["blocks"] =
      json::parse(lm::host::SaveDocumentText(host(), docs().currentRef()))["blocks"].get<std::string>();
  ASSERT_NO_THROW(lm::host::LoadDocumentText(host(), withPlugin.dump()));

  const std::string obj = "/pages/0/layers/0/objects/";
  auto object = [](json& file, int index) -> json& { return file["pages"][0]["layers"][0]["objects"][size_t(index)]; };
  const std::vector<Corruption> cases{
      {"unknown kind", [&](json& f) { object(f, 3)["kind"] = 77; }, "/pages/0/layers/0/objects/3/kind",
       "unknown object kind 77"},
      {"paint object without its content", [&](json& f) { object(f, 1)["kind"] = 55; },
       "/pages/0/layers/0/objects/1/content", "missing"},
      {"bad ink reference", [&](json& f) { object(f, 0)["fill"] = 99; }, "/pages/0/layers/0/objects/0/fill",
       "no ink 99"},
      {"bad stroke reference", [&](json& f) { object(f, 0)["stroke"] = -1; }, "/pages/0/layers/0/objects/0/stroke",
       "no stroke -1"},
      {"bad link", [&](json& f) { object(f, 0)["link"] = 4; }, "/pages/0/layers/0/objects/0/link",
       "no object has id 4"},
      {"duplicate id",
       [&](json& f) {
         object(f, 0)["id"] = 1;
         object(f, 1)["id"] = 1;
       },
       "/pages/0/layers/0/objects/1/id", "another object has id 1"},
      {"wrong type of bounds", [&](json& f) { object(f, 2)["bounds"] = "wide"; }, "/pages/0/layers/0/objects/2/bounds",
       "expected an array, found string"},
      {"wrong type of a name", [&](json& f) { object(f, 2)["name"] = 5; }, "/pages/0/layers/0/objects/2/name",
       "expected a string"},
      {"wrong type of a flag", [&](json& f) { f["pages"][1]["layers"][1]["locked"] = 1; }, "/pages/1/layers/1/locked",
       "expected true or false"},
      {"truncated ink data",
       [&](json& f) {
         f["inks"][0] = {{"type", "htch"}, {"name", ""}, {"data", "AAEC"}};
         f["inks"][0]["data"] = "AAE";
       },
       "/inks/0/data", "not valid base64"},
      {"truncated plug-in data",
       [&](json& f) {
         json& p = object(f, 7);
         p["plugin"] = p["plugin"].get<std::string>().substr(0, 6);
       },
       "/pages/0/layers/0/objects/7/plugin", "not valid base64"},
      {"attributes without an option",
       [&](json& f) {
         object(f, 0)["attributes"] = {{"level", 64}};
       },
       "/pages/0/layers/0/objects/0/attributes/option", "missing"},
      {"damaged blocks", [&](json& f) { f["blocks"] = "AAAA"; }, "/blocks", "not document blocks"},
      {"blocks with a stray character", [&](json& f) { f["blocks"] = "AA*A"; }, "/blocks", "not valid base64"},
      // An owner that is not loaded keeps its objects as stored; one is needed.
      {"no owner", [&](json& f) { object(f, 7).erase("owner"); }, "/pages/0/layers/0/objects/7/owner",
       "a plug-in object needs its owner"},
      {"a line of three points",
       [&](json& f) {
         object(f, 4)["points"].push_back(json::array({1.0, 2.0}));
       },
       "/pages/0/layers/0/objects/4/points", "a line has 2 points"},
      {"a Bezier path of five points",
       [&](json& f) {
         object(f, 6)["points"].push_back(json::array({1.0, 2.0}));
       },
       "/pages/0/layers/0/objects/6/points", "4 points a segment"},
      {"a point of three numbers", [&](json& f) { object(f, 5)["points"][2].push_back(0); },
       "/pages/0/layers/0/objects/5/points/2", "expected 2 items"},
      {"an unknown flag",
       [&](json& f) {
         object(f, 0)["flags"] = {"closed", "shut"};
       },
       "/pages/0/layers/0/objects/0/flags/1", "unknown flag 'shut'"},
      {"a flag of two bits", [&](json& f) { object(f, 1)["flags"] = {3}; }, "/pages/0/layers/0/objects/1/flags/0",
       "one bit"},
      {"points on a rectangle",
       [&](json& f) {
         object(f, 0)["points"] = {{1, 2}, {3, 4}};
       },
       "/pages/0/layers/0/objects/0/points", "only lines, polygons and Bezier paths"},
      {"a coordinate finer than 16.16", [&](json& f) { object(f, 0)["frame"][1] = 0.1; },
       "/pages/0/layers/0/objects/0/frame/1", "not a multiple of 1/65536"},
      {"a name too long", [&](json& f) { object(f, 0)["name"] = std::string(40, 'n'); },
       "/pages/0/layers/0/objects/0/name", "longer than 39 bytes"},
      {"a colour component out of range", [&](json& f) { f["inks"][1]["color"]["components"][0] = 70000; },
       "/inks/1/color/components/0", "outside 0..65535"},
      {"members on a rectangle", [&](json& f) { object(f, 0)["members"] = json::array(); },
       "/pages/0/layers/0/objects/0/members", "only groups"},
      {"a group without members", [&](json& f) { f["pages"][1]["layers"][0]["objects"][0].erase("members"); },
       "/pages/1/layers/0/objects/0/members", "missing"},
      {"a damaged nested member",
       [&](json& f) { f["pages"][1]["layers"][0]["objects"][1]["members"][0]["members"][1]["kind"] = "oval"; },
       "/pages/1/layers/0/objects/1/members/0/members/1/kind", "expected an integer"},
      {"an unknown member", [&](json& f) { object(f, 0)["colour"] = 1; }, "/pages/0/layers/0/objects/0/colour",
       "unknown member"},
      {"text content the codec refuses",
       [&](json& f) { f["pages"][2]["layers"][0]["objects"][0]["content"] = json::array(); },
       "/pages/2/layers/0/objects/0/content", ""},
      {"no pages", [&](json& f) { f["pages"] = json::array(); }, "/pages", "at least one page"},
      {"current page out of range", [&](json& f) { f["document"]["currentPage"] = 3; }, "/document/currentPage",
       "outside 0..2"},
      {"another format", [&](json& f) { f["format"] = "drawing"; }, "/format", "not a document file"},
      {"a later version", [&](json& f) { f["version"] = lm::host::docfile::kFormatVersion + 1; }, "/version",
       "reads versions 1 to"},
  };
  // The first layer's objects without their names are made of ordinary
  // members only, which are read without a JSON value of the object: a
  // problem among them is named as the same problem of a named object.
  json unnamed = withPlugin;
  for (json& item : unnamed["pages"][0]["layers"][0]["objects"]) item.erase("name");
  for (const json* file : {&withPlugin, &unnamed}) {
    for (const Corruption& corruption : cases) {
      SCOPED_TRACE(corruption.name);
      SCOPED_TRACE(file == &unnamed ? "unnamed" : "named");
      json damaged = *file;
      corruption.change(damaged);
      const lm::DocumentRef current = docs().currentRef();
      const std::vector<lm::DocumentRef> order = docs().documentOrder();
      try {
        lm::host::LoadDocumentText(host(), damaged.dump());
        ADD_FAILURE() << "loaded";
      } catch (const DocumentFileError& e) {
        EXPECT_EQ(e.where(), corruption.where) << e.what();
        EXPECT_NE(e.problem().find(corruption.problem), std::string::npos) << e.what();
      }
      EXPECT_EQ(docs().currentRef(), current);
      EXPECT_EQ(docs().documentOrder(), order);
    }
  }
  EXPECT_THROW(lm::host::LoadDocumentText(host(), "{\"format\": "), DocumentFileError);
}

TEST_F(DocumentFileTest, SavingReplacesTheFileOnlyWhenComplete) {
  lm::testing::TempFolder folder;
  const std::filesystem::path path = folder.path() / "drawing.json";
  lm::host::LoadDocumentFile(host(), kSample);
  lm::host::SaveDocumentFile(host(), docs().currentRef(), path);
  const std::string before = lm::testing::ReadText(path);
  EXPECT_EQ(before, lm::host::SaveDocumentText(host(), docs().currentRef()));

  // A document this host cannot write whole: a plug-in object whose owner is not loaded.
  docs()
      .FindObject(Placed(lm::kObjectPlugin, {DocumentFileF(1), DocumentFileF(1), DocumentFileF(2), DocumentFileF(2)}))
      ->owner = lm::FourCC("ZZZZ");
  try {
    lm::host::SaveDocumentFile(host(), docs().currentRef(), path);
    ADD_FAILURE() << "saved";
  } catch (const DocumentFileError& e) {
    EXPECT_EQ(e.where(), "/pages/0/layers/0/objects/7/owner");
    EXPECT_EQ(e.problem(), "no loaded module owns 'ZZZZ', so its object cannot be written");
  }
  EXPECT_EQ(lm::testing::ReadText(path), before);

  // Into a folder that is not there: the error names the file.
  EXPECT_THROW(lm::host::SaveDocumentFile(host(), docs().currentRef(), folder.path() / "absent" / "x.json"),
               DocumentFileError);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename());
  }
  EXPECT_EQ(names, std::vector<std::string>{"drawing.json"});
}

TEST(DocumentFileBase64, DecodesOnlyWhatItEncodes) {
  using lm::host::docfile::DecodeBase64;
  using lm::host::docfile::EncodeBase64;
  for (size_t size = 0; size < 7; ++size) {
    std::vector<std::byte> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = std::byte(0xF0 + i);
    EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes);
  }
  for (const char* bad : {"A", "AB=", "A===", "AB=C", "AAA=AAAA", "AB==", "ab c"}) {
    EXPECT_FALSE(DecodeBase64(bad).has_value()) << bad;
  }
}

// Long enough for the wide encoder, at every length around its step.
TEST(DocumentFileBase64, LongBytesComeBackAtEveryLength) {
  using lm::host::docfile::DecodeBase64;
  using lm::host::docfile::EncodeBase64;
  const std::string line = "Many hands make light work.";
  const std::string three = line + line + line;
  EXPECT_EQ(
      EncodeBase64(three.data(), three.size()),
      "TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsuTWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsuTWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu");
  // Every byte value, giving every character.
  std::vector<std::byte> bytes(3 * 256 + 100);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::byte(i * 7 + i / 256);
  for (size_t size = 0; size <= 100; ++size) {
    const std::vector<std::byte> part(bytes.begin(), bytes.begin() + ptrdiff_t(size));
    EXPECT_EQ(DecodeBase64(EncodeBase64(part)), part) << size;
  }
  const std::string text = EncodeBase64(bytes);
  EXPECT_EQ(DecodeBase64(text), bytes);
  for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")) {
    EXPECT_NE(text.find(c), std::string::npos) << c;
  }
}

TEST(DocumentFileBase64, PiecesGiveTheTextOfTheWhole) {
  using lm::host::docfile::Base64Writer;
  // Long enough to fill the writer's buffer more than once.
  std::vector<uint8_t> bytes(20000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + i / 256);
  for (size_t size : {size_t(0), size_t(1), size_t(2), size_t(3), size_t(7), size_t(6145), bytes.size()}) {
    for (size_t piece : {size_t(1), size_t(2), size_t(4), size_t(6144), size_t(20000)}) {
      std::string text;
      const lm::host::docfile::TextSink sink = [&text](const char* p, size_t n) { text.append(p, n); };
      Base64Writer writer(sink);
      for (size_t at = 0; at < size; at += piece) writer.Put(bytes.data() + at, std::min(piece, size - at));
      writer.Finish();
      EXPECT_EQ(text, lm::host::docfile::EncodeBase64(bytes.data(), size)) << size << " in pieces of " << piece;
    }
  }
}

// A document knows the file it was opened from; a new one has none.
TEST_F(DocumentFileTest, ADocumentNamesTheFileItWasOpenedFrom) {
  lm::DocumentService& documents = *host().services().document;
  char path[4096] = "x";
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  EXPECT_EQ(documents.GetDocumentPathText(path, sizeof path), -1);
  EXPECT_STREQ(path, "");

  lm::testing::TempFolder folder;
  std::filesystem::copy_file(kSample, folder / "plan.json");
  // A relative name is kept as the absolute path it named.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  lm::host::LoadDocumentFile(host(), "plan.json");
  std::filesystem::current_path(previous);
  ASSERT_EQ(documents.GetDocumentPathText(path, sizeof path), 0);
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::canonical(folder / "plan.json"));
  char small[8] = "x";
  EXPECT_EQ(documents.GetDocumentPathText(small, sizeof small), -37);
  EXPECT_STREQ(small, "");
}

}  // namespace

// The read notices heard: the code, the document named and how many
// objects that document held at the time.
struct ReadNotice {
  uint32_t code;
  lm::DocumentRef document;
  size_t objects;
};
std::vector<ReadNotice> gReadNotices;
lm::host::Documents* gReadDocs = nullptr;
int32_t HearRead(lm::ProcRecord*, int32_t, uint32_t code, void* data) {
  if (code != lm::TM_OBJECT_READ_BEGIN && code != lm::TM_OBJECT_READ_END) return 0;
  const lm::DocumentRef document = *static_cast<const lm::DocumentRef*>(data);
  size_t objects = 0;
  if (const lm::host::Document* read = gReadDocs->FindDocument(document)) {
    for (lm::PageRef page : read->pages) {
      for (lm::LayerRef layer : gReadDocs->FindPage(page)->layers)
        objects += gReadDocs->FindLayer(layer)->objects.size();
    }
  }
  gReadNotices.push_back({code, document, objects});
  return 1;
}

TEST_F(DocumentFileTest, AReadIsBracketedByItsBeginAndEndNoticesAlsoWhenItFails) {
  gReadNotices.clear();
  gReadDocs = &docs();
  lm::Listener* listener = procs().NewListenerWithHandler(&HearRead, 0);
  procs().ListenForMessage(lm::TM_OBJECT_READ_BEGIN, listener);
  procs().ListenForMessage(lm::TM_OBJECT_READ_END, listener);
  const lm::DocumentRef loaded = lm::host::LoadDocumentFile(host(), kSample);
  size_t placed = 0;
  for (lm::PageRef page : docs().current()->pages) {
    for (lm::LayerRef layer : docs().FindPage(page)->layers) placed += docs().FindLayer(layer)->objects.size();
  }
  ASSERT_EQ(gReadNotices.size(), 2u);
  EXPECT_EQ(gReadNotices[0].code, lm::TM_OBJECT_READ_BEGIN);
  EXPECT_EQ(gReadNotices[0].objects, 0u) << "begin comes before the first object";
  EXPECT_EQ(gReadNotices[1].code, lm::TM_OBJECT_READ_END);
  EXPECT_EQ(gReadNotices[1].objects, placed) << "end comes once every object is placed";
  EXPECT_EQ(gReadNotices[0].document, loaded);
  EXPECT_EQ(gReadNotices[1].document, loaded);

  gReadNotices.clear();
  json damaged = json::parse(lm::testing::ReadText(kSample));
  // Refused by the text codec while its objects are made.
  damaged["pages"][2]["layers"][0]["objects"][0]["content"] = json::array();
  EXPECT_THROW(lm::host::LoadDocumentText(host(), damaged.dump()), lm::host::DocumentFileError);
  ASSERT_EQ(gReadNotices.size(), 2u);
  EXPECT_EQ(gReadNotices[1].code, lm::TM_OBJECT_READ_END) << "an owner frees what it kept also after a failure";
  procs().StopListeningForMessage(lm::TM_OBJECT_READ_BEGIN, listener);
  procs().StopListeningForMessage(lm::TM_OBJECT_READ_END, listener);
  procs().DisposeProcRecord(listener);
}
