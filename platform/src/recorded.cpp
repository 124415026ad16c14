// Recorded calls: nothing here starts a program or touches a device, but
// SpawnProgram, which starts one through the process spawn.
#include "platform/recorded.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"

namespace platform {
namespace {

struct Recorder {
  std::mutex mutex;
  std::vector<RecordedCall> calls;
  std::map<MCIDEVICEID, std::string> devices;
  MCIDEVICEID nextDevice = 1;
  DWORD nextProcess = 1000;
};

Recorder& SharedRecorder() {
  static Recorder recorder;
  return recorder;
}

void Record(RecordedCall call) {
  {
    Recorder& recorder = SharedRecorder();
    std::lock_guard lock(recorder.mutex);
    recorder.calls.push_back(call);
  }
  if (const auto& hook = CurrentSystemHooks().record) hook(call);
}

RecordedCall NewCall(CallKind kind) {
  RecordedCall call;
  call.kind = kind;
  return call;
}

std::string Text(const char* text) { return text != nullptr ? text : ""; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<RecordedCall> RecordedCalls() {
  Recorder& recorder = SharedRecorder();
  std::lock_guard lock(recorder.mutex);
  return recorder.calls;
}

void ClearRecordedCalls() {
  Recorder& recorder = SharedRecorder();
  std::lock_guard lock(recorder.mutex);
  recorder.calls.clear();
  recorder.devices.clear();
}

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> argv;
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i == line.size()) return argv;
  // The program name: quotes group, backslashes are plain (they are folders).
  std::string program;
  if (line[i] == '"') {
    const size_t close = line.find('"', i + 1);
    program = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
    i = close == std::string::npos ? line.size() : close + 1;
  }
  while (i < line.size() && !IsBlank(line[i])) program += line[i++];
  argv.push_back(program);
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    std::string argument;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      size_t slashes = 0;
      while (i < line.size() && line[i] == '\\') {
        ++slashes;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        argument.append(slashes / 2, '\\');
        if (slashes % 2 == 1) {
          argument += '"';
        } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          argument += '"';  // "" inside quotes is one quote
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        argument.append(slashes, '\\');
        if (i < line.size() && (quoted || !IsBlank(line[i]))) argument += line[i++];
      }
    }
    argv.push_back(argument);
  }
  return argv;
}

UINT WinExec(LPCSTR commandLine, UINT show) {
  RecordedCall call = NewCall(CallKind::kWinExec);
  call.argv = SplitCommandLine(Text(commandLine));
  call.program = call.argv.empty() ? "" : call.argv[0];
  call.flags = show;
  call.result = call.argv.empty() ? intptr_t(ERROR_FILE_NOT_FOUND) : 33;
  Record(call);
  return UINT(call.result);
}

HINSTANCE ShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show) {
  RecordedCall call = NewCall(CallKind::kShellExecute);
  call.program = Text(file);
  call.verb = verb != nullptr ? verb : "open";
  call.directory = Text(directory);
  call.flags = uint32_t(show);
  call.argv.push_back(call.program);
  if (parameters != nullptr) {
    // The parameters are a command line without the program name.
    std::vector<std::string> rest = SplitCommandLine("x " + std::string(parameters));
    call.argv.insert(call.argv.end(), rest.begin() + 1, rest.end());
  }
  call.result = call.program.empty() ? 2 : 42;
  Record(call);
  return reinterpret_cast<HINSTANCE>(call.result);
}

bool SpawnProgram(const std::string& program, const std::vector<std::string>& argv) {
  RecordedCall call = NewCall(CallKind::kSpawn);
  call.program = program;
  call.argv = argv;
  bool started = program == kTextEditorStandIn;
  if (!started && !program.empty()) {
    std::string error;
    SpawnOptions options;
    options.detached = true;
    started = Process::Spawn(program, argv, &error, nullptr, options).valid();
  }
  call.result = started ? 1 : 0;
  Record(call);
  return started;
}

BOOL CreateProcessA(LPCSTR application, LPSTR commandLine, void*, void*, BOOL, DWORD, void*, LPCSTR directory,
                    STARTUPINFOA* startup, PROCESS_INFORMATION* process) {
  RecordedCall call = NewCall(CallKind::kCreateProcess);
  call.argv = SplitCommandLine(Text(commandLine));
  call.program = application != nullptr ? application : call.argv.empty() ? "" : call.argv[0];
  if (call.argv.empty() && !call.program.empty()) call.argv.push_back(call.program);
  call.directory = Text(directory);
  call.flags = startup != nullptr ? startup->wShowWindow : 0;
  if (call.program.empty()) {
    call.result = 0;
    Record(call);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  call.result = 1;
  DWORD id;
  {
    Recorder& recorder = SharedRecorder();
    std::lock_guard lock(recorder.mutex);
    id = recorder.nextProcess++;
  }
  if (process != nullptr) *process = {nullptr, nullptr, id, id + 1};
  Record(call);
  return 1;
}

BOOL PlaySound(LPCSTR sound, HMODULE, DWORD flags) {
  RecordedCall call = NewCall(CallKind::kPlaySound);
  // A resource may be named by its number, which is no text to read.
  const bool numbered = (flags & SND_RESOURCE) == SND_RESOURCE && sound != nullptr && IS_INTRESOURCE(sound);
  call.program = numbered ? "#" + std::to_string(reinterpret_cast<UINT_PTR>(sound)) : Text(sound);
  call.argv.push_back(call.program);
  call.flags = flags;
  call.result = 1;
  Record(call);
  return 1;
}

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) { return PlaySound(sound, module, flags); }

