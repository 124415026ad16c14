// HMAC, nonces and comparison through the platform's message proofs.
#include "share_proof.h"

#include <string.h>

#include <cstring>

#include "platform/message_proof.h"

namespace sharelink::proof {
namespace {

static_assert(wire::kProofBytes == platform::kMessageProofBytes);

constexpr char kServerLabel[] = "lumaro-share server";
constexpr char kClientLabel[] = "lumaro-share client";

bool Mac(const Token& token, const char* label, const Nonce& first, const Nonce& second, Proof& out, std::string& why) {
  uint8_t message[sizeof kServerLabel - 1 + 2 * wire::kNonceBytes];
  static_assert(sizeof kServerLabel == sizeof kClientLabel);
  const size_t labelLength = std::strlen(label);
  std::memcpy(message, label, labelLength);
  std::memcpy(message + labelLength, first, wire::kNonceBytes);
  std::memcpy(message + labelLength + wire::kNonceBytes, second, wire::kNonceBytes);
  return platform::ProveMessage(token, wire::kTokenBytes, message, sizeof message, out, why);
}

}  // namespace

bool MakeNonce(Nonce& nonce) { return platform::RandomBytes(nonce, wire::kNonceBytes); }

bool ServerProof(const Token& token, const Nonce& clientNonce, const Nonce& serverNonce, Proof& out, std::string& why) {
  return Mac(token, kServerLabel, clientNonce, serverNonce, out, why);
}

bool ClientProof(const Token& token, const Nonce& serverNonce, const Nonce& clientNonce, Proof& out, std::string& why) {
  return Mac(token, kClientLabel, serverNonce, clientNonce, out, why);
}

bool SameProof(const Proof& a, const Proof& b) { return platform::SameProof(a, b); }

void Wipe(void* data, size_t size) { ::explicit_bzero(data, size); }

}  // namespace sharelink::proof
