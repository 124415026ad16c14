// Non-blocking sockets polled in short steps, so that a deadline on the
// platform clock (which a test may drive) bounds every wait.
#include "loopback_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/clock.h"
#include "sdk/byte_order.h"

namespace sharelink::loopback {
namespace {

constexpr uint64_t kPollSliceMs = 20;

enum class Ready { kYes, kTimedOut, kFailed };

Ready WaitReady(int fd, short events, uint64_t deadline) {
  for (;;) {
    const uint64_t now = platform::Now();
    if (now >= deadline) return Ready::kTimedOut;
    pollfd watch{fd, events, 0};
    const int n = ::poll(&watch, 1, int(std::min(deadline - now, kPollSliceMs)));
    if (n > 0) return Ready::kYes;
    if (n < 0 && errno != EINTR) return Ready::kFailed;
  }
}

// Reads exactly `size` bytes into `out`; kClosed when the peer closed first
// (with *got the bytes that came).
ReadStatus ReadExactly(int fd, uint8_t* out, size_t size, uint64_t deadline, size_t* got) {
  *got = 0;
  while (*got < size) {
    const ssize_t n = ::recv(fd, out + *got, size - *got, 0);
    if (n > 0) {
      *got += size_t(n);
      continue;
    }
    if (n == 0) return ReadStatus::kClosed;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return ReadStatus::kFailed;
    const Ready ready = WaitReady(fd, POLLIN, deadline);
    if (ready == Ready::kTimedOut) return ReadStatus::kTimedOut;
    if (ready == Ready::kFailed) return ReadStatus::kFailed;
  }
  return ReadStatus::kOk;
}

}  // namespace

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void Connection::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool Connection::SendAll(const std::vector<uint8_t>& bytes, uint64_t deadline, std::string* error) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      *error = std::string("sending failed: ") + std::strerror(errno);
      return false;
    }
    if (WaitReady(fd_, POLLOUT, deadline) != Ready::kYes) {
      *error = "the server took no more bytes in time";
      return false;
    }
  }
  return true;
}

ReadStatus Connection::ReadRecord(std::vector<uint8_t>& body, uint32_t maxBytes, uint64_t deadline,
                                  std::string* error) {
  body.clear();
  uint8_t header[4];
  size_t got = 0;
  ReadStatus status = ReadExactly(fd_, header, sizeof header, deadline, &got);
  if (status == ReadStatus::kClosed && got > 0) status = ReadStatus::kCutShort;
  if (status != ReadStatus::kOk) {
    *error = status == ReadStatus::kTimedOut   ? "no reply in time"
             : status == ReadStatus::kClosed   ? "the server closed the connection"
             : status == ReadStatus::kCutShort ? "reply cut short in its length"
                                               : std::string("receiving failed: ") + std::strerror(errno);
    return status;
  }
  const uint32_t length = lm::LoadLE32(header);
  if (length > maxBytes) {
    *error = "reply of " + std::to_string(length) + " bytes exceeds the limit of " + std::to_string(maxBytes);
    return ReadStatus::kTooLarge;
  }
  constexpr size_t kChunk = 64 * 1024;
  while (body.size() < length) {
    const size_t before = body.size();
    body.resize(before + std::min<size_t>(kChunk, length - before));
    status = ReadExactly(fd_, body.data() + before, body.size() - before, deadline, &got);
    if (status != ReadStatus::kOk) {
      const size_t received = before + got;
      body.clear();
      if (status == ReadStatus::kClosed) status = ReadStatus::kCutShort;
      *error = status == ReadStatus::kTimedOut ? "reply incomplete in time"
               : status == ReadStatus::kCutShort
                   ? "reply cut short after " + std::to_string(received) + " of " + std::to_string(length) + " bytes"
                   : std::string("receiving failed: ") + std::strerror(errno);
      return status;
    }
  }
  return ReadStatus::kOk;
}

bool Connection::Stale() const {
  pollfd watch{fd_, POLLIN, 0};
  return ::poll(&watch, 1, 0) != 0;
}

Connection ConnectLoopback(uint16_t port, uint64_t deadline, std::string* error) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("no socket: ") + std::strerror(errno);
    return Connection();
  }
  Connection connection(fd);
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno != EINPROGRESS) {
      *error = std::string("cannot connect to the server: ") + std::strerror(errno);
      return Connection();
    }
    if (WaitReady(fd, POLLOUT, deadline) != Ready::kYes) {
      *error = "the server did not accept the connection in time";
      return Connection();
    }
    int failure = 0;
    socklen_t size = sizeof failure;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &size) != 0 || failure != 0) {
      *error = std::string("cannot connect to the server: ") + std::strerror(failure);
      return Connection();
    }
  }
  return connection;
}

}  // namespace sharelink::loopback
