// The Files theme's state: file spec and open-file tables, the sidecar
// of creators and types, the dialog script and the live pipes.
#include "host/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/actions.h"
#include "host/host.h"
#include "host/pipes.h"
#include "platform/library.h"
#include "platform/staged_file.h"

namespace lm::host {

namespace {

std::string ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

// The plug-ins' folder is the program's: the folder of the application's
// program file as the platform names it (the command line's
// --program-folder moves it).
std::string ProgramFileFolder(const std::string& otherwise) {
  char file[4096] = {};
  const platform::DWORD length = platform::GetModuleFileNameA(nullptr, file, sizeof file);
  if (length == 0 || length >= sizeof file) return otherwise;
  return std::filesystem::path(std::string(file, length)).parent_path().string();
}

}  // namespace

Files::Files(Host& host) : host_(host) {
  const std::string folder = ExecutableFolder();
  folders_ = {folder, folder, ProgramFileFolder(folder)};
  FillFileSystemService(host);
  FillPipeOperations(host);
  FillFileTypeOperations(host);
  FillFolderOperations(host);
  PublishRecordBlockSuite(host);
  PublishSortedArraySuite(host);
  // Recorded steps keep file specifications as their paths.
  host.actions().SetFileSpecResolver({[this](HostHandle32 spec, std::string& path) {
                                        const std::string* known = SpecPath(spec);
                                        if (known != nullptr) path = *known;
                                        return known != nullptr;
                                      },
                                      [this](const std::string& path) { return NewSpec(path); }});
}

Files::~Files() {
  host_.actions().SetFileSpecResolver({});
  // Unfinished output pipes remove their temporary files here.
  inputs_.clear();
  outputs_.clear();
  for (auto& [ref, file] : files_) ::close(file.fd);
  for (auto& [path, temporary] : temporaries_) {
    ::unlinkat(temporary.folder, temporary.name.c_str(), 0);
    ::close(temporary.fd);
    platform::UntrackTemporary(temporary.folder, temporary.name);
    ::close(temporary.folder);
  }
}

FileSpec Files::NewSpec(std::string path) {
  // Ids are not reused while the session lasts, so a stale id stays unknown.
  if (nextSpec_ == 0) return 0;
  const FileSpec spec = nextSpec_++;
  specs_.emplace(spec, std::move(path));
  return spec;
}

bool Files::DisposeSpec(FileSpec spec) { return specs_.erase(spec) == 1; }

const std::string* Files::SpecPath(FileSpec spec) const {
  auto found = specs_.find(spec);
  return found == specs_.end() ? nullptr : &found->second;
}

bool Files::SetSpecPath(FileSpec spec, std::string path) {
  auto found = specs_.find(spec);
  if (found == specs_.end()) return false;
  // A temporary the host made and nothing wrote is dropped when its name
  // is given up for another (a writer that adds its own extension).
  if (found->second != path) {
    struct stat info {};
    const Temporary* temporary = TemporaryAt(found->second);
    if (temporary != nullptr && ::fstat(temporary->fd, &info) == 0 && info.st_size == 0) {
      ::unlinkat(temporary->folder, temporary->name.c_str(), 0);
      ForgetTemporary(found->second);
    }
  }
  found->second = std::move(path);
  return true;
}

FileRef Files::AdoptFile(OpenFile file) {
  if (nextFile_ == 0) {
    ::close(file.fd);
    return 0;
  }
  const FileRef ref = nextFile_++;
  files_.emplace(ref, std::move(file));
  return ref;
}

Files::OpenFile* Files::File(FileRef file) {
  auto found = files_.find(file);
  return found == files_.end() ? nullptr : &found->second;
}

bool Files::CloseFile(FileRef file) {
  auto found = files_.find(file);
  if (found == files_.end()) return false;
  const bool closed = ::close(found->second.fd) == 0;
  files_.erase(found);
  return closed;
}

void Files::KeepTemporary(const std::string& path, Temporary temporary) {
  ForgetTemporary(path);
  temporaries_[path] = temporary;
}

const Files::Temporary* Files::TemporaryAt(const std::string& path) {
  auto found = temporaries_.find(path);
  if (found == temporaries_.end()) return nullptr;
  const Temporary& temporary = found->second;
  if (platform::StillNamedAt(temporary.fd, temporary.folder, temporary.name)) return &temporary;
  ForgetTemporary(path);
  return nullptr;
}

void Files::ForgetTemporary(const std::string& path) {
  auto found = temporaries_.find(path);
  if (found == temporaries_.end()) return;
  Temporary& temporary = found->second;
  ::close(temporary.fd);
  platform::UntrackTemporary(temporary.folder, temporary.name);
  ::close(temporary.folder);
  temporaries_.erase(found);
}

void Files::SetCreatorAndType(const std::string& path, uint32_t creator, uint32_t type) {
  creatorAndType_[path] = {creator, type};
}

std::optional<std::pair<uint32_t, uint32_t>> Files::CreatorAndType(const std::string& path) const {
  auto found = creatorAndType_.find(path);
  if (found == creatorAndType_.end()) return std::nullopt;
  return found->second;
}

void Files::ForgetCreatorAndType(const std::string& path) { creatorAndType_.erase(path); }

void Files::MoveCreatorAndType(const std::string& from, const std::string& to) {
  auto found = creatorAndType_.find(from);
  if (found == creatorAndType_.end()) return;
  const auto value = found->second;
  creatorAndType_.erase(found);
  creatorAndType_[to] = value;
}

FileDialogAnswer Files::TakeDialogAnswer(FileDialogKind kind, const char* prompt, const char* defaultName) {
  FileDialogAnswer answer{"", kFileDialogCancelled, 0, -1, false};
  if (!answers_.empty()) {
    answer = std::move(answers_.front());
    answers_.pop_front();
  }
  shown_.push_back({kind, prompt ? prompt : "", defaultName ? defaultName : "", answer.status, answer.path});
  return answer;
}

InputPipe* Files::AdoptPipe(std::unique_ptr<InputPipe> pipe) {
  InputPipe* raw = pipe.get();
  inputs_.emplace(raw, std::move(pipe));
  return raw;
}

OutputPipe* Files::AdoptPipe(std::unique_ptr<OutputPipe> pipe) {
  OutputPipe* raw = pipe.get();
  outputs_.emplace(raw, std::move(pipe));
  return raw;
}

bool Files::IsLive(const InputPipe* pipe) const { return pipe != nullptr && inputs_.contains(pipe); }
bool Files::IsLive(const OutputPipe* pipe) const { return pipe != nullptr && outputs_.contains(pipe); }

InputPipe* Files::AsInput(void* pipe) const {
  auto found = inputs_.find(static_cast<const InputPipe*>(pipe));
  return found == inputs_.end() ? nullptr : found->second.get();
}

OutputPipe* Files::AsOutput(void* pipe) const {
  auto found = outputs_.find(static_cast<const OutputPipe*>(pipe));
  return found == outputs_.end() ? nullptr : found->second.get();
}

void Files::ClosePipe(InputPipe* pipe) { inputs_.erase(pipe); }
void Files::ClosePipe(OutputPipe* pipe) { outputs_.erase(pipe); }

}  // namespace lm::host
