// The loopback protocol between the sharing client and its server.
//
// Every record is a 32-bit little-endian body length, then the body; a body
// is at most kMaxRecordBytes. Fields are written one by one, little-endian:
// 32- and 64-bit integers as they are, a status or notification code as 16
// bits, a text as its 32-bit length and its bytes (no NUL), a byte block as
// its 32-bit count and its bytes, an id list as its 32-bit count and that
// many 64-bit ids.
//
// A connection starts with the proof of the endpoint token; the client sends
// nothing but its hello before the server has proved it:
//   client hello:   "LMSH", u16 version 1, 32-byte client nonce
//   server answer:  "LMSH", u16 version 1, 32-byte server nonce,
//                   HMAC-SHA256(token, "lumaro-share server" | client nonce | server nonce)
//   client proof:   HMAC-SHA256(token, "lumaro-share client" | server nonce | client nonce)
// Then each call is one request and one reply:
//   request:  u16 procedure, the in-parameters in order
//   reply:    u16 procedure, u16 status (not for SrvProbe), the out-parameters
// A notification is id1 (64), id2 (64), code (16), kind (32) and the fields
// of its kind's payload arm.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/byte_order.h"
#include "sharelink/share_server.h"

namespace sharelink::wire {

inline constexpr uint32_t kMaxRecordBytes = 8u << 20;
inline constexpr uint16_t kVersion = 1;
inline constexpr char kMagic[4] = {'L', 'M', 'S', 'H'};
inline constexpr size_t kNonceBytes = 32;
inline constexpr size_t kProofBytes = 32;
inline constexpr size_t kTokenBytes = 32;
inline constexpr size_t kAnswerBytes = sizeof kMagic + 2 + kNonceBytes + kProofBytes;

// A reply that breaks the protocol; what() is the reason for the log.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The body of a request: the procedure, then the fields added.
class Request {
 public:
  explicit Request(Procedure procedure) { writer_.U16(uint16_t(procedure)); }
  template <typename Record>
  Request& Add(const Record& record) {
    VisitRecord(record, *this);
    return *this;
  }
  // Visitor of the records' fields.
  void Int32(const char*, int32_t value) { writer_.I32(value); }
  void Int64(const char*, int64_t value) { writer_.U64(uint64_t(value)); }
  void Text(const char*, const ShareString& text);
  void Status(ServerStatus value) { writer_.U16(uint16_t(value)); }

  // False when a text was not well formed (a length without characters, or
  // one past the record limit).
  bool ok() const { return ok_; }
  const std::vector<uint8_t>& body() const { return writer_.bytes(); }

 private:
  lm::ByteWriter writer_;
  bool ok_ = true;
};

// Reads a reply body; throws ProtocolError. Texts and blocks are allocated
// with RpcAlloc only after their sizes were checked against the bytes left.
class Reply {
 public:
  Reply(const std::vector<uint8_t>& body, Procedure procedure);
  ServerStatus Status();
  int32_t Int32();
  int64_t Int64();
  void Text(ShareString& text);
  void Bytes(ShareBytes& bytes);
  void Ids(IdList& list);
  void Info(ServerInfo& info);
  // Fills a zeroed record; on a throw the record holds nothing allocated.
  void Notice(Notification& notification);
  // Throws when bytes are left over.
  void End() const;

  // Visitor of the payload fields.
  void Int32(const char*, int32_t& field) { field = Int32(); }
  void Int64(const char*, int64_t& field) { field = Int64(); }
  void Text(const char*, ShareString& field) { Text(field); }
  void Bytes(const char*, ShareBytes& field) { Bytes(field); }

 private:
  template <typename Step>
  auto Guard(Step&& step) {
    try {
      return step();
    } catch (const lm::ShortRecordError&) {
      throw ProtocolError("reply shorter than its fields");
    }
  }
  // A 32-bit count of `unit`-byte items that must fit in the bytes left.
  uint32_t CheckedCount(const char* what, const char* items, size_t unit);

  lm::ByteReader reader_;
};

// The handshake records.
std::vector<uint8_t> Hello(const uint8_t (&clientNonce)[kNonceBytes]);
// The server's proof from its answer body; throws ProtocolError when the
// answer is not a server answer at all.
void ReadAnswer(const std::vector<uint8_t>& body, uint8_t (&serverNonce)[kNonceBytes], uint8_t (&proof)[kProofBytes]);

// A whole record: the body length, then the body.
std::vector<uint8_t> Frame(const std::vector<uint8_t>& body);

}  // namespace sharelink::wire
