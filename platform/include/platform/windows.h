// Windows: classes, the window tree, window and dialog procedures, window data,
// geometry and focus. Everything runs on one thread, as the modules expect.
#pragma once

#include <functional>

#include "platform/windows_types.h"

namespace platform {

// Class styles and window styles that change behaviour here.
inline constexpr DWORD CS_HREDRAW = 0x0002;
inline constexpr DWORD CS_VREDRAW = 0x0001;
inline constexpr DWORD CS_DBLCLKS = 0x0008;
inline constexpr DWORD CS_OWNDC = 0x0020;  // accepted; every window keeps its own surface here
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_BORDER = 0x00800000;
// Extended styles (GWL_EXSTYLE): kept, not acted on.
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
// A window the pointer passes through: WindowFromPoint finds what lies under it.
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct CREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

// The class atom, 0 when the name is already registered for that instance
// or the record is incomplete.
WORD RegisterClassA(const WNDCLASSA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* out);
int GetClassNameA(HWND window, LPSTR buffer, int bufferMax);

// Top-level windows are placed in screen coordinates, children in the client
// coordinates of their parent. For a child, `menu` is the child's id.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
inline HWND CreateWindowA(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                          HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowExA(0, className, title, style, x, y, width, height, parent, menu, instance, param);
}
// Children first, then the window: each gets WM_DESTROY, then WM_NCDESTROY.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Window data indexes. Non-negative indexes address the class's extra bytes;
// each 4-aligned index is one pointer-wide slot, so code written for 4-byte
// slots can keep its offsets and still store pointers.
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_HINSTANCE = -6;
inline constexpr int GWLP_HWNDPARENT = -8;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWL_WNDPROC = GWLP_WNDPROC;
inline constexpr int GWL_ID = GWLP_ID;
inline constexpr int GWL_USERDATA = GWLP_USERDATA;
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = 4;
inline constexpr int DWLP_USER = 8;
inline constexpr int DLGWINDOWEXTRA = 12;

LONG_PTR GetWindowLongPtrA(HWND window, int index);
// Returns the previous value; 0 with nothing changed for a bad window or index.
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);

// Named properties of a window (names in any letter case). SetPropA is
// false for a bad window; GetPropA and RemovePropA answer null when the
// window has no such property, RemovePropA the removed value otherwise.
BOOL SetPropA(HWND window, LPCSTR name, void* value);
void* GetPropA(HWND window, LPCSTR name);
void* RemovePropA(HWND window, LPCSTR name);

// The tree.
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND parent);
inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND window, UINT relation);
BOOL IsChild(HWND parent, HWND window);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param);

// Text.
BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int bufferMax);
int GetWindowTextLengthA(HWND window);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int bufferMax);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);

// Visibility and enabling.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// Geometry. The client area fills the whole window: frames are not drawn here.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND window, RECT* out);
BOOL GetClientRect(HWND window, RECT* out);
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
HWND WindowFromPoint(POINT screenPoint);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

// Painting.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* out, BOOL erase);
BOOL UpdateWindow(HWND window);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Focus, capture and the pointer.
HWND SetFocus(HWND window);
HWND GetFocus();
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetActiveWindow(HWND window);
HWND GetActiveWindow();
BOOL GetCursorPos(POINT* out);
BOOL SetCursorPos(int x, int y);

// System values of the stand-in screen.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CMOUSEBUTTONS = 43;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
int GetSystemMetrics(int index);
// The stand-in screen's size in pixels (1280 x 1024 until set; a size that
// is not positive sets that default back).
void SetScreenSize(int width, int height);

inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
UINT GetCaretBlinkTime();
UINT GetDoubleClickTime();

// Dialogs. A template names the dialog's items; the host's resource reader
// turns a module's dialog resource into one (see SetDialogTemplateSource).
struct DialogItemTemplate {
  const char* className;  // "Button", "Edit", "Static", "ComboBox", or a registered class
  const char* text;
  int id;
  RECT rect;  // in the dialog's client coordinates
  DWORD style;
};
struct DialogTemplate {
  const char* title = "";
  RECT rect{};  // the dialog's placement: screen coordinates, or the parent's client ones for a child dialog
  DWORD style = 0;
  const char* className = nullptr;  // a registered class instead of the dialog class
  const DialogItemTemplate* items = nullptr;
  int itemCount = 0;
};
// The host installs the lookup of (instance, template name or id) to a
// template; returning null makes the dialog call fail.
using DialogTemplateSource = std::function<const DialogTemplate*(HINSTANCE, LPCSTR)>;
void SetDialogTemplateSource(DialogTemplateSource source);

// Creates the dialog and its items, sends WM_INITDIALOG (wParam: the first
// tab-stop item, lParam: `param`), then shows it when the template says so.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* dialog, HWND parent, DLGPROC proc,
                                LPARAM param);
// Runs the dialog until EndDialog; the modal driver (a test's script, or the
// command line answering OK) acts in between. Returns EndDialog's result, -1
// when the dialog could not be made.
LONG_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param);
BOOL EndDialog(HWND dialog, LONG_PTR result);
// The dialog font's base units: the average width of its letters (low word)
// and its cell height (high word). A dialog unit is a quarter of the width
// across and an eighth of the height down.
LONG GetDialogBaseUnits();
// Dialog units to pixels, each edge of the rectangle on its own.
BOOL MapDialogRect(HWND dialog, RECT* rect);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Called once the modal dialog is shown; it acts as the user. After it
// returns, a dialog still open is answered with IDOK.
using ModalDriver = std::function<void(HWND dialog)>;
void SetModalDriver(ModalDriver driver);

// The class names of the built-in classes.
inline constexpr const char* kDialogClassName = "#32770";

// Saves what the window and its visible children have drawn as a PNG.
bool SaveWindowPng(HWND window, const char* path);

// Forgets every window, class, timer and GDI object: for tests that need a
// clean slate.
void ResetUserState();

}  // namespace platform
