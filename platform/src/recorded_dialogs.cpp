// Scripted file dialogs.
#include "platform/recorded_dialogs.h"

#include <cstring>
#include <deque>
#include <mutex>

namespace platform {
namespace {

struct Dialogs {
  std::mutex mutex;
  std::deque<FileDialogAnswer> answers;
  std::vector<FileDialogRequest> requests;
  DWORD lastError = 0;
};

Dialogs& SharedDialogs() {
  static Dialogs dialogs;
  return dialogs;
}

std::vector<std::string> FilterList(const char* filter) {
  std::vector<std::string> list;
  while (filter != nullptr && *filter != '\0') {
    list.emplace_back(filter);
    filter += list.back().size() + 1;
  }
  return list;
}

BOOL RecordedDialogsRun(OPENFILENAMEA* request, bool save) {
  Dialogs& dialogs = SharedDialogs();
  std::lock_guard lock(dialogs.mutex);
  dialogs.lastError = 0;
  if (request == nullptr) return 0;
  dialogs.requests.push_back({save, request->lpstrTitle != nullptr ? request->lpstrTitle : "",
                              FilterList(request->lpstrFilter), request->lpstrFile != nullptr ? request->lpstrFile : "",
                              request->lpstrInitialDir != nullptr ? request->lpstrInitialDir : "", request->Flags});
  if (dialogs.answers.empty()) return 0;
  const FileDialogAnswer answer = dialogs.answers.front();
  dialogs.answers.pop_front();
  if (!answer.path) return 0;
  const std::string& path = *answer.path;
  if (request->lpstrFile == nullptr || path.size() + 1 > request->nMaxFile) {
    if (request->lpstrFile != nullptr && request->nMaxFile >= 2) {
      const size_t needed = path.size() + 1;
      request->lpstrFile[0] = char(needed & 0xFF);
      request->lpstrFile[1] = char((needed >> 8) & 0xFF);
    }
    dialogs.lastError = FNERR_BUFFERTOOSMALL;
    return 0;
  }
  std::memcpy(request->lpstrFile, path.c_str(), path.size() + 1);
  const size_t cut = path.find_last_of("\\/");
  const size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
  const size_t dot = path.find('.', nameStart) == std::string::npos ? path.size() : path.rfind('.') + 1;
  request->nFileOffset = WORD(nameStart);
  request->nFileExtension = WORD(dot);
  if (request->lpstrFileTitle != nullptr && request->nMaxFileTitle > 0) {
    const std::string name = path.substr(nameStart);
    const size_t count = std::min<size_t>(name.size(), request->nMaxFileTitle - 1);
    std::memcpy(request->lpstrFileTitle, name.data(), count);
    request->lpstrFileTitle[count] = '\0';
  }
  if (answer.filterIndex != 0) request->nFilterIndex = answer.filterIndex;
  return 1;
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* request) { return RecordedDialogsRun(request, false); }

BOOL GetSaveFileNameA(OPENFILENAMEA* request) { return RecordedDialogsRun(request, true); }

DWORD CommDlgExtendedError() {
  Dialogs& dialogs = SharedDialogs();
  std::lock_guard lock(dialogs.mutex);
  return dialogs.lastError;
}

void QueueFileDialogAnswer(FileDialogAnswer answer) {
  Dialogs& dialogs = SharedDialogs();
  std::lock_guard lock(dialogs.mutex);
  dialogs.answers.push_back(std::move(answer));
}

std::vector<FileDialogRequest> FileDialogRequests() {
  Dialogs& dialogs = SharedDialogs();
  std::lock_guard lock(dialogs.mutex);
  return dialogs.requests;
}

void ResetFileDialogs() {
  Dialogs& dialogs = SharedDialogs();
  std::lock_guard lock(dialogs.mutex);
  dialogs.answers.clear();
  dialogs.requests.clear();
}

}  // namespace platform
