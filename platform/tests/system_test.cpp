#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/library.h"
#include "platform/memory.h"
#include "platform/recorded.h"
#include "platform/recorded_dialogs.h"
#include "platform/system.h"
#include "system_temp_folder.h"

namespace platform {
namespace {

TEST(MemoryTest, MoveableHandlesKeepTheirIdentityWhileTheDataMoves) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 4);
  ASSERT_NE(block, nullptr);
  char* data = static_cast<char*>(GlobalLock(block));
  ASSERT_NE(data, nullptr);
  EXPECT_NE(static_cast<void*>(data), block);
  std::memcpy(data, "abcd", 4);
  EXPECT_EQ(GlobalHandle(data), block);
  // Locked, it may grow only when the caller allows a move.
  EXPECT_EQ(GlobalReAlloc(block, 4096, 0), nullptr);
  EXPECT_EQ(GlobalSize(block), 4u);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  ASSERT_EQ(GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
  EXPECT_EQ(GlobalSize(block), 4096u);
  data = static_cast<char*>(GlobalLock(block));
  EXPECT_EQ(std::string(data, 4), "abcd");
  EXPECT_EQ(data[4095], 0);
  EXPECT_NE(GlobalLock(block), nullptr);  // locks count
  EXPECT_TRUE(GlobalUnlock(block));
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(GlobalFree(block), block);  // not a block any more
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

TEST(MemoryTest, FixedBlocksAreTheirDataAndHeapsFreeWhatTheyHold) {
  HGLOBAL fixed = GlobalAlloc(GPTR, 16);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(GlobalLock(fixed), fixed);
  EXPECT_EQ(GlobalReAlloc(fixed, 1 << 20, 0), nullptr);  // may not move
  HGLOBAL moved = GlobalReAlloc(fixed, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(GlobalSize(moved), size_t(1) << 20);
  EXPECT_EQ(GlobalFree(moved), nullptr);

  HANDLE heap = HeapCreate(HEAP_NO_SERIALIZE, 0, 0);
  ASSERT_NE(heap, nullptr);
  void* a = HeapAlloc(heap, 0, 10);
  void* b = HeapAlloc(heap, HEAP_ZERO_MEMORY, 20);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(HeapSize(heap, 0, b), 20u);
  EXPECT_TRUE(HeapFree(heap, 0, a));
  EXPECT_FALSE(HeapFree(heap, 0, a));
  EXPECT_TRUE(HeapDestroy(heap));  // frees b (the sanitizer sees a leak otherwise)
  EXPECT_FALSE(HeapDestroy(heap));
  EXPECT_EQ(HeapAlloc(heap, 0, 1), nullptr);

  MEMORYSTATUS status{};
  GlobalMemoryStatus(&status);
  EXPECT_EQ(status.dwLength, sizeof status);
  EXPECT_GT(status.dwTotalPhys, 0u);
  EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
}

intptr_t AnswerSeven() { return 7; }
intptr_t AnswerEight() { return 8; }

TEST(LibraryTest, FakeLibrariesAreFoundByFileNameAndCounted) {
  RegisterFakeLibrary("isgdi32.dll", {{"IMSGetFileTypeInstalled", &AnswerSeven}, {"Other", &AnswerEight}}, nullptr,
                      "/opt/kits/ISGDI32.DLL");
  HMODULE module = LoadLibraryA("C:\\Filters\\ISGDI32.DLL");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(LoadLibraryA("isgdi32"), module);  // the extension is implied
  EXPECT_EQ(FakeLibraryLoadCount("ISGDI32.dll"), 2);
  FARPROC procedure = GetProcAddress(module, "IMSGetFileTypeInstalled");
  ASSERT_NE(procedure, nullptr);
  EXPECT_EQ(procedure(), 7);
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(uintptr_t(2)))(), 8);
  EXPECT_EQ(GetProcAddress(module, "imsgetfiletypeinstalled"), nullptr);  // symbols keep their case
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  char name[8];
  EXPECT_EQ(GetModuleFileNameA(module, name, sizeof name), 8u);  // cut short
  EXPECT_STREQ(name, "/opt/ki");
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(module));
  EXPECT_EQ(GetProcAddress(module, "Other"), nullptr);  // not loaded any more
  EXPECT_EQ(LoadLibraryA("missing.dll"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  UnregisterFakeLibrary("isgdi32.dll");

  lm::ModuleResources host{};
  SetModuleFileName(&host, "/opt/lumaro/lumaro.exe");
  char path[2056];
  EXPECT_EQ(GetModuleFileNameA(&host, path, sizeof path), 22u);
  EXPECT_STREQ(path, "/opt/lumaro/lumaro.exe");
  EXPECT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
}

TEST(LibraryTest, OnDiskFakesLoadOnlyFromTheirOwnFile) {
  testing::TempFolder folder;
  RegisterFakeLibraryOnDisk("IMDRW2.FLT", {{"ImportFile", &AnswerSeven}});
  const std::string path = folder.path() + "\\Image Stream\\IMDRW2.FLT";
  EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr);  // no file yet
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  std::filesystem::create_directory(folder / "Image Stream");
  ASSERT_TRUE(WriteFakeLibraryFile(folder / "Image Stream/imdrw2.flt", "IMDRW2.FLT"));

  HMODULE module = LoadLibraryA(path.c_str());  // letter case of the file does not count
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetProcAddress(module, "ImportFile")(), 7);
  char name[512];
  ASSERT_GT(GetModuleFileNameA(module, name, sizeof name), 0u);
  EXPECT_EQ(std::string(name), path);
  EXPECT_TRUE(FreeLibrary(module));

