// Windows, dialogs, messages and scripted input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/cursors.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/messages_input.h"
#include "platform/windows.h"

namespace platform {
namespace {

struct WindowsSeen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<WindowsSeen> gSeen;

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserState();
    gSeen.clear();
  }
  void TearDown() override {
    ResetUserState();
    SetDialogTemplateSource(nullptr);
    SetModalDriver(nullptr);
  }
};

constexpr int kNameEdit = 101;
constexpr DialogItemTemplate kItems[] = {
    {"Edit", "start", kNameEdit, {10, 10, 110, 30}, WS_VISIBLE | WS_TABSTOP},
    {"Button", "OK", IDOK, {10, 40, 60, 60}, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    {"Button", "Cancel", IDCANCEL, {70, 40, 120, 60}, WS_VISIBLE | WS_TABSTOP},
    {"Button", "Loud", 102, {10, 70, 120, 90}, WS_VISIBLE | BS_AUTOCHECKBOX},
};
const DialogTemplate kDialog{"Options", {100, 100, 300, 200}, WS_VISIBLE, nullptr, kItems, 4};

LONG_PTR RecordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG || message == WM_COMMAND) gSeen.push_back({message, wParam, lParam});
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// The clicks the dialog heard (edits also tell it of focus changes).
std::vector<UINT> Commands() {
  std::vector<UINT> ids;
  for (const WindowsSeen& s : gSeen) {
    if (s.message == WM_COMMAND && HIWORD(s.wParam) == BN_CLICKED) ids.push_back(LOWORD(s.wParam));
  }
  return ids;
}

TEST_F(WindowsTest, DialogHearsInitThenCommandsFromScriptedClicks) {
  const HWND dialog = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, RecordingDialog, 77);
  ASSERT_NE(dialog, nullptr);
  ASSERT_FALSE(gSeen.empty());
  EXPECT_EQ(gSeen[0].message, WM_INITDIALOG);
  EXPECT_EQ(gSeen[0].lParam, 77);
  EXPECT_EQ(reinterpret_cast<HWND>(gSeen[0].wParam), GetDlgItem(dialog, kNameEdit));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kNameEdit));  // TRUE from WM_INITDIALOG focuses the first tab stop
  EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), 77);
  gSeen.clear();

  // The check box toggles and tells the dialog; clicks in empty space do nothing.
  ClickWindow(GetDlgItem(dialog, 102));
  EXPECT_EQ(IsDlgButtonChecked(dialog, 102), BST_CHECKED);
  ClickAt({290, 190});
  EXPECT_EQ(Commands(), (std::vector<UINT>{102}));
  ClickWindow(GetDlgItem(dialog, IDOK));
  EXPECT_EQ(Commands(), (std::vector<UINT>{102, IDOK}));
  EXPECT_FALSE(IsWindowVisible(dialog));  // ended
}

TEST_F(WindowsTest, PressReleasedOutsideAButtonIsNoClick) {
  const HWND dialog = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, RecordingDialog, 0);
  gSeen.clear();
  RECT ok;
  GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
  MouseDown({ok.left + 2, ok.top + 2});
  PumpMessages();
  MouseUp({ok.right + 30, ok.bottom + 30});
  PumpMessages();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowsTest, EscapeAndReturnAnswerTheDialog) {
  for (UINT key : {VK_ESCAPE, VK_RETURN}) {
    gSeen.clear();
    const HWND dialog = CreateDialogIndirectParamA(nullptr, &kDialog, nullptr, RecordingDialog, 0);
    gSeen.clear();
    PressKey(key);
    EXPECT_EQ(Commands(), (std::vector<UINT>{key == VK_ESCAPE ? UINT(IDCANCEL) : UINT(IDOK)}));
    char text[32];
    GetDlgItemTextA(dialog, kNameEdit, text, sizeof text);
    EXPECT_STREQ(text, "start");  // the key was not typed into the edit
    DestroyWindow(dialog);
  }
}

