// Pop-up menus from code strings.
#include "icon_menu.h"

#include <algorithm>

#include "platform/gdi.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::fontstyler {

IconMenu::IconMenu(int32_t firstCommand, const char* codes, int32_t bitmapId, int32_t imageWidth, int32_t imageHeight)
    : firstCommand_(firstCommand),
      codes_(codes != nullptr ? codes : ""),
      bitmapId_(bitmapId),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight) {}

IconMenu::~IconMenu() {
  if (menu_ != nullptr) platform::DestroyMenu(menu_);
}

int32_t IconMenu::itemHeight() const { return std::max(maxTextHeight_, imageHeight_ + 4); }

bool IconMenu::Build() {
  if (menu_ != nullptr) return true;
  menu_ = platform::CreatePopupMenu();
  if (menu_ == nullptr) return false;
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  if (dc != nullptr) platform::SelectObject(dc, platform::GetStockObject(platform::DEFAULT_GUI_FONT));
  texts_.clear();
  int32_t command = firstCommand_;
  for (char code : codes_) {
    if (code == '|') {
      platform::AppendMenuA(menu_, platform::MF_SEPARATOR, 0, nullptr);
      continue;
    }
    if (code != 'm') continue;
    ToolString text;
    text.FromResource(command);
    texts_.emplace_back(text.Text());
    platform::AppendMenuA(menu_, platform::MF_STRING, platform::UINT_PTR(command), text.Text());
    platform::SIZE size{};
    if (dc != nullptr && platform::GetTextExtentPoint32A(dc, texts_.back().c_str(), int(texts_.back().size()), &size)) {
      maxTextWidth_ = std::max<int32_t>(maxTextWidth_, size.cx);
      maxTextHeight_ = std::max<int32_t>(maxTextHeight_, size.cy);
    }
    ++command;
  }
  if (dc != nullptr) platform::DeleteDC(dc);
  return true;
}

int32_t IconMenu::Show(platform::HWND owner, int32_t x, int32_t y) {
  if (!Build()) return 0;
  return int32_t(platform::TrackPopupMenuEx(menu_, platform::TPM_RETURNCMD, x, y, owner, nullptr));
}

IconMenu MakeTabKindMenu() { return IconMenu(kTabKindCommand, "mmmmm", 2330, 16, 16); }

}  // namespace lm::fontstyler
