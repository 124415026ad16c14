// The binding of the graphics filter kit: libraries by path only, the fixed
// answers of missing entry points, an import through the binding, and the
// kit's status record with and without its dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filterkit/gdsf.h"
#include "gdsf_script.h"
#include "host/platform_dialogs.h"
#include "import_test_support.h"
#include "kit_binding.h"
#include "kit_status.h"
#include "platform/library.h"
#include "platform/messages.h"
#include "platform/windows.h"
#include "status_text.h"

namespace {

using namespace lm::import;
using namespace filterkit;

class KitBindingTest : public lm::import::testing::EngineTest {};

TEST_F(KitBindingTest, LibrariesLoadByPathOnly) {
  EXPECT_EQ(LoadLibraryChecked("ISGDI32.DLL"), nullptr) << "a bare name is never searched for";
  EXPECT_EQ(LoadLibraryChecked(nullptr), nullptr);
  KitLibrary driver = LoadLibraryChecked(program.KitPath(kDriverFile).c_str());
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(FreeKitLibrary(driver), 0);
  EXPECT_EQ(FreeKitLibrary(nullptr), 1);
  EXPECT_EQ(FreeKitLibraryAlias(nullptr), 1);

  // The driver comes from the filter's folder; a filter named without one
  // finds it in the kit folder, never by its bare name.
  for (const std::string& filter : {program.KitPath("IMDRW2.FLT"), std::string("IMDRW2.FLT")}) {
    SCOPED_TRACE(filter);
    KitLibrary found = LoadKitDriver(filter.c_str());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(platform::FakeLibraryLoadCount(kDriverFile), 1);
    FreeKitLibrary(found);
  }
  EXPECT_EQ(platform::FakeLibraryLoadCount(kDriverFile), 0);
  lm::testing::TempFolder empty;
  EXPECT_EQ(LoadKitDriver((empty.path().string() + "\\IMDRW2.FLT").c_str()), nullptr);
}

TEST_F(KitBindingTest, MissingEntryPointsGiveTheirFixedAnswers) {
  platform::RegisterFakeLibrary("EMPTY.FLT", {});
  KitLibrary empty = LoadLibraryChecked("C:\\kit\\EMPTY.FLT");
  ASSERT_NE(empty, nullptr);
  KitLibrary driver = LoadLibraryChecked(program.KitPath(kDriverFile).c_str());
  CallbackRecord callbacks{};
  callbacks.driverEntry = reinterpret_cast<DriverEntryProc>(1);
  ImportRequest request{};
  request.callbacks = &callbacks;
  uint32_t version = 99;
  EXPECT_EQ(DetectFileType(empty, "x", nullptr, 0), 0);
  EXPECT_EQ(DetectInstalledFileType(empty, "x", nullptr, 0, 0, 0), 0);
  EXPECT_EQ(CallCreateSetup(empty, 0, 0, 0), 0);
  EXPECT_EQ(CallDestroySetup(empty, 5), 1);
  EXPECT_EQ(CallEscapeSetup(empty, 5, kEscapeFileAccess, 4, nullptr, 0, 0, 0), 1);
  EXPECT_EQ(CallEditSetup(empty, 5, nullptr, 0), 1);
  EXPECT_EQ(CallGetFileInfo(empty, 5, "x", nullptr, 0), 0);
  EXPECT_EQ(GetFilterVersion(empty, &version), 0);
  EXPECT_EQ(version, 0u);
  EXPECT_EQ(CallImportFile(empty, "x", &request), 1) << "the run reports kit error 22 for it";
  EXPECT_EQ(CallImportFileWithDriver(empty, driver, "x", nullptr, &request), 1);
  EXPECT_EQ(CallImportFileWithRasterDriver(empty, driver, "x", nullptr, &request), 11);
  EXPECT_EQ(callbacks.driverEntry, reinterpret_cast<DriverEntryProc>(1)) << "nothing called, nothing set";
  EXPECT_EQ(SetDriverEntry(empty, &request), 0);
  EXPECT_EQ(callbacks.driverEntry, nullptr);
  EXPECT_EQ(GetKitProcByOrdinal(empty, 1), nullptr);
  FreeKitLibrary(driver);
  FreeKitLibrary(empty);
  platform::UnregisterFakeLibrary("EMPTY.FLT");
}

// The stream procedure of the test: records the codes it is sent.
struct Received {
  std::vector<int16_t> messages;
  std::vector<int32_t> codes;
  static int32_t Stream(void* importer, int16_t message, void* data, intptr_t) {
    auto* self = static_cast<Received*>(importer);
    self->messages.push_back(message);
    if (message == kStreamQuery) {
      lm::StoreLE32(data, kStreamInterfaceVersion);
      return kStreamQueryAnswer;
    }
    // A stream record is raw bytes the importer writes.
    if (message == kStreamRecord) self->codes.push_back(ReadGdsfHeader(static_cast<uint8_t*>(data)).code);
    return 0;
  }
  static int32_t Status(HGLOBAL, int32_t, int32_t, int32_t, int32_t, int32_t, const char*) { return 0; }
};

TEST_F(KitBindingTest, AFilterReadsAScriptThroughTheBinding) {
  const std::string script = program.Write("two.drw", [] {
    const auto bytes = filterkit::testing::CompileScript(
        "filter imdrw2.flt\nquery\nbegin\nrecord BEGIN_PICTURE i32 1 cstr \"A\"\nrecord END_PICTURE\nend\n");
    return std::string(bytes.begin(), bytes.end());
  }());
  KitLibrary driver = LoadKitDriver(program.KitPath("IMDRW2.FLT").c_str());
  KitLibrary filter = LoadLibraryChecked(program.KitPath("IMDRW2.FLT").c_str());
  ASSERT_NE(driver, nullptr);
  ASSERT_NE(filter, nullptr);
  uint32_t version = 0;
  EXPECT_EQ(GetFilterVersion(filter, &version), 1);
  EXPECT_EQ(version, kFilterVersion);
  const SetupHandle setup = CallCreateSetup(filter, 0, 0, 0);
  ASSERT_NE(setup, 0);
  Received received;
  int32_t words[3] = {};
  CallbackRecord callbacks{};
  callbacks.version = kCallbackRecordVersion;
  callbacks.statusProc = PassThrough(nullptr, &Received::Status);
  callbacks.streamProc = PassThrough(nullptr, &Received::Stream);
  ImportRequest request{0, setup, &received, &words[0], &words[1], &words[2], &callbacks, 0, 0};
  EXPECT_EQ(CallImportFileWithDriver(filter, driver, script.c_str(), nullptr, &request), 0);
  EXPECT_EQ(callbacks.driverEntry,
            platform::ProcedureAs<DriverEntryProc>(platform::GetProcAddress(driver, kDriverEntry)));
  EXPECT_EQ(received.codes, (std::vector<int32_t>{kBeginPicture, kEndPicture}));
  EXPECT_EQ(words[0], 2);
  EXPECT_EQ(words[1], 1);
  EXPECT_EQ(CallDestroySetup(filter, setup), 0);
  FreeKitLibrary(filter);
  FreeKitLibraryAlias(driver);
}

TEST(KitStatusText, TailsCodesAndFittedPaths) {
  const struct {
    const char* text;
    const char* cut;
    int32_t answer;
  } tails[] = {
      {"abcdef", "abcdef", 0}, {"abcdefg", "abcdefg", 0}, {"abcdefgh", "ab...", 1}, {"abcdefghij", "abcd...", 1}};
  for (const auto& t : tails) {
    std::string text = t.text;
    EXPECT_EQ(CutTail(text), t.answer) << t.text;
    EXPECT_EQ(text, t.cut);
  }
  EXPECT_EQ(FilterCode("C:\\kit\\IMPDF2.FLT"), "PDF");
  EXPECT_EQ(FilterCode("imcdr2.flt"), "CDR");
  EXPECT_EQ(FilterCode("D:ibtif2.flt"), "TIF");
  EXPECT_EQ(FilterCode("C:\\kit\\A.FLT"), "") << "a name of five characters";

  auto within = [](size_t room) { return [room](const std::string& text) { return text.size() <= room; }; };
  const std::string path = "c:\\program files\\lumaro\\image stream\\imcdr2.flt";
  EXPECT_EQ(FitPath(path, within(100)), path);
  EXPECT_EQ(FitPath(path, within(40)), "c:\\...\\lumaro\\image stream\\imcdr2.flt");
  EXPECT_EQ(FitPath(path, within(20)), "c:\\...\\imcdr2.flt");
  EXPECT_EQ(FitPath(path, within(14)), "c:\\...\\imcd...");
  EXPECT_EQ(FitPath("imcdr2.flt", within(8)), "imcd...");

  EXPECT_EQ(FormatKitText("%d%% of %s, %x", {37, std::string("drw"), 255}), "37% of drw, ff");
  EXPECT_EQ(FormatKitText("%s and %s", {7}), "7 and %s") << "beyond the arguments it stays";
  EXPECT_EQ(FormatKitText("%n %p %", {1}), "%n %p %");
}

class KitStatusTest : public lm::import::testing::EngineTest {
 protected:
  static int32_t Procedure(HGLOBAL, int32_t, int32_t, int32_t, int32_t, int32_t, const char*) { return 0; }
  StatusRequest Request(int32_t size, int32_t show) {
    StatusRequest request{};
    request.size = size;
    request.owner = owner;
    request.module = lm::ModuleInstance;
    request.resources = lm::ModuleInstance;
    request.show = show;
    return request;
  }
  platform::HWND owner = platform::CreateWindowExA(0, "Static", "host", platform::WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                                   nullptr, nullptr, nullptr);
};

TEST_F(KitStatusTest, AnImportsRecordShowsNoWindow) {
  const KitStatus status =
      CreateStatusDialog(Request(36, 0), "C:\\a.drw", "C:\\kit\\IMDRW2.FLT", nullptr, &Procedure, kFilterVersion);
  ASSERT_NE(status, nullptr);
  {
    LockedStatus record(status);
    EXPECT_EQ(record->dialog, nullptr);
    EXPECT_EQ(record->procedure, &Procedure);
    EXPECT_EQ(record->owner, owner);
    EXPECT_EQ(record->show, 0);
    EXPECT_EQ(record->cancel, 0);
    EXPECT_EQ(record->rangeA[0], 0);
    EXPECT_EQ(record->rangeA[1], 100);
    EXPECT_EQ(record->rangeB[0], 100);
    EXPECT_EQ(record->rangeB[1], 0);
  }
  EXPECT_TRUE(platform::IsWindowEnabled(owner));
  // Redrawn (and kept) only from 2 more than the last drawn on.
  const int32_t steps[][2] = {{1, 0}, {2, 2}, {3, 2}, {4, 4}, {-100, 4}};
  for (const auto& [percent, kept] : steps) {
    EXPECT_EQ(StatusProgress(status, percent), 0);
    EXPECT_EQ(LockedStatus(status)->lastPercent, kept) << percent;
  }
  LockedStatus(status)->cancel = 1;
  EXPECT_EQ(StatusProgress(status, 10), 1) << "the cancel flag after a redraw";
  EXPECT_EQ(PumpStatusMessages(status), 1);
  const int32_t words[10] = {};
  EXPECT_EQ(ShowKitMessage(status, 1, 1208, 0, 0, words), 1) << "no dialog: nothing shown";
  DestroyStatusDialog(status);
  DestroyStatusDialog(nullptr);
}

// The dialog shows when a caller carries the template and asks for it.
TEST_F(KitStatusTest, ACallersDialogShowsTheFileTheFilterAndProgress) {
  static const platform::DialogItemTemplate items[] = {
      {"Static", "", 101, {10, 10, 390, 30}, platform::WS_CHILD | platform::WS_VISIBLE},
      {"Static", "", 103, {10, 40, 210, 60}, platform::WS_CHILD | platform::WS_VISIBLE},
      {"Static", "", 104, {10, 70, 390, 90}, platform::WS_CHILD | platform::WS_VISIBLE},
      {"Button", "Cancel", 2, {10, 100, 90, 120}, platform::WS_CHILD | platform::WS_VISIBLE},
  };
  static const platform::DialogTemplate dialog{"Status", {0, 0, 400, 130}, platform::WS_POPUP, nullptr, items, 4};
  static constexpr lm::StringResource strings[] = {
      {1406, "Reading "}, {1407, " now"}, {1416, "%s filter"}, {1430, "%s, version %d.%d.%d"}};
  static const lm::ModuleResources resources{.name = "kitcaller", .strings = lm::ResourceList(strings)};
  platform::SetDialogTemplateSource([](platform::HINSTANCE instance, platform::LPCSTR name) {
    const bool ours = instance == &resources && !platform::IS_INTRESOURCE(name) && std::string(name) == "IMStatus";
    return ours ? &dialog : nullptr;
  });
  StatusRequest request = Request(36, 1);
  request.resources = &resources;
  const KitStatus status = CreateStatusDialog(request, "C:\\Drawings\\Plan&Site.DRW", "C:\\kit\\IMDRW2.FLT", nullptr,
                                              nullptr, kFilterVersion);
  ASSERT_NE(status, nullptr);
  const platform::HWND shown = LockedStatus(status)->dialog;
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(platform::IsWindowEnabled(owner));
  EXPECT_EQ(platform::GetPropA(shown, "StatusInfoHandle"), status);
  char text[256];
  platform::GetDlgItemTextA(shown, 101, text, sizeof text);
  EXPECT_STREQ(text, "Reading c:\\drawings\\plan&&site.drw now");
  platform::GetDlgItemTextA(shown, 104, text, sizeof text);
  EXPECT_STREQ(text, "DRW filter, version 2.1.7");

  EXPECT_EQ(StatusProgress(status, 50), 0);
  platform::SendMessageA(shown, platform::WM_COMMAND, 2, 0);  // Cancel pressed
  EXPECT_EQ(LockedStatus(status)->cancel, 1);
  EXPECT_EQ(StatusProgress(status, 60), 1);

  DestroyStatusDialog(status);
  EXPECT_TRUE(platform::IsWindowEnabled(owner));
  EXPECT_FALSE(platform::IsWindow(shown));
  lm::host::InstallDialogTemplateSource();
}

}  // namespace
