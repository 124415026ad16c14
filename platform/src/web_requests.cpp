#include "platform/web_requests.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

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

struct Reading {
  std::string* body;
  size_t limit;
  bool tooLong = false;
};

size_t Take(char* data, size_t size, size_t count, void* user) {
  auto* reading = static_cast<Reading*>(user);
  const size_t bytes = size * count;
  if (reading->body->size() + bytes > reading->limit) {
    reading->tooLong = true;
    return 0;  // ends the transfer
  }
  reading->body->append(data, bytes);
  return bytes;
}

WebAnswer Request(const WebAddress& address, const std::string& path, const std::string* body, const std::string& agent,
                  long timeoutSeconds, size_t limit) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  WebAnswer answer;
  // A loopback address is the only one reached without TLS.
  if (!address.secure && !IsLoopback(address.host)) {
    answer.error = "plain HTTP is only for a loopback address";
    return answer;
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) {
    answer.error = "no request could be made";
    return answer;
  }
  const bool v6 = address.host.find(':') != std::string::npos;
  const std::string url = std::string(address.secure ? "https://" : "http://") + (v6 ? "[" : "") + address.host +
                          (v6 ? "]" : "") + ":" + std::to_string(address.port) + path;
  Reading reading{&answer.body, limit};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, address.secure ? "https" : "http");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!address.trustFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, address.trustFile.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
  // Always from the origin server, nothing kept.
  curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
  if (!address.secure) curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Take);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &reading);
  if (body != nullptr) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, long(body->size()));
  }
  const CURLcode result = curl_easy_perform(c);
  if (result != CURLE_OK) {
    answer.error =
        reading.tooLong ? "the answer is longer than " + std::to_string(limit) + " bytes" : curl_easy_strerror(result);
    answer.body.clear();
    return answer;
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.arrived = true;
  return answer;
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
                  long timeoutSeconds, size_t limit) {
  return Request(address, path, &body, agent, timeoutSeconds, limit);
}

WebAnswer WebGet(const WebAddress& address, const std::string& path, const std::string& agent, long timeoutSeconds,
                 size_t limit) {
  return Request(address, path, nullptr, agent, timeoutSeconds, limit);
}

}  // namespace platform
