// The font programs a document brought go out with its file and draw its
// text again when it is opened: each face once, only those its text names;
// a face that cannot be drawn leaves its text to its stand-in, and a damaged
// face section is refused where it is damaged.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "platform/fonts.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace {

using lm::ObjectRef;
using lm::host::DocumentFileError;
using nlohmann::json;

class DocumentFacesFileTest : public ::testing::Test {
 protected:
  DocumentFacesFileTest() {
    modules.Start({"shellprobe"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::host::Documents& docs() { return host().documents(); }

  // A document face of its own family: Nimbus Sans's program, its 'A'
  // drawn with the glyph of 'B' at half an em.
  platform::DocumentFace Face(const std::string& family) {
    const std::optional<platform::FaceLocation> sans = platform::LocateFace("Nimbus Sans", false, false);
    EXPECT_TRUE(sans);
    platform::DocumentFace face;
    face.family = family;
    face.standIn = "Nimbus Roman";
    face.italic = true;
    face.program = lm::testing::ReadBytes(sans->path);
    const uint32_t b = platform::FontFace::Open(*sans)->GlyphIndex('B');
    face.glyphs = {{'A', b}, {'Z', b + 1}};
    face.advances = {{b, 0.5}, {b + 1, 0.6180339887498949}};
    return face;
  }

  // A text object whose run is in `font`.
  ObjectRef TextIn(const std::string& font) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
    const lm::FixedRect frame{0, 0, 100 << 16, 100 << 16};
    procs().SetObjectBounds(&frame, object);
    EXPECT_EQ(host().services().page->PlaceObjectAt(nullptr, object), 0);
    EXPECT_EQ(procs().SetEditObject(object), 0);
    procs().InsertText("AZ", 2, &host().globals().hostContext->activeText);
    procs().EndTextEdit();
    const int16_t number =
        platform::DocumentFaceOf(font) ? host().fonts().Add(font) : host().fonts().FindByName(font)->number;
    for (lm::TextStyle& style : docs().FindObject(object)->editExtras().text.styles) style.font = number;
    return object;
  }

  json Saved() {
    const std::filesystem::path file = folder / "saved.json";
    lm::host::SaveDocumentFile(host(), docs().currentRef(), file);
    return json::parse(lm::testing::ReadText(file));
  }
  void Load(const json& file) {
    const std::filesystem::path path = folder / "load.json";
    ASSERT_TRUE(lm::testing::WriteFile(path, file.dump()));
    lm::host::LoadDocumentFile(host(), path);
  }
  // The font names of the runs of the document's text objects.
  std::vector<std::string> RunFonts() {
    std::vector<std::string> out;
    for (ObjectRef ref : docs().FindLayer(docs().current()->currentLayer)->objects) {
      const lm::host::TextContent& text = docs().FindObject(ref)->extras().text;
      for (const lm::TextRun& run : text.runs)
        out.push_back(host().fonts().Find(text.styles[size_t(run.style)].font)->name);
    }
    return out;
  }

  lm::testing::ModuleHost modules;
  const lm::testing::TempFolder folder;
};

// Two texts in the face and one in an installed font: the face is kept once,
// with all it holds, and the runs name it. Opened where no face has its
// family, the file registers it and its runs draw with it; saved again, the
// face comes out as it went in.
TEST_F(DocumentFacesFileTest, AFaceTheTextUsesIsKeptOnceAndDrawsAgain) {
  const platform::DocumentFace face = Face("Nimbus Roman Kept Face");
  ASSERT_TRUE(platform::AddDocumentFace(face));
  TextIn(face.family);
  TextIn(face.family);
  TextIn("DejaVu Sans");
  json file = Saved();
  ASSERT_TRUE(file.contains("faces"));
  ASSERT_EQ(file["faces"].size(), 1u);
  const json& kept = file["faces"][0];
  EXPECT_EQ(kept["family"], face.family);
  EXPECT_EQ(kept["standIn"], "Nimbus Roman");
  EXPECT_EQ(kept["bold"], false);
  EXPECT_EQ(kept["italic"], true);
  EXPECT_EQ(kept["glyphs"], json(face.glyphs));
  EXPECT_EQ(kept["advances"], json(face.advances));
  EXPECT_EQ(RunFonts(), (std::vector<std::string>{face.family, face.family, "DejaVu Sans"}));

  // Under a family no face of the run has yet.
  const std::string other = "Nimbus Roman Reopened Face";
  std::string text = file.dump();
  for (size_t at = 0; (at = text.find(face.family, at)) != std::string::npos;)
    text.replace(at, face.family.size(), other);
  file = json::parse(text);
  Load(file);
  ASSERT_TRUE(platform::DocumentFaceOf(other));
  EXPECT_EQ(RunFonts(), (std::vector<std::string>{other, other, "DejaVu Sans"}));
  const lm::host::FontEntry* entry = host().fonts().FindByName(other);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(host().fonts().Face(entry->number, 0)->path, platform::DocumentFaceOf(other)->path);
  EXPECT_EQ(Saved()["faces"], file["faces"]);

  // Opened again in the same run, the same face is the one registered.
  Load(file);
  EXPECT_EQ(RunFonts(), (std::vector<std::string>{other, other, "DejaVu Sans"}));
}

// A picture's body carries the faces its text names, and brings them into a
// run where no face has their family yet.
TEST_F(DocumentFacesFileTest, APictureBodyCarriesItsFaces) {
  const platform::DocumentFace face = Face("Nimbus Roman Carried Face");
  ASSERT_TRUE(platform::AddDocumentFace(face));
  const std::string body = lm::host::FlattenObjectText(host(), TextIn(face.family));
  json flat = json::parse(body);
  ASSERT_TRUE(flat.contains("faces"));
  ASSERT_EQ(flat["faces"].size(), 1u);
  EXPECT_EQ(flat["faces"][0]["family"], face.family);
  const std::string other = "Nimbus Roman Carried Again";
  std::string text = flat.dump();
  for (size_t at = 0; (at = text.find(face.family, at)) != std::string::npos;)
    text.replace(at, face.family.size(), other);
  const ObjectRef made = lm::host::UnflattenObjectText(host(), text);
  ASSERT_NE(made, lm::kNoObject);
  ASSERT_TRUE(platform::DocumentFaceOf(other));
  const lm::host::TextContent& content = docs().FindObject(made)->extras().text;
  EXPECT_EQ(host().fonts().Find(content.styles[size_t(content.runs[0].style)].font)->name, other);
}

// Text in no document face leaves the file without the section.
TEST_F(DocumentFacesFileTest, ADocumentWithoutFacesKeepsNone) {
  ASSERT_TRUE(platform::AddDocumentFace(Face("Nimbus Roman Unused Face")));
  TextIn("DejaVu Sans");
  EXPECT_FALSE(Saved().contains("faces"));
}

// A face FreeType cannot read, or whose family another program holds, is
// drawn in its stand-in: the document opens, says so, and saves the runs
// in the stand-in.
TEST_F(DocumentFacesFileTest, AFaceThatCannotBeDrawnFallsBackToItsStandIn) {
  const platform::DocumentFace face = Face("Nimbus Roman Held Face");
  ASSERT_TRUE(platform::AddDocumentFace(face));
  TextIn(face.family);
  const json saved = Saved();
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    const char* said;
  } cases[] = {
      {"another program", [](json& f) { f["faces"][0]["glyphs"][0][1] = 3; }, "has the family of another face"},
      {"unreadable", [](json& f) { f["faces"][0]["program"] = "AAECAwQF"; }, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json file = saved;
    if (std::string(c.name) == "unreadable") {
      // A family of its own, so that only the program is at fault.
      std::string text = file.dump();
      const std::string other = "Nimbus Roman Damaged Face";
      for (size_t at = 0; (at = text.find(face.family, at)) != std::string::npos;)
        text.replace(at, face.family.size(), other);
      file = json::parse(text);
    }
    c.change(file);
    ::testing::internal::CaptureStderr();
    Load(file);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("\"Nimbus Roman\""), std::string::npos) << said;
    EXPECT_EQ(RunFonts(), (std::vector<std::string>{"Nimbus Roman"}));
    EXPECT_FALSE(Saved().contains("faces"));
  }
}

// A damaged face section is refused where it is damaged.
TEST_F(DocumentFacesFileTest, ADamagedFaceSectionIsRefusedWhereItIsDamaged) {
  ASSERT_TRUE(platform::AddDocumentFace(Face("Nimbus Roman Checked Face")));
  TextIn("Nimbus Roman Checked Face");
  const json saved = Saved();
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    const char* where;
  } cases[] = {
      {"not a list", [](json& f) { f["faces"] = json::object(); }, "/faces"},
      {"no family", [](json& f) { f["faces"][0].erase("family"); }, "/faces/0/family"},
      {"unknown member", [](json& f) { f["faces"][0]["weight"] = 700; }, "/faces/0/weight"},
      {"program not base64", [](json& f) { f["faces"][0]["program"] = "not base64!"; }, "/faces/0/program"},
      {"bold not a flag", [](json& f) { f["faces"][0]["bold"] = 1; }, "/faces/0/bold"},
      {"glyph not a pair", [](json& f) { f["faces"][0]["glyphs"][1] = json::array({90}); }, "/faces/0/glyphs/1"},
      {"glyphs out of order", [](json& f) { f["faces"][0]["glyphs"][1][0] = 10; }, "/faces/0/glyphs/1"},
      {"negative width", [](json& f) { f["faces"][0]["advances"][0][1] = -1; }, "/faces/0/advances/0/1"},
      {"a family twice", [](json& f) { f["faces"].push_back(f["faces"][0]); }, "/faces/1/family"},
      {"before the version", [](json& f) { f["version"] = 15; }, "/faces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json file = saved;
    c.change(file);
    try {
      Load(file);
      ADD_FAILURE() << "read";
    } catch (const DocumentFileError& e) {
      EXPECT_EQ(e.where(), c.where) << e.what();
    }
  }
}

}  // namespace
