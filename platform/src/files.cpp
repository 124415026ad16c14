// Files, folders and drives on the host file system.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/staged_file.h"
#include "platform/system.h"
#include "platform/taken_folder.h"
#include "system_state.h"

namespace platform {
namespace detail {

unsigned long ErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return ERROR_INVALID_PARAMETER;
  }
}

bool ReadWholeFile(const std::string& path, std::string& data) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  data.clear();
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return n == 0;
    }
    data.append(buffer, size_t(n));
  }
}

bool WriteFileAtomically(const std::string& path, const std::string& data, mode_t mode) {
  return WriteWholeFile(path, data, mode) == 0;
}

}  // namespace detail

namespace {

struct OpenFile {
  int fd;
  std::string path;
};

struct FilesSearch {
  std::vector<WIN32_FIND_DATAA> matches;
  size_t next = 0;
};

struct FileState {
  std::mutex mutex;
  std::vector<DriveMount> drives;
  std::string current;
  std::map<intptr_t, OpenFile> files;
  std::map<intptr_t, std::unique_ptr<FilesSearch>> searches;
  intptr_t nextId = 16;
  UINT errorMode = 0;

  FileState() {
    char buffer[4096];
    current = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
  }
};

FileState& SharedFileState() {
  static FileState state;
  return state;
}

std::vector<DriveMount> DrivesLocked(const FileState& state) {
  if (!state.drives.empty()) return state.drives;
  return {{'C', "/", DRIVE_FIXED}};
}

const DriveMount* FindDrive(const std::vector<DriveMount>& drives, char letter) {
  const char upper = char(letter >= 'a' && letter <= 'z' ? letter - 32 : letter);
  for (const DriveMount& drive : drives)
    if (drive.letter == upper) return &drive;
  return nullptr;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool SameIgnoringCase(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// `component` below the folder `base`, as written.
std::string Below(const std::string& base, const std::string& component) {
  return base == "/" ? "/" + component : base + "/" + component;
}

// Appends `component` to `base`, taking the entry of another letter case when
// the name as written does not exist.
std::string Join(const std::string& base, const std::string& component) {
  std::string joined = Below(base, component);
  if (component == "." || component == ".." || Exists(joined)) return joined;
  DIR* dir = ::opendir(base.empty() ? "/" : base.c_str());
  if (dir == nullptr) return joined;
  while (dirent* entry = ::readdir(dir)) {
    if (SameIgnoringCase(component, entry->d_name)) {
      joined = Below(base, entry->d_name);
      break;
    }
  }
  ::closedir(dir);
  return joined;
}

std::string HostPathLocked(FileState& state, const char* path) {
  std::string text(path);
  for (char& c : text)
    if (c == '\\') c = '/';
  std::string base;
  if (text.size() >= 2 && IsLetter(text[0]) && text[1] == ':') {
    const std::vector<DriveMount> drives = DrivesLocked(state);
    const DriveMount* drive = FindDrive(drives, text[0]);
    if (drive == nullptr) return {};
    base = drive->root.empty() ? "/" : drive->root;
    text.erase(0, 2);
  } else if (!text.empty() && text[0] == '/') {
    base = "/";
  } else {
    base = state.current;
  }
  std::vector<std::string> components;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('/', start), text.size());
    if (end > start) components.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (components.empty()) return base;
  // A folder that exists as written is what the walk from `base` finds for
  // it (each folder on the way exists as written too), so the path as
  // written, or else its folder, is tried before the walk: one or two
  // look-ups in place of one a component, for the usual path.
  std::string folder = base;
  for (size_t i = 0; i + 1 < components.size(); ++i) folder = Below(folder, components[i]);
  const std::string written = Below(folder, components.back());
  if (Exists(written)) return written;
  if (components.size() == 1 || Exists(folder)) return Join(folder, components.back());
  for (const std::string& component : components) base = Join(base, component);
  return base;
}

HANDLE AsHandle(intptr_t id) { return reinterpret_cast<HANDLE>(id); }
intptr_t AsId(HANDLE handle) { return reinterpret_cast<intptr_t>(handle); }

intptr_t OpenLocked(FileState& state, const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) {
    SetLastError(DWORD(detail::ErrorFromErrno(errno)));
    return 0;
  }
  struct stat info;
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  const intptr_t id = state.nextId++;
  state.files[id] = {fd, path};
  SetLastError(ERROR_SUCCESS);
  return id;
}

int FdLocked(FileState& state, intptr_t id) {
  const auto found = state.files.find(id);
  if (found == state.files.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  return found->second.fd;
}

FILETIME FileTimeOf(const timespec& time) {
  // 100-nanosecond steps since 1601.
  const uint64_t ticks = (uint64_t(time.tv_sec) + 11644473600ull) * 10000000ull + uint64_t(time.tv_nsec) / 100;
  return {DWORD(ticks), DWORD(ticks >> 32)};
}

DWORD AttributesOf(const struct stat& info) {
  DWORD attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

void FillFound(WIN32_FIND_DATAA& found, const std::string& name, const struct stat& info) {
  std::memset(&found, 0, sizeof found);
  found.dwFileAttributes = AttributesOf(info);
  found.ftCreationTime = FileTimeOf(info.st_ctim);
  found.ftLastAccessTime = FileTimeOf(info.st_atim);
  found.ftLastWriteTime = FileTimeOf(info.st_mtim);
  found.nFileSizeHigh = DWORD(uint64_t(info.st_size) >> 32);
  found.nFileSizeLow = DWORD(info.st_size);
  std::strncpy(found.cFileName, name.c_str(), sizeof found.cFileName - 1);
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool Matches(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') {
    for (const char* rest = name;; ++rest) {
      if (Matches(pattern + 1, rest)) return true;
      if (*rest == '\0') return false;
    }
  }
  if (*name == '\0') return false;
  if (*pattern != '?' && Lower(*pattern) != Lower(*name)) return false;
  return Matches(pattern + 1, name + 1);
}

}  // namespace

void SetDrives(std::vector<DriveMount> drives) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  for (DriveMount& drive : drives) drive.letter = char(drive.letter & ~0x20);
  state.drives = std::move(drives);
}

std::string HostPathFor(LPCSTR path) {
  if (path == nullptr) return {};
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  return HostPathLocked(state, path);
}

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
  if (path == nullptr || *path == '\0') {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  const std::string host = HostPathLocked(state, path);
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const bool read = (access & GENERIC_READ) != 0;
  const bool write = (access & GENERIC_WRITE) != 0;
  int flags = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  const bool existed = Exists(host);
  switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
  }
  const intptr_t id = OpenLocked(state, host, flags);
  if (id == 0) return INVALID_HANDLE_VALUE;
  if (existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)) SetLastError(ERROR_ALREADY_EXISTS);
  return AsHandle(id);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, void*) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  if (read != nullptr) *read = 0;
  const int fd = FdLocked(state, AsId(file));
  if (fd < 0) return 0;
  DWORD done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      SetLastError(ERROR_READ_FAULT);
      return 0;
    }
    if (n == 0) break;
    done += DWORD(n);
  }
  if (read != nullptr) *read = done;
  return 1;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, void*) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  if (written != nullptr) *written = 0;
  const int fd = FdLocked(state, AsId(file));
  if (fd < 0) return 0;
  DWORD done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetLastError(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
      if (written != nullptr) *written = done;
      return 0;
    }
    done += DWORD(n);
  }
  if (written != nullptr) *written = done;
  return 1;
}

