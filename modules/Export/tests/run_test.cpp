// The export run on the stand-in kit: the kit folder, the metafile around
// the pages, the alerts and the status of a failed run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "export_test_support.h"
#include "format_table.h"
#include "host/alerts.h"
#include "host/broker.h"
#include "host/files.h"
#include "insofilt.h"
#include "options.h"
#include "sdk/services/document_properties_suite.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/record_block_suite.h"
#include "sdk/suite_broker.h"
#include "shape_gate.h"

namespace lm::exporter::testing {
namespace {

namespace fs = std::filesystem;

using RunTest = KitRunTest;

TEST_F(RunTest, AnIllustratorRunWritesTheMetafileAroundThePages) {
  uint8_t block[kOptionBlockSize] = {};
  InsoExportOptions options;
  options.version = 6;
  BlockFromOptions(options, block);
  const DrawPortProcs port = *host().globals().hostContext->drawPort;
  EXPECT_EQ(Run(kFormatIllustrator, "out.ai", block), 0);
  EXPECT_EQ(std::memcmp(&port, host().globals().hostContext->drawPort, sizeof port), 0);
  const std::string trace = filterkit::LastExportTrace();
  for (const char* expected :
       {"COpenOutput \"" /* the path */, "CBeginMetafile", "CMetafileDescription \"Lumaro 8.0 by Quarro Software\"",
        "CHeaderItem 255 2 \"6\"", "CHeaderItem 256 2 \"0\"", "CHeaderItem 258 11 \"8.0.3 b591\"",
        "CHeaderItem 262 7 \"out.ai\"", "CHeaderItem 261 16 ", "CBeginPicture \"out.ai\"", "CScalingMode 1 0.352777777",
        "CDeviceExtent (0,792) (612,0)", "CBeginPictureBody", "CBeginLayer 1 ", "CEndLayer", "CEndPicture",
        "CEndMetafile", "CCloseOutput"})
    EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
  EXPECT_TRUE(Alerts().empty());
  EXPECT_EQ(Count(trace, "\nCRectangle "), 1u) << "the page's rectangle reached the kit";
  EXPECT_EQ(ReadText(out).substr(0, 5), "%PDF-") << "the Illustrator filter writes its format";
}

// The host draws a paint object's pixels under a matrix that spans its frame:
// the kit's cell array lies on that frame, not at the page's corner.
TEST_F(RunTest, APaintObjectsCellsLieOnItsFrame) {
  ImageDoc* image = nullptr;
  ASSERT_EQ(host().services().imageDoc->NewImageDoc(kModeRGB, 2, 4, &image), 0);
  const FixedRect frame{100 << 16, 200 << 16, 150 << 16, 300 << 16};
  PaintObjectSuite* paint = nullptr;
  ASSERT_EQ(host().broker().Acquire(kPaintObjectSuiteName, 1, reinterpret_cast<void**>(&paint)), 0);
  ObjectRef object = kNoObject;
  ASSERT_EQ(paint->NewPaintObjectFromImage(&object, &frame, image), 0);
  host().broker().Release(kPaintObjectSuiteName, 1);

  EXPECT_EQ(Run(kFormatIllustrator, "painted.ai", std::array<uint8_t, 8>{}.data()), 0);
  const std::string trace = filterkit::LastExportTrace();
  EXPECT_NE(trace.find("CBeginCellArray P (200,100) Q (300,150) R (300,100) 4x2 code -24"), std::string::npos) << trace;
  EXPECT_NE(trace.find("CCellArrayRows P (200,100) Q (300,150) R (300,100) 4x2 code -24"), std::string::npos);
}

// An export of listed layers draws those of the page and no other; the
// record's data block names the list by its word.
TEST_F(RunTest, AnExportOfListedLayersDrawsThoseAlone) {
  const LayerRef base = pages().GetCurrentLayer();
  const LayerRef notes = pages().InsertLayer("Notes", 0);
  ASSERT_GT(notes, 0);
  pages().SetCurrentLayer(notes);
  PlaceFilledRect(procs(), pages());
  PlaceFilledRect(procs(), pages());
  RecordBlockSuite* blocks = nullptr;
  ASSERT_EQ(host().broker().Acquire(kRecordBlockSuiteName, kRecordBlockSuiteVersion, reinterpret_cast<void**>(&blocks)),
            0);
  int32_t list[2] = {1, notes};
  MemBlock block = procs().AllocMemBlock(sizeof list, kMemFlagPlain);
  for (const auto& [layer, drawn] : {std::pair{notes, 2u}, std::pair{base, 1u}}) {
    list[1] = layer;
    std::memcpy(block, list, sizeof list);
    const std::array<uint8_t, 8> options{};
    EXPECT_EQ(Run(kFormatIllustrator, "listed.ai", options.data(), kFileExportObjectList, blocks->WordOfBlock(block)),
              0);
    EXPECT_EQ(Count(filterkit::LastExportTrace(), "\nCRectangle "), drawn) << "layer " << layer;
  }
  procs().FreeMemBlock(block);
  host().broker().Release(kRecordBlockSuiteName, kRecordBlockSuiteVersion);
}

TEST_F(RunTest, TheDocumentsPropertiesNameTheDrawing) {
  SuiteBroker* broker = nullptr;
  ASSERT_EQ(procs().GetSuiteBroker(&broker), 0);
  void* table = nullptr;
  ASSERT_EQ(broker->AcquireSuite(kDocumentPropertiesSuiteName, kDocumentPropertiesSuiteVersion, &table), kSuiteOk);
  auto* suite = static_cast<DocumentPropertiesSuite*>(table);
  suite->SetDocumentProperty(&kSummaryInformation, kPropertyTitle, "Plan");
  suite->SetDocumentProperty(&kSummaryInformation, kPropertyAuthor, "Ann");
  suite->SetDocumentProperty(&kDocSummaryInformation, kPropertyCompany, "Works");
  EXPECT_EQ(Run(kFormatIllustrator, "named.ai", std::array<uint8_t, 8>{}.data()), 0);
  const std::string trace = filterkit::LastExportTrace();
  for (const char* expected :
       {"CHeaderItem 259 4 \"Ann\"", "CHeaderItem 260 6 \"Works\"", "CHeaderItem 262 5 \"Plan\""})
    EXPECT_NE(trace.find(expected), std::string::npos) << expected << "\n" << trace;
  broker->ReleaseSuite(kDocumentPropertiesSuiteName, kDocumentPropertiesSuiteVersion);
}

TEST_F(RunTest, AnIndexedFormatGetsAtMost256ColoursWithoutSeparationRecords) {
  // The palette: white and black, ten separation records, then 300 colours.
  for (int i = 0; i < 310; ++i) {
    ColorRecord colour{0, {}, 65535, {uint16_t(i * 200), uint16_t(i), 7, 0}, FourCC(i < 10 ? "sepp" : "rgb ")};
    procs().AddInk(1, &colour, sizeof colour, "");
  }
  EXPECT_EQ(Run(kFormatWordPerfect, "many.wpg"), 0);
  const std::string trace = filterkit::LastExportTrace();
  EXPECT_NE(trace.find("CColourSelectionMode 0"), std::string::npos) << trace.substr(0, 2000);
  EXPECT_NE(trace.find("CColourTable 0 246 "), std::string::npos) << "256 records, ten of them left out";
}

TEST(RunTextTest, TitleAndDateItems) {
  EXPECT_STREQ(TitleFromPath("C:\\a\\b.ai"), "\\a\\b.ai") << "all after the drive's colon";
  EXPECT_STREQ(TitleFromPath("/tmp/out.ai"), "out.ai");
  EXPECT_EQ(TitleFromPath("out.ai"), nullptr);
  EXPECT_EQ(TitleFromPath(std::string(300, 'a').insert(0, "/").c_str()), nullptr);
  std::tm when{};
  when.tm_year = 103;
  when.tm_mon = 0;
  when.tm_mday = 5;
  when.tm_hour = 9;
  when.tm_min = 7;
  when.tm_isdst = -1;
  EXPECT_EQ(CreationDateText(std::mktime(&when)), "05/01/03 09:07 ");
  EXPECT_STREQ(FileNamePart("C:\\a\\b.ai"), "b.ai");
  EXPECT_STREQ(FileNamePart("dir\\"), "dir\\");
}

TEST_F(RunTest, FormatsWithoutBitmapsLeaveImagesOutAndSayItAtTheEnd) {
  // An image the host draws: the HPGL filter takes none.
  writer = std::make_unique<CExInsoFilt>();
  writer->imageFlag = 1;
  writer->DrawImage(nullptr);
  EXPECT_EQ(writer->imageFlag, 2);
}

TEST_F(RunTest, AFailedRunIsAFailureWithItsAlert) {
  struct Case {
    const char* what;
    const char* remove;
    int32_t format;
    const char* name;
    const char* alert;  // nullptr: none
  };
  fs::create_directory(folder.path() / "taken.igs");
  ASSERT_EQ(::mkfifo((folder.path() / "pipe.drw").c_str(), 0600), 0);
  const std::string cannot = "The file cannot be saved: ";
  for (const Case& c :
       {Case{"no filter file", "EMDRW2.FLT", kFormatDraw, "out.drw", "Not enough disk space left to save the file"},
        Case{"no driver", "ISGDI32.DLL", kFormatWordPerfect, "out.wpg", nullptr},
        Case{"a folder that does not exist", nullptr, kFormatIges, "missing/out.igs", "the folder does not exist"},
        Case{"a folder at the output's name", nullptr, kFormatIges, "taken.igs", "a folder of that name is in the way"},
        Case{"a FIFO at the output's name", nullptr, kFormatDraw, "pipe.drw",
             "not a regular file (a FIFO, socket or device)"}}) {
    SCOPED_TRACE(c.what);
    if (c.remove != nullptr) fs::remove(folder.path() / filterkit::kKitFolderName / c.remove);
    const size_t alerts = Alerts().size();
    const DrawPortProcs port = *host().globals().hostContext->drawPort;
    const ViewProcs views = *host().globals().hostContext->viewProcs;
    const bool existed = fs::exists(folder.path() / c.name);
    EXPECT_EQ(Run(c.format, c.name), kFileFailed);
    EXPECT_EQ(fs::exists(fs::symlink_status(out)), existed);
    if (existed) {
      EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(out))) << "what was there stays";
    }
    if (c.format == kFormatDraw && c.remove != nullptr) {
      EXPECT_NE(filterkit::LastExportTrace().find("COpenOutput"), std::string::npos) << "asked with no setup";
    }
    if (c.alert != nullptr) {
      ASSERT_EQ(Alerts().size(), alerts + 1);
      const bool fileReason = c.remove == nullptr;
      EXPECT_EQ(Alerts().back(), fileReason ? cannot + c.alert : std::string(c.alert));
    } else {
      EXPECT_EQ(Alerts().size(), alerts) << "no driver: the framework reports it";
    }
    EXPECT_EQ(std::memcmp(&port, host().globals().hostContext->drawPort, sizeof port), 0);
    EXPECT_EQ(std::memcmp(&views, host().globals().hostContext->viewProcs, sizeof views), 0);
    if (c.remove != nullptr) {
      EXPECT_TRUE(filterkit::InstallKitFiles((folder.path() / filterkit::kKitFolderName).string()));
    }
  }
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.path())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{filterkit::kKitFolderName, "pipe.drw", "taken.igs"})) << "nothing left";
}

// A user's export of a format the kit has no writer for is refused, and no
// file is made: the call trace is for tests only.
TEST_F(RunTest, FormatsWithoutAWriterAreRefusedAndWriteNothing) {
  filterkit::SetTraceOutputs(false);
  for (const auto& [format, name] : {std::pair{kFormatDraw, "out.drw"}, std::pair{kFormatWordPerfect, "out.wpg"},
                                     std::pair{kFormatIges, "out.igs"}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run(format, name), kFileFailed);
    EXPECT_FALSE(fs::exists(out));
    ASSERT_FALSE(Alerts().empty());
    EXPECT_EQ(Alerts().back(), "This file format is not supported: the installed graphics filters cannot write it");
  }
  EXPECT_EQ(Run(kFormatHpgl, "out.hgl"), 0) << "a format with a writer still writes";
  EXPECT_TRUE(fs::is_regular_file(out));
  filterkit::SetTraceOutputs(true);
}

}  // namespace
}  // namespace lm::exporter::testing
