// The secret store: one plain-text file of mode 0600, read whole on every use
// (it is small and read rarely) and replaced whole through a rename.
#include "platform/secret_store.h"

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <sstream>

#include "platform/system.h"
#include "platform/text_codec.h"
#include "system_state.h"

namespace platform {
namespace {

constexpr const char* kFileName = "secrets";
constexpr const char* kHeader = "lumaro-secrets 1";
constexpr const char* kWarning =
    "# NOT ENCRYPTED: the values below are plain text (hex); only this file's mode, 0600, keeps other users out.";

using Secrets = std::map<std::string, std::string, std::less<>>;

struct Store {
  std::mutex mutex;
  Secrets inMemory;  // without a state folder
};

Store& State() {
  static Store store;
  return store;
}

Secrets Load(const std::string& path) {
  Secrets secrets;
  std::string text;
  if (!detail::ReadWholeFile(path, text)) return secrets;
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kHeader) return secrets;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string kind, name, value, plainName, plainValue;
    if (!(fields >> kind >> name >> value) || kind != "secret") continue;
    if (value == "-") value.clear();
    if (PercentUnescape(name, plainName) && FromHex(value, plainValue)) secrets[plainName] = plainValue;
  }
  return secrets;
}

bool Save(const std::string& path, const Secrets& secrets) {
  std::string text = std::string(kHeader) + "\n" + kWarning + "\n";
  for (const auto& [name, value] : secrets)
    text += "secret " + PercentEscape(name) + " " + (value.empty() ? "-" : ToHex(value)) + "\n";
  ::mkdir(StateFolder().c_str(), 0700);
  return detail::WriteFileAtomically(path, text, 0600);
}

// Applies `change` to the stored values and writes them back.
template <typename Change>
bool Update(Change&& change) {
  Store& store = State();
  std::lock_guard lock(store.mutex);
  const std::string path = SecretStorePath();
  if (path.empty()) {
    change(store.inMemory);
    return true;
  }
  Secrets secrets = Load(path);
  change(secrets);
  return Save(path, secrets);
}

}  // namespace

std::string SecretStorePath() {
  const std::string folder = StateFolder();
  return folder.empty() ? std::string() : folder + "/" + kFileName;
}

bool WriteSecret(std::string_view name, std::string_view value) {
  return Update([&](Secrets& secrets) { secrets[std::string(name)] = std::string(value); });
}

std::optional<std::string> ReadSecret(std::string_view name) {
  Store& store = State();
  std::lock_guard lock(store.mutex);
  const std::string path = SecretStorePath();
  const Secrets secrets = path.empty() ? store.inMemory : Load(path);
  const auto found = secrets.find(name);
  if (found == secrets.end()) return std::nullopt;
  return found->second;
}

bool DeleteSecret(std::string_view name) {
  return Update([&](Secrets& secrets) {
    if (const auto found = secrets.find(name); found != secrets.end()) secrets.erase(found);
  });
}

}  // namespace platform
