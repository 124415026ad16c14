#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "platform/staged_file.h"

namespace fs = std::filesystem;

namespace lumaro {
namespace {

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

StandardStreams::~StandardStreams() {
  std::error_code ignored;
  if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

const fs::path& StandardStreams::Folder() {
  if (folder_.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (tmp != nullptr && *tmp != '\0' ? std::string(tmp) : std::string("/tmp")) + "/lumaro.XXXXXX";
    // mkdtemp makes the folder itself, private to the user.
    if (mkdtemp(pattern.data()) == nullptr)
      throw std::runtime_error("-: cannot make a folder for the stream: " + Reason(errno));
    folder_ = pattern;
  }
  return folder_;
}

fs::path StandardStreams::ReadInput(const std::string& extension) {
  std::string data;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("-: standard input cannot be read: " + Reason(errno));
    }
    data.append(buffer, size_t(n));
  }
  if (data.empty()) throw std::runtime_error("-: standard input is empty");
  const fs::path path = Folder() / ("stdin." + extension);
  if (const int error = platform::WriteWholeFile(path.string(), data); error != 0)
    throw std::runtime_error("-: standard input cannot be kept: " + Reason(error));
  return path;
}

fs::path StandardStreams::OutputFile(const std::string& extension) {
  output_ = Folder() / ("stdout." + extension);
  return output_;
}

void StandardStreams::WriteOutput() const {
  size_t files = 0;
  for (auto it = fs::recursive_directory_iterator(folder_); it != fs::recursive_directory_iterator(); ++it)
    if (!it->is_directory() && it->path().filename().string().rfind("stdin.", 0) != 0) ++files;
  if (files != 1 || !fs::is_regular_file(output_))
    throw std::runtime_error("-: the export writes several files, which standard output cannot hold: name a file");
  const int fd = open(output_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("-: " + Reason(errno));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      throw std::runtime_error("-: the export cannot be read back: " + Reason(error));
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(STDOUT_FILENO, buffer + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        const int error = errno;
        close(fd);
        throw std::runtime_error("-: standard output cannot be written: " + Reason(error));
      }
      done += w;
    }
  }
  close(fd);
}

}  // namespace lumaro
