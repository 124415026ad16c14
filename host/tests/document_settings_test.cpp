// What converters of old documents write into a document beside its pages:
// the rulers, grid values, guide list and page setups (DocumentSettings and
// ApplyPageSetup), every page's guides and grid (GuideService), the
// master's layers on a linked page, a pen's dash read back, and the notes
// of the "QZX LMDocInternals Suite"; all of it kept by the document file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "host/broker.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/sdk.h"
#include "sdk/services/doc_internals_suite.h"
#include "sdk/services/document_service.h"
#include "sdk/services/guide_service.h"
#include "sdk/services/page_service.h"

namespace {

using lm::PageRef;
using nlohmann::json;

constexpr lm::Fixed DocumentSettingsF(int v) { return v << 16; }

class DocumentSettingsTest : public ::testing::Test {
 protected:
  DocumentSettingsTest() {
    modules.Start({});
    document = procs().NewDocumentOfKind(lm::kDocumentIllustration);
    page = pages().GetCurrentPage();
  }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::PageService& pages() { return *host().services().page; }
  lm::GuideService& guides() { return *host().services().guide; }
  lm::DocumentService& documents() { return *host().services().document; }
  lm::host::Documents& docs() { return host().documents(); }

  // The document written and read back as a new document.
  json SavedAndReloaded() {
    const std::filesystem::path path = folder / "doc.json";
    lm::host::SaveDocumentFile(host(), document, path);
    std::ifstream in(path);
    json saved = json::parse(in);
    document = lm::host::LoadDocumentFile(host(), path);
    page = pages().GetCurrentPage();
    return saved;
  }
  const lm::host::DrawingObject* StoreObject(uint32_t owner) {
    for (int32_t l = 1; l <= pages().GetLayerCount(page); ++l) {
      const lm::LayerRef layer = pages().GetLayerByIndex(page, l);
      for (int32_t o = 1; o <= pages().GetObjectCount(layer); ++o) {
        const lm::host::DrawingObject* object = docs().FindObject(pages().GetObjectByIndex(layer, o));
        if (object->owner == owner) return object;
      }
    }
    return nullptr;
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  lm::DocumentRef document = lm::kNoRef;
  PageRef page = lm::kNoRef;
};

TEST_F(DocumentSettingsTest, APageGetsItsGuidesAndGridOnAGuideLayerOfItsOwn) {
  int32_t present = -1;
  ASSERT_EQ(guides().HasPageGuides(page, &present, 1), 0);
  EXPECT_EQ(present, 0);
  // Nothing to change before the objects are made.
  int32_t index = 0;
  EXPECT_NE(guides().AddGuide(page, lm::kGuideVertical, DocumentSettingsF(72), &index), 0);
  EXPECT_NE(guides().SetGridSpacingH(page, DocumentSettingsF(9)), 0);

  lm::ObjectRef made = lm::kNoObject;
  ASSERT_EQ(guides().CreatePageGuides(page, 0, &made), 0);
  EXPECT_NE(guides().CreatePageGuides(page, 0, &made), 0);
  ASSERT_EQ(guides().CreatePageGrid(page, 0, 0, &made), 0);
  ASSERT_EQ(guides().HasPageGrid(page, &present, 1), 0);
  EXPECT_EQ(present, 1);
  // The objects sit on one new special layer above the page's own, the grid first.
  ASSERT_EQ(pages().GetLayerCount(page), 2);
  const lm::LayerRef guideLayer = pages().GetLayerByIndex(page, 2);
  EXPECT_EQ(pages().IsLayerSpecial(guideLayer), 1);
  EXPECT_EQ(docs().FindObject(pages().GetObjectByIndex(guideLayer, 1))->owner, lm::kGridObjectOwner);
  EXPECT_EQ(docs().FindObject(pages().GetObjectByIndex(guideLayer, 2))->owner, lm::kGuidesObjectOwner);

  ASSERT_EQ(guides().AddGuide(page, lm::kGuideVertical, DocumentSettingsF(72), &index), 0);
  ASSERT_EQ(guides().AddGuide(page, lm::kGuideHorizontal, DocumentSettingsF(100), &index), 0);
  EXPECT_EQ(index, 2);
  EXPECT_NE(guides().AddGuide(page, 3, DocumentSettingsF(10), &index), 0);
  ASSERT_EQ(guides().SetGuidesFlagA(page, 1), 0);
  ASSERT_EQ(guides().SetGridKind(page, 2), 0);
  ASSERT_EQ(guides().SetGridSpacingH(page, DocumentSettingsF(36)), 0);
  ASSERT_EQ(guides().SetGridDivisionsV(page, 0.5), 0);
  ASSERT_EQ(guides().SetGridShown(page, 1), 0);
  // A grid of no spacing or no divisions is no grid.
  EXPECT_NE(guides().SetGridSpacingV(page, 0), 0);
  EXPECT_NE(guides().SetGridDivisionsH(page, 0.0), 0);
  EXPECT_NE(guides().SetGridKind(-1, 0), 0);

  // The file keeps them readable, and they come back.
  const json saved = SavedAndReloaded();
  const json& objects = saved["pages"][0]["layers"][1]["objects"];
  EXPECT_EQ(objects[0]["grid"], json::parse(R"({"kind": 2, "spacing": [36, 36], "divisions": [1.0, 0.5],
                                                "active": false, "shown": true, "snap": [false, false]})"));
  EXPECT_EQ(objects[1]["guides"], json::parse(R"({"flags": [1, 0], "list": [[2, 72], [1, 100]]})"));
  const lm::host::PageGuides back = lm::host::GuidesOf(*StoreObject(lm::kGuidesObjectOwner));
  ASSERT_EQ(back.list.size(), 2u);
  EXPECT_EQ(back.list[1].position, DocumentSettingsF(100));
  EXPECT_EQ(lm::host::GridOf(*StoreObject(lm::kGridObjectOwner)).divisionsV, 0.5);
}

TEST_F(DocumentSettingsTest, DamagedGuideStoresAreRefusedByTheFile) {
  lm::ObjectRef made = lm::kNoObject;
  ASSERT_EQ(guides().CreatePageGrid(page, 0, 0, &made), 0);
  ASSERT_EQ(guides().CreatePageGuides(page, 0, &made), 0);
  const std::filesystem::path path = folder / "doc.json";
  lm::host::SaveDocumentFile(host(), document, path);
  std::ifstream in(path);
  const json good = json::parse(in);
  struct Case {
    const char* pointer;
    json value;
    const char* says;
  } const cases[] = {
      {"/pages/0/layers/1/objects/0/grid/spacing/0", 0, "/grid: spacings must be above 0"},
      {"/pages/0/layers/1/objects/1/guides/list", json::array({json::array({5, 10})}), "/guides/list/0/0"},
      {"/pages/0/layers/0/grid", json::object(), "/objects/1/grid: only the grid object has a grid"},
  };
  for (const Case& c : cases) {
    json bad = good;
    if (std::string(c.pointer) == "/pages/0/layers/0/grid") {
      bad["pages"][0]["layers"][1]["objects"][1]["grid"] = good["pages"][0]["layers"][1]["objects"][0]["grid"];
    } else {
      bad[json::json_pointer(c.pointer)] = c.value;
    }
    lm::testing::WriteFile(folder / "bad.json", bad.dump());
    try {
      lm::host::LoadDocumentFile(host(), folder / "bad.json");
      ADD_FAILURE() << c.pointer;
    } catch (const lm::host::DocumentFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
}

TEST_F(DocumentSettingsTest, SettingsAndTheAppliedPageSetupAreKeptByTheFile) {
  lm::DocumentSettings settings{};
  ASSERT_EQ(documents().GetDocumentSettings(&settings), 0);
  settings.gridSpacing = 18.0;
  settings.gridFactor = 0.25;
  settings.gridFlags = 3;
  settings.guides[0] = DocumentSettingsF(72);
  settings.angleMode = 1;
  std::snprintf(settings.unitName, sizeof settings.unitName, "Inches");
  settings.unitText[0] = 2;
  settings.unitText[1] = 'i';
  settings.unitText[2] = 'n';
  settings.pageSetupIndex = 1;
  settings.pageSetups[5].rect[2] = 792;
  ASSERT_EQ(documents().SetDocumentSettings(&settings), 0);
  // The page setup's second value is the base unit: one ruler step.
  lm::PageSetupRecord setup{{0, 0, 792, 612}, {0, DocumentSettingsF(72), 0, 0}, {}};
  setup.extra[3] = 9;
  ASSERT_EQ(procs().ApplyPageSetup(&setup, 1), 0);
  EXPECT_NE(procs().ApplyPageSetup(nullptr, 1), 0);
  // What the file could not keep is refused.
  lm::DocumentSettings bad = settings;
  bad.pageSetupIndex = 6;
  EXPECT_NE(documents().SetDocumentSettings(&bad), 0);
  bad = settings;
  bad.gridSnap = std::numeric_limits<double>::infinity();
  EXPECT_NE(documents().SetDocumentSettings(&bad), 0);

  const json saved = SavedAndReloaded();
  EXPECT_EQ(saved["settings"]["unitName"], "Inches");
  EXPECT_EQ(saved["settings"]["rulerUnitLength"], 72);
  EXPECT_EQ(saved["settings"]["currentPageSetup"]["rect"], json::parse("[0, 0, 792, 612]"));
  lm::DocumentSettings back{};
  ASSERT_EQ(documents().GetDocumentSettings(&back), 0);
  EXPECT_EQ(back.rulerUnitLength, DocumentSettingsF(72));
  EXPECT_EQ(back.gridFactor, 0.25);
  EXPECT_EQ(back.guides[0], DocumentSettingsF(72));
  EXPECT_EQ(back.gridFlags, 3);
  EXPECT_EQ(std::string(back.unitName), "Inches");
  EXPECT_EQ(back.unitText[0], 2);
  EXPECT_EQ(back.unitText[2], 'n');
  EXPECT_EQ(back.pageSetupIndex, 1);
  EXPECT_EQ(back.currentPageSetup.extra[3], 9);
  EXPECT_EQ(back.pageSetups[5].rect[2], 792);

  // A new document's settings are empty and write nothing.
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  lm::DocumentRef plain = lm::kNoRef;
  documents().GetCurrentDocument(&plain);
  lm::host::SaveDocumentFile(host(), plain, folder / "plain.json");
  std::ifstream in(folder / "plain.json");
  EXPECT_FALSE(json::parse(in).contains("settings"));
}

TEST_F(DocumentSettingsTest, ALinkedSlideShowsTheMastersLayersBeneathItsOwn) {
  procs().NewDocumentOfKind(lm::kDocumentPresentation);
  const PageRef master = pages().GetPageByIndex(1);
  ASSERT_EQ(pages().SetPageFlag(master, 1), 0);
  const lm::LayerRef masterLayer = pages().NewLayer("Background");
  ASSERT_EQ(pages().AddLayerToPage(master, masterLayer, 1), 0);
  PageRef slide = lm::kNoRef;
  ASSERT_EQ(pages().InsertPages(pages().GetPageCount(), 1, 1, 1, &slide), 0);
  const lm::LayerRef own = pages().GetLayerByIndex(slide, 1);
  ASSERT_EQ(pages().AttachLinkedLayer(slide, 1, masterLayer), 0);
  EXPECT_EQ(pages().GetLayerByIndex(slide, 1), masterLayer);
  EXPECT_EQ(pages().GetLayerByIndex(slide, 2), own);
  EXPECT_EQ(pages().IsLayerShared(masterLayer), 1);
  // Once only, only a master's layer, and never onto a master page.
  EXPECT_NE(pages().AttachLinkedLayer(slide, 1, masterLayer), 0);
  PageRef other = lm::kNoRef;
  ASSERT_EQ(pages().InsertPages(pages().GetPageCount(), 1, 1, 1, &other), 0);
  EXPECT_NE(pages().AttachLinkedLayer(other, 1, own), 0);
  EXPECT_NE(pages().AttachLinkedLayer(master, 1, masterLayer), 0);
}

TEST_F(DocumentSettingsTest, APenGivesBackItsDash) {
  const lm::ObjectRef line = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, line), 0);
  lm::DashRecord dash{};
  ASSERT_EQ(procs().GetObjectDash(line, &dash), 0);
  EXPECT_EQ(dash.count, 0);
  const lm::DashRecord dashed{lm::kFixedOne, 2, {DocumentSettingsF(6), DocumentSettingsF(3)}};
  ASSERT_EQ(procs().SetObjectDash(line, &dashed), 0);
  ASSERT_EQ(procs().GetObjectDash(line, &dash), 0);
  EXPECT_EQ(dash.count, 2);
  EXPECT_EQ(dash.lengths[0], DocumentSettingsF(6));
  EXPECT_EQ(dash.lengths[1], DocumentSettingsF(3));
  EXPECT_NE(procs().GetObjectDash(-1, &dash), 0);
}

TEST_F(DocumentSettingsTest, ConvertersTellTheDocumentWhatItWasConvertedFrom) {
  lm::DocInternalsSuite* suite = nullptr;
  ASSERT_EQ(host().broker().Acquire(lm::kDocInternalsSuiteName, lm::kDocInternalsSuiteVersion,
                                    reinterpret_cast<void**>(&suite)),
            0);
  ASSERT_EQ(suite->NoteConvertedFormat(lm::kVersion3DocumentFormat, 12), 0);
  ASSERT_EQ(suite->NoteConvertedFormatContext(lm::kVersion3DocumentFormat, 20), 0);
  const auto& notes = docs().FindDocument(document)->conversionNotes;
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].call, 1);
  EXPECT_EQ(notes[1].call, 2);
  EXPECT_EQ(notes[1].format, 960730);
  EXPECT_EQ(notes[1].word, 20);
  docs().CloseDocument(document);
  EXPECT_NE(suite->NoteConvertedFormat(lm::kVersion3DocumentFormat, 12), 0);
}

}  // namespace
