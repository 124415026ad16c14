// Field-by-field encoding of requests and checked decoding of replies.
#include "share_wire.h"

#include <cstring>
#include <new>

namespace sharelink::wire {

void Request::Text(const char*, const ShareString& text) {
  if ((text.length > 0 && text.text == nullptr) || text.length > kMaxRecordBytes) {
    ok_ = false;
    return;
  }
  writer_.U32(text.length);
  if (text.length > 0) writer_.Bytes(text.text, text.length);
}

Reply::Reply(const std::vector<uint8_t>& body, Procedure procedure) : reader_(body) {
  const uint16_t echoed = Guard([this] { return reader_.U16(); });
  if (echoed != uint16_t(procedure))
    throw ProtocolError("reply to procedure " + std::to_string(echoed) + " instead of " + ProcedureName(procedure));
}

ServerStatus Reply::Status() {
  return ServerStatus(Guard([this] { return reader_.U16(); }));
}

int32_t Reply::Int32() {
  return Guard([this] { return reader_.I32(); });
}

int64_t Reply::Int64() {
  return Guard([this] { return int64_t(reader_.U64()); });
}

uint32_t Reply::CheckedCount(const char* what, const char* items, size_t unit) {
  const uint32_t count = Guard([this] { return reader_.U32(); });
  if (uint64_t(count) * unit > reader_.remaining())
    throw ProtocolError(std::string(what) + " of " + std::to_string(count) + " " + items + " exceeds the " +
                        std::to_string(reader_.remaining()) + " bytes left");
  return count;
}

void Reply::Text(ShareString& text) {
  const uint32_t length = CheckedCount("a text", "bytes", 1);
  auto* characters = static_cast<char*>(RpcAlloc(size_t(length) + 1));
  reader_.Bytes(characters, length);
  characters[length] = '\0';
  text = {length, length, characters};
}

void Reply::Bytes(ShareBytes& bytes) {
  const uint32_t count = CheckedCount("a byte block", "bytes", 1);
  uint8_t* data = nullptr;
  if (count > 0) {
    data = static_cast<uint8_t*>(RpcAlloc(count));
    reader_.Bytes(data, count);
  }
  bytes = {count, data};
}

void Reply::Ids(IdList& list) {
  const uint32_t count = CheckedCount("an id list", "ids", 8);
  int64_t* ids = count > 0 ? static_cast<int64_t*>(RpcAlloc(size_t(count) * sizeof(int64_t))) : nullptr;
  for (uint32_t i = 0; i < count; ++i) ids[i] = int64_t(reader_.U64());
  list = {count, count, ids};
}

void Reply::Info(ServerInfo& info) {
  info.processId = Int32();
  Text(info.text);
}

void Reply::Notice(Notification& notification) {
  try {
    notification.id1 = Int64();
    notification.id2 = Int64();
    notification.code = Status();
    notification.kind = uint32_t(Int32());
    if (!VisitPayload(notification.kind, notification.payload, *this))
      throw ProtocolError("notification of unknown kind " + std::to_string(notification.kind));
  } catch (...) {
    FreeNotification(notification);
    std::memset(&notification, 0, sizeof notification);
    throw;
  }
}

void Reply::End() const {
  if (reader_.remaining() != 0)
    throw ProtocolError(std::to_string(reader_.remaining()) + " bytes past the end of the reply");
}

std::vector<uint8_t> Hello(const uint8_t (&clientNonce)[kNonceBytes]) {
  lm::ByteWriter writer;
  writer.Bytes(kMagic, sizeof kMagic).U16(kVersion).Bytes(clientNonce, kNonceBytes);
  return writer.Take();
}

void ReadAnswer(const std::vector<uint8_t>& body, uint8_t (&serverNonce)[kNonceBytes], uint8_t (&proof)[kProofBytes]) {
  if (body.size() != kAnswerBytes || std::memcmp(body.data(), kMagic, 4) != 0)
    throw ProtocolError("the server's answer is not a sharing server's");
  lm::ByteReader reader(body);
  reader.Skip(sizeof kMagic);
  if (reader.U16() != kVersion) throw ProtocolError("the server speaks another protocol version");
  reader.Bytes(serverNonce, kNonceBytes);
  reader.Bytes(proof, kProofBytes);
}

std::vector<uint8_t> Frame(const std::vector<uint8_t>& body) {
  lm::ByteWriter writer;
  writer.U32(uint32_t(body.size())).Bytes(body.data(), body.size());
  return writer.Take();
}

}  // namespace sharelink::wire
