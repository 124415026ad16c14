// Ghostscript as a converter of PostScript into PDF.
#include "ghostscript.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "input.h"
#include "platform/process.h"
#include "sdk/byte_order.h"
#include "sdk/dos_eps.h"

namespace filterkit::detail {
namespace {

// The distribution's own program first.
constexpr const char* kGhostscriptPaths[] = {"/usr/bin/gs", "/usr/local/bin/gs"};
constexpr size_t kMostOutputBytes = 64 * 1024;

std::string TemporaryBase() {
  const char* base = std::getenv("TMPDIR");
  return base != nullptr && *base == '/' ? base : "/tmp";
}

// The id of the process that made a private folder of that name; 0 when the
// name is not one of ours.
pid_t FolderOwner(std::string_view name) {
  const std::string_view prefix = kGhostscriptFolderPrefix;
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  long pid = 0;
  const auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), pid);
  const bool named = failed == std::errc() && end != name.data() && *end == '-' && pid > 1 && pid == long(pid_t(pid));
  return named ? pid_t(pid) : 0;
}

// A private folder, removed with all it holds when it goes.
class PrivateFolder {
 public:
  PrivateFolder() {
    const std::string base = TemporaryBase();
    static std::once_flag swept;
    std::call_once(swept, [&] { SweepStaleGhostscriptFolders(base); });
    std::string pattern = base + "/" + kGhostscriptFolderPrefix + std::to_string(::getpid()) + "-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;  // mkdtemp makes it 0700
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class Pipe {
 public:
  Pipe() {
    if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    CloseWrite();
    if (fds_[0] >= 0) ::close(fds_[0]);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  int read() const { return fds_[0]; }
  int write() const { return fds_[1]; }
  void CloseWrite() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2];
};

bool WriteFile(const std::string& path, std::span<const uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, bytes);
  return ::close(fd) == 0 && written;
}

// Takes what is waiting in the pipe, up to `wait` milliseconds for some.
void Drain(int fd, std::string& output, int wait) {
  pollfd poll{fd, POLLIN, 0};
  while (::poll(&poll, 1, wait) > 0) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    if (output.size() < kMostOutputBytes) output.append(buffer, size_t(n));
    wait = 0;
  }
}

// The line of Ghostscript's output that tells what went wrong.
std::string ErrorLine(const std::string& output) {
  std::string last;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    if (line.find("Error:") != std::string::npos) return line.substr(0, 160);
    last = line;
  }
  return last.empty() ? std::string("it ended with a failure") : last.substr(0, 160);
}

std::string Size(uint64_t bytes) {
  return bytes >= (uint64_t(1) << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes >> 10) + " KB";
}

// Why Ghostscript failed, from how it ended and what it said.
std::string Reason(int status, const std::string& output, const GhostscriptLimits& limits) {
  const std::string seconds = std::to_string(limits.processorSeconds);
  if (WIFSIGNALED(status)) {
    switch (WTERMSIG(status)) {
      case SIGXCPU: return "Ghostscript used up its " + seconds + " s of processor time and was stopped";
      case SIGXFSZ: return "Ghostscript's output passed its limit of " + Size(limits.outputBytes);
      default:
        return std::string("Ghostscript ended on signal ") + std::to_string(WTERMSIG(status)) + " (" +
               ::strsignal(WTERMSIG(status)) + ")";
    }
  }
  const std::string line = ErrorLine(output);
  if (line.find("/VMerror") != std::string::npos)
    return "Ghostscript ran out of its " + Size(limits.memoryBytes) + " of memory (" + line + ")";
  if (line.find("/invalidfileaccess") != std::string::npos)
    return "Ghostscript's -dSAFER refused an access outside its input (" + line + ")";
  return "Ghostscript: " + line;
}

std::vector<platform::ResourceLimit> Limits(const GhostscriptLimits& limits) {
  // Past the soft processor limit SIGXCPU ends it; the hard one is the kernel's SIGKILL.
  const rlim_t seconds = std::max<rlim_t>(limits.processorSeconds, 1);
  return {{RLIMIT_AS, limits.memoryBytes, limits.memoryBytes},
          {RLIMIT_CPU, seconds, seconds + 2},
          {RLIMIT_FSIZE, limits.outputBytes, limits.outputBytes},
          {RLIMIT_CORE, 0, 0}};
}

}  // namespace