TEST_F(WindowsTest, ModalDialogRunsTheDriverAndDefaultsToOk) {
  SetDialogTemplateSource([](HINSTANCE, LPCSTR name) -> const DialogTemplate* {
    return IS_INTRESOURCE(name) && reinterpret_cast<uintptr_t>(name) == 1000 ? &kDialog : nullptr;
  });
  std::string typed;
  SetModalDriver([&typed](HWND dialog) {
    SetFocus(GetDlgItem(dialog, kNameEdit));
    SendDlgItemMessageA(dialog, kNameEdit, EM_SETSEL, 0, -1);
    TypeText("Ada");
    char text[32];
    GetDlgItemTextA(dialog, kNameEdit, text, sizeof text);
    typed = text;
    ClickWindow(GetDlgItem(dialog, IDCANCEL));
  });
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1000), nullptr, RecordingDialog, 0), IDCANCEL);
  EXPECT_EQ(typed, "Ada");

  SetModalDriver(nullptr);
  gSeen.clear();
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1000), nullptr, RecordingDialog, 0), IDOK);
  EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(999), nullptr, RecordingDialog, 0), -1);
}

// A window procedure that draws a box and remembers mouse messages.
LRESULT PaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      gSeen.push_back({message, 0, 0});
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      RECT box{10, 10, 30, 20};
      FillRect(dc, &box, red);
      DeleteObject(red);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: gSeen.push_back({message, wParam, lParam}); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

TEST_F(WindowsTest, WindowProcedurePaintsAndHearsTheMouseInClientCoordinates) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = PaintingProc;
  wc.lpszClassName = "ViewClass";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
  wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(IDC_CROSS));
  ASSERT_NE(RegisterClassA(&wc), 0);
  EXPECT_EQ(RegisterClassA(&wc), 0);  // once per instance
  const HWND frame = CreateWindowExA(0, "PALETTEWIN", "", WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(frame, nullptr);  // not registered
  const HWND parent =
      CreateWindowExA(0, "viewclass", "", WS_VISIBLE, 50, 60, 200, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  PumpMessages();
  ASSERT_EQ(gSeen.size(), 1u);
  EXPECT_EQ(gSeen[0].message, WM_PAINT);
  HDC dc = GetDC(parent);
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 30, 10), RGB(255, 255, 255));  // the class background, erased
  ReleaseDC(parent, dc);
  EXPECT_EQ(PumpMessages(), 0);  // validated: no second paint

  gSeen.clear();
  DragMouse({60, 70}, {80, 90}, 2);
  ASSERT_EQ(gSeen.size(), 4u);
  EXPECT_EQ(gSeen[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(GET_X_LPARAM(gSeen[0].lParam), 10);
  EXPECT_EQ(GET_Y_LPARAM(gSeen[0].lParam), 10);
  EXPECT_EQ(gSeen[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(gSeen[1].wParam & MK_LBUTTON, MK_LBUTTON);
  EXPECT_EQ(gSeen[3].message, WM_LBUTTONUP);
  EXPECT_EQ(GET_X_LPARAM(gSeen[3].lParam), 30);
  EXPECT_EQ(CurrentCursorId(), IDC_CROSS);  // the class cursor, through WM_SETCURSOR

  InvalidateRect(parent, nullptr, FALSE);
  gSeen.clear();
  const std::string png = ::testing::TempDir() + "/window_snapshot.png";
  ASSERT_TRUE(SaveWindowPng(parent, png.c_str()));
  EXPECT_EQ(gSeen.size(), 1u);  // the snapshot paints what was pending
  FILE* file = std::fopen(png.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  unsigned char magic[4] = {};
  EXPECT_EQ(std::fread(magic, 1, 4, file), 4u);
  std::fclose(file);
  EXPECT_EQ(magic[1], 'P');
  std::remove(png.c_str());
}

WNDPROC gOriginal = nullptr;
LRESULT Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && wParam == 'x') return 0;  // swallowed
  return CallWindowProcA(gOriginal, window, message, wParam, lParam);
}

TEST_F(WindowsTest, SubclassingAndWindowData) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "ColorSpectrum";
  wc.cbWndExtra = 28;
  ASSERT_NE(RegisterClassA(&wc), 0);
  const HWND parent = CreateWindowExA(0, "ColorSpectrum", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  // Extra slots hold pointers at 4-byte offsets without overlapping.
  int a = 0, b = 0;
  SetWindowLongPtrA(parent, 12, LONG_PTR(&a));
  SetWindowLongPtrA(parent, 16, LONG_PTR(&b));
  EXPECT_EQ(GetWindowLongPtrA(parent, 12), LONG_PTR(&a));
  EXPECT_EQ(GetWindowLongPtrA(parent, 16), LONG_PTR(&b));
  EXPECT_EQ(SetWindowLongA(parent, 24, 10000), 0);
  EXPECT_EQ(GetWindowLongA(parent, 24), 10000);
  EXPECT_EQ(SetWindowLongA(parent, 28, 1), 0);  // past the class's bytes
  EXPECT_EQ(GetWindowLongA(parent, 28), 0);

  // Named properties: any letter case finds one; removing answers its value.
  EXPECT_TRUE(SetPropA(parent, "StatusInfoHandle", &a));
  EXPECT_EQ(GetPropA(parent, "statusinfohandle"), &a);
  EXPECT_EQ(GetPropA(parent, "Other"), nullptr);
  EXPECT_EQ(RemovePropA(parent, "STATUSINFOHANDLE"), &a);
  EXPECT_EQ(GetPropA(parent, "StatusInfoHandle"), nullptr);
  EXPECT_EQ(RemovePropA(parent, "StatusInfoHandle"), nullptr);
  EXPECT_FALSE(SetPropA(nullptr, "StatusInfoHandle", &a));

  const HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent,
                                    reinterpret_cast<HMENU>(7), nullptr, nullptr);
  EXPECT_EQ(GetDlgItem(parent, 7), edit);
  EXPECT_EQ(GetWindowLongA(edit, GWL_ID), 7);
  gOriginal = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, LONG_PTR(&Subclass)));
  ASSERT_NE(gOriginal, nullptr);
  SetFocus(edit);
  TypeText("axb");
  char text[8];
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "ab");

  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 0);  // a stale handle is refused
}

