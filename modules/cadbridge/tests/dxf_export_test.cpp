// The DXF export's sections as written: header values, tables, entities of
// every shape the host draws, groups as blocks and text, read back as
// group-and-value pairs, and the failures that leave the user's file alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dxf_export_blocks.h"
#include "dxf_export_shapes.h"
#include "dxf_export_state.h"
#include "dxf_export_tables.h"
#include "dxf_export_text.h"
#include "dxf_state.h"
#include "engine_host.h"
#include "host/document_file.h"
#include "host/files.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/document_settings.h"
#include "sdk/draw_port.h"
#include "sdk/file_messages.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/page_service.h"

namespace {

namespace fs = std::filesystem;
using Pair = std::pair<int, std::string>;
using Entity = std::vector<Pair>;

std::vector<Pair> Pairs(const std::string& text) {
  std::istringstream in(text);
  std::vector<Pair> pairs;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) pairs.emplace_back(std::stoi(code), value);
  return pairs;
}

// The entities (or table entries) of a section, each from its group 0 on.
std::vector<Entity> Section(const std::vector<Pair>& pairs, const std::string& name) {
  std::vector<Entity> out;
  bool inside = false;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i] == Pair{0, "SECTION"} && i + 1 < pairs.size() && pairs[i + 1] == Pair{2, name}) {
      inside = true;
      ++i;
      continue;
    }
    if (!inside) continue;
    if (pairs[i] == Pair{0, "ENDSEC"}) break;
    if (pairs[i].first == 0) out.emplace_back();
    if (!out.empty()) out.back().push_back(pairs[i]);
  }
  return out;
}

std::vector<std::string> Kinds(const std::vector<Entity>& entities) {
  std::vector<std::string> kinds;
  for (const Entity& e : entities) kinds.push_back(e.front().second);
  return kinds;
}

std::vector<std::string> Values(const Entity& e, int code) {
  std::vector<std::string> values;
  for (const Pair& p : e)
    if (p.first == code) values.push_back(p.second);
  return values;
}
std::string Value(const Entity& e, int code) {
  const std::vector<std::string> v = Values(e, code);
  return v.empty() ? "<none>" : v.front();
}

// The header's variables as entities of one name each.
Entity Variable(const std::vector<Pair>& pairs, const std::string& name) {
  Entity out;
  bool in = false;
  for (const Pair& p : pairs) {
    if (p.first == 9 || p.first == 0) in = p == Pair{9, name};
    if (in && p.first != 9) out.push_back(p);
  }
  return out;
}

const char* const kInks = R"([
  {"type": "solid", "name": "Red", "color": {"components": [65535, 0, 0, 0], "model": "rgb ", "tint": 65535}},
  {"type": "solid", "name": "Black", "color": {"components": [0, 0, 0, 0], "model": "rgb ", "tint": 65535}},
  {"type": "solid", "name": "Blue", "color": {"components": [0, 0, 65535, 0], "model": "rgb ", "tint": 65535}},
  {"type": "solid", "name": "White", "color": {"components": [65535, 65535, 65535, 0], "model": "rgb ", "tint": 65535}}])";

class DxfExportTest : public ::testing::Test {
 protected:
  DxfExportTest() {
    modules.Start({"cadbridge"});
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }

  // A document of one 612 x 792 page whose layers are `layers` (JSON
  // objects); strokes: 0 plain 1 point, 1 dashed by the first dash.
  void Load(const std::string& layers, const std::string& dashes = "[]", int dashedStroke = 1) {
    const std::string text = std::string(R"({"format": "lumaro-document", "version": 2, "inks": )") + kInks +
                             R"(, "dashes": )" + dashes + R"(, "strokes": [
        {"type": 1, "width": 1.0, "cap": "round", "join": "miter", "miterLimit": 4.0, "dash": 0},
        {"type": 1, "width": 1.0, "cap": "round", "join": "miter", "miterLimit": 4.0, "dash": )" +
                             (dashes == "[]" ? "0" : std::to_string(dashedStroke)) + R"(}],
      "pages": [{"name": "P", "master": 0, "rect": [0.0, 0.0, 792.0, 612.0], "type": 0, "value": 0, "layers": )" +
                             layers +
                             R"(}],
      "document": {"kind": "illustration", "layout": "pages", "units": "points", "pageSize": [612.0, 792.0],
        "facingPages": 0, "margins": [36.0, 36.0, 36.0, 36.0], "animation": 0, "currentPage": 0, "currentLayer": 0,
        "color": {"components": [65535, 65535, 65535, 0], "model": "rgb ", "tint": 65535}}})";
    nlohmann::json document = nlohmann::json::parse(text);
    for (auto& page : document["pages"])
      for (auto& layer : page["layers"])
        for (auto& object : layer["objects"]) WithBounds(object);
    const fs::path path = folder / "doc.json";
    std::ofstream(path) << document.dump();
    lm::host::LoadDocumentFile(modules.host(), path);
  }

  // The objects' bounds are their frames.
  static void WithBounds(nlohmann::json& object) {
    if (!object.contains("bounds")) object["bounds"] = object["frame"];
    if (object.contains("members"))
      for (auto& member : object["members"]) WithBounds(member);
  }

  lm::host::Files& files() { return modules.host().files(); }
  uint32_t DxfType() { return files().LookUp(lm::kFileTypeExport, "dxf"); }

  lm::host::FileOperationResult Export(const std::string& options, const fs::path& out) {
    files().SetOptionText(lm::kFileTypeExport, DxfType(), options);
    files().SetFileOperationMode(lm::kFileOperationBatch);
    lm::host::FileOperationResult result = files().ExportFile(out.string(), DxfType());
    files().SetFileOperationMode(0);
    return result;
  }
  // The file's pairs after an export that must succeed.
  std::vector<Pair> Written(const std::string& options = "OS=UNIX, lines=asLines, circles=asCircles") {
    const fs::path out = folder / "out.dxf";
    const lm::host::FileOperationResult result = Export(options, out);
    EXPECT_EQ(result.status, 0) << result.message << " " << result.error;
    return Pairs(lm::testing::ReadText(out));
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
};

// A layer of the document file; `color` (a colour's JSON) overrides its objects' colours.
std::string Layer(const std::string& name, const std::string& objects, bool visible = true,
                  const std::string& color = "") {
  return R"({"name": ")" + name + R"(", "visible": )" + (visible ? "true" : "false") +
         R"(, "printable": true, "grayed": false, "locked": false, "notEditable": false, "notExportable": false,
      "protected": false, "restricted": false, "shared": false, "special": false, "whiteFill": false, "hasColor": )" +
         (color.empty() ? "false" : "true, \"color\": " + color) + R"(, "objects": [)" + objects + "]}";
}

const char* const kLine =
    R"({"kind": 3, "frame": [0, 0, 72, 72], "points": [[0, 0], [72, 72]], "pen": 1, "stroke": 0})";
const char* const kRedSquare =
    R"({"kind": 4, "frame": [72, 72, 144, 144], "flags": ["closed"], "fill": 0, "pen": 0, "stroke": 0})";
const char* const kRedSquareBlueOutline =
    R"({"kind": 4, "frame": [72, 72, 144, 144], "flags": ["closed"], "fill": 0, "pen": 2, "stroke": 0})";
const char* const kCircle = R"({"kind": 6, "frame": [72, 72, 144, 144], "flags": ["closed"], "pen": 1, "stroke": 0})";
const char* const kWhiteCircle =
    R"({"kind": 6, "frame": [72, 72, 144, 144], "flags": ["closed"], "fill": 3, "pen": 1, "stroke": 0})";