void SweepStaleGhostscriptFolders(const std::string& base) {
  DIR* list = ::opendir(base.c_str());
  if (list == nullptr) return;
  const uid_t user = ::geteuid();
  while (const dirent* entry = ::readdir(list)) {
    const pid_t owner = FolderOwner(entry->d_name);
    struct stat info;
    if (owner == 0 || owner == ::getpid() || ::fstatat(::dirfd(list), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    if (!S_ISDIR(info.st_mode) || info.st_uid != user || (info.st_mode & 0077) != 0) continue;
    // A process of that id that runs as this user may still be using it
    // (or reuses the id): such a folder stays.
    if (platform::ProcessRuns(owner)) continue;
    std::error_code ignored;
    std::filesystem::remove_all(base + "/" + entry->d_name, ignored);
  }
  ::closedir(list);
}

std::span<const uint8_t> PostScriptPart(std::span<const uint8_t> input) {
  if (input.size() < 12 || lm::LoadLE32(input.data()) != lm::kDosEpsMagic) return input;
  const uint32_t offset = lm::LoadLE32(input.data() + 4), length = lm::LoadLE32(input.data() + 8);
  if (offset > input.size() || length > input.size() - offset) return {};
  return input.subspan(offset, length);
}

namespace {

const char* FindGhostscript() {
  for (const char* path : kGhostscriptPaths)
    if (::access(path, X_OK) == 0) return path;
  return nullptr;
}

// Runs Ghostscript on `in` into `out` inside `folder`; false with the reason.
bool RunGhostscript(const char* program, const std::string& folder, const std::string& in, const std::string& out,
                    bool encapsulated, const GhostscriptLimits& limits, std::string& error) {
  // No file operators beyond its input and output, no pipes, no other
  // programs; fonts and resources come from its own installation only.
  std::vector<std::string> argv = {"gs",      "-dSAFER",    "-dBATCH",           "-dNOPAUSE",
                                   "-dQUIET", "-dNOPROMPT", "-sDEVICE=pdfwrite", "-sOutputFile=" + out};
  if (encapsulated) argv.push_back("-dEPSCrop");
  argv.push_back("-f");
  argv.push_back(in);
  const std::string home = "HOME=" + folder, temp = "TMPDIR=" + folder;
  std::string variables[] = {"PATH=/usr/bin:/bin", "LC_ALL=C", home, temp};
  char* environment[] = {variables[0].data(), variables[1].data(), variables[2].data(), variables[3].data(), nullptr};

  Pipe output;
  if (output.read() < 0) {
    error = "PostScript: no pipe for Ghostscript";
    return false;
  }
  std::string spawnError;
  platform::SpawnOptions options;
  options.workingFolder = folder.c_str();
  options.outputFd = output.write();
  options.endWithParent = true;
  options.limits = Limits(limits);
  platform::Process gs = platform::Process::Spawn(program, argv, &spawnError, environment, options);
  output.CloseWrite();
  if (!gs.valid()) {
    error = "PostScript: Ghostscript cannot be started: " + spawnError;
    return false;
  }
  std::string said;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limits.milliseconds);
  bool ended = false;
  while (!(ended = gs.WaitForExit(0)) && std::chrono::steady_clock::now() < deadline) Drain(output.read(), said, 50);
  if (!ended) {
    gs.Terminate(200, 2000);
    error = "PostScript refused: Ghostscript did not finish within " + std::to_string(limits.milliseconds / 1000) +
            " seconds and was stopped";
    return false;
  }
  Drain(output.read(), said, 0);
  if (gs.exitStatus() != 0) {
    error = "PostScript refused: " + Reason(gs.exitStatus(), said, limits);
    return false;
  }
  return true;
}

bool ReadPdf(const std::string& out, const GhostscriptLimits& limits, std::vector<uint8_t>& pdf, std::string& error) {
  std::error_code failed;
  const uintmax_t size = std::filesystem::file_size(out, failed);
  if (failed || size == 0) {
    error = "PostScript: Ghostscript made no page of it";
    return false;
  }
  if (size > limits.outputBytes) {
    error = "PostScript: Ghostscript's PDF of it is larger than " + Size(limits.outputBytes);
    return false;
  }
  std::ifstream file(out, std::ios::binary);
  pdf.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (pdf.size() != size) {
    error = "PostScript: Ghostscript's PDF cannot be read back";
    return false;
  }
  return true;
}

}  // namespace

bool PostScriptToPdf(std::span<const uint8_t> input, bool encapsulated, std::vector<uint8_t>& pdf, std::string& error,
                     const GhostscriptLimits& limits) {
  const char* program = FindGhostscript();
  if (program == nullptr) {
    error = "PostScript needs Ghostscript, which is not installed";
    return false;
  }
  PrivateFolder folder;
  if (folder.path().empty()) {
    error = "PostScript: no private folder for Ghostscript";
    return false;
  }
  const std::string in = folder.path() + "/input.ps", out = folder.path() + "/output.pdf";
  if (!WriteFile(in, input)) {
    error = "PostScript: the input copy for Ghostscript cannot be written";
    return false;
  }
  return RunGhostscript(program, folder.path(), in, out, encapsulated, limits, error) &&
         ReadPdf(out, limits, pdf, error);
}

}  // namespace filterkit::detail
