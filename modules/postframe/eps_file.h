// An EPS file opened through the host's file service for one task, and its
// line reader: lines of at most 253 characters, each ended by CR, LF or a
// pair of them.
#pragma once

#include <cstdint>
#include <string>

#include "sdk/procs/files_types.h"

namespace lm::postframe {

inline constexpr int32_t kEpsOpenMode = 5;        // read
inline constexpr int32_t kPreviewOpenMode = 129;  // read, for the file preview
inline constexpr size_t kEpsLineBuffer = 256;

class EpsFile {
 public:
  EpsFile() = default;
  ~EpsFile() { Close(); }
  EpsFile(const EpsFile&) = delete;
  EpsFile& operator=(const EpsFile&) = delete;

  // 0, or the file service's status.
  int32_t Open(FileSpec spec, int32_t mode = kEpsOpenMode);
  void Close();
  bool open() const { return file_ != 0; }
  FileRef ref() const { return file_; }

  int32_t Length(int32_t& length) const;
  int32_t Position(int32_t& position) const;
  int32_t Seek(int32_t offset) const;
  // Reads up to `count` bytes; `count` becomes the number read. 0 when any
  // were read (a short read at the end included), else the status.
  int32_t Read(void* buffer, int32_t& count) const;
  // Reads exactly `count` bytes; the status of a short read otherwise.
  int32_t ReadAll(void* buffer, int32_t count) const;

 private:
  FileRef file_ = 0;
};

// The next line into `line` (at most 253 characters, control characters
// before it and blanks after it dropped); the file then stands at the
// following line. 0, or -1 when no line end lies within the next 254 bytes
// or nothing is left.
int16_t ReadEpsLine(const EpsFile& file, char (&line)[kEpsLineBuffer]);

}  // namespace lm::postframe
