// The device-context and GDI-object classes of the class layer.
#include "platform/app_classes.h"

namespace platform {

CGdiObject::~CGdiObject() {
  if (m_hObject != nullptr) DeleteObject(m_hObject);
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  const HGDIOBJ previous = platform::SelectObject(m_hDC, object->m_hObject);
  selected_[object->m_hObject] = object;
  const auto found = selected_.find(previous);
  return found != selected_.end() ? found->second : nullptr;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  const HBRUSH brush = CreateSolidBrush(color);
  platform::FillRect(m_hDC, rect, brush);
  DeleteObject(brush);
}

CPaintDC::CPaintDC(CWnd* window) : window_(window->m_hWnd) {
  m_hDC = BeginPaint(window_, &paint_);
  SaveDC(m_hDC);
}
CPaintDC::~CPaintDC() {
  RestoreDC(m_hDC, -1);
  EndPaint(window_, &paint_);
}

CClientDC::CClientDC(CWnd* window) : window_(window->m_hWnd) {
  m_hDC = GetDC(window_);
  SaveDC(m_hDC);
}
CClientDC::~CClientDC() {
  RestoreDC(m_hDC, -1);
  ReleaseDC(window_, m_hDC);
}

}  // namespace platform