BOOL CloseHandle(HANDLE handle) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  const auto found = state.files.find(AsId(handle));
  if (found == state.files.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const int result = ::close(found->second.fd);
  state.files.erase(found);
  return result == 0 ? 1 : 0;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  const int fd = FdLocked(state, AsId(file));
  if (fd < 0) return INVALID_SET_FILE_POINTER;
  const int64_t offset = distanceHigh != nullptr
                             ? int64_t((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance))
                             : int64_t(distance);
  const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
  if (method > FILE_END) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  const off_t position = ::lseek(fd, off_t(offset), whence);
  if (position < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh != nullptr) *distanceHigh = LONG(uint64_t(position) >> 32);
  SetLastError(ERROR_SUCCESS);
  return DWORD(position);
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  const int fd = FdLocked(state, AsId(file));
  struct stat info;
  if (fd < 0 || ::fstat(fd, &info) != 0) return INVALID_FILE_SIZE;
  if (sizeHigh != nullptr) *sizeHigh = DWORD(uint64_t(info.st_size) >> 32);
  SetLastError(ERROR_SUCCESS);
  return DWORD(info.st_size);
}

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* info) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  const int fd = FdLocked(state, AsId(file));
  struct stat status;
  if (fd < 0 || info == nullptr || ::fstat(fd, &status) != 0) return 0;
  info->dwFileAttributes = AttributesOf(status);
  info->ftCreationTime = FileTimeOf(status.st_ctim);
  info->ftLastAccessTime = FileTimeOf(status.st_atim);
  info->ftLastWriteTime = FileTimeOf(status.st_mtim);
  info->dwVolumeSerialNumber = DWORD(status.st_dev);
  info->nFileSizeHigh = DWORD(uint64_t(status.st_size) >> 32);
  info->nFileSizeLow = DWORD(status.st_size);
  info->nNumberOfLinks = DWORD(status.st_nlink);
  info->nFileIndexHigh = DWORD(uint64_t(status.st_ino) >> 32);
  info->nFileIndexLow = DWORD(status.st_ino);
  return 1;
}

