// The proof of the endpoint token: HMAC-SHA256 over fresh nonces, compared in
// constant time.
#pragma once

#include <cstdint>
#include <string>

#include "share_wire.h"

namespace sharelink::proof {

using Token = uint8_t[wire::kTokenBytes];
using Nonce = uint8_t[wire::kNonceBytes];
using Proof = uint8_t[wire::kProofBytes];

// False when the system's random source failed.
bool MakeNonce(Nonce& nonce);
// What the server must answer to the client's nonce, and what the client
// answers to the server's; false, with the reason in `why`, when no proof
// could be made.
bool ServerProof(const Token& token, const Nonce& clientNonce, const Nonce& serverNonce, Proof& out, std::string& why);
bool ClientProof(const Token& token, const Nonce& serverNonce, const Nonce& clientNonce, Proof& out, std::string& why);
// Constant-time comparison, so a timing cannot tell how much of a guess fits.
bool SameProof(const Proof& a, const Proof& b);
// Wipes key material so that it does not linger in freed memory.
void Wipe(void* data, size_t size);

}  // namespace sharelink::proof
