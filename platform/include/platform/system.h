// Process-wide settings of the system calls and the hooks the host installs.
// The platform layer does not know the host; the host tells it where its files
// live and where alerts and recorded calls go.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/system_types.h"

namespace platform {

// The thread's last error, as the calls below set it.
DWORD GetLastError();
void SetLastError(DWORD error);

// The folder that holds the registry file and the profiles named without a
// folder (WIN.INI and friends). Setting it drops what was loaded from the old
// folder: the next call reads the new folder's files. An empty path means no
// folder: the registry lives in memory only and bare profile names fail.
// An existing folder of this user is narrowed to mode 0700 (see
// MakePrivateFolder): it holds the account's registry.
void SetStateFolder(const std::string& folder);
std::string StateFolder();

// Makes `path` a folder only this user may enter: a missing one is made with
// mode 0700 (its missing parents as mkdir -p makes them); an existing folder
// of this user is narrowed to 0700. False when the path is not (and cannot
// become) a folder of this user; a link is never followed to one.
bool MakePrivateFolder(const std::string& path);

struct RecordedCall;
struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};

// One item of a pop-up menu as TrackPopupMenuEx shows it.
struct PopupMenuItem {
  UINT flags;  // MF_ bits
  uintptr_t id;
  std::string text;
};

struct SystemHooks {
  // Answers a message box; absent, the box's default button answers.
  std::function<int(const MessageBoxCall&)> messageBox;
  // Sees every recorded call (processes, sounds, beeps, MCI, message boxes).
  std::function<void(const RecordedCall&)> record;
  // Delivers a notification to a window (the multimedia MM_MCINOTIFY).
  std::function<void(HWND window, UINT message, uintptr_t wParam, intptr_t lParam)> postMessage;
  // Chooses in a pop-up menu: the command id of an item, 0 to dismiss it.
  // Absent, the choices queued with QueuePopupMenuChoice answer.
  std::function<uintptr_t(const std::vector<PopupMenuItem>& items)> popupMenu;
};
// Installed once at start-up (and by tests between cases), not while other
// threads call into the platform.
void SetSystemHooks(SystemHooks hooks);
const SystemHooks& CurrentSystemHooks();

// The network user name of WNetGetUserA: $USER, else the account's name.
DWORD WNetGetUserA(LPCSTR localName, LPSTR userName, LPDWORD length);

}  // namespace platform
