// The host's folders and the listing of a folder's files.
#include <fnmatch.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/host.h"

namespace lm::host {
namespace {

namespace fs = std::filesystem;

const Files::Folders& TheFolders() { return CurrentHost().files().folders(); }

bool CopyFolder(const std::string& folder, char* buffer, int32_t size) {
  if (folder.empty() || buffer == nullptr || size <= 0 || folder.size() + 1 > size_t(size)) return false;
  std::memcpy(buffer, folder.c_str(), folder.size() + 1);
  return true;
}

int32_t GetApplicationFolder(char* buffer, int32_t size) {
  const std::string& folder = TheFolders().application;
  return CopyFolder(folder, buffer, size) ? int32_t(folder.size()) : 0;
}

int32_t GetHostFolderPath(char* buffer, int32_t size) {
  return CopyFolder(TheFolders().host, buffer, size) ? 0 : kResultRefused;
}

int32_t GetPluginFolder(char* buffer, int32_t size) {
  return CopyFolder(TheFolders().plugins, buffer, size) ? 0 : kResultRefused;
}

int32_t EnumerateFolderFiles(int32_t value, const char* folder, const char* pattern, FolderFileProc proc, void* context,
                             int32_t) {
  if (folder == nullptr || proc == nullptr) return kFileParamError;
  std::string plain(folder);
  for (char& c : plain)
    if (c == '\\') c = '/';
  std::error_code error;
  fs::directory_iterator entries(plain, error);
  if (error) return kFileFolderNotFound;
  std::vector<fs::path> matches;
  for (const fs::directory_entry& entry : entries) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    if (pattern == nullptr || *pattern == '\0' || ::fnmatch(pattern, name.c_str(), FNM_CASEFOLD) == 0)
      matches.push_back(entry.path());
  }
  std::sort(matches.begin(), matches.end());
  for (const fs::path& match : matches)
    if (proc(value, match.string().c_str(), context) != 0) break;
  return 0;
}

// Headless: nobody frees space while the host waits.
int32_t AskForDiskSpace(uint32_t, FileRef) { return 0; }

}  // namespace

void FillFolderOperations(Host& host) {
  HostProcs& procs = host.procs();
  procs.GetApplicationFolder = &GetApplicationFolder;
  procs.GetHostFolderPath = &GetHostFolderPath;
  procs.GetPluginFolder = &GetPluginFolder;
  procs.EnumerateFolderFiles = &EnumerateFolderFiles;
  procs.AskForDiskSpace = &AskForDiskSpace;
}

}  // namespace lm::host
