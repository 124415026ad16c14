// One request to a web service through curl: HTTPS with the system's
// certificate and host-name checks (or the given trust file), never a
// redirection, nothing kept between requests, the answer read up to a bound.
#include <curl/curl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>

#include "web_backend.h"

namespace platform::web_backend {
namespace {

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

struct Watching {
  const std::function<bool()>* keepGoing;
  bool cancelled = false;
};

int Watch(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* watching = static_cast<Watching*>(user);
  if (*watching->keepGoing && !(*watching->keepGoing)()) watching->cancelled = true;
  return watching->cancelled ? 1 : 0;  // nonzero ends the transfer
}

}  // namespace

WebAnswer Transfer(const WebAddress& address, const std::string& path, const std::string* body,
                   const std::string& agent, const WebLimits& limits, size_t limit) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  WebAnswer answer;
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
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, std::max(1L, limits.connectSeconds));
  curl_easy_setopt(c, CURLOPT_TIMEOUT, std::max(1L, limits.totalSeconds));
  Watching watching{&limits.keepGoing};
  if (limits.keepGoing) {
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Watch);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &watching);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }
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
    answer.cancelled = watching.cancelled;
    answer.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    if (reading.tooLong) {
      answer.error = "the answer is longer than " + std::to_string(limit) + " bytes";
    } else if (answer.cancelled) {
      answer.error = "cancelled";
    } else if (answer.timedOut) {
      answer.error = "no answer within " + std::to_string(std::max(1L, limits.totalSeconds)) + " seconds";
    } else {
      answer.error = curl_easy_strerror(result);
    }
    answer.body.clear();
    return answer;
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  answer.arrived = true;
  return answer;
}

}  // namespace platform::web_backend
