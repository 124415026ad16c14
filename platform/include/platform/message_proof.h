// What proves a message was made with a shared key: HMAC-SHA256, and the
// comparison of two such proofs in constant time, answered by the web library
// (libcrypto), which is loaded when first needed; and random bytes from the
// system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

inline constexpr size_t kMessageProofBytes = 32;

// The HMAC-SHA256 of `message` under `key` into `out`; false, with the reason
// in `why`, when the library that computes it cannot be loaded.
bool ProveMessage(const uint8_t* key, size_t keySize, const uint8_t* message, size_t messageSize,
                  uint8_t (&out)[kMessageProofBytes], std::string& why);

// Whether two proofs are equal, in a time that does not tell how much of
// them is; false when the library cannot be loaded.
bool SameProof(const uint8_t (&a)[kMessageProofBytes], const uint8_t (&b)[kMessageProofBytes]);

// `size` bytes from the system's random source; false when it failed.
bool RandomBytes(uint8_t* out, size_t size);

}  // namespace platform
