// Files through the host's file-system service, and the pipes over them. The
// file output pipe can write a new file beside an existing one and put it in
// the target's place only when the writing has finished.
#pragma once

#include <cstdint>

#include "sdk/procs/files_types.h"
#include "storage/pipe.h"

namespace lm::legacydoc {

class LM_EXPORT CFile : public CObject {
 public:
  virtual int16_t Read(void* destination, uint32_t count) = 0;
  virtual int16_t Write(const void* source, uint32_t count) = 0;
  virtual int16_t Close() = 0;
};

class LM_EXPORT CDiskFile : public CFile {
 public:
  ~CDiskFile() override;
  // Opens for writing, creating the file when it does not exist.
  int16_t IDiskFile(FileSpec file);
  int16_t IDiskFileRead(FileSpec file);
  int16_t IGetEOF(uint32_t* length);
  // Exactly `count` bytes (a short read answers -39 and moves nothing); a
  // null destination skips forward.
  int16_t Read(void* destination, uint32_t count) override;
  // Asks the host for room while the disk is full.
  int16_t Write(const void* source, uint32_t count) override;
  int16_t Close() override;
  FileRef Reference() const { return file_; }

 private:
  FileRef file_ = 0;
};

class LM_EXPORT CFileInputPipe : public CInputPipe {
 public:
  ~CFileInputPipe() override;
  int16_t IFileInputPipe(FileSpec file);
  int16_t IFileInputPipeExt(FileSpec file, uint32_t* length);

 protected:
  int16_t ReadData(void* destination, uint32_t count) override;

 private:
  CDiskFile* file_ = nullptr;
};

class LM_EXPORT CFileOutputPipe : public COutputPipe {
 public:
  // How the pipe writes: straight into the target, or into a temporary file
  // beside an existing target (modes 2 and 3 behave alike).
  enum Mode : int32_t { kDirect = 1, kReplaceKeep = 2, kReplace = 3 };

  ~CFileOutputPipe() override;
  int16_t IFileOutputPipe(FileSpec file, int32_t flag);
  int16_t Close() override;
  // Puts what was written in the target's place; the target stays as it was
  // when that fails.
  int16_t Finish();
  // Deletes what was written; an existing target stays untouched.
  void Cancel();
  int32_t GetMode() const { return mode_; }

 protected:
  int16_t WriteData(const void* source, uint32_t count) override;

 private:
  void ForgetTemporary();

  CDiskFile* file_ = nullptr;
  int32_t mode_ = 0;
  FileSpec target_ = 0;
  FileSpec written_ = 0;
  bool ended_ = false;
};

}  // namespace lm::legacydoc
