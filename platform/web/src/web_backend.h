// The calls of the web library that the platform reaches through its one
// entry (web_library.h): curl's requests, libsecret's keyring calls and
// libcrypto's message proofs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "keyring.h"
#include "platform/message_proof.h"
#include "platform/web_requests.h"

namespace platform::web_backend {

WebAnswer Transfer(const WebAddress& address, const std::string& path, const std::string* body,
                   const std::string& agent, const WebLimits& limits, size_t limit);

detail::KeyringLookup LookUpInKeyring(const std::string& folder, std::string_view name);
bool StoreInKeyring(const std::string& folder, std::string_view name, std::string_view value);
bool ClearFromKeyring(const std::string& folder, std::string_view name);

bool ProveMessage(const uint8_t* key, size_t keySize, const uint8_t* message, size_t messageSize,
                  uint8_t (&out)[kMessageProofBytes]);
bool SameProof(const uint8_t (&a)[kMessageProofBytes], const uint8_t (&b)[kMessageProofBytes]);

}  // namespace platform::web_backend
