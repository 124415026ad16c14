// Dialogs: made from templates, driven by dialog procedures, modal ones run
// by the modal driver.
#include <algorithm>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "window_internal.h"

namespace platform {
namespace {

using detail::Find;
using detail::Window;

struct DialogHooks {
  DialogTemplateSource source;
  ModalDriver driver;
};

DialogHooks& Hooks() {
  static DialogHooks hooks;
  return hooks;
}

DLGPROC DialogProcOf(HWND dialog) {
  return reinterpret_cast<DLGPROC>(uintptr_t(GetWindowLongPtrA(dialog, DWLP_DLGPROC)));
}

// Messages whose result is the dialog procedure's own return value rather
// than DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message) {
  return message == WM_INITDIALOG || (message >= WM_CTLCOLOREDIT && message <= WM_CTLCOLORSTATIC) ||
         message == 0x0039 /* WM_COMPAREITEM */ || message == 0x002E /* WM_VKEYTOITEM */ ||
         message == 0x002F /* WM_CHARTOITEM */ || message == 0x0037 /* WM_QUERYDRAGICON */;
}

}  // namespace

void SetDialogTemplateSource(DialogTemplateSource source) { Hooks().source = std::move(source); }
void SetModalDriver(ModalDriver driver) { Hooks().driver = std::move(driver); }

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogTemplate* dialog, HWND parent, DLGPROC proc,
                                LPARAM param) {
  if (dialog == nullptr) return nullptr;
  const char* className = dialog->className != nullptr ? dialog->className : kDialogClassName;
  const DWORD style = dialog->style & ~WS_VISIBLE;
  const RECT& r = dialog->rect;
  const HWND window = CreateWindowExA(0, className, dialog->title, style, r.left, r.top, r.right - r.left,
                                      r.bottom - r.top, parent, nullptr, instance, nullptr);
  Window* w = Find(window);
  if (w == nullptr) return nullptr;
  w->isDialog = true;
  SetWindowLongPtrA(window, DWLP_DLGPROC, LONG_PTR(reinterpret_cast<uintptr_t>(proc)));
  HWND firstTab = nullptr;
  for (int i = 0; i < dialog->itemCount; ++i) {
    const DialogItemTemplate& item = dialog->items[i];
    const RECT& ir = item.rect;
    const HWND control =
        CreateWindowExA(0, item.className, item.text, item.style | WS_CHILD, ir.left, ir.top, ir.right - ir.left,
                        ir.bottom - ir.top, window, reinterpret_cast<HMENU>(uintptr_t(item.id)), instance, nullptr);
    if (control == nullptr) {
      DestroyWindow(window);
      return nullptr;
    }
    if (firstTab == nullptr && (item.style & WS_TABSTOP) != 0) firstTab = control;
  }
  if (proc != nullptr) {
    const LONG_PTR wantsFocus = proc(window, WM_INITDIALOG, WPARAM(firstTab), param);
    if (!IsWindow(window)) return nullptr;
    if (wantsFocus != 0 && firstTab != nullptr) SetFocus(firstTab);
  }
  if ((dialog->style & WS_VISIBLE) != 0) ShowWindow(window, SW_SHOW);
  return window;
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
  if (!Hooks().source) return nullptr;
  return CreateDialogIndirectParamA(instance, Hooks().source(instance, templateName), parent, proc, param);
}

LONG_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
  if (!Hooks().source) return -1;
  const DialogTemplate* found = Hooks().source(instance, templateName);
  if (found == nullptr) return -1;
  DialogTemplate shown = *found;
  shown.style |= WS_VISIBLE;
  const bool parentWasEnabled = parent != nullptr && IsWindowEnabled(parent);
  const HWND dialog = CreateDialogIndirectParamA(instance, &shown, parent, proc, param);
  if (dialog == nullptr) return -1;
  if (parentWasEnabled) EnableWindow(parent, FALSE);
  auto ended = [dialog] {
    Window* w = Find(dialog);
    return w == nullptr || w->dialogEnded;
  };
  if (!ended()) PumpMessages();
  if (!ended() && Hooks().driver) Hooks().driver(dialog);
  if (!ended()) PumpMessages();
  // Nobody answered: the defaults are taken, as if OK were pressed; a dialog
  // that refuses OK is cancelled.
  for (int answer : {IDOK, IDCANCEL}) {
    if (ended()) break;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), LPARAM(GetDlgItem(dialog, answer)));
    PumpMessages();
  }
  LONG_PTR result = -1;
  if (Window* w = Find(dialog); w != nullptr && w->dialogEnded) result = w->dialogResult;
  DestroyWindow(dialog);
  if (parentWasEnabled) EnableWindow(parent, TRUE);
  return result;
}

BOOL EndDialog(HWND dialog, LONG_PTR result) {
  Window* w = Find(dialog);
  if (w == nullptr || !w->isDialog) return FALSE;
  w->dialogEnded = true;
  w->dialogResult = result;
  ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  // Measured once from the font dialogs are drawn in: the letters' average
  // width rounded as the platform rounds it, and the font's cell.
  static const LONG units = [] {
    const HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    GetTextExtentPoint32A(dc, kLetters, 52, &extent);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    DeleteDC(dc);
    const LONG width = std::max<LONG>((extent.cx / 26 + 1) / 2, 1);
    return LONG(uint32_t(uint16_t(width)) | (uint32_t(uint16_t(std::max<LONG>(metrics.tmHeight, 1))) << 16));
  }();
  return units;
}

BOOL MapDialogRect(HWND /*dialog*/, RECT* rect) {
  if (rect == nullptr) return FALSE;
  const LONG units = GetDialogBaseUnits();
  const LONG across = LOWORD(units), down = HIWORD(units);
  // Rounded to the nearest pixel, as MulDiv rounds.
  const auto scale = [](LONG value, LONG by, LONG part) {
    const LONG scaled = value * by;
    return scaled >= 0 ? (scaled + part / 2) / part : -((-scaled + part / 2) / part);
  };
  rect->left = scale(rect->left, across, 4);
  rect->right = scale(rect->right, across, 4);
  rect->top = scale(rect->top, down, 8);
  rect->bottom = scale(rect->bottom, down, 8);
  return TRUE;
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(dialog);
  if (w == nullptr) return 0;
  if (DLGPROC proc = DialogProcOf(dialog)) {
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    const LONG_PTR handled = proc(dialog, message, wParam, lParam);
    if (!IsWindow(dialog)) return ReturnsDirectly(message) ? handled : 0;
    if (ReturnsDirectly(message)) return handled;
    if (handled != 0) return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
  }
  switch (message) {
    case WM_CLOSE:
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(dialog, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    default: return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

}  // namespace platform
