// Folders made or taken over for writing, held open for the run.
#include "platform/taken_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "platform/staged_file.h"

namespace platform {
namespace {

std::string AbsoluteOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::string text = (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

struct TakenFolders {
  std::mutex mutex;
  std::unordered_map<std::string, int> open;  // absolute path -> descriptor
};
// Never destroyed: a writer may still stage a file while statics go.
TakenFolders& Taken() {
  static TakenFolders* taken = new TakenFolders;
  return *taken;
}

// The descriptor of the folder `parent` as the run took it, else AT_FDCWD;
// `name` becomes what to open from it.
int ParentOf(const std::string& absolute, std::string* name) {
  const size_t slash = absolute.find_last_of('/');
  const std::string parent = slash == 0 ? "/" : absolute.substr(0, slash);
  TakenFolders& taken = Taken();
  std::lock_guard hold(taken.mutex);
  const auto found = taken.open.find(parent);
  if (found == taken.open.end()) {
    *name = absolute;
    return AT_FDCWD;
  }
  *name = absolute.substr(slash + 1);
  return found->second;
}

// What the run held at `absolute` no longer stands for the name.
void Forget(const std::string& absolute) {
  TakenFolders& taken = Taken();
  std::lock_guard hold(taken.mutex);
  const auto found = taken.open.find(absolute);
  if (found == taken.open.end()) return;
  ::close(found->second);
  taken.open.erase(found);
}

int Take(const std::string& absolute);

}  // namespace

int TakeFolder(const std::string& path) {
  if (path.empty()) return ENOENT;
  const std::string absolute = AbsoluteOf(path);
  const int result = Take(absolute);
  if (result != 0 && result != EEXIST) Forget(absolute);
  return result;
}

namespace {

int Take(const std::string& absolute) {
  std::string name;
  const int parent = ParentOf(absolute, &name);
  const bool made = ::mkdirat(parent, name.c_str(), 0777) == 0;
  if (!made && errno != EEXIST) return errno;
  // The name is opened as it stands: a link at it (to a folder anywhere) is
  // refused, never followed.
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    struct stat named {};
    if (::fstatat(parent, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0)
      return S_ISLNK(named.st_mode) ? ELOOP : S_ISDIR(named.st_mode) ? error : ENOTDIR;
    return error;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
    const int error = info.st_uid != ::geteuid() ? kForeignFolderError : errno;
    ::close(fd);
    return error;
  }
  if (made) NoteFolderMade(absolute);
  TakenFolders& taken = Taken();
  std::lock_guard hold(taken.mutex);
  auto [at, fresh] = taken.open.try_emplace(absolute, fd);
  if (!fresh) {
    ::close(at->second);
    at->second = fd;
  }
  return made ? 0 : EEXIST;
}

}  // namespace

int OpenTakenFolder(const std::string& folder) {
  const std::string absolute = AbsoluteOf(folder);
  TakenFolders& taken = Taken();
  std::lock_guard hold(taken.mutex);
  const auto found = taken.open.find(absolute);
  return found == taken.open.end() ? -1 : ::fcntl(found->second, F_DUPFD_CLOEXEC, 0);
}

}  // namespace platform
