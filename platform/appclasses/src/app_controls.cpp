// The toolbar, image-list and file-dialog classes of the class layer.
#include "platform/app_classes.h"
#include "platform/gdi_bitmap_bits.h"

namespace platform {

CImageList::~CImageList() {
  if (m_hImageList != nullptr) ImageList_Destroy(m_hImageList);
}

BOOL CImageList::Create(UINT bitmapId, int width, int grow, COLORREF mask) {
  const HBITMAP strip = LoadBitmapA(AfxGetResourceHandle(), MAKEINTRESOURCEA(bitmapId));
  BITMAP info{};
  if (strip == nullptr || GetObjectA(strip, sizeof info, &info) == 0) return FALSE;
  m_hImageList = ImageList_Create(width, info.bmHeight, ILC_MASK | ILC_COLOR24, info.bmWidth / width, grow);
  const bool added = m_hImageList != nullptr && ImageList_AddMasked(m_hImageList, strip, mask) >= 0;
  DeleteObject(strip);
  return added;
}

BOOL CToolBarCtrl::SubclassDlgItem(UINT id, CWnd* parent) {
  const HWND item = platform::GetDlgItem(parent->m_hWnd, int(id));
  if (item == nullptr) return FALSE;
  Attach(item);
  return TRUE;
}

void CToolBarCtrl::SetButtonStructSize(int size) { SendMessageA(m_hWnd, TB_BUTTONSTRUCTSIZE, WPARAM(size), 0); }

CImageList* CToolBarCtrl::SetImageList(CImageList* list) {
  SendMessageA(m_hWnd, TB_SETIMAGELIST, 0, LPARAM(list != nullptr ? list->m_hImageList : nullptr));
  return nullptr;
}

BOOL CToolBarCtrl::AddButtons(int count, const TBBUTTON* buttons) {
  return BOOL(SendMessageA(m_hWnd, TB_ADDBUTTONSA, WPARAM(count), LPARAM(buttons)));
}

void CToolBarCtrl::SetRows(int rows, BOOL larger, RECT* rect) {
  SendMessageA(m_hWnd, TB_SETROWS, MAKEWPARAM(rows, larger ? 1 : 0), LPARAM(rect));
}

BOOL CToolBarCtrl::CheckButton(int id, BOOL check) {
  return BOOL(SendMessageA(m_hWnd, TB_CHECKBUTTON, WPARAM(id), MAKELPARAM(check ? 1 : 0, 0)));
}

CFileDialog::CFileDialog(BOOL open, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd* parent)
    : open_(open != FALSE),
      defaultExtension_(defaultExtension != nullptr ? defaultExtension : ""),
      fileName_(fileName != nullptr ? fileName : ""),
      filter_(filter != nullptr ? filter : ""),
      flags_(flags),
      owner_(parent != nullptr ? parent->m_hWnd : nullptr) {
  // The system's form of the filter: '|' becomes NUL.
  for (char& c : filter_)
    if (c == '|') c = '\0';
}

INT_PTR CFileDialog::DoModal() {
  char file[4096] = {};
  fileName_.copy(file, sizeof file - 1);
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = owner_;
  request.lpstrFilter = filter_.c_str();
  request.nFilterIndex = 1;
  request.lpstrFile = file;
  request.nMaxFile = sizeof file;
  request.Flags = flags_;
  request.lpstrDefExt = defaultExtension_.empty() ? nullptr : defaultExtension_.c_str();
  const BOOL chosen = open_ ? GetOpenFileNameA(&request) : GetSaveFileNameA(&request);
  if (!chosen) return IDCANCEL;
  path_ = file;
  return IDOK;
}

}  // namespace platform
