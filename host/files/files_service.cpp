// FileSystemService: specifications and files over POSIX calls. Paths are
// used as the user or module gave them (only a backslash is read as a
// separator); they never reach a shell.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "host/files.h"
#include "host/host.h"
#include "host/pipes.h"
#include "platform/staged_file.h"
#include "platform/taken_folder.h"
#include "sdk/services/file_system_service.h"

namespace lm::host {
namespace {

namespace fs = std::filesystem;

std::string PlainPath(const char* path) {
  std::string text(path);
  for (char& c : text)
    if (c == '\\') c = '/';
  return text;
}

// Copies text and its NUL into a buffer of `size` bytes; -37 (and an empty
// buffer) when it does not fit, so that a cut path never names another file.
int32_t CopyOut(const std::string& text, char* buffer, int32_t size) {
  if (buffer == nullptr) return 0;
  if (size <= 0) return kFileBadName;
  if (text.size() + 1 > size_t(size)) {
    buffer[0] = '\0';
    return kFileBadName;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 0;
}

const std::string* PathOf(FileSpec spec) {
  const std::string* path = CurrentFiles().SpecPath(spec);
  return path != nullptr && !path->empty() ? path : nullptr;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// A name in its folder, the folder open: the descriptor the run holds for a
// folder it took (an export's own folder), else the folder as the path names
// it now. Everything done to the name goes through that descriptor.
class FolderEntry {
 public:
  explicit FolderEntry(const std::string& path) : name_(fs::path(path).filename().string()), owned_(true) {
    const std::string folder = FolderOf(path);
    folder_ = platform::OpenTakenFolder(folder);
    if (folder_ < 0) folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) error_ = errno == ENOTDIR ? ENOENT : errno;
  }
  // The entry `name` of a folder another owner keeps open.
  FolderEntry(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}
  ~FolderEntry() {
    if (owned_ && folder_ >= 0) ::close(folder_);
  }
  FolderEntry(const FolderEntry&) = delete;
  FolderEntry& operator=(const FolderEntry&) = delete;

  int folder() const { return folder_; }
  const char* name() const { return name_.c_str(); }
  // 0, or the errno that kept the folder from opening.
  int error() const { return error_; }
  // The entry itself (a link is not followed); false when there is none.
  bool Stat(struct stat& info) const { return ::fstatat(folder_, name_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0; }
  // Whether what the entry names (a link followed) is a FIFO, socket or device.
  bool NamesSpecial() const {
    struct stat info {};
    return ::fstatat(folder_, name_.c_str(), &info, 0) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
  }

 private:
  int folder_ = -1;
  std::string name_;
  bool owned_ = false;
  int error_ = 0;
};

// --- specifications

int32_t NewFileSpec(FileSpec* spec) {
  if (spec == nullptr) return kFileParamError;
  *spec = CurrentFiles().NewSpec("");
  return *spec != 0 ? 0 : kResultOutOfMemory;
}

int32_t DisposeFileSpec(FileSpec spec) { return CurrentFiles().DisposeSpec(spec) ? 0 : kFileParamError; }

int32_t NewFileSpecFromPath(const char* path, FileSpec* spec) {
  if (path == nullptr || spec == nullptr) return kFileParamError;
  *spec = CurrentFiles().NewSpec(PlainPath(path));
  return *spec != 0 ? 0 : kResultOutOfMemory;
}

int32_t GetFileSpecPath(FileSpec spec, char* buffer, int32_t size) {
  const std::string* path = CurrentFiles().SpecPath(spec);
  if (path == nullptr) return kFileParamError;
  return CopyOut(*path, buffer, size);
}

int32_t SetFileSpecPath(FileSpec spec, const char* path) {
  if (path == nullptr) return kFileParamError;
  return CurrentFiles().SetSpecPath(spec, PlainPath(path)) ? 0 : kFileParamError;
}

int32_t CopyFileSpec(FileSpec spec, FileSpec* copy) {
  const std::string* path = CurrentFiles().SpecPath(spec);
  if (path == nullptr || copy == nullptr) return kFileParamError;
  *copy = CurrentFiles().NewSpec(*path);
  return *copy != 0 ? 0 : kResultOutOfMemory;
}

int32_t GetFileSpecDisplayName(FileSpec spec, char* buffer, int32_t size) {
  const std::string* path = CurrentFiles().SpecPath(spec);
  if (path == nullptr) return kFileParamError;
  return CopyOut(fs::path(*path).filename().string(), buffer, size);
}

int32_t SplitPathText(const char* text, char* folder, int32_t folderSize, char* name, int32_t nameSize, char* extension,
                      int32_t extensionSize) {
  if (text == nullptr) return kFileParamError;
  const std::string path = PlainPath(text);
  const size_t slash = path.rfind('/');
  const std::string folderPart = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = leaf.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot > 0;
  int32_t status = CopyOut(folderPart, folder, folderSize);
  if (status == 0) status = CopyOut(hasExtension ? leaf.substr(0, dot) : leaf, name, nameSize);
  if (status == 0) status = CopyOut(hasExtension ? leaf.substr(dot) : "", extension, extensionSize);
  return status;
}

int32_t SplitFileSpecPath(FileSpec spec, char* folder, int32_t folderSize, char* name, int32_t nameSize,
                          char* extension, int32_t extensionSize) {
  const std::string* path = CurrentFiles().SpecPath(spec);
  if (path == nullptr) return kFileParamError;
  return SplitPathText(path->c_str(), folder, folderSize, name, nameSize, extension, extensionSize);
}

int32_t TestFileSpec(FileSpec spec) {
  const std::string* path = PathOf(spec);
  return path != nullptr && !fs::path(*path).filename().empty() && IsFolder(FolderOf(*path)) ? 1 : 0;
}

int32_t ResolveFileSpec(FileSpec spec) {
  const std::string* path = PathOf(spec);
  if (path == nullptr) return kFileParamError;
  std::error_code error;
  const fs::path absolute = fs::absolute(*path, error);
  if (error) return kFileBadName;
  CurrentFiles().SetSpecPath(spec, absolute.lexically_normal().string());
  return 0;
}

int32_t PrepareFileSpec(FileSpec spec, int32_t, int32_t) { return ResolveFileSpec(spec); }

uint32_t GetFileSpecSize(FileSpec spec) {
  const std::string* path = PathOf(spec);
  struct stat info {};
  if (path == nullptr || ::stat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  return info.st_size > UINT32_MAX ? UINT32_MAX : uint32_t(info.st_size);
}

// --- files

int32_t FileExists(FileSpec spec, int32_t* status) {
  const std::string* path = PathOf(spec);
  int32_t result = 0;
  int32_t answer = kFileParamError;
  if (path != nullptr) {
    result = IsRegularFile(*path) ? 1 : 0;
    answer = result ? 0 : kFileMissingStatus;
  }
  if (status != nullptr) *status = answer;
  return result;
}

int32_t IsExistingFile(FileSpec spec, int32_t, int32_t) {
  const std::string* path = PathOf(spec);
  return path != nullptr && IsRegularFile(*path) ? 1 : 0;
}

int32_t CreateFile(FileSpec spec, int32_t flags) {
  const std::string* path = PathOf(spec);
  if (path == nullptr) return kFileParamError;
  if (!IsFolder(FolderOf(*path))) return kFileFolderNotFound;
  const bool replace = (flags & kCreateFileReplace) != 0;
  // The host's own temporary exists already: it is emptied through its
  // descriptor, never made again by name.
  if (const Files::Temporary* temporary = CurrentFiles().TemporaryAt(*path))
    return !replace || ::ftruncate(temporary->fd, 0) == 0 ? 0 : FileStatusFromErrno(errno);
  if (!replace && Exists(*path)) return kFileExistsStatus;
  if (IsFolder(*path)) return kFileDuplicate;
  if (platform::IsSpecialFile(*path)) return platform::kFileNotAFile;
  // A file replaced is replaced by a new empty one (its mode kept), never
  // emptied in place: a hard link to it keeps its bytes. A link at the name
  // is refused, as an open that does not follow it is.
  struct stat named {};
  if (::lstat(path->c_str(), &named) == 0 && S_ISLNK(named.st_mode)) return FileStatusFromErrno(ELOOP);
  if (replace) {
    const int error = platform::WriteWholeFile(*path, {});
    return error == 0 ? 0 : FileStatusFromErrno(error);
  }
  const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_EXCL, 0666);
  if (fd < 0) return errno == EEXIST ? kFileExistsStatus : FileStatusFromErrno(errno);
  ::close(fd);
  platform::NoteFileWritten(*path);
  return 0;
}

int32_t CreateFolder(FileSpec spec) {
  const std::string* path = PathOf(spec);
  if (path == nullptr) return kFileParamError;
  // Made, or the folder of the user's already there taken over: the files
  // written into it go through the descriptor the run holds. A link, a file
  // or another user's folder at the name is refused.
  const int error = platform::TakeFolder(*path);
  if (error == 0) return 0;
  if (error == EEXIST) return kFileDuplicate;
  if (error == ENOTDIR) return kFileExistsStatus;
  return error == ENOENT ? kFileFolderNotFound : FileStatusFromErrno(error);
}

// The opaque open modes modules pass: what each asks for.
struct OpenModeRow {
  int32_t mode;
  bool read;
  bool write;
};
constexpr OpenModeRow kOpenModes[] = {
    {1, true, false},   {2, false, true},    {3, true, true},     {5, true, false},    {6, false, true},
    {10, false, true},  {129, true, false},  {130, false, true},  {133, true, false},  {194, false, true},
    {385, true, false}, {1154, false, true}, {1185, true, false}, {2178, false, true}, {2209, true, false},
};

// A second open file of the host's temporary through its descriptor (with
// an offset of its own), not through its name.
int32_t OpenTemporary(const Files::Temporary& temporary, const OpenModeRow& row, const std::string& path,
                      FileRef* file) {
  const std::string self = "/proc/self/fd/" + std::to_string(temporary.fd);
  const int flags = (row.read && row.write) ? O_RDWR : row.write ? O_WRONLY : O_RDONLY;
  const int fd = ::open(self.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return FileStatusFromErrno(errno);
  *file = CurrentFiles().AdoptFile({fd, path, row.read, row.write});
  return *file != 0 ? 0 : kResultOutOfMemory;
}

int32_t OpenFile(FileSpec spec, int32_t mode, FileRef* file) {
  if (file == nullptr) return kFileParamError;
  *file = 0;
  const std::string* path = PathOf(spec);
  if (path == nullptr) return kFileParamError;
  const OpenModeRow* row = nullptr;
  for (const OpenModeRow& candidate : kOpenModes)
    if (candidate.mode == mode) row = &candidate;
  if (row == nullptr) return kFileParamError;
  if (const Files::Temporary* temporary = CurrentFiles().TemporaryAt(*path))
    return OpenTemporary(*temporary, *row, *path, file);
  if (platform::IsSpecialFile(*path)) return IsFolder(*path) ? kFileDuplicate : platform::kFileNotAFile;
  if (!IsRegularFile(*path)) return IsFolder(FolderOf(*path)) ? kFileNotFound : kFileFolderNotFound;
  // Writing never goes through a link; a FIFO put in the file's place after
  // the check above cannot block the open.
  const int flags = (row->read && row->write) ? O_RDWR : row->write ? O_WRONLY | O_NOFOLLOW : O_RDONLY;
  const int fd = ::open(path->c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return FileStatusFromErrno(errno);
  struct stat opened {};
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    ::close(fd);
    return platform::kFileNotAFile;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *file = CurrentFiles().AdoptFile({fd, *path, row->read, row->write});
  return *file != 0 ? 0 : kResultOutOfMemory;
}

int32_t CloseFile(FileRef file) {
  if (CurrentFiles().File(file) == nullptr) return kFileBadRef;
  return CurrentFiles().CloseFile(file) ? 0 : kFileIoError;
}

int32_t ReadFile(FileRef file, int32_t* count, void* buffer) {
  Files::OpenFile* open = CurrentFiles().File(file);
  if (count == nullptr) return kFileParamError;
  const int32_t wanted = *count;
  *count = 0;
  if (open == nullptr) return kFileBadRef;
  if (!open->canRead) return kFilePermission;
  if (wanted < 0 || (buffer == nullptr && wanted > 0)) return kFileParamError;
  auto* out = static_cast<uint8_t*>(buffer);
  while (*count < wanted) {
    const ssize_t got = ::read(open->fd, out + *count, size_t(wanted - *count));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FileStatusFromErrno(errno);
    if (got == 0) return kFileEndOfFile;
    *count += int32_t(got);
  }
  return 0;
}

int32_t WriteFile(FileRef file, int32_t* count, const void* data) {
  Files::OpenFile* open = CurrentFiles().File(file);
  if (count == nullptr) return kFileParamError;
  const int32_t wanted = *count;
  *count = 0;
  if (open == nullptr) return kFileBadRef;
  if (!open->canWrite) return kFilePermission;
  if (wanted < 0 || (data == nullptr && wanted > 0)) return kFileParamError;
  const auto* in = static_cast<const uint8_t*>(data);
  while (*count < wanted) {
    const ssize_t put = ::write(open->fd, in + *count, size_t(wanted - *count));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return FileStatusFromErrno(put < 0 ? errno : ENOSPC);
    *count += int32_t(put);
  }
  return 0;
}

int32_t SetFilePosition(FileRef file, int32_t mode, int32_t offset, int32_t* position) {
  Files::OpenFile* open = CurrentFiles().File(file);
  if (open == nullptr) return kFileBadRef;
  const int whence = mode == kFileFromStart     ? SEEK_SET
                     : mode == kFileFromEnd     ? SEEK_END
                     : mode == kFileFromCurrent ? SEEK_CUR
                                                : -1;
  if (whence < 0) return kFileParamError;
  const off_t at = ::lseek(open->fd, off_t(offset), whence);
  if (at < 0) return kFileBadPosition;
  if (at > INT32_MAX) return kFileBadPosition;
  if (position != nullptr) *position = int32_t(at);
  return 0;
}

int32_t GetFilePosition(FileRef file, int32_t* position) {
  return SetFilePosition(file, kFileFromCurrent, 0, position);
}

int32_t GetFileLength(FileRef file, int32_t* length) {
  Files::OpenFile* open = CurrentFiles().File(file);
  if (open == nullptr) return kFileBadRef;
  struct stat info {};
  if (::fstat(open->fd, &info) != 0) return FileStatusFromErrno(errno);
  if (info.st_size > INT32_MAX) return kFileBadPosition;
  if (length != nullptr) *length = int32_t(info.st_size);
  return 0;
}

int32_t SetFileLength(FileRef file, int32_t length) {
  Files::OpenFile* open = CurrentFiles().File(file);
  if (open == nullptr) return kFileBadRef;
  if (!open->canWrite) return kFilePermission;
  if (length < 0) return kFileParamError;
  return ::ftruncate(open->fd, off_t(length)) == 0 ? 0 : FileStatusFromErrno(errno);
}

intptr_t GetNativeFileHandle(FileRef file) {
  Files::OpenFile* open = CurrentFiles().File(file);
  return open == nullptr ? -1 : open->fd;
}

// The entry of `path`: through the folder its temporary was made in, else
// through the folder `near` keeps open when `path` is in the same folder,
// else its folder opened now.
std::unique_ptr<FolderEntry> EntryOf(const std::string& path, const Files::Temporary* temporary,
                                     const Files::Temporary* near, const std::string& nearPath) {
  if (temporary != nullptr) return std::make_unique<FolderEntry>(temporary->folder, temporary->name);
  if (near != nullptr && FolderOf(path) == FolderOf(nearPath))
    return std::make_unique<FolderEntry>(near->folder, fs::path(path).filename().string());
  return std::make_unique<FolderEntry>(path);
}

int32_t DeleteFile(FileSpec spec) {
  const std::string* path = PathOf(spec);
  if (path == nullptr) return kFileParamError;
  // Through the folder the host's temporary was made in, else the one the
  // run took, as a rename goes.
  const Files::Temporary* temporary = CurrentFiles().TemporaryAt(*path);
  const std::unique_ptr<FolderEntry> entry = EntryOf(*path, temporary, nullptr, "");
  if (entry->error() != 0) return entry->error() == ENOENT ? kFileNotFound : FileStatusFromErrno(entry->error());
  if (::unlinkat(entry->folder(), entry->name(), 0) != 0) {
    const int error = errno;
    if (temporary != nullptr) CurrentFiles().ForgetTemporary(*path);
    if (error == EISDIR || error == EPERM) {
      if (::unlinkat(entry->folder(), entry->name(), AT_REMOVEDIR) == 0) return 0;
      return errno == ENOTEMPTY || errno == EEXIST ? kFileBusy : FileStatusFromErrno(errno);
    }
    return error == ENOENT ? kFileNotFound : FileStatusFromErrno(error);
  }
  if (temporary != nullptr) CurrentFiles().ForgetTemporary(*path);
  CurrentFiles().ForgetCreatorAndType(*path);
  return 0;
}

int32_t RenameFile(FileSpec spec, const char* newName) {
  const std::string* path = PathOf(spec);
  if (path == nullptr || newName == nullptr || *newName == '\0') return kFileParamError;
  const std::string plain = PlainPath(newName);
  const std::string target =
      plain.find('/') != std::string::npos ? plain : (fs::path(*path).parent_path() / plain).string();
  const Files::Temporary* temporary = CurrentFiles().TemporaryAt(*path);
  const Files::Temporary* onto = CurrentFiles().TemporaryAt(target);
  // Both names go through folder descriptors: the temporary's own folder,
  // or the one the run took, never a path looked up again.
  const std::unique_ptr<FolderEntry> from = EntryOf(*path, temporary, onto, target);
  const std::unique_ptr<FolderEntry> to = EntryOf(target, onto, temporary, *path);
  if (from->error() != 0) return from->error() == ENOENT ? kFileNotFound : FileStatusFromErrno(from->error());
  if (to->error() != 0) return to->error() == ENOENT ? kFileFolderNotFound : FileStatusFromErrno(to->error());
  struct stat info {};
  if (!from->Stat(info)) return kFileNotFound;
  // The host's temporary replaces whatever file another writer put at the
  // target meanwhile, in one step; so does a file moved onto a temporary.
  const bool replaces = temporary != nullptr || onto != nullptr;
  if (to->Stat(info) && (!replaces || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))))
    return !S_ISDIR(info.st_mode) && to->NamesSpecial() ? platform::kFileNotAFile : kFileDuplicate;
  if (temporary != nullptr) {
    // Complete on the disk, with the mode of the file it replaces, before it takes the name.
    if (::fchmod(temporary->fd, mode_t(temporary->mode)) != 0 || ::fsync(temporary->fd) != 0)
      return FileStatusFromErrno(errno);
  }
  if (::renameat(from->folder(), from->name(), to->folder(), to->name()) != 0) return FileStatusFromErrno(errno);
  if (temporary != nullptr) platform::NoteFileWritten(target);
  CurrentFiles().ForgetTemporary(*path);
  CurrentFiles().ForgetTemporary(target);
  const std::string old = *path;
  CurrentFiles().MoveCreatorAndType(old, target);
  CurrentFiles().SetSpecPath(spec, target);
  return 0;
}

int32_t CopyFile(FileSpec source, FileSpec destination, FileCopyProgress progress, void* data) {
  const std::string* from = PathOf(source);
  const std::string* to = PathOf(destination);
  if (from == nullptr || to == nullptr) return kFileParamError;
  int16_t status = 0;
  std::unique_ptr<InputPipe> in = MakeFileInputPipe(*from, &status);
  if (!in) return status;
  std::unique_ptr<OutputPipe> out = MakeFileOutputPipe(*to, false, &status);
  if (!out) return status;
  const uint32_t total = GetFileSpecSize(source);
  std::vector<uint8_t> chunk(64 * 1024);
  for (uint32_t copied = 0; status == 0 && copied < total;) {
    const uint32_t n = std::min<uint32_t>(uint32_t(chunk.size()), total - copied);
    status = in->Read(chunk.data(), n);
    if (status == 0) status = out->Write(chunk.data(), n);
    copied += n;
    if (status == 0 && progress != nullptr && progress(copied, total, data) != 0) status = kFileDialogCancelled;
  }
  status = out->Finish(status);
  if (status == 0) {
    if (auto kept = CurrentFiles().CreatorAndType(*from))
      CurrentFiles().SetCreatorAndType(*to, kept->first, kept->second);
  }
  return status;
}

int32_t MakeTempFileSpec(FileSpec target, FileSpec* temporary) {
  if (temporary == nullptr) return kFileParamError;
  *temporary = 0;
  std::string targetPath;
  if (target != 0) {
    const std::string* path = PathOf(target);
    if (path == nullptr) return kFileParamError;
    targetPath = *path;
  } else {
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    if (error) return kFileFolderNotFound;
    targetPath = (folder / "lumaro").string();
  }
  // The target's folder, open: the temporary is made, renamed and removed
  // through it (the descriptor the run holds where it took the folder).
  FolderEntry entry(targetPath);
  if (entry.error() != 0) return entry.error() == ENOENT ? kFileFolderNotFound : FileStatusFromErrno(entry.error());
  const int folder = ::fcntl(entry.folder(), F_DUPFD_CLOEXEC, 0);
  if (folder < 0) return FileStatusFromErrno(errno);
  // An unpredictable name, made with O_EXCL (mkstemp's) and kept open: it is
  // written through that descriptor, so nothing planted at the name is used.
  if (target != 0) platform::SweepStaleTemporariesAt(folder, entry.name());
  std::string name = target != 0 ? platform::TemporaryStem(entry.name()) : std::string("lumaro.");
  const int fd = platform::MakeTemporaryAt(folder, name);
  if (fd < 0) {
    const int error = errno;
    ::close(folder);
    return error == ENOENT ? kFileFolderNotFound : FileStatusFromErrno(error);
  }
  // The file it is to replace keeps its permissions.
  struct stat replaced {};
  const mode_t mode = target != 0 && ::fstatat(folder, entry.name(), &replaced, 0) == 0 && S_ISREG(replaced.st_mode)
                          ? replaced.st_mode & 07777
                          : platform::NewFileMode();
  const std::string candidate = (fs::path(FolderOf(targetPath)) / name).string();
  CurrentFiles().KeepTemporary(candidate, {fd, unsigned(mode), folder, name});
  *temporary = CurrentFiles().NewSpec(candidate);
  return *temporary != 0 ? 0 : kResultOutOfMemory;
}

int32_t SetFileCreatorAndType(FileSpec spec, uint32_t creator, uint32_t type) {
  const std::string* path = PathOf(spec);
  if (path == nullptr) return kFileParamError;
  CurrentFiles().SetCreatorAndType(*path, creator, type);
  return 0;
}

int32_t GetFileCreatorAndType(FileSpec spec, uint32_t* creator, uint32_t* type) {
  const std::string* path = PathOf(spec);
  if (path == nullptr) return kFileParamError;
  const auto kept = CurrentFiles().CreatorAndType(*path);
  if (!kept) return kFileNotFound;
  if (creator != nullptr) *creator = kept->first;
  if (type != nullptr) *type = kept->second;
  return 0;
}

int32_t GetFileType(FileSpec spec, uint32_t* type) {
  if (type != nullptr) *type = 0;
  return GetFileCreatorAndType(spec, nullptr, type);
}

}  // namespace

// File lists and dialogs live in files_lists.cpp and files_dialogs.cpp.
void FillFileListOperations(FileSystemService& table);
void FillFileDialogOperations(FileSystemService& table);

void FillFileSystemService(Host& host) {
  static FileSystemService service = [] {
    FileSystemService table{};
    table.NewFileSpec = &NewFileSpec;
    table.DisposeFileSpec = &DisposeFileSpec;
    table.NewFileSpecFromPath = &NewFileSpecFromPath;
    table.GetFileSpecPath = &GetFileSpecPath;
    table.SetFileSpecPath = &SetFileSpecPath;
    table.CopyFileSpec = &CopyFileSpec;
    table.GetFileSpecName = &GetFileSpecPath;
    table.GetFileSpecDisplayName = &GetFileSpecDisplayName;
    table.SplitFileSpecPath = &SplitFileSpecPath;
    table.SplitPathText = &SplitPathText;
    table.TestFileSpec = &TestFileSpec;
    table.ResolveFileSpec = &ResolveFileSpec;
    table.PrepareFileSpec = &PrepareFileSpec;
    table.GetFileSpecSize = &GetFileSpecSize;
    table.FileExists = &FileExists;
    table.IsExistingFile = &IsExistingFile;
    table.CreateFile = &CreateFile;
    table.CreateFolder = &CreateFolder;
    table.OpenFile = &OpenFile;
    table.CloseFile = &CloseFile;
    table.ReadFile = &ReadFile;
    table.WriteFile = &WriteFile;
    table.SetFilePosition = &SetFilePosition;
    table.GetFilePosition = &GetFilePosition;
    table.GetFileLength = &GetFileLength;
    table.SetFileLength = &SetFileLength;
    table.GetNativeFileHandle = &GetNativeFileHandle;
    table.DeleteFile = &DeleteFile;
    table.RenameFile = &RenameFile;
    table.CopyFile = &CopyFile;
    table.MakeTempFileSpec = &MakeTempFileSpec;
    table.SetFileCreatorAndType = &SetFileCreatorAndType;
    table.GetFileCreatorAndType = &GetFileCreatorAndType;
    table.GetFileType = &GetFileType;
    FillFileListOperations(table);
    FillFileDialogOperations(table);
    return table;
  }();
  host.services().fileSystem = &service;
}

}  // namespace lm::host
