// The registry: keys by full lower-case path, loaded from the state folder on
// first use and saved after every change.
#include "platform/registry.h"
#include "text_case.h"

#include <sys/stat.h>

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/text_codec.h"
#include "system_state.h"

namespace platform {
namespace {

constexpr const char* kFileName = "registry";
constexpr const char* kHeader = "lumaro-registry 1";

struct Value {
  std::string name;
  DWORD type;
  std::string data;
};

struct RegistryKey {
  std::string path;                     // as first written, "HKEY_CURRENT_USER\Software\..."
  std::map<std::string, Value> values;  // by lower-case name
};

struct Registry {
  std::mutex mutex;
  bool loaded = false;
  std::map<std::string, RegistryKey> keys;  // by lower-case path
  std::map<uintptr_t, std::string> opened;  // handle -> lower-case path
  uintptr_t nextHandle = 0x1000;
};

Registry& SharedRegistry() {
  static Registry registry;
  return registry;
}

const char* RootName(HKEY key) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(key);
  switch (value) {
    case 0x80000000u: return "HKEY_CLASSES_ROOT";
    case 0x80000001u: return "HKEY_CURRENT_USER";
    case 0x80000002u: return "HKEY_LOCAL_MACHINE";
    case 0x80000003u: return "HKEY_USERS";
    default: return nullptr;
  }
}

std::string FilePath() {
  const std::string folder = StateFolder();
  return folder.empty() ? std::string() : folder + "/" + kFileName;
}

// Adds the key and the keys above it.
RegistryKey& AddKey(Registry& registry, const std::string& path) {
  size_t cut = path.find('\\');
  while (cut != std::string::npos) {
    const std::string upper = path.substr(0, cut);
    registry.keys.try_emplace(detail::AsciiLower(upper), RegistryKey{upper, {}});
    cut = path.find('\\', cut + 1);
  }
  return registry.keys.try_emplace(detail::AsciiLower(path), RegistryKey{path, {}}).first->second;
}

void LoadLocked(Registry& registry) {
  if (registry.loaded) return;
  registry.loaded = true;
  registry.keys.clear();
  const std::string path = FilePath();
  std::string text;
  if (path.empty() || !detail::ReadWholeFile(path, text)) return;
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kHeader) return;
  RegistryKey* current = nullptr;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string kind, first, second, third;
    fields >> kind >> first;
    if (kind == "key") {
      std::string keyPath;
      current = PercentUnescape(first, keyPath) ? &AddKey(registry, keyPath) : nullptr;
    } else if (kind == "value" && current != nullptr) {
      fields >> second >> third;
      Value value;
      value.type = DWORD(std::strtoul(first.c_str(), nullptr, 10));
      if (third == "-") third.clear();
      if (!PercentUnescape(second, value.name) || !FromHex(third, value.data)) continue;
      current->values[detail::AsciiLower(value.name)] = value;
    }
  }
}

bool SaveLocked(Registry& registry) {
  const std::string path = FilePath();
  if (path.empty()) return true;
  std::string text = std::string(kHeader) + "\n";
  for (const auto& [lower, key] : registry.keys) {
    text += "key " + PercentEscape(key.path) + "\n";
    for (const auto& [name, value] : key.values) {
      const std::string data = ToHex(value.data);
      text += "value " + std::to_string(value.type) + " " + PercentEscape(value.name) + " " +
              (data.empty() ? "-" : data) + "\n";
    }
  }
  MakePrivateFolder(StateFolder());
  return detail::WriteFileAtomically(path, text, 0600);
}

// The full path of `sub` under `key`, or empty when `key` is not a key.
std::string PathUnder(Registry& registry, HKEY key, const char* sub) {
  std::string base;
  if (const char* root = RootName(key)) {
    base = root;
  } else {
    const auto found = registry.opened.find(reinterpret_cast<uintptr_t>(key));
    if (found == registry.opened.end()) return {};
    base = registry.keys.count(found->second) ? registry.keys[found->second].path : found->second;
  }
  if (sub == nullptr) return base;
  std::string text(sub);
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\\', start), text.size());
    if (end > start) base += "\\" + text.substr(start, end - start);
    start = end + 1;
  }
  return base;
}

HKEY NewHandle(Registry& registry, const std::string& path) {
  const uintptr_t handle = registry.nextHandle++;
  registry.opened[handle] = detail::AsciiLower(path);
  return reinterpret_cast<HKEY>(handle);
}

RegistryKey* KeyOf(Registry& registry, HKEY key) {
  const std::string path = PathUnder(registry, key, nullptr);
  if (path.empty()) return nullptr;
  if (RootName(key) != nullptr) return &AddKey(registry, path);
  const auto found = registry.keys.find(detail::AsciiLower(path));
  return found == registry.keys.end() ? nullptr : &found->second;
}

}  // namespace

namespace detail {

void ForgetRegistry() {
  Registry& registry = SharedRegistry();
  std::lock_guard lock(registry.mutex);
  registry.loaded = false;
  registry.keys.clear();
}

}  // namespace detail

