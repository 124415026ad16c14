// The one way a user's file is written: a private temporary beside the
// target, renamed onto it when complete.
#include "platform/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "platform/taken_folder.h"
#include "sdk/procs/files_types.h"

namespace platform {
namespace {

// The process's umask as the system reports it, without changing it: while
// a umask(0) stood, a file or folder another thread made would be open to
// everyone. -1 where the system does not report it.
int ReportedUmask() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[4096];
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (got <= 0) return -1;
  text[got] = '\0';
  const char* line = std::strstr(text, "\nUmask:");
  if (line == nullptr) return -1;
  char* end = nullptr;
  const long mask = std::strtol(line + 7, &end, 8);
  return end != line + 7 && mask >= 0 && mask <= 0777 ? int(mask) : -1;
}

}  // namespace

mode_t NewFileMode() {
  const int reported = ReportedUmask();
  if (reported >= 0) return 0666 & ~mode_t(reported);
  // Read by setting it: two threads reading it at once would leave it 0 for
  // the process.
  static std::mutex reading;
  std::lock_guard hold(reading);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Keeps a new file committed for the run's next SettleWrites.
void NoteUnsettled(const std::string& path, const struct stat& file);

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool IsSpecialFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return !S_ISREG(info.st_mode);
}

bool StagedFile::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
  return false;
}

