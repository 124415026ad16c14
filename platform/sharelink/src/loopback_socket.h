// TCP connections to this machine's loopback address, with every wait bounded
// by a deadline on the platform clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sharelink::loopback {

enum class ReadStatus { kOk, kTimedOut, kClosed, kCutShort, kTooLarge, kFailed };

class Connection {
 public:
  Connection() = default;
  explicit Connection(int fd) : fd_(fd) {}
  Connection(Connection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Close(); }

  bool valid() const { return fd_ >= 0; }
  void Close();
  // False with the reason in *error when not all bytes went out in time.
  bool SendAll(const std::vector<uint8_t>& bytes, uint64_t deadline, std::string* error);
  // One record: its 32-bit length, then that many bytes (at most maxBytes),
  // gathered as they arrive so that a length alone allocates nothing.
  ReadStatus ReadRecord(std::vector<uint8_t>& body, uint32_t maxBytes, uint64_t deadline, std::string* error);
  // True when the peer has closed or sent something nobody asked for: the
  // connection is not fit for another call.
  bool Stale() const;

 private:
  int fd_ = -1;
};

// Connects to 127.0.0.1:port. The address is fixed here and never taken from
// outside. An invalid connection with the reason in *error on failure.
Connection ConnectLoopback(uint16_t port, uint64_t deadline, std::string* error);

}  // namespace sharelink::loopback