BOOL MessageBeep(UINT type) {
  RecordedCall call = NewCall(CallKind::kMessageBeep);
  call.flags = type;
  call.result = 1;
  Record(call);
  return 1;
}

MCIERROR mciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR parameters) {
  RecordedCall call = NewCall(CallKind::kMciCommand);
  call.flags = uint32_t(flags);
  Recorder& recorder = SharedRecorder();
  MCIERROR result = 0;
  HWND notifyWindow = nullptr;
  switch (message) {
    case MCI_OPEN: {
      call.verb = "open";
      auto* open = reinterpret_cast<MCI_OPEN_PARMSA*>(parameters);
      if (open == nullptr) {
        result = MCIERR_INVALID_DEVICE_ID;
        break;
      }
      if ((flags & MCI_OPEN_TYPE) != 0) call.argv.push_back(Text(open->lpstrDeviceType));
      if ((flags & MCI_OPEN_ELEMENT) != 0) {
        call.program = Text(open->lpstrElementName);
        call.argv.push_back(call.program);
        struct stat info;
        const std::string host = HostPathFor(open->lpstrElementName);
        if (host.empty() || ::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
          result = MCIERR_FILE_NOT_FOUND;
          break;
        }
      }
      std::lock_guard lock(recorder.mutex);
      open->wDeviceID = recorder.nextDevice++;
      recorder.devices[open->wDeviceID] = call.program;
      break;
    }
    case MCI_PLAY:
    case MCI_STOP:
    case MCI_CLOSE: {
      call.verb = message == MCI_PLAY ? "play" : message == MCI_STOP ? "stop" : "close";
      std::lock_guard lock(recorder.mutex);
      const auto found = recorder.devices.find(device);
      if (found == recorder.devices.end()) {
        result = MCIERR_INVALID_DEVICE_ID;
        break;
      }
      call.program = found->second;
      if (message == MCI_CLOSE) recorder.devices.erase(found);
      const auto* generic = reinterpret_cast<const MCI_GENERIC_PARMS*>(parameters);
      if (message == MCI_PLAY && (flags & MCI_NOTIFY) != 0 && generic != nullptr)
        notifyWindow = reinterpret_cast<HWND>(generic->dwCallback);
      break;
    }
    default: call.verb = "command " + std::to_string(message); break;
  }
  call.argv.insert(call.argv.begin(), std::to_string(device));
  call.result = intptr_t(result);
  Record(call);
  if (notifyWindow != nullptr) {
    if (const auto& post = CurrentSystemHooks().postMessage)
      post(notifyWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, intptr_t(device));
  }
  return result;
}

MCIERROR mciSendStringA(LPCSTR command, LPSTR returnText, UINT returnSize, HWND) {
  RecordedCall call = NewCall(CallKind::kMciString);
  call.argv.push_back(Text(command));
  Record(call);
  if (returnText == nullptr || returnSize == 0) return 0;
  // The stand-in's wave device plays (every play is recorded), so asked
  // whether it can, it says so; other commands answer no text.
  std::string lower = Text(command);
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  const std::string answer = lower == "capability waveaudio can play" ? "true" : "";
  const size_t count = std::min<size_t>(answer.size(), returnSize - 1);
  std::memcpy(returnText, answer.data(), count);
  returnText[count] = '\0';
  return 0;
}

namespace {

int DefaultButton(UINT type) {
  static constexpr int kButtons[][3] = {
      {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDOK}, {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDYES},   {IDRETRY, IDCANCEL, IDRETRY},
  };
  const UINT group = type & 0xF;
  const UINT which = (type >> 8) & 0xF;
  if (group > 5) return IDOK;
  return kButtons[group][which > 2 ? 0 : which];
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  RecordedCall call = NewCall(CallKind::kMessageBox);
  call.argv = {Text(text), caption != nullptr ? caption : "Error"};
  call.flags = type;
  const auto& hook = CurrentSystemHooks().messageBox;
  call.result = hook ? hook(MessageBoxCall{owner, call.argv[0], call.argv[1], type}) : DefaultButton(type);
  Record(call);
  return int(call.result);
}

}  // namespace platform
