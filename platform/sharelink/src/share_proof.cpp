// HMAC, nonces and comparison through libcrypto.
#include "share_proof.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstring>

namespace sharelink::proof {
namespace {

constexpr char kServerLabel[] = "lumaro-share server";
constexpr char kClientLabel[] = "lumaro-share client";

void Mac(const Token& token, const char* label, const Nonce& first, const Nonce& second, Proof& out) {
  uint8_t message[sizeof kServerLabel - 1 + 2 * wire::kNonceBytes];
  static_assert(sizeof kServerLabel == sizeof kClientLabel);
  const size_t labelLength = std::strlen(label);
  std::memcpy(message, label, labelLength);
  std::memcpy(message + labelLength, first, wire::kNonceBytes);
  std::memcpy(message + labelLength + wire::kNonceBytes, second, wire::kNonceBytes);
  unsigned int length = 0;
  ::HMAC(EVP_sha256(), token, int(wire::kTokenBytes), message, sizeof message, out, &length);
}

}  // namespace

bool MakeNonce(Nonce& nonce) { return ::RAND_bytes(nonce, int(wire::kNonceBytes)) == 1; }

void ServerProof(const Token& token, const Nonce& clientNonce, const Nonce& serverNonce, Proof& out) {
  Mac(token, kServerLabel, clientNonce, serverNonce, out);
}

void ClientProof(const Token& token, const Nonce& serverNonce, const Nonce& clientNonce, Proof& out) {
  Mac(token, kClientLabel, serverNonce, clientNonce, out);
}

bool SameProof(const Proof& a, const Proof& b) { return ::CRYPTO_memcmp(a, b, wire::kProofBytes) == 0; }

void Wipe(void* data, size_t size) { ::OPENSSL_cleanse(data, size); }

}  // namespace sharelink::proof
