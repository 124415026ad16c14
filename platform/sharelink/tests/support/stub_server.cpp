// Starting, stopping and reading the tests' sharing server.
#include "stub_server.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text_codec.h"
#include "platform/threads.h"
#include "sdk/byte_order.h"
#include "sharelink/loopback_share_client.h"
#include "sharelink/share_endpoint.h"

namespace sharelink::testing {
namespace {

constexpr uint32_t kStartWaitMs = 5000;
constexpr uint32_t kShutdownWaitMs = 2000;
constexpr uint32_t kTermWaitMs = 3000;  // SIGKILL 5 s after the stop began

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Unhex(const std::string& hex) {
  std::string bytes;
  return platform::FromHex(hex, bytes) ? bytes : std::string("<bad hex>");
}

struct JsonWriter {
  nlohmann::json& out;
  void Int32(const char* name, int32_t& value) { out[name] = value; }
  void Int64(const char* name, int64_t& value) { out[name] = value; }
  void Text(const char* name, ShareString& text) { out[name] = platform::ToHex(View(text)); }
  void Bytes(const char* name, ShareBytes& bytes) {
    out[name] = platform::ToHex(std::string_view(reinterpret_cast<const char*>(bytes.data), bytes.count));
  }
};

// Waits for a child of this process to end and reaps it, by force when it
// outlives the waits.
void EndChild(pid_t pid, bool askedToStop) {
  auto reaped = [pid] {
    int status = 0;
    const pid_t result = ::waitpid(pid, &status, WNOHANG);
    return result == pid || (result < 0 && errno == ECHILD);
  };
  if (askedToStop && platform::PollUntil(kShutdownWaitMs, reaped)) return;
  if (reaped()) return;
  ::kill(pid, SIGTERM);
  if (platform::PollUntil(kTermWaitMs, reaped)) return;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace

nlohmann::json NotificationJson(const Notification& notification) {
  nlohmann::json out = {
      {"id1", notification.id1}, {"id2", notification.id2}, {"code", notification.code}, {"kind", notification.kind}};
  Notification copy = notification;  // the visitor takes fields by reference; nothing is written
  VisitPayload(copy.kind, copy.payload, JsonWriter{out});
  return out;
}

StubServer::StubServer() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lumaro-share-XXXXXX").string();
  if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
  if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
    hadRuntime_ = true;
    savedRuntime_ = old;
  }
  ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
}

StubServer::~StubServer() {
  Stop();
  if (hadRuntime_)
    ::setenv("XDG_RUNTIME_DIR", savedRuntime_.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

void StubServer::WriteScript(const std::vector<StubRun>& runs) const {
  nlohmann::json script = {{"runs", nlohmann::json::array()}};
  for (const StubRun& run : runs) {
    nlohmann::json out = {{"mode", run.mode}, {"statuses", run.statuses}, {"replies", run.replies}};
    out["notifications"] = nlohmann::json::array();
    for (const Notification& notification : run.notifications)
      out["notifications"].push_back(NotificationJson(notification));
    if (!run.eventName.empty()) out["eventName"] = run.eventName;
    if (!run.ids.empty()) out["ids"] = run.ids;
    script["runs"].push_back(out);
  }
  std::ofstream(folder_ + "/stub-script.json") << script.dump();
}

bool StubServer::Start() {
  std::string error;
  process_ = platform::Process::Spawn(
      LUMARO_SHARE_STUB_PYTHON,
      {LUMARO_SHARE_STUB_PYTHON, LUMARO_SHARE_STUB_SCRIPT, "--runtime-dir", folder_, "--idle-exit", "30"}, &error);
  if (!process_.valid()) return false;
  const pid_t pid = process_.id();
  return platform::PollUntil(kStartWaitMs, [&] {
    Endpoint endpoint;
    return ReadEndpoint(folder_, ::getuid(), &endpoint, nullptr) && endpoint.processId == pid;
  });
}

void StubServer::Stop() {
  LoopbackShareOptions options;
  options.runtimeFolder = folder_;
  options.connectTimeoutMs = 1000;
  options.callTimeoutMs = 1000;
  options.log = [](const std::string&) {};
  LoopbackShareClient client(options);
  ServerStatus status = kStatusNoAnswer;
  const bool asked = client.IsServerRunning() && client.SrvShutdown(&status) == RpcStatus::kOk && status == kStatusOk;
  if (process_.valid()) {
    EndChild(process_.id(), asked);
    process_ = platform::Process();
  }
  for (const pid_t child : platform::ChildProcesses()) EndChild(child, asked);
}

std::string StubServer::InstallProgram(const std::string& name, mode_t mode) const {
  const std::string path = folder_ + "/" + name;
  std::ofstream(path, std::ios::binary) << ReadFile(LUMARO_SHARE_STUB_SCRIPT);
  ::chmod(path.c_str(), mode);
  return path;
}

std::vector<nlohmann::json> StubServer::Events() const {
  std::vector<nlohmann::json> events;
  std::istringstream lines(ReadFile(folder_ + "/stub-record.jsonl"));
  std::string line;
  while (std::getline(lines, line)) {
    if (lines.eof()) break;  // no newline yet: the stub is still writing it
    nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    if (!event.is_discarded()) events.push_back(std::move(event));
  }
  return events;
}

std::vector<RecordedRequest> StubServer::Calls() const {
  std::vector<RecordedRequest> calls;
  for (const nlohmann::json& event : Events()) {
    if (event.value("event", "") != "call") continue;
    RecordedRequest call{event.value("procedure", ""), {}};
    for (const nlohmann::json& field : event["fields"]) {
      const std::string value = field[2].get<std::string>();
      call.fields.emplace_back(field[0].get<std::string>(), field[1] == "text" ? Unhex(value) : value);
    }
    calls.push_back(std::move(call));
  }
  return calls;
}

std::vector<std::string> StubServer::Peers() const {
  std::vector<std::string> peers;
  for (const nlohmann::json& event : Events())
    if (event.value("event", "") == "connect") peers.push_back(event.value("peer", ""));
  return peers;
}

std::string StubServer::BytesReceived(int number) const {
  std::string bytes;
  for (const nlohmann::json& event : Events())
    if (event.value("event", "") == "bytes" && event.value("connection", 0) == number)
      bytes += Unhex(event.value("hex", ""));
  return bytes;
}

int StubServer::Connections() const { return int(Peers().size()); }

int StubServer::Starts() const {
  int starts = 0;
  for (const nlohmann::json& event : Events()) starts += event.value("event", "") == "start";
  return starts;
}

std::vector<pid_t> LeftoverChildren() { return platform::ChildProcesses(); }

namespace {

char gTimedCase[256];

void ReportTimeOut(int) {
  static const char prefix[] = "\ncase time-out: ";
  ssize_t ignored = ::write(2, prefix, sizeof prefix - 1);
  ignored = ::write(2, gTimedCase, ::strnlen(gTimedCase, sizeof gTimedCase));
  ignored = ::write(2, "\n", 1);
  (void)ignored;
  ::_exit(124);
}

}  // namespace

CaseTimeout::CaseTimeout(unsigned seconds) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "a case";
  lm::CopyFixedText(gTimedCase, sizeof gTimedCase, name.c_str());
  ::signal(SIGALRM, ReportTimeOut);
  ::alarm(seconds);
}

CaseTimeout::~CaseTimeout() { ::alarm(0); }

}  // namespace sharelink::testing
