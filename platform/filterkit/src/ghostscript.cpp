// Ghostscript as a converter of PostScript into PDF.
#include "ghostscript.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "input.h"
#include "platform/process.h"
#include "sdk/byte_order.h"
#include "sdk/dos_eps.h"

namespace filterkit::detail {
namespace {

constexpr const char* kGhostscriptPaths[] = {"/usr/bin/gs", "/usr/local/bin/gs"};
constexpr size_t kMostOutputBytes = 64 * 1024;
constexpr uintmax_t kMostPdfBytes = uintmax_t(512) << 20;

// A private folder, removed with all it holds when it goes.
class PrivateFolder {
 public:
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base == '/' ? base : "/tmp") + "/lumaro-gs-XXXXXX";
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
std::string Reason(const std::string& output) {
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

}  // namespace

std::span<const uint8_t> PostScriptPart(std::span<const uint8_t> input) {
  if (input.size() < 12 || lm::LoadLE32(input.data()) != lm::kDosEpsMagic) return input;
  const uint32_t offset = lm::LoadLE32(input.data() + 4), length = lm::LoadLE32(input.data() + 8);
  if (offset > input.size() || length > input.size() - offset) return {};
  return input.subspan(offset, length);
}

bool PostScriptToPdf(std::span<const uint8_t> input, bool encapsulated, std::vector<uint8_t>& pdf, std::string& error) {
  const char* program = nullptr;
  for (const char* path : kGhostscriptPaths)
    if (::access(path, X_OK) == 0) program = path;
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
  // No file operators beyond its input and output, no pipes, no other
  // programs; fonts and resources come from its own installation only.
  std::vector<std::string> argv = {"gs",      "-dSAFER",    "-dBATCH",           "-dNOPAUSE",
                                   "-dQUIET", "-dNOPROMPT", "-sDEVICE=pdfwrite", "-sOutputFile=" + out};
  if (encapsulated) argv.push_back("-dEPSCrop");
  argv.push_back("-f");
  argv.push_back(in);
  const std::string home = "HOME=" + folder.path(), temp = "TMPDIR=" + folder.path();
  std::string variables[] = {"PATH=/usr/bin:/bin", "LC_ALL=C", home, temp};
  char* environment[] = {variables[0].data(), variables[1].data(), variables[2].data(), variables[3].data(), nullptr};

  Pipe output;
  if (output.read() < 0) {
    error = "PostScript: no pipe for Ghostscript";
    return false;
  }
  std::string spawnError;
  platform::SpawnOptions options;
  options.workingFolder = folder.path().c_str();
  options.outputFd = output.write();
  platform::Process gs = platform::Process::Spawn(program, argv, &spawnError, environment, options);
  output.CloseWrite();
  if (!gs.valid()) {
    error = "PostScript: Ghostscript cannot be started: " + spawnError;
    return false;
  }
  std::string said;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kGhostscriptMilliseconds);
  bool ended = false;
  while (!(ended = gs.WaitForExit(0)) && std::chrono::steady_clock::now() < deadline) Drain(output.read(), said, 50);
  if (!ended) {
    gs.Terminate(200, 2000);
    error = "PostScript: Ghostscript did not finish within " + std::to_string(kGhostscriptMilliseconds / 1000) +
            " seconds and was stopped";
    return false;
  }
  Drain(output.read(), said, 0);
  const int status = gs.exitStatus();
  if (status != 0) {
    error = "PostScript refused: " + Reason(said);
    return false;
  }
  std::error_code failed;
  const uintmax_t size = std::filesystem::file_size(out, failed);
  if (failed || size == 0) {
    error = "PostScript: Ghostscript made no page of it";
    return false;
  }
  if (size > kMostPdfBytes) {
    error = "PostScript: Ghostscript's PDF of it is too large";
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

}  // namespace filterkit::detail
