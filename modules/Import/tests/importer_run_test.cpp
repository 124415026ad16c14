// The importer run through the kit and the three procedures the filter
// calls back: the stream (its messages), the status (progress, stop
// requests, warnings, failures) and the stream window of a file read in
// place.
#include <gtest/gtest.h>

#include <string>

#include "default_importer.h"
#include "filterkit/kit.h"
#include "host/alerts.h"
#include "host/ui.h"
#include "import_builder_support.h"
#include "import_progress.h"
#include "import_status.h"
#include "importer_run.h"
#include "platform/library.h"
#include "platform/memory.h"

namespace {

using namespace lm;
using namespace lm::import;
using namespace filterkit;
using lm::import::testing::BuilderTest;

// A filter that has a setup but no ImportFile.
int setupsMade = 0;
SetupHandle MakeSetup(int32_t, int32_t, int32_t, int32_t) { return ++setupsMade; }
int32_t DropSetup(SetupHandle) { return 0; }

class ImporterRunTest : public BuilderTest {
 protected:
  ImporterRunTest() {
    platform::RegisterFakeLibraryOnDisk("NOREAD.FLT", {{kCreateSetupEntry, platform::AsFarProc(&MakeSetup)},
                                                       {kDestroySetupEntry, platform::AsFarProc(&DropSetup)}});
    platform::WriteFakeLibraryFile(program.KitPath("NOREAD.FLT"), "NOREAD.FLT");
    request.size = sizeof request;
    setupsMade = 0;
  }
  ~ImporterRunTest() override { platform::UnregisterFakeLibrary("NOREAD.FLT"); }

  StatusRequest request{};
};

TEST_F(ImporterRunTest, AMissingDriverIsNamedAndNothingIsLoaded) {
  program.Remove(kDriverFile);
  SetImportStatus(0);
  CImport importer;
  EXPECT_EQ(importer.Run(request, program.KitPath("NOREAD.FLT"), "x.drw"), -1);
  EXPECT_EQ(GetImportStatus(), -1);
  EXPECT_EQ(GetImportErrorText(),
            "There was an error loading the required file ISGDI32.DLL. The selected file can not be opened.");
  EXPECT_EQ(setupsMade, 0) << "the filter is never loaded";
  EXPECT_EQ(platform::FakeLibraryLoadCount("NOREAD.FLT"), 0);
}

TEST_F(ImporterRunTest, AFilterWithoutImportFileGives22AndIsFreed) {
  CImport importer;
  EXPECT_EQ(importer.Run(request, program.KitPath("NOREAD.FLT"), "x.drw"), 22);
  EXPECT_EQ(importer.lastRunResult, 22);
  EXPECT_EQ(setupsMade, 1);
  EXPECT_EQ(platform::FakeLibraryLoadCount("NOREAD.FLT"), 0);
  EXPECT_EQ(platform::FakeLibraryLoadCount(kDriverFile), 0);
}

TEST_F(ImporterRunTest, StreamMessagesBeyondRecords) {
  uint32_t version = 0;
  EXPECT_EQ(GdsfStreamProc(nullptr, kStreamQuery, &version, 0), 4);
  EXPECT_EQ(version, 0x02000006u);
  CImport importer;
  EXPECT_EQ(GdsfStreamProc(&importer, kStreamIdle, nullptr, 0), 0);
  EXPECT_EQ(GdsfStreamProc(&importer, 7, nullptr, 0), 0);
  std::vector<int32_t> options(kOptionCount, 0);
  StreamOptions stream{};
  stream.optionCount = kOptionCount;
  stream.options = options.data();
  EXPECT_EQ(GdsfStreamProc(&importer, kStreamBegin, &stream, 0), 0);
  EXPECT_EQ(CurrentImporter(), &importer);
  EXPECT_EQ(options[0], 300);
  // A failure in a record is stored as the error text and answered -1.
  uint8_t shortSegment[20] = {0x06, 0, 0, 0, 4, 0, 0, 0};
  ClearImportErrorText();
  uint8_t metafile[16] = {0x01};
  EXPECT_EQ(GdsfStreamProc(&importer, kStreamRecord, metafile, 0), 0);
  EXPECT_EQ(GdsfStreamProc(&importer, kStreamRecord, shortSegment, 0), -1);
  EXPECT_EQ(GetImportErrorText(), ToolString().FromResource(710).Text());
  EXPECT_EQ(GdsfStreamProc(&importer, kStreamEnd, &stream, 0), 0);
}

class StatusProcTest : public BuilderTest {
 protected:
  StatusProcTest() {
    handle = platform::GlobalAlloc(platform::GHND, sizeof(StatusRecord));
    auto* record = static_cast<StatusRecord*>(platform::GlobalLock(handle));
    record->rangeA[1] = 100;
    record->rangeB[0] = 100;
    platform::GlobalUnlock(handle);
  }
  ~StatusProcTest() override { platform::GlobalFree(handle); }
  int32_t Report(int32_t message, int32_t subCode = 0, int32_t a = 0, int32_t b = 0, int32_t warning = 0) {
    return KitStatusProc(handle, message, subCode, a, b, warning, nullptr);
  }
  int32_t Abort() {
    auto* record = static_cast<StatusRecord*>(platform::GlobalLock(handle));
    const int32_t value = record->abortRequested;
    platform::GlobalUnlock(handle);
    return value;
  }
  // The user asks the host's progress display to stop.
  void UserStops() {
    host.ui().status().CancelAt(1);
    host.ui().status().Step(0);
  }
  platform::HGLOBAL handle;
};

TEST_F(StatusProcTest, PositionsShowAsPercentAndStopRequestsAnswerTwice) {
  ImportProgress(kProgressStart, nullptr, 0, 100);
  EXPECT_EQ(Report(kStatusPosition, kSubPosition, 37, 0), 0);
  EXPECT_DOUBLE_EQ(host.ui().status().progress().value, 37.0);
  EXPECT_DOUBLE_EQ(host.ui().status().progress().total, 100.0);

  UserStops();
  EXPECT_EQ(Report(kStatusPosition, kSubPosition, 50, 0), 1);
  EXPECT_EQ(Abort(), 1);
  EXPECT_EQ(Report(kStatusQueryAbort), 1);
  EXPECT_EQ(Report(kStatusPosition, kSubPosition, 60, 0), 1) << "the request is answered once more, then cleared";
  EXPECT_EQ(Abort(), 0);
  EXPECT_EQ(Report(kStatusPosition, kSubPosition, 70, 0), 0);
  ImportProgress(kProgressEnd, nullptr, 0, 100);
  EXPECT_EQ(KitStatusProc(nullptr, kStatusFailure, 0, 0, 0, 0, nullptr), 0);
}

TEST_F(StatusProcTest, WarningsShowTheirMessageEveryTime) {
  const auto& shown = host.alerts().shown();
  const size_t before = shown.size();
  EXPECT_EQ(Report(kStatusWarning, 0, 0, 0, 30), 0);
  EXPECT_EQ(shown.size(), before);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Report(kStatusWarning, 0, 0, 0, 31), 0);
  ASSERT_EQ(shown.size(), before + 2);
  EXPECT_EQ(shown.back().message, ToolString().FromResource(716).Text());
  EXPECT_EQ(shown.back().buttons.at(0), "Ok");
}

