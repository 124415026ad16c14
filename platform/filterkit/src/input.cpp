// Reading a filter's input.
#include "input.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/files.h"

namespace filterkit::detail {
namespace {

constexpr int32_t kChunk = 64 * 1024;

bool ReadThroughAccess(FileAccessProc access, std::vector<uint8_t>& bytes, std::string& error) {
  int32_t start = 0;
  if (access(0, kAccessSeek, &start, 0) != 0) {
    error = "the file access procedure cannot seek to the start";
    return false;
  }
  std::vector<uint8_t> chunk(kChunk);
  for (;;) {
    const int32_t read = access(0, kAccessRead, chunk.data(), kChunk);
    if (read == 0) return true;
    if (read < 0 || read > kChunk) {
      error = "the file access procedure failed to read";
      return false;
    }
    if (bytes.size() + size_t(read) > kMaxInputBytes) {
      error = "the input is too large";
      return false;
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
  }
}

}  // namespace

bool ReadInput(const char* path, FileAccessProc access, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  if (access != nullptr) return ReadThroughAccess(access, bytes, error);
  const std::string host = path != nullptr ? platform::HostPathFor(path) : std::string();
  std::error_code ignored;
  std::ifstream file(host, std::ios::binary | std::ios::ate);
  if (host.empty() || !std::filesystem::is_regular_file(host, ignored) || !file) {
    error = std::string("cannot open ") + (path != nullptr ? path : "(no path)");
    return false;
  }
  const std::streamoff size = file.tellg();
  if (size < 0 || uint64_t(size) > kMaxInputBytes) {
    error = "the input is too large";
    return false;
  }
  bytes.resize(size_t(size));
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) {
    error = std::string("cannot read ") + path;
    return false;
  }
  return true;
}

std::vector<uint8_t> ReadHead(const char* path, size_t limit) {
  std::vector<uint8_t> head(limit);
  const std::string host = path != nullptr ? platform::HostPathFor(path) : std::string();
  std::error_code ignored;
  std::ifstream file(host, std::ios::binary);
  if (host.empty() || !std::filesystem::is_regular_file(host, ignored) || !file) return {};
  file.read(reinterpret_cast<char*>(head.data()), std::streamsize(limit));
  head.resize(size_t(file.gcount()));
  return head;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace filterkit::detail