LONG RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD, REGSAM, HKEY* result) {
  if (result == nullptr) return LONG(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  Registry& registry = SharedRegistry();
  std::lock_guard lock(registry.mutex);
  LoadLocked(registry);
  const std::string path = PathUnder(registry, key, subKey);
  if (path.empty()) return LONG(ERROR_INVALID_HANDLE);
  if (RootName(key) == nullptr || path != RootName(key)) {
    if (registry.keys.count(detail::AsciiLower(path)) == 0) return LONG(ERROR_FILE_NOT_FOUND);
  }
  *result = NewHandle(registry, path);
  return LONG(ERROR_SUCCESS);
}

LONG RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, HKEY* result, LPDWORD disposition) {
  if (result == nullptr) return LONG(ERROR_INVALID_PARAMETER);
  *result = nullptr;
  Registry& registry = SharedRegistry();
  std::lock_guard lock(registry.mutex);
  LoadLocked(registry);
  const std::string path = PathUnder(registry, key, subKey);
  if (path.empty()) return LONG(ERROR_INVALID_HANDLE);
  const bool existed = registry.keys.count(detail::AsciiLower(path)) != 0;
  if (!existed) {
    AddKey(registry, path);
    if (!SaveLocked(registry)) return LONG(ERROR_WRITE_FAULT);
  }
  if (disposition != nullptr) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = NewHandle(registry, path);
  return LONG(ERROR_SUCCESS);
}

LONG RegCloseKey(HKEY key) {
  if (RootName(key) != nullptr) return LONG(ERROR_SUCCESS);
  Registry& registry = SharedRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.opened.erase(reinterpret_cast<uintptr_t>(key)) != 0 ? LONG(ERROR_SUCCESS)
                                                                      : LONG(ERROR_INVALID_HANDLE);
}

LONG RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  Registry& registry = SharedRegistry();
  std::lock_guard lock(registry.mutex);
  LoadLocked(registry);
  RegistryKey* found = KeyOf(registry, key);
  if (found == nullptr) return LONG(ERROR_INVALID_HANDLE);
  const auto value = found->values.find(detail::AsciiLower(name != nullptr ? name : ""));
  if (value == found->values.end()) return LONG(ERROR_FILE_NOT_FOUND);
  if (type != nullptr) *type = value->second.type;
  const std::string& bytes = value->second.data;
  if (data != nullptr && (size == nullptr || *size < bytes.size())) {
    if (size != nullptr) *size = DWORD(bytes.size());
    return LONG(ERROR_MORE_DATA);
  }
  if (data != nullptr) std::memcpy(data, bytes.data(), bytes.size());
  if (size != nullptr) *size = DWORD(bytes.size());
  return LONG(ERROR_SUCCESS);
}

LONG RegSetValueExA(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (data == nullptr && size != 0) return LONG(ERROR_INVALID_PARAMETER);
  if (type == REG_DWORD && size != 4) return LONG(ERROR_INVALID_PARAMETER);
  Registry& registry = SharedRegistry();
  std::lock_guard lock(registry.mutex);
  LoadLocked(registry);
  RegistryKey* found = KeyOf(registry, key);
  if (found == nullptr) return LONG(ERROR_INVALID_HANDLE);
  Value value{name != nullptr ? name : "", type, std::string(reinterpret_cast<const char*>(data), size)};
  // A text is kept with its NUL even when the caller's size left it out, so a
  // reader never gets an unterminated string.
  if ((type == REG_SZ || type == REG_EXPAND_SZ) && (value.data.empty() || value.data.back() != '\0'))
    value.data += '\0';
  const std::string lower = detail::AsciiLower(value.name);
  const auto previous = found->values.find(lower);
  std::optional<Value> before;
  if (previous != found->values.end()) before = previous->second;
  found->values[lower] = std::move(value);
  if (SaveLocked(registry)) return LONG(ERROR_SUCCESS);
  // What is not on disk did not happen: a reload would lose it.
  if (before)
    found->values[lower] = *before;
  else
    found->values.erase(lower);
  return LONG(ERROR_WRITE_FAULT);
}

LONG RegDeleteValueA(HKEY key, LPCSTR name) {
  Registry& registry = SharedRegistry();
  std::lock_guard lock(registry.mutex);
  LoadLocked(registry);
  RegistryKey* found = KeyOf(registry, key);
  if (found == nullptr) return LONG(ERROR_INVALID_HANDLE);
  if (found->values.erase(detail::AsciiLower(name != nullptr ? name : "")) == 0) return LONG(ERROR_FILE_NOT_FOUND);
  return SaveLocked(registry) ? LONG(ERROR_SUCCESS) : LONG(ERROR_WRITE_FAULT);
}

LONG RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  if (subKey == nullptr || *subKey == '\0') return LONG(ERROR_INVALID_PARAMETER);
  Registry& registry = SharedRegistry();
  std::lock_guard lock(registry.mutex);
  LoadLocked(registry);
  const std::string path = PathUnder(registry, key, subKey);
  if (path.empty()) return LONG(ERROR_INVALID_HANDLE);
  const std::string lower = detail::AsciiLower(path);
  const auto found = registry.keys.find(lower);
  if (found == registry.keys.end()) return LONG(ERROR_FILE_NOT_FOUND);
  const auto child = registry.keys.lower_bound(lower + "\\");
  if (child != registry.keys.end() && child->first.rfind(lower + "\\", 0) == 0) return LONG(ERROR_ACCESS_DENIED);
  registry.keys.erase(found);
  return SaveLocked(registry) ? LONG(ERROR_SUCCESS) : LONG(ERROR_WRITE_FAULT);
}

}  // namespace platform
