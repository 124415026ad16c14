// The library's one entry, exported by ordinal 100 (the C symbol below; the
// platform's table of ordinal exports names it): the Bitmap Editor on a
// caller's bitmap, which is only read. Done gives a new bitmap the caller
// owns; Cancel, or a bitmap that cannot be made, gives null.
#include "bitmap_convert.h"
#include "edit_dialog.h"
#include "sdk/module_resources.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::iconsmith {
namespace {

// The application object: it names the library's resources.
class CIconsmithApp : public platform::CWinApp {
 public:
  CIconsmithApp() : CWinApp(&lumaro_module_resources) {}
};
CIconsmithApp theApp;

}  // namespace
}  // namespace lm::iconsmith

extern "C" __attribute__((visibility("default"))) platform::HBITMAP iconsmith_edit_bitmap(platform::HBITMAP bitmap,
                                                                                          platform::HWND parent) {
  try {
    lm::iconsmith::CEditDlg dialog(bitmap, platform::CWnd::FromHandle(parent));
    if (dialog.DoModal() != platform::IDOK) return nullptr;
    return lm::iconsmith::MakeBitmap(dialog.field().grid());
  } catch (...) {
    return nullptr;
  }
}
