// The endpoint file decides whether a server runs and where it is; one that
// others could have written, or that points anywhere else, is refused before
// a socket is opened.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/text_codec.h"
#include "share_test_support.h"
#include "sharelink/share_endpoint.h"

namespace sharelink::testing {
namespace {

class ShareEndpointTest : public StubServerTest {
 protected:
  std::string lumaro() const { return stub.runtimeFolder() + "/lumaro"; }
  std::string path() const { return EndpointPath(stub.runtimeFolder()); }
  // Writes an endpoint file by hand, as a server (or an intruder) would.
  void Write(const std::string& text, mode_t fileMode = 0600, mode_t folderMode = 0700) const {
    ::mkdir(lumaro().c_str(), 0700);
    ::chmod(lumaro().c_str(), folderMode);
    std::ofstream(path(), std::ios::trunc) << text;
    ::chmod(path().c_str(), fileMode);
  }
  std::string Valid(pid_t pid = ::getpid(), int port = 40000) const {
    return "port=" + std::to_string(port) + "\npid=" + std::to_string(pid) + "\ntoken=" + std::string(64, 'a') + "\n";
  }
};

TEST_F(ShareEndpointTest, ServerRunsOnlyWithAPrivateFileOfThisUserAndALiveProcess) {
  LoggedClient logged(stub.runtimeFolder());
  LoopbackShareClient& client = *logged.client;
  EXPECT_FALSE(client.IsServerRunning());  // no file at all

  Write(Valid());
  EXPECT_TRUE(client.IsServerRunning());  // this very process stands for the server here

  Write(Valid(), 0644);
  EXPECT_FALSE(client.IsServerRunning());
  Write(Valid(), 0640);
  EXPECT_FALSE(client.IsServerRunning());
  Write(Valid(), 0600, 0755);
  EXPECT_FALSE(client.IsServerRunning());

  // A file of another user: by a real change of owner where this test may make one.
  Write(Valid());
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path().c_str(), 65534, 65534), 0);
    EXPECT_FALSE(client.IsServerRunning());
    ASSERT_EQ(::chown(path().c_str(), ::getuid(), ::getgid()), 0);
  }
  LoopbackShareOptions otherUser;
  otherUser.runtimeFolder = stub.runtimeFolder();
  otherUser.owner = ::getuid() + 1;
  EXPECT_FALSE(LoopbackShareClient(otherUser).IsServerRunning());

  // A process that has ended.
  std::string error;
  platform::Process ended = platform::Process::Spawn("/bin/true", {}, &error);
  ASSERT_TRUE(ended.WaitForExit(5000));
  Write(Valid(ended.id()));
  EXPECT_FALSE(client.IsServerRunning());

  // A link in place of the file, even to a good one.
  const std::string elsewhere = stub.runtimeFolder() + "/elsewhere";
  std::ofstream(elsewhere) << Valid();
  ::chmod(elsewhere.c_str(), 0600);
  ::unlink(path().c_str());
  ASSERT_EQ(::symlink(elsewhere.c_str(), path().c_str()), 0);
  EXPECT_FALSE(client.IsServerRunning());
  ::unlink(path().c_str());

  // The stub server itself.
  ASSERT_TRUE(stub.Start());
  EXPECT_TRUE(client.IsServerRunning());
  Endpoint endpoint;
  std::string reason;
  ASSERT_TRUE(ReadEndpoint(stub.runtimeFolder(), ::getuid(), &endpoint, &reason)) << reason;
  EXPECT_EQ(endpoint.processId, stub.pid());
  struct stat info;
  ASSERT_EQ(::stat(path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(lumaro().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  stub.Stop();
  EXPECT_FALSE(client.IsServerRunning());
  EXPECT_TRUE(LeftoverChildren().empty());
}

TEST_F(ShareEndpointTest, AnEndpointThatNamesAnotherAddressIsRefusedWithoutASocket) {
  ASSERT_TRUE(stub.Start());
  Endpoint real;
  ASSERT_TRUE(ReadEndpoint(stub.runtimeFolder(), ::getuid(), &real, nullptr));
  const std::string token(reinterpret_cast<const char*>(real.token), sizeof real.token);
  const std::string tail = "pid=" + std::to_string(real.processId) + "\ntoken=" + platform::ToHex(token) + "\n";
  const std::string port = std::to_string(real.port);
  struct Case {
    std::string text;
    std::string reason;  // a word the log line must hold
  } cases[] = {
      {"port=" + port + "\naddress=192.0.2.7\n" + tail, "address"},
      {"port=192.0.2.7:" + port + "\n" + tail, "address"},
      {"host=share.example.invalid\nport=" + port + "\n" + tail, "address"},
      {"port=" + port + "\npid=" + std::to_string(real.processId) + "\ntoken=xyz\n", "token"},
      {"port=70000\n" + tail, "port"},
      {"port=" + port + "\nport=" + port + "\n" + tail, "repeated"},
      {"port=" + port + "\n", "lacks"},
  };
  for (const Case& c : cases) {
    Write(c.text);
    LoggedClient logged(stub.runtimeFolder());
    EXPECT_FALSE(logged.client->IsServerRunning()) << c.text;
    ServerInfo info{};
    ServerStatus status = -1;
    EXPECT_EQ(logged.client->SrvGetServerInfo(&info, &status), RpcStatus::kServerUnavailable);
    EXPECT_EQ(status, kStatusNoAnswer);
    EXPECT_EQ(logged.client->socketsOpened(), 0u);
    const std::vector<std::string> lines = logged.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find(platform::ToHex(token)), std::string::npos);
  }
  EXPECT_EQ(stub.Connections(), 0);

  // Written back as the server wrote it, the same endpoint works.
  Write("port=" + port + "\n" + tail);
  LoggedClient logged(stub.runtimeFolder());
  ServerStatus status = -1;
  EXPECT_EQ(logged.client->SrvBrowseUser({0}, &status), RpcStatus::kOk);
  EXPECT_EQ(status, kStatusOk);
  EXPECT_EQ(logged.client->socketsOpened(), 1u);
  EXPECT_EQ(stub.Peers(), std::vector<std::string>{"127.0.0.1"});
}

}  // namespace
}  // namespace sharelink::testing
