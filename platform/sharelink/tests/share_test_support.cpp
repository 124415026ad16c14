#include "share_test_support.h"

#include <unistd.h>

namespace sharelink {

void PrintTo(RpcStatus status, std::ostream* out) { *out << "RpcStatus " << int(status); }

void PrintTo(const RecordedRequest& request, std::ostream* out) {
  *out << request.procedure << "(";
  for (const auto& [name, value] : request.fields) *out << " " << name << "=" << ::testing::PrintToString(value);
  *out << " )";
}

}  // namespace sharelink

namespace sharelink::testing {
namespace {

Procedure ProcedureNamed(const std::string& name) {
  for (uint16_t number : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0x100})
    if (name == ProcedureName(Procedure(number))) return Procedure(number);
  ADD_FAILURE() << "no procedure " << name;
  return Procedure::kSrvProbe;
}

class FakeBackend final : public Backend {
 public:
  void Start(const StubRun& run) override {
    for (const auto& [name, statuses] : run.statuses) fake_.ScriptStatuses(ProcedureNamed(name), statuses);
    for (const Notification& notification : run.notifications) fake_.QueueNotification(notification);
    if (!run.eventName.empty()) fake_.SetEventName(run.eventName);
    if (!run.ids.empty()) fake_.SetIds(run.ids);
  }
  IShareServer& server() override { return fake_; }
  std::vector<RecordedRequest> Calls() override { return fake_.Requests(); }
  int32_t serverProcessId() override { return int32_t(::getpid()); }
  bool Stopped() override { return !fake_.IsServerRunning(); }

 private:
  FakeShareServer fake_;
};

class LoopbackBackend final : public Backend {
 public:
  LoopbackBackend() : logged_(stub_.runtimeFolder()) {}
  ~LoopbackBackend() override {
    for (const nlohmann::json& event : stub_.Events())
      if (event.value("event", "") == "handshake") {
        EXPECT_TRUE(event.value("proved", false));
      }
    ExpectLoopbackOnlyAndStop(stub_);
  }
  void Start(const StubRun& run) override {
    stub_.WriteScript({run});
    ASSERT_TRUE(stub_.Start());
  }
  IShareServer& server() override { return *logged_.client; }
  std::vector<RecordedRequest> Calls() override { return stub_.Calls(); }
  int32_t serverProcessId() override { return int32_t(stub_.pid()); }
  bool Stopped() override {
    return platform::PollUntil(3000, [this] { return !logged_.client->IsServerRunning(); });
  }

 private:
  StubServer stub_;
  LoggedClient logged_;
};

}  // namespace

std::string Text(const ShareString& s) { return std::string(View(s)); }

void ExpectLoopbackOnlyAndStop(StubServer& stub) {
  for (const std::string& peer : stub.Peers()) {
    EXPECT_EQ(peer, "127.0.0.1");
  }
  stub.Stop();
  EXPECT_TRUE(LeftoverChildren().empty());
}

void StubServerTest::TearDown() { ExpectLoopbackOnlyAndStop(stub); }

std::unique_ptr<Backend> MakeBackend(const std::string& name) {
  if (name == "fake") return std::make_unique<FakeBackend>();
  return std::make_unique<LoopbackBackend>();
}

LoggedClient::LoggedClient(const std::string& runtimeFolder, uint32_t callTimeoutMs, uint32_t connectTimeoutMs) {
  LoopbackShareOptions options;
  options.runtimeFolder = runtimeFolder;
  options.callTimeoutMs = callTimeoutMs;
  options.connectTimeoutMs = connectTimeoutMs;
  options.log = [log = log, mutex = logMutex](const std::string& line) {
    std::lock_guard lock(*mutex);
    log->push_back(line);
  };
  client = std::make_unique<LoopbackShareClient>(options);
}

std::vector<std::string> LoggedClient::lines() const {
  std::lock_guard lock(*logMutex);
  return *log;
}

SampleSettings::SampleSettings() {
  BasicConnectSettings& b = settings.basic;
  b.version = 2;
  b.userId = 1234567890123456789;
  b.password = ShareText(password);
  b.serverName = ShareText(serverName);
  b.serverPort = 6346;
  b.fileTypes = ShareText(fileTypes);
  b.sharedFolder = ShareText(sharedFolder);
  b.maxDownloads = 8;
  b.maxUploads = 7;
  b.chatEnabled = 1;
  b.reservedFlag = 0;
  b.clientProcessId = 4242;
  b.useProxy = 1;
  b.webProxyAddress = ShareText("");  // empty texts travel as zero-length strings
  b.webProxyPort = 8080;
  b.socksProxyAddress = {0, 0, nullptr};
  b.socksProxyPort = -1;
  settings.allowBrowserAccess = 1;
  settings.bigPreviewSize = 640;
  settings.smallPreviewSize = 96;
  settings.bigPreviewQuality = 85;
  settings.smallPreviewQuality = 60;
  settings.userName = ShareText(userName);
  settings.proxyFieldsLocked = 1;
}

RecordFields SampleSettings::fields() const {
  return {{"version", "2"},
          {"userId", "1234567890123456789"},
          {"password", password},
          {"serverName", serverName},
          {"serverPort", "6346"},
          {"fileTypes", fileTypes},
          {"sharedFolder", sharedFolder},
          {"maxDownloads", "8"},
          {"maxUploads", "7"},
          {"chatEnabled", "1"},
          {"reservedFlag", "0"},
          {"clientProcessId", "4242"},
          {"useProxy", "1"},
          {"webProxyAddress", ""},
          {"webProxyPort", "8080"},
          {"socksProxyAddress", ""},
          {"socksProxyPort", "-1"},
          {"allowBrowserAccess", "1"},
          {"bigPreviewSize", "640"},
          {"smallPreviewSize", "96"},
          {"bigPreviewQuality", "85"},
          {"smallPreviewQuality", "60"},
          {"userName", userName},
          {"proxyFieldsLocked", "1"}};
}

Notification NumberedNotification(int i, std::deque<std::string>& texts) {
  static const uint32_t kinds[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  Notification n{};
  n.id1 = i;
  n.id2 = -int64_t(i) * 1000003;
  n.code = ServerStatus(i % 3 == 0 ? 0 : i % 7);
  n.kind = kinds[i % 13];
  struct Filler {
    int i;
    std::deque<std::string>& texts;
    void Int32(const char*, int32_t& v) { v = i * 31 - 7; }
    void Int64(const char*, int64_t& v) { v = int64_t(i) << 33 | 5; }
    void Text(const char* name, ShareString& s) {
      texts.push_back(std::string(name) + " #" + std::to_string(i) + std::string(size_t(i % 5), '\xe9'));
      s = ShareText(texts.back());
    }
    void Bytes(const char*, ShareBytes& b) {
      texts.push_back(std::string(size_t(i % 40), char(i)));
      b = {uint32_t(texts.back().size()), reinterpret_cast<uint8_t*>(texts.back().data())};
    }
  } filler{i, texts};
  VisitPayload(n.kind, n.payload, filler);
  return n;
}

}  // namespace sharelink::testing
