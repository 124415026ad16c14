// The document's object styles: made, edited, deleted and applied as undo
// steps of the objects and the list together, and kept by the document file
// with their inks and strokes; a damaged list is dropped, the rest opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "host/broker.h"
#include "host/document_file.h"
#include "host/document_file_format.h"
#include "host/documents.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/services/object_style_suite.h"

namespace {

using lm::ObjectRef;
using lm::ObjectStyleRecord;
using nlohmann::json;

// A page with a red-filled rectangle, an oval, and a group of two
// rectangles; inks Red, Blue; a 1-point and a 6-point stroke.
json Fixture() {
  auto box = [](int top, int left, int kind = 4) {
    json rect = {top, left, top + 20, left + 30};
    return json{{"kind", kind}, {"bounds", rect}, {"frame", rect}, {"fill", 0}, {"stroke", 0}};
  };
  json group = {{"kind", 99},
                {"bounds", {100, 10, 160, 60}},
                {"frame", {100, 10, 160, 60}},
                {"members", {box(100, 10), box(140, 30)}}};
  auto ink = [](const char* name, int r, int b) {
    return json{{"type", "solid"},
                {"name", name},
                {"color", {{"model", "rgb "}, {"components", {r, 0, b, 0}}, {"tint", 65535}}}};
  };
  auto stroke = [](double width) {
    return json{{"type", 1}, {"width", width}, {"cap", "butt"}, {"join", "miter"}, {"miterLimit", 4.0}, {"dash", 0}};
  };
  json layer = {{"name", "Layer 1"},      {"visible", true},
                {"printable", true},      {"locked", false},
                {"grayed", false},        {"hasColor", false},
                {"whiteFill", false},     {"protected", false},
                {"restricted", false},    {"special", false},
                {"shared", false},        {"notEditable", false},
                {"notExportable", false}, {"objects", {box(10, 10), box(50, 10, 6), group}}};
  return {
      {"format", "lumaro-document"},
      {"version", lm::host::docfile::kFormatVersion},
      {"document",
       {{"kind", "illustration"},
        {"layout", "sheets"},
        {"units", "points"},
        {"pageSize", {200, 200}},
        {"facingPages", 0},
        {"margins", {0, 0, 0, 0}},
        {"animation", 0},
        {"color", {{"model", "rgb "}, {"components", {65535, 65535, 65535, 0}}, {"tint", 65535}}}}},
      {"inks", {ink("Red", 65535, 0), ink("Blue", 0, 65535)}},
      {"strokes", {stroke(1.0), stroke(6.0)}},
      {"pages",
       {{{"name", ""}, {"master", 0}, {"type", 0}, {"value", 0}, {"rect", {0, 0, 200, 200}}, {"layers", {layer}}}}}};
}

class ObjectStyleSuiteTest : public ::testing::Test {
 protected:
  ObjectStyleSuiteTest() {
    modules.Start({});
    Open(Fixture().dump());
    void* table = nullptr;
    EXPECT_EQ(host().broker().Acquire(lm::kObjectStyleSuiteName, lm::kObjectStyleSuiteVersion, &table), 0);
    styles = static_cast<lm::ObjectStyleSuite*>(table);
  }
  lm::host::Host& host() { return modules.host(); }
  lm::host::Documents& docs() { return host().documents(); }
  void Open(const std::string& text) {
    lm::host::LoadDocumentText(host(), text);
    const lm::host::Layer& layer = *docs().FindLayer(docs().FindPage(docs().current()->pages[0])->layers[0]);
    objects = layer.objects;
  }
  lm::host::DrawingObject& Object(size_t i) { return *docs().FindObject(objects[i]); }
  lm::host::DrawingObject& Member(size_t i) { return *docs().FindObject(Object(2).members[i]); }
  lm::InkRef InkNamed(const char* name) {
    for (const lm::host::Ink* ink : docs().InksOf(*docs().current()))
      if (ink->name == name) return ink->ref;
    return lm::kNoInk;
  }
  lm::StrokeRef StrokeOfWidth(lm::Fixed width) {
    const lm::StrokeRef own = Object(0).header.stroke;
    const lm::host::Stroke& base = *docs().FindStroke(own);
    if (base.plain()->width == width) return own;
    lm::StrokeRecord record = *base.plain();
    record.width = record.height = width;
    return docs().AddStroke(*docs().current(), record);
  }
  static ObjectStyleRecord Style(const char* name, uint32_t attributes, lm::InkRef fill = 0, lm::InkRef pen = 0,
                                 lm::StrokeRef stroke = 0) {
    ObjectStyleRecord style;
    std::memset(&style, 0, sizeof style);
    std::strncpy(style.name, name, sizeof style.name - 1);
    style.attributes = attributes;
    style.fillInk = uint32_t(fill);
    style.penInk = uint32_t(pen);
    style.stroke = uint32_t(stroke);
    return style;
  }
  int32_t New(const ObjectStyleRecord& record) { return styles->NewStyle(&record); }
  int32_t Modify(int32_t style, const ObjectStyleRecord& record) { return styles->ModifyStyle(style, &record); }
  int32_t Field(const lm::host::DrawingObject& object, uint32_t selector) {
    auto it = object.extras().fields.find(selector);
    return it == object.extras().fields.end() ? 0 : it->second;
  }
  lm::Fixed Width(const lm::host::DrawingObject& object) {
    return docs().FindStroke(object.header.stroke)->plain()->width;
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  lm::ObjectStyleSuite* styles = nullptr;
  std::vector<ObjectRef> objects;
};

TEST_F(ObjectStyleSuiteTest, NamesAreCheckedByteForByteAndEveryRecordNeedsAnAttribute) {
  const lm::InkRef blue = InkNamed("Blue");
  ASSERT_EQ(New(Style("Heading box", lm::kStyleFillInk, blue)), 1);
  const struct {
    ObjectStyleRecord record;
    int32_t answer;
  } cases[] = {
      {Style("Heading box", lm::kStylePenInk), lm::kStyleNameTaken},
      {Style("heading box", lm::kStylePenInk), 2},
      {Style("", lm::kStylePenInk), -1},
      {Style("a name of thirty-two characters!", lm::kStylePenInk), -1},
      {Style("No bits", 0), lm::kStyleNoAttributes},
      {Style("Unknown bits", 0x20), lm::kStyleNoAttributes},
      {Style("Dead ink", lm::kStyleFillInk, 0x7FFF0000), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(styles->NewStyle(&c.record), c.answer) << c.record.name;
  EXPECT_EQ(styles->CountStyles(), 2);
  EXPECT_EQ(styles->NextStyle(0), 1);
  EXPECT_EQ(styles->NextStyle(1), 2);
  EXPECT_EQ(styles->NextStyle(2), 0);
  // A style may keep its own name when edited, not take another's.
  EXPECT_EQ(Modify(1, Style("Heading box", lm::kStylePenInk)), 0);
  EXPECT_EQ(Modify(2, Style("Heading box", lm::kStylePenInk)), lm::kStyleNameTaken);
}

TEST_F(ObjectStyleSuiteTest, ApplyEditAndDeleteAreEachOneUndoStepOfObjectsAndList) {
  const lm::InkRef blue = InkNamed("Blue");
  const lm::InkRef red = InkNamed("Red");
  const lm::StrokeRef thick = StrokeOfWidth(6 << 16);
  const int32_t style = New(Style("Heading box", lm::kStyleFillInk | lm::kStylePenSize, blue, 0, thick));
  docs().UnrefStroke(thick);  // the style holds it now
  ASSERT_EQ(style, 1);
  // The group is styled through its members; the oval is left as it was.
  ASSERT_EQ(docs().SelectOnly(objects[0]), 0);
  ASSERT_EQ(docs().Select(objects[2]), 0);
  const size_t before = host().undo().UndoStepCount();
  ASSERT_EQ(styles->ApplyStyle(style, lm::kSelectionObject), 0);
  EXPECT_EQ(host().undo().UndoStepCount(), before + 1);
  for (auto* object : {&Object(0), &Member(0), &Member(1)}) {
    EXPECT_EQ(object->header.fillInk, blue);
    EXPECT_EQ(Width(*object), 6 << 16);
    EXPECT_EQ(Field(*object, lm::kFieldStyleA), style);
    EXPECT_EQ(Field(*object, lm::kFieldStyleB), int32_t(lm::kStyleFillInk | lm::kStylePenSize));
  }
  EXPECT_EQ(Field(Object(2), lm::kFieldStyleA), 0);
  EXPECT_EQ(Object(1).header.fillInk, red);

  // Editing the pen size re-styles every carrier in one step, and undo
  // takes the style and the objects back together.
  const lm::StrokeRef thin = StrokeOfWidth(1 << 16);
  ASSERT_EQ(Modify(style, Style("Heading box", lm::kStyleFillInk | lm::kStylePenSize, blue, 0, thin)), 0);
  EXPECT_EQ(host().undo().UndoStepCount(), before + 2);
  for (auto* object : {&Object(0), &Member(0), &Member(1)}) EXPECT_EQ(Width(*object), 1 << 16);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  for (auto* object : {&Object(0), &Member(0), &Member(1)}) EXPECT_EQ(Width(*object), 6 << 16);
  ObjectStyleRecord kept;
  ASSERT_EQ(styles->GetStyle(style, &kept), 0);
  EXPECT_EQ(docs().FindStroke(lm::StrokeRef(kept.stroke))->plain()->width, 6 << 16);
  ASSERT_EQ(host().undo().RedoStep(), 0);
  EXPECT_EQ(Width(Member(1)), 1 << 16);

  // Deleting leaves the objects their attributes and no reference at all.
  ASSERT_EQ(styles->DeleteStyle(style), 0);
  EXPECT_EQ(styles->CountStyles(), 0);
  for (auto* object : {&Object(0), &Member(0), &Member(1)}) {
    EXPECT_EQ(object->header.fillInk, blue);
    EXPECT_EQ(object->extras().fields.count(lm::kFieldStyleA), 0u);
    EXPECT_EQ(object->extras().fields.count(lm::kFieldStyleB), 0u);
  }
  EXPECT_EQ(styles->ApplyStyle(style, objects[1]), -1) << "a deleted style is given to no object";
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(styles->CountStyles(), 1);
  EXPECT_EQ(Field(Member(0), lm::kFieldStyleA), style);
  // Undo of the apply: the objects' own fill and stroke, and no style.
  ASSERT_EQ(host().undo().UndoStep(), 0);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(Object(0).header.fillInk, red);
  EXPECT_EQ(Width(Object(0)), 1 << 16);
  EXPECT_EQ(Field(Object(0), lm::kFieldStyleA), 0);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(styles->CountStyles(), 0) << "undo of the new style";
}

TEST_F(ObjectStyleSuiteTest, TheFileKeepsStylesWithTheirInksAndStrokes) {
  const lm::InkRef blue = InkNamed("Blue");
  const lm::StrokeRef thick = StrokeOfWidth(6 << 16);
  ASSERT_EQ(New(Style("Gone", lm::kStyleDash, 0, 0, thick)), 1);
  ASSERT_EQ(New(Style("Heading box", lm::kStyleFillInk | lm::kStylePenSize, blue, 0, thick)), 2);
  docs().UnrefStroke(thick);
  ASSERT_EQ(styles->ApplyStyle(2, objects[1]), 0);
  ASSERT_EQ(styles->DeleteStyle(1), 0);
  const std::filesystem::path path = folder / "styles.json";
  lm::host::SaveDocumentFile(host(), docs().currentRef(), path);
  std::ifstream in(path);
  const json saved = json::parse(in);
  EXPECT_EQ(saved["version"], lm::host::docfile::kFormatVersion);
  ASSERT_TRUE(saved.contains("objectStyles"));

  Open(saved.dump());
  // References keep their places: the deleted style's place stays taken.
  EXPECT_EQ(styles->CountStyles(), 1);
  EXPECT_EQ(styles->NextStyle(0), 2);
  ObjectStyleRecord style;
  ASSERT_EQ(styles->GetStyle(2, &style), 0);
  EXPECT_STREQ(style.name, "Heading box");
  EXPECT_EQ(style.fillInk, uint32_t(InkNamed("Blue")));
  ASSERT_NE(docs().FindStroke(lm::StrokeRef(style.stroke)), nullptr);
  EXPECT_EQ(docs().FindStroke(lm::StrokeRef(style.stroke))->plain()->width, 6 << 16);
  EXPECT_EQ(Field(Object(1), lm::kFieldStyleA), 2);
  ASSERT_EQ(styles->GetStyle(1, &style), 0);
  EXPECT_NE(style.deleted, 0);
}

TEST_F(ObjectStyleSuiteTest, ADamagedListIsDroppedAndTheDocumentOpens) {
  // Blocks of one style "A": count, length, name, then pen ink, fill ink,
  // stroke, attributes and the deleted flag.
  auto words = [](std::initializer_list<uint32_t> values) {
    std::string out;
    for (uint32_t v : values)
      for (int i = 0; i < 4; ++i) out.push_back(char(v >> (8 * i)));
    return out;
  };
  auto base64 = [](const std::string& bytes) {
    return json(lm::host::docfile::EncodeBase64(bytes.data(), bytes.size()));
  };
  const std::string name = std::string(
      "\x01"
      "A",
      2);
  const struct {
    const char* name;
    json section;
  } cases[] = {
      {"count past the block", base64(words({3}) + name + words({0, 1, 0, 2, 0}))},
      {"a name without its length", base64(words({1}))},
      {"unknown attribute bits", base64(words({1}) + name + words({0, 0, 0, 0x40, 0}))},
      {"an ink outside the file's table", base64(words({1}) + name + words({0, 9, 0, 2, 0}))},
      {"not base64", json("***")},
      {"not a text", json::array({1, 2})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json file = Fixture();
    file["objectStyles"] = c.section;
    // An object that names the style keeps what it has.
    file["pages"][0]["layers"][0]["objects"][0]["fields"] = {{std::to_string(lm::kFieldStyleA), 1}};
    ::testing::internal::CaptureStderr();
    ASSERT_NO_THROW(Open(file.dump()));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(styles->CountStyles(), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("object styles were dropped"), std::string::npos) << log;
    EXPECT_EQ(Object(0).header.fillInk, InkNamed("Red"));
    EXPECT_EQ(Field(Object(0), lm::kFieldStyleA), 1);
    ObjectStyleRecord none;
    EXPECT_EQ(styles->GetStyle(1, &none), -1);
  }
  // A new style takes place 1; the object that named the dropped one is no
  // carrier of it.
  ASSERT_EQ(New(Style("New", lm::kStyleFillInk, InkNamed("Blue"))), 1);
  EXPECT_EQ(Field(Object(0), lm::kFieldStyleA), 0);
  EXPECT_EQ(Object(0).header.fillInk, InkNamed("Red"));
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(Field(Object(0), lm::kFieldStyleA), 1);
  // The same list whole opens.
  json file = Fixture();
  file["objectStyles"] = base64(words({1}) + name + words({0, 2, 0, 2, 0}));
  Open(file.dump());
  EXPECT_EQ(styles->CountStyles(), 1);
}

// Files of version 5 and before have no styles and still open; a file of
// version 6 has them.
TEST_F(ObjectStyleSuiteTest, AnOlderFileOpensWithNoStyles) {
  json file = Fixture();
  file["version"] = 5;
  Open(file.dump());
  EXPECT_EQ(styles->CountStyles(), 0);
  EXPECT_EQ(styles->NextStyle(0), 0);
  // The version that brought them keeps them with the file's inks.
  std::ifstream in(std::filesystem::path(LUMARO_TEST_DIR) / "data" / "document-v7.json");
  Open(std::string(std::istreambuf_iterator<char>(in), {}));
  ObjectStyleRecord style;
  ASSERT_EQ(styles->GetStyle(1, &style), 0);
  EXPECT_STREQ(style.name, "Heading box");
  EXPECT_EQ(style.fillInk, uint32_t(InkNamed("Red")));
  EXPECT_EQ(Field(Object(0), lm::kFieldStyleA), 1);
}

}  // namespace
