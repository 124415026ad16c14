// The output (and input) file of an export: one host file spec and
// one open host file, with byte and line counters. Every failure is recorded
// on the error stack with the path and, where the host says, the reason.
//
// Every writer's bytes go through FilterFile::Write, which gathers them in
// a buffer and hands the host whole blocks: writers emit many short pieces
// (a number, a separator, a tag) and one host write each would dominate
// their run. The buffer is flushed before any seek or read and by Close;
// a write failure found then fails the Close and so the Commit. A file opened for
// writing is written under a temporary name beside its target and moved onto
// the target only by Commit, so an interrupted or failed export never leaves
// a half-written file and an existing file stays as it was until its
// replacement is complete. The files of a run that writes several are kept
// in a FileStage and moved into place together when the run succeeded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdk/procs/files_types.h"
#include "sdk/records.h"

namespace lm::exportkit {

class FileStage;

// What FilterFile::Open does with a target that exists.
enum OpenMode : int32_t {
  kRefuseExisting = 0,      // fails with kErrorFileExists
  kAskBeforeReplacing = 1,  // asks the user; No fails with kErrorCancelled
  kReplaceExisting = 2,     // replaced on Commit without a question
};

class FilterFile {
 public:
  static constexpr size_t kPathSize = 260;

  explicit FilterFile(const char* path);
  FilterFile(FileSpec spec, bool owned);
  explicit FilterFile(const FileRecord& record);
  FilterFile(const FilterFile& other);
  FilterFile& operator=(const FilterFile&) = delete;
  // Closes an open file; a written file that was not committed is removed,
  // its target left as it was.
  virtual ~FilterFile();

  virtual int32_t OpenForReading();
  // Opens for writing (`ask` one of OpenMode). The folder of the target must
  // exist; the target must not be a folder.
  virtual int32_t Open(int32_t ask);
  // Closes the file; what was written stays pending until Commit or Delete.
  virtual int32_t Close();
  // Hands the buffered bytes to the host; 1 ok (a failure is recorded).
  int32_t Flush();
  // Closes and removes the pending written file, or, when none is pending,
  // the target itself.
  virtual int32_t Delete();
  // Closes the file and moves what was written onto the target; with a
  // stage, the stage moves it later with the run's other files. 1 ok.
  int32_t Commit(FileStage* stage = nullptr);
  bool HasPending() const { return pending_ != 0; }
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
  // The new name (without folder) in the same folder as the current path.
  int32_t SetName(const char* newName, bool dropExtension);
  int32_t Rewind() { return Seek(0, 0); }
  int32_t SeekToEnd() { return Seek(0, 2); }
  int32_t SeekTo(int32_t position) { return Seek(position, 0); }

  FileSpec fileSpec() const { return fileSpec_; }
  bool isOpen() const { return fileRef_ != 0; }

 private:
  void TakeNameFromSpec();
  void DiscardPending();
  int32_t WriteThrough(const void* data, uint32_t count);
  int32_t Buffer(const void* data, uint32_t count);

  static constexpr uint32_t kBufferSize = 64 * 1024;

  const char* path_ = nullptr;
  uint32_t position_ = 0;
  uint32_t lineLength_ = 0;
  FileSpec fileSpec_ = 0;
  FileSpec ownedSpec_ = 0;
  char pathBuffer_[kPathSize]{};
  FileRef fileRef_ = 0;
  FileSpec pending_ = 0;            // the temporary file being written, owned
  std::unique_ptr<char[]> buffer_;  // allocated by the first buffered write
  uint32_t buffered_ = 0;
};

// The written files of one run that wait for it to succeed.
class FileStage {
 public:
  FileStage() = default;
  // Removes every file that was not moved into place.
  ~FileStage() { Discard(); }
  FileStage(const FileStage&) = delete;
  FileStage& operator=(const FileStage&) = delete;

  // Takes the temporary file spec that is to become `target`.
  void Keep(FileSpec temporary, std::string target);
  // Moves every kept file onto its target, in the order kept; 1 when all
  // moved (the failures recorded).
  int32_t MoveIntoPlace();
  void Discard();
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    FileSpec temporary;
    std::string target;
  };
  std::vector<Entry> entries_;
};

// Moves the file of `temporary` onto `target`. An existing target is moved
// aside first and removed only once the new file is in place; its creator
// and type stay with the name. 1 ok; a failure is recorded with the path.
int32_t MoveOntoTarget(FileSpec temporary, const char* target);

// "PATH: reason" for a host file status, for error details.
std::string DescribeFileProblem(const char* path, int32_t status);

// A temporary file spec without a target; 0 on failure.
FileSpec NewTempFileSpec();

}  // namespace lm::exportkit