const char* const kRedDisc = R"({"kind": 6, "frame": [72, 72, 144, 144], "flags": ["closed"], "fill": 0})";
const char* const kEllipse = R"({"kind": 6, "frame": [72, 72, 144, 216], "flags": ["closed"], "pen": 1, "stroke": 0})";

TEST_F(DxfExportTest, HeaderValuesComeFromThePageAndTheDocumentsGrid) {
  Load("[" + Layer("Walls", kLine) + "]");
  lm::DocumentService& document = *modules.host().globals().hostServices->document;
  struct Case {
    int16_t snapFlags;
    const char* snapMode;
    const char* snapX;
    const char* snapY;
  } const cases[] = {{0x11, "     1", "9", "9"}, {0x01, "     1", "9", "0"}, {0, "     0", "0", "0"}};
  for (const Case& c : cases) {
    lm::DocumentSettings settings{};
    document.GetDocumentSettings(&settings);
    settings.rulerSubdivisions = 4;
    settings.gridSpacing = 9.0;
    settings.gridFlags = c.snapFlags;
    document.SetDocumentSettings(&settings);
    const std::vector<Pair> pairs = Written();
    EXPECT_EQ(Variable(pairs, "$ACADVER"), (Entity{{1, "AC1006"}}));
    EXPECT_EQ(Variable(pairs, "$AXISUNIT"), (Entity{{10, "0.25"}, {20, "0.25"}}));
    EXPECT_EQ(Variable(pairs, "$EXTMAX"), (Entity{{10, "8.5"}, {20, "11"}}));
    EXPECT_EQ(Variable(pairs, "$LIMMAX"), (Entity{{10, "8.5"}, {20, "11"}}));
    EXPECT_EQ(Variable(pairs, "$CLAYER"), (Entity{{8, "WALLS"}}));
    EXPECT_EQ(Variable(pairs, "$SNAPMODE"), (Entity{{70, c.snapMode}})) << c.snapFlags;
    EXPECT_EQ(Variable(pairs, "$SNAPUNIT"), (Entity{{10, c.snapX}, {20, c.snapY}})) << c.snapFlags;
  }
}

TEST_F(DxfExportTest, LineTypesLayersAndStylesAreTabled) {
  const std::string dashed =
      R"({"kind": 3, "frame": [0, 0, 72, 72], "points": [[0, 0], [72, 72]], "pen": 1, "stroke": 1})";
  Load("[" + Layer("Red one", dashed, true, R"({"components": [65535, 0, 0, 0], "model": "rgb ", "tint": 65535})") +
           "," + Layer("plain", kLine) + "]",
       R"([{"scale": 1.0, "lengths": [6.0, 3.0]}])");
  const std::vector<Pair> pairs = Written();
  const std::vector<Entity> tables = Section(pairs, "TABLES");
  std::vector<Entity> ltypes, layers, styles;
  for (const Entity& e : tables) {
    if (e.front().second == "LTYPE") ltypes.push_back(e);
    if (e.front().second == "LAYER") layers.push_back(e);
    if (e.front().second == "STYLE") styles.push_back(e);
  }
  ASSERT_EQ(ltypes.size(), 2u);
  EXPECT_EQ(Value(ltypes[0], 2), "CONTINUOUS");
  EXPECT_EQ(Value(ltypes[0], 73), "     0");
  EXPECT_EQ(Value(ltypes[1], 2), "DASH1");
  EXPECT_EQ(Value(ltypes[1], 73), "     2");
  EXPECT_EQ(Value(ltypes[1], 40), "0.125");
  EXPECT_EQ(Values(ltypes[1], 49), (std::vector<std::string>{"0.08333", "-0.04167"}));
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(Value(layers[0], 2), "REDONE");
  EXPECT_EQ(Value(layers[0], 62), "     1");
  EXPECT_EQ(Value(layers[1], 2), "PLAIN");
  EXPECT_EQ(Value(layers[1], 62), "     7");
  ASSERT_FALSE(styles.empty());
  EXPECT_EQ(Value(styles[0], 2), "STANDARD");
  EXPECT_EQ(Value(styles[0], 3), "txt");
  // The dashed line names its line type, and takes its layer's colour.
  const std::vector<Entity> entities = Section(pairs, "ENTITIES");
  ASSERT_EQ(Kinds(entities), (std::vector<std::string>{"LINE", "LINE"}));
  EXPECT_EQ(Value(entities[0], 6), "DASH1");
  EXPECT_EQ(Value(entities[0], 62), "     1");
  EXPECT_EQ(Value(entities[1], 6), "CONTINUOUS");
}

