// One table of cases for both servers: the in-process fake and the loopback
// client talking to the stub server process.
#include <deque>

#include "platform/clock.h"

#include "share_test_support.h"

namespace sharelink::testing {
namespace {

class ShareInterfaceTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { backend = MakeBackend(GetParam()); }
  void TearDown() override { backend.reset(); }
  IShareServer& server() { return backend->server(); }

  CaseTimeout timeout{15};
  std::unique_ptr<Backend> backend;
};

TEST_P(ShareInterfaceTest, ConnectAnswersTheScriptedStatusesAndOpensTheNamedEvent) {
  StubRun run;
  run.statuses["SrvConnect2"] = {0, 5, 6007};
  backend->Start(run);
  ASSERT_TRUE(server().IsServerRunning());
  SampleSettings sample;
  for (const ServerStatus expected : {kStatusOk, kStatusNoAnswer, kStatusRestartNeeded}) {
    ServerInfo info{};
    ServerStatus status = -1;
    ASSERT_EQ(server().SrvConnect2(sample.settings, &info, &status), RpcStatus::kOk);
    EXPECT_EQ(status, expected);
    EXPECT_EQ(info.processId, backend->serverProcessId());
    EXPECT_EQ(Text(info.text), "exr9e.notify");
    EXPECT_EQ(info.text.size, info.text.length);
    FreeShareString(info.text);
    EXPECT_EQ(info.text.text, nullptr);
  }
  const std::vector<RecordedRequest> calls = backend->Calls();
  ASSERT_EQ(calls.size(), 3u);
  for (const RecordedRequest& call : calls) EXPECT_EQ(call, (RecordedRequest{"SrvConnect2", sample.fields()}));

  EXPECT_NE(server().OpenNotificationEvent(ShareText("exr9e.notify")), nullptr);
  EXPECT_EQ(server().OpenNotificationEvent(ShareText("another.event")), nullptr);
  EXPECT_EQ(server().OpenNotificationEvent(ShareText("")), nullptr);
}

TEST_P(ShareInterfaceTest, ServerInfoThenShutdownEndsTheServer) {
  backend->Start({});
  ServerInfo info{};
  ServerStatus status = -1;
  ASSERT_EQ(server().SrvGetServerInfo(&info, &status), RpcStatus::kOk);
  EXPECT_EQ(status, kStatusOk);
  EXPECT_EQ(info.processId, backend->serverProcessId());
  FreeShareString(info.text);

  ASSERT_EQ(server().SrvShutdown(&status), RpcStatus::kOk);
  EXPECT_EQ(status, kStatusOk);
  EXPECT_TRUE(backend->Stopped());
  // A server that is gone answers nothing: status 5 and a transport error.
  status = -1;
  EXPECT_NE(server().SrvGetServerInfo(&info, &status), RpcStatus::kOk);
  EXPECT_EQ(status, kStatusNoAnswer);
  EXPECT_EQ(info.text.text, nullptr);
  EXPECT_EQ(CallWhenRunning(server(), [&](ServerStatus* s) { return server().SrvBrowseUser({0}, s); }),
            kStatusNoAnswer);
}

TEST_P(ShareInterfaceTest, EveryRecordTravelsFieldByField) {
  StubRun run;
  run.statuses["SrvSearch"] = {12};  // other statuses reach the caller as they are
  run.ids = {7, -1, 9223372036854775807};
  backend->Start(run);
  const std::string folder = "/home/user/Shared/Fotos \xc3\xa9t\xc3\xa9";
  const std::string upper = "GEHEIM";
  const std::string destination = "/tmp/downloads/a.jpg";
  const std::string chat = "hello; rm -rf / `x`";
  const std::string query = "cat";
  std::vector<ServerStatus> statuses;
  auto call = [&](auto&& procedure) {
    ServerStatus status = -1;
    EXPECT_EQ(procedure(&status), RpcStatus::kOk);
    statuses.push_back(status);
  };
  EXPECT_EQ(server().SrvProbe(7), RpcStatus::kOk);
  SampleSettings sample;
  call([&](ServerStatus* s) {
    ServerInfo info{};
    const RpcStatus result = server().SrvConnect(sample.settings.basic, &info, s);
    FreeShareString(info.text);
    return result;
  });
  call([&](ServerStatus* s) {
    IdList ids{};
    const RpcStatus result = server().SrvGetIdList(&ids, s);
    EXPECT_EQ(ids.length, 3u);
    EXPECT_EQ(ids.size, 3u);
    if (ids.length == 3) {
      EXPECT_EQ(ids.ids[0], 7);
      EXPECT_EQ(ids.ids[1], -1);
      EXPECT_EQ(ids.ids[2], 9223372036854775807);
    }
    FreeIdList(ids);
    return result;
  });
  call([&](ServerStatus* s) { return server().SrvMakeFolderPublic({ShareText(folder), ShareText("")}, s); });
  call([&](ServerStatus* s) { return server().SrvMakeFolderPrivate({ShareText(folder), ShareText(upper)}, s); });
  call([&](ServerStatus* s) { return server().SrvDownloadFile({5, -6, ShareText(destination)}, s); });
  call([&](ServerStatus* s) { return server().SrvSetFriends({ShareText("11;22;"), ShareText(";")}, s); });
  call([&](ServerStatus* s) { return server().SrvBrowseUser({0}, s); });
  call([&](ServerStatus* s) { return server().SrvSearchV1({ShareText(query), 1, 2, 3, 4}, s); });
  call([&](ServerStatus* s) { return server().SrvSearch({{ShareText(query), 2, 0, 77, 1}, 20, -3, 0xFFFFFFFFu}, s); });
  call([&](ServerStatus* s) {
    return server().SrvDownloadFound({1, 2, 3, ShareText(destination), ShareText("a.jpg"), ShareText("")}, s);
  });
  call([&](ServerStatus* s) { return server().SrvBrowseFolder({0, 99, ShareText(upper), 1}, s); });
  call([&](ServerStatus* s) { return server().SrvCancelDownload({-8, 9}, s); });
  call([&](ServerStatus* s) { return server().SrvCancelUpload({10, 11}, s); });
  call([&](ServerStatus* s) { return server().SrvSendChat({1234567890123456789, 0, ShareText(chat)}, s); });

  EXPECT_EQ(statuses, (std::vector<ServerStatus>{0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 0, 0}));
  const RecordFields connectFields = sample.fields();
  const std::vector<RecordedRequest> expected = {
      {"SrvProbe", {{"value", "7"}}},
      {"SrvConnect", RecordFields(connectFields.begin(), connectFields.begin() + 17)},
      {"SrvGetIdList", {}},
      {"SrvMakeFolderPublic", {{"first", folder}, {"second", ""}}},
      {"SrvMakeFolderPrivate", {{"first", folder}, {"second", upper}}},
      {"SrvDownloadFile", {{"key", "5"}, {"itemId", "-6"}, {"text", destination}}},
      {"SrvSetFriends", {{"first", "11;22;"}, {"second", ";"}}},
      {"SrvBrowseUser", {{"entryId", "0"}}},
      {"SrvSearchV1", {{"text", "cat"}, {"searchKind", "1"}, {"option", "2"}, {"searchNumber", "3"}, {"flag", "4"}}},
      {"SrvSearch",
       {{"text", "cat"},
        {"searchKind", "2"},
        {"option", "0"},
        {"searchNumber", "77"},
        {"flag", "1"},
        {"extra1", "20"},
        {"extra2", "-3"},
        {"scope", "-1"}}},
      {"SrvDownloadFound",
       {{"ownerId", "1"},
        {"entryId", "2"},
        {"folderId", "3"},
        {"destinationPath", destination},
        {"fileName", "a.jpg"},
        {"folderPassword", ""}}},
      {"SrvBrowseFolder", {{"folderId", "0"}, {"userId", "99"}, {"folderPassword", upper}, {"refresh", "1"}}},
      {"SrvCancelDownload", {{"jobKey", "-8"}, {"fileId", "9"}}},
      {"SrvCancelUpload", {{"jobKey", "10"}, {"fileId", "11"}}},
      {"SrvSendChat", {{"key", "1234567890123456789"}, {"itemId", "0"}, {"text", chat}}},
  };
  EXPECT_EQ(backend->Calls(), expected);
}

TEST_P(ShareInterfaceTest, AThousandNotificationsPassTheSlotOneAtATime) {
  constexpr int kCount = 1000;
  std::deque<std::string> texts;
  StubRun run;
  for (int i = 1; i <= kCount; ++i) run.notifications.push_back(NumberedNotification(i, texts));
  backend->Start(run);
  ServerInfo info{};
  ServerStatus status = -1;
  SampleSettings sample;
  ASSERT_EQ(server().SrvConnect2(sample.settings, &info, &status), RpcStatus::kOk);
  ASSERT_EQ(status, kStatusOk);
  const std::shared_ptr<platform::ManualResetEvent> event = server().OpenNotificationEvent(info.text);
  FreeShareString(info.text);
  ASSERT_NE(event, nullptr);

  NotificationSlot slot;
  platform::ManualResetEvent stop;
  platform::Thread link([&] { MonitorServer(server(), *event, slot, stop, 200); });
  int taken = 0;
  const uint64_t deadline = platform::Now() + 15000;
  while (taken < kCount && platform::Now() < deadline) {
    Notification n{};
    if (!TakeNotification(slot, &n, taken % 2 == 0 ? 0 : 100)) continue;
    const Notification& sent = run.notifications[size_t(taken)];
    EXPECT_EQ(NotificationJson(n), NotificationJson(sent)) << "notification " << taken + 1;
    FreeNotification(n);
    ++taken;
  }
  stop.Set();
  EXPECT_TRUE(link.Join(6000));
  EXPECT_EQ(taken, kCount);
  // None doubled: the slot stays empty and the server has nothing left.
  Notification extra{};
  EXPECT_FALSE(TakeNotification(slot, &extra, 0));
  ASSERT_EQ(server().SrvGetNotification(0, &extra, &status), RpcStatus::kOk);
  EXPECT_EQ(status, kStatusNothingWaiting);
  EXPECT_EQ(extra.kind, uint32_t(kNotifySearchAck));
  FreeNotification(extra);
}

INSTANTIATE_TEST_SUITE_P(Servers, ShareInterfaceTest, ::testing::Values("fake", "loopback"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace sharelink::testing
