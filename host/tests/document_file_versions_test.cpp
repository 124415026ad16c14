// Files users saved keep opening: every earlier version of the document
// file, and every earlier form a version was written in, has a file under
// data/ that opens and draws as the release that wrote it drew it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/document_file_format.h"
#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/host_globals.h"
#include "sdk/services/document_properties_suite.h"
#include "sdk/services/document_service.h"
#include "sdk/unit_records.h"

namespace {

using lm::host::DocumentFileError;
using nlohmann::json;

const std::filesystem::path kData = std::filesystem::path(LUMARO_TEST_DIR) / "data";

class DocumentFileVersionsTest : public ::testing::Test {
 protected:
  // Where the file of `version` is refused when it says it is of `asVersion`
  // ("read" when it is not).
  std::string RefusedAsVersion(int version, int asVersion) {
    json old = json::parse(lm::testing::ReadText(kData / ("document-v" + std::to_string(version) + ".json")));
    old["version"] = asVersion;
    const lm::testing::TempFolder folder;
    const std::filesystem::path wrong = folder / "older.json";
    EXPECT_TRUE(lm::testing::WriteFile(wrong, old.dump()));
    try {
      lm::host::LoadDocumentFile(host(), wrong);
    } catch (const DocumentFileError& e) {
      return e.where();
    }
    return "read";
  }
  lm::host::Host& host() { return modules.host(); }
  lm::host::Documents& docs() { return host().documents(); }
  const lm::host::Stroke& StrokeOf(size_t object) {
    const lm::host::Page& page = *docs().FindPage(docs().current()->pages[0]);
    const lm::host::Layer& layer = *docs().FindLayer(page.layers[0]);
    return *docs().FindStroke(docs().FindObject(layer.objects[object])->header.stroke);
  }
  // The page at 72 dpi: one pixel a point.
  std::unique_ptr<lm::host::RasterTarget> Drawn() {
    const lm::PageRef page = docs().current()->pages[0];
    auto raster = std::make_unique<lm::host::RasterTarget>(docs().FindPage(page)->rect, 72);
    host().drawing().SetRaster(raster.get());
    EXPECT_EQ(host().drawing().DrawPage(page, nullptr), 0);
    host().drawing().SetRaster(nullptr);
    return raster;
  }

