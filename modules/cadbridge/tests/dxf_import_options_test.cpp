// Dialog 2030 driven by the user script, the modifier key that skips it,
// and the steps after the sections: centring and fitting to the bounds.
#include <gtest/gtest.h>

#include <cstring>

#include "dxf_action.h"
#include "dxf_dialogs.h"
#include "dxf_entities.h"
#include "dxf_export.h"
#include "dxf_ids.h"
#include "dxf_import.h"
#include "dxf_layers.h"
#include "dxf_page_fitting.h"
#include "dxf_state.h"
#include "engine_host.h"
#include "host/alerts.h"
#include "host/broker.h"
#include "host/memory.h"
#include "host/ui.h"
#include "sdk/module_resources.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/record_block_suite.h"

namespace lm::cadbridge {
namespace {

const BlobResource kBlobs[] = {DialogBlob(ImportOptionsTemplate())};
constexpr StringResource kStrings[] = {{50, "in."}, {51, "cm."}, {1141, "The import scale must be above 0."}};

class ImportOptionsTest : public ::testing::Test {
 protected:
  ImportOptionsTest() {
    resources.name = "cadbridge";
    resources.blobs = ResourceList(kBlobs);
    resources.strings = ResourceList(kStrings);
    ModuleInstance = &resources;
    ResetDxfState();
  }
  ~ImportOptionsTest() override { ModuleInstance = nullptr; }
  host::UserScript& script() { return engine.host.ui().script(); }
  PageService& pages() { return *engine.host.globals().hostServices->page; }

