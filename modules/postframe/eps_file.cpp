#include "eps_file.h"

#include <cstring>

#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

FileSystemService& Files() { return *Services().fileSystem; }

}  // namespace

int32_t EpsFile::Open(FileSpec spec, int32_t mode) {
  Close();
  return Files().OpenFile(spec, mode, &file_);
}

void EpsFile::Close() {
  if (file_ != 0) Files().CloseFile(file_);
  file_ = 0;
}

int32_t EpsFile::Length(int32_t& length) const { return Files().GetFileLength(file_, &length); }
int32_t EpsFile::Position(int32_t& position) const { return Files().GetFilePosition(file_, &position); }
int32_t EpsFile::Seek(int32_t offset) const { return Files().SetFilePosition(file_, kFileFromStart, offset, nullptr); }

int32_t EpsFile::Read(void* buffer, int32_t& count) const {
  const int32_t status = Files().ReadFile(file_, &count, buffer);
  return status == kFileEndOfFile && count > 0 ? 0 : status;
}

int32_t EpsFile::ReadAll(void* buffer, int32_t count) const {
  int32_t read = count;
  return Files().ReadFile(file_, &read, buffer);
}

int16_t ReadEpsLine(const EpsFile& file, char (&line)[kEpsLineBuffer]) {
  line[0] = '\0';
  int32_t start = 0;
  if (file.Position(start) != 0) return -1;
  char buffer[kEpsLineBuffer - 1];
  int32_t count = int32_t(sizeof buffer);
  if (file.Read(buffer, count) != 0 || count == 0) return -1;
  // The last byte of a full read is kept to tell a CR LF pair; at the end
  // of the file every byte is looked at, so that the last line is read too.
  const int32_t searched = count == int32_t(sizeof buffer) ? count - 1 : count;
  int32_t end = 0;
  while (end < searched && buffer[end] != '\r' && buffer[end] != '\n') ++end;
  if (end == searched) return -1;
  int32_t next = end + 1;
  if (next < count && (buffer[next] == '\r' || buffer[next] == '\n')) ++next;
  if (file.Seek(start + next) != 0) return -1;
  int32_t first = 0, last = end;
  while (first < last && static_cast<unsigned char>(buffer[first]) < 0x20) ++first;
  while (last > first && static_cast<unsigned char>(buffer[last - 1]) <= 0x20) --last;
  std::memcpy(line, buffer + first, size_t(last - first));
  line[last - first] = '\0';
  return 0;
}

}  // namespace lm::postframe
