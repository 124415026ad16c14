// CDiskFile and the file pipes over the host's file-system service.
#include "storage/disk_file.h"

#include <cstring>

#include "sdk/host_services.h"
#include "sdk/services/file_system_service.h"
#include "shell/module_globals.h"

namespace lm::legacydoc {
namespace {

FileSystemService& Files() { return *Services().fileSystem; }

constexpr int32_t kOpenForReading = 385;  // read, shared

}  // namespace

CDiskFile::~CDiskFile() { CDiskFile::Close(); }

int16_t CDiskFile::IDiskFile(FileSpec file) {
  int32_t status = Files().OpenFile(file, kOpenWrite, &file_);
  if (status != 0) {
    status = Files().CreateFile(file, kCreateFileReplace);
    if (status == 0) status = Files().OpenFile(file, kOpenWrite, &file_);
  }
  return int16_t(status);
}

int16_t CDiskFile::IDiskFileRead(FileSpec file) { return int16_t(Files().OpenFile(file, kOpenForReading, &file_)); }

int16_t CDiskFile::IGetEOF(uint32_t* length) {
  int32_t bytes = 0;
  const int32_t status = Files().GetFileLength(file_, &bytes);
  if (status == 0 && length != nullptr) *length = uint32_t(bytes);
  return int16_t(status);
}

int16_t CDiskFile::Read(void* destination, uint32_t count) {
  if (file_ == 0) return kStatusRefused;
  int32_t position = 0;
  int32_t length = 0;
  if (const int32_t status = Files().GetFilePosition(file_, &position); status != 0) return int16_t(status);
  if (const int32_t status = Files().GetFileLength(file_, &length); status != 0) return int16_t(status);
  if (position > length || count > uint32_t(length - position)) return kStatusEndOfData;
  if (destination == nullptr) return int16_t(Files().SetFilePosition(file_, kFileFromCurrent, int32_t(count), nullptr));
  int32_t read = int32_t(count);
  const int32_t status = Files().ReadFile(file_, &read, destination);
  if (status != 0) Files().SetFilePosition(file_, kFileFromStart, position, nullptr);
  return int16_t(status);
}

int16_t CDiskFile::Write(const void* source, uint32_t count) {
  if (file_ == 0) return kStatusRefused;
  for (;;) {
    int32_t written = int32_t(count);
    const int32_t status = Files().WriteFile(file_, &written, source);
    if (status != kStatusDiskFull || Host().AskForDiskSpace(count, file_) == 0) return int16_t(status);
  }
}

int16_t CDiskFile::Close() {
  if (file_ == 0) return kStatusOk;
  const int32_t status = Files().CloseFile(file_);
  file_ = 0;
  return int16_t(status);
}

CFileInputPipe::~CFileInputPipe() { delete file_; }

int16_t CFileInputPipe::IFileInputPipe(FileSpec file) { return IFileInputPipeExt(file, nullptr); }

int16_t CFileInputPipe::IFileInputPipeExt(FileSpec file, uint32_t* length) {
  if (length != nullptr) *length = 0;
  delete file_;
  file_ = new CDiskFile;
  if (file_ == nullptr) return kStatusOutOfMemory;
  int32_t exists = 0;
  if (Files().FileExists(file, &exists) != 1) return int16_t(exists != 0 ? exists : kFileNotFound);
  int16_t status = file_->IDiskFileRead(file);
  if (status == kStatusOk) status = file_->IGetEOF(length);
  if (status != kStatusOk) {
    delete file_;
    file_ = nullptr;
    return status;
  }
  return IInputPipe();
}

int16_t CFileInputPipe::ReadData(void* destination, uint32_t count) {
  return file_ != nullptr ? file_->Read(destination, count) : kStatusRefused;
}

CFileOutputPipe::~CFileOutputPipe() {
  delete file_;
  // An output neither finished nor cancelled leaves no temporary file behind.
  if (!ended_ && written_ != 0) Files().DeleteFile(written_);
  ForgetTemporary();
}

void CFileOutputPipe::ForgetTemporary() {
  if (written_ != 0 && written_ != target_) Files().DisposeFileSpec(written_);
  written_ = 0;
}

int16_t CFileOutputPipe::IFileOutputPipe(FileSpec file, int32_t flag) {
  file_ = new CDiskFile;
  if (file_ == nullptr) return kStatusOutOfMemory;
  target_ = file;
  int32_t existsStatus = 0;
  const bool exists = Files().FileExists(file, &existsStatus) == 1;
  if (exists && Files().TestFileSpec(file) == 1) {
    mode_ = flag == 0 ? kReplace : kReplaceKeep;
    if (const int32_t status = Files().MakeTempFileSpec(file, &written_); status != 0) return int16_t(status);
    // The target must be writable before anything is written beside it.
    // Another writer may have it moved aside for the moment; the new file
    // then takes the name as a new file does.
    FileRef probe = 0;
    const int32_t status = Files().OpenFile(file, kOpenWrite, &probe);
    if (status == kFileNotFound)
      mode_ = kDirect;
    else if (status != 0)
      return int16_t(status);
    else
      Files().CloseFile(probe);
  } else {
    // A new file too is written beside its name and takes it when complete,
    // so that an interrupted write leaves nothing under the real name.
    mode_ = kDirect;
    if (const int32_t status = Files().MakeTempFileSpec(file, &written_); status != 0) return int16_t(status);
  }
  if (const int16_t status = file_->IDiskFile(written_); status != kStatusOk) return status;
  return IOutputPipe();
}

int16_t CFileOutputPipe::WriteData(const void* source, uint32_t count) {
  if (file_ == nullptr) return kStatusRefused;
  if (source != nullptr) return file_->Write(source, count);
  const uint8_t zeros[256] = {};
  for (uint32_t done = 0; done < count;) {
    const uint32_t piece = count - done < sizeof zeros ? count - done : uint32_t(sizeof zeros);
    if (const int16_t status = file_->Write(zeros, piece); status != kStatusOk) return status;
    done += piece;
  }
  return kStatusOk;
}

int16_t CFileOutputPipe::Close() {
  const int16_t status = file_ != nullptr ? file_->Close() : kStatusOk;
  COutputPipe::Close();
  return status;
}

// The target moves aside under a temporary name, the new file takes its
// name, and only then is the old one deleted; a failed step moves the target
// back, so the original is never lost.
int16_t CFileOutputPipe::Finish() {
  if (ended_) return kStatusOk;
  ended_ = true;
  char path[256] = {};
  if (const int32_t status = Files().GetFileSpecPath(target_, path, sizeof path); status != 0) return int16_t(status);
  if (mode_ == kDirect) {
    const int32_t status = Files().RenameFile(written_, path);
    if (status != 0) Files().DeleteFile(written_);
    ForgetTemporary();
    return int16_t(status);
  }
  FileSpec aside = 0;
  if (const int32_t status = Files().MakeTempFileSpec(target_, &aside); status != 0) return int16_t(status);
  char asidePath[256] = {};
  FileSpec moving = 0;
  int32_t status = Files().GetFileSpecPath(aside, asidePath, sizeof asidePath);
  if (status == 0) status = Files().CopyFileSpec(target_, &moving);
  if (status == 0) status = Files().RenameFile(moving, asidePath);
  if (status == kFileNotFound) {
    // Another writer moved the old file away meanwhile: the new one takes
    // the name as a new file does.
    status = Files().RenameFile(written_, path);
    if (status != 0) Files().DeleteFile(written_);
  } else if (status == 0) {
    status = Files().RenameFile(written_, path);
    if (status == 0) {
      Files().DeleteFile(moving);
    } else {
      Files().RenameFile(moving, path);
      Files().DeleteFile(written_);
    }
  } else {
    Files().DeleteFile(written_);
  }
  if (moving != 0) Files().DisposeFileSpec(moving);
  Files().DisposeFileSpec(aside);
  ForgetTemporary();
  return int16_t(status);
}

void CFileOutputPipe::Cancel() {
  if (ended_) return;
  ended_ = true;
  if (written_ != 0) Files().DeleteFile(written_);
  ForgetTemporary();
}

}  // namespace lm::legacydoc
