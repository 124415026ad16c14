#include "exportkit/filter_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "exportkit/errors.h"
#include "exportkit/helpers.h"
#include "exportkit/host_access.h"
#include "exportkit/message_text.h"
#include "sdk/services/file_system_service.h"

namespace lm::exportkit {
namespace {

FileSystemService& Fs() { return *Services().fileSystem; }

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
  if (Fs().NewFileSpec(&spec) == 0) {
    if (Fs().SetFileSpecPath(spec, pathBuffer_) == 0) {
      fileSpec_ = ownedSpec_ = spec;
    } else {
      Fs().DisposeFileSpec(spec);
    }
  }
}

FilterFile::FilterFile(FileSpec spec, bool owned) : fileSpec_(spec), ownedSpec_(owned ? spec : 0) {
  TakeNameFromSpec();
}

FilterFile::FilterFile(const FileRecord& record) : fileSpec_(record.fileSpec) { TakeNameFromSpec(); }

FilterFile::FilterFile(const FilterFile& other) {
  FileSpec copy = 0;
  if (other.fileSpec_ != 0 && Fs().CopyFileSpec(other.fileSpec_, &copy) == 0) fileSpec_ = ownedSpec_ = copy;
  if (other.path_ != nullptr && other.path_[0] != '\0') {
    CopyPath(pathBuffer_, other.path_);
    path_ = pathBuffer_;
  }
}

FilterFile::~FilterFile() {
  if (ownedSpec_ != 0) Fs().DisposeFileSpec(ownedSpec_);
}

void FilterFile::TakeNameFromSpec() {
  if (fileSpec_ != 0 && Fs().GetFileSpecName(fileSpec_, pathBuffer_, kPathSize) == 0) path_ = pathBuffer_;
}

int32_t FilterFile::OpenForReading() {
  if (fileSpec_ == 0) return 0;
  position_ = 0;
  const int32_t status = Fs().OpenFile(fileSpec_, kOpenForReading, &fileRef_);
  if (status != 0 || fileRef_ == 0) {
    fileRef_ = 0;
    PushError(kErrorFileCannotOpen, path_);
    return 0;
  }
  return 1;
}

int32_t FilterFile::Create(int32_t flags) { return Fs().CreateFile(fileSpec_, flags); }

int32_t FilterFile::Open(int32_t ask) {
  if (fileSpec_ == 0) return 0;
  // The first creation never replaces: an existing file is either refused
  // or replaced only after the user said so.
  int32_t status = Create(kCreateFileKeepExisting);
  if (status == kFileExistsStatus) {
    if (ask == 0) {
      PushError(kErrorFileExists, path_);
      return 0;
    }
    MessageText question;
    if (question.AskYesNoId(kMsgReplaceFile, 1, path_ ? path_ : "") == 0) {
      PushError(kErrorCancelled);
      return 0;
    }
    Delete();
    status = Create(kCreateFileReplace);
    if (status != 0) {
      PushError(kErrorFileCannotOpen, path_);
      return 0;
    }
  } else if (status != 0) {
    PushError(kErrorFileCannotOpen, path_);
    return 0;
  }
  position_ = lineLength_ = 0;
  status = Fs().OpenFile(fileSpec_, kOpenForWriting, &fileRef_);
  if (status != 0) {
    fileRef_ = 0;
    PushError(kErrorFileCannotOpen, path_);
  }
  return status == 0 ? 1 : 0;
}

int32_t FilterFile::Close() {
  if (fileRef_ == 0) return 1;
  const int32_t status = Fs().CloseFile(fileRef_);
  fileRef_ = 0;
  return status == 0 ? 1 : 0;
}

int32_t FilterFile::Delete() {
  Close();
  if (fileSpec_ == 0) return 1;
  return Fs().DeleteFile(fileSpec_) == 0 ? 1 : 0;
}

int32_t FilterFile::Read(void* buffer, uint32_t* count) {
  if (fileRef_ == 0) {
    PushError(kErrorFileNotOpen);
    return 0;
  }
  const uint32_t wanted = *count;
  int32_t got = static_cast<int32_t>(wanted);
  const int32_t status = Fs().ReadFile(fileRef_, &got, buffer);
  if (status == 10038 || status == kFileEndOfFile) {
    PushError(kErrorFileEnd);
  } else if (status != 0) {
    PushError(kErrorFileCannotRead, path_);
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
    int32_t n = static_cast<int32_t>(*count);
    if (Fs().WriteFile(fileRef_, &n, data) != 0 || static_cast<uint32_t>(n) != *count) {
      PushError(kErrorFileCannotWrite, path_);
      return 0;
    }
    position_ += *count;
    lineLength_ += *count;
  }
  if (lineEnd != 0) {
    const uint32_t length = LineEndLength();
    int32_t n = static_cast<int32_t>(length);
    if (Fs().WriteFile(fileRef_, &n, LineEnd()) != 0 || static_cast<uint32_t>(n) != length) {
      PushError(kErrorFileCannotWrite, path_);
      return 0;
    }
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
  const int32_t hostMode = mode == 0 ? kFileFromStart : mode == 1 ? kFileFromCurrent : kFileFromEnd;
  int32_t newPosition = -1;
  if (mode < 0 || mode > 2 || Fs().SetFilePosition(fileRef_, hostMode, offset, &newPosition) != 0 ||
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

int32_t FilterFile::HasNoFolder() const { return Fs().TestFileSpec(fileSpec_) == 0 ? 1 : 0; }

int32_t FilterFile::SetName(const char* newName, bool dropExtension) {
  char folder[kPathSize] = "", extension[kPathSize] = "";
  SplitPathChecked(path_, folder, nullptr, extension);
  std::string path = HasNoFolder() ? "" : folder;
  path += newName;
  if (!dropExtension) path += extension;
  CopyPath(pathBuffer_, path.c_str());
  path_ = pathBuffer_;
  return fileSpec_ != 0 && Fs().SetFileSpecPath(fileSpec_, pathBuffer_) == 0 ? 1 : 0;
}

FileSpec NewTempFileSpec() {
  FileSpec spec = 0;
  return Fs().MakeTempFileSpec(0, &spec) == 0 ? spec : 0;
}

}  // namespace lm::exportkit