HFILE _lopen(LPCSTR path, int mode) {
  if (path == nullptr) return HFILE_ERROR;
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  const std::string host = HostPathLocked(state, path);
  if (host.empty()) return HFILE_ERROR;
  const int access = mode & 3;
  const int flags = access == OF_READWRITE ? O_RDWR : access == OF_WRITE ? O_WRONLY : O_RDONLY;
  const intptr_t id = OpenLocked(state, host, flags);
  return id == 0 ? HFILE_ERROR : HFILE(id);
}

HFILE _lcreat(LPCSTR path, int) {
  if (path == nullptr) return HFILE_ERROR;
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  const std::string host = HostPathLocked(state, path);
  if (host.empty()) return HFILE_ERROR;
  const intptr_t id = OpenLocked(state, host, O_RDWR | O_CREAT | O_TRUNC);
  return id == 0 ? HFILE_ERROR : HFILE(id);
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  DWORD read = 0;
  return ReadFile(AsHandle(file), buffer, count, &read, nullptr) ? read : UINT(HFILE_ERROR);
}

UINT _lwrite(HFILE file, LPCSTR buffer, UINT count) {
  DWORD written = 0;
  return WriteFile(AsHandle(file), buffer, count, &written, nullptr) ? written : UINT(HFILE_ERROR);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  if (origin < 0 || origin > 2) return HFILE_ERROR;
  const DWORD position = SetFilePointer(AsHandle(file), offset, nullptr, DWORD(origin));
  return position == INVALID_SET_FILE_POINTER || position > 0x7FFFFFFFu ? HFILE_ERROR : LONG(position);
}

