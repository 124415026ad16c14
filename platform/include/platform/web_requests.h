// Requests to a web service, as the sharing client's account and social
// functions make them: HTTPS with the system's certificate and host-name
// checks, and plain HTTP only to a loopback address. A request never follows
// a redirection, and an answer is read up to a bound.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct WebAddress {
  std::string host;
  int port = 0;
  bool secure = true;  // false only for a loopback address
  // The certificates trusted instead of the system's (a file of PEM
  // certificates); empty: the system's.
  std::string trustFile;
};

// The address a server name ("host" or "host:port", "[v6]:port") stands for:
// a numeric loopback address (127.0.0.0/8, ::1) is reached over HTTP (port 80
// unless given), any other host over HTTPS (443 unless given); none for an
// empty name, a bad port or a name with characters no host name has.
std::optional<WebAddress> ParseWebServer(const std::string& name);

struct WebAnswer {
  bool arrived = false;  // a whole answer came (of any HTTP status)
  long status = 0;       // the HTTP status code
  std::string body;
  std::string error;       // why not, when it did not arrive
  bool cancelled = false;  // the request was given up at its watcher's word
  bool timedOut = false;   // no connection, or no whole answer, within the bounds
};

// How long a request may take: the connection within `connectSeconds`, the
// whole answer within `totalSeconds`. `keepGoing`, when given, is asked on
// the requesting thread while the request runs (about once a second while
// nothing moves, more often while bytes do): a progress display's update;
// false gives the request up.
struct WebLimits {
  long connectSeconds = 10;
  long totalSeconds = 30;
  std::function<bool()> keepGoing;
};

inline constexpr size_t kMostWebAnswerBytes = size_t(1) << 20;

// POSTs `body` (none: an empty body) to `path` at the address with the agent
// name, within `limits`; an answer longer than `limit` is not taken.
WebAnswer WebPost(const WebAddress& address, const std::string& path, const std::string& body, const std::string& agent,
                  const WebLimits& limits = {}, size_t limit = kMostWebAnswerBytes);
// The same with GET and no body.
WebAnswer WebGet(const WebAddress& address, const std::string& path, const std::string& agent,
                 const WebLimits& limits = {}, size_t limit = kMostWebAnswerBytes);

}  // namespace platform