  lm::testing::ModuleHost modules;
};

// Every version from the oldest this host reads has its file.
TEST_F(DocumentFileVersionsTest, AFileOfEveryEarlierVersionOpens) {
  for (int version = lm::host::docfile::kOldestFormatVersion; version <= lm::host::docfile::kFormatVersion; ++version) {
    const std::filesystem::path file = kData / ("document-v" + std::to_string(version) + ".json");
    SCOPED_TRACE(file);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_NO_THROW(lm::host::LoadDocumentFile(host(), file));
  }
}

// The onion-skin range came with version 8: it is read, written back and
// read again; an older file shows none, and a version 7 file holding one is
// refused rather than read as something it cannot have said.
TEST_F(DocumentFileVersionsTest, TheOnionSkinRangeIsKeptFromVersionEightOn) {
  const auto range = [&] {
    int32_t mode = -1;
    int16_t before = -1, after = -1;
    EXPECT_EQ(host().services().document->GetOnionSkinRange(&mode, &before, &after), 0);
    return std::vector<int32_t>{mode, before, after};
  };
  lm::host::LoadDocumentFile(host(), kData / "document-v7.json");
  EXPECT_EQ(range(), (std::vector<int32_t>{0, 0, 0}));
  lm::host::LoadDocumentFile(host(), kData / "document-v8.json");
  EXPECT_EQ(range(), (std::vector<int32_t>{1, 2, 3}));
  const lm::testing::TempFolder folder;
  const std::filesystem::path written = folder / "onion-skin.json";
  lm::host::SaveDocumentFile(host(), docs().currentRef(), written);
  lm::host::LoadDocumentFile(host(), written);
  EXPECT_EQ(range(), (std::vector<int32_t>{1, 2, 3}));
  json old = json::parse(lm::testing::ReadText(kData / "document-v7.json"));
  old["document"]["onionSkin"] = {1, 2, 3};
  const std::filesystem::path wrong = folder / "onion-skin-v7.json";
  ASSERT_TRUE(lm::testing::WriteFile(wrong, old.dump()));
  EXPECT_THROW(lm::host::LoadDocumentFile(host(), wrong), DocumentFileError);
}

// The page layout came with version 9: a tent card's is read, written back
// and read again; older files have full pages, and a version 8 file
// holding a layout is refused.
TEST_F(DocumentFileVersionsTest, ThePageLayoutIsKeptFromVersionNineOn) {
  lm::DocumentService& document = *host().services().document;
  lm::host::LoadDocumentFile(host(), kData / "document-v8.json");
  EXPECT_EQ(document.GetPageLayout(), 0);
  lm::host::LoadDocumentFile(host(), kData / "document-v9.json");
  EXPECT_EQ(document.GetPageLayout(), 1);
  const lm::testing::TempFolder folder;
  const std::filesystem::path written = folder / "tent-card.json";
  ASSERT_EQ(document.SetPageLayout(2), 0);
  EXPECT_EQ(document.SetPageLayout(4), -1);
  lm::host::SaveDocumentFile(host(), docs().currentRef(), written);
  lm::host::LoadDocumentFile(host(), written);
  EXPECT_EQ(document.GetPageLayout(), 2);
  json old = json::parse(lm::testing::ReadText(kData / "document-v8.json"));
  old["document"]["pageLayout"] = 1;
  const std::filesystem::path wrong = folder / "layout-v8.json";
  ASSERT_TRUE(lm::testing::WriteFile(wrong, old.dump()));
  EXPECT_THROW(lm::host::LoadDocumentFile(host(), wrong), DocumentFileError);
}

// The frame of new text boxes came with version 10: a file's is read, new
// text boxes take it, it is written back and read again; older files'
// new text boxes are unframed, and a version 9 file holding one is refused.
TEST_F(DocumentFileVersionsTest, TheFrameOfNewTextBoxesIsKeptFromVersionTenOn) {
  lm::HostProcs& procs = host().procs();
  const auto framedNewText = [&] {
    const lm::ObjectRef object = procs.NewObject();
    EXPECT_EQ(procs.MakeObjectOfKind(lm::kObjectText, object), 0);
    const lm::host::DrawingObject& made = *docs().FindObject(object);
    const lm::host::Stroke* stroke = docs().FindStroke(made.header.stroke);
    const lm::host::Ink* pen = docs().FindInk(made.header.penInk);
    std::vector<double> seen{stroke && stroke->plain() ? stroke->plain()->width / 65536.0 : 0.0};
    if (pen != nullptr && pen->data.size() >= sizeof(lm::ColorRecord)) {
      lm::ColorRecord color;
      std::memcpy(&color, pen->data.data(), sizeof color);
      seen.push_back(color.components[2]);
    }
    procs.DisposeObject(object);
    return seen;
  };
  lm::host::LoadDocumentFile(host(), kData / "document-v9.json");
  EXPECT_EQ(procs.GetTextBoxFrame(), 0);
  EXPECT_EQ(framedNewText(), std::vector<double>{0.0});
  lm::host::LoadDocumentFile(host(), kData / "document-v10.json");
  EXPECT_EQ(framedNewText(), (std::vector<double>{2.0, 65535}));
  const lm::testing::TempFolder folder;
  const std::filesystem::path written = folder / "framed.json";
  lm::host::SaveDocumentFile(host(), docs().currentRef(), written);
  lm::host::LoadDocumentFile(host(), written);
  EXPECT_EQ(framedNewText(), (std::vector<double>{2.0, 65535}));
  // Cleared, new text boxes are unframed again and the file keeps none.
  ASSERT_EQ(procs.SetTextBoxFrame(0, 0, 1, 4), 0);
  procs.SetDefaultTextBoxFrameInk(0);
  EXPECT_EQ(framedNewText(), std::vector<double>{0.0});
  lm::host::SaveDocumentFile(host(), docs().currentRef(), written);
  EXPECT_FALSE(json::parse(lm::testing::ReadText(written))["text"].contains("defaults"));
  EXPECT_EQ(RefusedAsVersion(10, 9), "/text/defaults/textBoxFrame");
}

// The pen offset came with version 11: a file's object keeps it, the
// drawing state carries it while that object is drawn, it is written back;
// older files' outlines lie on their paths, and a version 10 file holding
// one is refused.
lm::host::Drawing* gDrawing = nullptr;
lm::Fixed gOffsetSeen = -1;
int32_t RectSeeingOffset(int32_t, const lm::FixedRect*) {
  gOffsetSeen = gDrawing->state().penOffset;
  return 0;
}

TEST_F(DocumentFileVersionsTest, AnObjectsPenOffsetIsKeptFromVersionElevenOn) {
  const auto offsetOf = [&] {
    const lm::host::Page& page = *docs().FindPage(docs().current()->pages[0]);
    const lm::host::Layer& layer = *docs().FindLayer(page.layers[0]);
    const lm::host::DrawingObject& rect = *docs().FindObject(layer.objects[0]);
    EXPECT_EQ(rect.kind(), lm::kObjectRect);
    return rect.penOffset;
  };
  lm::host::LoadDocumentFile(host(), kData / "document-v10.json");
  EXPECT_EQ(offsetOf(), 0);
  lm::host::LoadDocumentFile(host(), kData / "document-v11.json");
  EXPECT_EQ(offsetOf(), 5 << 15);
  // Drawn, the rectangle hands its offset to the port; the drawing state
  // has none again afterwards.
  lm::DrawPortProcs& port = host().drawing().port();
  const auto savedRect = port.DrawRect;
  port.DrawRect = &RectSeeingOffset;
  gDrawing = &host().drawing();
  const lm::host::Page& page = *docs().FindPage(docs().current()->pages[0]);
  host().drawing().DrawObject(docs().FindLayer(page.layers[0])->objects[0]);
  port.DrawRect = savedRect;
  EXPECT_EQ(gOffsetSeen, 5 << 15);
  EXPECT_EQ(host().drawing().state().penOffset, 0);

  const lm::testing::TempFolder folder;
  const std::filesystem::path written = folder / "offset.json";
  lm::host::SaveDocumentFile(host(), docs().currentRef(), written);
  EXPECT_EQ(json::parse(lm::testing::ReadText(written))["pages"][0]["layers"][0]["objects"][0]["penOffset"], 2.5);
  lm::host::LoadDocumentFile(host(), written);
  EXPECT_EQ(offsetOf(), 5 << 15);
  EXPECT_EQ(RefusedAsVersion(11, 10), "/pages/0/layers/0/objects/0/penOffset");
}

// The summary properties came with version 12: a file's title, author and
// a property of another set are read, written back as they were, and a
// version 11 file holding them is refused.
TEST_F(DocumentFileVersionsTest, TheSummaryPropertiesAreKeptFromVersionTwelveOn) {
  const auto property = [&](const lm::PropertySetId& set, uint32_t id) {
    const auto& properties = docs().current()->properties;
    const auto found = properties.find({std::string(reinterpret_cast<const char*>(set.bytes), 16), id});
    return found != properties.end() ? found->second : std::string("(none)");
  };
  lm::host::LoadDocumentFile(host(), kData / "document-v11.json");
  EXPECT_TRUE(docs().current()->properties.empty());
  lm::host::LoadDocumentFile(host(), kData / "document-v12.json");
  EXPECT_EQ(property(lm::kSummaryInformation, lm::kPropertyTitle), "Harbour plan");
  EXPECT_EQ(property(lm::kSummaryInformation, lm::kPropertyAuthor), "Ann Lee");
  const lm::PropertySetId other = {
      {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
  EXPECT_EQ(property(other, 7), "kept");

  const lm::testing::TempFolder folder;
  const std::filesystem::path written = folder / "properties.json";
  lm::host::SaveDocumentFile(host(), docs().currentRef(), written);
  EXPECT_EQ(json::parse(lm::testing::ReadText(written))["properties"],
            json::parse(lm::testing::ReadText(kData / "document-v12.json"))["properties"]);
  EXPECT_EQ(RefusedAsVersion(12, 11), "/properties");
}

// Base bounds came with version 13: a file's object keeps them and is
// measured by them, a move carries them along, they are written back, and a
// version 12 file holding them is refused.
TEST_F(DocumentFileVersionsTest, AnObjectsBaseBoundsAreKeptFromVersionThirteenOn) {
  const auto rect = [&]() -> lm::host::DrawingObject& {
    const lm::host::Page& page = *docs().FindPage(docs().current()->pages[0]);
    return *docs().FindObject(docs().FindLayer(page.layers[0])->objects[0]);
  };
  lm::host::LoadDocumentFile(host(), kData / "document-v12.json");
  EXPECT_FALSE(rect().extras().baseBounds.has_value());
  lm::host::LoadDocumentFile(host(), kData / "document-v13.json");
  const lm::FixedRect base{8 << 16, 9 << 16, 22 << 16, 25 << 16};
  ASSERT_EQ(rect().extras().baseBounds, base);
  ASSERT_EQ(host().procs().OffsetObject(rect().ref, 2 << 16, 1 << 16), 0);
  const lm::FixedRect moved{9 << 16, 11 << 16, 23 << 16, 27 << 16};
  EXPECT_EQ(rect().extras().baseBounds, moved);
  EXPECT_EQ(rect().header.bounds, moved) << "measured by what it draws, not by its frame";
  EXPECT_EQ(rect().header.frame, (lm::FixedRect{11 << 16, 12 << 16, 21 << 16, 22 << 16}));

  const lm::testing::TempFolder folder;
  const std::filesystem::path written = folder / "base.json";
  lm::host::SaveDocumentFile(host(), docs().currentRef(), written);
  EXPECT_EQ(json::parse(lm::testing::ReadText(written))["pages"][0]["layers"][0]["objects"][0]["baseBounds"],
            json::parse("[9.0, 11.0, 23.0, 27.0]"));
  lm::host::LoadDocumentFile(host(), written);
  EXPECT_EQ(rect().extras().baseBounds, moved);
  EXPECT_EQ(RefusedAsVersion(13, 12), "/pages/0/layers/0/objects/0/baseBounds");
}

// The PDF import of version 13 set Hebrew and Arabic as they are seen;
// from version 14 the document keeps them in reading order, so an older
// file's runs in those scripts' faces are turned when read.
TEST_F(DocumentFileVersionsTest, HebrewOfVersionThirteenIsTurnedIntoReadingOrder) {
  const auto withText = [](int version, const char* chars) {
    json file = json::parse(lm::testing::ReadText(kData / "document-v13.json"));
    file["version"] = version;
    json text = json::parse(R"({"bounds": [119, 20, 119, 59], "frame": [119, 20, 119, 59], "kind": 2,
      "content": {"chars": "", "formats": [{"alignment": 0}], "ownRuler": {"interval": 36.0, "tabs": []},
      "paragraphs": [{"first": 0, "format": 0}], "runs": [{"first": 0, "style": 0}],
      "styles": [{"font": "DejaVu Sans Hebrew", "size": 16.0, "style": 0,
                  "ink": {"components": [0, 0, 0, 0], "flags": 0, "model": "rgb ", "tint": 65535}}]}})");
    text["content"]["chars"] = chars;
    file["pages"][0]["layers"][0]["objects"].push_back(text);
    return file.dump();
  };
  const auto charsOfSaved = [&]() {
    const json saved = json::parse(lm::host::SaveDocumentText(host(), docs().currentRef()));
    EXPECT_EQ(saved["version"], lm::host::docfile::kFormatVersion);
    return saved["pages"][0]["layers"][0]["objects"].back()["content"]["chars"].get<std::string>();
  };
  lm::host::LoadDocumentText(host(), withText(13, "\u05dd\u05d5\u05dc\u05e9 12"));
  EXPECT_EQ(charsOfSaved(), "\u05e9\u05dc\u05d5\u05dd 12") << "the Hebrew stretch turned, the number after it kept";
  lm::host::LoadDocumentText(host(), withText(14, "\u05e9\u05dc\u05d5\u05dd 12"));
  EXPECT_EQ(charsOfSaved(), "\u05e9\u05dc\u05d5\u05dd 12") << "reading order kept";
}

// From version 15 a document can be drawn on the device grid (as the PDF
// import makes it): the setting is read, saved back and reaches the page's
// picture, where the image of the sample covers the pixel past its far
// edges. An older file is drawn where its shapes lie, and one of version 14
// saying otherwise is refused.
TEST_F(DocumentFileVersionsTest, TheDeviceGridIsKeptFromVersionFifteenOn) {
  const auto pictureOf = [&](const char* sample) {
    lm::host::LoadDocumentFile(host(), kData / sample);
    return Drawn();
  };
  const auto older = pictureOf("document-v14.json");
  EXPECT_FALSE(docs().current()->deviceFitting);
  const auto fitted = pictureOf("document-v15.json");
  EXPECT_TRUE(docs().current()->deviceFitting);
  const json saved = json::parse(lm::host::SaveDocumentText(host(), docs().currentRef()));
  EXPECT_EQ(saved["document"]["deviceGrid"], true);
  // The image lies on columns 30 to 39 and rows 15 to 26.
  const auto white = [](lm::host::RgbPixel p) { return p.r == 255 && p.g == 255 && p.b == 255; };
  EXPECT_FALSE(white(fitted->Rgb(39, 20)));
  for (const auto& [x, y] : {std::pair{40, 20}, std::pair{35, 27}}) {
    EXPECT_TRUE(white(older->Rgb(x, y))) << x << "," << y;
    EXPECT_FALSE(white(fitted->Rgb(x, y))) << x << "," << y;
  }
  EXPECT_EQ(RefusedAsVersion(15, 14), "/document/deviceGrid");
}

// From version 16 a run in a family's Unicode face holds UTF-8: the file's
// characters go in as their bytes, its runs and paragraphs count characters
// and start at the bytes of theirs, and saving gives the same text back (a
// stray byte of such a run is written as U+FFFD).
TEST_F(DocumentFileVersionsTest, Utf8RunsAreKeptFromVersionSixteenOn) {
  const lm::DocumentRef document = lm::host::LoadDocumentFile(host(), kData / "document-v16.json");
  const lm::host::Page& page = *docs().FindPage(docs().current()->pages[0]);
  lm::host::DrawingObject& object = *docs().FindObject(docs().FindLayer(page.layers[0])->objects.back());
  const lm::host::TextContent& text = object.extras().text;
  const std::string second =
      "\xE2\x9F\xA8"
      "a\xE2\x88\x98"
      "b\xE2\x9F\xA9\r\xF0\x9D\x93\x90";
  const std::string third = "\xE2\x88\x86 = \xE2\x8C\x88y\xE2\x8C\x89";
  EXPECT_EQ(text.chars, "x " + second + third);
  // A run of each paragraph: the second paragraph starts a run of its own.
  ASSERT_EQ(text.runs.size(), 4u);
  EXPECT_EQ(text.runs[1].first, 2);
  EXPECT_EQ(text.runs[2].first, int32_t(2 + second.size() - 4));
  EXPECT_EQ(text.runs[3].first, int32_t(2 + second.size()));
  EXPECT_EQ(host().fonts().Find(text.styles[size_t(text.runs[3].style)].font)->name, "DejaVu Serif Unicode");
  const int32_t secondParagraph = int32_t(2 + second.size() - 4);
  EXPECT_EQ(lm::host::text::ParagraphStart(text, secondParagraph), secondParagraph);
  EXPECT_EQ(lm::host::text::FormatOf(text, lm::host::text::FormatIndexAt(text, secondParagraph)).alignment, 1);

  const json file = json::parse(lm::testing::ReadText(kData / "document-v16.json"));
  const auto contentOf = [](const json& document) {
    return document["pages"][0]["layers"][0]["objects"].back()["content"];
  };
  const json saved = json::parse(lm::host::SaveDocumentText(host(), docs().currentRef()));
  EXPECT_EQ(saved["version"], 16);
  EXPECT_EQ(contentOf(saved)["chars"], contentOf(file)["chars"]);
  EXPECT_EQ(contentOf(saved)["paragraphs"], contentOf(file)["paragraphs"]);
  std::vector<int> firsts;
  const json runs = contentOf(saved)["runs"];
  for (const json& run : runs) firsts.push_back(run["first"]);
  EXPECT_EQ(firsts, (std::vector<int>{0, 2, 8, 9}));
  // What was saved is read back as the same text.
  const std::string again = lm::host::SaveDocumentText(host(), lm::host::LoadDocumentText(host(), saved.dump()));
  EXPECT_EQ(contentOf(json::parse(again)), contentOf(saved));
  object.editExtras().text.chars.replace(2, 3, "\xFF\xFF\xFF");  // three stray bytes for the bracket
  const json stray = json::parse(lm::host::SaveDocumentText(host(), document));
  EXPECT_EQ(contentOf(stray)["chars"].get<std::string>().substr(0, 12),
            "x \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "a");
}

// Written before the document had a dash table: strokes of type 2
// ("dashed"), dash numbers with no table and reserved words. Those releases
// stroked them all plain and solid, and left type 0 unstroked.
TEST_F(DocumentFileVersionsTest, StrokesOfTheReleasesBeforeTheDashTableDrawAsTheyDidThen) {
  lm::host::LoadDocumentFile(host(), kData / "document-v1.json");
  EXPECT_TRUE(docs().current()->dashes.empty());
  const lm::host::Stroke& frame = StrokeOf(0);
  ASSERT_EQ(frame.kind, uint32_t(lm::kStrokePlain));
  EXPECT_EQ(frame.dash, 0);
  EXPECT_EQ(frame.plain()->width, 4 << 16);
  EXPECT_EQ(frame.plain()->cap, lm::kCapButt);
  const lm::host::Stroke& line = StrokeOf(1);
  ASSERT_EQ(line.kind, uint32_t(lm::kStrokePlain));
  EXPECT_EQ(line.dash, 0);
  EXPECT_EQ(line.plain()->join, lm::kJoinRound);
  EXPECT_EQ(StrokeOf(2).kind, uint32_t(lm::kStrokeNone));

  const auto raster = Drawn();
  ASSERT_EQ(raster->width(), 200);
  ASSERT_EQ(raster->height(), 150);
  // The frame's top edge and the line are black without a gap.
  for (int x = 24; x <= 176; ++x) {
    EXPECT_LT(raster->Rgb(x, 20).r, 64) << "frame at " << x;
    EXPECT_LT(raster->Rgb(x, 79).r, 64) << "line at " << x;
  }
  // The oval's top has its red fill and no pen.
  EXPECT_GT(raster->Rgb(100, 100).r, 150);
  EXPECT_GT(raster->Rgb(100, 101).r, 200);

  // Saved again, the strokes are in the current form and read the same.
  const std::string saved = lm::host::SaveDocumentText(host(), docs().currentRef());
  const json strokes = json::parse(saved)["strokes"];
  for (const json& stroke : strokes) {
    EXPECT_FALSE(stroke.contains("reserved")) << stroke;
    EXPECT_EQ(stroke["dash"], 0) << stroke;
  }
  lm::host::LoadDocumentText(host(), saved);
  EXPECT_EQ(lm::host::SaveDocumentText(host(), docs().currentRef()), saved);
}

// The earlier form is read only where the file has no dash table and the
// stroke has what only that form has; everything else is read as before.
TEST_F(DocumentFileVersionsTest, TheEarlierFormIsReadOnlyWhereTheFileHasNoDashTable) {
  const json v1 = json::parse(lm::testing::ReadText(kData / "document-v1.json"));
  const json table = json::array({json{{"scale", 1.0}, {"lengths", json::array({6.0, 4.0})}}});
  struct Case {
    const char* name;
    std::function<void(json&)> change;
    const char* where;  // empty when the file opens
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"a dash number with a table too short",
       [&](json& f) {
         f["dashes"] = table;
         f["strokes"][0].erase("reserved");
         f["strokes"][0]["type"] = 1;
       },
       "/strokes/0/dash", "no dash 2 (the file has 1)"},
      {"reserved words beside a dash table",
       [&](json& f) {
         f["dashes"] = table;
         f["strokes"][0]["dash"] = 1;
         f["strokes"][1]["dash"] = 1;
       },
       "/strokes/0/reserved", "unknown member"},
      {"a negative dash number", [&](json& f) { f["strokes"][1]["dash"] = -1; }, "/strokes/1/dash", "below 0"},
      {"a later version", [&](json& f) { f["version"] = lm::host::docfile::kFormatVersion + 1; }, "/version",
       "reads version"},
      {"an earlier pen without its width", [&](json& f) { f["strokes"][0].erase("width"); }, "/strokes/0/width",
       "missing"},
      {"an earlier pen of an owner's code", [&](json& f) { f["strokes"][0]["type"] = "ABCD"; }, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    json file = v1;
    c.change(file);
    try {
      lm::host::LoadDocumentText(host(), file.dump());
      EXPECT_STREQ(c.where, "") << "opened";
      // An owner's code without its data was stroked as a plain pen.
      EXPECT_EQ(StrokeOf(0).kind, uint32_t(lm::kStrokePlain));
    } catch (const DocumentFileError& e) {
      EXPECT_EQ(e.where(), c.where) << e.what();
      EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
    }
  }
  // With the dash table, a dash number names its dash as it always did.
  json dashed = v1;
  dashed["dashes"] = json::array({table[0], table[0]});
  dashed["strokes"][0].erase("reserved");
  dashed["strokes"][0]["type"] = 1;
  dashed["strokes"][1]["dash"] = 1;
  for (const char* member : {"width", "cap", "join", "miterLimit"}) dashed["strokes"][2].erase(member);
  lm::host::LoadDocumentText(host(), dashed.dump());
  EXPECT_EQ(StrokeOf(0).dash, 2);
  EXPECT_EQ(StrokeOf(1).dash, 1);
}

}  // namespace

namespace {

// Version 2 keeps the unit the document measures in; a version-1 document
// measures in the host's unit of its setup's units, and saved again it
// stays so (no record is written for it).
TEST_F(DocumentFileVersionsTest, TheUnitRecordIsKeptFromVersion2On) {
  lm::DocumentService& service = *host().services().document;
  lm::host::LoadDocumentFile(host(), kData / "document-v2.json");
  lm::DocumentUnitRecord unit{};
  ASSERT_EQ(service.GetDocumentUnitRecord(&unit), 0);
  EXPECT_EQ(unit.unit, lm::kUnitCodeCentimetre);
  EXPECT_EQ(unit.scale, 0x1C58B1);
  EXPECT_STREQ(unit.name, "cm.");
  const std::string saved = lm::host::SaveDocumentText(host(), docs().currentRef());
  EXPECT_EQ(json::parse(saved)["document"]["unitRecord"]["scale"], 28.346450805664062);
  lm::host::LoadDocumentText(host(), saved);
  EXPECT_EQ(lm::host::SaveDocumentText(host(), docs().currentRef()), saved);

  lm::host::LoadDocumentFile(host(), kData / "document-v1.json");
  ASSERT_EQ(service.GetDocumentUnitRecord(&unit), 0);
  EXPECT_EQ(unit.unit, lm::kUnitCodePoint);
  EXPECT_EQ(unit.scale, 1 << 16);
  EXPECT_FALSE(json::parse(lm::host::SaveDocumentText(host(), docs().currentRef()))["document"].contains("unitRecord"));
  // The host's table is what the globals offer, record 2 the centimetre.
  EXPECT_EQ(host().globals().unitRecords[lm::kUnitRecordCentimetre].unit, lm::kUnitCodeCentimetre);

  // Set: the setup follows; unknown units and scales not above 0 are refused.
  unit.unit = lm::kUnitCodeInch, unit.scale = 72 << 16;
  ASSERT_EQ(service.SetDocumentUnitRecord(&unit), 0);
  lm::DocumentSetup setup{};
  service.GetDocumentSetup(&setup);
  EXPECT_EQ(setup.units, lm::kUnitsInches);
  for (const auto& [code, scale] : {std::pair<int16_t, lm::Fixed>{9, 1 << 16}, {lm::kUnitCodeInch, 0}}) {
    lm::DocumentUnitRecord bad = unit;
    bad.unit = code, bad.scale = scale;
    EXPECT_NE(service.SetDocumentUnitRecord(&bad), 0) << code << " " << scale;
  }

  // A version-1 file has no unit record.
  json v1 = json::parse(lm::testing::ReadText(kData / "document-v1.json"));
  v1["document"]["unitRecord"] = json::parse(saved)["document"]["unitRecord"];
  EXPECT_THROW(lm::host::LoadDocumentText(host(), v1.dump()), DocumentFileError);
}

}  // namespace
