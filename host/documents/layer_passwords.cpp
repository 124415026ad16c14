// Password hashing through libxcrypt (crypt_gensalt_rn and crypt_r): yescrypt
// with a fresh random salt from the system for every hash. Verification
// hashes the typed text with the stored setting and compares the whole
// strings in constant time; the buffers that saw a password are wiped.
#include "layer_passwords.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace lm::host {
namespace {

// crypt_data is large (32 KB); it lives on the heap and is wiped after use.
struct CryptScratch {
  CryptScratch() : data(std::make_unique<crypt_data>()) { std::memset(data.get(), 0, sizeof(crypt_data)); }
  ~CryptScratch() { explicit_bzero(data.get(), sizeof(crypt_data)); }
  std::unique_ptr<crypt_data> data;
};

// The hash of `password` under `setting`, or empty when crypt refuses it.
std::string Crypt(std::string_view password, const char* setting) {
  std::string text(password);
  CryptScratch scratch;
  const char* hashed = crypt_r(text.c_str(), setting, scratch.data.get());
  explicit_bzero(text.data(), text.size());
  // libxcrypt answers a failure token that starts with '*'.
  if (hashed == nullptr || hashed[0] == '*') return {};
  return hashed;
}

bool ConstantTimeEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

std::string HashPassword(std::string_view password) {
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  // No random bytes given: libxcrypt draws them from the system.
  if (crypt_gensalt_rn("$y$", 0, nullptr, 0, setting, sizeof setting) == nullptr) return {};
  return Crypt(password, setting);
}

bool VerifyPassword(std::string_view password, const std::string& hash) {
  // A damaged hash gives a failure token or another string: no match.
  if (hash.empty()) return false;
  const std::string again = Crypt(password, hash.c_str());
  return !again.empty() && ConstantTimeEqual(again, hash);
}

bool IsCryptString(const std::string& text) {
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  if (crypt_checksalt(text.c_str()) != CRYPT_SALT_OK) return false;
  // A whole crypt string: hashing anything with it as the setting gives a
  // string of the same method, setting and length.
  const std::string probe = Crypt("", text.c_str());
  const size_t cut = text.rfind('$');
  return !probe.empty() && cut != std::string::npos && cut + 1 < text.size() && probe.size() == text.size() &&
         probe.compare(0, cut + 1, text, 0, cut + 1) == 0;
}

}  // namespace lm::host
