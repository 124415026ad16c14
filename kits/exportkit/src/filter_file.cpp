#include "exportkit/filter_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "exportkit/errors.h"
#include "exportkit/helpers.h"
#include "exportkit/host_access.h"
#include "exportkit/message_text.h"
#include "platform/staged_file.h"
#include "sdk/services/file_system_service.h"

namespace lm::exportkit {
namespace {

FileSystemService& FileFs() { return *Services().fileSystem; }

constexpr int32_t kOpenForReading = 2209;
constexpr int32_t kOpenForWriting = 2178;

void CopyPath(char* buffer, const char* text) {
  std::strncpy(buffer, text, FilterFile::kPathSize - 1);
  buffer[FilterFile::kPathSize - 1] = '\0';
}

}  // namespace

FilterFile::FilterFile(const char* path) {
  if (path == nullptr) return;
  CopyPath(pathBuffer_, path);
  path_ = pathBuffer_;
  FileSpec spec = 0;
  if (FileFs().NewFileSpec(&spec) == 0) {
    if (FileFs().SetFileSpecPath(spec, pathBuffer_) == 0) {
      fileSpec_ = ownedSpec_ = spec;
    } else {
      FileFs().DisposeFileSpec(spec);
    }
  }
}

FilterFile::FilterFile(FileSpec spec, bool owned) : fileSpec_(spec), ownedSpec_(owned ? spec : 0) {
  TakeNameFromSpec();
}

FilterFile::FilterFile(const FileRecord& record) : fileSpec_(record.fileSpec) { TakeNameFromSpec(); }

FilterFile::FilterFile(const FilterFile& other) {
  FileSpec copy = 0;
  if (other.fileSpec_ != 0 && FileFs().CopyFileSpec(other.fileSpec_, &copy) == 0) fileSpec_ = ownedSpec_ = copy;
  if (other.path_ != nullptr && other.path_[0] != '\0') {
    CopyPath(pathBuffer_, other.path_);
    path_ = pathBuffer_;
  }
}

FilterFile::~FilterFile() {
  DiscardPending();
  if (ownedSpec_ != 0) FileFs().DisposeFileSpec(ownedSpec_);
}

void FilterFile::TakeNameFromSpec() {
  if (fileSpec_ != 0 && FileFs().GetFileSpecName(fileSpec_, pathBuffer_, kPathSize) == 0) path_ = pathBuffer_;
}

int32_t FilterFile::OpenForReading() {
  if (fileSpec_ == 0) return 0;
  position_ = 0;
  const int32_t status = FileFs().OpenFile(fileSpec_, kOpenForReading, &fileRef_);
  if (status != 0 || fileRef_ == 0) {
    fileRef_ = 0;
    PushError(kErrorFileCannotOpen, DescribeFileProblem(path_, status).c_str());
    return 0;
  }
  return 1;
}

namespace {

// 1 when `path` names a folder: a name inside it has an existing folder.
bool IsFolderPath(const char* path) {
  FileSpec inside = 0;
  if (path == nullptr || FileFs().NewFileSpecFromPath((std::string(path) + "/x").c_str(), &inside) != 0) return false;
  const bool folder = FileFs().TestFileSpec(inside) != 0;
  FileFs().DisposeFileSpec(inside);
  return folder;
}

}  // namespace

int32_t FilterFile::Open(int32_t ask) {
  if (fileSpec_ == 0) return 0;
  Close();
  DiscardPending();
  if (FileFs().TestFileSpec(fileSpec_) == 0) {
    PushError(kErrorFileCannotOpen, DescribeFileProblem(path_, kFileFolderNotFound).c_str());
    return 0;
  }
  if (IsFolderPath(path_)) {
    PushError(kErrorFileCannotOpen, DescribeFileProblem(path_, kFileDuplicate).c_str());
    return 0;
  }
  if (FileFs().IsExistingFile(fileSpec_, 0, 0) != 0) {
    if (ask == kRefuseExisting) {
      PushError(kErrorFileExists, path_);
      return 0;
    }
    if (ask == kAskBeforeReplacing) {
      MessageText question;
      if (question.AskYesNoId(kMsgReplaceFile, 1, path_ ? path_ : "") == 0) {
        PushError(kErrorCancelled);
        return 0;
      }
    }
  }
  // The target is replaced only by Commit, once the new file is complete.
  FileSpec temporary = 0;
  int32_t status = FileFs().MakeTempFileSpec(fileSpec_, &temporary);
  if (status == 0 && temporary != 0) status = FileFs().CreateFile(temporary, kCreateFileKeepExisting);
  if (status == 0) status = FileFs().OpenFile(temporary, kOpenForWriting, &fileRef_);
  if (status != 0 || temporary == 0) {
    fileRef_ = 0;
    if (temporary != 0) {
      FileFs().DeleteFile(temporary);
      FileFs().DisposeFileSpec(temporary);
    }
    PushError(kErrorFileCannotOpen, DescribeFileProblem(path_, status).c_str());
    return 0;
  }
  pending_ = temporary;
  position_ = lineLength_ = 0;
  return 1;
}

int32_t FilterFile::Close() {
  if (fileRef_ == 0) return 1;
  const int32_t flushed = Flush();
  const int32_t status = FileFs().CloseFile(fileRef_);
  fileRef_ = 0;
  if (status != 0) PushError(kErrorFileCannotWrite, DescribeFileProblem(path_, status).c_str());
  return status == 0 && flushed != 0 ? 1 : 0;
}

int32_t FilterFile::Flush() {
  if (buffered_ == 0) return 1;
  const uint32_t count = buffered_;
  buffered_ = 0;
  return WriteThrough(buffer_.get(), count);
}

int32_t FilterFile::WriteThrough(const void* data, uint32_t count) {
  int32_t n = static_cast<int32_t>(count);
  const int32_t status = FileFs().WriteFile(fileRef_, &n, data);
  if (status != 0 || static_cast<uint32_t>(n) != count) {
    PushError(kErrorFileCannotWrite, DescribeFileProblem(path_, status).c_str());
    return 0;
  }
  return 1;
}

int32_t FilterFile::Buffer(const void* data, uint32_t count) {
  if (count > kBufferSize - buffered_ && Flush() == 0) return 0;
  // A block as large as the buffer gains nothing from a copy.
  if (count >= kBufferSize) return WriteThrough(data, count);
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  std::memcpy(buffer_.get() + buffered_, data, count);
  buffered_ += count;
  return 1;
}

void FilterFile::DiscardPending() {
  if (pending_ != 0) buffered_ = 0;
  if (fileRef_ != 0 && pending_ != 0) {
    FileFs().CloseFile(fileRef_);
    fileRef_ = 0;
  }
  if (pending_ == 0) return;
  FileFs().DeleteFile(pending_);
  FileFs().DisposeFileSpec(pending_);
  pending_ = 0;
}

int32_t FilterFile::Delete() {
  if (pending_ != 0) buffered_ = 0;  // bytes of a file about to go
  Close();
  if (pending_ != 0) {
    DiscardPending();
    return 1;
  }
  if (fileSpec_ == 0) return 1;
  return FileFs().DeleteFile(fileSpec_) == 0 ? 1 : 0;
}

int32_t FilterFile::Commit(FileStage* stage) {
  if (Close() == 0) {
    DiscardPending();
    return 0;
  }
  if (pending_ == 0) return 1;
  const FileSpec temporary = pending_;
  pending_ = 0;
  if (stage != nullptr) {
    stage->Keep(temporary, path_ != nullptr ? path_ : "");
    return 1;
  }
  const int32_t moved = MoveOntoTarget(temporary, path_);
  if (moved == 0) FileFs().DeleteFile(temporary);
  FileFs().DisposeFileSpec(temporary);
  return moved;
}

int32_t FilterFile::Read(void* buffer, uint32_t* count) {
  if (fileRef_ == 0) {
    PushError(kErrorFileNotOpen);
    return 0;
  }
  if (Flush() == 0) return 0;
  const uint32_t wanted = *count;
  int32_t got = static_cast<int32_t>(wanted);
  const int32_t status = FileFs().ReadFile(fileRef_, &got, buffer);
  if (status == 10038 || status == kFileEndOfFile) {
    PushError(kErrorFileEnd);
  } else if (status != 0) {
    PushError(kErrorFileCannotRead, DescribeFileProblem(path_, status).c_str());
    return 0;
  } else if (static_cast<uint32_t>(got) < wanted) {
    PushError(kErrorFileEnd);
  }
  if (got < 0) got = 0;
  position_ += static_cast<uint32_t>(got);
  *count = static_cast<uint32_t>(got);
  return 1;
}

int32_t FilterFile::Write(const void* data, const uint32_t* count, int32_t lineEnd) {
  if (fileRef_ == 0) {
    PushError(kErrorFileNotOpen);
    return 0;
  }
  if (data != nullptr && count != nullptr) {
    if (Buffer(data, *count) == 0) return 0;
    position_ += *count;
    lineLength_ += *count;
  }
  if (lineEnd != 0) {
    const uint32_t length = LineEndLength();
    if (Buffer(LineEnd(), length) == 0) return 0;
    position_ += length;
    lineLength_ = 0;
  }
  return 1;
}

int32_t FilterFile::Seek(int32_t offset, int32_t mode) {
  if (fileRef_ == 0) {
    PushError(kErrorFileNotOpen);
    return 0;
  }
  if (Flush() == 0) return 0;
  const int32_t hostMode = mode == 0 ? kFileFromStart : mode == 1 ? kFileFromCurrent : kFileFromEnd;
  int32_t newPosition = -1;
  if (mode < 0 || mode > 2 || FileFs().SetFilePosition(fileRef_, hostMode, offset, &newPosition) != 0 ||
      newPosition == -1) {
    PushError(kErrorFileBadPosition);
    return 0;
  }
  position_ = static_cast<uint32_t>(newPosition);
  return 1;
}

int32_t FilterFile::WriteText(const char* text, int32_t lineEnd) {
  if (text != nullptr && *text != '\0') {
    const auto n = static_cast<uint32_t>(std::strlen(text));
    return Write(text, &n, lineEnd);
  }
  return lineEnd != 0 ? Write(nullptr, nullptr, lineEnd) : 1;
}

int32_t FilterFile::WriteFormat(int32_t value, const char* format, int32_t lineEnd) {
  char buffer[80];
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  if (n <= 0) {
    PushError(kErrorUnexpectedState, "sprintf");
    return 0;
  }
  return WriteText(buffer, lineEnd);
}

int32_t FilterFile::WriteDouble(double value, const char* format, int32_t lineEnd) {
  char buffer[80];
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  if (n <= 0) {
    PushError(kErrorUnexpectedState, "sprintf");
    return 0;
  }
  size_t length = std::strlen(buffer);
  if (length > 0 && buffer[length - 1] == '0' && std::strchr(buffer, '.') != nullptr) {
    while (length > 0 && buffer[length - 1] == '0') buffer[--length] = '\0';
    if (length > 0 && buffer[length - 1] == '.') buffer[--length] = '\0';
  }
  return WriteText(buffer, lineEnd);
}

char* FilterFile::GetName(char* buffer, bool wholePath) const {
  if (path_ == nullptr) return nullptr;
  if (wholePath) {
    std::strcpy(buffer, path_);
    return buffer;
  }
  char name[kPathSize], extension[kPathSize];
  SplitPathChecked(path_, nullptr, name, extension);
  std::strcpy(buffer, name);
  std::strncat(buffer, extension, kPathSize - std::strlen(buffer) - 1);
  return buffer;
}

int32_t FilterFile::GetPathParts(char* folder, char* name, char* extension) const {
  return SplitPathChecked(path_, folder, name, extension);
}

char* FilterFile::GetFolder(char* buffer, bool keepSeparator) const {
  buffer[0] = '\0';
  SplitPathChecked(path_, buffer, nullptr, nullptr);
  const size_t n = std::strlen(buffer);
  if (!keepSeparator && n >= 2) buffer[n - 1] = '\0';
  return buffer;
}

int32_t FilterFile::HasNoFolder() const { return FileFs().TestFileSpec(fileSpec_) == 0 ? 1 : 0; }

int32_t FilterFile::SetName(const char* newName, bool dropExtension) {
  char folder[kPathSize] = "", extension[kPathSize] = "";
  SplitPathChecked(path_, folder, nullptr, extension);
  // The folder stays even when it does not exist: the file is then refused
  // by Open, never written somewhere else.
  std::string path = folder;
  path += newName;
  if (!dropExtension) path += extension;
  CopyPath(pathBuffer_, path.c_str());
  path_ = pathBuffer_;
  return fileSpec_ != 0 && FileFs().SetFileSpecPath(fileSpec_, pathBuffer_) == 0 ? 1 : 0;
}

void FileStage::Keep(FileSpec temporary, std::string target) { entries_.push_back({temporary, std::move(target)}); }

int32_t FileStage::MoveIntoPlace() {
  int32_t result = 1;
  for (Entry& entry : entries_) {
    if (MoveOntoTarget(entry.temporary, entry.target.c_str()) == 0) {
      FileFs().DeleteFile(entry.temporary);
      result = 0;
    }
    FileFs().DisposeFileSpec(entry.temporary);
  }
  entries_.clear();
  return result;
}

void FileStage::Discard() {
  for (Entry& entry : entries_) {
    FileFs().DeleteFile(entry.temporary);
    FileFs().DisposeFileSpec(entry.temporary);
  }
  entries_.clear();
}

namespace {

// A file spec of a path, disposed with the object.
class ScopedSpec {
 public:
  explicit ScopedSpec(const char* path) {
    if (path == nullptr || FileFs().NewFileSpecFromPath(path, &spec_) != 0) spec_ = 0;
  }
  ~ScopedSpec() {
    if (spec_ != 0) FileFs().DisposeFileSpec(spec_);
  }
  ScopedSpec(const ScopedSpec&) = delete;
  ScopedSpec& operator=(const ScopedSpec&) = delete;
  FileSpec get() const { return spec_; }
  FileSpec* out() { return &spec_; }

