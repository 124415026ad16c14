#include "sharing/share_link.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "macro_paths.h"
#include "macros_ids.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/process.h"
#include "platform/secret_store.h"
#include "platform/threads.h"
#include "sharelink/loopback_share_client.h"
#include "sharelink/notification_slot.h"
#include "sharelink/share_server_program.h"
#include "sharing/share_account.h"
#include "sharing/share_file_types.h"
#include "sharing/share_state.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

using sharelink::IShareServer;
using sharelink::kStatusNoAnswer;
using sharelink::kStatusOk;
using sharelink::kStatusRestartNeeded;
using sharelink::ServerStatus;

// The server's start-up, the wait for a server asked to stop, and one round
// of the monitor, in milliseconds.
constexpr uint32_t kStartWaitMs = 5000;
constexpr uint32_t kStopWaitMs = 10000;
constexpr uint32_t kMonitorRoundMs = 3000;
constexpr uint32_t kJoinWaitMs = 6000;

struct LaunchRecord {
  ShareLaunchSettings settings;
  int64_t userId = 0;
  int32_t clientProcessId = 0;
  std::shared_ptr<platform::ManualResetEvent> stop;
  uint64_t launch = 0;  // which launch made it
};

struct Link {
  std::unique_ptr<IShareServer> server;
  sharelink::NotificationSlot slot;
  std::shared_ptr<platform::ManualResetEvent> stop;
  // The current link thread last; earlier ones that still end their pass before it.
  std::vector<std::unique_ptr<platform::Thread>> threads;
  std::atomic<int32_t> state{int32_t(ShareLinkState::kIdle)};
  std::atomic<int32_t> connectStatus{kStatusNoAnswer};
  std::atomic<uint64_t> launches{0};
};

Link& TheLink() {
  static Link link;
  return link;
}

void Report(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "lumaro: sharing server: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
}

template <typename Procedure>
ServerStatus Call(IShareServer& server, Procedure&& call) {
  return sharelink::CallWhenRunning(server, call);
}

std::string NativePath(const std::string& hostPath) { return platform::HostPathFor(hostPath.c_str()); }

platform::Process StartProgram(const LaunchRecord& record) {
  std::string reason;
  platform::Process process = sharelink::StartServerProgram(NativePath(record.settings.serverPath), &reason);
  if (!process.valid()) Report("not started", reason);
  return process;
}

// Asks a running server to end and waits, boundedly, for its process to go;
// a child that outlives the wait is ended.
void StopRunningServer(IShareServer& server, platform::Process& process) {
  if (!process.valid()) return;
  Call(server, [&](ServerStatus* status) { return server.SrvShutdown(status); });
  if (!process.WaitForExit(kStopWaitMs) && process.startedHere()) process.Terminate(2000, 2000);
}

sharelink::ConnectSettings ConnectSettingsOf(const LaunchRecord& record) {
  const ShareLaunchSettings& s = record.settings;
  using sharelink::ShareText;
  sharelink::ConnectSettings c{};
  c.basic.version = 2;
  c.basic.userId = record.userId;
  c.basic.password = ShareText(s.password.view());
  c.basic.serverName = ShareText(s.serverName);
  c.basic.serverPort = s.serverPort;
  c.basic.fileTypes = ShareText(s.fileTypes);
  c.basic.sharedFolder = ShareText(s.sharedFolder);
  c.basic.maxDownloads = s.maxDownloads;
  c.basic.maxUploads = s.maxUploads;
  c.basic.chatEnabled = s.chatEnabled;
  c.basic.reservedFlag = s.reservedFlag;
  c.basic.clientProcessId = record.clientProcessId;
  c.basic.useProxy = s.useProxy;
  c.basic.webProxyAddress = ShareText(s.webProxyAddress);
  c.basic.webProxyPort = s.webProxyPort;
  c.basic.socksProxyAddress = ShareText(s.socksProxyAddress);
  c.basic.socksProxyPort = s.socksProxyPort;
  c.allowBrowserAccess = s.allowBrowserAccess;
  c.bigPreviewSize = s.bigPreviewSize;
  c.smallPreviewSize = s.smallPreviewSize;
  c.bigPreviewQuality = s.bigPreviewQuality;
  c.smallPreviewQuality = s.smallPreviewQuality;
  c.userName = ShareText(s.userName);
  c.proxyFieldsLocked = s.proxyFieldsLocked;
  return c;
}

