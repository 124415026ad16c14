// A small class layer over the platform's windows, dialogs, controls and GDI
// calls, for code written against window, dialog, toolbar, image-list,
// file-dialog, device-context, pen, brush and application classes. It holds
// only the members that code calls.
#pragma once

#include <map>
#include <string>

#include "platform/accelerators.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/messages.h"
#include "platform/recorded_dialogs.h"
#include "platform/windows.h"

namespace platform {

// The application object: one per library, whose instance handle names the
// library's resources.
class CWinApp {
 public:
  explicit CWinApp(HINSTANCE instance);
  virtual ~CWinApp();
  HINSTANCE m_hInstance;
};
// The instance of the application object (null when there is none).
HINSTANCE AfxGetResourceHandle();

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  // A wrapper of `window` that lives as long as the window (or, for a window
  // not made through this layer, until the layer forgets it); null for null.
  static CWnd* FromHandle(HWND window);
  // A window class that routes its messages to the CWnd objects made with it.
  static LPCSTR RegisterWndClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr);

  BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  BOOL DestroyWindow();
  CWnd* GetDlgItem(int id) const;
  void GetClientRect(RECT* rect) const { platform::GetClientRect(m_hWnd, rect); }
  void GetWindowRect(RECT* rect) const { platform::GetWindowRect(m_hWnd, rect); }
  void ScreenToClient(RECT* rect) const;
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
  void Invalidate(BOOL erase = TRUE) { InvalidateRect(m_hWnd, nullptr, erase); }
  void UpdateWindow() { platform::UpdateWindow(m_hWnd); }
  CWnd* SetFocus();
  CWnd* SetCapture();
  int MessageBox(LPCSTR text, LPCSTR caption, UINT type);
  // Takes the `remove` bits out of the window's style and puts `add` in.
  BOOL ModifyStyle(DWORD remove, DWORD add);

  // The window's procedure: the handlers below, then DefWindowProc.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG*) { return FALSE; }

 protected:
  virtual void OnPaint() { Default(); }
  virtual void OnLButtonDown(UINT, POINT) { Default(); }
  virtual void OnLButtonUp(UINT, POINT) { Default(); }
  virtual void OnRButtonDown(UINT, POINT) { Default(); }
  virtual void OnRButtonUp(UINT, POINT) { Default(); }
  virtual void OnMouseMove(UINT, POINT) { Default(); }
  virtual BOOL OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
  virtual BOOL OnCommand(WPARAM, LPARAM) { return FALSE; }
  // WM_NOTIFY from a control: TRUE when handled, *result the answer.
  virtual BOOL OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
  // The default processing of the message being handled.
  LRESULT Default();

  void Attach(HWND window);
  void Detach();

 private:
  friend LRESULT AppWindowProc(HWND, UINT, WPARAM, LPARAM);
  struct Current {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  Current current_{};
  WNDPROC defaultProc_ = nullptr;
  bool temporary_ = false;
};

class CDialog : public CWnd {
 public:
  CDialog(UINT templateId, CWnd* parent);
  ~CDialog() override;
  // Runs the dialog modally; EndDialog's result, -1 when it could not be made.
  INT_PTR DoModal();
  void EndDialog(int result);
  virtual BOOL OnInitDialog() { return TRUE; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }

 protected:
  // Commands: IDOK and IDCANCEL end the dialog; others are the dialog's.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  static INT_PTR DialogProc(HWND, UINT, WPARAM, LPARAM);
  UINT templateId_;
  CWnd* parent_;
};

class CImageList {
 public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;
  // The images of bitmap resource `bitmapId`, `width` pixels each, with
  // `mask` transparent.
  BOOL Create(UINT bitmapId, int width, int grow, COLORREF mask);
  HIMAGELIST m_hImageList = nullptr;
};

class CToolBarCtrl : public CWnd {
 public:
  // Takes over the dialog's toolbar item `id`.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  void SetButtonStructSize(int size);
  CImageList* SetImageList(CImageList* list);
  BOOL AddButtons(int count, const TBBUTTON* buttons);
  void SetRows(int rows, BOOL larger, RECT* rect);
  BOOL CheckButton(int id, BOOL check = TRUE);
};

class CFileDialog {
 public:
  // `filter` in the form "name|pattern|name|pattern||".
  CFileDialog(BOOL open, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd* parent = nullptr);
  INT_PTR DoModal();
  std::string GetPathName() const { return path_; }

 private:
  bool open_;
  std::string defaultExtension_, fileName_, filter_, path_;
  DWORD flags_;
  HWND owner_;
};

class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  HGDIOBJ m_hObject = nullptr;
};
class CPen : public CGdiObject {
 public:
  CPen(int style, int width, COLORREF color) { m_hObject = CreatePen(style, width, color); }
};
class CBrush : public CGdiObject {
 public:
  explicit CBrush(COLORREF color) { m_hObject = CreateSolidBrush(color); }
};

class CDC {
 public:
  CDC() = default;
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  HDC m_hDC = nullptr;
  CGdiObject* SelectObject(CGdiObject* object);
  void MoveTo(int x, int y) { MoveToEx(m_hDC, x, y, nullptr); }
  void LineTo(int x, int y) { platform::LineTo(m_hDC, x, y); }
  void FrameRect(const RECT* rect, CBrush* brush) { platform::FrameRect(m_hDC, rect, HBRUSH(brush->m_hObject)); }
  void FillSolidRect(const RECT* rect, COLORREF color);

 private:
  std::map<HGDIOBJ, CGdiObject*> selected_;
};
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* window);
  ~CPaintDC() override;

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
};
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* window);
  ~CClientDC() override;

 private:
  HWND window_;
};

}  // namespace platform