TEST_F(DxfExportTest, StyleNamesAreTheFontsFirstEightLetters) {
  struct Case {
    const char* font;
    const char* style;
  } const cases[] = {{"Tall Serif Book", "TALLSERI"}, {"txt", "STANDARD"}, {"a b", "AB"}, {"Mono", "MONO"}};
  for (const Case& c : cases) EXPECT_EQ(lm::cadbridge::MakeStyleName(c.font), c.style) << c.font;
}

TEST_F(DxfExportTest, LinesArePlacedOnThePageInInches) {
  Load("[" + Layer("A", kLine) + "]");
  std::vector<Entity> entities = Section(Written(), "ENTITIES");
  ASSERT_EQ(Kinds(entities), (std::vector<std::string>{"LINE"}));
  EXPECT_EQ(Value(entities[0], 8), "A");
  EXPECT_EQ(Value(entities[0], 10), "0");
  EXPECT_EQ(Value(entities[0], 20), "11");
  EXPECT_EQ(Value(entities[0], 11), "1");
  EXPECT_EQ(Value(entities[0], 21), "10");
  EXPECT_EQ(Value(entities[0], 62), "     7");  // black as DXF draws it

  entities = Section(Written("OS=UNIX, lines=asPoly, circles=asCircles"), "ENTITIES");
  ASSERT_EQ(Kinds(entities), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
  EXPECT_EQ(Value(entities[0], 70), "     0");  // a line is an open polyline
  EXPECT_EQ(Value(entities[1], 20), "11");
  EXPECT_EQ(Value(entities[2], 10), "1");
}

TEST_F(DxfExportTest, FilledShapesAreSolidsAndOutlinesPolylines) {
  struct Case {
    const char* object;
    std::vector<std::string> kinds;
  } const cases[] = {
      {kRedSquare, {"SOLID"}},
      // The outline's four corners, closed by the polyline's flag.
      {kRedSquareBlueOutline, {"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "VERTEX", "SEQEND"}},
  };
  for (const Case& c : cases) {
    Load("[" + Layer("A", c.object) + "]");
    const std::vector<Entity> entities = Section(Written(), "ENTITIES");
    ASSERT_EQ(Kinds(entities), c.kinds) << c.object;
    if (c.kinds.front() == "POLYLINE") {
      EXPECT_EQ(Value(entities[0], 70), "     1") << c.object;
    }
  }
  Load("[" + Layer("A", kRedSquare) + "]");
  const Entity solid = Section(Written(), "ENTITIES").at(0);
  // Corners P3, P0, P2, P1 of the square 1 to 2 inches from the top left.
  EXPECT_EQ(Value(solid, 10), "1");
  EXPECT_EQ(Value(solid, 20), "9");
  EXPECT_EQ(Value(solid, 11), "1");
  EXPECT_EQ(Value(solid, 21), "10");
  EXPECT_EQ(Value(solid, 12), "2");
  EXPECT_EQ(Value(solid, 22), "9");
  EXPECT_EQ(Value(solid, 13), "2");
  EXPECT_EQ(Value(solid, 23), "10");
  EXPECT_EQ(Value(solid, 62), "     1");
}

TEST_F(DxfExportTest, CirclesAreWrittenByTheirFillAndTheOption) {
  struct Case {
    const char* object;
    const char* options;
    std::string first;
  } const cases[] = {
      {kCircle, "circles=asCircles", "CIRCLE"},    {kWhiteCircle, "circles=asCircles", "CIRCLE"},
      {kCircle, "circles=asPoly", "POLYLINE"},     {kRedDisc, "circles=asPoly", "POLYLINE"},
      {kEllipse, "circles=asCircles", "POLYLINE"},
  };
  for (const Case& c : cases) {
    Load("[" + Layer("A", c.object) + "]");
    const std::vector<Entity> entities = Section(Written(std::string("OS=UNIX, ") + c.options), "ENTITIES");
    ASSERT_FALSE(entities.empty()) << c.object;
    EXPECT_EQ(entities[0].front().second, c.first) << c.object << " " << c.options;
  }
  Load("[" + Layer("A", kCircle) + "]");
  const Entity circle = Section(Written(), "ENTITIES").at(0);
  EXPECT_EQ(Value(circle, 10), "1.5");
  EXPECT_EQ(Value(circle, 20), "9.5");
  EXPECT_EQ(Value(circle, 40), "0.5");

  // A disc: two half-circle arcs a band as wide as the radius.
  Load("[" + Layer("A", kRedDisc) + "]");
  std::vector<Entity> disc = Section(Written(), "ENTITIES");
  ASSERT_EQ(Kinds(disc), (std::vector<std::string>{"POLYLINE", "VERTEX", "VERTEX", "SEQEND"}));
  EXPECT_EQ(Value(disc[0], 40), "0.5");
  EXPECT_EQ(Value(disc[0], 62), "     1");
  EXPECT_EQ(Value(disc[1], 42), "1");
  EXPECT_EQ(Value(disc[1], 10), "1.25");
  EXPECT_EQ(Value(disc[2], 10), "1.75");
  EXPECT_EQ(Value(disc[2], 20), "9.5");

  // An ellipse's outline is closed.
  Load("[" + Layer("A", kEllipse) + "]");
  EXPECT_EQ(Value(Section(Written(), "ENTITIES").at(0), 70), "     1");
}

TEST_F(DxfExportTest, GroupsAreBlocksInsertedWhereTheyStand) {
  const std::string group =
      std::string(R"({"kind": 99, "frame": [0, 0, 72, 72], "members": [)") + kLine + "," + kLine + "]}";
  const std::string nested =
      std::string(R"({"kind": 99, "frame": [0, 0, 72, 72], "members": [)") + group + "," + kCircle + "]}";
  Load("[" + Layer("A", nested) + "," + Layer("Hidden", group, false) + "]");
  const std::vector<Pair> pairs = Written();
  const std::vector<Entity> blocks = Section(pairs, "BLOCKS");
  ASSERT_EQ(Kinds(blocks),
            (std::vector<std::string>{"BLOCK", "LINE", "LINE", "ENDBLK", "BLOCK", "INSERT", "CIRCLE", "ENDBLK"}));
  EXPECT_EQ(Value(blocks[0], 2), "Group1");
  EXPECT_EQ(Value(blocks[0], 8), "A");
  EXPECT_EQ(Value(blocks[4], 2), "Group2");
  EXPECT_EQ(Value(blocks[5], 2), "Group1");
  const std::vector<Entity> entities = Section(pairs, "ENTITIES");
  ASSERT_EQ(Kinds(entities), (std::vector<std::string>{"INSERT"}));
  EXPECT_EQ(Value(entities[0], 2), "Group2");
  EXPECT_EQ(Values(entities[0], 10), (std::vector<std::string>{"0"}));
}

TEST_F(DxfExportTest, TextRunsAreTextEntities) {
  const std::string text = R"({"kind": 2, "frame": [72, 72, 112, 540], "content": {"chars": "Plan A\rNext",
      "formats": [{"alignment": 0}], "paragraphs": [{"first": 0, "format": 0}], "runs": [{"first": 0, "style": 0}],
      "styles": [{"font": "DejaVu Sans", "ink": {"components": [0, 0, 65535, 0], "flags": 0, "model": "rgb ",
      "tint": 65535}, "size": 24.0, "style": 0}]}})";
  Load("[" + Layer("Notes", text) + "]");
  const std::vector<Entity> entities = Section(Written(), "ENTITIES");
  ASSERT_FALSE(entities.empty());
  std::vector<std::string> texts;
  for (const Entity& e : entities) {
    ASSERT_EQ(e.front().second, "TEXT");
    texts.push_back(Value(e, 1));
    EXPECT_EQ(Value(e, 7), "DEJAVUSA");
    EXPECT_EQ(Value(e, 999), "DejaVu Sans");
    EXPECT_EQ(Value(e, 62), "     5");
    EXPECT_EQ(Value(e, 50), "0");
  }
  std::string joined;
  for (const std::string& t : texts) joined += t;
  EXPECT_NE(joined.find("Plan"), std::string::npos) << joined;
  EXPECT_NE(joined.find("Next"), std::string::npos) << joined;
}

