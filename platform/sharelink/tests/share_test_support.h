// What the sharing link tests share: the two servers behind one face, sample
// records, and the notification slot of the sharing client, built on the
// platform's events and mutex as the client builds it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "sharelink/fake_share_server.h"
#include "sharelink/loopback_share_client.h"
#include "sharelink/notification_slot.h"
#include "stub_server.h"

namespace sharelink {
// Readable failures.
void PrintTo(RpcStatus status, std::ostream* out);
void PrintTo(const RecordedRequest& request, std::ostream* out);
}  // namespace sharelink

namespace sharelink::testing {

std::string Text(const ShareString& s);

// The in-process fake or the loopback client with the stub server behind it.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void Start(const StubRun& run) = 0;
  virtual IShareServer& server() = 0;
  virtual std::vector<RecordedRequest> Calls() = 0;
  virtual int32_t serverProcessId() = 0;
  // Waits (boundedly) until a server that was asked to stop has stopped.
  virtual bool Stopped() = 0;
};
std::unique_ptr<Backend> MakeBackend(const std::string& name);

// A case with a stub server in a private runtime folder: afterwards every
// connection the stub saw must have come from 127.0.0.1, and no server may be
// left running.
class StubServerTest : public ::testing::Test {
 protected:
  void TearDown() override;
  CaseTimeout timeout{20};
  StubServer stub;
};
// The same checks for a stub that a test holds itself.
void ExpectLoopbackOnlyAndStop(StubServer& stub);

// A loopback client on the stub's folder whose log lines are kept.
struct LoggedClient {
  explicit LoggedClient(const std::string& runtimeFolder, uint32_t callTimeoutMs = 5000,
                        uint32_t connectTimeoutMs = 2000);
  std::vector<std::string> lines() const;
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<std::mutex> logMutex = std::make_shared<std::mutex>();
  std::unique_ptr<LoopbackShareClient> client;
};

// Connect settings whose texts live as long as the object.
struct SampleSettings {
  SampleSettings();
  std::string password = "pa55 w\xc3\xb6rd;\"$(x)";
  std::string serverName = "share.example.invalid";
  std::string fileTypes = "jpg;png;tif";
  std::string sharedFolder = "/home/user/Shared/";
  std::string userName = "\xc3\x9cnknown";
  ConnectSettings settings{};
  // The fields as the server must record them, in their order.
  RecordFields fields() const;
};

// Notification number `i` of a long run: every kind in turn, texts and
// blocks made from the number. `texts` keeps the characters alive.
Notification NumberedNotification(int i, std::deque<std::string>& texts);

}  // namespace sharelink::testing
