// The link to the local sharing server: the program is started or found,
// connected, and watched by a link thread that hands the server's
// notifications one at a time to the user-interface thread.
//
// Threads: everything here runs on the user-interface thread except the link
// thread's body, which owns its launch record and shares only the
// notification slot (sharelink/notification_slot.h) and the server link,
// whose calls may run on several threads at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sharelink/share_server.h"

namespace lm::macros {

// A text that holds a secret, on the heap and nowhere else: wiped when it
// goes, and a move leaves nothing of it behind.
class SecretText {
 public:
  SecretText() = default;
  explicit SecretText(std::string&& text);
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) { other.text_.clear(); }
  SecretText& operator=(SecretText&& other) noexcept;
  ~SecretText() { Wipe(); }
  std::string_view view() const { return {text_.data(), text_.size()}; }
  void Wipe();

 private:
  std::vector<char> text_;
};

// Blanks a string that held a secret and empties it.
void WipeText(std::string& text);

// What a launch hands the server: the settings and the account.
struct ShareLaunchSettings {
  std::string serverPath;
  std::string loginIdText;
  SecretText password;
  std::string serverName;
  std::string fileTypes;
  std::string sharedFolder;
  int32_t maxDownloads = 0;
  int32_t maxUploads = 0;
  int32_t chatEnabled = 0;
  int32_t reservedFlag = 0;
  int32_t useProxy = 0;
  std::string webProxyAddress;
  int32_t webProxyPort = 0;
  std::string socksProxyAddress;
  int32_t socksProxyPort = 0;
  int32_t serverPort = 0;
  int32_t allowBrowserAccess = 0;
  int32_t bigPreviewSize = 0;
  int32_t bigPreviewQuality = 0;
  int32_t smallPreviewSize = 0;
  int32_t smallPreviewQuality = 0;
  std::string userName;
  int32_t proxyFieldsLocked = 0;
};

// The login id text as a signed 64-bit decimal number (its leading digits);
// 0 for a text that starts with none or a number past 64 bits.
int64_t ParseLoginId(std::string_view text);

// Once, when the sharing settings get their defaults.
void InitShareServerLink();
// Binds the link afresh; 0, or the transport's status.
int32_t BindShareServer();
void UnbindShareServer();
// The server link, null while unbound.
sharelink::IShareServer* ShareServer();

// The host path of the sharing server program beside the application;
// empty when the application's own path is not known.
std::string SharingServerPath();
// Gathers the settings and the account and launches the server.
void StartShareServer();
// Ends the link thread running before and starts a new one on `settings`.
void LaunchShareServer(ShareLaunchSettings settings);
// Asks the server to end (no other check, no answer awaited).
void StopShareServer();
// Sets the link thread's stop event and waits for it up to 6000 ms; 0.
int32_t StopShareLinkThread();
// When the module quits: every link thread stopped and joined, the link unbound.
void CloseShareLink();

// The server's next notification, when one is taken within the time-out; the
// taker frees its payload (sharelink::FreeNotification).
bool WaitForShareEvent(sharelink::Notification* notification, uint32_t timeoutMs);

// The calling pattern of every call site: status 5 unless the server runs
// and the call went there and back, else the server's status.
template <typename Call>
sharelink::ServerStatus CallShareServer(Call&& call) {
  sharelink::IShareServer* server = ShareServer();
  if (server == nullptr) return sharelink::kStatusNoAnswer;
  return sharelink::CallWhenRunning(*server, call);
}

// How the link stands, as the link thread last left it.
enum class ShareLinkState : int32_t { kIdle, kStarting, kConnected, kNotConnected };
ShareLinkState CurrentShareLinkState();
// The status the server answered the last connection with (5 when none came).
sharelink::ServerStatus LastConnectStatus();
// Link threads that have not been joined yet.
int32_t ShareLinkThreadCount();

}  // namespace lm::macros
