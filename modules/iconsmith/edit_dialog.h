// The Bitmap Editor dialog: the pixel field, the palette control, the
// toolbar of tools and commands, and Done, Cancel, Load BMP and Save BMP.
#pragma once

#include "colors_control.h"
#include "pixel_field.h"
#include "platform/app_classes.h"

namespace lm::iconsmith {

class CEditDlg : public platform::CDialog {
 public:
  CEditDlg(platform::HBITMAP bitmap, platform::CWnd* parent);

  CField& field() { return field_; }
  CColors& colors() { return colors_; }

 protected:
  platform::BOOL OnInitDialog() override;
  platform::BOOL OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
  platform::BOOL PreTranslateMessage(platform::MSG* message) override;
  // The toolbar's tooltips: the string of the button's command.
  platform::BOOL OnNotify(platform::WPARAM wParam, platform::LPARAM lParam, platform::LRESULT* result) override;

 private:
  // The placeholder item `id` gives way to `control` at its rectangle.
  platform::RECT TakePlaceOf(int id);
  void SetUpToolbar();
  void ChooseTool(int command, Tool tool);
  void SaveBmp();
  void LoadBmp();

  CColors colors_;
  CField field_;
  platform::CToolBarCtrl toolbar_;
  platform::CImageList images_;
  platform::HACCEL accelerators_ = nullptr;
};

}  // namespace lm::iconsmith