  EXPECT_EQ(LoadLibraryA("IMDRW2.FLT"), nullptr) << "a bare name is never searched for";
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  for (const std::string& content :
       {std::string("LUMARO FAKE"), std::string("MZ\x90\x00 foreign"), FakeLibraryStamp("imdwg2.flt")}) {
    std::ofstream(folder / "Image Stream/imdrw2.flt", std::ios::binary | std::ios::trunc) << content;
    EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr) << content;
    EXPECT_EQ(GetLastError(), ERROR_BAD_EXE_FORMAT);
  }
  EXPECT_EQ(FakeLibraryLoadCount("imdrw2.flt"), 0);
  UnregisterFakeLibrary("IMDRW2.FLT");
}

TEST(KeyboardTest, CapsLockIsToggledBySynthesizedKeyEvents) {
  ResetKeyboard();
  SetKeyToggled(VK_CAPITAL, true);
  EXPECT_EQ(GetKeyState(VK_CAPITAL) & 0xF, 1);
  keybd_event(VK_CAPITAL, 0, KEYEVENTF_EXTENDEDKEY, 0);
  EXPECT_NE(GetKeyState(VK_CAPITAL) & 0x8000, 0);
  keybd_event(VK_CAPITAL, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
  EXPECT_EQ(GetKeyState(VK_CAPITAL), 0);
  ASSERT_EQ(SynthesizedKeyEvents().size(), 2u);
  EXPECT_EQ(SynthesizedKeyEvents()[1].flags, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
  SetKeyDown(VK_CONTROL, true);
  EXPECT_NE(GetAsyncKeyState(VK_CONTROL), 0);
  ResetKeyboard();
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
}

TEST(ClockTest, TickCountClockAndTimeFollowTheInjectedClock) {
  UseManualClock(1000);
  SetClockEpoch(1700000000);
  EXPECT_EQ(GetTickCount(), 1000u);
  const std::clock_t before = clock();
  AdvanceClock(2500);
  EXPECT_EQ(GetTickCount(), 3500u);
  EXPECT_EQ(Now(), 3500u);
  EXPECT_EQ(clock() - before, std::clock_t(2500) * (CLOCKS_PER_SEC / 1000));
  std::time_t stored = 0;
  EXPECT_EQ(time(&stored), 1700000003);
  EXPECT_EQ(stored, 1700000003);
  uint64_t hostMs = 42;
  SetClock([&hostMs] { return hostMs; });
  EXPECT_EQ(Now(), 42u);
  hostMs = 50;
  EXPECT_EQ(GetTickCount64(), 50u);
  SetClock({});
  SetClockEpoch(std::time(nullptr) - std::time_t(Now() / 1000));
}

class RecordedTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearRecordedCalls(); }
  void TearDown() override {
    SetSystemHooks({});
    ClearRecordedCalls();
  }
};