// Connects; the server's notification event, null when there is no
// connection. Only a status of 0 connects: a server that answers anything
// else has not taken the connection.
std::shared_ptr<platform::ManualResetEvent> ConnectShareServer(IShareServer& server, const LaunchRecord& record,
                                                               platform::Process& process) {
  const sharelink::ConnectSettings settings = ConnectSettingsOf(record);
  sharelink::ServerInfo info{};
  ServerStatus status = Call(server, [&](ServerStatus* s) { return server.SrvConnect2(settings, &info, s); });
  if (status == kStatusRestartNeeded || status == kStatusNoAnswer) {
    // One restart and one retry.
    sharelink::FreeShareString(info.text);
    StopRunningServer(server, process);
    process = StartProgram(record);
    if (process.valid() && sharelink::WaitForServerReady(server, process, kStartWaitMs)) {
      info = {};
      status = Call(server, [&](ServerStatus* s) { return server.SrvConnect2(settings, &info, s); });
    }
  }
  TheLink().connectStatus = status;
  if (status != kStatusOk) {
    sharelink::FreeShareString(info.text);
    Report("refused the connection", "status " + std::to_string(status));
    return nullptr;
  }
  if (!process.valid() || process.id() != info.processId) process = platform::Process::Open(info.processId);
  std::shared_ptr<platform::ManualResetEvent> event = server.OpenNotificationEvent(info.text);
  sharelink::FreeShareString(info.text);
  if (event == nullptr) Report("gave no notification event");
  return event;
}

void LinkThread(IShareServer& server, const LaunchRecord& record) {
  Link& link = TheLink();
  link.state = int32_t(ShareLinkState::kStarting);
  platform::Process process;
  // A server that runs already is taken as it is.
  sharelink::ServerInfo info{};
  const ServerStatus running = Call(server, [&](ServerStatus* s) { return server.SrvGetServerInfo(&info, s); });
  if (running != kStatusNoAnswer) {
    process = platform::Process::Open(info.processId);
    sharelink::FreeShareString(info.text);
  } else if (!record.stop->IsSet()) {
    process = StartProgram(record);
  }
  std::shared_ptr<platform::ManualResetEvent> event;
  if (process.valid() && sharelink::WaitForServerReady(server, process, kStartWaitMs)) {
    platform::LowerCurrentThreadPriority();
    event = ConnectShareServer(server, record, process);
  }
  if (event != nullptr) {
    link.state = int32_t(ShareLinkState::kConnected);
    sharelink::MonitorServer(server, *event, link.slot, *record.stop, kMonitorRoundMs);
  }
  // A notification nobody took is let go.
  sharelink::AbandonNotification(link.slot);
  if (link.launches == record.launch) link.state = int32_t(ShareLinkState::kNotConnected);
}

// Joins the link threads that have ended, all but the current one.
void ReapEndedThreads(Link& link) {
  std::erase_if(link.threads, [](const std::unique_ptr<platform::Thread>& thread) { return thread->Finished(); });
}

// False while a link thread still runs on the binding: it stays then.
bool Unbind(Link& link) {
  for (const auto& thread : link.threads)
    if (!thread->Finished()) return false;
  link.threads.clear();
  link.server.reset();
  return true;
}

}  // namespace

void WipeText(std::string& text) {
  if (!text.empty()) explicit_bzero(text.data(), text.size());
  text.clear();
}

SecretText::SecretText(std::string&& text) : text_(text.begin(), text.end()) {
  // The text came in a string of its own, which goes blank.
  WipeText(text);
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
  if (this != &other) {
    Wipe();
    text_ = std::move(other.text_);
    other.text_.clear();
  }
  return *this;
}

void SecretText::Wipe() {
  if (!text_.empty()) explicit_bzero(text_.data(), text_.size());
  text_.clear();
}

int64_t ParseLoginId(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0;
}

void InitShareServerLink() {
  Link& link = TheLink();
  link.stop.reset();
  link.state = int32_t(ShareLinkState::kIdle);
  BindShareServer();
}

int32_t BindShareServer() {
  // The link's calls find the server through its endpoint file in the
  // user's runtime folder, as it stands now.
  if (!Unbind(TheLink())) return int32_t(sharelink::RpcStatus::kCallFailed);
  TheLink().server = std::make_unique<sharelink::LoopbackShareClient>();
  return 0;
}

void UnbindShareServer() { Unbind(TheLink()); }

IShareServer* ShareServer() { return TheLink().server.get(); }

std::string SharingServerPath() {
  char path[2056] = {};
  const platform::DWORD length = platform::GetModuleFileNameA(nullptr, path, sizeof path - 32);
  if (length == 0 || length >= sizeof path - 32) return {};
  // The host's path texts separate folders with backslashes.
  for (char* c = path; *c != '\0'; ++c)
    if (*c == '/') *c = '\\';
  TruncateToFolder(path);
  std::strncat(path, kSharingServerProgram, sizeof path - std::strlen(path) - 1);
  return path;
}

