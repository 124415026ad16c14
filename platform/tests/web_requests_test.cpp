// Web requests: which addresses are reached how, and a POST to a loopback
// server of the test's own, answered once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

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
  const WebAnswer refused = WebPost(WebAddress{"192.0.2.1", 80, false}, "/x", "secret", "agent", 2);
  EXPECT_FALSE(refused.arrived);
  EXPECT_NE(refused.error.find("loopback"), std::string::npos);
}

TEST(WebRequestsTest, APostReachesALoopbackServerAndALongAnswerIsNotTaken) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 2), 0);
  socklen_t size = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  const int port = ntohs(address.sin_port);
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
  const WebAddress loopback{"127.0.0.1", port, false};
  const WebAnswer answer = WebPost(loopback, "/Tarnwell/Websrv.dll?finduser", "1234\nsecret\n", "LumaroCommunity", 10);
  EXPECT_TRUE(answer.arrived) << answer.error;
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "0\ncolUid\n7\n");
  EXPECT_EQ(request.rfind("POST /Tarnwell/Websrv.dll?finduser HTTP/1.1\r\n", 0), 0u) << request;
  EXPECT_NE(request.find("User-Agent: LumaroCommunity\r\n"), std::string::npos);
  const WebAnswer tooLong = WebPost(loopback, "/", "secret\n", "LumaroCommunity", 10, 1000);
  EXPECT_FALSE(tooLong.arrived);
  EXPECT_TRUE(tooLong.body.empty());
  server.join();
  close(listener);
}

}  // namespace
}  // namespace platform
