// Framed text in the document file: shape blocks (bands and links), the
// lines' kept extra spacing, the frames' outlines and the links between
// frames go out and come back; a damaged one is refused where it is damaged,
// loading nothing, and a link to what is not another frame is dropped.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"
#include "host/text_layout.h"
#include "host_testing/module_host.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/text_tool_messages.h"

namespace {

using lm::ObjectRef;
using lm::host::DocumentFileError;
using nlohmann::json;

constexpr lm::Fixed TextDocumentFileF(double v) { return lm::Fixed(v * 65536); }

class TextDocumentFileTest : public ::testing::Test {
 protected:
  TextDocumentFileTest() {
    modules.Start({"shellprobe"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::host::Documents& docs() { return host().documents(); }

  ObjectRef PlacedText(const std::string& chars, lm::FixedRect frame) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
    procs().SetObjectBounds(&frame, object);
    EXPECT_EQ(host().services().page->PlaceObjectAt(nullptr, object), 0);
    EXPECT_EQ(procs().SetEditObject(object), 0);
    procs().InsertText(chars.data(), int32_t(chars.size()), &host().globals().hostContext->activeText);
    procs().EndTextEdit();
    return object;
  }
  // A wrap block of `bands` with room for link data, naming the neighbours.
  void Shape(ObjectRef object, std::vector<lm::WrapBand> bands, ObjectRef previous, ObjectRef next) {
    lm::host::DrawingObject* o = docs().FindObject(object);
    lm::TextShapeHeader header{};
    header.kind = bands.empty() ? lm::kShapeLinked : lm::kShapeWrap | lm::kShapeLinked;
    header.owner = lm::kTextFlowTool;
    header.bandHeight = 12;
    header.firstRow = TextDocumentFileF(12);
    header.endRow = bands.empty() ? lm::kLinkOnlyEndRow : TextDocumentFileF(12 + 12 * double(bands.size()));
    header.bandCount = int16_t(bands.size());
    std::vector<std::byte> block(bands.empty() ? lm::kLinkOnlyShapeBlockSize : 24 + 8 * bands.size() + 36);
    std::memcpy(block.data(), &header, sizeof header);
    if (!bands.empty()) std::memcpy(block.data() + 24, bands.data(), 8 * bands.size());
    const lm::TextLinkData link{200, 0, previous, next, 1, 0, 0, 0, object};
    std::memcpy(block.data() + lm::host::LinkDataOffset(header, block.size()), &link, sizeof link);
    o->editExtras().text.shapeBlock = block;
    o->editExtras().text.data.flags |= lm::kTextLinked;
  }
  // The document's text objects in file order.
  std::vector<ObjectRef> Texts() {
    std::vector<ObjectRef> out;
    for (ObjectRef ref : docs().FindLayer(docs().current()->currentLayer)->objects) {
      if (docs().FindObject(ref)->kind() == lm::kObjectText) out.push_back(ref);
    }
    return out;
  }

  lm::testing::ModuleHost modules;
};

TEST_F(TextDocumentFileTest, ShapesSpacingAndLinksComeBack) {
  const ObjectRef first =
      PlacedText("alpha beta gamma delta epsilon zeta",
                 {TextDocumentFileF(10), TextDocumentFileF(10), TextDocumentFileF(60), TextDocumentFileF(110)});
  const ObjectRef second =
      PlacedText("", {TextDocumentFileF(80), TextDocumentFileF(10), TextDocumentFileF(200), TextDocumentFileF(110)});
  const ObjectRef loose = PlacedText(
      "eta theta", {TextDocumentFileF(220), TextDocumentFileF(10), TextDocumentFileF(260), TextDocumentFileF(110)});
  Shape(first, {{TextDocumentFileF(0), TextDocumentFileF(68)}, {TextDocumentFileF(10), TextDocumentFileF(58)}}, 0,
        second);
  Shape(second, {}, first, 0);
  docs().FindObject(loose)->editExtras().text.lineSpacing = {TextDocumentFileF(0), TextDocumentFileF(4.5)};
  lm::TextFrameInfo oval{};
  oval.shape = lm::kFrameOval, oval.insetLeft = TextDocumentFileF(6), oval.insetBottom = TextDocumentFileF(2.5);
  ASSERT_EQ(procs().SetTextFrameInfo(loose, &oval), 0);
  const std::vector<std::byte> firstBlock = docs().FindObject(first)->extras().text.shapeBlock;

  const std::string saved = lm::host::SaveDocumentText(host(), docs().currentRef());
  const json file = json::parse(saved);
  const json& objects = file["pages"][0]["layers"][0]["objects"];
  ASSERT_EQ(objects.size(), 3u);
  const json& shape = objects[0]["content"]["shape"];
  EXPECT_EQ(shape["owner"], "TexU");
  EXPECT_EQ(shape["bands"][1], (json{{"left", 10.0}, {"width", 58.0}}));
  EXPECT_EQ(shape["link"]["next"], objects[1]["id"]) << shape.dump();
  EXPECT_FALSE(shape["link"].contains("previous"));
  EXPECT_EQ(objects[1]["content"]["shape"]["link"]["previous"], objects[0]["id"]);
  EXPECT_EQ(objects[2]["content"]["lineSpacing"], (json{0.0, 4.5}));
  EXPECT_EQ(objects[2]["content"]["frameShape"], (json{{"shape", 3}, {"insets", {0.0, 6.0, 2.5, 0.0}}}));
  EXPECT_FALSE(objects[0]["content"].contains("frameShape")) << "a plain rectangle says nothing";

  lm::host::LoadDocumentText(host(), saved);
  const std::vector<ObjectRef> texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  lm::TextObjectInfo info{};
  ASSERT_EQ(procs().GetTextObjectInfo(texts[1], &info), 0);
  const lm::TextLinkData* link = procs().GetTextLinkData(const_cast<void*>(info.shapeBlock));
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->previous, texts[0]);
  EXPECT_EQ(link->next, 0);
  EXPECT_EQ(link->self, texts[1]);
  lm::TextLinkData data{};
  ASSERT_EQ(procs().GetTextObjectLinkData(texts[0], &data), 0);
  EXPECT_EQ(data.next, texts[1]);
  // The band table and header come back byte for byte.
  const std::vector<std::byte>& block = docs().FindObject(texts[0])->extras().text.shapeBlock;
  ASSERT_EQ(block.size(), firstBlock.size());
  EXPECT_EQ(0, std::memcmp(block.data(), firstBlock.data(), block.size() - 36));
  EXPECT_EQ(docs().FindObject(texts[2])->extras().text.lineSpacing,
            (std::vector<lm::Fixed>{TextDocumentFileF(0), TextDocumentFileF(4.5)}));
  lm::TextFrameInfo read{};
  ASSERT_EQ(procs().GetTextFrameInfo(texts[2], &read), 0);
  EXPECT_EQ(0, std::memcmp(&read, &oval, sizeof read));
  EXPECT_EQ(lm::host::SaveDocumentText(host(), docs().currentRef()), saved);
}

TEST_F(TextDocumentFileTest, DamagedFramesAreRefusedWhereTheyAreDamaged) {
  const ObjectRef first = PlacedText(
      "alpha beta", {TextDocumentFileF(10), TextDocumentFileF(10), TextDocumentFileF(60), TextDocumentFileF(110)});
  const ObjectRef second = PlacedText(
      "gamma", {TextDocumentFileF(80), TextDocumentFileF(10), TextDocumentFileF(200), TextDocumentFileF(110)});
  PlacedText("delta", {TextDocumentFileF(220), TextDocumentFileF(10), TextDocumentFileF(260), TextDocumentFileF(110)});
  const ObjectRef box = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, box), 0);
  const lm::FixedRect boxFrame{TextDocumentFileF(300), TextDocumentFileF(10), TextDocumentFileF(320),
                               TextDocumentFileF(110)};
  procs().SetObjectBounds(&boxFrame, box);
  ASSERT_EQ(host().services().page->PlaceObjectAt(nullptr, box), 0);
  Shape(first, {{TextDocumentFileF(0), TextDocumentFileF(68)}}, 0, second);
  Shape(second, {}, first, 0);
  const json good = json::parse(lm::host::SaveDocumentText(host(), docs().currentRef()));
  const std::string at = "/pages/0/layers/0/objects/";
  struct Case {
    const char* name;
    std::function<void(json&)> damage;
    std::string where, problem;
  };
  const Case cases[] = {
      {"a cycle", [](json& o) { o[1]["content"]["shape"]["link"]["next"] = o[0]["id"]; },
       at + "0/content/shape/link/next", "cycle"},
      {"a missing object", [](json& o) { o[0]["content"]["shape"]["link"]["next"] = 99; },
       at + "0/content/shape/link/next", "no object has id 99"},
      {"more bands than the block holds", [](json& o) { o[0]["content"]["shape"]["size"] = 30; },
       at + "0/content/shape/bands", "do not fit"},
      {"a line table longer than the text", [](json& o) { o[2]["content"]["lineSpacing"] = json{1, 2, 3, 4, 5, 6}; },
       at + "2/content/lineSpacing", "6 lines for a text of 5 characters"},
      {"a linked kind without its link", [](json& o) { o[1]["content"]["shape"].erase("link"); },
       at + "1/content/shape/link", "missing"},
      {"an unknown frame shape",
       [](json& o) {
         o[2]["content"]["frameShape"] = {{"shape", 7}};
       },
       at + "2/content/frameShape/shape", "not a frame shape"},
      {"a negative inset",
       [](json& o) {
         o[2]["content"]["frameShape"] = {{"shape", 1}, {"insets", {0, -1, 0, 0}}};
       },
       at + "2/content/frameShape/insets/1", "from 0"},
  };
  // A link to the frame itself or to an object that is not text is dropped,
  // not followed.
  json odd = good;
  json& objects = odd["pages"][0]["layers"][0]["objects"];
  objects[1]["content"]["shape"]["link"]["previous"] = objects[1]["id"];
  objects[3]["id"] = 40;  // the box
  objects[0]["content"]["shape"]["link"]["next"] = 40;
  lm::host::LoadDocumentText(host(), odd.dump());
  const std::vector<ObjectRef> texts = Texts();
  ASSERT_EQ(texts.size(), 3u);
  for (ObjectRef frame : {texts[0], texts[1]}) {
    lm::TextLinkData link{};
    ASSERT_EQ(procs().GetTextObjectLinkData(frame, &link), 0);
    EXPECT_EQ(link.previous, 0);
    EXPECT_EQ(link.next, 0);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json damaged = good;
    c.damage(damaged["pages"][0]["layers"][0]["objects"]);
    const std::vector<lm::DocumentRef> order = docs().documentOrder();
    try {
      lm::host::LoadDocumentText(host(), damaged.dump());
      ADD_FAILURE() << "loaded";
    } catch (const DocumentFileError& e) {
      EXPECT_EQ(e.where(), c.where) << e.what();
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
    EXPECT_EQ(docs().documentOrder(), order) << "nothing is left loaded";
  }
}

}  // namespace