TEST_F(DxfExportTest, ARefusedCaptureFailsAndKeepsTheUsersFile) {
  Load("[" + Layer("A", kLine) + "]");
  const fs::path out = folder / "kept.dxf";
  std::ofstream(out) << "the user's file";
  lm::HostContext* context = modules.host().globals().hostContext;
  lm::DrawPortProcs* port = context->drawPort;
  context->drawPort = nullptr;
  const lm::host::FileOperationResult result = Export("OS=UNIX", out);
  context->drawPort = port;
  EXPECT_NE(result.status, 0);
  EXPECT_EQ(result.message, "The drawing could not be captured for DXF export.");
  EXPECT_EQ(lm::testing::ReadText(out), "the user's file");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);  // doc.json, kept.dxf
}

TEST_F(DxfExportTest, FillsWithoutOutlineAndDashedOutlines) {
  const std::string heptagon = R"({"kind": 9, "frame": [72, 72, 144, 144], "flags": ["closed"], "fill": 0,
      "points": [[72, 72], [100, 72], [144, 90], [144, 120], [120, 144], [90, 144], [72, 110]]})";
  const std::string blob = R"({"kind": 10, "frame": [72, 72, 144, 144], "flags": ["closed"], "fill": 0,
      "points": [[72, 72], [100, 60], [130, 60], [144, 144], [144, 144], [120, 150], [80, 150], [72, 72]]})";
  Load("[" + Layer("A", heptagon) + "]");
  EXPECT_TRUE(Section(Written(), "ENTITIES").empty());
  Load("[" + Layer("A", blob) + "]");
  const std::vector<Entity> curve = Section(Written(), "ENTITIES");
  ASSERT_FALSE(curve.empty());
  EXPECT_EQ(curve.front().front().second, "POLYLINE");
  EXPECT_EQ(curve.back().front().second, "SEQEND");

  // The third dash of the document's table names the outline and its vertices.
  const std::string dashedSquare =
      R"({"kind": 4, "frame": [72, 72, 144, 144], "flags": ["closed"], "pen": 2, "stroke": 1})";
  Load("[" + Layer("A", dashedSquare) + "]",
       R"([{"scale": 1.0, "lengths": [2.0, 2.0]}, {"scale": 1.0, "lengths": [4.0, 2.0]},
           {"scale": 1.0, "lengths": [8.0, 2.0, 1.0, 2.0]}])",
       3);
  const std::vector<Entity> dashed = Section(Written(), "ENTITIES");
  ASSERT_EQ(Kinds(dashed).size(), 6u);  // the polyline, four corners, its end
  for (size_t i = 0; i + 1 < dashed.size(); ++i) EXPECT_EQ(Value(dashed[i], 6), "DASH3") << i;
  EXPECT_EQ(Value(dashed[0], 62), "     5");
}