void StartShareServer() {
  ShareState* share = GetShareGlobals();
  if (share == nullptr) return;
  ShareLaunchSettings settings;
  // The account, at its full length.
  settings.loginIdText = ReadAccountValue(kLoginIdValue).value_or("");
  if (std::optional<std::string> password = platform::ReadSecret(kPasswordSecret)) {
    settings.password = SecretText(std::move(*password));
  }
  settings.userName = ReadAccountValue(kUserNameValue).value_or("");
  // Only the program beside the application: no fixed path elsewhere is
  // tried (one at the root of the file system would be anybody's to plant).
  settings.serverPath = SharingServerPath();
  settings.fileTypes = FileTypesText(share->fileTypeMask);
  EnsureShareFolders(*share);
  settings.sharedFolder = std::string(share->sharedFolder, strnlen(share->sharedFolder, sizeof share->sharedFolder));
  settings.sharedFolder += '/';
  settings.serverName = std::string(share->serverName, strnlen(share->serverName, sizeof share->serverName));
  settings.maxDownloads = share->maxDownloads;
  settings.maxUploads = share->maxUploads;
  settings.chatEnabled = share->chatEnabled;
  settings.reservedFlag = int32_t(share->reservedFlag);
  settings.useProxy = share->useProxy;
  settings.webProxyAddress =
      std::string(share->webProxyAddress, strnlen(share->webProxyAddress, sizeof share->webProxyAddress));
  settings.webProxyPort = share->webProxyPort;
  settings.socksProxyAddress =
      std::string(share->socksProxyAddress, strnlen(share->socksProxyAddress, sizeof share->socksProxyAddress));
  settings.socksProxyPort = share->socksProxyPort;
  settings.serverPort = share->serverPort;
  settings.allowBrowserAccess = share->allowBrowserAccess;
  settings.bigPreviewSize = share->bigPreviewSize;
  settings.bigPreviewQuality = share->bigPreviewQuality;
  settings.smallPreviewSize = share->smallPreviewSize;
  settings.smallPreviewQuality = share->smallPreviewQuality;
  settings.proxyFieldsLocked = share->proxyFieldsLocked;
  LaunchShareServer(std::move(settings));
  share->listingRequests = 0;
}

void LaunchShareServer(ShareLaunchSettings settings) {
  Link& link = TheLink();
  if (link.server == nullptr) return;
  // The thread before ends at its next round.
  if (link.stop != nullptr) link.stop->Set();
  ReapEndedThreads(link);
  auto record = std::make_unique<LaunchRecord>();
  record->userId = ParseLoginId(settings.loginIdText);
  settings.useProxy = settings.useProxy != 0 ? 1 : 0;
  record->settings = std::move(settings);
  record->clientProcessId = int32_t(::getpid());
  record->stop = std::make_shared<platform::ManualResetEvent>(false);
  record->launch = ++link.launches;
  link.stop = record->stop;
  IShareServer& server = *link.server;
  // The thread owns the record; the password in it is wiped when it goes.
  std::shared_ptr<const LaunchRecord> owned(std::move(record));
  try {
    link.threads.push_back(std::make_unique<platform::Thread>([&server, owned] { LinkThread(server, *owned); }));
  } catch (const std::system_error&) {
    Report("no link thread could be started");
  }
}

void StopShareServer() {
  IShareServer* server = ShareServer();
  if (server == nullptr) return;
  sharelink::ServerStatus status = kStatusNoAnswer;
  server->SrvShutdown(&status);
}

int32_t StopShareLinkThread() {
  Link& link = TheLink();
  if (link.stop != nullptr) link.stop->Set();
  if (!link.threads.empty()) link.threads.back()->Join(kJoinWaitMs);
  ReapEndedThreads(link);
  return 0;
}

void CloseShareLink() {
  Link& link = TheLink();
  if (link.stop != nullptr) link.stop->Set();
  // Each thread sees its stop event within one round of its wait.
  for (const auto& thread : link.threads) thread->Join(kMonitorRoundMs + kStopWaitMs + kStartWaitMs);
  ReapEndedThreads(link);
  link.stop.reset();
  UnbindShareServer();
  link.state = int32_t(ShareLinkState::kIdle);
}

bool WaitForShareEvent(sharelink::Notification* notification, uint32_t timeoutMs) {
  return sharelink::TakeNotification(TheLink().slot, notification, timeoutMs);
}

ShareLinkState CurrentShareLinkState() { return ShareLinkState(TheLink().state.load()); }
ServerStatus LastConnectStatus() { return TheLink().connectStatus.load(); }
int32_t ShareLinkThreadCount() { return int32_t(TheLink().threads.size()); }

}  // namespace lm::macros
