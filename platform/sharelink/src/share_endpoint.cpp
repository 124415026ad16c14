// The endpoint file: checked for owner and mode on the open file itself, then
// parsed strictly, so that a file another user could have written, or one that
// points anywhere but this machine's loopback port, is never used.
#include "sharelink/share_endpoint.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/process.h"
#include "platform/text_codec.h"
#include "share_proof.h"

namespace sharelink {
namespace {

constexpr size_t kMaxFileBytes = 1024;

bool Fail(std::string* reason, std::string text) {
  if (reason) *reason = std::move(text);
  return false;
}

bool PrivateTo(const struct stat& info, uid_t owner) { return info.st_uid == owner && (info.st_mode & 077) == 0; }

std::string Octal(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", unsigned(mode & 07777));
  return text;
}

// A decimal number from 1 to `max`, digits only.
bool ParseNumber(std::string_view text, long max, long* out) {
  if (text.empty() || text.size() > 10) return false;
  long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > max) return false;
  *out = value;
  return true;
}

bool ParseEndpoint(std::string_view text, Endpoint* endpoint, std::string* reason) {
  bool havePort = false, havePid = false, haveToken = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
    long number = 0;
    if (key == "port" && !havePort) {
      if (value.find_first_of(".:[") != std::string_view::npos)
        return Fail(reason, "the endpoint names an address; only a port on 127.0.0.1 is used");
      if (!ParseNumber(value, 65535, &number)) return Fail(reason, "the endpoint's port is not a port number");
      endpoint->port = uint16_t(number);
      havePort = true;
    } else if (key == "pid" && !havePid) {
      if (!ParseNumber(value, 0x3FFFFFFF, &number)) return Fail(reason, "the endpoint's process id is not a number");
      endpoint->processId = pid_t(number);
      havePid = true;
    } else if (key == "token" && !haveToken) {
      std::string bytes;
      const bool ok = value.size() == 2 * sizeof endpoint->token && platform::FromHex(value, bytes);
      if (ok) std::memcpy(endpoint->token, bytes.data(), sizeof endpoint->token);
      proof::Wipe(bytes.data(), bytes.size());
      if (!ok) return Fail(reason, "the endpoint's token is not 64 hex digits");
      haveToken = true;
    } else if (key == "address" || key == "host") {
      return Fail(reason, "the endpoint names an address; only a port on 127.0.0.1 is used");
    } else {
      return Fail(reason, "the endpoint file holds an unknown or repeated line");
    }
  }
  if (!havePort || !havePid || !haveToken) return Fail(reason, "the endpoint file lacks its port, pid or token");
  return true;
}

}  // namespace

std::string DefaultRuntimeFolder() {
  const char* folder = std::getenv("XDG_RUNTIME_DIR");
  return folder != nullptr && folder[0] == '/' ? std::string(folder) : std::string();
}

std::string EndpointPath(const std::string& runtimeFolder) { return runtimeFolder + "/lumaro/exr9e.endpoint"; }

bool ReadEndpoint(const std::string& runtimeFolder, uid_t owner, Endpoint* endpoint, std::string* reason) {
  *endpoint = Endpoint();
  if (runtimeFolder.empty()) return Fail(reason, "no runtime folder (XDG_RUNTIME_DIR) for the server's endpoint");
  const std::string folder = runtimeFolder + "/lumaro";
  struct stat info;
  if (::lstat(folder.c_str(), &info) != 0) return Fail(reason, "no server endpoint (" + folder + " is missing)");
  if (!S_ISDIR(info.st_mode) || !PrivateTo(info, owner))
    return Fail(reason, folder + " is not a private folder of this user (mode " + Octal(info.st_mode) + ")");

  const std::string path = EndpointPath(runtimeFolder);
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(reason, errno == ENOENT ? "no server endpoint file" : path + ": " + std::strerror(errno));
  char buffer[kMaxFileBytes + 1];
  ssize_t length = -1;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && PrivateTo(info, owner))
    length = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (!S_ISREG(info.st_mode) || !PrivateTo(info, owner))
    return Fail(reason, path + " is not a private file of this user (mode " + Octal(info.st_mode) + ")");
  if (length < 0 || size_t(length) > kMaxFileBytes) return Fail(reason, path + " cannot be read or is too long");
  const bool parsed = ParseEndpoint(std::string_view(buffer, size_t(length)), endpoint, reason);
  proof::Wipe(buffer, sizeof buffer);
  if (!parsed) {
    proof::Wipe(endpoint->token, sizeof endpoint->token);
    return false;
  }
  if (!platform::ProcessRuns(endpoint->processId))
    return Fail(reason, "the server of the endpoint (process " + std::to_string(endpoint->processId) + ") has ended");
  return true;
}

}  // namespace sharelink