namespace {

// The folder of `target`, open: the descriptor the run holds for a folder it
// took, else the folder as the path names it. -1 with errno set.
int OpenFolderOf(const std::string& target) {
  const std::string folder = FolderOf(target);
  const int taken = OpenTakenFolder(folder);
  if (taken >= 0) return taken;
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

bool StagedFile::Create(const std::string& target) {
  Discard();
  error_ = 0;
  target_ = target;
  name_ = NameOf(target);
  if (name_.empty() || name_ == "." || name_ == "..") return Fail(EISDIR);
  folder_ = OpenFolderOf(target);
  if (folder_ < 0) return Fail(errno == ENOTDIR ? ENOENT : errno);
  struct stat info {};
  bool present = ::fstatat(folder_, name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
  if (present && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
    return Fail(S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFileError);
  // A link at the target is replaced by the rename, never written through;
  // the file it names keeps its bytes, and lends its mode.
  if (mode_ == 0) {
    if (present && S_ISLNK(info.st_mode)) present = ::fstatat(folder_, name_.c_str(), &info, 0) == 0;
    mode_ = present && S_ISREG(info.st_mode) ? (info.st_mode & 07777) : NewFileMode();
  }
  SweepStaleTemporariesAt(folder_, name_);
  staged_ = TemporaryStem(name_);
  fd_ = MakeTemporaryAt(folder_, staged_);
  if (fd_ < 0) {
    staged_.clear();
    return Fail(errno);
  }
  temporary_ = FolderOf(target) + "/" + staged_;
  return true;
}

std::FILE* StagedFile::Stream() {
  if (stream_ == nullptr && fd_ >= 0) {
    stream_ = ::fdopen(fd_, "wb");
    if (stream_ == nullptr) Fail(errno);
  }
  return stream_;
}

bool StagedFile::Write(const void* data, size_t size) {
  if (error_ != 0) return false;
  if (fd_ < 0) return Fail(EBADF);
  if (stream_ != nullptr) {
    if (std::fwrite(data, 1, size, stream_) != size) return Fail(errno);
    return true;
  }
  const auto* bytes = static_cast<const char*>(data);
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd_, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(n < 0 ? errno : ENOSPC);
    done += size_t(n);
  }
  return true;
}

bool StagedFile::Commit() {
  if (fd_ < 0) return Fail(EBADF);
  if (stream_ != nullptr && std::fflush(stream_) != 0) Fail(errno);
  if (error_ == 0 && ::fchmod(fd_, mode_) != 0) Fail(errno);
  // A file that replaces one is on the disk before the rename, so that a
  // crash leaves the old file or the new one. A new file risks no old
  // bytes: the run waits for it with every other new file (SettleWrites),
  // not once a file.
  struct stat replaced {};
  const bool replacing = ::fstatat(folder_, name_.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0;
  if (error_ == 0 && replacing && ::fsync(fd_) != 0) Fail(errno);
  struct stat written {};
  if (error_ == 0 && !replacing && ::fstat(fd_, &written) != 0) Fail(errno);
  // The temporary's lock stays held through the rename: unlocked, another
  // run's sweep of stale temporaries could take it away before it is named.
  const int lockHolder = ::dup(fd_);
  const int closed = stream_ != nullptr ? std::fclose(stream_) : ::close(fd_);
  if (closed != 0) Fail(errno);
  stream_ = nullptr;
  fd_ = -1;
  if (error_ == 0 && ::renameat(folder_, staged_.c_str(), folder_, name_.c_str()) != 0) Fail(errno);
  if (error_ != 0) ::unlinkat(folder_, staged_.c_str(), 0);
  if (lockHolder >= 0) ::close(lockHolder);
  if (error_ == 0) NoteFileWritten(target_);
  if (error_ == 0 && !replacing) NoteUnsettled(target_, written);
  UntrackTemporary(folder_, staged_);
  CloseFolder();
  return error_ == 0;
}

void StagedFile::Discard() {
  if (stream_ != nullptr)
    std::fclose(stream_);
  else if (fd_ >= 0)
    ::close(fd_);
  stream_ = nullptr;
  fd_ = -1;
  if (!staged_.empty()) {
    ::unlinkat(folder_, staged_.c_str(), 0);
    UntrackTemporary(folder_, staged_);
  }
  CloseFolder();
}

void StagedFile::CloseFolder() {
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
  staged_.clear();
  temporary_.clear();
}

namespace {

struct MadeList {
  std::mutex mutex;
  std::vector<std::string> paths;

  void Note(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    std::lock_guard lock(mutex);
    paths.push_back(error ? path : absolute.lexically_normal().string());
  }
  std::vector<std::string> All() {
    std::lock_guard lock(mutex);
    return paths;
  }
};
MadeList& Written() {
  static MadeList list;
  return list;
}
MadeList& Folders() {
  static MadeList list;
  return list;
}

}  // namespace

void NoteFileWritten(const std::string& path) { Written().Note(path); }
std::vector<std::string> FilesWritten() { return Written().All(); }
void NoteFolderMade(const std::string& path) { Folders().Note(path); }
std::vector<std::string> FoldersMade() { return Folders().All(); }

namespace {

// A new file whose writing-out the run has not waited for, with the file
// it was, so that a file put at the name since is left alone.
struct Unsettled {
  std::string path;
  dev_t device;
  ino_t inode;
};
// The folders of the new files this run committed whose writing-out it has
// not waited for, and how many files wait (the first few of them by name);
// whether a batch of them is being waited for beside the writing, and the
// first error such a wait met.
struct Settling {
  std::mutex mutex;
  std::condition_variable settled;
  std::unordered_set<std::string> folders;
  std::vector<Unsettled> few;
  size_t files = 0;
  pid_t owner = 0;
  bool waiting = false;
  int error = 0;
};
// Never destroyed: the run's end settles what is left after statics go.
Settling& TheSettling() {
  static Settling* settling = new Settling;
  return *settling;
}
// Enough files for one wait to cover many, few enough that a crash in a
// long run loses little that the run had already reported written.
constexpr size_t kSettleBatch = 4096;
// Up to this many files are waited for one by one: a wait for the whole
// file system would also wait for whatever other programs have written.
constexpr size_t kSettleEach = 32;

void SettleAtExit() {
  if (::getpid() != TheSettling().owner) return;  // a forked child's exit settles nothing of the parent's
  if (const int error = SettleWrites())
    std::fprintf(stderr, "the files written may not all be on the disk: %s\n", FileErrorText(error));
}

// One wait for each file system the files are on, through a folder of
// theirs: it writes out the files' bytes and the folders' entries together
// (a file system keeps them in one journal), where a wait for each file and
// folder took one disk commit each. Only folders are opened, so that a FIFO
// or link put at a file's name since is never touched. 0 or the first errno.
int SyncFolders(const std::unordered_set<std::string>& folders) {
  std::unordered_set<dev_t> synced;
  int first = 0;
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;  // gone, and the files with it
    struct stat info {};
    if (::fstat(fd, &info) == 0 && synced.insert(info.st_dev).second && ::syncfs(fd) != 0 && first == 0) first = errno;
    ::close(fd);
  }
  return first;
}

// fsync of a new file that is still the file written: never through a link,
// never blocking on a FIFO put at the name since. 0 or the errno.
int SyncIfUnchanged(const Unsettled& file) {
  const int fd = ::open(file.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info {};
  int error = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == file.device && info.st_ino == file.inode &&
      ::fsync(fd) != 0)
    error = errno;
  ::close(fd);
  return error;
}

// Each file, then each folder's entries once, after the files they name.
int SyncEach(const std::vector<Unsettled>& files, const std::unordered_set<std::string>& folders) {
  int first = 0;
  for (const Unsettled& file : files) {
    if (const int error = SyncIfUnchanged(file); error != 0 && first == 0) first = error;
  }
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    // A file system that cannot sync a folder (EINVAL) keeps its entries
    // its own way.
    if (::fsync(fd) != 0 && errno != EINVAL && first == 0) first = errno;
    ::close(fd);
  }
  return first;
}

// A forked child has no thread of its parent's to wait for, nor its error.
void ForgetParentsWait(Settling& settling) {
  settling.waiting = false;
  settling.error = 0;
}

// The end of a batch's wait beside the writing.
void BatchSettled(int error) {
  Settling& settling = TheSettling();
  std::lock_guard hold(settling.mutex);
  if (settling.error == 0) settling.error = error;
  settling.waiting = false;
  settling.settled.notify_all();
}

void NoteUnsettled(const std::string& path, const struct stat& file) {
  Settling& settling = TheSettling();
  std::unique_lock hold(settling.mutex);
  if (settling.owner != ::getpid()) {
    if (settling.owner == 0) std::atexit(&SettleAtExit);
    ForgetParentsWait(settling);
    settling.owner = ::getpid();
  }
  settling.folders.insert(FolderOf(path));
  if (settling.few.size() < kSettleEach) settling.few.push_back({path, file.st_dev, file.st_ino});
  if (++settling.files < kSettleBatch) return;
  // The batch is waited for beside the writing, one batch at a time; the
  // next batch or SettleWrites waits for it and reports its error.
  settling.settled.wait(hold, [&settling] { return !settling.waiting; });
  auto batch = std::make_shared<std::unordered_set<std::string>>();
  batch->swap(settling.folders);
  settling.few.clear();
  settling.files = 0;
  settling.waiting = true;
  hold.unlock();
  try {
    std::thread([batch] { BatchSettled(SyncFolders(*batch)); }).detach();
  } catch (const std::system_error&) {
    BatchSettled(SyncFolders(*batch));  // no thread to be had: the writer waits
  }
}

}  // namespace

int SettleWrites() {
  Settling& settling = TheSettling();
  std::unordered_set<std::string> folders;
  std::vector<Unsettled> few;
  size_t files = 0;
  {
    std::unique_lock hold(settling.mutex);
    if (settling.owner != 0 && settling.owner != ::getpid()) ForgetParentsWait(settling);
    settling.settled.wait(hold, [&settling] { return !settling.waiting; });
    folders.swap(settling.folders);
    few.swap(settling.few);
    std::swap(files, settling.files);
  }
  int first = files <= kSettleEach ? SyncEach(few, folders) : SyncFolders(folders);
  std::lock_guard hold(settling.mutex);
  if (settling.error != 0) first = settling.error;  // the earlier batch's
  settling.error = 0;
  return first;
}

int WriteWholeFile(const std::string& target, std::string_view data, mode_t mode) {
  StagedFile file;
  if (mode != 0) file.SetMode(mode);
  if (!file.Create(target) || !file.Write(data) || !file.Commit()) return file.error();
  return 0;
}

const char* FileErrorText(int error, bool writing) {
  switch (error) {
    case ENOENT: return writing ? "the folder does not exist" : "no such file";
    case ENOTDIR: return "the folder does not exist";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "the disk is read-only";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "the disk is full";
    case EISDIR: return "a folder of that name is in the way";
    case kNotRegularFileError:
    case ENXIO: return "not a regular file (a FIFO, socket or device)";
    case ENAMETOOLONG: return "the name is too long";
    case ELOOP: return "a link is in the way (it is not followed)";
    case kForeignFolderError: return "the folder belongs to another user";
    case EEXIST: return "a file of that name exists";
    case ENOMEM: return "not enough memory";
    case EIO: return "input/output error";
    default: return std::strerror(error);
  }
}

int ErrnoOfFileStatus(int32_t status) {
  switch (status) {
    case lm::kFileDiskFull: return ENOSPC;
    case lm::kFileIoError: return EIO;
    case lm::kFileBadName: return ENAMETOOLONG;
    case lm::kFileNotFound: return ENOENT;
    case lm::kFileDuplicate: return EISDIR;
    case lm::kFilePermission: return EACCES;
    case lm::kFileFolderNotFound: return ENOTDIR;
    case kFileNotAFile: return kNotRegularFileError;
    case kFileLinkInTheWay: return ELOOP;
    case kFileForeignFolder: return kForeignFolderError;
    default: return 0;
  }
}

const char* FileStatusText(int32_t status, bool writing) {
  const int error = ErrnoOfFileStatus(status);
  if (status == lm::kFileNotFound) return "no such file";
  if (status == lm::kFileEndOfFile) return "the file ends early";
  if (status == lm::kFileExistsStatus) return "a file of that name is in the way";
  return error != 0 ? FileErrorText(error, writing) : nullptr;
}

}  // namespace platform
