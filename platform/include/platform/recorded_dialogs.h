// The common file dialogs, answered from a script: each call takes the next
// queued answer (a path, or a cancel); an empty queue cancels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system_types.h"

namespace platform {

struct OPENFILENAMEA {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCSTR lpstrFilter;
  LPSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPSTR lpstrFile;
  DWORD nMaxFile;
  LPSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCSTR lpstrInitialDir;
  LPCSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCSTR lpstrDefExt;
  intptr_t lCustData;
  void* lpfnHook;
  LPCSTR lpTemplateName;
};

inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
inline constexpr DWORD OFN_HIDEREADONLY = 0x4;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// The path goes to lpstrFile (with nFileOffset and nFileExtension set) and its
// name to lpstrFileTitle. A path longer than nMaxFile - 1 fails with
// FNERR_BUFFERTOOSMALL and the size needed in the first two bytes of lpstrFile.
BOOL GetOpenFileNameA(OPENFILENAMEA* request);
BOOL GetSaveFileNameA(OPENFILENAMEA* request);
// 0 after a cancel or a success, else the reason of the last failure.
DWORD CommDlgExtendedError();

struct FileDialogAnswer {
  std::optional<std::string> path;  // empty: cancel
  DWORD filterIndex = 0;            // 0 keeps the caller's
};
void QueueFileDialogAnswer(FileDialogAnswer answer);

struct FileDialogRequest {
  bool save;
  std::string title;
  std::vector<std::string> filter;  // description, pattern, description, ...
  std::string initialFile;
  std::string initialFolder;
  DWORD flags;
};
std::vector<FileDialogRequest> FileDialogRequests();
// Clears both the queued answers and the requests seen.
void ResetFileDialogs();

}  // namespace platform
