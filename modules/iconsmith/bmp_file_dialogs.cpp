// Save BMP and Load BMP: the file dialogs, the files, and the one message a
// refused file gives.
#include <fstream>
#include <iterator>

#include "bmp_file.h"
#include "edit_dialog.h"
#include "platform/files.h"
#include "platform/recorded.h"
#include "platform/staged_file.h"

namespace lm::iconsmith {

using namespace platform;

namespace {

constexpr const char* kBmpFilter = "bmp files (*.bmp)|*.bmp|All files (*.*)|*.*||";
constexpr DWORD kBmpDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

}  // namespace

void CEditDlg::SaveBmp() {
  CFileDialog dialog(FALSE, "bmp", nullptr, kBmpDialogFlags, kBmpFilter, this);
  if (dialog.DoModal() != IDOK) return;
  // Nothing is said when the file cannot be written; a file cut short is
  // never left in its place.
  const std::vector<uint8_t> bytes = EncodeBmp(field_.grid());
  WriteWholeFile(HostPathFor(dialog.GetPathName().c_str()),
                 std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void CEditDlg::LoadBmp() {
  CFileDialog dialog(TRUE, "bmp", nullptr, kBmpDialogFlags, kBmpFilter, this);
  if (dialog.DoModal() != IDOK) return;
  std::ifstream in(HostPathFor(dialog.GetPathName().c_str()), std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad() || !DecodeBmpInto(bytes, field_.grid())) {
    MessageBox("Incompatible Bitmap", "Error", MB_OK);
    return;
  }
  Invalidate();
  field_.Invalidate();
  UpdateWindow();
}

}  // namespace lm::iconsmith
