// What a broken or false server can send: each ends the call with status 5,
// one log line and a dropped connection, within its time-out.
#include <chrono>

#include "share_test_support.h"

namespace sharelink::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kCallTimeoutMs = 400;

using ShareFaultsTest = StubServerTest;

// Calls one procedure and answers the transport status; the out-records are
// checked to hold nothing and freed either way.
RpcStatus CallBroken(IShareServer& server, const std::string& procedure, ServerStatus* status) {
  if (procedure == "SrvGetServerInfo") {
    ServerInfo info{};
    const RpcStatus result = server.SrvGetServerInfo(&info, status);
    if (result != RpcStatus::kOk) {
      EXPECT_EQ(info.text.text, nullptr);
    }
    FreeShareString(info.text);
    return result;
  }
  if (procedure == "SrvGetIdList") {
    IdList list{};
    const RpcStatus result = server.SrvGetIdList(&list, status);
    if (result != RpcStatus::kOk) {
      EXPECT_EQ(list.ids, nullptr);
    }
    FreeIdList(list);
    return result;
  }
  if (procedure == "SrvGetNotification") {
    Notification n{};
    const RpcStatus result = server.SrvGetNotification(100, &n, status);
    if (result != RpcStatus::kOk) {
      EXPECT_EQ(n.kind, 0u);
    }
    FreeNotification(n);
    return result;
  }
  return server.SrvShutdown(status);
}

TEST_F(ShareFaultsTest, MalformedRepliesEndInACleanErrorAndADroppedConnection) {
  struct Case {
    const char* procedure;
    const char* reply;
    RpcStatus expected;
    const char* logged;  // part of the one log line
  } cases[] = {
      {"SrvGetServerInfo", "huge-text", RpcStatus::kProtocolError,
       "a text of 2147483648 bytes exceeds the 4 bytes left"},
      {"SrvGetNotification", "huge-text", RpcStatus::kProtocolError, "a text of 2147483648 bytes"},
      {"SrvGetIdList", "negative-count", RpcStatus::kProtocolError, "an id list of 4294967295 ids"},
      {"SrvGetIdList", "count-beyond", RpcStatus::kProtocolError, "an id list of 1000 ids exceeds the 16 bytes left"},
      {"SrvGetNotification", "negative-count", RpcStatus::kProtocolError, "a byte block of 4294967295 bytes"},
      {"SrvGetNotification", "count-beyond", RpcStatus::kProtocolError,
       "a byte block of 100 bytes exceeds the 10 bytes left"},
      {"SrvGetNotification", "kind4", RpcStatus::kProtocolError, "notification of unknown kind 4"},
      {"SrvGetServerInfo", "cut-short", RpcStatus::kProtocolError, "cut short"},
      {"SrvGetServerInfo", "huge-record", RpcStatus::kProtocolError, "exceeds the limit"},
      {"SrvGetServerInfo", "trailing", RpcStatus::kProtocolError, "3 bytes past the end"},
      {"SrvShutdown", "wrong-procedure", RpcStatus::kProtocolError, "reply to procedure 3 instead of SrvShutdown"},
      {"SrvGetServerInfo", "close", RpcStatus::kCallFailed, "closed the connection"},
      {"SrvGetServerInfo", "silent", RpcStatus::kCallFailed, "no reply in time"},
  };
  // One server plays every broken reply once, in the order of the table.
  StubRun run;
  for (const Case& c : cases) run.replies[c.procedure].push_back(c.reply);
  stub.WriteScript({run});
  ASSERT_TRUE(stub.Start());
  int connections = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.procedure) + " " + c.reply);
    LoggedClient logged(stub.runtimeFolder(), kCallTimeoutMs);
    ServerStatus status = -1;
    const auto start = Clock::now();
    EXPECT_EQ(CallBroken(*logged.client, c.procedure, &status), c.expected);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(kCallTimeoutMs + 1500));
    EXPECT_EQ(status, kStatusNoAnswer);
    const std::vector<std::string> lines = logged.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("connection dropped"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find('\n'), std::string::npos);

    // The broken connection is not used again: the next call makes a new one.
    EXPECT_EQ(logged.client->SrvBrowseUser({0}, &status), RpcStatus::kOk);
    EXPECT_EQ(status, kStatusOk);
    EXPECT_EQ(logged.client->socketsOpened(), 2u);
    connections += 2;
    EXPECT_EQ(stub.Connections(), connections);
  }
}

TEST_F(ShareFaultsTest, AnImpostorGetsTheHelloAndNothingElse) {
  StubRun run;
  run.mode = "impostor";
  stub.WriteScript({run});
  ASSERT_TRUE(stub.Start());
  LoggedClient logged(stub.runtimeFolder());
  SampleSettings sample;
  sample.password = "hunter2-the-password";
  sample.settings.basic.password = ShareText(sample.password);
  ServerInfo info{};
  ServerStatus status = -1;
  EXPECT_EQ(logged.client->SrvConnect2(sample.settings, &info, &status), RpcStatus::kAccessDenied);
  EXPECT_EQ(status, kStatusNoAnswer);
  EXPECT_EQ(info.text.text, nullptr);
  ASSERT_EQ(logged.lines().size(), 1u);
  EXPECT_NE(logged.lines()[0].find("did not prove the endpoint token"), std::string::npos);

  // What the client wrote: its 42-byte hello (length, "LMSH", version, nonce) and then it closed.
  ASSERT_TRUE(platform::PollUntil(3000, [&] {
    for (const nlohmann::json& event : stub.Events())
      if (event.value("event", "") == "bytes") return true;
    return false;
  }));
  const std::string sent = stub.BytesReceived(1);
  EXPECT_EQ(sent.size(), 42u);
  EXPECT_EQ(sent.substr(4, 4), "LMSH");
  EXPECT_EQ(sent.find("hunter2"), std::string::npos);
  EXPECT_EQ(sent.find(sample.serverName), std::string::npos);
  EXPECT_TRUE(stub.Calls().empty());
  EXPECT_EQ(logged.client->OpenNotificationEvent(ShareText("exr9e.notify")), nullptr);
}

TEST_F(ShareFaultsTest, AServerThatNeverProvesItselfTimesOut) {
  StubRun run;
  run.mode = "mute";
  stub.WriteScript({run});
  ASSERT_TRUE(stub.Start());
  LoggedClient logged(stub.runtimeFolder(), 5000, 300);
  ServerStatus status = -1;
  const auto start = Clock::now();
  EXPECT_EQ(logged.client->SrvBrowseUser({0}, &status), RpcStatus::kAccessDenied);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
  EXPECT_EQ(status, kStatusNoAnswer);
  ASSERT_EQ(logged.lines().size(), 1u);
  EXPECT_NE(logged.lines()[0].find("no reply in time"), std::string::npos);
  EXPECT_TRUE(stub.Calls().empty());
}

TEST_F(ShareFaultsTest, ARecordWithALengthButNoTextIsNotSent) {
  ASSERT_TRUE(stub.Start());
  LoggedClient logged(stub.runtimeFolder());
  ServerStatus status = -1;
  const StringPair broken{{5, 5, nullptr}, ShareText("")};
  EXPECT_EQ(logged.client->SrvMakeFolderPublic(broken, &status), RpcStatus::kBadStubData);
  EXPECT_EQ(status, kStatusNoAnswer);
  EXPECT_EQ(logged.client->socketsOpened(), 0u);
  EXPECT_EQ(logged.lines().size(), 1u);
}

}  // namespace
}  // namespace sharelink::testing
