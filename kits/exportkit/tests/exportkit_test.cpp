// The export framework as an exporter module built on it shows it: a run
// over the pages of a document, its progress, its failures and cancel, the
// refusal of nested messages, and the filter file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "export_probe_messages.h"
#include "host/alerts.h"
#include "host/files.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "host_testing/test_files.h"
#include "sdk/services/page_service.h"

namespace {

using lm::ObjectRef;
constexpr lm::Fixed F(int v) { return v << 16; }

class ExportKitTest : public ::testing::Test {
 protected:
  ExportKitTest() {
    modules.Start({"exportprobe"});
    probe = modules.tools().Find(exportprobe::kCode);
    typeId = host().files().LookUp(lm::kFileTypeExport, "prb");
    modules.Send(probe, exportprobe::kScript, &script);
    document = procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~ExportKitTest() override { modules.Send(probe, exportprobe::kScript, nullptr); }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::PageService& pages() { return *host().services().page; }

  ObjectRef Rect(int left) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
    lm::FixedRect frame{F(10), F(left), F(50), F(left + 40)};
    EXPECT_EQ(procs().SetObjectBounds(&frame, object), 0);
    EXPECT_EQ(pages().PlaceObjectAt(nullptr, object), 0);
    return object;
  }

  // Three pages: two rectangles on page 1, nothing on page 2, one on page 3.
  std::vector<ObjectRef> ThreePages() {
    lm::PageRef first = -1;
    EXPECT_EQ(pages().InsertPages(1, 1, 2, 0, &first), 0);
    std::vector<ObjectRef> objects;
    pages().SetCurrentPage(pages().GetPageByIndex(1));
    objects.push_back(Rect(10));
    objects.push_back(Rect(100));
    pages().SetCurrentPage(pages().GetPageByIndex(3));
    objects.push_back(Rect(20));
    pages().SetCurrentPage(pages().GetPageByIndex(1));
    return objects;
  }

  lm::host::FileOperationResult Export() { return host().files().ExportFile(out.string(), typeId); }

  std::vector<double> ProgressValues() {
    std::vector<double> values;
    for (const auto& e : host().ui().status().progressEvents())
      if (e.kind == lm::host::ProgressEvent::Kind::kUpdate) values.push_back(e.value);
    return values;
  }