TEST_F(RecordedTest, ProgramsAreRecordedAsArgumentVectorsAndNeverRun) {
  testing::TempFolder folder;
  const std::string marker = folder / "ran";
  // Every shell character stays part of an argument; a shell would create the marker.
  const std::string line = "notepad.exe \"C:\\Shared\\a b.txt\" ; touch " + marker + " | x && y $(id) `id` > z";
  EXPECT_GT(WinExec(line.c_str(), SW_SHOW), 31u);
  const std::string quoted = R"("C:\Program Files\app.exe" a\\"b c" d\"e "")";
  EXPECT_GT(reinterpret_cast<intptr_t>(
                ShellExecuteA(nullptr, "open", "http://example.invalid/?a=1&b=2", "--x \"y z\"", "C:\\", SW_SHOW)),
            32);
  PROCESS_INFORMATION process{};
  std::string mutableLine = quoted;
  EXPECT_TRUE(CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, &process));
  EXPECT_EQ(WinExec("", SW_SHOW), ERROR_FILE_NOT_FOUND);

  const std::vector<RecordedCall> calls = RecordedCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, CallKind::kWinExec);
  EXPECT_EQ(calls[0].argv, (std::vector<std::string>{"notepad.exe", "C:\\Shared\\a b.txt", ";", "touch", marker, "|",
                                                     "x", "&&", "y", "$(id)", "`id`", ">", "z"}));
  EXPECT_EQ(calls[0].flags, SW_SHOW);
  EXPECT_EQ(calls[1].kind, CallKind::kShellExecute);
  EXPECT_EQ(calls[1].verb, "open");
  EXPECT_EQ(calls[1].argv, (std::vector<std::string>{"http://example.invalid/?a=1&b=2", "--x", "y z"}));
  EXPECT_EQ(calls[1].directory, "C:\\");
  EXPECT_EQ(calls[2].argv, (std::vector<std::string>{"C:\\Program Files\\app.exe", "a\\b c", "d\"e", ""}));
  EXPECT_EQ(calls[2].program, "C:\\Program Files\\app.exe");
  EXPECT_TRUE(calls[3].argv.empty());
  EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(RecordedTest, MessageBoxesGoToTheAlertHookOrAnswerTheirDefaultButton) {
  EXPECT_EQ(MessageBoxA(nullptr, "Prt Is NULL", "ClipArt", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxA(nullptr, "Sure?", "Q", MB_YESNO), IDYES);
  EXPECT_EQ(MessageBoxA(nullptr, "Sure?", "Q", MB_YESNO | MB_DEFBUTTON2), IDNO);
  std::vector<std::string> seen;
  std::vector<RecordedCall> forwarded;
  SystemHooks hooks;
  hooks.messageBox = [&seen](const MessageBoxCall& call) {
    seen.push_back(call.caption + ":" + call.text);
    return IDCANCEL;
  };
  hooks.record = [&forwarded](const RecordedCall& call) { forwarded.push_back(call); };
  SetSystemHooks(hooks);
  EXPECT_EQ(MessageBoxA(nullptr, "Save?", "Lumaro", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(seen, std::vector<std::string>{"Lumaro:Save?"});
  const std::vector<RecordedCall> calls = RecordedCalls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, CallKind::kMessageBox);
  EXPECT_EQ(calls[0].argv, (std::vector<std::string>{"Prt Is NULL", "ClipArt"}));
  EXPECT_EQ(calls[3].result, IDCANCEL);
  ASSERT_EQ(forwarded.size(), 1u);
  EXPECT_EQ(forwarded[0].flags, MB_OKCANCEL);
}

TEST_F(RecordedTest, SoundsAreRecordedAndMciNotifiesTheWindow) {
  testing::TempFolder folder;
  const std::string sound = folder / "note.wav";
  std::ofstream(sound) << "RIFF";
  std::vector<std::pair<HWND, intptr_t>> notices;
  SystemHooks hooks;
  hooks.postMessage = [&notices](HWND window, UINT message, uintptr_t wParam, intptr_t lParam) {
    if (message == MM_MCINOTIFY && wParam == MCI_NOTIFY_SUCCESSFUL) notices.push_back({window, lParam});
  };
  SetSystemHooks(hooks);

  MCI_OPEN_PARMSA open{0, 0, "waveaudio", "missing.wav", nullptr};
  EXPECT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)),
            MCIERR_FILE_NOT_FOUND);
  open.lpstrElementName = sound.c_str();
  ASSERT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)), 0u);
  ASSERT_NE(open.wDeviceID, 0u);
  HWND page = reinterpret_cast<HWND>(uintptr_t(0x1234));
  MCI_PLAY_PARMS play{reinterpret_cast<DWORD_PTR>(page), 0, 0};
  EXPECT_EQ(mciSendCommandA(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)), 0u);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, page);
  EXPECT_EQ(notices[0].second, intptr_t(open.wDeviceID));
  EXPECT_EQ(mciSendCommandA(open.wDeviceID, MCI_CLOSE, 0, 0), 0u);
  EXPECT_EQ(mciSendCommandA(open.wDeviceID, MCI_PLAY, 0, 0), MCIERR_INVALID_DEVICE_ID);

  EXPECT_TRUE(PlaySound("ding.wav", nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_TRUE(MessageBeep(0x30));
  char answer[8] = "junk";
  EXPECT_EQ(mciSendStringA("play snd notify", answer, sizeof answer, page), 0u);
  EXPECT_STREQ(answer, "");
  EXPECT_EQ(mciSendStringA("Capability WaveAudio can play", answer, sizeof answer, nullptr), 0u);
  EXPECT_STREQ(answer, "true");
  EXPECT_EQ(mciSendStringA("capability waveaudio can play", answer, 3, nullptr), 0u);
  EXPECT_STREQ(answer, "tr");  // cut to the caller's room
  const std::vector<RecordedCall> calls = RecordedCalls();
  ASSERT_EQ(calls.size(), 10u);
  EXPECT_EQ(calls[1].verb, "open");
  EXPECT_EQ(calls[1].program, sound);
  EXPECT_EQ(calls[2].verb, "play");
  EXPECT_EQ(calls[5].kind, CallKind::kPlaySound);
  EXPECT_EQ(calls[5].program, "ding.wav");
  EXPECT_EQ(calls[6].kind, CallKind::kMessageBeep);
  EXPECT_EQ(calls[6].flags, 0x30u);
  EXPECT_EQ(calls[7].argv, std::vector<std::string>{"play snd notify"});
}

TEST(FileDialogTest, AnswersComeFromTheScriptAndDefaultToCancel) {
  ResetFileDialogs();
  char file[16] = "start.txt";
  char title[8];
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.lpstrFilter = "Sounds (*.wav)\0*.wav\0All\0*.*\0";
  request.lpstrFile = file;
  request.nMaxFile = sizeof file;
  request.lpstrFileTitle = title;
  request.nMaxFileTitle = sizeof title;
  request.lpstrTitle = "Open Sound";
  EXPECT_FALSE(GetOpenFileNameA(&request));
  EXPECT_EQ(CommDlgExtendedError(), 0u);

  QueueFileDialogAnswer({"/snd/ding.wav", 2});
  QueueFileDialogAnswer({"/a/very/long/path/name.wav"});
  QueueFileDialogAnswer({std::nullopt});
  ASSERT_TRUE(GetSaveFileNameA(&request));
  EXPECT_STREQ(file, "/snd/ding.wav");
  EXPECT_EQ(request.nFileOffset, 5);
  EXPECT_EQ(request.nFileExtension, 10);
  EXPECT_STREQ(title, "ding.wa");
  EXPECT_EQ(request.nFilterIndex, 2u);
  EXPECT_FALSE(GetOpenFileNameA(&request));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_EQ(uint8_t(file[0]), 27);
  EXPECT_FALSE(GetOpenFileNameA(&request));
  EXPECT_EQ(CommDlgExtendedError(), 0u);

  const std::vector<FileDialogRequest> requests = FileDialogRequests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].title, "Open Sound");
  EXPECT_EQ(requests[0].filter, (std::vector<std::string>{"Sounds (*.wav)", "*.wav", "All", "*.*"}));
  EXPECT_EQ(requests[0].initialFile, "start.txt");
  EXPECT_TRUE(requests[1].save);
  ResetFileDialogs();
}

TEST(SystemTest, NetworkUserNameIsTheLoginName) {
  const char* saved = std::getenv("USER");
  const std::string restore = saved != nullptr ? saved : "";
  ::setenv("USER", "ann", 1);
  char name[260];
  DWORD size = sizeof name;
  EXPECT_EQ(WNetGetUserA(nullptr, name, &size), NO_ERROR);
  EXPECT_STREQ(name, "ann");
  size = 2;
  EXPECT_EQ(WNetGetUserA(nullptr, name, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  if (saved != nullptr)
    ::setenv("USER", restore.c_str(), 1);
  else
    ::unsetenv("USER");
}

}  // namespace
}  // namespace platform