TEST_F(DxfExportTest, AGroupWithAttributesHasItsCirclesDrawn) {
  const std::string group = std::string(R"({"kind": 99, "frame": [72, 72, 144, 144], "members": [)") + kCircle + "]}";
  Load("[" + Layer("A", group + "," + kCircle) + "]");
  lm::PageService& pages = *modules.host().globals().hostServices->page;
  const lm::LayerRef layer = pages.GetLayerByIndex(pages.GetCurrentPage(), 1);
  modules.host().globals().hostServices->objectAttribute->SetAttributeLevel(pages.GetObjectByIndex(layer, 1), 64);
  const std::vector<Pair> pairs = Written();
  const std::vector<Entity> blocks = Section(pairs, "BLOCKS");
  ASSERT_GE(blocks.size(), 3u);
  EXPECT_EQ(blocks[1].front().second, "POLYLINE");
  EXPECT_EQ(Kinds(Section(pairs, "ENTITIES")), (std::vector<std::string>{"INSERT", "CIRCLE"}));
}

TEST_F(DxfExportTest, ASelectionIsWrittenUnderTheCurrentLayer) {
  Load("[" + Layer("Current", std::string(kLine) + "," + kCircle) + "," + Layer("Other", kLine) + "]");
  lm::PageService& pages = *modules.host().globals().hostServices->page;
  const lm::LayerRef layer = pages.GetLayerByIndex(pages.GetCurrentPage(), 1);
  modules.host().procs().SelectOnly(pages.GetObjectByIndex(layer, 2));
  files().SetOptionText(lm::kFileTypeExport, DxfType(), "OS=UNIX, lines=asLines, circles=asCircles");
  files().SetFileOperationMode(lm::kFileOperationBatch);
  const fs::path out = folder / "selection.dxf";
  const lm::host::FileOperationResult result = files().ExportFile(out.string(), DxfType(), lm::kFileExportSelection);
  files().SetFileOperationMode(0);
  ASSERT_EQ(result.status, 0) << result.message;
  const std::vector<Entity> entities = Section(Pairs(lm::testing::ReadText(out)), "ENTITIES");
  ASSERT_EQ(Kinds(entities), (std::vector<std::string>{"CIRCLE"}));
  EXPECT_EQ(Value(entities[0], 8), "CURRENT");
}

