// The parts of web requests, of the keyring and of message proofs that need
// outside libraries (curl with its TLS stack; libsecret with GLib; libcrypto)
// live in a library of their own, liblmplatformweb.so beside this one, loaded
// the first time a request is made, the keyring is asked or a message proved.
// A run that does none of these (every convert, render and filter) never maps
// those libraries, whose pages and constructors would otherwise be part of
// every start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "keyring.h"
#include "platform/message_proof.h"
#include "platform/web_requests.h"

namespace platform::detail {

// What the library hands out; `version` changes with the layout.
struct WebLibrary {
  uint32_t version = 0;
  // One request over HTTP(S); `body` null for a GET. The caller has checked
  // that plain HTTP goes only to a loopback address.
  WebAnswer (*transfer)(const WebAddress& address, const std::string& path, const std::string* body,
                        const std::string& agent, const WebLimits& limits, size_t limit) = nullptr;
  KeyringLookup (*lookUp)(const std::string& folder, std::string_view name) = nullptr;
  bool (*store)(const std::string& folder, std::string_view name, std::string_view value) = nullptr;
  bool (*clear)(const std::string& folder, std::string_view name) = nullptr;
  bool (*prove)(const uint8_t* key, size_t keySize, const uint8_t* message, size_t messageSize,
                uint8_t (&out)[kMessageProofBytes]) = nullptr;
  bool (*same)(const uint8_t (&a)[kMessageProofBytes], const uint8_t (&b)[kMessageProofBytes]) = nullptr;
};

inline constexpr uint32_t kWebLibraryVersion = 4;
inline constexpr const char* kWebLibraryFile = "liblmplatformweb.so";
inline constexpr const char* kWebLibraryEntry = "lumaro_platform_web";

// The library, loaded on the first call; null, with the reason in `why`,
// when it cannot be.
const WebLibrary* LoadWebLibrary(std::string& why);

}  // namespace platform::detail
