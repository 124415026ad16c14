#include "sharing/share_confine.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"

namespace lm::macros {
namespace {

constexpr size_t kLongestName = 255;
constexpr int kMostLinks = 40;

bool Within(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

std::filesystem::path Resolved(const std::string& hostPath) {
  std::error_code error;
  const std::string native = platform::HostPathFor(hostPath.c_str());
  if (native.empty()) return {};
  std::filesystem::path path = std::filesystem::absolute(native, error);
  // A link that leads nowhere yet still leads somewhere once written through.
  std::error_code missing;  // a path not there yet is no link
  for (int hops = 0; !error && std::filesystem::is_symlink(std::filesystem::symlink_status(path, missing)); ++hops) {
    if (hops == kMostLinks) return {};
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  if (error) return {};
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  return error ? std::filesystem::path() : resolved;
}

}  // namespace

bool LiesInside(const std::string& hostPath, const std::string& folder) {
  if (hostPath.find('\0') != std::string::npos) return false;
  const std::filesystem::path base = Resolved(folder);
  const std::filesystem::path target = Resolved(hostPath);
  return !base.empty() && !target.empty() && Within(target, base);
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name.size() > kLongestName || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

}  // namespace lm::macros
