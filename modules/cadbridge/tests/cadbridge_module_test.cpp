// The module as the host sees it: its file type, imports of files that an
// independent writer made, bad input, exports with their three option
// roads, and the recorded save.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "host/actions.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "host/ui.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "sdk/byte_order.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/services/action_service.h"
#include "sdk/services/page_service.h"

namespace {

namespace fs = std::filesystem;
using lm::testing::RunCommand;

const fs::path kData = fs::path(LUMARO_TEST_DIR) / "data";

// The four sections, empty, and the end of the file.
std::string Frame(const char* br) {
  std::string text;
  for (const char* section : {"HEADER", "TABLES", "BLOCKS", "ENTITIES"})
    text += std::string("  0") + br + "SECTION" + br + "  2" + br + section + br + "  0" + br + "ENDSEC" + br;
  return text + "  0" + br + "EOF" + br;
}

// The file holds the four sections in their order and EOF, and every line
// ends with `br` and nothing else.
::testing::AssertionResult WrittenWith(const std::string& text, const char* br) {
  const std::string end = std::string("  0") + br + "EOF" + br;
  if (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0)
    return ::testing::AssertionFailure() << "no EOF line ending the file";
  size_t at = 0;
  for (const char* section : {"HEADER", "TABLES", "BLOCKS", "ENTITIES"}) {
    at = text.find(std::string("SECTION") + br + "  2" + br + section + br, at);
    if (at == std::string::npos) return ::testing::AssertionFailure() << "no " << section << " section in its place";
  }
  std::string stripped;
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, std::strlen(br), br) == 0) {
      i += std::strlen(br);
      continue;
    }
    stripped.push_back(text[i++]);
  }
  if (stripped.find_first_of("\r\n") != std::string::npos)
    return ::testing::AssertionFailure() << "a line ends otherwise than with the chosen ending";
  return ::testing::AssertionSuccess();
}

