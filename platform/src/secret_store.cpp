// The secret store: values in the user's keyring, by state folder and name;
// for this run only where no keyring answers. The plain store of the
// earlier release is read once (when it is this user's private file) to move
// into the keyring, then deleted; without a keyring it is read for the run
// and left as it was.
#include "platform/secret_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <utility>

#include "keyring.h"
#include "platform/system.h"
#include "platform/text_codec.h"

namespace platform {
namespace {

constexpr const char* kLegacyFileName = "secrets";
constexpr const char* kLegacyHeader = "lumaro-secrets 1";

using SecretStoreKey = std::pair<std::string, std::string>;  // state folder, name

struct Store {
  std::mutex mutex;
  std::map<SecretStoreKey, std::string, std::less<>> forThisRun;  // without a keyring, or without a state folder
  std::set<std::string> looked;                                   // folders whose earlier store was looked at
  std::optional<bool> keyring;                                    // decided by the first call that needs it
  bool told = false;
};

Store& SharedSecretStore() {
  static Store store;
  return store;
}

void Wipe(std::string& text) {
  if (!text.empty()) explicit_bzero(text.data(), text.size());
  text.clear();
}

bool KeyringReachable(Store& store, const std::string& folder) {
  std::string why;
  if (!store.keyring) {
    const detail::KeyringLookup probe = detail::LookUpInKeyring(folder, "");
    store.keyring = probe.reached;
    why = probe.why.empty() ? std::string() : " (" + probe.why + ")";
  }
  if (!*store.keyring && !store.told) {
    store.told = true;
    std::fprintf(stderr,
                 "lumaro: no keyring answers through the Secret Service%s: passwords are kept for this run only "
                 "and asked for again next time; none is written to a file\n",
                 why.c_str());
  }
  return *store.keyring;
}

// The earlier release's file, read only when it is a private file of this
// user; its values, or none.
std::map<std::string, std::string> LoadLegacy(const std::string& path) {
  std::map<std::string, std::string> secrets;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return secrets;
  struct stat info {};
  std::string text;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
    std::fprintf(stderr, "lumaro: %s is not read: it is not a private file of this user (mode 0%o)\n", path.c_str(),
                 unsigned(info.st_mode & 07777));
  } else {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < (1u << 20);) text.append(buffer, n);
    explicit_bzero(buffer, sizeof buffer);
  }
  ::close(fd);
  std::istringstream lines(text);
  std::string line;
  if (std::getline(lines, line) && line == kLegacyHeader) {
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string kind, name, value, plainName, plainValue;
      if (!(fields >> kind >> name >> value) || kind != "secret") continue;
      if (value == "-") value.clear();
      if (PercentUnescape(name, plainName) && FromHex(value, plainValue)) secrets[plainName] = std::move(plainValue);
      Wipe(value);
    }
  }
  Wipe(line);
  Wipe(text);
  return secrets;
}

// Moves the earlier release's values of `folder` into the keyring (a value
// the keyring holds already stays) and deletes the file. Without a keyring
// they serve this run and the file goes all the same: a password in the clear
// must not stay on disk, and the user is told once that it must be given
// again.
void MoveLegacyStore(Store& store, const std::string& folder) {
  if (!store.looked.insert(folder).second) return;
  const std::string path = LegacySecretStorePath();
  std::map<std::string, std::string> secrets = LoadLegacy(path);
  if (secrets.empty()) return;
  const bool keyring = KeyringReachable(store, folder);
  bool moved = keyring;
  for (auto& [name, value] : secrets) {
    if (keyring) {
      const detail::KeyringLookup held = detail::LookUpInKeyring(folder, name);
      moved = moved && (held.value || detail::StoreInKeyring(folder, name, value));
    }
    if (!moved) store.forThisRun.try_emplace(SecretStoreKey(folder, name), value);
    Wipe(value);
  }
  if (::unlink(path.c_str()) != 0) {
    std::fprintf(stderr, "lumaro: %s (the earlier, unencrypted store) could not be deleted: %s\n", path.c_str(),
                 std::strerror(errno));
  } else if (!moved) {
    std::fprintf(stderr,
                 "lumaro: %s (the earlier, unencrypted store) was read for this run and deleted; with no keyring "
                 "to keep them, its passwords must be given again next time\n",
                 path.c_str());
  }
}

}  // namespace

std::string LegacySecretStorePath() {
  const std::string folder = StateFolder();
  return folder.empty() ? std::string() : folder + "/" + kLegacyFileName;
}

bool WriteSecret(std::string_view name, std::string_view value) {
  Store& store = SharedSecretStore();
  std::lock_guard lock(store.mutex);
  const std::string folder = StateFolder();
  if (!folder.empty()) {
    MoveLegacyStore(store, folder);
    if (KeyringReachable(store, folder) && detail::StoreInKeyring(folder, name, value)) {
      if (const auto found = store.forThisRun.find(SecretStoreKey(folder, std::string(name)));
          found != store.forThisRun.end()) {
        Wipe(found->second);
        store.forThisRun.erase(found);
      }
      return true;
    }
  }
  std::string& kept = store.forThisRun[SecretStoreKey(folder, std::string(name))];
  Wipe(kept);
  kept = value;
  return true;
}

std::optional<std::string> ReadSecret(std::string_view name) {
  Store& store = SharedSecretStore();
  std::lock_guard lock(store.mutex);
  const std::string folder = StateFolder();
  if (!folder.empty()) {
    MoveLegacyStore(store, folder);
    if (KeyringReachable(store, folder)) {
      detail::KeyringLookup found = detail::LookUpInKeyring(folder, name);
      if (found.reached) return std::move(found.value);
    }
  }
  const auto found = store.forThisRun.find(SecretStoreKey(folder, std::string(name)));
  if (found == store.forThisRun.end()) return std::nullopt;
  return found->second;
}

bool DeleteSecret(std::string_view name) {
  Store& store = SharedSecretStore();
  std::lock_guard lock(store.mutex);
  const std::string folder = StateFolder();
  bool deleted = true;
  if (!folder.empty()) {
    MoveLegacyStore(store, folder);
    if (KeyringReachable(store, folder)) deleted = detail::ClearFromKeyring(folder, name);
  }
  if (const auto found = store.forThisRun.find(SecretStoreKey(folder, std::string(name)));
      found != store.forThisRun.end()) {
    Wipe(found->second);
    store.forThisRun.erase(found);
  }
  return deleted;
}

bool SecretsOutliveThisRun() {
  Store& store = SharedSecretStore();
  std::lock_guard lock(store.mutex);
  const std::string folder = StateFolder();
  return !folder.empty() && KeyringReachable(store, folder);
}

}  // namespace platform
