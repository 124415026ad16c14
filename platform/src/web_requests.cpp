// Web addresses, and requests made through the web library (web_library.h).
#include "platform/web_requests.h"

#include <arpa/inet.h>

#include <cctype>

#include "web_library.h"

namespace platform {
namespace {

bool IsLoopback(const std::string& host) {
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool HostCharacters(const std::string& host) {
  for (const char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
  }
  return !host.empty();
}

// One request, through the web library.
WebAnswer Request(const WebAddress& address, const std::string& path, const std::string* body, const std::string& agent,
                  const WebLimits& limits, size_t limit) {
  WebAnswer answer;
  // A loopback address is the only one reached without TLS.
  if (!address.secure && !IsLoopback(address.host)) {
    answer.error = "plain HTTP is only for a loopback address";
    return answer;
  }
  const detail::WebLibrary* library = detail::LoadWebLibrary(answer.error);
  return library != nullptr ? library->transfer(address, path, body, agent, limits, limit) : answer;
}

}  // namespace

std::optional<WebAddress> ParseWebServer(const std::string& name) {
  std::string host = name;
  std::string port;
  if (!host.empty() && host.front() == '[') {
    const size_t close = host.find(']');
    if (close == std::string::npos) return std::nullopt;
    port = close + 1 < host.size() && host[close + 1] == ':' ? host.substr(close + 2) : "";
    if (close + 1 < host.size() && host[close + 1] != ':') return std::nullopt;
    host = host.substr(1, close - 1);
  } else if (const size_t colon = host.find(':');
             colon != std::string::npos && host.find(':', colon + 1) == std::string::npos) {
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  if (!HostCharacters(host)) return std::nullopt;
  WebAddress address;
  address.host = host;
  address.secure = !IsLoopback(host);
  address.port = address.secure ? 443 : 80;
  if (!port.empty()) {
    if (port.size() > 5) return std::nullopt;
    for (const char c : port)
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    address.port = std::stoi(port);
    if (address.port < 1 || address.port > 65535) return std::nullopt;
  }
  return address;
}

WebAnswer WebPost(const WebAddress& address, const std::string& path, const std::string& body, const std::string& agent,
                  const WebLimits& limits, size_t limit) {
  return Request(address, path, &body, agent, limits, limit);
}

WebAnswer WebGet(const WebAddress& address, const std::string& path, const std::string& agent, const WebLimits& limits,
                 size_t limit) {
  return Request(address, path, nullptr, agent, limits, limit);
}

}  // namespace platform
