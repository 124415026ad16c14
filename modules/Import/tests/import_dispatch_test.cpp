// The module's door, through messages as the host sends them: unknown codes,
// the export it does not do, a tool error at start-up, and the EPS filter
// query other modules send.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/alerts.h"
#include "host/broker.h"
#include "host/files.h"
#include "import_test_support.h"
#include "sdk/file_messages.h"
#include "sdk/filter_records.h"
#include "sdk/messages.h"
#include "sdk/records.h"
#include "sdk/services/action_service.h"

namespace {

using lm::import::testing::ProgramFolder;
using lm::testing::ModuleHost;

constexpr uint32_t kImportCode = lm::FourCC("ioft");

class ImportDispatchTest : public ::testing::Test {
 protected:
  void Start(const ProgramFolder& folder) {
    folder.UseFor(host.host());
    host.Start({"Import"});
    tool = host.tools().Find(kImportCode);
    ASSERT_GE(tool, 0);
  }
  const std::vector<lm::host::ShownAlert>& alerts() { return host.host().alerts().shown(); }

  ModuleHost host;
  int16_t tool = -1;
};

TEST_F(ImportDispatchTest, UnknownCodesAndTheExportAnswerZeroAndTouchNothing) {
  ProgramFolder folder;
  Start(folder);
  std::vector<uint8_t> record(512, 0xAB);
  for (uint32_t code : {0x12345678u, 0x29000004u, 0x0A000001u, 0u}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(host.Send(tool, code, record.data()), 0);
    EXPECT_EQ(record, std::vector<uint8_t>(512, 0xAB));
  }
  lm::FileRecord file;
  std::memset(&file, 0x5A, sizeof file);
  EXPECT_EQ(host.Send(tool, lm::TM_FILE_EXPORT, &file), 0);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&file);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof file), std::vector<uint8_t>(sizeof file, 0x5A));
  // Handlers that answer 1 still give the host 0.
  for (uint32_t code : {lm::TM_QUIT, lm::TM_PUBLISH_SUITES, lm::TM_WITHDRAW_SUITES, lm::TM_RESTORE_SUITES})
    EXPECT_EQ(host.Send(tool, code, nullptr), 0);
  EXPECT_TRUE(alerts().empty());
}

TEST_F(ImportDispatchTest, TheSuitesAreHeldFromTheFirstMessageToTheLast) {
  ProgramFolder folder;
  Start(folder);
  const lm::host::Broker& broker = host.host().broker();
  // Every suite the stand-in host offers (the guide and attribute suites among them), once,
  // whatever the messages.
  const int32_t held = broker.HeldBy(kImportCode);
  EXPECT_EQ(held, 16);
  EXPECT_EQ(broker.HeldCount("QZX LM ObjectAttribute Suite", 1, kImportCode), 1);
  EXPECT_EQ(broker.HeldCount("QZX LM Guide Suite", 1, kImportCode), 1);
  EXPECT_EQ(broker.HeldCount("QZX LM Page Suite", 1, kImportCode), 1);
  host.Send(tool, 0x12345678u, nullptr);
  EXPECT_EQ(broker.HeldBy(kImportCode), held);
  host.Send(tool, lm::TM_QUIT, nullptr);
  EXPECT_EQ(broker.HeldBy(kImportCode), 0);
}

TEST_F(ImportDispatchTest, MissingDriverAtStartUpIsOneAlertAndNoTypes) {
  ProgramFolder folder;
  folder.Remove(filterkit::kDriverFile);
  Start(folder);
  ASSERT_EQ(alerts().size(), 1u);
  EXPECT_EQ(alerts()[0].message,
            "The file ISGDI32.DLL could not be found. Some external file formats will not be available.");
  EXPECT_EQ(alerts()[0].buttons, (std::vector<std::string>{"Continue", "", ""}));
  EXPECT_TRUE(host.host().files().Types(lm::kFileTypeImport).empty());
  const auto& loaded = *host.tools().Get(tool);
  EXPECT_EQ(loaded.state, lm::host::ToolState::Running) << "TM_INIT answered 0";
  EXPECT_EQ(loaded.initResult, 0);
}

TEST(ImportDispatch, TheEpsFilterQueryAnswersTheEpsRowOnlyWhenItsFilterIsThere) {
  struct Case {
    const char* name;
    uint32_t kind, flags;
    bool filterPresent;
    int32_t answer;
  };
  const Case cases[] = {
      {"kind 1, flag bit 0, filter present", 1, 1, true, 1},
      {"other flag bits as well", 1, 0x7, true, 1},
      {"filter missing", 1, 1, false, 0},
      {"kind 2", 2, 1, true, 0},
      {"flag bit 0 clear", 1, 2, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleHost fresh;
    ProgramFolder folder;
    if (!c.filterPresent) folder.Remove("IMPSI2.FLT");
    folder.UseFor(fresh.host());
    fresh.Start({"Import"});
    lm::QueryImportFilter query{c.kind, c.flags, -7};
    EXPECT_EQ(fresh.Send(fresh.tools().Find(kImportCode), lm::TM_QUERY_IMPORT_FILTER, &query), 0);
    EXPECT_EQ(query.row, c.answer);
    EXPECT_EQ(query.kind, c.kind);
    EXPECT_EQ(query.direction, c.flags);
  }
}

}  // namespace