TEST_F(StatusProcTest, AStopIsConfirmedOrTakenBack) {
  ImportProgress(kProgressStart, nullptr, 0, 100);
  UserStops();
  SetImportStatus(0);
  ASSERT_EQ(Report(kStatusPosition, kSubPosition, 10, 0), 1);
  host.alerts().Answer({2});  // Continue
  EXPECT_EQ(Report(kStatusWarning), 0);
  EXPECT_EQ(host.alerts().shown().back().message, "Cancel file import ?");
  EXPECT_EQ(Abort(), 0);
  EXPECT_EQ(GetImportStatus(), 0);

  UserStops();
  ASSERT_EQ(Report(kStatusPosition, kSubPosition, 20, 0), 1);
  host.alerts().Answer({1});  // Cancel
  EXPECT_EQ(Report(kStatusWarning), 1);
  EXPECT_EQ(GetImportStatus(), 2);
  EXPECT_EQ(Report(kStatusFailure), 1) << "a failure after a stop is the stop";
  ImportProgress(kProgressEnd, nullptr, 0, 100);

  Report(kStatusPosition, kSubPosition, 30, 0);  // clears the request
  SetImportStatus(0);
  EXPECT_EQ(Report(kStatusFailure), 14);
  EXPECT_EQ(GetImportStatus(), -1);
}

TEST_F(BuilderTest, TheStreamWindowReadsAndSeeksInsideItsPart) {
  std::string bytes(3000, 'x');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char('a' + i % 26);
  const std::string path = program.Write("window.bin", bytes);
  FileSystemSuite& files = *Suites().fileSystem;
  FileSpec spec = 0;
  ASSERT_EQ(files.NewFileSpecFromPath(path.c_str(), &spec), 0);
  FileRef file = 0;
  ASSERT_EQ(files.OpenFile(spec, 1, &file), 0);
  const uint32_t base = 1000, length = 500;
  SetTiffProxyRequest(file, base, length, 1);

  EXPECT_EQ(StreamWindowProc(0, kAccessHandle, nullptr, 0), int32_t(file));
  int32_t offset = 10;
  EXPECT_EQ(StreamWindowProc(0, kAccessSeek, &offset, 0), 10);
  int32_t position = 0;
  files.GetFilePosition(file, &position);
  EXPECT_EQ(position, 1010);
  char buffer[100] = {};
  offset = int32_t(length) - 10;
  EXPECT_EQ(StreamWindowProc(0, kAccessSeek, &offset, 0), int32_t(length) - 10);
  EXPECT_EQ(StreamWindowProc(0, kAccessRead, buffer, 100), 10);
  EXPECT_EQ(std::string(buffer, 10), bytes.substr(base + length - 10, 10));
  EXPECT_EQ(StreamWindowProc(0, kAccessRead, buffer, 100), 0) << "at the window's end";
  offset = -20;
  EXPECT_EQ(StreamWindowProc(0, kAccessSeek, &offset, 2), int32_t(length) - 20);
  offset = 5;
  EXPECT_EQ(StreamWindowProc(0, kAccessSeek, &offset, 1), int32_t(length) - 15);
  EXPECT_EQ(StreamWindowProc(0, kAccessWrite, buffer, 1), -1);
  EXPECT_EQ(StreamWindowProc(0, kAccessClose, nullptr, 0), 0);
  SetTiffProxyRequest(0, 0, 0, 0);
  files.CloseFile(file);
  files.DisposeFileSpec(spec);
}

}  // namespace