// The writers run on an engine of their own, into a stream of their own.
class DxfEngineTest : public ::testing::Test {
 protected:
  DxfEngineTest() {
    engine.OpenForWriting(4096, 1);
    lm::cadbridge::ResetExportState();
    lm::cadbridge::State().exportPageHeight = 11 << 16;
    lm::cadbridge::ExportState().layerName = "NOTES";
  }
  std::vector<Entity> Texts() { return Section(Pairs("  0\nSECTION\n  2\nENTITIES\n" + engine.Written()), "ENTITIES"); }
  lm::cadbridge::testing::EngineHost engine;
};

TEST_F(DxfEngineTest, PlacementAngleJustificationAndFont) {
  struct Case {
    int16_t justification, rotation;
    const char* font;
    const char* x;
    const char* code72;
    const char* angle;
    const char* style;
  } const cases[] = {
      {0, 0, "Mono", "1", "<none>", "0", "MONO"},
      {0, 450, "Mono", "1", "<none>", "45", "MONO"},
      {-1, 0, "Mono", "1.01389", "     2", "0", "MONO"},
      {1, -900, "Mono", "1", "     1", "-90", "MONO"},
      {0, 0, "Tall Serif Book Condensed", "1", "<none>", "0", "TALLSERI"},
  };
  for (const Case& c : cases) {
    lm::cadbridge::TextPlacement place;
    place.pen = {144 << 16, 72 << 16};
    place.justification = c.justification;
    place.rotation = c.rotation;
    place.height = 12 << 16;
    ASSERT_EQ(lm::cadbridge::WriteText("Plan\rA", place, c.font), 0);
  }
  const std::vector<Entity> texts = Texts();
  ASSERT_EQ(texts.size(), std::size(cases));
  for (size_t i = 0; i < texts.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(Value(texts[i], 8), "NOTES");
    EXPECT_EQ(Value(texts[i], 10), c.x) << i;
    EXPECT_EQ(Value(texts[i], 20), "9") << i;
    EXPECT_EQ(Value(texts[i], 40), "0.16667") << i;
    EXPECT_EQ(Value(texts[i], 72), c.code72) << i;
    EXPECT_EQ(Value(texts[i], 50), c.angle) << i;
    EXPECT_EQ(Value(texts[i], 7), c.style) << i;
    EXPECT_EQ(Value(texts[i], 999), c.font) << i;
    EXPECT_EQ(Value(texts[i], 1), "Plan A") << i;
  }
}

