// The kinds of pipe: over memory, a memory block, a host vector and a file.
#include "host/pipes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/host.h"
#include "platform/staged_file.h"
#include "platform/taken_folder.h"

namespace lm {

int16_t OutputPipe::Write(const void* data, uint32_t count) {
  if (finished_) return int16_t(kFileParamError);
  if (firstError_ != 0) return firstError_;
  if (count == 0) return 0;
  int16_t status = 0;
  if (data != nullptr) {
    status = Put(data, count);
  } else {
    static constexpr uint8_t kZeros[4096] = {};
    for (uint32_t left = count; left > 0 && status == 0;) {
      const uint32_t n = std::min<uint32_t>(left, sizeof kZeros);
      status = Put(kZeros, n);
      left -= n;
    }
  }
  if (status != 0) firstError_ = status;
  return status;
}

int16_t OutputPipe::Finish(int16_t status) {
  if (finished_) return status != 0 ? status : int16_t(kFileParamError);
  finished_ = true;
  const bool success = status == 0 && firstError_ == 0;
  const int16_t committed = Commit(success);
  if (status != 0) return status;
  if (firstError_ != 0) return firstError_;
  return committed;
}

}  // namespace lm

namespace lm::host {

int16_t FileStatusFromErrno(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return int16_t(kFileDiskFull);
    case ENOENT: return int16_t(kFileNotFound);
    case ENOTDIR: return int16_t(kFileFolderNotFound);
    case EACCES:
    case EPERM:
    case EROFS: return int16_t(kFilePermission);
    case EEXIST: return int16_t(kFileDuplicate);
    case ENAMETOOLONG: return int16_t(kFileBadName);
    case EISDIR: return int16_t(kFileDuplicate);
    case ENXIO:
    case platform::kNotRegularFileError: return int16_t(platform::kFileNotAFile);
    case ELOOP: return int16_t(platform::kFileLinkInTheWay);
    case platform::kForeignFolderError: return int16_t(platform::kFileForeignFolder);
    default: return int16_t(kFileIoError);
  }
}

namespace {

class MemoryInputPipe final : public InputPipe {
 public:
  MemoryInputPipe(const void* data, uint32_t size) : data_(static_cast<const uint8_t*>(data)), size_(size) {}
  int16_t Read(void* destination, uint32_t count) override {
    if (count > size_ - position_) {
      position_ = size_;
      return int16_t(kFileEndOfFile);
    }
    if (destination != nullptr && count > 0) std::memcpy(destination, data_ + position_, count);
    position_ += count;
    return 0;
  }
  uint32_t Position() const override { return position_; }
  uint64_t Remaining() const override { return size_ - position_; }

 private:
  const uint8_t* data_;
  uint32_t size_;
  uint32_t position_ = 0;
};

// Reads through a buffer; the file's length is taken at opening, so a read
// that would pass it is refused before anything is copied.
class FileInputPipe final : public InputPipe {
 public:
  FileInputPipe(int fd, uint64_t size) : fd_(fd), size_(size) {}
  ~FileInputPipe() override { ::close(fd_); }
  int16_t Read(void* destination, uint32_t count) override {
    if (count > size_ - position_) {
      position_ = size_;
      bufferLength_ = bufferStart_ = 0;
      ::lseek(fd_, off_t(size_), SEEK_SET);
      return int16_t(kFileEndOfFile);
    }
    auto* out = static_cast<uint8_t*>(destination);
    uint32_t left = count;
    while (left > 0) {
      if (bufferStart_ == bufferLength_) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got <= 0) return got == 0 ? int16_t(kFileEndOfFile) : int16_t(kFileIoError);
        bufferStart_ = 0;
        bufferLength_ = size_t(got);
      }
      const size_t n = std::min<size_t>(left, bufferLength_ - bufferStart_);
      if (out != nullptr) {
        std::memcpy(out, buffer_.data() + bufferStart_, n);
        out += n;
      }
      bufferStart_ += n;
      left -= uint32_t(n);
      position_ += n;
    }
    return 0;
  }
  uint32_t Position() const override { return uint32_t(position_); }
  uint64_t Remaining() const override { return size_ - position_; }

 private:
  int fd_;
  uint64_t size_;
  uint64_t position_ = 0;
  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(64 * 1024);
  size_t bufferStart_ = 0;
  size_t bufferLength_ = 0;
};

class BufferOutputPipe final : public OutputPipe {
 public:
  BufferOutputPipe(void* data, uint32_t capacity) : data_(static_cast<uint8_t*>(data)), capacity_(capacity) {}
  uint32_t Position() const override { return position_; }

 protected:
  int16_t Put(const void* data, uint32_t count) override {
    if (count > capacity_ - position_) return int16_t(kFileDiskFull);
    std::memcpy(data_ + position_, data, count);
    position_ += count;
    return 0;
  }
  int16_t Commit(bool) override { return 0; }

 private:
  uint8_t* data_;
  uint32_t capacity_;
  uint32_t position_ = 0;
};

