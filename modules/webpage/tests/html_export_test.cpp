// The module end to end, loaded into the stand-in host with the raster module
// (which writes the pictures): the three roads to the options, the JPEG
// quality reaching the coder, links, and exports recorded and replayed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exportkit/filter.h"
#include "exportkit/options_dialog.h"
#include "host/actions.h"
#include "host/alerts.h"
#include "host/document_file.h"
#include "host/files.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "html_export_action.h"
#include "html_options_dialog.h"
#include "sdk/byte_order.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/url_engine.h"
#include "shell/module_globals.h"

namespace lm::webpage {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

// Every file below `root` by its relative path, with its bytes.
Tree ReadTree(const fs::path& root) {
  Tree tree;
  if (!fs::exists(root)) return tree;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) tree[fs::relative(entry.path(), root).string()] = lm::testing::ReadText(entry.path());
  return tree;
}

// The tree with its pictures named by the order in which the pages refer to
// them: the writer names pictures uniquely per export.
Tree WithPicturesInOrder(const Tree& tree) {
  std::map<std::string, std::string> names;  // written name -> name in order
  for (const auto& [path, bytes] : tree) {
    if (!path.ends_with(".htm")) continue;
    for (size_t at = bytes.find("src=\""); at != std::string::npos; at = bytes.find("src=\"", at + 1)) {
      const size_t start = bytes.find_last_of('/', bytes.find('"', at + 5)) + 1;
      const std::string name = bytes.substr(start, bytes.find('"', at + 5) - start);
      if (!names.contains(name))
        names[name] = "picture" + std::to_string(names.size()) + fs::path(name).extension().string();
    }
  }
  Tree out;
  for (const auto& entry : tree) {
    std::string path = entry.first, bytes = entry.second;
    for (const auto& [from, to] : names) {
      for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
      if (fs::path(path).filename() == from) path = (fs::path(path).parent_path() / to).string();
    }
    out[path] = bytes;
  }
  return out;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

constexpr lm::Fixed F(double v) { return lm::Fixed(v * 65536.0); }

// Options every road can give and that differ from the built-in ones.
constexpr const char* kOptionText =
    "bCreateFolder=0 bImageFolder=1 bSeparatePages=1 bGenerateMainFile=0 bExternalStyles=1 iTextRendering=2 "
    "iImageFormat=2 iImageQuality=4 iAntialiasing=3 iExportMode=2 iFileFormat=2";

class HtmlExportTest : public ::testing::Test {
 protected:
  explicit HtmlExportTest(std::initializer_list<std::string> names = {"webpage", "rasterport"}) {
    modules.Start(names);
    typeId = host().files().LookUp(lm::kFileTypeExport, "htm");
  }
  lm::host::Host& host() { return modules.host(); }
  const lm::HostProcs& procs() { return host().procs(); }
  void LoadSample() { lm::host::LoadDocumentFile(host(), fs::path(LUMARO_SOURCE_DIR) / "samples/sample.json"); }
  // An export with the option text, as the command line runs it.
  lm::host::FileOperationResult ExportWithText(const fs::path& out, const std::string& text) {
    host().files().SetOptionText(lm::kFileTypeExport, typeId, text);
    host().files().SetFileOperationMode(lm::kFileOperationBatch);
    const lm::host::FileOperationResult result = host().files().ExportFile(out.string(), typeId);
    host().files().SetFileOperationMode(0);
    return result;
  }
  lm::ObjectRef Rectangle(lm::FixedRect frame, const lm::ColorRecord& colour) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    EXPECT_EQ(procs().SetObjectFillInkData(object, lm::kInkSolid, &colour, sizeof colour, ""), 0);
    procs().RecalcObjectBounds(object, 0);
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host().services().page->PlaceObjectAt(&top, object), 0);
    return object;
  }
  // A drawing of two rectangles in two colours.
  void SmallDrawing() {
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    Rectangle(lm::FixedRect{F(10), F(10), F(40), F(60)}, {0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")});
    Rectangle(lm::FixedRect{F(50), F(10), F(90), F(70)}, {0, {}, 65535, {0, 30000, 65535, 0}, lm::FourCC("rgb ")});
  }
  int16_t ToolId() { return host().tools().Find(kHtmlCode); }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  uint32_t typeId = 0;
};

TEST_F(HtmlExportTest, TextRecordAndScriptedDialogGiveTheSameOutput) {
  ASSERT_NE(typeId, 0u);
  // The registered option text is the module's default.
  EXPECT_STREQ(host().files().Type(lm::kFileTypeExport, typeId)->options.optionText, kDefaultHtmlOptionText);
  LoadSample();

  fs::create_directories(folder.path() / "text");
  ASSERT_EQ(ExportWithText(folder.path() / "text/page.htm", kOptionText).status, 0);

  // The test reads the option text with the module's own reader, which
  // compares through the host.
  lm::ModuleHostProcs = &host().procs();
  HtmlOptionsRecord record = DefaultHtmlRecord();
  ReadHtmlOptionText(record, kOptionText);
  lm::ModuleHostProcs = nullptr;
  fs::create_directories(folder.path() / "record");
  lm::FileSpec spec = 0;
  ASSERT_EQ(host().services().fileSystem->NewFileSpecFromPath((folder.path() / "record/page.htm").c_str(), &spec), 0);
  lm::ExportDocumentRequest request{spec, lm::kFileExportOrdinary, 0, 0, record.data()};
  EXPECT_EQ(modules.Send(ToolId(), lm::TM_EXPORT_DOCUMENT, &request), 0);
  host().services().fileSystem->DisposeFileSpec(spec);

  host()
      .ui()
      .script()
      .PressItem(kItemCreateFolder)  // on -> off
      .PressItem(kItemGenerateMainFile)
      .SetValue(kItemTextRendering, 2)
      .SetValue(kItemImageFormat, 2)
      .SetValue(kItemImageQuality, 4)
      .SetValue(kItemAntialiasing, 3)
      .SetValue(kItemExportMode, 2)
      .SetValue(kItemFileFormat, 2)
      .PressItem(lm::exportkit::kItemOk);
  fs::create_directories(folder.path() / "dialog");
  ASSERT_EQ(host().files().ExportFile((folder.path() / "dialog/page.htm").string(), typeId).status, 0);
  EXPECT_TRUE(host().ui().script().empty());

  const Tree text = ReadTree(folder.path() / "text");
  ASSERT_GT(text.size(), 2u);
  // XHTML in CSS layout with JPEG pictures, one file per page and no main file.
  bool jpeg = false;
  for (const auto& [name, bytes] : text) {
    jpeg = jpeg || name.ends_with(".jpg");
    EXPECT_FALSE(name.ends_with(".gif")) << name;
    if (name.ends_with(".htm")) {
      EXPECT_NE(bytes.find("<?xml"), std::string::npos) << name;
    }
  }
  EXPECT_TRUE(jpeg);
  EXPECT_EQ(WithPicturesInOrder(ReadTree(folder.path() / "record")), WithPicturesInOrder(text));
  EXPECT_EQ(WithPicturesInOrder(ReadTree(folder.path() / "dialog")), WithPicturesInOrder(text));
}

TEST_F(HtmlExportTest, CancelInTheDialogWritesNothing) {
  LoadSample();
  host().ui().script().SetValue(kItemExportMode, 2).PressItem(lm::exportkit::kItemCancel);
  const fs::path out = folder.path() / "page.htm";
  const lm::host::FileOperationResult result = host().files().ExportFile(out.string(), typeId);
  EXPECT_EQ(result.status, lm::exportkit::kRunCancelled);
  EXPECT_TRUE(host().ui().script().empty());
  EXPECT_EQ(ReadTree(folder.path()), Tree{});
}

// Pictures are written while the page goes on: one that cannot be written
// still fails the export with its path and reason, and leaves no page and
// none of the run's pictures, in either layout.
TEST_F(HtmlExportTest, APictureThatCannotBeWrittenFailsTheExport) {
  SmallDrawing();
  for (const char* mode : {"1", "2"}) {
    const fs::path out = folder.path() / mode / "page.htm";
    fs::create_directories(out.parent_path());
    // A file where the pictures' folder would be.
    ASSERT_TRUE(lm::testing::WriteFile(out.parent_path() / "page_res", "in the way"));
    const lm::host::FileOperationResult result =
        ExportWithText(out, std::string("bCreateFolder=0 bSeparatePages=0 iExportMode=") + mode);
    EXPECT_NE(result.status, 0) << mode;
    ASSERT_FALSE(host().alerts().shown().empty()) << mode;
    const std::string& message = host().alerts().shown().back().message;
    EXPECT_NE(message.find("page_res: a file of that name is in the way"), std::string::npos) << message;
    EXPECT_EQ(ReadTree(out.parent_path()), (Tree{{"page_res", "in the way"}})) << mode;
  }
}

// The luminance quantisation table of a JPEG file (the first DQT table).
std::vector<int> FirstQuantisationTable(const std::string& jpeg) {
  const size_t at = jpeg.find("\xFF\xDB");
  if (at == std::string::npos || at + 5 + 64 > jpeg.size()) return {};
  std::vector<int> table;
  for (size_t i = 0; i < 64; ++i) table.push_back(static_cast<uint8_t>(jpeg[at + 5 + i]));
  return table;
}

TEST_F(HtmlExportTest, TheQualityOptionReachesTheJpegCoder) {
  SmallDrawing();
  std::map<int, std::vector<int>> tables;
  for (int quality : {1, 4}) {
    const fs::path out = folder.path() / std::to_string(quality) / "page.htm";
    fs::create_directories(out.parent_path());
    const std::string text = "bCreateFolder=0 bSeparatePages=0 iImageFormat=2 iImageQuality=" + std::to_string(quality);
    ASSERT_EQ(ExportWithText(out, text).status, 0);
    for (const auto& [name, bytes] : ReadTree(out.parent_path()))
      if (name.ends_with(".jpg")) tables[quality] = FirstQuantisationTable(bytes);
    ASSERT_EQ(tables[quality].size(), 64u) << quality;
  }
  // Best quality quantises finer everywhere and coarser nowhere than draft.
  int finer = 0;
  for (size_t i = 0; i < 64; ++i) {
    EXPECT_LE(tables[1][i], tables[4][i]) << i;
    finer += tables[1][i] < tables[4][i] ? 1 : 0;
  }
  EXPECT_GT(finer, 32);
}

// A drawing whose objects carry links assigned through the URL engine's suite.
class HtmlLinkTest : public HtmlExportTest {
 protected:
  HtmlLinkTest() : HtmlExportTest({"webpage", "rasterport", "linkmarks"}) {}
};

TEST_F(HtmlLinkTest, LinkedObjectsAreWrappedInAnEscapedLink) {
  SmallDrawing();
  const lm::ObjectRef linked =
      Rectangle(lm::FixedRect{F(100), F(10), F(130), F(60)}, {0, {}, 65535, {0, 65535, 0, 0}, lm::FourCC("rgb ")});
  lm::SuiteBroker* broker = nullptr;
  procs().GetSuiteBroker(&broker);
  void* table = nullptr;
  ASSERT_EQ(broker->AcquireSuite(lm::kUrlEngineSuiteName, 1, &table), 0);
  auto* suite = static_cast<lm::PictUrlEngSuite*>(table);
  int32_t number = 0;
  ASSERT_EQ(suite->NewUrlEntry(&number, "http://x.example/a b?c=1&d=\"2\""), 0);
  ASSERT_EQ(suite->SetObjectUrlIndex(linked, number), 0);

  const fs::path out = folder.path() / "links.htm";
  ASSERT_EQ(ExportWithText(out, "bCreateFolder=0 bSeparatePages=0 iExportMode=2").status, 0);
  const std::string html = lm::testing::ReadText(out);
  EXPECT_EQ(Count(html, "<a "), 1u) << html;
  EXPECT_EQ(Count(html, "</a>"), 1u);
  const size_t link = html.find("<a href=\"http://x.example/a%20b?c=1&amp;d=%222%22\" target=\"_top\">");
  ASSERT_NE(link, std::string::npos) << html;
  // The link holds exactly one object's box: the linked one.
  const size_t end = html.find("</a>", link);
  EXPECT_EQ(Count(html.substr(link, end - link), "<img "), 1u);
  EXPECT_EQ(Count(html, "<img "), 3u);
  EXPECT_EQ(std::system(("tidy -q -e " + out.string() + " 2>/dev/null").c_str()), 0);
}

// Exports recorded while the host records, and their replay.
class HtmlActionTest : public HtmlExportTest {
 protected:
  // Records one export of the small drawing into `out` and answers the tree written.
  Tree RecordExport(const fs::path& out) {
    SmallDrawing();
    fs::create_directories(out.parent_path());
    host().actions().StartRecording();
    EXPECT_EQ(ExportWithText(out,
                             "bSeparatePages=0 iFileFormat=2 iExportMode=2 iImageFormat=2 iImageQuality=4 "
                             "iAntialiasing=5")
                  .status,
              0);
    host().actions().StopRecording();
    return ReadTree(out.parent_path());
  }
};

TEST_F(HtmlActionTest, ARecordedExportReplaysWithItsOptionsAndNoDialog) {
  const fs::path out = folder.path() / "site/page.htm";
  const Tree first = RecordExport(out);
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(host().actions().steps().size(), 1u);
  const lm::host::RecordedStep& step = host().actions().steps()[0];
  EXPECT_EQ(step.ownerCode, kHtmlActionOwner);
  EXPECT_EQ(step.actionId, kHtmlActionStep);
  ASSERT_TRUE(step.descriptor);
  std::map<uint32_t, uint32_t> enumerated;
  for (const lm::DescriptorItem& item : step.descriptor->items)
    if (item.type == lm::kTypeEnumerated) enumerated[item.key] = lm::LoadLE32(item.value.data());
  EXPECT_EQ(enumerated[36501], kHtmlExportActionId);
  EXPECT_EQ(enumerated[36567], 36571u);  // XHTML 1
  EXPECT_EQ(enumerated[36533], 36556u);  // quality 4: draft
  EXPECT_EQ(enumerated[36513], 36523u);  // anti-aliasing 5: none

  // The replay runs in the interactive mode, where the export would ask
  // through its dialog: the script stays untouched.
  fs::remove_all(out.parent_path());
  fs::create_directories(out.parent_path());
  host().ui().script().PressItem(lm::exportkit::kItemCancel);
  EXPECT_EQ(host().actions().Play(), 0);
  EXPECT_EQ(host().ui().script().size(), 1u);
  EXPECT_EQ(WithPicturesInOrder(ReadTree(out.parent_path())), WithPicturesInOrder(first));
}

TEST_F(HtmlActionTest, AFailedReplayIsAFailure) {
  const fs::path out = folder.path() / "site/page.htm";
  ASSERT_FALSE(RecordExport(out).empty());
  ASSERT_EQ(host().actions().steps().size(), 1u);
  // Where the export's folder was, a file now stands: nothing can be written.
  fs::remove_all(out.parent_path());
  std::ofstream(out.parent_path()) << "in the way";
  EXPECT_NE(host().actions().Play(), 0);
  EXPECT_EQ(lm::testing::ReadText(out.parent_path()), "in the way");
}

TEST_F(HtmlActionTest, StoredStepDataIsPerformed) {
  SmallDrawing();
  const fs::path out = folder.path() / "stored/page.htm";
  fs::create_directories(out.parent_path());
  HtmlActionOptions options;
  options.separatePages = 0;
  options.createFolder = 0;
  options.fileFormat = 2;
  lm::host::RecordedStep step;
  step.module = ToolId();
  step.ownerCode = kHtmlActionOwner;
  step.actionId = kHtmlExportActionId;
  step.hasData = true;
  step.data.resize(kHtmlActionDataSize);
  lm::FileRecord record{};
  record.kind = lm::kFileExportOrdinary;
  ASSERT_EQ(host().services().fileSystem->NewFileSpecFromPath(out.c_str(), &record.fileSpec), 0);
  std::memcpy(step.data.data(), &record, sizeof record);
  StoreActionOptions(options, step.data.data() + sizeof record);
  EXPECT_EQ(host().actions().PlayStep(step), 0);
  host().services().fileSystem->DisposeFileSpec(record.fileSpec);
  ASSERT_TRUE(fs::exists(out));
  EXPECT_NE(lm::testing::ReadText(out).find("<?xml"), std::string::npos);
}

TEST(HtmlActionOptionsTest, RecordsAndActionOptionsConvertBothWays) {
  HtmlOptionsRecord record = DefaultHtmlRecord();
  record[kHtmlImageQuality] = 4;
  record[kHtmlAntialiasing] = 5;
  record[kHtmlFileFormat] = 2;
  record[kHtmlLineEnding] = 2;
  record[kHtmlExportMode] = 1;
  record[kHtmlExternalStyles] = 1;  // kept: the export clears it for table layouts
  const HtmlActionOptions options = ActionOptionsFromRecord(record);
  EXPECT_EQ(options.qualityCode, 3u);
  EXPECT_EQ(options.antialiasingCode, 0u);
  EXPECT_EQ(options.fileFormat, 2);
  HtmlOptionsRecord back = RecordFromActionOptions(options);
  EXPECT_EQ(back[kHtmlLineEnding], 0);  // never carried
  EXPECT_EQ(back[kHtmlCheckByte], 0xAA);
  back[kHtmlLineEnding] = 2;
  EXPECT_EQ(back, record);

  // Quality and anti-aliasing codes run the other way round to the options.
  const int quality[][2] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}};
  const int antialiasing[][2] = {{1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}};
  for (const auto& [value, code] : quality) {
    record[kHtmlImageQuality] = uint8_t(value);
    EXPECT_EQ(ActionOptionsFromRecord(record).qualityCode, uint32_t(code)) << value;
  }
  for (const auto& [value, code] : antialiasing) {
    record[kHtmlAntialiasing] = uint8_t(value);
    EXPECT_EQ(ActionOptionsFromRecord(record).antialiasingCode, uint32_t(code)) << value;
  }

  // The stored form is little-endian, field by field, 24 bytes.
  HtmlActionOptions stored;
  stored.exportMode = 0x0203;
  stored.qualityCode = 0x01020304;
  uint8_t bytes[kHtmlActionOptionsSize] = {};
  StoreActionOptions(stored, bytes);
  EXPECT_EQ(bytes[8], 0x03);
  EXPECT_EQ(bytes[9], 0x02);
  EXPECT_EQ(bytes[16], 0x04);
  EXPECT_EQ(bytes[19], 0x01);
  HtmlActionOptions loaded{};
  ASSERT_TRUE(LoadActionOptions(bytes, sizeof bytes, &loaded));
  EXPECT_EQ(loaded, stored);
  EXPECT_FALSE(LoadActionOptions(bytes, sizeof bytes - 1, &loaded));
}

}  // namespace
}  // namespace lm::webpage