  lm::testing::ModuleHost modules;
  lm::testing::TempFolder folder;
  std::filesystem::path out = folder.path() / "out.prb";
  exportprobe::Script script;
  int16_t probe = -1;
  uint32_t typeId = 0;
  lm::DocumentRef document = -1;
};

TEST_F(ExportKitTest, ExportsEveryPageWithItsObjectsAndProgress) {
  ASSERT_NE(typeId, 0u);
  const std::vector<ObjectRef> objects = ThreePages();
  const lm::host::FileOperationResult result = Export();
  EXPECT_EQ(result.answer, 0);
  EXPECT_EQ(result.status, 0);
  const std::string expectedLog = "page 1;object " + std::to_string(objects[0]) + ";object " +
                                  std::to_string(objects[1]) + ";end 1;page 2;end 2;page 3;object " +
                                  std::to_string(objects[2]) + ";end 3;";
  EXPECT_EQ(script.log, expectedLog);
  const std::string text = lm::testing::ReadText(out);
  EXPECT_NE(text.find("<page> "), std::string::npos);
  EXPECT_NE(text.find("object 4\r\nobject 4\r\n</layer> 0\r\n</page> 0\r\n"), std::string::npos);
  // The bar runs from 6 over three equal shares (page 2 included) to 98, then 100.
  const std::vector<double> values = ProgressValues();
  const std::vector<double> expected{6, 36, 36, 67, 67, 98, 100};
  EXPECT_EQ(values, expected);
  EXPECT_FALSE(host().ui().status().progress().active);
  EXPECT_EQ(host().ui().status().busyDepth(), 0);
  EXPECT_TRUE(host().alerts().shown().empty());
  auto creator = host().files().CreatorAndType(out.string());
  ASSERT_TRUE(creator.has_value());
  EXPECT_EQ(creator->first, lm::FourCC("MSIE"));
}

TEST_F(ExportKitTest, AFailedPageIsReportedOnceAndLeavesNoFile) {
  ThreePages();
  script.failAtPage = 2;
  const lm::host::FileOperationResult result = Export();
  EXPECT_NE(result.status, 0);  // shown to the user, still not a success
  EXPECT_EQ(result.answer, result.status);
  ASSERT_EQ(host().alerts().shown().size(), 1u);
  EXPECT_NE(host().alerts().shown()[0].message.find("Cannot draw/export a Page"), std::string::npos);
  EXPECT_EQ(script.pagesBegun, 2);
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_FALSE(host().ui().status().progress().active);
}

TEST_F(ExportKitTest, AFailureWithoutARecordedErrorAnswersFailedWithNothingShown) {
  script.failAtPage = 1;
  script.silentFailure = 1;
  const lm::host::FileOperationResult result = Export();
  EXPECT_EQ(result.status, lm::kFileFailed);
  EXPECT_TRUE(host().alerts().shown().empty());
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ExportKitTest, AMessageDuringAnExportIsRefused) {
  ThreePages();
  script.nestAtPage = 2;
  const lm::host::FileOperationResult result = Export();
  EXPECT_EQ(script.nestedAnswer, -1);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(script.pagesBegun, 3);
}

TEST_F(ExportKitTest, CancellingThroughTheProgressStopsAndRemovesTheFile) {
  ThreePages();
  host().ui().status().CancelAt(3);  // the user stops during page 2
  const lm::host::FileOperationResult result = Export();
  EXPECT_NE(result.status, 0);
  EXPECT_TRUE(host().alerts().shown().empty());  // a cancel is not reported
  EXPECT_LT(script.pagesBegun, 3);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ExportKitTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
  { std::ofstream(out) << "keep"; }
  host().alerts().Answer({2});  // No
  lm::host::FileOperationResult result = Export();
  EXPECT_NE(result.status, 0);
  ASSERT_EQ(host().alerts().shown().size(), 1u);  // the question only
  EXPECT_NE(host().alerts().shown()[0].message.find("already exists! Should it be replaced?"), std::string::npos);
  EXPECT_EQ(lm::testing::ReadText(out), "keep");

  host().alerts().Answer({1});  // Yes
  result = Export();
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(lm::testing::ReadText(out).find("<page>"), std::string::npos);
}

TEST_F(ExportKitTest, AnExistingFileWithoutPermissionIsLeftAndReported) {
  { std::ofstream(out) << "keep"; }
  script.askBeforeReplacing = 0;
  const lm::host::FileOperationResult result = Export();
  EXPECT_NE(result.status, 0);
  ASSERT_EQ(host().alerts().shown().size(), 1u);
  EXPECT_NE(host().alerts().shown()[0].message.find("File already exists"), std::string::npos);
  EXPECT_NE(host().alerts().shown()[0].message.find(out.string()), std::string::npos);
  EXPECT_EQ(lm::testing::ReadText(out), "keep");  // not aborted: the file is not ours
}

TEST_F(ExportKitTest, FilterFileCountsWritesReadsAndRecordsItsErrors) {
  exportprobe::FileChecks checks;
  const std::string path = (folder.path() / "f.txt").string();
  std::snprintf(checks.path, sizeof checks.path, "%s", path.c_str());
  modules.Send(probe, exportprobe::kFileChecks, &checks);
  EXPECT_EQ(checks.positionAfterWrites, 7u);
  EXPECT_EQ(checks.lineLengthAfterWrites, 0u);
  EXPECT_EQ(lm::testing::ReadText(path), "abcde\r\n1.5 2 \"1.500000\"");
  EXPECT_EQ(checks.readResult, 1);
  EXPECT_EQ(checks.readCount, 23u);
  EXPECT_EQ(checks.errorAfterRead, 261u);
  EXPECT_STREQ(checks.doubles, "1.5 2 \"1.500000\"");
  EXPECT_EQ(checks.seekClosedResult, 0);
  EXPECT_EQ(checks.errorAfterSeekClosed, 257u);
  EXPECT_EQ(checks.closeClosedResult, 1);
  EXPECT_EQ(checks.openNoAskResult, 0);
  EXPECT_EQ(checks.errorAfterOpenNoAsk, 263u);
  EXPECT_EQ(checks.folder, folder.path().string());
  EXPECT_EQ(checks.folderWithSeparator, folder.path().string() + "/");
}

TEST_F(ExportKitTest, FilterFileKeepsTheOrderOfManySmallWritesAndSeeks) {
  exportprobe::BufferedWrites writes;
  const std::string path = (folder.path() / "many.txt").string();
  std::snprintf(writes.path, sizeof writes.path, "%s", path.c_str());
  writes.pieces = 40000;  // about 200 KB: several buffers' worth
  modules.Send(probe, exportprobe::kBufferedWrites, &writes);
  std::string expected;
  for (uint32_t i = 0; i < writes.pieces; ++i) expected += std::to_string(i) + ",";
  expected.replace(0, 2, "<<");
  expected += "end\r\n";
  EXPECT_EQ(writes.writesResult, 1);
  EXPECT_EQ(writes.commitResult, 1);
  EXPECT_EQ(writes.positionAtEnd, expected.size());
  EXPECT_EQ(lm::testing::ReadText(path), expected);
}

// A write refused by the system while bytes wait in the buffer still fails
// the commit, and neither the target nor a temporary file is left.
TEST_F(ExportKitTest, AWriteFailureFoundByTheLastFlushFailsTheCommit) {
  exportprobe::BufferedWrites writes;
  const std::string path = (folder.path() / "limited.txt").string();
  std::snprintf(writes.path, sizeof writes.path, "%s", path.c_str());
  writes.pieces = 40000;
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  modules.Send(probe, exportprobe::kBufferedWrites, &writes);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(writes.commitResult, 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(ExportKitTest, QuitDestroysTheFilterAndALaterMessageMakesANewOne) {
  EXPECT_EQ(modules.Send(probe, lm::TM_QUIT), 0);
  EXPECT_EQ(modules.Send(probe, lm::TM_INIT), 0);  // registers again
  EXPECT_EQ(Export().status, 0);
}

}  // namespace
