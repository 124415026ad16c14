// Web requests: which addresses are reached how, a POST to a loopback
// server of the test's own, answered once, and requests over TLS to a server
// whose certificate the test makes: taken only when the certificate is
// trusted and names the host asked for.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <signal.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "system_temp_folder.h"

#include "platform/web_requests.h"

namespace platform {
namespace {

TEST(WebRequestsTest, LoopbackAddressesArePlainAndEveryOtherHostGoesOverTls) {
  struct Case {
    const char* name;
    bool valid;
    const char* host;
    int port;
    bool secure;
  };
  const Case cases[] = {
      {"127.0.0.1", true, "127.0.0.1", 80, false},
      {"127.4.5.6:8080", true, "127.4.5.6", 8080, false},
      {"[::1]:81", true, "::1", 81, false},
      {"service.example", true, "service.example", 443, true},
      {"service.example:8443", true, "service.example", 8443, true},
      {"localhost", true, "localhost", 443, true},  // a name is no address: it could be any host
      {"", false, "", 0, false},
      {"bad host", false, "", 0, false},
      {"host:0", false, "", 0, false},
      {"host:abc", false, "", 0, false},
      {"host:123456", false, "", 0, false},
      {"a/b", false, "", 0, false},
  };
  for (const Case& c : cases) {
    const std::optional<WebAddress> address = ParseWebServer(c.name);
    ASSERT_EQ(address.has_value(), c.valid) << c.name;
    if (!address) continue;
    EXPECT_EQ(address->host, c.host) << c.name;
    EXPECT_EQ(address->port, c.port) << c.name;
    EXPECT_EQ(address->secure, c.secure) << c.name;
  }
  // Plain HTTP to another host is refused before anything is sent.
  const WebAnswer refused =
      WebPost(WebAddress{"192.0.2.1", 80, false, ""}, "/x", "secret", "agent", WebLimits{2, 2, {}});
  EXPECT_FALSE(refused.arrived);
  EXPECT_NE(refused.error.find("loopback"), std::string::npos);
}

// A socket listening on 127.0.0.1 at a port the kernel picks; -1 on failure.
int LoopbackListener(int& port) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  if (listener < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 4) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(listener);
    return -1;
  }
  port = ntohs(address.sin_port);
  return listener;
}

TEST(WebRequestsTest, APostReachesALoopbackServerAndALongAnswerIsNotTaken) {
  int port = 0;
  const int listener = LoopbackListener(port);
  ASSERT_GE(listener, 0);
  std::string request;
  std::thread server([&] {
    for (const std::string& body : {std::string("0\ncolUid\n7\n"), std::string(5000, 'x')}) {
      const int peer = accept(listener, nullptr, nullptr);
      if (peer < 0) return;
      char buffer[4096];
      std::string got;
      while (got.find("\r\n\r\n") == std::string::npos || got.find("secret\n") == std::string::npos) {
        const ssize_t n = read(peer, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, size_t(n));
      }
      if (request.empty()) request = got;
      const std::string answer =
          "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      (void)!write(peer, answer.data(), answer.size());
      close(peer);
    }
  });
  const WebAddress loopback{"127.0.0.1", port, false, ""};
  const WebAnswer answer = WebPost(loopback, "/Tarnwell/Websrv.dll?finduser", "1234\nsecret\n", "LumaroCommunity");
  EXPECT_TRUE(answer.arrived) << answer.error;
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "0\ncolUid\n7\n");
  EXPECT_EQ(request.rfind("POST /Tarnwell/Websrv.dll?finduser HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("User-Agent: LumaroCommunity\r\n"), std::string::npos);
  const WebAnswer tooLong = WebPost(loopback, "/", "secret\n", "LumaroCommunity", {}, 1000);
  EXPECT_FALSE(tooLong.arrived);
  EXPECT_TRUE(tooLong.body.empty());
  server.join();
  close(listener);
}

// A server that takes the connection and never answers: the request ends at
// its bound, or sooner when its watcher gives it up.
TEST(WebRequestsTest, AServerThatNeverAnswersIsGivenUpAtTheBoundOrWhenTheWatcherSaysSo) {
  int port = 0;
  const int listener = LoopbackListener(port);  // the kernel accepts; nobody reads
  ASSERT_GE(listener, 0);
  const WebAddress mute{"127.0.0.1", port, false, ""};
  using Clock = std::chrono::steady_clock;

  Clock::time_point start = Clock::now();
  const WebAnswer late = WebGet(mute, "/", "agent", WebLimits{1, 2, {}});
  const double waited = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_FALSE(late.arrived);
  EXPECT_TRUE(late.timedOut);
  EXPECT_FALSE(late.cancelled);
  EXPECT_GE(waited, 1.5);
  EXPECT_LT(waited, 5.0);

  int asked = 0;
  start = Clock::now();
  const WebAnswer stopped = WebGet(mute, "/", "agent", WebLimits{10, 30, [&] { return ++asked < 3; }});
  EXPECT_FALSE(stopped.arrived);
  EXPECT_TRUE(stopped.cancelled);
  EXPECT_EQ(asked, 3);
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 10.0);
  close(listener);
}

