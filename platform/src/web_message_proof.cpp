// Message proofs through the web library (web_library.h); random bytes from
// the kernel.
#include "platform/message_proof.h"

#include <sys/random.h>

#include <cerrno>

#include "web_library.h"

namespace platform {

bool ProveMessage(const uint8_t* key, size_t keySize, const uint8_t* message, size_t messageSize,
                  uint8_t (&out)[kMessageProofBytes], std::string& why) {
  const detail::WebLibrary* library = detail::LoadWebLibrary(why);
  return library != nullptr && library->prove(key, keySize, message, messageSize, out);
}

bool SameProof(const uint8_t (&a)[kMessageProofBytes], const uint8_t (&b)[kMessageProofBytes]) {
  std::string why;
  const detail::WebLibrary* library = detail::LoadWebLibrary(why);
  return library != nullptr && library->same(a, b);
}

bool RandomBytes(uint8_t* out, size_t size) {
  while (size > 0) {
    const ssize_t n = ::getrandom(out, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n, size -= size_t(n);
  }
  return true;
}

}  // namespace platform
