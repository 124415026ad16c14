// CDialog of the class layer: a modal dialog from the application's
// template, whose commands and keys reach the object.
#include "platform/app_classes.h"

namespace platform {

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

CDialog::~CDialog() {
  // The modal run destroys the window; nothing of it is left to the object.
  if (m_hWnd != nullptr) Detach();
}

INT_PTR CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    dialog->Attach(window);
    SetPreTranslateHook(window, [dialog](MSG* m) { return dialog->PreTranslateMessage(m) != FALSE; });
    return dialog->OnInitDialog();
  }
  auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandle(window));
  if (dialog == nullptr) return FALSE;
  if (message == WM_COMMAND) return dialog->OnCommand(wParam, lParam);
  if (message == WM_NOTIFY) {
    LRESULT result = 0;
    if (!dialog->OnNotify(wParam, lParam, &result)) return FALSE;
    SetWindowLongPtrA(window, DWLP_MSGRESULT, result);
    return TRUE;
  }
  if (message == WM_NCDESTROY) {
    SetPreTranslateHook(window, {});
    dialog->Detach();
  }
  return FALSE;
}

INT_PTR CDialog::DoModal() {
  const INT_PTR result =
      DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(templateId_),
                      parent_ != nullptr ? parent_->m_hWnd : nullptr, &CDialog::DialogProc, LPARAM(this));
  if (m_hWnd != nullptr) {
    SetPreTranslateHook(m_hWnd, {});
    Detach();
  }
  return result;
}

void CDialog::EndDialog(int result) { platform::EndDialog(m_hWnd, result); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
  switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
  }
}

}  // namespace platform