class BlockOutputPipe final : public OutputPipe {
 public:
  explicit BlockOutputPipe(MemBlock* block) : block_(block) {}
  uint32_t Position() const override { return CurrentHost().procs().GetBlockSize(*block_); }

 protected:
  int16_t Put(const void* data, uint32_t count) override {
    HostProcs& procs = CurrentHost().procs();
    const uint32_t at = procs.GetBlockSize(*block_);
    if (count > UINT32_MAX - at) return int16_t(kResultOutOfMemory);
    const int16_t status = procs.ResizeMemBlock(block_, at + count);
    if (status != 0) return status;
    std::memcpy(static_cast<uint8_t*>(*block_) + at, data, count);
    return 0;
  }
  int16_t Commit(bool) override { return 0; }

 private:
  MemBlock* block_;
};

class VectorOutputPipe final : public OutputPipe {
 public:
  explicit VectorOutputPipe(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  uint32_t Position() const override { return uint32_t(bytes_.size()); }

 protected:
  int16_t Put(const void* data, uint32_t count) override {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + count);
    return 0;
  }
  int16_t Commit(bool) override { return 0; }

 private:
  std::vector<uint8_t>& bytes_;
};

// Writes into a staged file beside the target; success renames it over the
// target, anything else removes it, so a failed or abandoned output never
// leaves a half-written file.
class FileOutputPipe final : public OutputPipe {
 public:
  explicit FileOutputPipe(std::unique_ptr<platform::StagedFile> file) : file_(std::move(file)) {}
  uint32_t Position() const override { return uint32_t(position_); }

 protected:
  int16_t Put(const void* data, uint32_t count) override {
    const auto* p = static_cast<const uint8_t*>(data);
    buffer_.insert(buffer_.end(), p, p + count);
    position_ += count;
    return buffer_.size() >= kFlushSize ? Flush() : int16_t(0);
  }
  int16_t Commit(bool success) override {
    if (!success) {
      file_->Discard();
      return 0;
    }
    const int16_t status = Flush();
    if (status != 0) {
      file_->Discard();
      return status;
    }
    return file_->Commit() ? int16_t(0) : FileStatusFromErrno(file_->error());
  }

 private:
  static constexpr size_t kFlushSize = 64 * 1024;
  int16_t Flush() {
    const bool written = file_->Write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return written ? int16_t(0) : FileStatusFromErrno(file_->error());
  }

  std::unique_ptr<platform::StagedFile> file_;
  uint64_t position_ = 0;
  std::vector<uint8_t> buffer_;
};

bool IsRegularFileAt(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::unique_ptr<InputPipe> MakeMemoryInputPipe(const void* data, uint32_t size) {
  return std::make_unique<MemoryInputPipe>(data, size);
}

std::unique_ptr<InputPipe> MakeFileInputPipe(const std::string& path, int16_t* status) {
  // Opened without blocking, so that a FIFO is refused at once instead of
  // waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    *status = fd < 0                  ? FileStatusFromErrno(errno)
              : S_ISDIR(info.st_mode) ? int16_t(kFileNotFound)
                                      : int16_t(platform::kFileNotAFile);
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *status = 0;
  return std::make_unique<FileInputPipe>(fd, uint64_t(info.st_size));
}

std::unique_ptr<OutputPipe> MakeFileOutputPipe(const std::string& path, bool keepContents, int16_t* status) {
  auto file = std::make_unique<platform::StagedFile>();
  if (!file->Create(path)) {
    *status = file->error() == ENOENT ? int16_t(kFileFolderNotFound) : FileStatusFromErrno(file->error());
    return nullptr;
  }
  const bool exists = keepContents && IsRegularFileAt(path);
  auto pipe = std::make_unique<FileOutputPipe>(std::move(file));
  if (exists) {
    int16_t copied = 0;
    std::unique_ptr<InputPipe> source = MakeFileInputPipe(path, &copied);
    std::vector<uint8_t> chunk(64 * 1024);
    for (uint64_t left = source ? source->Remaining() : 0; copied == 0 && left > 0;) {
      const uint32_t n = uint32_t(std::min<uint64_t>(left, chunk.size()));
      copied = source->Read(chunk.data(), n);
      if (copied == 0) copied = pipe->Write(chunk.data(), n);
      left -= n;
    }
    if (copied != 0) {
      *status = copied;
      return nullptr;  // the pipe's destructor removes the temporary file
    }
  }
  *status = 0;
  return pipe;
}

std::unique_ptr<OutputPipe> MakeBufferOutputPipe(void* data, uint32_t capacity) {
  return std::make_unique<BufferOutputPipe>(data, capacity);
}

std::unique_ptr<OutputPipe> MakeBlockOutputPipe(MemBlock* block, int16_t* status) {
  *status = 0;
  if (*block == nullptr) *status = CurrentHost().procs().NewMemBlock(block, 0);
  if (*status != 0) return nullptr;
  return std::make_unique<BlockOutputPipe>(block);
}

std::unique_ptr<OutputPipe> MakeVectorOutputPipe(std::vector<uint8_t>& bytes) {
  return std::make_unique<VectorOutputPipe>(bytes);
}

}  // namespace lm::host
