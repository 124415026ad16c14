// The output (and input) file of an export: one host file spec and
// one open host file, with byte and line counters. Every failure is recorded
// on the error stack.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/procs/files_types.h"
#include "sdk/records.h"

namespace lm::exportkit {

class FilterFile {
 public:
  static constexpr size_t kPathSize = 260;

  explicit FilterFile(const char* path);
  FilterFile(FileSpec spec, bool owned);
  explicit FilterFile(const FileRecord& record);
  FilterFile(const FilterFile& other);
  FilterFile& operator=(const FilterFile&) = delete;
  // Does not close the file: owners close it first.
  virtual ~FilterFile();

  virtual int32_t OpenForReading();
  // With `ask` the user is asked before an existing file is replaced.
  virtual int32_t Open(int32_t ask);
  virtual int32_t Close();
  virtual int32_t Delete();
  virtual int32_t Read(void* buffer, uint32_t* count);
  virtual int32_t Write(const void* data, const uint32_t* count, int32_t lineEnd);
  virtual const char* LineEnd() const { return "\r\n"; }
  virtual uint32_t LineEndLength() const { return 2; }
  virtual uint32_t Position() const { return position_; }
  virtual uint32_t LineLength() const { return lineLength_; }
  // mode 0 from the start, 1 from the current position, 2 from the end.
  virtual int32_t Seek(int32_t offset, int32_t mode);

  int32_t WriteText(const char* text, int32_t lineEnd);
  int32_t WriteFormat(int32_t value, const char* format, int32_t lineEnd);
  int32_t WriteDouble(double value, const char* format, int32_t lineEnd);
  const char* Path() const { return path_; }
  char* GetName(char* buffer, bool wholePath) const;
  int32_t GetPathParts(char* folder, char* name, char* extension) const;
  char* GetFolder(char* buffer, bool keepSeparator) const;
  int32_t HasNoFolder() const;
  int32_t SetName(const char* newName, bool dropExtension);
  int32_t Rewind() { return Seek(0, 0); }
  int32_t SeekToEnd() { return Seek(0, 2); }
  int32_t SeekTo(int32_t position) { return Seek(position, 0); }

  FileSpec fileSpec() const { return fileSpec_; }
  bool isOpen() const { return fileRef_ != 0; }

 private:
  void TakeNameFromSpec();
  int32_t Create(int32_t flags);

  const char* path_ = nullptr;
  uint32_t position_ = 0;
  uint32_t lineLength_ = 0;
  FileSpec fileSpec_ = 0;
  FileSpec ownedSpec_ = 0;
  char pathBuffer_[kPathSize]{};
  FileRef fileRef_ = 0;
};

// A temporary file spec without a target; 0 on failure.
FileSpec NewTempFileSpec();

}  // namespace lm::exportkit