class CadbridgeTest : public ::testing::Test {
 protected:
  CadbridgeTest() {
    modules.Start({"cadbridge"});
    tool = modules.host().tools().Find(lm::FourCC("DXFF"));
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  lm::host::Files& files() { return modules.host().files(); }
  lm::PageService& pages() { return *modules.host().globals().hostServices->page; }
  uint32_t DxfType() { return files().LookUp(lm::kFileTypeExport, "dxf"); }

  std::vector<std::string> LayerNames() {
    std::vector<std::string> names;
    const lm::PageRef page = pages().GetCurrentPage();
    for (int32_t i = 1; i <= pages().GetLayerCount(page); ++i) {
      char name[256] = {};
      pages().GetLayerName(pages().GetLayerByIndex(page, i), name, sizeof name);
      names.push_back(name);
    }
    return names;
  }

  fs::path WriteFile(const std::string& name, const std::string& bytes) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  void LoadSample() { lm::host::LoadDocumentFile(modules.host(), fs::path(LUMARO_SOURCE_DIR) / "samples/sample.json"); }

  // An export in the command line's batch mode, with `text` as the stored option text.
  lm::host::FileOperationResult ExportWithText(const fs::path& path, const std::string& text) {
    files().SetOptionText(lm::kFileTypeExport, DxfType(), text);
    files().SetFileOperationMode(lm::kFileOperationBatch);
    const lm::host::FileOperationResult result = files().ExportFile(path.string(), DxfType());
    files().SetFileOperationMode(0);
    return result;
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  int16_t tool = 0;
};

TEST_F(CadbridgeTest, RegistersItsFileTypeWithTheDefaultOptionText) {
  ASSERT_NE(DxfType(), 0u);
  const lm::FileTypeRecord& r = files().Type(lm::kFileTypeExport, DxfType())->record;
  EXPECT_EQ(r.owner, lm::FourCC("DXFF"));
  EXPECT_EQ(r.version, 1);
  EXPECT_STREQ(r.pattern, "*.DXF");
  EXPECT_STREQ(r.name, "DXF (*.DXF)");
  EXPECT_STREQ(r.extension, "dxf");
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.flags, 0x408u);
  EXPECT_EQ(r.hasOptionText, 1);
  EXPECT_STREQ(r.optionText, "OS=DOS, lines=asPoly, circles=asPoly");
  // Offered for opening as well.
  EXPECT_EQ(files().OpenersFor("drawing.DXF"),
            std::vector<const lm::host::RegisteredFileType*>{files().Type(lm::kFileTypeExport, DxfType())});
}

TEST_F(CadbridgeTest, ImportsFilesOfAnIndependentWriterWithTheirLayers) {
  struct Case {
    const char* file;
    std::vector<std::string> layers;
  } const cases[] = {
      // The LAYER table's layers first ("Defpoints" is not "DEFPOINTS").
      {"layers_r12.dxf", {"0", "Defpoints", "Walls", "Doors", "lower"}},
      {"with_objects.dxf", {"0", "Defpoints", "Edges"}},
      {"entities_only.dxf", {"Only"}},
  };
  for (const Case& c : cases) {
    modules.host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
    const lm::host::FileOperationResult result = files().ImportFile((kData / c.file).string());
    EXPECT_EQ(result.status, 0) << c.file << ": " << result.message << " " << result.error;
    EXPECT_EQ(LayerNames(), c.layers) << c.file;
  }
}

// The LAYER table's layers come first, and a layer that is off in the file
// is hidden; every converted entity is an object on its layer.
// The worked cases of blocks, texts, faces, points, ellipses, rays and fitted
// polylines, written by the independent writer: what each layer holds, as
// kinds (a group's members in brackets) and texts.
TEST_F(CadbridgeTest, AnIndependentWritersBlocksTextsAndCurvesBecomeTheirObjects) {
  const lm::host::FileOperationResult result = files().ImportFile((kData / "parts_r2000.dxf").string());
  ASSERT_EQ(result.status, 0) << result.message;
  // A file opened as a new document starts with no history, and recording is on again after it.
  EXPECT_FALSE(modules.host().undo().CanUndo());
  EXPECT_EQ(modules.host().globals().undoRecordingOff, 0);
  lm::host::Documents& documents = modules.host().documents();
  const std::function<std::string(lm::ObjectRef)> shape = [&](lm::ObjectRef ref) {
    const lm::host::DrawingObject& o = *documents.FindObject(ref);
    std::string text = std::to_string(o.kind());
    if (o.kind() == lm::kObjectPolygon || o.kind() == lm::kObjectBezier) text += ":" + std::to_string(o.points.size());
    if (o.kind() == lm::kObjectText) text += "'" + o.extras().text.chars + "'";
    if (o.members.empty()) return text;
    text += "[";
    for (size_t i = 0; i < o.members.size(); ++i) text += (i == 0 ? "" : " ") + shape(o.members[i]);
    return text + "]";
  };
  std::map<std::string, std::string> held;
  const lm::PageRef page = pages().GetCurrentPage();
  for (int32_t l = 1; l <= pages().GetLayerCount(page); ++l) {
    const lm::LayerRef layer = pages().GetLayerByIndex(page, l);
    char name[256] = {};
    pages().GetLayerName(layer, name, sizeof name);
    for (int32_t i = 1; i <= pages().GetObjectCount(layer); ++i)
      held[name] += (i == 1 ? "" : " ") + shape(pages().GetObjectByIndex(layer, i));
  }
  const std::map<std::string, std::string> expected = {
      {"Twice", "99[3] 99[3]"},
      {"Turned", "99[3]"},
      {"Mirrored", "99[3]"},
      {"Nested", "99[99[3] 99[3]]"},
      // The writer wraps an insert with attributes in a block of its own; the
      // insert is its block's group with the attribute's text.
      {"Attributes", "99[99[99[3] 2'tagged']]"},
      {"Texts",
       "2'45\xB0' 2'\xB1"
       "0.5' 2'\xD8"
       "20' 2'100%' 2'one two' 2'plain'"},
      {"Faces", "9:4 9:5"},
      {"Points", "99[3 3 6]"},
      {"Ellipses", "6 10:8"},
      {"Rays", "3 3"},
      {"Splines", "10:4"},
  };
  for (const auto& [layer, objects] : expected) EXPECT_EQ(held[layer], objects) << layer;
  // The empty block's insert and the definition point made no object.
  EXPECT_EQ(held["Empty"], "");
  EXPECT_EQ(held["Defpoints"], "");
}

TEST_F(CadbridgeTest, TheTablesLayersComeFirstAndALayerThatIsOffIsHidden) {
  const lm::host::FileOperationResult result = files().ImportFile((kData / "tables_r2000.dxf").string());
  ASSERT_EQ(result.status, 0) << result.message;
  EXPECT_EQ(LayerNames(), (std::vector<std::string>{"0", "Defpoints", "WALLS", "BLUE"}));
  const lm::PageRef page = pages().GetCurrentPage();
  std::vector<int32_t> visible, objects;
  for (int32_t i = 1; i <= pages().GetLayerCount(page); ++i) {
    const lm::LayerRef layer = pages().GetLayerByIndex(page, i);
    visible.push_back(pages().GetLayerVisible(page, layer));
    objects.push_back(pages().GetObjectCount(layer));
  }
  EXPECT_EQ(visible, (std::vector<int32_t>{1, 1, 0, 1}));
  EXPECT_EQ(objects, (std::vector<int32_t>{0, 0, 3, 3}));
}

TEST_F(CadbridgeTest, BadInputAnswersAndLeavesTheLayersAsTheyWere) {
  const std::vector<std::string> before = LayerNames();
  struct Case {
    const char* what;
    std::string bytes;
    int32_t status;
  } const cases[] = {
      {"a text file", "hello, this is not a drawing\n", 1},
      {"an empty file", "", 1},
      {"a first group that is no section", "  0\nLINE\n", 1},
      {"a code line that is no number",
       "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nA\n  8\nB\nxx\n1\n  0\nENDSEC\n  0\nEOF\n", -1},
      {"a value line missing at the end", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nA\n  8\n", -1},
      {"a section without ENDSEC", "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n", -1},
      {"a table name group other than 2",
       "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  3\nLAYER\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n", -1},
      {"a layer entry in a line type table",
       "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLTYPE\n  0\nLAYER\n  2\nA\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n",
       -1},
      {"an unreadable group code in the header",
       "  0\nSECTION\n  2\nHEADER\n  9\n$EXTMIN\n x\n1\n  0\nENDSEC\n  0\nEOF\n", -1},
      {"a polyline without SEQEND",
       "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nP\n  0\nENDTAB\n  0\nENDSEC\n"
       "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  8\nP\n  0\nVERTEX\n 10\n1\n 20\n1\n  0\nENDSEC\n  0\nEOF\n",
       -1},
      {"a layer name longer than its field",
       "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\nNEW\n  0\nLINE\n  8\n" + std::string(40, 'L') +
           "\n  0\nENDSEC\n  0\nEOF\n",
       -1},
  };
  for (const Case& c : cases) {
    const fs::path path = WriteFile("bad.dxf", c.bytes);
    const lm::host::FileOperationResult result = files().ImportFile(path.string());
    EXPECT_EQ(result.status, c.status) << c.what;
    if (c.status == -1) {
      EXPECT_EQ(result.message, "Bad data in DXF file") << c.what;
    }
    EXPECT_EQ(LayerNames(), before) << c.what;
  }
}

TEST_F(CadbridgeTest, TruncationsAndRandomBytesNeverCrash) {
  const std::string whole = lm::testing::ReadText(kData / "layers_r12.dxf");
  for (size_t size = 0; size < whole.size(); size += 97) {
    const fs::path path = WriteFile("cut.dxf", whole.substr(0, size));
    const int32_t status = files().ImportFile(path.string()).status;
    EXPECT_TRUE(status == 0 || status == 1 || status == -1) << size << ": " << status;
  }
  std::mt19937 random(37);
  for (int run = 0; run < 20; ++run) {
    std::string bytes(size_t(random() % 3000), '\0');
    for (char& b : bytes) b = char(random() % 256);
    if (run % 2 == 0) bytes = "  0\nSECTION\n" + bytes;
    const fs::path path = WriteFile("random.dxf", bytes);
    const int32_t status = files().ImportFile(path.string()).status;
    EXPECT_TRUE(status == 0 || status == 1 || status == -1) << run << ": " << status;
  }
}

TEST_F(CadbridgeTest, StoredOptionTextsChooseTheLineEnding) {
  LoadSample();
  struct Case {
    const char* text;
    const char* br;
  } const cases[] = {
      {"OS=DOS, lines=asPoly, circles=asPoly", "\r\n"},
      {"OS=unix, lines=ASLINES, circles=asCircles", "\n"},
      {"OS=Mac", "\r"},
      {"lines=asLines", "\r\n"},
  };
  for (const Case& c : cases) {
    const fs::path out = folder / "out.dxf";
    const lm::host::FileOperationResult result = ExportWithText(out, c.text);
    ASSERT_EQ(result.status, 0) << c.text << " " << result.error;
    EXPECT_TRUE(WrittenWith(lm::testing::ReadText(out), c.br)) << c.text;
  }
}

TEST_F(CadbridgeTest, TheWrittenFrameReadsInAnIndependentReader) {
  LoadSample();
  const fs::path out = folder / "out.dxf";
  ASSERT_EQ(ExportWithText(out, "OS=UNIX").status, 0);
  int status = 0;
  const std::string script =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "auditor = doc.audit()\n"
      "print('audit found errors' if auditor.has_errors else 'ok')\n";
  const fs::path check = WriteFile("check.py", script);
  const std::string answer =
      RunCommand(std::string(LUMARO_PYTHON) + " '" + check.string() + "' '" + out.string() + "' 2>&1", &status);
  if (answer.find("No module named") != std::string::npos) GTEST_SKIP() << "python3-ezdxf is not installed";
  EXPECT_EQ(status, 0) << answer;
  EXPECT_NE(answer.find("ok"), std::string::npos) << answer;
}

TEST_F(CadbridgeTest, TheScriptedDialogAndThePathTextGiveTheirOptions) {
  LoadSample();
  const fs::path out = folder / "dialog.dxf";
  // Outside a batch the export asks: Unix, then OK.
  modules.host().ui().script().PressItem(12).PressItem(1);
  ASSERT_EQ(files().ExportFile(out.string(), DxfType()).status, 0);
  EXPECT_TRUE(WrittenWith(lm::testing::ReadText(out), "\n"));
  // Nothing changed in the dialog: DOS.
  ASSERT_EQ(files().ExportFile(out.string(), DxfType()).status, 0);
  EXPECT_TRUE(WrittenWith(lm::testing::ReadText(out), "\r\n"));

  struct Case {
    const char* text;
    const char* br;
  } const cases[] = {{"OS,2,lines,0,circles,0", "\n"},
                     {"OS,1,lines,1,circles,1", "\r\n"},
                     {"OS,3,lines,1,circles,1", "\r"},
                     {"2", "\r\n"}};
  for (const Case& c : cases) {
    struct {
      lm::PathExportRecord record;
      char text[64];
    } path{};
    const fs::path target = folder / "path.dxf";
    std::snprintf(path.record.path, sizeof path.record.path, "%s", target.c_str());
    path.record.optionTextSize = uint32_t(std::strlen(c.text));
    std::memcpy(path.text, c.text, path.record.optionTextSize);
    lm::FileByPathRequest request{};
    request.kind = lm::kFileByPathExport;
    request.result = -1;
    request.path = &path.record;
    modules.Send(tool, lm::TM_FILE_BY_PATH, &request);
    EXPECT_EQ(request.result, 0) << c.text;
    EXPECT_EQ(request.done, 1) << c.text;
    EXPECT_TRUE(WrittenWith(lm::testing::ReadText(target), c.br)) << c.text;
  }
}

TEST_F(CadbridgeTest, AnExistingFileIsReplacedOnlyBySuccess) {
  LoadSample();
  const fs::path out = WriteFile("existing.dxf", "the user's file");
  // Cancel in the options dialog: the file stays as it was.
  modules.host().ui().script().PressItem(2);
  EXPECT_EQ(files().ExportFile(out.string(), DxfType()).status, 2);
  EXPECT_EQ(lm::testing::ReadText(out), "the user's file");
  ASSERT_EQ(ExportWithText(out, "OS=UNIX").status, 0);
  EXPECT_TRUE(WrittenWith(lm::testing::ReadText(out), "\n"));
  // Nothing else is left in the folder.
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++count;
  EXPECT_EQ(count, 1u);
}

TEST_F(CadbridgeTest, RecordedExportsReplayWithTheirLineEnding) {
  LoadSample();
  lm::host::Actions& actions = modules.host().actions();
  actions.StartRecording();
  const fs::path out = folder / "recorded.dxf";
  ASSERT_EQ(ExportWithText(out, "OS=DOS").status, 0);
  actions.StopRecording();
  ASSERT_EQ(actions.steps().size(), 1u);
  lm::host::RecordedStep& step = actions.steps().front();
  EXPECT_EQ(step.ownerCode, lm::FourCC("mfil"));
  EXPECT_EQ(step.actionId, 26054u);
  lm::DescriptorItem* ending = nullptr;
  for (lm::DescriptorItem& item : step.descriptor->items)
    if (item.key == 36594) ending = &item;
  ASSERT_NE(ending, nullptr);
  EXPECT_EQ(lm::LoadLE32(ending->value.data()), 36598u);

  struct Case {
    uint32_t code;
    int32_t result;
    const char* br;
  } const cases[] = {{36598, 0, "\r\n"}, {36597, 0, "\n"}, {36599, -1, nullptr}};
  for (const Case& c : cases) {
    fs::remove(out);
    lm::StoreLE32(ending->value.data(), c.code);
    EXPECT_EQ(actions.Play() == 0, c.result == 0) << c.code;
    if (c.br != nullptr) {
      EXPECT_TRUE(WrittenWith(lm::testing::ReadText(out), c.br)) << c.code;
    } else {
      // A line ending the writer has none for writes no file.
      EXPECT_FALSE(fs::exists(out)) << c.code;
    }
  }
}

TEST_F(CadbridgeTest, APerformWithTheWrongSizeDoesNothing) {
  LoadSample();
  lm::host::Actions& actions = modules.host().actions();
  actions.StartRecording();
  uint8_t data[304] = {};
  lm::ActionPerformRecord request{26921, data, 303, 0};
  EXPECT_EQ(modules.Send(tool, lm::TM_ACTION_PERFORM, &request), 1);
  EXPECT_TRUE(actions.steps().empty());
  request.size = 304;
  EXPECT_EQ(modules.Send(tool, lm::TM_ACTION_PERFORM, &request), 1);
  EXPECT_EQ(actions.steps().size(), 1u);
  actions.StopRecording();
  lm::ActionPlayRecord play{4, 12345, nullptr, 77};
  EXPECT_EQ(modules.Send(tool, lm::TM_ACTION_PLAY, &play), 1);
  EXPECT_EQ(play.result, 77);
}

// Asked what an item does, each options dialog gives the item's help text;
// items without one give none.
TEST_F(CadbridgeTest, TheOptionDialogsExplainTheirItems) {
  LoadSample();
  lm::host::Ui& ui = modules.host().ui();
  ui.script().AskHelp(11).AskHelp(13).AskHelp(17).AskHelp(20).AskHelp(15).AskHelp(2).PressItem(2);
  EXPECT_EQ(files().ExportFile((folder / "help.dxf").string(), DxfType()).status, 2);
  const fs::path drawing = WriteFile("drawing.dxf", Frame("\n"));
  ui.script().AskHelp(30).AskHelp(49).AskHelp(36).AskHelp(2).PressItem(2);
  EXPECT_EQ(files().ImportFile(drawing.string()).status, 2);

  struct Shown {
    int16_t dialog;
    int32_t item;
    std::string text;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;
  for (const lm::host::ShownHelp& help : ui.shownHelp()) {
    shown.push_back({help.dialog, help.item, help.text});
    EXPECT_EQ(help.width, -1);
  }
  const std::vector<Shown> expected = {
      {2029, 11, "File lines will end with \\r."},
      {2029, 13, "File lines will end with \\r\\n."},
      {2029, 17, "Allows retention of color and line widths but results in a larger file."},
      {2029, 20, "Color and line widths will not be retained."},
      {2029, 2, "Cancels the file export."},
      {2030, 30, "Document will be scaled to one Lumaro page."},
      {2030, 49, "Reduces the arc bounding rectangle to the visible arc."},
      {2030, 2, "Cancels the file import."},
  };
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(ui.missingTemplates().empty());
}

}  // namespace