HFILE _lclose(HFILE file) { return CloseHandle(AsHandle(file)) ? 0 : HFILE_ERROR; }

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* found) {
  if (pattern == nullptr || found == nullptr || *pattern == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  std::string text(pattern);
  const size_t cut = text.find_last_of("\\/");
  std::string name = cut == std::string::npos ? text : text.substr(cut + 1);
  std::string folderText = cut == std::string::npos ? "" : text.substr(0, cut + 1);
  if (cut == std::string::npos && text.size() >= 2 && text[1] == ':') {
    folderText = text.substr(0, 2);
    name = text.substr(2);
  }
  if (name == "*.*") name = "*";
  const std::string folder = HostPathLocked(state, folderText.empty() ? "." : folderText.c_str());
  auto search = std::make_unique<FilesSearch>();
  if (!folder.empty()) {
    if (name.find_first_of("*?") == std::string::npos) {
      // One name: the file or folder itself, found whatever its letter case.
      const std::string host = Join(folder, name);
      struct stat info;
      if (!name.empty() && ::stat(host.c_str(), &info) == 0) {
        WIN32_FIND_DATAA entry;
        FillFound(entry, host.substr(host.find_last_of('/') + 1), info);
        search->matches.push_back(entry);
      }
    } else if (DIR* dir = ::opendir(folder.c_str())) {
      while (dirent* item = ::readdir(dir)) {
        const std::string entryName = item->d_name;
        if (entryName == "." || entryName == ".." || !Matches(name.c_str(), entryName.c_str())) continue;
        struct stat info;
        if (::stat((folder + "/" + entryName).c_str(), &info) != 0) continue;
        WIN32_FIND_DATAA entry;
        FillFound(entry, entryName, info);
        search->matches.push_back(entry);
      }
      ::closedir(dir);
    }
  }
  if (search->matches.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *found = search->matches[0];
  search->next = 1;
  const intptr_t id = state.nextId++;
  state.searches[id] = std::move(search);
  SetLastError(ERROR_SUCCESS);
  return AsHandle(id);
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* found) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  const auto entry = state.searches.find(AsId(handle));
  if (entry == state.searches.end() || found == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  FilesSearch& search = *entry->second;
  if (search.next >= search.matches.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return 0;
  }
  *found = search.matches[search.next++];
  return 1;
}

BOOL FindClose(HANDLE handle) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  if (state.searches.erase(AsId(handle)) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return 1;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  const DWORD length = DWORD(state.current.size());
  if (buffer == nullptr || size < length + 1) return length + 1;
  std::memcpy(buffer, state.current.c_str(), length + 1);
  return length;
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  std::string host = HostPathLocked(state, path);
  struct stat info;
  if (host.empty() || ::stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    SetLastError(host.empty() || errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_NAME);
    return 0;
  }
  char resolved[PATH_MAX];
  state.current = ::realpath(host.c_str(), resolved) != nullptr ? resolved : host;
  return 1;
}

DWORD GetFileAttributesA(LPCSTR path) {
  const std::string host = HostPathFor(path);
  struct stat info;
  if (host.empty() || ::stat(host.c_str(), &info) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  return AttributesOf(info);
}

BOOL CreateDirectoryA(LPCSTR path, void*) {
  const std::string host = HostPathFor(path);
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  // Made through the one folder road: the run holds it, and the files
  // staged into it go through that descriptor.
  const int error = TakeFolder(host);
  if (error != 0) {
    SetLastError(error == EEXIST ? ERROR_ALREADY_EXISTS : DWORD(detail::ErrorFromErrno(error)));
    return 0;
  }
  return 1;
}

BOOL DeleteFileA(LPCSTR path) {
  const std::string host = HostPathFor(path);
  if (host.empty() || ::unlink(host.c_str()) != 0) {
    SetLastError(host.empty() ? ERROR_PATH_NOT_FOUND : DWORD(detail::ErrorFromErrno(errno)));
    return 0;
  }
  return 1;
}

UINT SetErrorMode(UINT mode) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  const UINT previous = state.errorMode;
  state.errorMode = mode;
  return previous;
}

DWORD GetLogicalDrives() {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  DWORD bits = 0;
  for (const DriveMount& drive : DrivesLocked(state))
    if (drive.letter >= 'A' && drive.letter <= 'Z') bits |= 1u << (drive.letter - 'A');
  return bits;
}

UINT GetDriveTypeA(LPCSTR root) {
  FileState& state = SharedFileState();
  std::lock_guard lock(state.mutex);
  const std::vector<DriveMount> drives = DrivesLocked(state);
  if (root == nullptr) {
    // The current folder is a host path: the drive mounted at the longest
    // prefix of it, else a fixed disk.
    const DriveMount* best = nullptr;
    for (const DriveMount& drive : drives)
      if (state.current.rfind(drive.root, 0) == 0 && (best == nullptr || drive.root.size() > best->root.size()))
        best = &drive;
    return best != nullptr ? best->type : DRIVE_FIXED;
  }
  if (IsLetter(root[0]) && root[1] == ':' &&
      (root[2] == '\0' || ((root[2] == '\\' || root[2] == '/') && root[3] == '\0'))) {
    const DriveMount* drive = FindDrive(drives, root[0]);
    return drive != nullptr ? drive->type : DRIVE_NO_ROOT_DIR;
  }
  struct stat info;
  const std::string host = HostPathLocked(state, root);
  return !host.empty() && ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

namespace {

void CopyCut(char* out, size_t capacity, const char* begin, const char* end) {
  if (out == nullptr) return;
  size_t count = size_t(end - begin);
  if (count > capacity - 1) count = capacity - 1;
  std::memcpy(out, begin, count);
  out[count] = '\0';
}

}  // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
  if (path == nullptr) path = "";
  const char* rest = path;
  if (IsLetter(path[0]) && path[1] == ':') rest = path + 2;
  CopyCut(drive, _MAX_DRIVE, path, rest);
  const char* lastSeparator = nullptr;
  for (const char* p = rest; *p != '\0'; ++p)
    if (*p == '\\' || *p == '/') lastSeparator = p;
  const char* nameStart = lastSeparator != nullptr ? lastSeparator + 1 : rest;
  CopyCut(dir, _MAX_DIR, rest, nameStart);
  const char* end = nameStart + std::strlen(nameStart);
  const char* dot = std::strrchr(nameStart, '.');
  if (dot == nullptr) dot = end;
  CopyCut(fname, _MAX_FNAME, nameStart, dot);
  CopyCut(ext, _MAX_EXT, dot, end);
}

}  // namespace platform
