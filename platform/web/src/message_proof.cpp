// HMAC-SHA256 and the constant-time comparison of proofs, from libcrypto.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>

#include "web_backend.h"

namespace platform::web_backend {

bool ProveMessage(const uint8_t* key, size_t keySize, const uint8_t* message, size_t messageSize,
                  uint8_t (&out)[kMessageProofBytes]) {
  if (keySize > size_t(INT_MAX)) return false;
  unsigned int length = 0;
  return ::HMAC(EVP_sha256(), key, int(keySize), message, messageSize, out, &length) != nullptr &&
         length == kMessageProofBytes;
}

bool SameProof(const uint8_t (&a)[kMessageProofBytes], const uint8_t (&b)[kMessageProofBytes]) {
  return ::CRYPTO_memcmp(a, b, kMessageProofBytes) == 0;
}

}  // namespace platform::web_backend