 private:
  FileSpec spec_ = 0;
};

}  // namespace

int32_t MoveOntoTarget(FileSpec temporary, const char* target) {
  ScopedSpec old(target);
  if (old.get() == 0 || temporary == 0) {
    PushError(kErrorFileCannotWrite, target);
    return 0;
  }
  uint32_t creator = 0, type = 0;
  const bool typed = FileFs().GetFileCreatorAndType(old.get(), &creator, &type) == 0;
  ScopedSpec aside(nullptr);
  if (FileFs().IsExistingFile(old.get(), 0, 0) != 0) {
    // The old file keeps its place until the new one can take it.
    char path[1024] = "";
    int32_t status = FileFs().MakeTempFileSpec(old.get(), aside.out());
    if (status == 0) status = FileFs().GetFileSpecPath(aside.get(), path, sizeof path);
    if (status == 0) status = FileFs().RenameFile(old.get(), path);
    if (status != 0) {
      PushError(kErrorFileCannotWrite, DescribeFileProblem(target, status).c_str());
      return 0;
    }
  }
  const int32_t status = FileFs().RenameFile(temporary, target);
  if (status != 0) {
    if (aside.get() != 0) FileFs().RenameFile(old.get(), target);
    PushError(kErrorFileCannotWrite, DescribeFileProblem(target, status).c_str());
    return 0;
  }
  if (aside.get() != 0) FileFs().DeleteFile(old.get());
  uint32_t newCreator = 0, newType = 0;
  if (typed && FileFs().GetFileCreatorAndType(temporary, &newCreator, &newType) != 0)
    FileFs().SetFileCreatorAndType(temporary, creator, type);
  return 1;
}

std::string DescribeFileProblem(const char* path, int32_t status) {
  std::string text = path != nullptr ? path : "";
  const char* reason = status == kFileBusy ? "the file is in use" : platform::FileStatusText(status);
  if (reason != nullptr) text += std::string(": ") + reason;
  return text;
}

FileSpec NewTempFileSpec() {
  FileSpec spec = 0;
  return FileFs().MakeTempFileSpec(0, &spec) == 0 ? spec : 0;
}

}  // namespace lm::exportkit
