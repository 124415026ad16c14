// Calls that would reach outside the process: programs, sounds, beeps,
// multimedia devices and message boxes. None of them starts anything. Each is
// recorded (and handed to SystemHooks::record); programs are kept as the
// argument vector a launcher without a shell would get, so quotes and shell
// characters in a command line stay plain text.
#pragma once

#include <string>
#include <vector>

#include "platform/system_types.h"

namespace platform {

enum class CallKind {
  kWinExec,
  kShellExecute,
  kCreateProcess,
  kPlaySound,
  kMessageBeep,
  kMciString,
  kMciCommand,
  kMessageBox,
  kSpawn,
};

struct RecordedCall {
  CallKind kind = CallKind::kWinExec;
  std::string program;            // the program or document to open
  std::vector<std::string> argv;  // programs: argv[0] first; else the texts passed
  std::string verb;               // ShellExecuteA's verb, the MCI command's name
  std::string directory;          // the folder a program would start in
  uint32_t flags = 0;             // show command, sound flags, box style, MCI flags
  intptr_t result = 0;            // what the caller was answered
};
std::vector<RecordedCall> RecordedCalls();
void ClearRecordedCalls();

// Splits a command line the way a program's start-up code does: blanks
// separate, double quotes group, and backslashes escape only before a quote.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// The platform's text editor stand-in: a program name that starts nothing;
// asking for it only records the path it was to open.
inline constexpr const char* kTextEditorStandIn = "lumaro-text-editor";
// Starts `program` detached with `argv` (argv[0] first) through the process
// spawn, never a shell, and records the call; the text editor stand-in is only
// recorded. False when the program could not be started.
bool SpawnProgram(const std::string& program, const std::vector<std::string>& argv);

// Answers 33 (started) or ERROR_FILE_NOT_FOUND for an empty command line.
UINT WinExec(LPCSTR commandLine, UINT show);
// Answers 42 (above 32: done) or 2 when there is no file.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);

struct STARTUPINFOA {
  DWORD cb;
  LPSTR lpReserved;
  LPSTR lpDesktop;
  LPSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};
struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
// Records and answers success with null process and thread handles.
BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, void* processSecurity, void* threadSecurity,
                    BOOL inheritHandles, DWORD creationFlags, void* environment, LPCSTR directory,
                    STARTUPINFOA* startup, PROCESS_INFORMATION* process);

inline constexpr DWORD SND_SYNC = 0x0;
inline constexpr DWORD SND_ASYNC = 0x1;
inline constexpr DWORD SND_FILENAME = 0x20000;
inline constexpr DWORD SND_RESOURCE = 0x40004;
BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags);
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
BOOL MessageBeep(UINT type);

// The multimedia command interface. Devices are opened and closed; an element
// that is not a file answers MCIERR_FILE_NOT_FOUND; playing with MCI_NOTIFY
// posts MM_MCINOTIFY (MCI_NOTIFY_SUCCESSFUL, device) through
// SystemHooks::postMessage at once.
using MCIERROR = DWORD;
using MCIDEVICEID = UINT;
inline constexpr UINT MCI_OPEN = 0x0803;
inline constexpr UINT MCI_CLOSE = 0x0804;
inline constexpr UINT MCI_PLAY = 0x0806;
inline constexpr UINT MCI_STOP = 0x0808;
inline constexpr DWORD MCI_NOTIFY = 0x1;
inline constexpr DWORD MCI_WAIT = 0x2;
inline constexpr DWORD MCI_OPEN_ELEMENT = 0x200;
inline constexpr DWORD MCI_OPEN_TYPE = 0x2000;
inline constexpr uintptr_t MCI_NOTIFY_SUCCESSFUL = 1;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = 257;
inline constexpr MCIERROR MCIERR_FILE_NOT_FOUND = 275;
struct MCI_OPEN_PARMSA {
  DWORD_PTR dwCallback;
  MCIDEVICEID wDeviceID;
  LPCSTR lpstrDeviceType;
  LPCSTR lpstrElementName;
  LPCSTR lpstrAlias;
};
struct MCI_PLAY_PARMS {
  DWORD_PTR dwCallback;
  DWORD dwFrom;
  DWORD dwTo;
};
struct MCI_GENERIC_PARMS {
  DWORD_PTR dwCallback;
};
MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters);
// Recorded; answers 0 with an empty return text, except "true" to
// "capability waveaudio can play" (any letter case).
MCIERROR mciSendStringA(LPCSTR command, LPSTR returnText, UINT returnSize, HWND callback);

inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
inline constexpr UINT MB_ICONSTOP = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONINFORMATION = 0x40;
inline constexpr UINT MB_DEFBUTTON2 = 0x100;
inline constexpr UINT MB_DEFBUTTON3 = 0x200;
// Answered by SystemHooks::messageBox; without one, by the box's default
// button (IDOK for an OK box, IDYES for a Yes/No box unless MB_DEFBUTTON2).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

}  // namespace platform