// The pages of this process in memory, in bytes.
size_t ResidentBytes() {
  size_t pages = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  const bool read = std::fscanf(statm, "%zu %zu", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? resident * size_t(::sysconf(_SC_PAGESIZE)) : 0;
}

TEST_F(WindowsTest, AWindowHoldsItsPixelsOnceDrawnAndKeepsThemThroughAResize) {
  // Opened, grown and closed without being drawn (as a command line's
  // dialog is), a window of 64 MB of pixels takes no memory for them.
  const size_t before = ResidentBytes();
  ASSERT_GT(before, 0u);
  const HWND undrawn = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 4000, 4000, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(undrawn, nullptr);
  ASSERT_TRUE(SetWindowPos(undrawn, nullptr, 0, 0, 4000, 4100, SWP_NOZORDER | SWP_NOMOVE));
  EXPECT_LT(ResidentBytes() - before, size_t(16) << 20);
  DestroyWindow(undrawn);

  const HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 40, 30, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  HDC dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, 39, 29), RGB(255, 255, 255));  // white until drawn
  SetPixel(dc, 39, 29, RGB(255, 0, 0));
  ReleaseDC(window, dc);
  ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, 60, 50, SWP_NOZORDER | SWP_NOMOVE));
  dc = GetDC(window);
  EXPECT_EQ(GetPixel(dc, 39, 29), RGB(255, 0, 0));      // kept
  EXPECT_EQ(GetPixel(dc, 59, 49), RGB(255, 255, 255));  // the new part white
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

TEST_F(WindowsTest, GeometryMapsBetweenParentsAndChildren) {
  const HWND top =
      CreateWindowExA(0, kDialogClassName, "", WS_VISIBLE, 100, 50, 300, 200, nullptr, nullptr, nullptr, nullptr);
  const HWND child =
      CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 20, 30, 40, 10, top, nullptr, nullptr, nullptr);
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 80);
  GetClientRect(child, &r);
  EXPECT_EQ(r.right, 40);
  POINT p{5, 5};
  MapWindowPoints(child, top, &p, 1);
  EXPECT_EQ(p.x, 25);
  EXPECT_EQ(p.y, 35);
  EXPECT_EQ(WindowFromPoint({125, 85}), child);
  EXPECT_EQ(WindowFromPoint({105, 55}), top);
  MoveWindow(child, 0, 0, 10, 10, TRUE);
  EXPECT_EQ(WindowFromPoint({125, 85}), top);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
}

TEST_F(WindowsTest, PeekMessageFiltersAndRemoves) {
  const HWND a = CreateWindowExA(0, kDialogClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const HWND b = CreateWindowExA(0, kDialogClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  PostMessageA(a, WM_LBUTTONDOWN, 0, 0);
  PostMessageA(b, WM_KEYDOWN, VK_ESCAPE, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, b);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(m.wParam, VK_ESCAPE);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&m, b, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
  EXPECT_TRUE(PeekMessageA(&m, a, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  DestroyWindow(a);
  EXPECT_FALSE(PostMessageA(a, WM_USER, 0, 0));
}

}  // namespace
}  // namespace platform