// A TLS server of the tests' web service answering finduser, with a
// certificate for `name` made by openssl; stopped when it goes, and ending by
// itself when the test's process goes without stopping it.
class TlsService {
 public:
  TlsService(const std::filesystem::path& folder, const std::string& name) : folder_(folder) {
    const std::string q = "'" + folder.string() + "'";
    { std::ofstream(folder / "answers.json") << R"({"finduser": ["0\ncolUid\n7\n"]})"; }
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=" + name +
                             " -addext subjectAltName=DNS:" + name + " -keyout " + q + "/key.pem -out " + q +
                             "/cert.pem >/dev/null 2>&1";
    made_ = std::system(make.c_str()) == 0;
    const char* python = std::getenv("LUMARO_PYTHON");
    const std::string stub = std::string(LUMARO_SOURCE_DIR) + "/platform/sharelink/tests/support/share_web_stub.py";
    const std::string start = std::string(python != nullptr && *python ? python : "python3") + " '" + stub +
                              "' --answers " + q + "/answers.json --record " + q + "/record.jsonl --port-file " + q +
                              "/port --cert " + q + "/cert.pem --key " + q + "/key.pem --parent " +
                              std::to_string(getpid()) + " >/dev/null 2>&1 & echo $! >" + q + "/pid";
    if (made_) std::system(start.c_str());
    for (int i = 0; i < 100 && port_ == 0; ++i) {
      std::ifstream in(folder / "port");
      if (!(in >> port_)) port_ = 0;
      if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  ~TlsService() {
    std::ifstream in(folder_ / "pid");
    pid_t pid = 0;
    if (in >> pid && pid > 0) kill(pid, SIGTERM);
  }
  int port() const { return port_; }
  std::string cert() const { return (folder_ / "cert.pem").string(); }
  std::string record() const {
    std::ifstream in(folder_ / "record.jsonl");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path folder_;
  bool made_ = false;
  int port_ = 0;
};

TEST(WebRequestsTest, TlsIsTakenOnlyFromATrustedCertificateForTheHostAsked) {
  testing::TempFolder right, wrong;
  const TlsService service(right.path(), "localhost");
  const TlsService elsewhere(wrong.path(), "elsewhere.invalid");
  ASSERT_NE(service.port(), 0) << "the TLS service did not start";
  ASSERT_NE(elsewhere.port(), 0) << "the TLS service did not start";
  struct Case {
    const char* what;
    WebAddress address;
    bool arrives;
  };
  for (const Case& c : {
           Case{"trusted, for localhost", {"localhost", service.port(), true, service.cert()}, true},
           Case{"the system's trust only", {"localhost", service.port(), true, ""}, false},
           Case{"trusted but for another host", {"localhost", elsewhere.port(), true, elsewhere.cert()}, false},
           Case{"another server's certificate trusted", {"localhost", service.port(), true, elsewhere.cert()}, false},
       }) {
    const WebAnswer answer = WebPost(c.address, "/Tarnwell/Websrv.dll?finduser", "7\nsecret\n", "LumaroCommunity");
    EXPECT_EQ(answer.arrived, c.arrives) << c.what << ": " << answer.error;
    EXPECT_EQ(answer.body, c.arrives ? "0\ncolUid\n7\n" : "") << c.what;
  }
  // Only the trusted request got through to the service, and the password
  // came there whole (its record keeps only its digest).
  const std::string got = service.record() + elsewhere.record();
  EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 1) << got;
  EXPECT_NE(got.find(R"("lines": ["7", "sha256:2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b"])"),
            std::string::npos)
      << got;
  EXPECT_EQ(got.find("secret"), std::string::npos) << got;
}

}  // namespace
}  // namespace platform