  testing::EngineHost engine;
  ModuleResources resources;
};

TEST_F(ImportOptionsTest, TheDialogSetsTheScaleUnitAndChoices) {
  script().PressItem(kItemSetScale).SetValue(kItemUnit, 2).SetValue(kItemScale, 10).PressItem(kItemCentre);
  script().PressItem(kItemArcs).PressItem(1);
  ASSERT_EQ(RunImportOptionsDialog(), 1);
  const DxfImportState& s = Import();
  EXPECT_EQ(s.customScale, 1);
  EXPECT_EQ(s.fitToPage, 0);
  EXPECT_DOUBLE_EQ(s.importScale, 10);
  EXPECT_EQ(s.scaleUnit, kStringCentimetre);
  EXPECT_EQ(s.centreOrigin, 1);
  EXPECT_EQ(s.arcsToBeziers, 0);

  // Fitting to the page puts the scale back to 1.
  script().PressItem(kItemSetScale).SetValue(kItemScale, 4).PressItem(kItemFitToPage).PressItem(1);
  ASSERT_EQ(RunImportOptionsDialog(), 1);
  EXPECT_EQ(s.fitToPage, 1);
  EXPECT_EQ(s.customScale, 0);
  EXPECT_DOUBLE_EQ(s.importScale, 1);
}

TEST_F(ImportOptionsTest, AScaleOfZeroIsRefusedAndCancelIsTheEnd) {
  script().SetValue(kItemScale, 0).PressItem(1);
  EXPECT_EQ(RunImportOptionsDialog(), 0);
  EXPECT_EQ(Stream().lastError, 2);
  ASSERT_FALSE(engine.host.alerts().shown().empty());
  EXPECT_NE(engine.host.alerts().shown().back().message.find("must be above 0"), std::string::npos);
}

TEST_F(ImportOptionsTest, TheModifierKeySkipsTheDialog) {
  script().HoldModifiers(kModifierShift);
  script().RunPending();
  const size_t before = engine.host.ui().shownDialogs().size();
  EXPECT_EQ(RunImportOptionsDialog(), 1);
  EXPECT_EQ(engine.host.ui().shownDialogs().size(), before);
  EXPECT_DOUBLE_EQ(Import().importScale, 1);
  EXPECT_EQ(Import().arcsToBeziers, 1);
}

TEST_F(ImportOptionsTest, CentringAndFittingMoveWhatWasImported) {
  const ObjectRef object = engine.host.procs().NewObject();
  ASSERT_EQ(engine.host.procs().MakeObjectOfKind(3, object), 0);
  const FixedRect box{10 * kFixedOne, 10 * kFixedOne, 20 * kFixedOne, 30 * kFixedOne};
  engine.host.procs().SetObjectBounds(&box, object);
  engine.host.procs().RecalcObjectBounds(object, 0);
  const ObjectPosition onCurrentLayer{};
  ASSERT_EQ(pages().PlaceObjectAt(&onCurrentLayer, object), 0);
  auto bounds = [&] {
    FixedRect r{};
    engine.host.procs().GetObjectBoundsRect(&r, object);
    return r;
  };
  const FixedRect start = bounds();
  // Half of a 2 x 1 inch drawing: 72 points right and 36 up.
  Import().drawingWidth = 2;
  Import().drawingHeight = 1;
  CentreOrigin();
  EXPECT_EQ(bounds().left - start.left, 72 * kFixedOne);
  EXPECT_EQ(bounds().top - start.top, -36 * kFixedOne);

  // A drawing 3.5 points above and 2.5 to the left of the page comes 1.5
  // points inside it, and the document grows to hold the bounds' far edge
  // where the move puts it (2005 points down), with a point to spare.
  const FixedRect moved = bounds();
  Import().drawingBounds = {-7 * kFixedOne / 2, -5 * kFixedOne / 2, 2000 * kFixedOne, 1000 * kFixedOne};
  FitDocumentToBounds();
  EXPECT_EQ(bounds().top - moved.top, 5 * kFixedOne);
  EXPECT_EQ(bounds().left - moved.left, 4 * kFixedOne);
  FixedRect extent{};
  engine.host.globals().hostServices->document->GetDocumentExtent(&extent);
  EXPECT_EQ(extent.bottom - extent.top, Fixed(2005 * kFixedOne) + kFixedOne);
}

// The header's limits (420 by 297 units) size the drawing; centring puts
// drawing (0, 0) and the rulers' origin in the middle of it, and a scale in centimetres
// makes the document measure in centimetres: its unit record becomes the
// host's centimetre record, which the document file keeps.
TEST_F(ImportOptionsTest, AnImportCountsItsEntitiesAndSetsTheRulers) {
  struct Case {
    bool centimetresAndCentre;
    FixedPoint zero;
    int32_t units;
    int16_t unitCode;
    Fixed unitScale;
  } const cases[] = {{false, {0, 0}, kUnitsPoints, kUnitCodePoint, kFixedOne},
                     // The header's extents are unset (1e20): the lines' own extents place
                     // the drawing, and the zero point goes to the middle of that page.
                     {true, {396 * kFixedOne, 306 * kFixedOne}, kUnitsCentimetres, kUnitCodeCentimetre, 0x1C58B1}};
  for (const Case& c : cases) {
    engine.host.procs().NewDocumentOfKind(kDocumentIllustration);
    if (c.centimetresAndCentre)
      script().PressItem(kItemSetScale).SetValue(kItemUnit, 2).SetValue(kItemScale, 1).PressItem(kItemCentre);
    script().PressItem(1);
    FileRecord record{};
    const std::string path = std::string(LUMARO_TEST_DIR) + "/data/layers_r12.dxf";
    ASSERT_EQ(engine.files().NewFileSpecFromPath(path.c_str(), &record.fileSpec), 0);
    EXPECT_EQ(ImportDxf(&record), 0) << c.centimetresAndCentre;
    engine.files().DisposeFileSpec(record.fileSpec);
    EXPECT_EQ(EntitiesMet(), 4) << "three lines and a circle";
    FixedPoint zero{1, 1};
    ASSERT_EQ(engine.host.globals().hostServices->document->GetZeroPoint(&zero), 0);
    EXPECT_EQ(zero, c.zero) << zero.v / kFixedOne << "," << zero.h / kFixedOne;
    DocumentSetup setup{};
    engine.host.globals().hostServices->document->GetDocumentSetup(&setup);
    EXPECT_EQ(setup.units, c.units);
    DocumentUnitRecord unit{};
    ASSERT_EQ(engine.host.globals().hostServices->document->GetDocumentUnitRecord(&unit), 0);
    EXPECT_EQ(unit.unit, c.unitCode);
    EXPECT_EQ(unit.scale, c.unitScale);
  }
}

TEST_F(ImportOptionsTest, ExportOptionTextsGiveTheirOptions) {
  struct Case {
    const char* text;
    DxfExportOptions options;
  } const cases[] = {
      {"OS=DOS, lines=asPoly, circles=asPoly", {2, 0, 0, 0}},
      {"OS=unix, lines=ASLINES, circles=AsCircles", {1, 1, 1, 0}},
      {"OS=Mac, lines=asLines", {0, 1, 0, 0}},
      {"OS=Windows", {2, 0, 0, 0}},
      {"", {2, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const DxfExportOptions o = OptionsFromText(c.text);
    EXPECT_EQ(o.os, c.options.os) << c.text;
    EXPECT_EQ(o.linesAsLines, c.options.linesAsLines) << c.text;
    EXPECT_EQ(o.circlesAsCircles, c.options.circlesAsCircles) << c.text;
  }
  struct PathCase {
    const char* text;
    bool read;
    DxfExportOptions options;
  } const paths[] = {
      {"OS,2,lines,0,circles,0", true, {1, 0, 0, 1}},
      {"OS,1,lines,1,circles,1", true, {2, 1, 1, 1}},
      {"OS,3,lines,1,circles,0", true, {0, 1, 0, 1}},
      // Spaces are not separators: "200" is one number, the defaults stand.
      {"2 0 0", false, {2, 1, 1, 1}},
      {"2", false, {2, 1, 1, 1}},
  };
  for (const PathCase& c : paths) {
    DxfExportOptions o{};
    EXPECT_EQ(OptionsFromPathText(c.text, &o), c.read) << c.text;
    EXPECT_EQ(o.os, c.options.os) << c.text;
    EXPECT_EQ(o.linesAsLines, c.options.linesAsLines) << c.text;
    EXPECT_EQ(o.circlesAsCircles, c.options.circlesAsCircles) << c.text;
  }
}

TEST_F(ImportOptionsTest, EntityLayersTakeTheirTableColours) {
  ASSERT_EQ(SelectLayer("Walls"), 0);
  ASSERT_EQ(SelectLayer("Doors"), 0);
  Import().layers[1].colour = 1;
  ASSERT_EQ(SelectLayer("Walls"), 0);
  ASSERT_EQ(SelectLayer("Doors"), 0);
  EXPECT_EQ(Import().currentColor, 1);
  // Layer 0 keeps the colour before it; an empty name stays where it is.
  ASSERT_EQ(SelectLayer("0"), 0);
  EXPECT_EQ(Import().currentColor, 1);
  ASSERT_EQ(SelectLayer(""), 0);
  EXPECT_EQ(Import().currentLayerName, "0");
  const PageRef page = pages().GetCurrentPage();
  EXPECT_EQ(pages().GetLayerCount(page), 3);
  char name[64] = {};
  pages().GetLayerName(pages().GetLayerByIndex(page, 1), name, sizeof name);
  EXPECT_STREQ(name, "Walls");
  EXPECT_EQ(SelectLayer(std::string(32, 'x')), kStatusBadData);
  EXPECT_EQ(SelectLayer(std::string(31, 'x')), 0);
}

}  // namespace
// The layer walk of an export: the page's layers, the current one for a
// selection, or the layers a listing record's block names, in its order.
TEST_F(ImportOptionsTest, TheExportWalksTheLayersTheRecordAsksFor) {
  const LayerRef first = pages().GetCurrentLayer();
  const LayerRef notes = pages().InsertLayer("Notes", 0);
  FileRecord record{};
  record.kind = kFileExportOrdinary;
  EXPECT_EQ(ExportLayerCount(record), 2);
  record.kind = kFileExportSelection;
  EXPECT_EQ(ExportLayerCount(record), 1);

  RecordBlockSuite* blocks = nullptr;
  ASSERT_EQ(
      engine.host.broker().Acquire(kRecordBlockSuiteName, kRecordBlockSuiteVersion, reinterpret_cast<void**>(&blocks)),
      0);
  const int32_t list[3] = {2, notes, first};
  MemBlock block = engine.host.procs().AllocMemBlock(sizeof list, kMemFlagPlain);
  std::memcpy(block, list, sizeof list);
  record.kind = kFileExportObjectList;
  record.dataBlock = blocks->WordOfBlock(block);
  EXPECT_EQ(ExportLayerCount(record), 2);
  EXPECT_EQ(ExportLayerAt(record, 1), notes);
  EXPECT_EQ(ExportLayerAt(record, 2), first);
  EXPECT_EQ(ExportLayerAt(record, 3), 0);
  {
    // A recorded export keeps a list of its own, to replay after the
    // export that handed it over has freed its block.
    const uint8_t options[4] = {1, 0, 1, 1};
    const DxfExportAction action(record, options);
    EXPECT_NE(action.record().dataBlock, record.dataBlock);
    engine.host.procs().FreeMemBlock(block);
    EXPECT_EQ(ExportLayerCount(record), 0) << "the list is gone with its block";
    EXPECT_EQ(ExportLayerCount(action.record()), 2);
    EXPECT_EQ(ExportLayerAt(action.record(), 1), notes);
  }
  EXPECT_TRUE(engine.host.memory().Live(host::Memory::kHostOwner).empty()) << "the action freed its copy";
  engine.host.broker().Release(kRecordBlockSuiteName, kRecordBlockSuiteVersion);
}

}  // namespace lm::cadbridge