TEST_F(DxfEngineTest, RunsFollowThePenAndALineEndWritesNothing) {
  lm::DrawState& state = *engine.host.globals().hostContext->drawState;
  state.penLocation = {144 << 16, 72 << 16};
  lm::cadbridge::HookDrawTextRun(nullptr, 0, 0, "first", 5, 36 << 16, 0, lm::kPathFill);
  lm::cadbridge::HookDrawTextRun(nullptr, 0, 0, "end\r", 4, 36 << 16, 0, lm::kPathFill);
  lm::cadbridge::HookDrawTextRun(nullptr, 0, 0, std::string(300, 'x').c_str(), 300, 36 << 16, 0, lm::kPathFill);
  const std::vector<Entity> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Value(texts[0], 1), "first");
  EXPECT_EQ(Value(texts[0], 10), "1");
  EXPECT_EQ(Value(texts[1], 10), "1.5");
  EXPECT_EQ(Value(texts[1], 1), std::string(255, 'x'));
}

TEST_F(DxfEngineTest, AnInsertOfAGroupWithoutABlockFailsTheRunNamingItsLayer) {
  EXPECT_EQ(lm::cadbridge::WriteGroupInsert(4242), lm::cadbridge::kStatusNoGroupBlock);
  EXPECT_EQ(lm::cadbridge::Stream().lastError, lm::cadbridge::kStatusNoGroupBlock);
  EXPECT_EQ(lm::cadbridge::ExportState().failure, "A group on layer NOTES has no block in the DXF file.");
}

TEST(DxfFlattening, EverySegmentKeepsItsEndsAndNoPointIsDropped) {
  // Control points on the ends: the two ends alone.
  const lm::DoublePoint straight[4] = {{0, 0}, {0, 0}, {72, 72}, {72, 72}};
  EXPECT_EQ(lm::cadbridge::FlattenBezierPath(straight, 4, 4.0), (std::vector<lm::DoublePoint>{{0, 0}, {72, 72}}));
  // A long curved path: every segment starts and ends in the output, in order.
  std::vector<lm::DoublePoint> path;
  for (int i = 0; i < 5000; ++i) {
    const double x = i * 10.0;
    path.insert(path.end(), {{x, 0}, {x + 3, 40}, {x + 7, -40}, {x + 10, 0}});
  }
  const std::vector<lm::DoublePoint> flat = lm::cadbridge::FlattenBezierPath(path.data(), int32_t(path.size()), 4.0);
  ASSERT_GT(flat.size(), 2 * 5000u);
  EXPECT_EQ(flat.front(), path.front());
  EXPECT_EQ(flat.back(), path.back());
  size_t ends = 0;
  for (const lm::DoublePoint& p : flat)
    if (ends < 5000 && p == lm::DoublePoint{10.0 * double(ends + 1), 0}) ++ends;
  EXPECT_EQ(ends, 5000u);
}

}  // namespace
