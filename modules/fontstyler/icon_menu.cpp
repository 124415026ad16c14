// Pop-up menus from code strings, their items drawn with a picture each.
#include "icon_menu.h"

#include <algorithm>

#include "palettekit/bitmaps.h"
#include "platform/gdi.h"
#include "platform/menu_items.h"
#include "platform/windows.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"
#include "tab_kind_pictures.h"

namespace lm::fontstyler {
namespace {

constexpr platform::COLORREF kPictureKey = platform::RGB(255, 0, 255);

// The strip of pictures, one per item, its key colour left out.
platform::HIMAGELIST LoadPictures(int32_t bitmapId, int32_t width, int32_t height) {
  const platform::HBITMAP strip = palettekit::LoadBitmapResource(ModuleInstance, uint32_t(bitmapId), false);
  if (strip == nullptr) return nullptr;
  platform::HIMAGELIST list =
      platform::ImageList_Create(width, height, platform::ILC_COLOR24 | platform::ILC_MASK, 1, 0);
  if (list != nullptr) platform::ImageList_AddMasked(list, strip, kPictureKey);
  platform::DeleteObject(strip);
  return list;
}

}  // namespace

IconMenu::IconMenu(int32_t firstCommand, const char* codes, int32_t bitmapId, int32_t imageWidth, int32_t imageHeight)
    : firstCommand_(firstCommand),
      codes_(codes != nullptr ? codes : ""),
      bitmapId_(bitmapId),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight) {}

IconMenu::~IconMenu() {
  if (menu_ != nullptr) platform::DestroyMenu(menu_);
  if (pictures_ != nullptr) platform::ImageList_Destroy(pictures_);
}

int32_t IconMenu::itemHeight() const { return std::max(maxTextHeight_, imageHeight_ + 4); }

bool IconMenu::Build() {
  if (menu_ != nullptr) return true;
  menu_ = platform::CreatePopupMenu();
  if (menu_ == nullptr) return false;
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  if (dc != nullptr) platform::SelectObject(dc, platform::GetStockObject(platform::DEFAULT_GUI_FONT));
  texts_.clear();
  // The items keep their texts' characters as their data: they stay put.
  texts_.reserve(codes_.size());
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
    platform::MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = platform::MIIM_TYPE | platform::MIIM_DATA;
    if (platform::GetMenuItemInfoA(menu_, platform::UINT(command), 0, &info)) {
      info.fType |= platform::MFT_OWNERDRAW;
      info.dwItemData = reinterpret_cast<platform::UINT_PTR>(texts_.back().c_str());
      platform::SetMenuItemInfoA(menu_, platform::UINT(command), 0, &info);
    }
    platform::SIZE size{};
    if (dc != nullptr && platform::GetTextExtentPoint32A(dc, texts_.back().c_str(), int(texts_.back().size()), &size)) {
      maxTextWidth_ = std::max<int32_t>(maxTextWidth_, size.cx);
      maxTextHeight_ = std::max<int32_t>(maxTextHeight_, size.cy);
    }
    ++command;
  }
  if (dc != nullptr) platform::DeleteDC(dc);
  pictures_ = LoadPictures(bitmapId_, imageWidth_, imageHeight_);
  return true;
}

bool IconMenu::MeasureItem(platform::MEASUREITEMSTRUCT& item) const {
  if (item.CtlType != platform::ODT_MENU || !Owns(int32_t(item.itemID))) return false;
  item.itemWidth = platform::UINT(itemWidth());
  item.itemHeight = platform::UINT(itemHeight());
  return true;
}

bool IconMenu::DrawItem(const platform::DRAWITEMSTRUCT& item) const {
  if (item.CtlType != platform::ODT_MENU || !Owns(int32_t(item.itemID)) || item.hDC == nullptr) return false;
  platform::HDC dc = item.hDC;
  const int saved = platform::SaveDC(dc);
  const bool selected = (item.itemState & platform::ODS_SELECTED) != 0;
  platform::SetBkMode(dc, platform::OPAQUE);
  platform::SelectObject(dc, platform::GetStockObject(platform::DEFAULT_GUI_FONT));
  platform::FillRect(dc, &item.rcItem,
                     platform::GetSysColorBrush(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_BTNFACE));
  if (pictures_ != nullptr) {
    platform::ImageList_Draw(pictures_, int(item.itemID) - firstCommand_, dc, item.rcItem.left + 6, item.rcItem.top + 2,
                             platform::ILD_TRANSPARENT);
  }
  platform::SetTextColor(dc, platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHTTEXT : platform::COLOR_BTNTEXT));
  platform::SetBkColor(dc, platform::GetSysColor(selected ? platform::COLOR_HIGHLIGHT : platform::COLOR_BTNFACE));
  platform::RECT text = item.rcItem;
  text.left += imageWidth_ + 10;
  if (const auto* characters = reinterpret_cast<const char*>(item.itemData)) {
    platform::DrawTextA(dc, characters, -1, &text, platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE);
  }
  platform::RestoreDC(dc, saved);
  return true;
}

bool IconMenu::Owns(int32_t command) const {
  return command >= firstCommand_ && command < firstCommand_ + int32_t(texts_.size());
}

int32_t IconMenu::Show(platform::HWND owner, int32_t x, int32_t y) {
  if (!Build()) return 0;
  return int32_t(platform::TrackPopupMenuEx(menu_, platform::TPM_RETURNCMD, x, y, owner, nullptr));
}

IconMenu MakeTabKindMenu() {
  return IconMenu(kTabKindCommand, "mmmmm", kTabKindPictures, kTabKindPictureSize, kTabKindPictureSize);
}

}  // namespace lm::fontstyler
